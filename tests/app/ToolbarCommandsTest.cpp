/*
 * Drives the main screen's toolbar and checks what each command does. The fixture starts the
 * program, then puts recorders in the hooks through which the screen opens windows and draws logs,
 * so a click shows up as a name in a list. Tests set the global program state first, click a tool
 * by its key, and compare the list, the button faces and the state afterwards. The last tests call
 * the screen's routines directly, for faults and for the conversion of sonic run files.
 */
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "ShellTestSupport.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenRun.h"
#include "app/Taskbar.h"
#include "app/frmDetails.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "display/LogPicture.h"
#include "platform/BinaryFile.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/RecordCodec.h"
#include "platform/Settings.h"
#include "runs/LiveLogHooks.h"
#include "runs/RunStatusDisplays.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "support/FileSizeLimit.h"
#include "support/IntroScreenTestView.h"

namespace {

class ToolbarCommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The program starts before the hooks are replaced, so drawing done by the start-up is not
        // recorded and nothing the start-up installs can overwrite the recorders.
        screen = &start();
        IntroScreenHooks& h = introScreenHooks();
        // Makes a recorder that appends its hook's name to the list. It keeps the bare pointer,
        // which is sound only because the names passed are string literals that outlive it.
        const auto rec = [this](const char* name) { return [this, name] { calls << name; }; };
        LiveLogHooks& live = liveLogHooks();
        live.drawacquiredepthlogs = rec("drawacquiredepthlogs");
        live.drawacquiretimelogs = rec("drawacquiretimelogs");
        live.drawgaugeslogs = rec("drawgaugeslogs");
        h.drawbullseyereviewlogs = rec("drawbullseyereviewlogs");
        h.equispace_currentlogs = rec("equispace_currentlogs");
        h.comnotes_Click = rec("comnotes_Click");
        h.frmFile = rec("frmFile");
        h.frmDiagnostics = rec("frmDiagnostics");
        h.frmDemo = rec("frmDemo");
        h.frmBatchProcessing = rec("frmBatchProcessing");
        h.doprintlog = [this](const QString& path) { calls << "doprintlog " + path; };
        h.printnotes = rec("printnotes");
        // Fills the box as well as recording the call, so the details window has a known text to
        // show when a test opens it.
        h.ShowLogDetails = [this](platform::TextBox& box) {
            box.setText("details");
            calls << "ShowLogDetails";
        };
        // Only two outcomes are told apart: a redraw other than the one against time is recorded
        // as "review depth".
        logPictureHooks().redraw = [this](LogRedraw r) {
            calls << (r == LogRedraw::ReviewAgainstTime ? "review time" : "review depth");
        };
    }

    // Looks only in the band "mainbuttons". Tools of other bands, such as "Setup-Veksearch" in
    // "ch-setup", have to be looked up there.
    platform::BarTool& tool(const char* key) {
        return controls(screen).controlbar.Bands("mainbuttons").Tools(key);
    }
    void click(const char* key) { controls(screen).controlbar.click(key); }

    IntroScreen* screen = nullptr;
    // What the recorders saw, in order. Tests that check several clicks in turn clear it between
    // them.
    QStringList calls;
};

TEST_F(ToolbarCommandsTest, LiveViewButtonAlternatesLogsAndGauges) {
    AppState& app = appState();
    settings().LoggingMethod = SamplingMethod::Depth;
    // The view buttons are shown by the runs of tools that have them.
    tool("MB-Fluid").setVisible(true);
    click("MB-Fluid");  // the first click after start-up: gauges
    // The counter now stands for the gauges, while the button names the view the next click
    // brings. That is why the caption reads "Logs" while ShowGauges is set.
    EXPECT_EQ(app.LiveViewCycle, 2);
    EXPECT_EQ(tool("MB-Fluid").Caption(), "Logs");
    EXPECT_EQ(tool("MB-Fluid").Picture(), "img_logs");
    EXPECT_TRUE(app.ShowGauges);
    EXPECT_FALSE(app.ShowLogs);
    click("MB-Fluid");
    EXPECT_EQ(tool("MB-Fluid").Caption(), "Gauges");
    EXPECT_EQ(tool("MB-Fluid").Picture(), "img_fluid");
    EXPECT_TRUE(app.ShowLogs);
    EXPECT_FALSE(app.ShowGauges);
    // Drawn at once while the winch stands; a moving winch leaves it to the run.
    EXPECT_EQ(calls, QStringList({"drawgaugeslogs", "drawacquiredepthlogs"}));
    calls.clear();
    settings().LoggingMethod = SamplingMethod::Time;
    // With 12.5 in this odometer the winch counts as moving: both clicks still switch the view but
    // draw nothing. Two clicks also bring the cycle back to the logs, so the next pair starts with
    // the gauges again.
    runDisplays().Odometer[1].Value = 12.5;
    click("MB-Fluid");
    click("MB-Fluid");
    EXPECT_TRUE(calls.isEmpty());
    runDisplays().Odometer[1].Value = 0;
    click("MB-Fluid");
    click("MB-Fluid");
    // The same two views as before, but the logs are now drawn against time, because LoggingMethod
    // was changed from Depth to Time.
    EXPECT_EQ(calls, QStringList({"drawgaugeslogs", "drawacquiretimelogs"}));
}

TEST_F(ToolbarCommandsTest, SonicViewButtonRestartsTheDisplay) {
    AppState& app = appState();
    // A count other than zero, so that the zero expected after the click shows that the switch of
    // view restarts the display.
    displayState().SonicRowCount = 40;
    tool("MB-Sonic").setVisible(true);  // as the sonic run shows it
    click("MB-Sonic");
    EXPECT_EQ(tool("MB-Sonic").Caption(), "Traces");
    EXPECT_EQ(tool("MB-Sonic").Picture(), "imgsonictr");
    EXPECT_TRUE(app.SonicColourView);
    EXPECT_FALSE(app.SonicTraceView);
    EXPECT_EQ(displayState().SonicRowCount, 0);
    click("MB-Sonic");
    EXPECT_EQ(tool("MB-Sonic").Caption(), "Colour");
    EXPECT_TRUE(app.SonicTraceView);
}

TEST_F(ToolbarCommandsTest, BullseyeButtonCyclesByMode) {
    AppState& app = appState();
    tool("MB-Bullseye").setVisible(true);
    // Review, with the counter left at 3 by a deviation run: wraps to the logs.
    app.BullseyeViewCycle = 3;
    click("MB-Bullseye");
    // In review the cycle has two views. From 3 it goes to 1, the logs, with "Bullseye" offered
    // next; the second click draws the bullseye and offers "Deviation".
    EXPECT_EQ(app.BullseyeViewCycle, 1);
    EXPECT_EQ(tool("MB-Bullseye").Caption(), "Bullseye");
    EXPECT_EQ(calls, QStringList({"review depth"}));
    click("MB-Bullseye");
    EXPECT_EQ(tool("MB-Bullseye").Caption(), "Deviation");
    EXPECT_EQ(lastOf(calls), "drawbullseyereviewlogs");

    // Acquiring: three views, with the live plan view in the program.
    acquireRunWindows().drawbullseyelogs = [] {};
    app.ProgramMode = ProgramMode::Acquire;
    app.BullseyeViewCycle = 1;
    const struct {
        const char* caption;
        const char* picture;
        // The flags tell the view now shown, the caption the one to come. From 1 the first click
        // shows the bullseye and offers "Magnetics", the second shows the magnetics and offers
        // "Deviation", the third is back at the deviation view and offers "Bullseye".
        bool deviation, bullseye, magnetics;
    } steps[] = {{"Magnetics", "img_magnetics", false, true, false},
                 {"Deviation", "img_logs", false, false, true},
                 {"Bullseye", "img_bullseye", true, false, false}};
    for (const auto& s : steps) {
        click("MB-Bullseye");
        EXPECT_EQ(tool("MB-Bullseye").Caption(), s.caption);
        EXPECT_EQ(tool("MB-Bullseye").Picture(), s.picture);
        EXPECT_EQ(app.ShowDeviation, s.deviation);
        EXPECT_EQ(app.ShowBullseye, s.bullseye);
        EXPECT_EQ(app.ShowMagnetics, s.magnetics);
    }
    // Any other mode: nothing.
    app.ProgramMode = ProgramMode::CalibTest;
    click("MB-Bullseye");
    // The three clicks above ended on 1, so an unchanged 1 shows that this click did not move the
    // cycle.
    EXPECT_EQ(app.BullseyeViewCycle, 1);
}

TEST_F(ToolbarCommandsTest, CloseClearsTheReviewScreenOnlyInReviewMode) {
    // Puts the screen in the state of a displayed log, splash hidden and log frame visible, so
    // that both halves of the clearing can be seen. Closing while acquiring must leave the two as
    // they are.
    controls(screen).framesplash->hide();
    controls(screen).movelog[2]->show();
    appState().ProgramMode = ProgramMode::Acquire;
    controls(screen).controlbar.click("MB-Close");
    EXPECT_FALSE(controls(screen).framesplash->isVisible());
    EXPECT_TRUE(controls(screen).movelog[2]->isVisible());
    appState().ProgramMode = ProgramMode::Review;
    controls(screen).controlbar.click("MB-Close");
    EXPECT_TRUE(controls(screen).framesplash->isVisible());
    EXPECT_FALSE(controls(screen).movelog[2]->isVisible());
}

TEST_F(ToolbarCommandsTest, SetupOpensOnTheRightTab) {
    struct Case {
        const char* key;
        // Matters for "MB-Setup", which is listed twice: it opens on tab 0, or on tab 4, the tab
        // of "Setup-logdisplay", when review logs are shown.
        bool reviewLogs;
        int tab;
    } cases[] = {
        {"MB-Setup", false, 0},         {"MB-Setup", true, 4},
        {"Setup-project", false, 0},    {"Setup-hole", false, 1},
        {"Setup-winch", false, 2},      {"Setup-lithology", false, 3},
        {"Setup-logdisplay", false, 4}, {"Setup-systemtest", false, 5},
        {"Setup-firmware", false, 6},
    };
    for (const Case& c : cases) {
        appState().ReviewLogsShown = c.reviewLogs;
        // No tab has the index -1, so a case whose window never opens fails instead of passing on
        // the tab of the case before.
        int shown = -1;
        modal.expect("frmSetup",
                     [&](QDialog& d) { shown = static_cast<frmSetup&>(d).TbSetup.Tab(); });
        click(c.key);
        EXPECT_EQ(shown, c.tab) << c.key;
    }
}

TEST_F(ToolbarCommandsTest, BoxSearchToggleWritesTheSettingBothWays) {
    platform::BarTool& search =
        controls(screen).controlbar.Bands("ch-setup").Tools("Setup-Veksearch");
    // The starting value is read, not assumed, and the expectations follow from it. If it is true,
    // the first click gives "img_tickno" and stores "False", and the second brings back
    // "img_tickyes" and "True".
    const bool start = appState().VekSearch;
    click("Setup-Veksearch");
    EXPECT_EQ(appState().VekSearch, !start);
    EXPECT_EQ(search.Picture(), start ? "img_tickno" : "img_tickyes");
    EXPECT_EQ(GetSetting("Tarvik", "Setup", "Search"), start ? "False" : "True");
    click("Setup-Veksearch");
    EXPECT_EQ(appState().VekSearch, start);
    EXPECT_EQ(search.Picture(), start ? "img_tickyes" : "img_tickno");
    EXPECT_EQ(GetSetting("Tarvik", "Setup", "Search"), start ? "True" : "False");
}

// Toggles the disk refuses to save: the first refusal is told, the next ones not; the save at
// exit is told again, saying what it could not save is lost (the program ends with it).
TEST_F(ToolbarCommandsTest, SavesTheDiskRefusesAreToldOnceAndTheSaveAtExitAgain) {
    // The limit lasts as long as this object, to the end of the test, so it covers the save at
    // exit as well as the toggles.
    testing_support::FileSizeLimit full(0);
    // One standing answer for all messages, because this test counts them in the transcript
    // afterwards and does not announce each one.
    msgbox.answerAllWith(vbOK);
    for (int toggle = 0; toggle < 3; ++toggle) click("Setup-Veksearch");
    EXPECT_EQ(msgbox.transcript().count("The settings could not be saved in the file"), 1)
        << msgbox.transcript().toStdString();
    // The value that the exit question's YES leaves behind. No exit window is announced here, so
    // the exit has to go through without asking.
    appState().ConfirmExit = false;
    expectProgramEnd([&] { click("File-exit"); });
    // The transcript runs over the whole test: one message from the three toggles and one from the
    // exit make two.
    EXPECT_EQ(msgbox.transcript().count("The settings could not be saved in the file"), 2)
        << msgbox.transcript().toStdString();
    EXPECT_TRUE(msgbox.transcript().contains("saved are not kept"));
}

TEST_F(ToolbarCommandsTest, CommandsOfLaterWindowsAreWiredToTheirRoutines) {
    AppState& app = appState();
    app.ProjectRoot = root() + "/Corvan Projects/";
    app.Current_project = "Kestrel";
    loadedLogStore().ReviewFile = "BH-7_GAM_01.trv";
    // The notepad opens on a hole.
    setupModel().HoleID.setText("BH-7");
    // Print takes the file Plot loaded, by its full path.
    loadedLogStore().ReviewFilePath = root() + "/Corvan Projects/Kestrel/BH-7_GAM_01.trv";
    struct Case {
        const char* key;
        // What the recorders must hold after the click. An empty list means that the command
        // reaches none of the recorded hooks.
        QStringList expected;
    } cases[] = {
        // First: opening the file manager clears the display, and with it the tools acting on it.
        {"MB-Paint", {"equispace_currentlogs"}},
        {"MB-Print", {"doprintlog " + root() + "/Corvan Projects/Kestrel/BH-7_GAM_01.trv"}},
        {"MB-Open", {"frmFile"}},
        {"File-open", {"frmFile"}},
        {"File-batch", {"frmBatchProcessing"}},
        {"Help-diagnostics", {"frmDiagnostics"}},
        {"Help-demo", {"frmDemo"}},
        {"MB-Notes", {"comnotes_Click"}},
        {"File-save", {}},  // no action
        {"MB-Mode", {}},
    };
    // As the review display leaves them once it has drawn the file.
    for (const char* drawn : {"MB-Paint", "MB-Print"}) tool(drawn).setEnabled(true);
    for (const Case& c : cases) {
        // Cleared for each key, so a call made by one command cannot satisfy the next.
        calls.clear();
        click(c.key);
        EXPECT_EQ(calls, c.expected) << c.key;
    }
    // Checked after the whole table, so this is the state of the screen that all the clicks leave
    // together.
    EXPECT_TRUE(controls(screen).framescale->isVisible());
    EXPECT_TRUE(controls(screen).comprintnotes->isEnabled());
    EXPECT_FALSE(controls(screen).framesplash->isVisible());
}

TEST_F(ToolbarCommandsTest, OpenGoesBackToReviewFirst) {
    appState().ProgramMode = ProgramMode::Demo;
    click("MB-Open");
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    // The order counts: the display is respaced on the way back to review, before the file window
    // opens. Clicked when already in review, the same tool records "frmFile" alone.
    EXPECT_EQ(calls, QStringList({"equispace_currentlogs", "frmFile"}));
}

TEST_F(ToolbarCommandsTest, SmallWindowsOpenFromTheToolbar) {
    // Enabled by hand, because no file is plotted in this test.
    tool("MB-Details").setEnabled(true);
    modal.expect("frmDetails", [](QDialog& d) {
        // The text comes from the fixture's ShowLogDetails recorder, so the box was filled by the
        // time the window showed.
        EXPECT_EQ(static_cast<frmDetails&>(d).logdetails.Text(), "details");
    });
    click("MB-Details");
    EXPECT_FALSE(frmDetails::isLoaded());
    modal.expect("frmAbout");
    controls(screen).controlbar.click("Help-about");
    modal.expect("frmReadme");
    controls(screen).controlbar.click("Help-ReleaseNotes");
    modal.expect("frmEventLog");
    click("MB-Eventlog");
    EXPECT_EQ(modal.shown(),
              std::vector<QString>({"frmDetails", "frmAbout", "frmReadme", "frmEventLog"}));
}

TEST_F(ToolbarCommandsTest, HelpOpensTheProgramFoldersHelpWhenItIsThere) {
    QStringList opened;
    // Takes the place of the real viewer: it notes the local path and reports success, so no help
    // program is started.
    setHelpViewer([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    // The help file does not exist yet, and the command must then leave the viewer alone.
    controls(screen).controlbar.click("Help-contents");
    EXPECT_TRUE(opened.isEmpty());
    // The folder has to be made first, since opening a QFile for writing does not create it. The
    // file itself may stay empty, as only its presence matters here.
    QDir().mkpath(platform::programFolder() + "/help");
    QFile help(platform::programFolder() + "/help/tarvik.chm");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    controls(screen).controlbar.click("Help-contents");
    EXPECT_EQ(opened, QStringList({screen->HelpFile()}));
}

TEST_F(ToolbarCommandsTest, MinimiseShowsTheTaskbar) {
    // The start-up must have hidden the taskbar; without that the check after the click would
    // prove nothing.
    ASSERT_TRUE(taskbarHidden());
    controls(screen).controlbar.click("File-minimise");
    EXPECT_FALSE(taskbarHidden());
    EXPECT_TRUE(screen->isMinimized());
}

TEST_F(ToolbarCommandsTest, ScaleChangeRedrawsTheReview) {
    appState().LogsAgainstTime = true;
    // Entry 7 of the scale list is "1:200". Picking it redraws at once, against time because
    // LogsAgainstTime is set.
    controls(screen).controlbar.pick("Log-scale", 7);
    EXPECT_EQ(tool("Log-scale").Text(), "1:200");
    EXPECT_EQ(calls, QStringList({"review time"}));
    EXPECT_FALSE(controls(screen).controlbar.customise("SysCustomize"));
}

TEST_F(ToolbarCommandsTest, FaultsReportTheToolbarRoutineAndItsStep) {
    struct Case {
        const char* key;
        // The step that the click routine has noted by the time it calls the failing hook. It lets
        // an error report tell which command of the one long routine went wrong.
        int step;
    } cases[] = {{"Help-diagnostics", 1}, {"Help-demo", 2}, {"File-batch", 3}};
    IntroScreenHooks& h = introScreenHooks();
    const auto fail = [] { platform::raiseFault(platform::errFileNotFound); };
    h.frmDiagnostics = fail;
    h.frmDemo = fail;
    h.frmBatchProcessing = fail;
    for (const Case& c : cases) {
        EXPECT_EQ(faultNumberOf([&] {
                      // The routine is called directly, so the fault comes straight back to
                      // faultNumberOf.
                      screen->ControlBar_ToolClick(*controls(screen).controlbar.findTool(c.key));
                  }),
                  platform::errFileNotFound);
        // The error context still holds the routine and step after the fault has left the routine,
        // which is what a report reads.
        EXPECT_EQ(platform::errorContext().RoutineName, "controlbar toolclick");
        EXPECT_EQ(platform::errorContext().RoutineStep, c.step) << c.key;
    }
}

// A command whose window the shell has not installed is a fault that names the window, never a
// click that silently does nothing or says the window is not in this version.
TEST_F(ToolbarCommandsTest, ACommandWhoseWindowIsNotInstalledIsAFaultNamingIt) {
    IntroScreenHooks& h = introScreenHooks();
    const struct {
        // Has to match the member that the case empties, because the expected description is built
        // from it, as in "introScreenHooks.frmFile not installed".
        const char* hook;
        std::function<void()> remove;
        std::function<void()> command;
    } cases[] = {
        {"frmFile", [&h] { h.frmFile = nullptr; },
         [this] {
             screen->ControlBar_ToolClick(*controls(screen).controlbar.findTool("MB-Open"));
         }},
        {"frmCaliperControl", [&h] { h.frmCaliperControl = nullptr; },
         [this] { screen->comcalipercontrol_Click(); }},
        {"frmFluidSampler", [&h] { h.frmFluidSampler = nullptr; },
         [this] { screen->comwatersampler_Click(); }},
        {"frmDepthChange", [&h] { h.frmDepthChange = nullptr; },
         [this] { screen->Odometer_DblClick(0); }},
    };
    runDisplays().Odometer[1].Value = 0;  // the depth is set only while the winch stands still
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        // A full copy of the hooks, put back at the end of the round, so that each case runs with
        // only its own hook removed.
        const IntroScreenHooks installed = h;
        c.remove();
        try {
            c.command();
            // Reached only when the command returns without a fault. ADD_FAILURE does not leave
            // the test, so the hooks are still restored.
            ADD_FAILURE() << "no fault";
        } catch (const platform::RuntimeFault& fault) {
            EXPECT_EQ(fault.number(), platform::errApplicationDefined);
            EXPECT_EQ(fault.description(),
                      QString("introScreenHooks.") + c.hook + " not installed");
        }
        h = installed;
    }
}

}  // namespace

namespace {

// A run file of `headerBytes` header bytes whose first record says so, then `tail`.
void writeTestRun(const QString& path, int headerBytes, const QByteArray& tail) {
    RunFileHeader h;
    h.Signature = "TARVIK";
    // The header length has to fit in 16 bits and be no smaller than the header record itself;
    // otherwise DataStart would not match where the tail really begins.
    h.DataStart = qint16(headerBytes);
    QByteArray bytes = h.toBytes();
    // Fills the space between the record and the data with the letter h, so that the tail starts
    // exactly at `headerBytes`.
    bytes.append(QByteArray(headerBytes - bytes.size(), 'h'));
    bytes.append(tail);
    platform::BinaryFile f(path, platform::BinaryFile::Create);
    f.write(0, bytes);
}

TEST_F(ToolbarCommandsTest, DeveloperConversionWorksOnFixedFilesOfTheDataRoot) {
    const QString folder = root() + "/Developer";
    // Neither input file exists yet, and the first one missed is reported by its full path.
    msgbox.expect(vbOK, "Developer test file not found : " + folder + "/headertest.trv");
    screen->Command1_Click();

    // Two scans of 2000 samples of 32 bits each, under a header of 128 bytes.
    QByteArray scans;
    for (int k = 0; k < 2; ++k) {
        // One scan is 8 bytes of leading numbers, 8000 bytes of samples and a 20-byte trailer,
        // 8028 in all. The first number (1000 or 2000) and the trailer's letter (a or b) tell the
        // two scans apart.
        RecordWriter w(8 + 4 * 2000 + 20);
        w.i32(0, 1000 * (k + 1));
        w.i32(4, 77);
        // The samples run from -1000 to 999, which fits in 16 bits, so the conversion can keep
        // each value exactly.
        for (int i = 0; i < 2000; ++i) w.i32(8 + 4 * i, i - 1000);
        w.raw(8 + 8000, QByteArray(20, char('a' + k)));
        scans.append(w.bytes());
    }
    QDir().mkpath(folder);
    // Gives only its header: the converted file takes these 300 bytes in place of the 128 in front
    // of the 32-bit scans.
    writeTestRun(folder + "/headertest.trv", 300, {});
    writeTestRun(folder + "/sonictest32.trv", 128, scans);
    msgbox.expect(vbOK, "2 scans");
    screen->Command1_Click();

    platform::BinaryFile out(folder + "/sonictest16.trv", platform::BinaryFile::ReadOnly);
    // Halving the samples leaves 4000 bytes, and 16 bytes are added before the trailer: 8 + 4000 +
    // 16 + 20 = 4044. Two scans after the header make a file of 8388 bytes.
    const int scan16 = 8 + 2 * 2000 + 16 + 20;
    ASSERT_EQ(out.length(), 300 + 2 * scan16);
    // Reads the second scan, at 300 + 4044 = 4344, because a wrong scan length would shift it,
    // while the first would still start in the right place.
    const RecordReader second(out.read(300 + scan16, scan16));
    EXPECT_EQ(second.i32(0), 2000);
    EXPECT_EQ(second.i32(4), 77);
    EXPECT_EQ(second.i16(8), -1000);
    EXPECT_EQ(second.i16(8 + 2 * 1999), 999);
    // The added 16 bytes are zero and stand between the samples and the trailer, which follows
    // unchanged.
    EXPECT_EQ(second.raw(8 + 4000, 16), QByteArray(16, '\0'));
    EXPECT_EQ(second.raw(8 + 4000 + 16, 20), QByteArray(20, 'b'));
}

}  // namespace
