#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "PrintedRunFile.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "frmPrintDriving.h"
#include "platform/BinaryFile.h"
#include "platform/DrawingRecorder.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "platform/SBList.h"
#include "printing/PageNumbers.h"
#include "printing/PrintEntry.h"
#include "printing/PrintRange.h"
#include "printing/PrintSettings.h"
#include "printing/PrintWindowModel.h"
#include "printing/frmPrint.h"
#include "printing/frmPrintTemplate.h"
#include "runs/RunFileWriter.h"
#include "state/PrintState.h"
#include "support/Bounded.h"
#include "support/NumberBoxCases.h"
#include "support/PdfText.h"
#include "support/PrintServer.h"
#include "support/ScreenRecorders.h"
#include "support/TarvikTest.h"

namespace {

class frmPrintTest : public TarvikTest {
  protected:
    // A run file never printed, loaded with a speed log and two sensors.
    // The main screen's repaints as the print entry reads the file and the window loads.
    QStringList screenCalls;
    void SetUp() override {
        TarvikTest::SetUp();
        testing_support::recordPrintEntryScreenHooks(screenCalls);
        ClearPrintSettingsRecord();
        PrintState& ps = printState();
        runFileRecords().FileHeaderRec.Signature = "TARVIK";
        ps.PrintFileName = root() + "/BH1_K101_01.trv";
        writePrintedRunFile(ps.PrintFileName, QByteArray(100, '\0'), 3);
        LoadedLogStore& store = loadedLogStore();
        store.ChanCount = 7;
        const char* names[] = {"Speed",   "Gamma",   "Density",
                               "Current", "Voltage", "Magnetic Marker"};
        for (int c = 1; c <= 6; ++c) {
            store.ChanName(c) = names[c - 1];
            store.ChanUnits(c) = c == 1 ? "m/Min" : "API";
            store.ChanCalibrated(c) = c != 1;
            store.ChanCalRight(c) = 100;
            store.ChanUncalRight(c) = 1000;
        }
        store.ScanCount = 101;
        for (int n = 1; n <= 101; ++n) {
            store.setLogData(1, 1, n, float(n - 1));
            store.setLogData(2, 3, n, float(n % 40));
        }
        ps.PrintDepthStart = 0;
        ps.PrintDepthEnd = 100;
        if (onTestPrinter()) record = platform::installTestPrinter();
    }
    virtual bool onTestPrinter() const { return true; }
    // The file's record 6 as last printed on the office laser.
    void stampFile() {
        PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
        rec.PrinterName = "Office laser";
        rec.PrintDate = "03-Feb-2025";
        rec.PrintTime = "02:15 pm";
        rec.FullHeader = -1;
        rec.StandardLines = -1;
        platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadWrite);
        f.write(runfile::PrintSettingsOffset, rec.toBytes());
    }
    // The Integer at `offset` of the file's record 6.
    int storedInteger(int offset) {
        platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadOnly);
        const QByteArray b = f.read(runfile::PrintSettingsOffset + offset, 2);
        return qint16(quint8(b[0]) | (quint8(b[1]) << 8));
    }
    QString storedPrinter() {
        platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadOnly);
        return QString::fromLatin1(f.read(runfile::PrintSettingsOffset, 40)).trimmed();
    }
    // The record in memory of a page in style `style` with no logs: 0 to 20 m at 1:100, panels of
    // 16 cm (two panels: 4 and 10 cm), divisions of 2 and 0.4 cm.
    PrintSettingsRecord& gridRecord(int style) {
        ClearPrintSettingsRecord();
        PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
        rec.Style = qint16(style);
        rec.vertunits = rec.horizunits = "cms";
        rec.RangeStart = 0, rec.RangeEnd = 20;
        rec.widthpanel1 = style == 0 ? 16 : 4, rec.widthpanel2 = 10;
        rec.vertscale = 100, rec.vertannotation = 1;
        rec.majorhorizdivn = rec.majorvertdivn = 2;
        rec.minorhorizdivn = rec.minorvertdivn = 0.4f;
        return rec;
    }
    // The record of a sound print in memory, page style `style`: 0 to 20 m at 1:100, Gamma in
    // panel 1 and Density in panel 2 (one panel: both in it) from 0 to 4 cm, a depth track 2 cm
    // wide set by hand.
    PrintSettingsRecord& soundRecord(int style) {
        PrintSettingsRecord& rec = gridRecord(style);
        rec.TrackWidth = 2;
        rec.LogCount = 2;
        for (int k = 0; k < 2; ++k) {
            PrintLogRecord& e = rec.Logs[size_t(k)];
            e.LogName = k == 0 ? "Gamma" : "Density";
            e.Units = "API";
            e.Calibrated = -1;
            e.Channel = qint16(k + 2);
            e.Panel = qint16(k + 1);
            e.Left = 0, e.Right = 4, e.LHS = 0, e.RHS = 100;
            e.LineStyle = e.LineWidth = e.Colour = e.Wrap = 1;
            e.Filter = "None";
        }
        return rec;
    }
    std::shared_ptr<platform::TestPrinterRecord> record;
};

// The print window on a machine with no printer of its own: the PDF printer is in use.
class frmPrintPdfTest : public frmPrintTest {
    bool onTestPrinter() const override { return false; }
};

// Keys typed one by one into a box, through its key filter.
void typeKeys(QLineEdit* box, const QString& keys) {
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

bool isGrey(QRgb pixel) {
    return qRed(pixel) == 192 && qGreen(pixel) == 192 && qBlue(pixel) == 192;
}

// A grey pixel at (x, y) or one pixel above or below it (where the circle's edge rounds to).
bool greyNear(const QImage& image, int x, int y) {
    return isGrey(image.pixel(x, y - 1)) || isGrey(image.pixel(x, y)) ||
           isGrey(image.pixel(x, y + 1));
}

}  // namespace

TEST_F(frmPrintTest, TheOperatorSetsUpAndPrintsALogAndClosesTheWindow) {
    frmPrint& w = frmPrint::instance();
    EXPECT_EQ(w.windowTitle(), "  Print a log");
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Print);
    ASSERT_EQ(w.TbPrint->count(), 8);
    EXPECT_EQ(w.TbPrint->tabText(0), "Printers");
    EXPECT_EQ(w.TbPrint->tabText(1), "Style");
    EXPECT_EQ(w.TbPrint->tabText(2), "Grid ");
    EXPECT_EQ(w.TbPrint->tabText(3), "Logs ");
    EXPECT_EQ(w.TbPrint->tabText(6), "Filter");
    EXPECT_EQ(w.TbPrint->tabText(7), "Other");
    EXPECT_EQ(w.TbPrint->currentIndex(), 0) << "the window opens on \"Printers\"";
    EXPECT_EQ(w.boxes["vertscale"]->text(), "100");
    EXPECT_EQ(w.lists["listlogreqd"]->ListCount(), 3);  // the two sensors and the current

    type(w.boxes["vertscale"], "200");
    w.comupdategrid->click();
    EXPECT_EQ(printState().PrintVertScale, 200.0f);

    EXPECT_FALSE(w.comaddlog->isEnabled());
    clickRow(w.lists["listlogavail"], 3);  // "Speed"
    EXPECT_TRUE(w.comaddlog->isEnabled());
    w.comaddlog->click();
    EXPECT_EQ(printState().PlotLogCount, 4);
    EXPECT_EQ(w.lists["listposition"]->ListCount(), 4);
    clickRow(w.lists["listlogreqd"], 0);
    w.comremovelog->click();
    EXPECT_EQ(printState().PlotLogCount, 3);
    EXPECT_EQ(printState().PlotLogName(1), "Density");

    w.TbPrint->setCurrentIndex(6);  // "Filter": its first log is selected
    EXPECT_EQ(w.lists["listfilter"]->ListIndex(), 0);
    clickRow(w.lists["listfilter"], 0);
    type(w.boxes["filterlevel"], "5");
    w.comupdatefilter->click();
    EXPECT_EQ(printState().PlotLogFilter(1), "  5");

    w.TbPrint->setCurrentIndex(4);  // "Position"
    clickRow(w.lists["listposition"], 0);
    clickRow(w.lists["listwidth"], 1);  // "Thick"
    w.comupdateposns->click();
    EXPECT_EQ(printState().PlotLogWidth(1), 2);

    w.resize(1024, 768);
    w.grab().save(artefactFolder() + "/frmPrint_position.png");
    w.picpage->SavePicture(artefactFolder() + "/frmPrint_picpage_single.png");

    w.comprint->click();
    EXPECT_TRUE(record->calls.contains("EndDoc"));
    platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 6);
    const PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
    EXPECT_EQ(rec.PrinterName.trimmed(), "Test printer");
    EXPECT_EQ(rec.vertscale, 200.0f);
    EXPECT_EQ(rec.LogCount, 3);
    EXPECT_EQ(rec.Logs[0].Filter.trimmed(), "5");
    EXPECT_EQ(rec.Logs[0].LineWidth, 2);

    w.comexit->click();
    EXPECT_FALSE(frmPrint::isLoaded());
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
}

TEST_F(frmPrintTest, UnitLabelsSpinButtonsPointersAndTheDepthTrackFollowTheSettings) {
    frmPrint& w = frmPrint::instance();
    w.resize(1024, 768);
    w.show();
    w.TbPrint->setCurrentIndex(2);  // "Grid "
    EXPECT_EQ(w.labels["lbhorizunit(0)"]->text(), "cms");
    EXPECT_TRUE(w.lb1to->isVisibleTo(&w));
    clickRow(w.lists["horizunits"], 1);  // "inches"
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(w.labels[QString("lbhorizunit(%1)").arg(k)]->text(), "inches");
    EXPECT_EQ(w.labels["lbplotstart"]->text(), "Start (inches)");
    EXPECT_EQ(w.labels["lbplotend"]->text(), "End (inches)");
    EXPECT_EQ(printState().PrintHorizUnits, PrintUnits::Inches);
    clickRow(w.lists["vertunits"], 1);  // "inches": feet per inch, paper divisions in inches
    EXPECT_EQ(w.labels["lbvertunit(0)"]->text(), "inches");
    EXPECT_TRUE(w.lbftinch->isVisibleTo(&w));
    EXPECT_FALSE(w.lb1to->isVisibleTo(&w));
    clickRow(w.lists["vertunits"], 2);  // "seconds": paper divisions in cms
    EXPECT_EQ(w.labels["lbvertunit(1)"]->text(), "cms");
    EXPECT_TRUE(w.lbsecscm->isVisibleTo(&w));
    EXPECT_FALSE(w.lbftinch->isVisibleTo(&w));

    // One panel: no depth track, no second panel, the panel spin stops at 1.
    EXPECT_FALSE(w.frdepthtrack->isVisibleTo(&w));
    EXPECT_FALSE(w.boxes["widthpanel2"]->isVisibleTo(&w));
    w.TbPrint->setCurrentIndex(4);  // "Position"
    clickRow(w.lists["listposition"], 1);
    const int start = w.boxes["posnstartindex"]->text().toInt();
    w.spins["posnstartindex"].first->click();
    EXPECT_EQ(w.boxes["posnstartindex"]->text(), QString::number(start + 1));
    EXPECT_NEAR(w.boxes["posnstart"]->text().toDouble(),
                printState().PrintPositionStep * (start + 1), 0.05);
    for (int k = 0; k < start + 3; ++k) w.spins["posnstartindex"].second->click();
    EXPECT_EQ(w.boxes["posnstartindex"]->text(), "0");
    type(w.boxes["posnstartindex"], "1e30");  // beyond an int: stepped from the int's end
    w.spins["posnstartindex"].first->click();
    EXPECT_EQ(w.boxes["posnstartindex"]->text(), "2147483647");
    type(w.boxes["posnstartindex"], "12,5");  // no number whole: stepped from 0, not from 12
    w.spins["posnstartindex"].first->click();
    EXPECT_EQ(w.boxes["posnstartindex"]->text(), "1");
    w.spins["panelnumber"].first->click();
    EXPECT_EQ(w.boxes["panelnumber"]->text(), "1");

    printState().PrintStyle = 1;
    SetCurrentStyle();
    w.refresh();
    w.TbPrint->setCurrentIndex(2);
    EXPECT_TRUE(w.frdepthtrack->isVisibleTo(&w));
    w.grab().save(artefactFolder() + "/frmPrint_grid_two_panels.png");
    EXPECT_TRUE(w.boxes["widthpanel2"]->isVisibleTo(&w));
    w.TbPrint->setCurrentIndex(4);
    w.spins["panelnumber"].first->click();
    EXPECT_EQ(w.boxes["panelnumber"]->text(), "2");
    w.TbPrint->setCurrentIndex(2);
    w.opttrackmanual->click();
    EXPECT_TRUE(w.boxes["depthtrackwidth"]->isEnabled());
    w.TbPrint->setCurrentIndex(4);

    // The pointer stands beside the chosen row: the list's top + row x (height / rows).
    platform::SBList* colours = w.lists["listcolour"];
    ASSERT_GT(colours->count(), 2);
    clickRow(colours, 2);
    const QRect r = colours->geometry();
    EXPECT_EQ(w.pointers["pointcolour"]->y(),
              r.top() + qRound(2.0 * r.height() / colours->count()));
    EXPECT_GT(w.pointers["pointcolour"]->x(), r.right());
    w.grab().save(artefactFolder() + "/frmPrint_position_two_panels.png");
}

TEST_F(frmPrintPdfTest, ThePrintersTabShowsThePrinterInUseAndThePageIsScaledInMillimetres) {
    frmPrint& w = frmPrint::instance();
    const PrintWindowModel& m = printWindow();
    platform::SBList* prlist = w.lists["prlist"];
    ASSERT_GE(prlist->ListCount(), 1);
    EXPECT_EQ(prlist->DisplayText(prlist->ListIndex()), "\\BPDF file")
        << "the printer in use is bold and selected";
    EXPECT_EQ(w.frprdefault->title(), "PDF file");
    EXPECT_EQ(m.picprop, QStringList({" Print mode : Colour", " Print resolution 600 dpi",
                                      " Page size 7.87 x 11.30 inch"}));
    EXPECT_TRUE(w.lbstyle[0]->font().bold());
    EXPECT_FALSE(w.lbstyle[1]->font().bold());

    // One unit of the page picture is one millimetre of the 200 x 287 mm printable page.
    EXPECT_EQ(w.picpage->height(), qRound(w.picpage->width() * 287.0 / 200.0));
    EXPECT_DOUBLE_EQ(w.picpage->ScaleWidth(), 200.0);
    EXPECT_DOUBLE_EQ(w.picpage->ScaleHeight(), 287.0);
    // The sprocket holes: grey circles of radius 3 at y = 10, 30, 50 ... down the strip.
    for (platform::PictureBox* strip : w.picsprocket) {
        EXPECT_EQ(strip->height(), w.picpage->height());
        const QImage strip_ = strip->Image();
        const double middle = strip->ScaleWidth() / 2;
        for (double y : {10.0, 30.0, 50.0, 270.0}) {
            EXPECT_TRUE(greyNear(strip_, strip->pixelX(middle), strip->pixelY(y - 3))) << y;
            EXPECT_TRUE(greyNear(strip_, strip->pixelX(middle), strip->pixelY(y + 3))) << y;
            EXPECT_FALSE(greyNear(strip_, strip->pixelX(middle), strip->pixelY(y))) << y;
        }
        EXPECT_FALSE(greyNear(strip_, strip->pixelX(middle), strip->pixelY(20)));
    }
    w.resize(1024, 768);
    w.grab().save(artefactFolder() + "/frmPrint_printers.png");
}

TEST_F(frmPrintTest, TheSpeedCurrentVoltageAndMarkerKeepTheirOwnUnits) {
    LoadedLogStore& store = loadedLogStore();
    store.ChanUnits(4) = "mA";
    store.ChanUnits(5) = "Volts";
    store.ChanUnits(6) = "Value";
    printState().PrintDepthEnd = 10;  // a short print
    const QStringList own = {"m/Min", "mA", "Volts", "Value"};
    frmPrint& w = frmPrint::instance();
    auto drawn = std::make_shared<platform::DrawingRecorder>();
    w.picpage->hdc().setRecorder(drawn, "picpage");
    // Speed, Voltage and Magnetic Marker are listed with a negative value, the current with its
    // channel: each added is plotted in its own units.
    for (int row : {3, 4, 5}) {
        clickRow(w.lists["listlogavail"], row);
        w.comaddlog->click();
    }
    // A list of the window open now, its rows joined.
    auto listed = [](const char* list) {
        platform::SBList* l = frmPrint::instance().lists[list];
        QStringList t;
        for (int k = 0; k < l->ListCount(); ++k) t << l->DisplayText(k);
        return t.join('|');
    };
    EXPECT_EQ(listed("listlogreqd"),
              "Gamma (API)|Density (API)|Current (mA)|Speed (m/Min)|"
              "Voltage (Volts)|Magnetic Marker (Value)");
    QStringList shown;
    for (const platform::DrawCall& c : drawn->calls("TextOut")) shown << c.text;
    for (const QString& units : own) EXPECT_TRUE(shown.contains(units)) << units.toStdString();
    EXPECT_FALSE(shown.contains("CPS"));
    w.comprint->click();
    QStringList printed;
    for (const platform::DrawCall& c : record->drawing->calls("TextOut")) printed << c.text;
    for (const QString& units : own) EXPECT_TRUE(printed.contains(units)) << units.toStdString();
    EXPECT_FALSE(printed.contains("CPS"));
    w.comexit->click();
    // The record holds them as it always did: plotted as read, as counts; the current, calibrated,
    // in its units.
    {
        platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(f, 6);
        const PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
        for (int k = 2; k <= 5; ++k) {
            EXPECT_EQ(rec.Logs[size_t(k)].Units.trimmed(), k == 2 ? "mA" : "CPS") << k;
            EXPECT_EQ(rec.Logs[size_t(k)].Calibrated, k == 2 ? -1 : 0) << k;
        }
    }
    // So the record, or a template made of it, opened on a file logged in feet names that file's
    // speed units.
    store.ChanUnits(1) = "ft/Min";
    frmPrint::instance();
    EXPECT_TRUE(listed("listlogreqd").contains("|Speed (ft/Min)|"));
    EXPECT_EQ(printState().PlotLogUnits(4).trimmed(), "ft/Min");
    frmPrint::instance().comexit->click();
    store.ChanUnits(1) = "m/Min";

    // Opened again, and opened on the record as it was stored before they kept their units
    // (as counts, "CPS"): the lists, the preview and the print show their own units.
    for (bool asCounts : {false, true}) {
        if (asCounts) {
            platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadWrite);
            readRunHeaderRecords(f, 6);
            PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
            for (int k = 3; k <= 5; ++k) {
                rec.Logs[size_t(k)].Units = "CPS";
                rec.Logs[size_t(k)].Calibrated = 0;
            }
            f.write(runfile::PrintSettingsOffset, rec.toBytes());
        }
        frmPrint& again = frmPrint::instance();
        EXPECT_EQ(listed("listlogreqd"),
                  "Gamma (API)|Density (API)|Current (mA)|Speed (m/Min)|"
                  "Voltage (Volts)|Magnetic Marker (Value)")
            << asCounts;
        EXPECT_TRUE(listed("listposition").contains("Voltage (Volts)")) << asCounts;
        EXPECT_TRUE(listed("listrange").contains("Speed (m/Min)")) << asCounts;
        EXPECT_EQ(printState().PlotLogUnits(5).trimmed(), "Volts") << asCounts;
        again.comexit->click();
    }
}

TEST_F(frmPrintTest, ADamagedRecordsGridOfMillionsOfLinesIsBoundedInThePreviewAndThePrint) {
    // Divisions of a hundredth of a centimetre, the finest the window takes: thousands of grid
    // lines across each panel and down each page of a log four pages long, more than the test
    // printer's 100 dpi can tell apart.
    for (int style : {0, 1}) {
        PrintSettingsRecord& rec = gridRecord(style);
        rec.RangeEnd = 100;
        rec.majorhorizdivn = rec.minorhorizdivn = 0.01f;
        rec.majorvertdivn = rec.minorvertdivn = 0.01f;
        rec.GridStyle = 3;  // solid: one line a call
        stampFile();
        if (frmPrint::isLoaded()) frmPrint::instance().comexit->click();
        auto drawn = std::make_shared<platform::DrawingRecorder>();
        frmPrint& w = frmPrint::instance();
        ASSERT_EQ(w.boxes["minorvertdivn"]->text(), "0.01") << style;
        w.picpage->hdc().setRecorder(drawn, "picpage");
        RefreshPreview();
        // Each family of grid lines at most kMaxGridLines; legends and traces besides.
        EXPECT_LE(drawn->calls("LineTo").size(), 4u * 2u * size_t(kMaxGridLines) + 2000u) << style;
        record = platform::installTestPrinter();
        w.comprint->click();
        ASSERT_TRUE(record->calls.contains("EndDoc")) << style;
        // On paper each family of lines has no more lines on a page than the page has device
        // pixels, 5 mm beyond its edges included: 100 dpi across 210 mm and down 297 mm. In
        // each panel the rows and columns, minor and major, and a tick on each annotated row;
        // the header's rules besides.
        const size_t across = size_t(std::ceil(210 * 100 / 25.4)) + 1,
                     down = size_t(std::ceil(297 * 100 / 25.4)) + 1;
        std::map<QString, size_t> perPage;
        for (const platform::DrawCall& c : record->drawing->calls("LineTo")) ++perPage[c.surface];
        EXPECT_GE(perPage.size(), 4u) << style;
        for (const auto& [page, lines] : perPage)
            EXPECT_LE(lines, size_t(style + 1) * (2 * across + 3 * down) + 100u)
                << style << " " << page.toStdString();
        w.comexit->click();
    }
}

TEST_F(frmPrintTest, ALongTimeSampledRunsRangeComesBackAsPrinted) {
    // 30,000 scans 5 s apart: 150,000 s of log, printed whole at 5000 s a centimetre (30 cm).
    PrintState& ps = printState();
    ps.PrintTimeEnd = 150000;
    ClearPrintSettingsRecord();
    PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
    rec.vertunits = "seconds";
    rec.horizunits = "cms";
    rec.RangeStart = 0, rec.RangeEnd = 150000;
    rec.widthpanel1 = 16, rec.widthpanel2 = 10;
    rec.vertscale = 5000, rec.vertannotation = 1;
    rec.majorhorizdivn = rec.majorvertdivn = 2;
    rec.minorhorizdivn = 0.4f, rec.minorvertdivn = 0.5f;
    stampFile();
    frmPrint& w = frmPrint::instance();
    EXPECT_EQ(ps.PrintRangeEnd, 150000.0f);
    EXPECT_EQ(w.boxes["endindex"]->text(), "15");
    EXPECT_EQ(w.boxes["printendvalue"]->text(), "150000.0");
}

TEST_F(frmPrintTest, ATimeRunPrintsAtAFractionOfASecondACentimetreWithinThePageAndItsLength) {
    // A time-sampled run of 101 scans, half a second apart (50 s) or 5000 s apart (500,000 s),
    // its gamma log plotted across the panel. Each preview and print in a child process given
    // far more time than a sound file takes.
    // The bound is against a hang alone, not a slow machine: the longest print below, 18 pages,
    // takes about a second on a busy machine and over 30 s under a load of 30.
    using testing_support::HangSeconds;
    LoadedLogStore& store = loadedLogStore();
    PrintState& ps = printState();
    frmPrint* window = nullptr;
    auto open = [&](float step, float scale) {
        for (int n = 1; n <= 101; ++n) store.ScanTimeSteps(n) = qint32(step * 10000);
        ps.PrintTimeEnd = 100 * step;
        ClearPrintSettingsRecord();
        PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
        rec.vertunits = "seconds";
        rec.horizunits = "cms";
        rec.RangeStart = 0, rec.RangeEnd = ps.PrintTimeEnd;
        rec.widthpanel1 = 16, rec.widthpanel2 = 10;
        rec.vertscale = scale, rec.vertannotation = 1;
        rec.majorhorizdivn = rec.majorvertdivn = 2;
        rec.minorhorizdivn = 0.4f, rec.minorvertdivn = 0.5f;
        rec.LogCount = 1;
        PrintLogRecord& e = rec.Logs[0];
        e.LogName = "Gamma", e.Units = "API", e.Calibrated = -1, e.Channel = 2, e.Panel = 1;
        e.Left = 0, e.Right = 16, e.LHS = 0, e.RHS = 40;
        e.LineStyle = e.LineWidth = e.Colour = e.Wrap = 1;
        e.Filter = "None";
        stampFile();
        if (frmPrint::isLoaded()) frmPrint::instance().comexit->click();
        window = &frmPrint::instance();
    };
    // Print in a child: the pages made, or -1 when the printout never started.
    auto printed = [&](const std::function<void()>& before) {
        const testing_support::BoundedOutcome out = testing_support::runBounded(HangSeconds, [&] {
            if (before) before();
            window->comprint->click();
            if (::testing::Test::HasFailure() || msgbox.pending() != 0) return 255;
            return record->calls.contains("EndDoc") ? int(record->calls.count("StartPage"))
                   : record->calls.isEmpty()        ? 254
                                                    : 253;
        });
        EXPECT_TRUE(out.finished);
        return out.code;
    };

    // Half a second a centimetre, as the record holds it: 50 s are a metre of paper.
    open(0.5f, 0.5f);
    EXPECT_EQ(window->boxes["vertscale"]->text(), "0.5");
    EXPECT_EQ(ps.PrintVertScale, 0.5f);
    const testing_support::BoundedOutcome preview = testing_support::runBounded(HangSeconds, [&] {
        RefreshPreview();
        return 0;
    });
    EXPECT_TRUE(preview.finished);
    EXPECT_EQ(preview.code, 0);
    EXPECT_GE(printed({}), 4);  // the header's page and a metre of log

    // A tenth, typed: 5 m of paper, printed after the length warning.
    const int pages = printed([&] {
        type(window->boxes["vertscale"], "0.1");
        window->comupdategrid->click();
        if (ps.PrintVertScale != 0.1f) ADD_FAILURE() << ps.PrintVertScale;
        msgbox.expect(vbYes,
                      "You are about to print a log that is 500.0 cms long.\r\n\r\n Are you sure "
                      "you wish to proceed ??");
    });
    EXPECT_GE(pages, 18);
    EXPECT_LE(pages, 20);

    // A hundredth over the long run: 500 km of paper. The preview prepares the trace of its page
    // alone; Print tells the length and prints nothing.
    open(5000, 500);
    EXPECT_EQ(printed([&] {
                  type(window->boxes["vertscale"], "0.01");
                  window->comupdategrid->click();
                  if (ps.PrintVertScale != 0.01f) ADD_FAILURE() << ps.PrintVertScale;
                  msgbox.expect(vbOK,
                                "This log would be 50000000.0 cms long, more than the 100000 cms a "
                                "printout can take.\r\n\r\nPlease choose a larger vertical "
                                "scale or a shorter range.");
              }),
              254);

    // Five seconds a centimetre with major divisions of 0.3 cm, to the 333,334th: 100000.2 cm of
    // paper, told as the window shows it.
    open(5000, 500);
    EXPECT_EQ(printed([&] {
                  type(window->boxes["vertscale"], "5");
                  type(window->boxes["majorvertdivn"], "0.3");
                  type(window->boxes["minorvertdivn"], "0.1");
                  window->comupdategrid->click();
                  type(window->boxes["endindex"], "333334");
                  msgbox.expect(vbOK,
                                "This log would be 100000.2 cms long, more than the 100000 "
                                "cms a printout can take.");
              }),
              254);

    // A millionth in the record reads as a file never printed shows the scale of its units.
    open(0.5f, 1e-6f);
    EXPECT_EQ(window->boxes["vertscale"]->text(), "500");
    window->comexit->click();
}

TEST_F(frmPrintPdfTest, ANumberAPageCannotUseReadsAsANewFilesAndTheLogPrintsItsPages) {
    // Each case: the record of a sound print (0 to 20 m at 1:100) with one number changed as a
    // damaged disk or a foreign file holds it, in the run file or in a template loaded onto it.
    // The window opens with that number as it shows a file never printed (a number at a limit a
    // page can use as stored), and Print makes the pages of the sound record at most on the
    // "PDF file" printer, each case in a child process given far more time than a sound file takes.
    const float tiny = std::bit_cast<float>(quint32(1));  // the bytes 01 00 00 00: 1.4e-45
    const float inf = std::numeric_limits<float>::infinity();
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    ps.PrintDepthEnd = 20;  // the whole file is the sound record's range
    struct Case {
        const char* what;
        int style;
        std::function<void(PrintSettingsRecord&)> damage;
        std::function<bool()> read;  // the window shows the number as it should
        bool template_ = false;
    };
    const auto sound = [](PrintSettingsRecord&) {};
    const auto always = [] { return true; };
    const Case cases[] = {
        {"a sound record, one panel", 0, sound, always},
        {"a sound record, two panels", 1, sound, always},
        {"numbers at the limits a page can use", 1,
         [&](PrintSettingsRecord& r) { r.majorhorizdivn = 0.01f, r.Logs[1].Right = 1000; },
         [&] { return w.majorhorizdivn == "0.01" && ps.PlotLogRight(2) == 1000.0f; }},
        {"a tiny major vertical division, a grid of no height", 0,
         [&](PrintSettingsRecord& r) { r.majorvertdivn = tiny; },
         [&] { return w.majorvertdivn == "2.0"; }},
        {"a tiny minor vertical division, an empty range", 1,
         [&](PrintSettingsRecord& r) { r.minorvertdivn = tiny, r.RangeEnd = r.RangeStart; },
         [&] { return w.minorvertdivn == "0.4"; }},
        {"a tiny minor vertical division, a reversed range", 0,
         [&](PrintSettingsRecord& r) {
             r.minorvertdivn = 1e-44f, r.RangeStart = 20, r.RangeEnd = 0;
         },
         [&] { return w.minorvertdivn == "0.4"; }},
        {"the same through Load template", 1,
         [&](PrintSettingsRecord& r) { r.minorvertdivn = tiny, r.RangeEnd = r.RangeStart; },
         [&] { return w.minorvertdivn == "0.4"; }, true},
        {"a second panel 1e9 cm wide", 1, [&](PrintSettingsRecord& r) { r.widthpanel2 = 1e9f; },
         [&] { return w.widthpanel2 == "10"; }},
        {"a first panel a million cm wide", 0,
         [&](PrintSettingsRecord& r) { r.widthpanel1 = 1e6f; },
         [&] { return w.widthpanel1 == "16"; }},
        {"an infinite track edge", 0, [&](PrintSettingsRecord& r) { r.Logs[0].Right = inf; },
         [&] { return ps.PlotLogLeft(1) == 0.0f && ps.PlotLogRight(1) == 8.0f; }},
        {"a track edge 1e9 cm left", 1, [&](PrintSettingsRecord& r) { r.Logs[1].Left = -1e9f; },
         [&] { return ps.PlotLogLeft(2) == 0.0f && ps.PlotLogRight(2) == 10.0f; }},
        {"an infinite depth track width", 1, [&](PrintSettingsRecord& r) { r.TrackWidth = inf; },
         [&] { return w.opttrackauto; }},
        {"an infinite major horizontal division", 1,
         [&](PrintSettingsRecord& r) { r.majorhorizdivn = inf; },
         [&] { return w.majorhorizdivn == "2.0"; }},
        {"a vertical scale of a millionth", 0, [&](PrintSettingsRecord& r) { r.vertscale = 1e-6f; },
         [&] { return w.vertscale == "100"; }},
        {"a range ending at 1e15 m", 1, [&](PrintSettingsRecord& r) { r.RangeEnd = 1e15f; },
         [&] { return ps.PrintRangeEnd == 20.0f; }},
        {"a filter of 9E99 points, the log printed as read", 0,
         [&](PrintSettingsRecord& r) { r.Logs[0].Filter = "9E99"; },
         [&] { return ps.PlotLogFilter(1) == "9E99"; }},
    };
    QDir().mkpath(platform::programFolder());
    const QDir printouts(platform::printoutsFolder());
    std::map<int, int> soundPages;  // by style
    for (const Case& c : cases) {
        PrintSettingsRecord& rec = soundRecord(c.style);
        c.damage(rec);
        if (c.template_) {
            rec.PrinterName = "Loaded template";
            platform::BinaryFile(platform::programFolder() + "/damaged.tpr",
                                 platform::BinaryFile::Create)
                .write(0, rec.toBytes());
            ClearPrintSettingsRecord();
            platform::BinaryFile f(ps.PrintFileName, platform::BinaryFile::ReadWrite);
            f.write(runfile::PrintSettingsOffset, runFileRecords().PrintSettingsRec.toBytes());
        } else {
            stampFile();
        }
        for (const QString& pdf : printouts.entryList({"*.pdf"}, QDir::Files))
            QFile::remove(printouts.filePath(pdf));
        const testing_support::BoundedOutcome out =
            testing_support::runBounded(testing_support::HangSeconds, [&] {
                frmPrint& window = frmPrint::instance();
                if (c.template_) {
                    modal.expect("frmPrintTemplate", [](QDialog& d) {
                        auto& t = static_cast<frmPrintTemplate&>(d);
                        t.listtemplate->setListIndex(0);
                        t.comload.Click();
                    });
                    window.comloadsettings->click();
                }
                if (!c.read()) return 1;
                window.comprint->click();
                return ::testing::Test::HasFailure() ? 2 : 0;
            });
        EXPECT_TRUE(out.finished) << c.what;
        EXPECT_EQ(out.code, 0) << c.what;
        const QStringList pdfs = printouts.entryList({"*.pdf"}, QDir::Files);
        if (pdfs.size() != 1) {
            ADD_FAILURE() << c.what << ": " << pdfs.size() << " printouts";
            continue;
        }
        const int pages = testing_support::pdfInfo(printouts.filePath(pdfs[0]), "Pages").toInt();
        if (!soundPages.contains(c.style)) soundPages[c.style] = pages;
        EXPECT_GE(pages, 1) << c.what;
        EXPECT_LE(pages, soundPages[c.style]) << c.what;
    }
}

TEST_F(frmPrintPdfTest, ATypedNumberAPageCannotUseIsRefusedByItsBoxAndPrintEnds) {
    // A file last printed soundly in two panels, its window open; each case one number typed into
    // one box as the operator types it. The number is refused, naming the box and the limit, by
    // the "Update settings" that reads it and by Print where the printout reads the box itself,
    // and nothing of it reaches a page: Print ends with no printout where it refuses, else with
    // the printout of the sound record, each case in a child process given far more time than a
    // sound file takes.
    struct Box {
        const char* name;
        const char* limit;               // the most the page can use; the least is its negative
        const char* what;                // as the refusal names it
        const char* title;               // of the refusal
        QPushButton* frmPrint::*update;  // the "Update settings" that reads it, if any
        bool atPrint;                    // refused by Print as well
    };
    const Box boxes[] = {
        {"depthtrackwidth", "1000", "the depth track width", "Grid settings",
         &frmPrint::comupdategrid, true},
        // An index box takes as many major divisions (2 m) or minor horizontal ones (0.4 cm) as
        // the page can use.
        {"startindex", "5000000", "the start index", "Range", nullptr, true},
        {"endindex", "5000000", "the end index", "Range", nullptr, true},
        {"posnstartindex", "2500", "the start index", "Position", &frmPrint::comupdateposns, false},
        {"posnendindex", "2500", "the end index", "Position", &frmPrint::comupdateposns, false},
        {"lithologywidth", "1000", "the lithology width", "Lithology", &frmPrint::comupdatelitho,
         true},
    };
    const QDir printouts(platform::printoutsFolder());
    for (const Box& box : boxes) {
        for (const char* typed : {"1e30", "-1e30", "1E39"}) {
            const QString what = QString("%1 %2").arg(box.name, typed);
            soundRecord(1);
            stampFile();
            for (const QString& pdf : printouts.entryList({"*.pdf"}, QDir::Files))
                QFile::remove(printouts.filePath(pdf));
            const testing_support::BoundedOutcome out =
                testing_support::runBounded(testing_support::HangSeconds, [&] {
                    const QString refusal =
                        QString("Please enter a number of %1%2 for %3.")
                            .arg(typed[0] == '-' ? "at least -" : "at most ", box.limit, box.what);
                    const int refusals = (box.update ? 1 : 0) + (box.atPrint ? 1 : 0);
                    for (int k = 0; k < refusals; ++k) msgbox.expect(vbOK, refusal);
                    frmPrint& window = frmPrint::instance();
                    clickRow(window.lists["listposition"], 1);  // Density, 0 to 4 cm
                    window.optlithology->click();
                    type(window.boxes[box.name], typed);
                    if (box.update) (window.*box.update)->click();
                    if (printState().PlotLogLeft(2) != 0.0f || printState().PlotLogRight(2) != 4.0f)
                        return 1;
                    window.comprint->click();
                    if (msgbox.pending() != 0 || int(msgbox.shown().size()) != refusals) return 1;
                    for (const platform::MessageBoxCall& shown : msgbox.shown())
                        if (shown.title != box.title) return 1;
                    return ::testing::Test::HasFailure() ? 2 : 0;
                });
            EXPECT_TRUE(out.finished) << qPrintable(what);
            EXPECT_EQ(out.code, 0) << qPrintable(what);
            EXPECT_EQ(printouts.entryList({"*.pdf"}, QDir::Files).size(), box.atPrint ? 0 : 1)
                << qPrintable(what);
        }
    }
}

TEST_F(frmPrintTest, AFineGridOfHalfMillimetresIsPrintedWholeDownEachPage) {
    // Minor depth lines every 0.5 mm: close to 600 a page, every one of them wanted on paper (a
    // cap sized for damaged records once left the foot of each page bare).
    ClearPrintSettingsRecord();
    PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
    rec.Style = 0;
    rec.vertunits = rec.horizunits = "cms";
    rec.RangeStart = 0, rec.RangeEnd = 80;
    rec.widthpanel1 = 16;
    rec.vertscale = 100, rec.vertannotation = 1;
    rec.majorhorizdivn = 4, rec.minorhorizdivn = 2;
    rec.majorvertdivn = 1, rec.minorvertdivn = 0.05f;
    rec.GridStyle = 3;  // solid: one line a call
    stampFile();
    frmPrint& w = frmPrint::instance();
    RefreshPreview();
    record = platform::installTestPrinter();
    w.comprint->click();
    ASSERT_TRUE(record->calls.contains("EndDoc"));
    // Depth lines across the whole panel, by page: the distinct heights they stand at.
    std::map<QString, std::set<int>> rows;
    std::map<QString, int> widest;
    const auto calls = record->drawing->calls();
    for (size_t i = 1; i < calls.size(); ++i) {
        const platform::DrawCall& to = calls[i];
        const platform::DrawCall& from = calls[i - 1];
        if (to.op != "LineTo" || from.op != "MoveToEx" || to.args[1] != from.args[1]) continue;
        const int length = std::abs(to.args[0] - from.args[0]);
        int& w0 = widest[to.surface];
        if (length > w0) w0 = length, rows[to.surface].clear();
        if (length == w0) rows[to.surface].insert(to.args[1]);
    }
    size_t most = 0;
    for (const auto& [page, ys] : rows) most = std::max(most, ys.size());
    EXPECT_GT(most, 550u);
    w.comexit->click();
}

TEST_F(frmPrintTest, TheOptionsSaveAtOnceAndKeepTheStamp) {
    stampFile();
    frmPrint& w = frmPrint::instance();
    w.TbPrint->setCurrentIndex(7);
    EXPECT_FALSE(w.optsmallheader->isChecked());
    w.optsmallheader->click();
    EXPECT_FALSE(printState().PrintFullHeader);
    EXPECT_EQ(storedInteger(162), 0);
    EXPECT_EQ(storedInteger(166), -1);
    w.optthinlines->click();
    EXPECT_FALSE(printState().PrintStandardLines);
    EXPECT_EQ(storedInteger(166), 0);
    w.optsmallheader->click();
    EXPECT_TRUE(printState().PrintFullHeader);
    EXPECT_EQ(storedInteger(162), -1);
    EXPECT_EQ(storedPrinter(), "Office laser") << "an option keeps the print stamp";
    EXPECT_EQ(w.boxes["deviation_circlesize"]->text(), "10.0");
    w.resize(1024, 768);
    w.grab().save(artefactFolder() + "/frmPrint_other.png");
}

TEST_F(frmPrintTest, AnOptionTickedOnAFileThatCannotTakeItStaysTickedForThisPrint) {
    frmPrint& w = frmPrint::instance();
    // The file lost its print settings record meanwhile.
    QFile::resize(printState().PrintFileName, 1000);
    msgbox.expect(vbOK, "The print settings could not be saved in BH1_K101_01.trv");
    w.optsmallheader->click();
    EXPECT_TRUE(w.optsmallheader->isChecked());
    EXPECT_FALSE(printState().PrintFullHeader);
}

TEST_F(frmPrintTest, ThePositionTabSelectsItsFirstLogAndLeavesTheBoxes) {
    frmPrint& w = frmPrint::instance();
    const QString start = w.boxes["posnstart"]->text();
    w.TbPrint->setCurrentIndex(4);
    EXPECT_EQ(w.lists["listposition"]->ListIndex(), 0);
    EXPECT_EQ(w.boxes["posnstart"]->text(), start);
}

TEST_F(frmPrintTest, ASonicFileShowsItsNoticeAndScalingFrame) {
    runFileRecords().HoleHeaderRec.ToolType = "SONIC";
    platform::BinaryFile(printState().PrintFileName, platform::BinaryFile::ReadWrite)
        .write(0, runHeaderBytes());
    frmPrint& w = frmPrint::instance();
    EXPECT_FALSE(w.frame_sonic->isHidden());
    EXPECT_TRUE(w.frame_deviation->isHidden());
    auto drawn = std::make_shared<platform::DrawingRecorder>();
    w.picpage->hdc().setRecorder(drawn, "picpage");
    RefreshPreview();
    const auto texts = drawn->calls("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "SONIC LOG - NO PREVIEW AVAILABLE");
    EXPECT_EQ(texts[0].args[0], w.picpage->pixelX(10));
    EXPECT_EQ(texts[0].args[1], w.picpage->pixelY(20));
}

TEST_F(frmPrintTest, ADeviationFileShowsTheDeviationFrameWithTheBullseyeTicked) {
    runFileRecords().RunToolRec.ToolID = "K305";
    frmPrint& w = frmPrint::instance();
    EXPECT_FALSE(w.frame_deviation->isHidden());
    EXPECT_TRUE(w.frame_sonic->isHidden());
    EXPECT_TRUE(w.includebullseye->isChecked());
    EXPECT_EQ(w.combullseye->text(), "Preview");
    EXPECT_TRUE(w.includebullseye->isEnabled());
    EXPECT_TRUE(w.combullseye->isEnabled());
    // Either way the button switches, the pointer is the hourglass while the page is drawn.
    std::vector<bool> waiting;
    auto pointer = [&] {
        waiting.push_back(QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    };
    printWindow().drawBullseye = pointer;
    printWindow().drawPreview = pointer;
    w.combullseye->click();
    EXPECT_EQ(w.combullseye->text(), "Back to logs");
    w.combullseye->click();
    EXPECT_EQ(w.combullseye->text(), "Preview");
    EXPECT_EQ(waiting, std::vector<bool>({true, true}));
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(frmPrintTest, ADoubleClickOnSampleTwoChoosesTwoPanelsAndPreviewsThem) {
    frmPrint& w = frmPrint::instance();
    EXPECT_EQ(printState().PrintStyle, 0);
    EXPECT_TRUE(w.lbstyle[0]->font().bold());
    // The chosen sample is framed in light green on its white page.
    const QImage chosen = w.picstyle[0]->Image();
    EXPECT_EQ(chosen.pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(chosen.pixel(22, 22), qRgb(255, 255, 255));
    EXPECT_NE(w.picstyle[1]->Image().pixel(2, 2), qRgb(0, 255, 0));
    auto drawn = std::make_shared<platform::DrawingRecorder>();
    w.picpage->hdc().setRecorder(drawn, "picpage");
    w.picstyle[1]->DblClick();
    EXPECT_EQ(printState().PrintStyle, 1);
    EXPECT_TRUE(w.lbstyle[1]->font().bold());
    EXPECT_FALSE(w.lbstyle[0]->font().bold());
    EXPECT_EQ(w.picstyle[1]->Image().pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(w.boxes["widthpanel2"]->text(), "10");
    EXPECT_FALSE(w.frdepthtrack->isHidden());
    // The page now shows the two panels: the first log's legend over panel 1, the others' over
    // panel 2, and their depth labels in the track between.
    QStringList texts;
    for (const platform::DrawCall& c : drawn->calls("TextOut")) texts << c.text;
    EXPECT_TRUE(texts.contains("Gamma")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("0.00"));
    w.picpage->SavePicture(artefactFolder() + "/frmPrint_picpage_two_panels.png");
    w.picstyle[0]->SavePicture(artefactFolder() + "/frmPrint_sample_1.png");
    w.picstyle[1]->SavePicture(artefactFolder() + "/frmPrint_sample_2.png");
    w.picstyle[0]->DblClick();
    EXPECT_EQ(printState().PrintStyle, 0);
    EXPECT_EQ(w.boxes["vertscale"]->text(), "100");
}

TEST_F(frmPrintTest, NumberBoxesTakeOnlyTheKeysOfANumber) {
    frmPrint& w = frmPrint::instance();
    const int beeps = platform::beepCount();
    QLineEdit* divn = w.boxes["majorvertdivn"];
    divn->clear();
    typeKeys(divn, "1a.5");
    EXPECT_EQ(divn->text(), "1.5");
    QLineEdit* every = w.boxes["vertannotation"];
    every->clear();
    typeKeys(every, "2.5");
    EXPECT_EQ(every->text(), "25");
    EXPECT_EQ(platform::beepCount(), beeps + 2);
}

TEST_F(frmPrintPdfTest, ATemplateSavedFromOneFileSetsUpThePrintOfTheNext) {
    QDir().mkpath(platform::programFolder());
    frmPrint& w = frmPrint::instance();
    w.lists["prlist"]->onDblClick();  // "PDF file"
    EXPECT_EQ(platform::currentPrinter().DeviceName, "PDF file");
    w.TbPrint->setCurrentIndex(7);
    w.optsmallheader->click();
    type(w.boxes["comment(0)"], "Logged for the client");
    type(w.boxes["comment(1)"], "Casing to 12 m");
    w.TbPrint->setCurrentIndex(2);
    type(w.boxes["vertscale"], "200");
    w.comupdategrid->click();
    modal.expect("frmPrintTemplate", [](QDialog& d) {
        auto& t = static_cast<frmPrintTemplate&>(d);
        EXPECT_TRUE(t.frsave.Visible());
        for (QChar c : QString("house")) t.txname.KeyPress(c.unicode());
        t.comsave.Click();
    });
    w.comsavesettings->click();
    EXPECT_EQ(QFileInfo(platform::programFolder() + "/house.tpr").size(), 2000);
    w.comexit->click();

    // Another file, never printed.
    ClearPrintSettingsRecord();
    printState().PrintFileName = root() + "/BH1_K101_02.trv";
    platform::BinaryFile(printState().PrintFileName, platform::BinaryFile::Create)
        .write(0, runHeaderBytes() + QByteArray(100, '\0'));
    frmPrint& next = frmPrint::instance();
    EXPECT_EQ(next.lbprintwhen->text(), "NOTE : File has never been printed before.");
    EXPECT_EQ(next.boxes["comment(0)"]->text(), "") << "the last file's comments stay with it";
    EXPECT_FALSE(next.optsmallheader->isChecked());
    modal.expect("frmPrintTemplate", [](QDialog& d) {
        auto& t = static_cast<frmPrintTemplate&>(d);
        EXPECT_TRUE(t.frload.Visible());
        t.listtemplate->setListIndex(0);
        t.comload.Click();
    });
    next.comloadsettings->click();
    EXPECT_EQ(next.lbprintused->text(), "Printer used : Loaded template");
    EXPECT_TRUE(next.lbprintwhen->text().startsWith("File was last printed on "));
    EXPECT_TRUE(next.optsmallheader->isChecked());
    EXPECT_FALSE(printState().PrintFullHeader);
    EXPECT_EQ(next.boxes["vertscale"]->text(), "200");
    EXPECT_EQ(next.boxes["comment(0)"]->text(), "") << "a template carries no comments";

    next.comprint->click();
    const QStringList pdfs = QDir(platform::printoutsFolder()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = platform::printoutsFolder() + "/" + pdfs[0];
    QFile::remove(artefactFolder() + "/frmPrint_template_print.pdf");
    QFile::copy(pdf, artefactFolder() + "/frmPrint_template_print.pdf");
    EXPECT_TRUE(testing_support::pdfPageToPng(
        pdf, 1, 60, artefactFolder() + "/frmPrint_template_print_page1.png"));
    EXPECT_EQ(storedPrinter(), "PDF file");
}

TEST_F(frmPrintPdfTest, AMonochromeQueueOffersBlackAloneAndThePdfPrinterFiveColours) {
    testing_support::PrintServer server;
    const QString failure = server.start("TarvikRaw");
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    frmPrint& w = frmPrint::instance();
    platform::SBList* prlist = w.lists["prlist"];
    ASSERT_GE(prlist->ListCount(), 2);
    ASSERT_EQ(prlist->PlainText(0), "TarvikRaw");
    clickRow(prlist, 0);
    prlist->onDblClick();
    EXPECT_EQ(prlist->DisplayText(0), "\\BTarvikRaw") << "the printer in use is bold";
    EXPECT_EQ(prlist->DisplayText(prlist->ListCount() - 1), "PDF file");
    EXPECT_EQ(w.frprdefault->title(), "TarvikRaw");
    EXPECT_EQ(printWindow().picprop.value(0), " Print mode : Monochrome");
    ASSERT_EQ(w.lists["listcolour"]->ListCount(), 1);
    EXPECT_EQ(w.lists["listcolour"]->PlainText(0).trimmed(), "Black");

    clickRow(prlist, prlist->ListCount() - 1);
    w.comselectprinter->click();
    EXPECT_EQ(w.frprdefault->title(), "PDF file");
    EXPECT_EQ(printWindow().picprop.value(0), " Print mode : Colour");
    EXPECT_EQ(w.lists["listcolour"]->ListCount(), 5);
}

TEST_F(frmPrintTest, TheBullseyeButtonSwitchesThePageAndBack) {
    frmPrint& w = frmPrint::instance();
    EXPECT_FALSE(appState().ShowMagnetics);
    combullseye_Click();
    w.refresh();
    EXPECT_TRUE(appState().ShowMagnetics);
    EXPECT_EQ(w.combullseye->text(), "Back to logs");
    // A refresh of the preview leaves the button as it is.
    RefreshPreview();
    w.refresh();
    EXPECT_EQ(w.combullseye->text(), "Back to logs");
    combullseye_Click();
    w.refresh();
    EXPECT_FALSE(appState().ShowMagnetics);
    EXPECT_EQ(w.combullseye->text(), "Preview");
}

TEST_F(frmPrintTest, TheChoiceListsShowEveryRowWholeAndTheListsTheirLastColumn) {
    frmPrint& w = frmPrint::instance();
    w.show();
    QApplication::processEvents();
    w.TbPrint->setCurrentIndex(4);
    QApplication::processEvents();
    // "Thick" and "Truncate at edge of page" must show without scrolling, and in full.
    for (const char* name : {"listwidth", "listcolour", "listline", "listwrap"}) {
        platform::SBList* list = w.lists[name];
        ASSERT_GT(list->count(), 0) << name;
        const QRect port = list->viewport()->rect();
        EXPECT_TRUE(port.contains(list->visualItemRect(list->item(list->count() - 1)))) << name;
        EXPECT_LE(list->sizeHintForColumn(0), port.width()) << name;
    }
    // The filter and the right-hand value stand in the lists' last columns.
    w.TbPrint->setCurrentIndex(5);
    QApplication::processEvents();
    platform::SBList* range = w.lists["listrange"];
    EXPECT_GE(range->viewport()->width(), 265 + range->fontMetrics().horizontalAdvance("1000"));
    w.TbPrint->setCurrentIndex(6);
    QApplication::processEvents();
    platform::SBList* filter = w.lists["listfilter"];
    EXPECT_GE(filter->viewport()->width(), 240 + filter->fontMetrics().horizontalAdvance("None"));
    // The frames keep their captions.
    QStringList frames;
    for (const QGroupBox* box : w.findChildren<QGroupBox*>()) frames << box->title();
    EXPECT_TRUE(frames.contains("Depth - Time")) << frames.join(" | ").toStdString();
    EXPECT_TRUE(frames.contains("Filter smoothing")) << frames.join(" | ").toStdString();
}

namespace {

// Every number box of the print window, typed into and applied as the operator does: a text no
// page can use is refused naming the box, and the value in force stays; a sound number gives the
// value it always gave.
class PrintNumberBoxes : public frmPrintTest {
  protected:
    // The window opened afresh on the file as last printed soundly in two panels (`soundRecord`):
    // a major division of 2 m, a minor horizontal one of 0.4 cm.
    frmPrint& open() {
        frmPrint::unload();
        soundRecord(1);
        stampFile();
        printed = record->calls.count("EndDoc");
        return frmPrint::instance();
    }
    static frmPrint& window() { return frmPrint::instance(); }
    // Printouts made since the window was opened.
    QString printouts() const {
        return QString::number(record->calls.count("EndDoc") - printed) + " printed";
    }
    qsizetype printed = 0;
};

}  // namespace

TEST_F(PrintNumberBoxes, EveryBoxRefusesWhatAPageCannotUseAndTakesASoundNumberAsBefore) {
    auto typeInto = [](const char* name) {
        return [name](const QString& text) { type(window().boxes[name], text); };
    };
    auto click = [](QPushButton* frmPrint::*button) {
        return [button] { (window().*button)->click(); };
    };
    const PrintState& ps = printState();
    auto grid = [&ps] {
        return CStr(ps.PrintVertScale) + " " + CStr(ps.PrintMajorVertDivn) + " " +
               CStr(ps.PrintMinorVertDivn) + " " + CStr(int(ps.PrintVertAnnotation)) + " " +
               CStr(ps.PrintMajorHorizDivn) + " " + CStr(ps.PrintMinorHorizDivn) + " " +
               CStr(ps.PrintPanelWidth1) + " " + CStr(ps.PrintPanelWidth2) + " " +
               CStr(ps.PrintTrackWidth);
    };
    auto gridBox = [&](const char* box, const char* name, const char* names, const char* sound,
                       const char* soundValue, QStringList alsoRefused = {}) {
        return NumberBox{"Print a log > Grid",
                         name,
                         names,
                         sound,
                         soundValue,
                         [this] { open(); },
                         typeInto(box),
                         click(&frmPrint::comupdategrid),
                         grid,
                         alsoRefused};
    };
    // Density, the second log, chosen in the tab's list.
    auto density = [this](const char* list) {
        return [this, list] { clickRow(open().lists[list], 1); };
    };
    auto position = [&ps] {
        return CStr(ps.PlotLogLeft(2)) + " " + CStr(ps.PlotLogRight(2)) + " " +
               CStr(int(ps.PlotLogPanel(2)));
    };
    auto scale = [&ps] { return CStr(ps.PlotLogLHS(2)) + " " + CStr(ps.PlotLogRHS(2)); };
    auto range = [&ps] { return CStr(ps.PrintRangeStart) + " " + CStr(ps.PrintRangeEnd); };
    auto print = click(&frmPrint::comprint);
    const NumberBox boxes[] = {
        gridBox("vertscale", "Vertical scale", "for the vertical scale.", "200",
                "200 2 0.4 1 2 0.4 4 10 2", {"0", "100001"}),
        gridBox("majorvertdivn", "Major vertical division", "for the major vertical division.", "5",
                "100 5 0.4 1 2 0.4 4 10 2", {"0.001"}),
        gridBox("minorvertdivn", "Minor vertical division", "for the minor vertical division.", "1",
                "100 2 1 1 2 0.4 4 10 2"),
        gridBox("vertannotation", "Annotate every", "for the depth annotation.", "3",
                "100 2 0.4 3 2 0.4 4 10 2", {"0", "32768"}),
        gridBox("majorhorizdivn", "Major horizontal division", "for the major horizontal division.",
                "1", "100 2 0.4 1 1 0.4 4 10 2"),
        gridBox("minorhorizdivn", "Minor horizontal division", "for the minor horizontal division.",
                "0.5", "100 2 0.4 1 2 0.5 4 10 2"),
        gridBox("widthpanel1", "Small panel", "for the panel width.", "5",
                "100 2 0.4 1 2 0.4 5 10 2", {"-3", "1001"}),
        gridBox("widthpanel2", "Second panel", "for the second panel width.", "12",
                "100 2 0.4 1 2 0.4 4 12 2"),
        gridBox("depthtrackwidth", "Depth track width, Manual", "for the depth track width.", "3",
                "100 2 0.4 1 2 0.4 4 10 3", {"1001"}),
        {"Print a log > Position",
         "Start",
         "for the start index.",
         "5",
         "2 4 2",
         density("listposition"),
         typeInto("posnstartindex"),
         click(&frmPrint::comupdateposns),
         position,
         {"2501"}},
        {"Print a log > Position",
         "End",
         "for the end index.",
         "20",
         "0 8 2",
         density("listposition"),
         typeInto("posnendindex"),
         click(&frmPrint::comupdateposns),
         position,
         {"-2501"}},
        {"Print a log > Position",
         "Panel",
         "for the panel.",
         "1",
         "0 4 1",
         density("listposition"),
         typeInto("panelnumber"),
         click(&frmPrint::comupdateposns),
         position,
         {"0", "3"}},
        {"Print a log > Range",
         "LHS value",
         "for the LHS value.",
         "-50",
         "-50 100",
         density("listrange"),
         typeInto("LHSvalue"),
         click(&frmPrint::comupdaterange),
         scale,
         {"2E9"}},
        {"Print a log > Range", "RHS value", "for the RHS value.", "500", "0 500",
         density("listrange"), typeInto("RHSvalue"), click(&frmPrint::comupdaterange), scale},
        {"Print a log > Range > Depth - Time",
         "Start index",
         "for the start index.",
         "2",
         "4 20",
         [this] { open(); },
         typeInto("startindex"),
         print,
         range,
         {"5000001"}},
        {"Print a log > Range > Depth - Time",
         "End index",
         "for the end index.",
         "5",
         "0 10",
         [this] { open(); },
         typeInto("endindex"),
         print,
         range,
         {"-5000001"}},
        {"Print a log > Filter",
         "Filter length (no. points)",
         "for the filter length.",
         "4",
         "  5",
         [this] { clickRow(open().lists["listfilter"], 0); },
         typeInto("filterlevel"),
         click(&frmPrint::comupdatefilter),
         [&ps] { return ps.PlotLogFilter(1); },
         {"100", "-100"}},
        // The printout reads the width from its box: nothing is printed with a refused one.
        {"Print a log > Other",
         "Show lithology on plot if available - width of",
         "for the lithology width.",
         "1.5",
         "1 printed",
         [this] { open().optlithology->click(); },
         typeInto("lithologywidth"),
         print,
         [this] { return printouts(); },
         {"1001"}},
        // The plan is drawn from the box's text: a refused one leaves the logs shown.
        {"Print a log > Other > Deviation tool",
         "Bullseye plot circle size (metres)",
         "for the circle size.",
         "25",
         "Back to logs",
         [this] { open(); },
         typeInto("deviation_circlesize"),
         click(&frmPrint::combullseye),
         [] { return printWindow().combullseyeCaption; },
         {"-1"}},
    };
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
}

TEST_F(PrintNumberBoxes, ABoxTypedIntoAndNotAppliedIsSavedAsTheValueInForce) {
    // An option saves the settings at once, a template takes them too: a grid box holding a text
    // no page can use keeps the value in force on file, a sound number is saved as typed.
    frmPrint& w = open();
    type(w.boxes["vertscale"], "1E400");
    type(w.boxes["widthpanel1"], "3,5");
    type(w.boxes["majorhorizdivn"], "1");
    w.optpagenumbers->click();
    platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 6);
    const PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
    EXPECT_EQ(rec.vertscale, 100.0f);
    EXPECT_EQ(rec.widthpanel1, 4.0f);
    EXPECT_EQ(rec.majorhorizdivn, 1.0f);
    EXPECT_EQ(rec.PageNumbers, -1);
}

TEST_F(PrintNumberBoxes, APasteAGridBoxsKeysWouldNotTypeIsRefused) {
    // The keys would have typed "1400" of "1E400" and "253" of "2.5E3": the paste is refused
    // whole, naming the box, and the box keeps its number.
    frmPrint& w = open();
    QLineEdit* divn = w.boxes["majorvertdivn"];
    const QString division = divn->text();
    divn->selectAll();
    QApplication::clipboard()->setText("1E400");
    msgbox.expect(vbOK, "Please enter a number of at most 1000 for the major vertical division.");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(divn, &paste);
    EXPECT_EQ(divn->text(), division);
    ASSERT_FALSE(msgbox.shown().empty());
    EXPECT_EQ(msgbox.last().title, "Grid settings");
    QLineEdit* every = w.boxes["vertannotation"];
    const QString annotation = every->text();
    every->selectAll();
    QApplication::clipboard()->setText("2.5E3");
    msgbox.expect(vbOK, "Please enter a number from 1 to 32767 for the depth annotation.");
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(every, &insert);
    EXPECT_EQ(every->text(), annotation);
    EXPECT_EQ(msgbox.pending(), 0);
    // What the keys type as it stands is taken.
    every->selectAll();
    QApplication::clipboard()->setText("3");
    QApplication::sendEvent(every, &insert);
    EXPECT_EQ(every->text(), "3");
}
