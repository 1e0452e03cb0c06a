// The main screen's toolbar commands and its developer buttons.

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/CloseProgram.h"
#include "app/DailyBackup.h"
#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenNotepad.h"
#include "app/IntroScreenRun.h"
#include "app/IntroScreenScaleFrame.h"
#include "app/ProgramModes.h"
#include "app/ScreenHelpers.h"
#include "app/Taskbar.h"
#include "app/ToolbarKeys.h"
#include "app/frmAbout.h"
#include "app/frmDetails.h"
#include "app/frmEventLog.h"
#include "app/frmExit.h"
#include "app/frmReadme.h"
#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "display/LogPicture.h"
#include "equipment/ToolWinchData.h"
#include "link/DepthPoll.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/RecordLayout.h"
#include "platform/SerialPort.h"
#include "platform/WholeFile.h"
#include "runs/DemoSetup.h"
#include "runs/LiveLogHooks.h"
#include "runs/RunStatusDisplays.h"
#include "setup/frmSetup.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"

namespace {

// Shows a window modally; one that is still loaded when its showing ends is unloaded, so it
// starts afresh at its next opening.
template <class W>
void showModalOnce() {
    W::instance().showModal();
    W::unload();
}

}  // namespace

void IntroScreen::ControlBar_ToolClick(platform::BarTool& Tool) {
    const platform::RoutineScope routineScope("controlbar toolclick");
    const std::optional<ToolbarKey> key = toolbarKeyOf(Tool.Name());
    AppState& app = appState();

    if (key == ToolbarKey::MBExit || key == ToolbarKey::FileExit) {
        exitRoad();
    } else if (key == ToolbarKey::MBPrint) {
        // The file Plot loaded, wherever it lies (not a path made from today's project).
        introScreenHooks().doprintlog(loadedLogStore().ReviewFilePath);
    } else if (key == ToolbarKey::MBReview) {
        setprogrammode(ProgramMode::Review);
    } else if (key == ToolbarKey::MBCalibTest) {
        setprogrammode(ProgramMode::CalibTest);
    } else if (key == ToolbarKey::MBAcquire) {
        setprogrammode(ProgramMode::Acquire);
    } else if (platform::setStep(1), key == ToolbarKey::MBClose) {
        if (app.ProgramMode == ProgramMode::Review) {
            for (QWidget* w : movelog) w->hide();
            pictlog->Cls();
            framesplash->show();
        }
    } else if (key == ToolbarKey::MBDetails) {
        showDetails();
    } else if (key == ToolbarKey::MBEventlog) {
        frmEventLog::instance().showModal();
    } else if (key == ToolbarKey::MBNotes) {
        showNotepad();
    } else if (key == ToolbarKey::HelpAbout) {
        showModalOnce<frmAbout>();
    } else if (key == ToolbarKey::HelpBackup) {
        dailybackup();
    } else if (key == ToolbarKey::HelpDiagnostics) {
        introScreenHooks().frmDiagnostics();
    } else if (platform::setStep(2), key == ToolbarKey::HelpDemo) {
        introScreenHooks().frmDemo();
    } else if (key == ToolbarKey::HelpReleaseNotes) {
        showModalOnce<frmReadme>();
    } else if (key == ToolbarKey::HelpContents) {
        clearlogdisplay();
        showHelp();
        DoEvents();
    } else if (key == ToolbarKey::MBSetup) {
        openSetup(app.ReviewLogsShown ? frmSetup::tabLogReview : frmSetup::tabProject);
    } else if (key == ToolbarKey::MBPaint) {
        introScreenHooks().equispace_currentlogs();
    } else if (key == ToolbarKey::SetupProject) {
        openSetup(frmSetup::tabProject);
    } else if (key == ToolbarKey::SetupHole) {
        setupModel().TbHole.setTab(0);
        openSetup(frmSetup::tabHole);
    } else if (key == ToolbarKey::SetupWinch) {
        openSetup(frmSetup::tabWinchTool);
    } else if (key == ToolbarKey::SetupLithology) {
        openSetup(frmSetup::tabLithology);
    } else if (key == ToolbarKey::SetupLogdisplay) {
        openSetup(frmSetup::tabLogReview);
    } else if (key == ToolbarKey::SetupSystemtest) {
        openSetup(frmSetup::tabSystemTest);
    } else if (key == ToolbarKey::SetupFirmware) {
        openSetup(frmSetup::tabFirmware);
    } else if (key == ToolbarKey::SetupVeksearch) {
        app.VekSearch = !app.VekSearch;
        showSearchTick();
        saveregsettings();
    } else if (platform::setStep(3), key == ToolbarKey::MBOpen || key == ToolbarKey::FileOpen) {
        if (app.ProgramMode != ProgramMode::Review) setprogrammode(ProgramMode::Review);
        introScreenHooks().frmFile();
    } else if (key == ToolbarKey::FileBatch) {
        clearlogdisplay();
        introScreenHooks().frmBatchProcessing();
    } else if (key == ToolbarKey::FileMinimise) {
        showMinimized();
        showtaskbar();
    } else if (key == ToolbarKey::MBFluid) {
        liveViewCycle();
    } else if (key == ToolbarKey::MBSonic) {
        sonicViewCycle();
    } else if (key == ToolbarKey::MBBullseye) {
        bullseyeViewCycle();
    }
}

void IntroScreen::controlbar_ComboChange(platform::BarTool& Tool) {
    // The live display reads the scale at its next redraw.
    if (toolbarKeyOf(Tool.Name()) == ToolbarKey::LogScale) redrawReviewDisplay();
}

void IntroScreen::controlbar_BeforeCustomize(platform::BarTool& Tool, bool& Cancel) {
    if (toolbarKeyOf(Tool.Name()) == ToolbarKey::SysCustomize) Cancel = true;
}

void IntroScreen::exitRoad() {
    AppState& app = appState();
    if (app.ConfirmExit) showModalOnce<frmExit>();
    if (!app.ConfirmExit) {
        // A demonstration's hole is never stored as the operator's.
        putBackHoleAfterDemo();
        saveregsettings(SettingsSave::AtExit);
        setDepthPoll(false);
        const qint32 port = linkState().VekPort;
        if (port > 0) ComClose(port);
        showMinimized();
        DoEvents();
        // The window goes; nothing of it is touched after this.
        unload();
        closeprogram();
    }
    // Exit declined: the window covered the review display.
    if (app.ProgramMode == ProgramMode::Review) redrawReviewDisplay();
}

void IntroScreen::openSetup(int tab) {
    frmSetup& setup = frmSetup::instance();
    setup.TbSetup.setTab(tab);
    setup.showModal();
}

void IntroScreen::showDetails() {
    // Centred over the log picture.
    frmDetails& details = frmDetails::instance();
    const AppState& app = appState();
    const int tx = app.TwipsPerPixelX;
    const int width = details.width() * tx;
    const int height = details.height() * tx;
    placeTwips(&details,
               {(pictlog->width() * tx - width) / 2,
                (pictlog->height() * tx - height) / 2 + app.ToolbarHeight + pictlog->y() * tx,
                width, height});
    introScreenHooks().ShowLogDetails(details.logdetails);
    showModalOnce<frmDetails>();
}

void IntroScreen::showNotepad() {
    // The Notes command again leaves the open pad.
    if (notepadOpen(*this)) {
        leaveNotepad(*this);
        return;
    }
    // Refused before anything on the screen changes: no hole, no pad, and no frame left open.
    if (!notepadHoleChosen(*this)) return;
    if (framesplash->isVisible()) framesplash->hide();
    // Under the notes button of the main buttons.
    fitScaleFrame(*this);
    const platform::BarTool& button = controlbar.Bands("mainbuttons").Tools("MB-Notes");
    int left = button.Left() / appState().TwipsPerPixelX - framescale->width() / 2;
    if (left < 0) left = 10;
    framescale->move(left, 10);
    framescale->show();
    framescale->raise();
    comprintnotes->setEnabled(true);
    introScreenHooks().comnotes_Click();
}

void IntroScreen::liveViewCycle() {
    AppState& app = appState();
    if (++app.LiveViewCycle > 2) app.LiveViewCycle = 1;
    platform::BarTool& tool = controlbar.Bands("mainbuttons").Tools("MB-Fluid");
    // The button names the view the next click brings.
    if (app.LiveViewCycle == 1) {
        tool.setPicture("img_fluid");
        tool.setCaption("Gauges");
        app.ShowLogs = true;
        app.ShowGauges = false;
    } else {
        tool.setPicture("img_logs");
        tool.setCaption("Logs");
        app.ShowLogs = false;
        app.ShowGauges = true;
    }
    // While the winch stands the view is drawn at once; a moving run draws it at its next scan.
    if (runDisplays().Odometer[1].Value == 0) {
        const LiveLogHooks& hooks = liveLogHooks();
        if (app.ShowGauges) hooks.drawgaugeslogs();
        if (app.ShowLogs)
            (settings().LoggingMethod == ::SamplingMethod::Depth ? hooks.drawacquiredepthlogs
                                                                 : hooks.drawacquiretimelogs)();
    }
}

void IntroScreen::sonicViewCycle() {
    AppState& app = appState();
    if (++app.SonicViewCycle > 2) app.SonicViewCycle = 1;
    platform::BarTool& tool = controlbar.Bands("mainbuttons").Tools("MB-Sonic");
    if (app.SonicViewCycle == 1) {
        tool.setPicture("imgsoniccol");
        tool.setCaption("Colour");
        app.SonicTraceView = true;
        app.SonicColourView = false;
    } else {
        tool.setPicture("imgsonictr");
        tool.setCaption("Traces");
        app.SonicTraceView = false;
        app.SonicColourView = true;
    }
    // The sonic run draws its next rows in the chosen view from the top.
    displayState().SonicRowCount = 0;
    pictlog->Cls();
    DoEvents();
}

void IntroScreen::bullseyeViewCycle() {
    AppState& app = appState();
    platform::BarTool& tool = controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
    if (app.ProgramMode == ProgramMode::Acquire) {
        if (++app.BullseyeViewCycle > 3) app.BullseyeViewCycle = 1;
        app.ShowDeviation = app.BullseyeViewCycle == 1;
        app.ShowBullseye = app.BullseyeViewCycle == 2;
        app.ShowMagnetics = app.BullseyeViewCycle == 3;
        if (app.BullseyeViewCycle == 1) {
            tool.setPicture("img_bullseye");
            tool.setCaption("Bullseye");
            framebullseye->hide();
        } else if (app.BullseyeViewCycle == 2) {
            tool.setPicture("img_magnetics");
            tool.setCaption("Magnetics");
        } else {
            tool.setPicture("img_logs");
            tool.setCaption("Deviation");
            framebullseye->hide();
        }
    } else if (app.ProgramMode == ProgramMode::Review) {
        if (++app.BullseyeViewCycle > 2) app.BullseyeViewCycle = 1;
        // The plan view stays on the picture while the cycle is at 2: the panel's direction and
        // every review redraw draw it again.
        app.ShowBullseye = app.BullseyeViewCycle == 2;
        if (app.BullseyeViewCycle == 1) {
            tool.setPicture("img_bullseye");
            tool.setCaption("Bullseye");
            framebullseye->hide();
            redrawReviewDisplay();
        } else {
            tool.setPicture("img_logs");
            tool.setCaption("Deviation");
            introScreenHooks().drawbullseyereviewlogs();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Developer buttons. They work on fixed files in the data root's "Developer" folder and say so
// when a file is not there.

namespace {

QString developerFile(const QString& name) {
    return platform::joinPath(platform::joinPath(platform::dataRoot(), "Developer"), name);
}

bool developerFileThere(const QString& path) {
    if (QFileInfo::exists(path)) return true;
    MsgBox("Developer test file not found : " + path, vbOKOnly | vbExclamation);
    return false;
}

}  // namespace

namespace {
// A developer's sonic test scan with its samples narrowed to Integers: the depth, the time step,
// the samples, four zero Longs, then the trailer.
struct NarrowedSonicScan {
    qint32 Depth = 0;
    qint32 TimeStep = 0;
    std::vector<qint16> Samples;
    ScanTrailer Trailer;

    explicit NarrowedSonicScan(int samples = 0) : Samples(size_t(std::max(samples, 0)), 0) {}
    int size() const { return 8 + 2 * int(Samples.size()) + 16 + runfile::TrailerSize; }
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        const int end = 8 + 2 * int(r.Samples.size());
        io(0, r.Depth);
        io(4, r.TimeStep);
        io.array(8, r.Samples);
        io.spare(end, 16);
        io(end + 16, r.Trailer);
    }
};
}  // namespace

void IntroScreen::Command1_Click() {
    // Rewrites a sonic test file of 32-bit waveform samples as one of 16-bit samples, under the
    // header records of a test run file.
    const QString headerFile = developerFile("headertest.trv");
    const QString sonicFile = developerFile("sonictest32.trv");
    const QString target = developerFile("sonictest16.trv");
    if (!developerFileThere(headerFile) || !developerFileThere(sonicFile)) return;

    constexpr int kSamples = 2000;
    platform::BinaryFile header(headerFile, platform::BinaryFile::ReadOnly);
    RunFileHeader headerRec;
    headerRec.fromBytes(header.readUpTo(0, runfile::FileHeaderSize));
    // Written whole: a disk that refuses it part-way leaves the earlier one as it was.
    int scans = 0;
    try {
        platform::WholeFile whole(target, platform::WholeFile::Replace);
        {
            platform::BinaryFile out(whole.path(), platform::BinaryFile::ReadWrite);
            out.write(0, header.readUpTo(0, headerRec.DataStart));

            platform::BinaryFile sonic(sonicFile, platform::BinaryFile::ReadOnly);
            RunFileHeader sonicRec;
            sonicRec.fromBytes(sonic.readUpTo(0, runfile::FileHeaderSize));
            // The 32-bit scan is laid out as an ordinary scan of as many channels as samples.
            ChannelScanRecord in(kSamples);
            NarrowedSonicScan narrowed(kSamples);
            const qint64 inLength = in.size();
            qint64 at = sonicRec.DataStart;
            pictlog->Cls();
            while (at + inLength <= sonic.length()) {
                record::decode(sonic.read(at, int(inLength)), in);
                pictlog->Print(CStr(int(in.Depth)));
                narrowed.Depth = in.Depth;
                narrowed.TimeStep = in.TimeStep;
                for (int i = 0; i < kSamples; ++i)
                    narrowed.Samples[size_t(i)] = qint16(in.Channels[size_t(i)]);
                narrowed.Trailer = in.Trailer;
                out.append(record::encode(narrowed));
                at += inLength;
                ++scans;
            }
        }
        whole.putInPlace();
    } catch (const platform::WriteFault& f) {
        platform::resumeRoutine();
        MsgBox("The file " + QDir::toNativeSeparators(target) +
                   " is not written: " + platform::writeFailureText(f) + ".",
               vbOKOnly + vbExclamation);
        return;
    }
    MsgBox(CStr(scans) + " scans", vbOKOnly);
}

void IntroScreen::Command3_Click() {
    listcalibrationfile();
}
