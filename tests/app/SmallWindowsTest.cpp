/*
 * Tests the exit question, the about box, the release notes and the file details window. Each is
 * reached through instance(), which loads the window when it is not loaded, so after a close the
 * next instance() gives a fresh one. A modal window or message is announced with expect before the
 * call that opens it. Redraws asked for on closing land in the fixture's list, where the tests
 * compare them with the program mode.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "support/BuildPaths.h"

#include "app/frmAbout.h"
#include "app/frmDetails.h"
#include "app/frmExit.h"
#include "app/frmReadme.h"
#include "core/AppState.h"
#include "core/Version.h"
#include "display/LogPicture.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "support/TarvikTest.h"

namespace {

class SmallWindowsTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        LogPictureHooks hooks;
        // The hook captures this fixture, so a redraw a window asks for is noted in the list and
        // nothing is drawn.
        hooks.redraw = [this](LogRedraw r) { redraws.push_back(r); };
        setLogPictureHooks(hooks);
    }
    std::vector<LogRedraw> redraws;
};

TEST_F(SmallWindowsTest, ExitQuestionPulsesAndBeepsUntilAnswered) {
    // The counter runs on, so it is read before instance() and only differences are compared; read
    // afterwards, it would already hold the beep of the load.
    const int before = platform::beepCount();
    frmExit& w = frmExit::instance();
    EXPECT_EQ(platform::beepCount(), before + 1);  // the load beeps
    EXPECT_EQ(w.lbexit.Caption(), "Are you sure you wish to EXIT ??");
    EXPECT_TRUE(w.lbexit.FontBold());
    EXPECT_EQ(w.lbexit.FontSize(), 12);
    EXPECT_TRUE(w.flash1.Enabled());

    // The label changes size every half second and the beep comes with the return to 12 points:
    // one beep at the load, none more at 500 ms, the second at 1000 ms.
    clock().advance(500);
    EXPECT_EQ(w.lbexit.FontSize(), 14);
    EXPECT_EQ(platform::beepCount(), before + 1);
    clock().advance(500);
    EXPECT_EQ(w.lbexit.FontSize(), 12);
    EXPECT_EQ(platform::beepCount(), before + 2);  // one beep a second
    clock().advance(1000);
    EXPECT_EQ(platform::beepCount(), before + 3);
}

TEST_F(SmallWindowsTest, ExitAnswersSetConfirmExit) {
    struct Case {
        const char* press;
        bool confirmAfter;
    } cases[] = {{"YES", false}, {"NO", true}, {"Escape", true}};
    for (const Case& c : cases) {
        // Set before each answer, so the false after YES is the window's doing and not left over
        // from an earlier case.
        appState().ConfirmExit = true;
        modal.expect("frmExit", [&](QDialog& d) {
            auto& w = static_cast<frmExit&>(d);
            if (QString(c.press) == "YES") w.comyes.Click();
            if (QString(c.press) == "NO") w.comno.Click();
            if (QString(c.press) == "Escape") w.reject();
            // Checked while the window is still open: once it has closed, instance() would load a
            // new one with its timer running.
            EXPECT_FALSE(w.flash1.Enabled());
        });
        frmExit::instance().showModal();
        EXPECT_FALSE(frmExit::isLoaded());
        EXPECT_EQ(appState().ConfirmExit, c.confirmAfter) << c.press;
    }
}

TEST_F(SmallWindowsTest, AboutShowsTheVersionAndRedrawsOnlyInReview) {
    frmAbout& w = frmAbout::instance();
    EXPECT_EQ(w.windowTitle(), "  About ");
    EXPECT_EQ(w.lblTitle.Caption(), "Tarvik");
    EXPECT_EQ(w.lblVersion.Caption(),
              "Version 2.05   (Build " + QString::number(BuildNumber) + ")");
    EXPECT_TRUE(w.Label1.Caption().startsWith("Technical Support   :  "));

    appState().ProgramMode = ProgramMode::Acquire;
    w.cmdOK.Click();
    EXPECT_FALSE(frmAbout::isLoaded());
    EXPECT_TRUE(redraws.empty());
    appState().ProgramMode = ProgramMode::Review;
    appState().LogsAgainstTime = true;
    // The first OK unloaded the window, so this loads another. Review mode now asks for the
    // redraw, and LogsAgainstTime makes it the one against time.
    frmAbout::instance().cmdOK.Click();
    EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstTime});
}

TEST_F(SmallWindowsTest, SystemInformationStartsAProgramOrSaysItIsUnavailable) {
    frmAbout& w = frmAbout::instance();
    // No program of the list on this machine.
    sysInfoPrograms() = {"no-such-sysinfo-program-here"};
    msgbox.expect(vbOK, "System Information Is Unavailable At This Time");
    w.cmdSysInfo.Click();
    // A named program that is not there: the start fails, and the window says so.
    sysInfoPrograms() = {root() + "/missing/sysinfo"};
    msgbox.expect(vbOK, "System Information Is Unavailable At This Time");
    w.cmdSysInfo.Click();
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
    // A program that is there starts, without a message.
    sysInfoPrograms() = {"true"};
    // The Unix command "true" ends at once with success, so the start works and leaves nothing
    // running. The count below stays at the two messages from before.
    w.cmdSysInfo.Click();
    EXPECT_EQ(msgbox.shown().size(), 2u);
}

TEST_F(SmallWindowsTest, ReleaseNotesOfTheRunningVersion) {
    EXPECT_EQ(QFileInfo(releaseNotesPath()).fileName(), "build" + versionText() + ".txt");
    EXPECT_EQ(QFileInfo(releaseNotesPath()).fileName(), "build2.05.txt");
    // The notes of this version ship with the program.
    EXPECT_TRUE(QFile::exists(testing_support::sourceDir() + "/data/program/build" + versionText() +
                              ".txt"));

    struct Case {
        const char* content;  // nullptr: no file
        const char* shown;
    } cases[] = {
        {nullptr, " No current release notes"},
        {"", " \r\n"},
        {"First line\r\nSecond line", " \r\n  First line\r\n  Second line\r\n"},
        {"One\n\nThree\n", " \r\n  One\r\n  \r\n  Three\r\n"},
    };
    // QFile creates a file but not its folder, so the folder must exist before the notes are
    // written.
    QDir().mkpath(platform::programFolder());
    for (const Case& c : cases) {
        QFile::remove(releaseNotesPath());
        // A null content leaves the file missing, while an empty string writes an empty file; the
        // window shows a different text for each.
        if (c.content) {
            QFile f(releaseNotesPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        modal.expect("frmReadme");
        frmReadme::instance().showModal();
        EXPECT_EQ(frmReadme::instance().list_release.Text(), c.shown) << c.shown;
        // Unloaded so that the next round loads the window again and reads the new notes.
        frmReadme::unload();
    }
}

TEST_F(SmallWindowsTest, ReleaseNotesAndDetailsRedrawOnClosing) {
    appState().ProgramMode = ProgramMode::Acquire;
    frmReadme::instance().cmdclose.Click();  // in every mode
    EXPECT_FALSE(frmReadme::isLoaded());
    EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstDepth});
    // Emptied so that the check after the details window closes sees only what that window asked
    // for.
    redraws.clear();
    EXPECT_EQ(frmDetails::instance().Label1.Caption(), "Current displayed file details");
    frmDetails::instance().cmdclose.Click();  // only in review mode
    EXPECT_FALSE(frmDetails::isLoaded());
    EXPECT_TRUE(redraws.empty());
    appState().ProgramMode = ProgramMode::Review;
    frmDetails::instance().cmdclose.Click();
    EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstDepth});
}

}  // namespace
