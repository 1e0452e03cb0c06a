/*
 * Drives the main screen through start-up, display checks, layout, exit and the close box, with
 * start() handing back the running IntroScreen. Answers to dialogs and message boxes are queued
 * first through modal.expect and msgbox.expect, because the step that follows raises the box.
 * expectProgramEnd runs such a step and gives the exit code, or -1 when the program goes on. Tests
 * that start the program again first call platform::resetAllState and set the screen facts anew.
 * Control geometry is in pixels, while AppState holds twips at 15 to the pixel.
 */
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QWindow>

#include "ShellTestSupport.h"
#include "app/Taskbar.h"
#include "app/frmExit.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "display/LogPicture.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/Settings.h"
#include "platform/StatusBar.h"
#include "runs/AcquireRun.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "support/IntroScreenTestView.h"

namespace {

using platform::ScreenFacts;

TEST_F(ShellTest, StartsInReviewModeWithTheEventLogHeader) {
    IntroScreen& screen = start();
    const AppState& app = appState();
    EXPECT_TRUE(app.StartupDone);
    EXPECT_EQ(app.ProgramMode, ProgramMode::Review);
    EXPECT_EQ(app.ProgramState, ProgramState::Off);
    EXPECT_TRUE(platform::errorContext().ErrorTrapping);
    // The screen size is kept in twips: 1024 pixels give 15360 and 768 give 11520.
    EXPECT_EQ(app.ScreenWidth, 1024 * 15);
    EXPECT_EQ(app.ScreenHeight, 768 * 15);
    EXPECT_EQ(linkState().VekPort, 0);  // no box search at start-up

    const QStringList lines = loggedTexts();
    // Four header lines are read by index below, so a shorter log has to stop the test here.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "==========================================");
    EXPECT_EQ(lines[1], "Tarvik program started - Version 2.05  (build 1)");
    EXPECT_TRUE(lines[2].startsWith("Operating system : ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("Memory : ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith(" mbytes"));
    // The header must reach the day's file on disk as well as the texts read back above.
    QFile day(eventLogFilePath(Now()));
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    EXPECT_TRUE(day.readAll().contains("Tarvik program started - Version 2.05  (build 1)"));

    EXPECT_EQ(screen.windowTitle(), "Tarvik  Version 2.05   ");
    EXPECT_EQ(controls(screen).lblVersion->text(), "Version 2.05 ");
    EXPECT_TRUE(taskbarHidden());
    EXPECT_TRUE(controls(screen).framesplash->isVisible());
    EXPECT_FALSE(controls(screen).framecover->isVisible());
    EXPECT_FALSE(controls(screen).SideFrame->isVisible());
    // The ten scales, "1:50" chosen.
    const platform::BarTool& scale =
        controls(screen).controlbar.Bands("mainbuttons").Tools("Log-scale");
    // The list counts from 0, so the last of the ten scales is entry 9.
    EXPECT_EQ(scale.ListCount(), 10);
    EXPECT_EQ(scale.List(0), "1:1");
    EXPECT_EQ(scale.List(9), "1:1000");
    EXPECT_EQ(scale.Text(), "1:50");
    // The menus enabled, the view buttons hidden.
    EXPECT_TRUE(controls(screen).controlbar.Bands("trvmenu").Tools("File").Enabled());
    // The two view buttons differ: MB-Details is checked for being disabled, MB-Fluid for being
    // hidden.
    EXPECT_FALSE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Details").Enabled());
    EXPECT_FALSE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Fluid").Visible());
    EXPECT_EQ(controls(screen).StatusBar1->panelPicture(1), "imgmap");
    EXPECT_EQ(controls(screen).StatusBar1->panelPicture(2), "imgwinch");
    EXPECT_EQ(controls(screen).StatusBar1->panelPicture(3), "imgtool");
    EXPECT_TRUE(frmSetup::isLoaded());  // loaded by the start-up, hidden
    EXPECT_FALSE(frmSetup::instance().isVisible());
}

// Under a window manager that leaves the focus on the full-screen main screen, a window that
// belongs to no other opens below it, unseen: every window the program opens belongs to it.
TEST_F(ShellTest, AWindowTheProgramOpensBelongsToTheMainScreen) {
    IntroScreen& screen = start();
    ASSERT_TRUE(screen.isVisible());
    // A widget has no window handle until its native window exists, so both handles are asserted
    // before the transient parent is compared.
    ASSERT_NE(screen.windowHandle(), nullptr);
    platform::Form other("frmOther");
    other.show();
    ASSERT_NE(other.windowHandle(), nullptr);
    EXPECT_EQ(other.windowHandle()->transientParent(), screen.windowHandle());
    other.hide();
}

TEST_F(ShellTest, LaysTheScreenOutInTwips) {
    IntroScreen& screen = start();
    const AppState& app = appState();
    // Below the two toolbar bands, over the whole width (no side frame in review mode).
    EXPECT_EQ(
        app.ToolbarHeight,
        (controls(screen).trvmenu->height() + controls(screen).mainbuttons->height()) * 15 + 2);
    // The frame starts one pixel in and is 1016 wide. The log picture inside it is 18 pixels
    // narrower, 998, and the splash position below follows from that width.
    EXPECT_EQ(controls(screen).pictframe->x(), 1);
    EXPECT_EQ(controls(screen).pictframe->width(), 1024 - 8);
    EXPECT_EQ(controls(screen).pictlog->y(), 1);
    EXPECT_EQ(controls(screen).pictlog->height(), controls(screen).pictframe->height() - 3);
    EXPECT_EQ(controls(screen).pictlog->width(), 1024 - 8 - 17 - 1);
    EXPECT_EQ(controls(screen).StatusBar1->y(),
              controls(screen).pictframe->y() + controls(screen).pictframe->height());
    // The bottom row shares one line: the progress bar takes 128 pixels and the status bar starts
    // 5 further on, at 133. With 20 pixels of height and 8 spare, its top lies at 768 - 28 = 740.
    EXPECT_EQ(controls(screen).StatusBar1->height(), 20);
    EXPECT_EQ(controls(screen).ProgressBar1->width(), 128);
    EXPECT_EQ(controls(screen).StatusBar1->x(), 128 + 5);
    EXPECT_EQ(controls(screen).StatusBar1->y() + 20 + 8, 768);  // 8 pixels spare below it
    // The splash panel in the middle of the log picture.
    EXPECT_EQ(controls(screen).framesplash->size(), QSize(624, 432));
    // With the log picture 998 wide this comes to (998 - 624) / 2 = 187.
    EXPECT_EQ(controls(screen).framesplash->x(), (controls(screen).pictlog->width() - 624) / 2);
    EXPECT_EQ(controls(screen).framesplash->y(), (controls(screen).pictlog->height() - 432) / 2);
    // A margin of 10 pixels on every side: 604 + 20 = 624 and 412 + 20 = 432, the size of the
    // panel.
    EXPECT_EQ(controls(screen).picsplash->geometry(), QRect(10, 10, 604, 412));
}

TEST_F(ShellTest, DisplayChecks) {
    // One start-up for each set of screen facts. A width of 799 ends the program while 800 x 600
    // is just enough. The third fact draws the font message at 120 and none at 96, the fourth
    // draws the colour message at 8 and none at 16. Those two messages only warn, and the start-up
    // goes on.
    struct Case {
        ScreenFacts facts;
        const char* expected;  // the message, or nullptr for none
        const char* title;
        bool ends;
    } cases[] = {
        {{799, 600, 96, 24},
         "The Screen resolution must be at least 800 x 600 or better",
         "Quorimax-Corvan",
         true},
        {{800, 600, 96, 24}, nullptr, "", false},
        {{1280, 1024, 120, 24},
         "The FONT setting for your screen would appear to be incorrect.\r\n"
         "This will cause incorrect graphics scaling for images on your screen.\r\n"
         "Please review the HELP manual under Overview / System Requirements / Display.",
         "Tarvik Display error",
         false},
        {{1024, 768, 96, 16}, nullptr, "", false},
        {{1024, 768, 96, 8},
         "The COLOUR DEPTH of 8 bits for the screen is insufficient.\r\n"
         "This will cause incorrect screen display and colour rendering.\r\n"
         "Please review the HELP manual under Overview / System Requirements / Display.",
         "Tarvik Display error",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facts.widthPx);
        // Each case needs a fresh start-up, so the state of the one before is dropped before the
        // new facts are set.
        platform::resetAllState();
        ASSERT_TRUE(platform::ensureProgramFolder());
        platform::setScreenFacts(c.facts);
        // Boxes are counted from here, so that a case without a message proves that none was
        // shown, and last() below is sure to be this case's box.
        const size_t before = msgbox.shown().size();
        if (c.expected) msgbox.expect(vbOK, c.expected);
        const int code = expectProgramEnd([&] { start(); });
        // -1 stands for a program still running, so any other code must come from a case that
        // ends.
        EXPECT_EQ(code != -1, c.ends);
        ASSERT_EQ(msgbox.shown().size(), before + (c.expected ? 1 : 0));
        if (c.expected) {
            const platform::MessageBoxCall& box = msgbox.last();
            EXPECT_EQ(box.prompt, c.expected);
            EXPECT_EQ(box.title, c.title);
            // The low three bits hold the button set. The mask drops the icon and other flags
            // before the comparison.
            EXPECT_EQ(box.buttons & 0x7, vbOKOnly);
        }
        if (c.ends) {
            // Ended before the layout: the main screen gone and the taskbar never covered.
            EXPECT_FALSE(IntroScreen::isLoaded());
            EXPECT_FALSE(taskbarHidden());
            EXPECT_TRUE(loggedTexts().isEmpty());
        } else {
            EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
            EXPECT_TRUE(taskbarHidden());
        }
    }
}

TEST_F(ShellTest, CompanyLogoKeepsItsProportions) {
    // Sizes in twips after scaling. The wide logo gets 5 twips per pixel and the high one 2, the
    // same factor for both sides, which keeps the proportions.
    struct Case {
        QSize picture;
        QSize twips;
    } cases[] = {
        {{500, 100}, {2500, 500}},  // five times as wide as high
        {{100, 500}, {200, 1000}},  // five times as high as wide
    };
    // Rounds to the nearest pixel: 2500 twips are 166.7 and give 167, 500 are 33.3 and give 33.
    const auto pixels = [](int twips) { return qRound(twips / 15.0); };
    for (const Case& c : cases) {
        platform::resetAllState();
        ASSERT_TRUE(platform::ensureProgramFolder());
        platform::setScreenFacts(ScreenFacts{1024, 768, 96, 24});
        QImage logo(c.picture, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        // The logo has to lie in the program folder before start(), since the start-up is what
        // puts it on the splash picture.
        ASSERT_TRUE(logo.save(platform::programFolder() + "/complogo.bmp", "BMP"));
        IntroScreen& screen = start();
        EXPECT_TRUE(controls(screen).imgcomplogo->isVisible());
        // imgcompany keeps the picture's own size in pixels, apart from the scaled size of the
        // control.
        EXPECT_EQ(controls(screen).imgcompany, c.picture);
        EXPECT_EQ(controls(screen).imgcomplogo->size(),
                  QSize(pixels(c.twips.width()), pixels(c.twips.height())));
        // At the right of the splash picture, 100 twips in, 50 down.
        EXPECT_EQ(controls(screen).imgcomplogo->x(),
                  pixels(controls(screen).picsplash->width() * 15 - c.twips.width() - 100));
        // 50 twips are 3.3 pixels, so 3. For the wide logo the x above is (604 * 15 - 2500 - 100)
        // / 15 = 430.7, so 431.
        EXPECT_EQ(controls(screen).imgcomplogo->y(), pixels(50));
        // Removed so that the last start-up below finds no logo.
        QFile::remove(platform::programFolder() + "/complogo.bmp");
    }
    platform::resetAllState();
    platform::setScreenFacts(ScreenFacts{1024, 768, 96, 24});
    // isVisibleTo asks whether the logo itself is hidden within the splash picture, whatever the
    // state of the windows around it.
    EXPECT_FALSE(
        controls(start()).imgcomplogo->isVisibleTo(controls(IntroScreen::instance()).picsplash));
}

TEST_F(ShellTest, ExitWithoutReviewLogsClosesAtOnce) {
    IntroScreen& screen = start();
    // A value set only in memory, so finding it in the settings at the end proves that the exit
    // wrote it.
    appState().Current_project = "Kestrel";
    const int code = expectProgramEnd([&] { controls(screen).controlbar.click("MB-Exit"); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(modal.shown().empty());  // no question asked
    EXPECT_FALSE(IntroScreen::isLoaded());
    EXPECT_FALSE(taskbarHidden());
    const QStringList lines = loggedTexts();
    ASSERT_GE(lines.size(), 2);
    // No box search has run, so the port number is still 0 and the log line names COM0.
    EXPECT_EQ(lines[lines.size() - 2], "Port COM0 already closed");
    EXPECT_EQ(lastOf(lines), "Tarvik program closed");
    // The settings were written on the way out.
    EXPECT_EQ(GetSetting("Tarvik", "Project", "Current_project"), "Kestrel");
}

TEST_F(ShellTest, ExitWithReviewLogsAsksFirst) {
    IntroScreen& screen = start();
    std::vector<LogRedraw> redraws;
    // Records each redraw asked for, so that the "NO" answer can be checked for exactly one, of
    // the review kind.
    logPictureHooks().redraw = [&](LogRedraw r) { redraws.push_back(r); };

    // "NO": the program goes on and the review display is drawn again.
    appState().ConfirmExit = true;
    // Queued before the click, because the click does not return until the question is answered.
    modal.expect("frmExit", [](QDialog& d) { static_cast<frmExit&>(d).comno.Click(); });
    EXPECT_EQ(expectProgramEnd([&] { controls(screen).controlbar.click("File-exit"); }), -1);
    EXPECT_TRUE(IntroScreen::isLoaded());
    EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstDepth});
    EXPECT_FALSE(loggedTexts().contains("Tarvik program closed"));

    // "YES": the program closes.
    modal.expect("frmExit", [](QDialog& d) { static_cast<frmExit&>(d).comyes.Click(); });
    // The toolbar button leads to the same question as the menu entry used above.
    EXPECT_EQ(expectProgramEnd([&] { controls(screen).controlbar.click("MB-Exit"); }), 0);
    EXPECT_EQ(lastOf(loggedTexts()), "Tarvik program closed");
}

TEST_F(ShellTest, ExitAfterABoxSearchReportsThatPortClosed) {
    IntroScreen& screen = start();
    // A search that ended on COM3, whose port review mode has closed since.
    linkState().VekPort = 3;
    // The log line takes its number from VekPort and says "closed" here, not "already closed" as
    // it does for port 0.
    const int code = expectProgramEnd([&] { controls(screen).controlbar.click("MB-Exit"); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loggedTexts().contains("Port COM3 closed"));
}

// Whether the top band of the log picture holds dark (text) pixels.
bool topBandHasText(IntroScreen& screen) {
    const QImage image = controls(screen).pictlog->Image();
    // Scans rows 10 to 39 and columns 0 to 399, stopping at the first pixel with a grey value
    // under 100 of 255. The picture must be at least 400 x 40, as QImage::pixel needs a position
    // inside the image.
    for (int y = 10; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            if (qGray(image.pixel(x, y)) < 100) return true;
    return false;
}

TEST_F(ShellTest, ErrorCheckingOffIsShownInTheLogPicture) {
    // The ordinary start-up leaves the band clear, so dark pixels further down can only come from
    // trapping being off.
    EXPECT_FALSE(topBandHasText(start()));

    // The start-up run with trapping off, as a developer would.
    platform::resetAllState();
    platform::setScreenFacts(ScreenFacts{1024, 768, 96, 24});
    ASSERT_TRUE(platform::ensureProgramFolder());
    // instance() with a direct Form_Activate takes the place of start(), which would leave error
    // trapping on.
    IntroScreen& screen = IntroScreen::instance();
    ASSERT_FALSE(platform::errorContext().ErrorTrapping);
    screen.Form_Activate();
    EXPECT_TRUE(topBandHasText(screen));
}

}  // namespace

namespace {

TEST_F(ShellTest, MainScreenPictureAtOneThousandTwentyFourBySevenSixtyEight) {
    IntroScreen& screen = start();
    const QPixmap picture = screen.grab();
    // The grabbed picture covers the whole screen, pixel for pixel.
    EXPECT_EQ(picture.size(), QSize(1024, 768));
    const QString path = artefactFolder() + "/main-screen-1024x768.png";
    ASSERT_TRUE(picture.save(path, "PNG"));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ShellTest, TheCloseBoxIsRefusedWhileARunGoes) {
    // The tool stays powered until the run ends: the window system may not close the program
    // behind the run's back.
    IntroScreen& screen = start();
    acquireRunState().RunGoing = true;
    QCloseEvent close;
    // sendEvent delivers at once, so the answer can be read on return. A close event begins as
    // accepted, so only a refusal by the screen clears it.
    QCoreApplication::sendEvent(&screen, &close);
    acquireRunState().RunGoing = false;
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(IntroScreen::isLoaded());
    EXPECT_TRUE(screen.isVisible());
}

}  // namespace
