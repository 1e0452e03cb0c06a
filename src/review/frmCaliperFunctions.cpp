/*
 * Shows the caliper channel of one run file, works out the hole volume between two typed depths
 * and changes the channel's unit. Loading takes the file name from the file manager's state, reads
 * the channel from the header and then the depth range; what it finds, held in caliper and
 * depthUnits, decides whether a volume can be worked out. The volume path checks the typed depths
 * against that range, loads the file into the shared log store, turns its scans into readings and
 * prints the result. The unit path hands the file to changeCaliperUnits and then reads the header
 * again.
 */
#include "review/frmCaliperFunctions.h"

#include <QGroupBox>

#include "core/BoxNumbers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileReader.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "review/FileDetails.h"
#include "review/FileManagerHooks.h"
#include "review/LogEditRules.h"
#include "review/PostProcessingWindow.h"

namespace {

platform::PictureBox* whitePicture(QWidget* parent, const QString& name, const QRect& where) {
    platform::PictureBox* picture = progressPicture(parent, where);
    picture->setObjectName(name);
    return picture;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& where) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(where);
    return l;
}

}  // namespace

frmCaliperFunctions::frmCaliperFunctions() : platform::Form("frmCaliperFunctions") {
    setWindowTitle(" Caliper functions");
    setFixedSize(platform::twipsToPixelsX(7800), platform::twipsToPixelsY(5640));
    lbfilename = label(this, "lbfilename", QString(), twipsRect(120, 120, 7560, 300));
    calTab = new QTabWidget(this);
    calTab->setObjectName("calTab");
    calTab->setGeometry(twipsRect(120, 480, 7560, 4440));

    // Made without a parent: addTab hands the page to the tab widget, which then owns it and the
    // boxes placed on it.
    QWidget* volume = new QWidget;
    calTab->addTab(volume, "Calculate hole volume");
    lbdepthrange = label(volume, "lbdepthrange", QString(), twipsRect(120, 120, 7200, 300));
    label(volume, "Label1", "Calculate volume from depth", twipsRect(120, 560, 2460, 300));
    startdepth = new QLineEdit(volume);
    startdepth->setObjectName("startdepth");
    startdepth->setGeometry(twipsRect(2640, 500, 1200, 360));
    label(volume, "Label2", "to", twipsRect(3960, 560, 300, 300));
    enddepth = new QLineEdit(volume);
    enddepth->setObjectName("enddepth");
    enddepth->setGeometry(twipsRect(4320, 500, 1200, 360));
    comcalc = windowButton(volume, "comcalc", "Calculate", twipsRect(5880, 470, 1440, 420),
                           [this] { comcalc_Click(); });
    auto* results = new QGroupBox("Results", volume);
    results->setObjectName("Frame1");
    results->setGeometry(twipsRect(120, 1080, 7200, 2760));
    picvol = whitePicture(results, "picvol", twipsRect(120, 300, 5400, 2280));
    piceng = whitePicture(results, "piceng", twipsRect(5640, 300, 1440, 2280));

    QWidget* units = new QWidget;
    calTab->addTab(units, "Change caliper units");
    picinfo = whitePicture(units, "picinfo", twipsRect(120, 120, 4320, 1800));
    auto* unitFrame = new QGroupBox("Change units to", units);
    unitFrame->setObjectName("Frame2");
    unitFrame->setGeometry(twipsRect(4680, 120, 2640, 1440));
    // Button i stands for CaliperUnits(i), so the buttons must keep the order of the enum's values
    // 0 to 2. ShowCurrentCaliperDetails and comchange_Click go by the same numbering.
    for (int i = 0; i < 3; ++i) {
        optunits[size_t(i)] = new QRadioButton(caliperUnitsCaption(CaliperUnits(i)), unitFrame);
        optunits[size_t(i)]->setObjectName(QString("optunits_%1").arg(i));
        optunits[size_t(i)]->setGeometry(twipsRect(240, 300 + 360 * i, 2280, 300));
    }
    comchange = windowButton(units, "comchange", "Change", twipsRect(4680, 1740, 1440, 420),
                             [this] { comchange_Click(); });
    cmdclose = windowButton(this, "cmdclose", "Close", twipsRect(6240, 5040, 1440, 420),
                            [this] { cmdclose_Click(); });
    platform::setKeyButtons(*this, "", "cmdclose");
}

// The order matters: CaliperFileName must be set before ShowCurrentCaliperDetails reads the
// header, and that call must set caliper before the range is asked for and the sensor offset taken
// from it.
void frmCaliperFunctions::Form_Load() {
    const platform::RoutineScope routine("Form load", "Caliper Functions");
    CaliperFileName = fileManagerState().CaliperFileName;
    lbfilename->setText(fileManagerState().CaliperFileTitle);
    calTab->setCurrentIndex(0);
    picvol->Cls();
    piceng->hide();
    ShowCurrentCaliperDetails();
    platform::setStep(1);
    // Emptied before the first return, so that comcalc_Click turns back instead of using a unit
    // from an earlier load.
    depthUnits.reset();
    // Without a caliper channel the range is not read at all, so the one test below covers both a
    // file without the channel and a file that gives no range.
    const std::optional<RunFileDepthRange> range =
        caliper ? runFileDepthRange(CaliperFileName) : std::nullopt;
    if (!range) {
        // No caliper log to work on: nothing to calculate.
        comcalc->setEnabled(false);
        return;
    }
    platform::setStep(2);
    // The word in small letters goes into the texts; the sums go by depthUnits.
    CaliperDepthUnits = range->units.toLower();
    depthUnits = caliperDepthUnitsOf(range->units);
    // Depths of no unit give no volume, nor a range to show.
    if (!depthUnits) {
        comcalc->setEnabled(false);
        lbdepthrange->setText(depthUnitsRefusal(range->units, "hole volume"));
        return;
    }
    // A file without scans can still give a range, but there is nothing in it to sum.
    comcalc->setEnabled(range->scans > 0);
    // The range as the readings' depths are compared with the typed depths: the same Singles.
    const double offset = caliperOffsetInDepthUnits(caliper->offset, *depthUnits);
    // The first stored scan may be the deepest, so the ends are sorted by value: stored depths of
    // 50000 first and 1000 last give 1000 for the start and 50000 for the end, before the offset
    // is applied.
    CaliperStartDepth = caliperDepth(std::min(range->firstStored, range->lastStored), offset);
    CaliperEndDepth = caliperDepth(std::max(range->firstStored, range->lastStored), offset);
    lbdepthrange->setText("Caliper log depth range is  " + Format(CaliperStartDepth, "##,##0.00") +
                          "  to  " + Format(CaliperEndDepth, "##,##0.00") + "  " +
                          CaliperDepthUnits + "   (includes sensor offset)");
    // These texts must read back as no less than CaliperStartDepth and no more than
    // CaliperEndDepth, or pressing Calculate with the boxes untouched would be refused. The flag
    // is true for the start and false for the end.
    startdepth->setText(caliperDepthBoxText(CaliperStartDepth, true));
    enddepth->setText(caliperDepthBoxText(CaliperEndDepth, false));
}

void frmCaliperFunctions::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("??");
}

void frmCaliperFunctions::cmdclose_Click() {
    unload();
}

// Runs at loading and again after a unit change, so the panel follows what the header holds now.
// caliper is emptied first, which sends an unreadable file and a file without a caliper channel
// into the same error branch.
void frmCaliperFunctions::ShowCurrentCaliperDetails() {
    const platform::RoutineScope routine("Show Current Caliper Details");
    picinfo->Cls();
    caliper.reset();
    if (readableRunFile(CaliperFileName)) {
        // The read bytes are cut to those before DataStart, and both records are looked up in that
        // part alone.
        const QByteArray header = platform::readWholeFile(CaliperFileName).left(runfile::DataStart);
        caliper =
            caliperChannelOf(recordAt<RunToolRecord>(header, runfile::ToolRecordOffset),
                             recordAt<RunCalibrationRecord>(header, runfile::CalibrationOffset));
    }
    platform::setStep(1);
    if (!caliper) {
        picinfo->Print(" ERROR :");
        picinfo->Print(" No caliper channel on this log file");
        comchange->setEnabled(false);
        return;
    }
    platform::setStep(2);
    // The present unit cannot be chosen; the first other one is.
    const int present = caliper->units ? int(*caliper->units) : -1;
    // With present 1, buttons 0 and 2 are enabled and 0 is checked; with present 0, button 1 is
    // checked. An unknown unit gives -1 and leaves the buttons as they stand.
    if (present >= 0) {
        for (int i = 0; i < 3; ++i) optunits[size_t(i)]->setEnabled(i != present);
        optunits[present == 0 ? 1 : 0]->setChecked(true);
    }
    picinfo->setCurrentY(5);
    picinfo->Print(" Caliper is channel " + QString::number(caliper->channel) + " on this log.");
    if (caliper->calibrated) {
        picinfo->Print(" Channel has " + caliper->calType + " calibration");
        picinfo->Print(" Units can therefore be changed");
        picinfo->Print(" Current units are " + caliper->unitsText);
    } else {
        picinfo->Print(" Channel has never been calibrated.");
        picinfo->Print(" Units can therefore NOT be changed.");
    }
    // "Change" stays offered either way; the lines above say whether the unit can be changed.
    comchange->setEnabled(true);
}

// Clears picvol first, so a refusal does not stand beside an earlier result. The illustration is
// left to comcalc_Click, which hides it before its checks and again when holeVolume refuses. Text
// is fitted to the width less 10 to keep it off the right edge.
void frmCaliperFunctions::showVolumeRefusal(const QString& line) {
    picvol->Cls();
    picvol->Print(" Input data error...");
    // A line wider than the picture goes on the next, broken between words.
    for (const QString& part : picvol->linesWithin(line, picvol->ScaleWidth() - 10, " "))
        picvol->Print(part);
}

// The old result goes before any check, so an early return cannot leave it on show. The file is
// loaded only once both typed depths have passed, because loading replaces what the shared store
// holds.
void frmCaliperFunctions::comcalc_Click() {
    const platform::RoutineScope routine("Comcalc click");
    picvol->Cls();
    piceng->hide();
    picvol->setFontBold(false);
    if (!caliper || !depthUnits) return;
    platform::setStep(1);
    // The depths as typed, held as the range is (single precision): a text that is no depth is
    // refused, as are a start less than the log's first depth and an end greater than its last.
    const std::optional<double> typedStart = usableBoxNumber(BoxNumber::Depth, startdepth->text());
    if (!typedStart) {
        showVolumeRefusal(" " +
                          boxRefusal(BoxNumber::Depth, startdepth->text(), "the start depth"));
        return;
    }
    // Narrowed before the comparison because the limit is a float. A limit of 12.3 is held as
    // about 12.3000002, so a typed 12.3 kept as a double would count as less than it and be
    // refused.
    const float start = float(*typedStart);
    if (start < CaliperStartDepth) {
        showVolumeRefusal(" Start depth is less than caliper minimum depth");
        return;
    }
    platform::setStep(2);
    const std::optional<double> typedEnd = usableBoxNumber(BoxNumber::Depth, enddepth->text());
    if (!typedEnd) {
        showVolumeRefusal(" " + boxRefusal(BoxNumber::Depth, enddepth->text(), "the end depth"));
        return;
    }
    const float end = float(*typedEnd);
    if (end > CaliperEndDepth) {
        showVolumeRefusal(" End depth is greater than caliper maximum depth");
        return;
    }
    platform::setStep(3);
    const platform::Hourglass hourglass;  // while the file is read and the sums worked out
    drawIllustration();
    piceng->show();
    picvol->setCurrentX(50);
    picvol->setCurrentY(20);
    picvol->Print("STANDBY ... reading file ...");
    DoEvents();
    Wait(250);
    // The review on the main screen shows the store; it goes before the store takes this file.
    fileManagerHooks().clearlogdisplay();
    // Neither variable is read after the call; the loop below takes its count from the store.
    qint32 inFile = 0, loaded = 0;
    if (!Tarvikfileopen(CaliperFileName, 1, inFile, loaded)) {
        picvol->Cls();
        return;
    }
    picvol->setCurrentX(50);
    picvol->Print("Calculating ... ");
    DoEvents();
    Wait(250);
    platform::setStep(4);
    const LoadedLogStore& st = loadedLogStore();
    // The same offset as Form_Load applied to the range, so the readings, the limits and the typed
    // depths all share one depth scale.
    const double offset = caliperOffsetInDepthUnits(caliper->offset, *depthUnits);
    const double factor = caliperRadiusFactor(caliper->units);
    const int log = caliper->channel + 1;  // log 1 is the depth, log 2 channel 1
    std::vector<CaliperReading> readings;
    readings.reserve(size_t(st.ScanCount));
    // Scans count from 1. Scans without a reading are skipped, so readings may end up shorter than
    // ScanCount, or empty, when holeVolume gets it.
    for (int s = 1; s <= st.ScanCount; ++s) {
        const float value = st.logData(2, log, s);
        // A scan without a reading tells nothing of the hole there.
        if (isNoData(value, st.LoadedNullValue)) continue;
        readings.push_back(
            {double(caliperDepthOfLoaded(st.logData(1, 1, s), offset)), double(value) * factor});
    }
    QString refusal;
    // An empty result means no volume, and refusal then holds the reason to print.
    const auto v = holeVolume(readings, start, end, *depthUnits, caliper->units, refusal);
    picvol->Cls();
    if (!v) {
        piceng->hide();
        showVolumeRefusal(refusal);
        return;
    }
    const QStringList lines = holeVolumeLines(*v, caliper->unitsText, CaliperDepthUnits);
    // One y for each line, so holeVolumeLines may give at most five. The wider step from 21 to 40
    // sets the two bold lines apart from the rest.
    const int ys[] = {6, 21, 40, 55, 70};
    for (int i = 0; i < lines.size(); ++i) {
        picvol->setFontBold(i < 2);
        picvol->setCurrentX(45);
        picvol->setCurrentY(ys[i]);
        picvol->Print(lines[i]);
    }
    picvol->setFontBold(false);
}

// The file is changed only when caliperUnitChange gives a change. The header is read again in
// either case, so caliper, and with it the next volume, goes by the unit the file really holds.
void frmCaliperFunctions::comchange_Click() {
    const platform::RoutineScope routine("Comchange click");
    if (!caliper) return;
    // Stands only when no button is checked.
    CaliperUnits chosen = CaliperUnits::Millimetres;
    for (int i = 0; i < 3; ++i)
        if (optunits[size_t(i)]->isChecked()) chosen = CaliperUnits(i);
    platform::setStep(1);
    if (const auto change = caliperUnitChange(caliper->units, chosen)) {
        platform::setStep(2);
        changeCaliperUnits(CaliperFileName, caliper->channel, *change);
    }
    platform::setStep(3);
    ShowCurrentCaliperDetails();
}

// Positions are shares of the picture's size, so the drawing scales with it: at a width of 100 the
// walls stand at 20 and 80 and the tool fills 42 to 58. It is drawn while piceng is still hidden;
// the caller shows it afterwards.
void frmCaliperFunctions::drawIllustration() {
    // The hole's walls, the tool in it and its arm against the wall.
    platform::PictureBox& p = *piceng;
    p.Cls();
    const double w = p.ScaleWidth(), h = p.ScaleHeight();
    const platform::COLORREF rock = platform::RGB(128, 64, 0);
    const platform::COLORREF tool = platform::RGB(64, 64, 64);
    p.Line(w * 0.2, 8, w * 0.2, h - 8, rock);
    p.Line(w * 0.8, 8, w * 0.8, h - 8, rock);
    p.Box(w * 0.42, 8, w * 0.58, h - 8, tool, true);
    // The two arm lines leave the tool's right side at different heights and meet at one point on
    // the right wall.
    p.Line(w * 0.58, h * 0.45, w * 0.8, h * 0.35, tool);
    p.Line(w * 0.58, h * 0.25, w * 0.8, h * 0.35, tool);
    p.Line(w * 0.22, h * 0.7, w * 0.78, h * 0.7, platform::RGB(255, 0, 0));
}
