// The review road on the real main screen, headless: a project written by the run-file writer is
// opened from the toolbar, a file's details are shown, Plot loads and draws it, and the notepad
// keeps the engineer's typing.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "ReviewShellTest.h"
#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenNotepad.h"
#include "app/MainCode.h"
#include "app/ProgramModes.h"
#include "app/ScreenHelpers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "platform/ControlBar.h"
#include "platform/GdiObjects.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/StatusBar.h"
#include "platform/SystemInfo.h"
#include "printing/LasExportList.h"
#include "printing/frmBatchProcessing.h"
#include "printing/frmLASexport.h"
#include "review/AfterRunReview.h"
#include "review/frmFile.h"
#include "runs/frmContinue.h"
#include "setup/LogReviewControls.h"
#include "setup/SetupModel.h"
#include "state/DisplayState.h"
#include "support/IntroScreenTestView.h"

class ReviewEndToEndTest : public ReviewShellTest {
  protected:
    IntroScreen& start() {
        Main();
        IntroScreen& screen = IntroScreen::instance();
        appState().ProjectRoot = platform::projectsRoot(root());
        appState().Current_project = "Proj";
        logPictureHooks().redraw = [this](LogRedraw r) { redraws.push_back(r); };
        return screen;
    }
    std::vector<LogRedraw> redraws;
};

TEST_F(ReviewEndToEndTest, OpenShowPlotAndKeepNotes) {
    makeProject();
    IntroScreen& screen = start();
    // The bullseye settings of an earlier view, which Plot sets back.
    screen.findChild<QLineEdit*>("bull_circlesize")->setText("3");
    screen.findChild<QLineEdit*>("bull_startdepth")->setText("7");
    screen.findChild<QComboBox*>("bull_direction")->setCurrentIndex(2);
    screen.findChild<QLineEdit*>("bull_depthsize")->show();
    screen.findChild<QCheckBox*>("bull_autodepth")->setChecked(true);
    screen.findChild<QCheckBox*>("bull_autodepth")->setEnabled(true);
    displayState().BullseyeStartDepth = 5.0f;
    appState().ShowMagnetics = true;

    QStringList listed;
    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        for (int row = 0; row < f.entryCount(); ++row)
            listed << QFileInfo(f.entry(row).path).fileName();
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH1_K305_01.trv")) f.filelist->setListIndex(row);
        // The click showed the run file's details: its headers are read and the panel carries
        // the green heading.
        EXPECT_EQ(runFileRecords().HoleHeaderRec.HoleID.trimmed(), "BH-7");
        const QImage panel = f.filedet->Image();
        bool green = false;
        for (int y = 0; y < panel.height() && !green; ++y)
            for (int x = 0; x < panel.width() && !green; ++x)
                green =
                    panel.pixelColor(x, y).rgb() == platform::toQColor(platform::QBColor(2)).rgb();
        EXPECT_TRUE(green);
        EXPECT_TRUE(f.complot->isEnabled());
        f.grab().save(artefactFolder() + "/frmFile-review-road.png");
        f.complot->click();
    });
    controls(screen).controlbar.click("MB-Open");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(listed.size(), 8);
    EXPECT_TRUE(listed.contains("BA1_K120_02.trv"));
    EXPECT_TRUE(listed.contains("junk.TRV"));
    EXPECT_FALSE(listed.contains("deep.las"));
    EXPECT_FALSE(frmFile::isLoaded());

    const LoadedLogStore& st = loadedLogStore();
    EXPECT_TRUE(st.FileLoaded);
    EXPECT_EQ(st.ReviewFile, "BH1_K305_01.trv");
    EXPECT_EQ(st.ScanCount, 3);
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 3);
    EXPECT_GT(reviewDisplayTable().DepthTrackWidth, 0);
    EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstDepth});
    EXPECT_TRUE(controls(screen).Log_VScroll->isEnabled());
    EXPECT_EQ(appState().CurrentHole, "BH-7");
    // The setup window's review lists show what Plot offers and shows.
    const LogReviewControls& lists = logReviewControls();
    EXPECT_EQ(lists.logavailable_list.ListCount(), 4);
    ASSERT_EQ(lists.logdisplay_list.ListCount(), 3);
    EXPECT_EQ(lists.logdisplay_list.List(0).trimmed(), "Gamma");
    EXPECT_EQ(lists.logdisp_colour[2], platform::QBColor(2));
    EXPECT_FALSE(lists.logdisp_LHSvalue[0].Text().isEmpty());
    // The bullseye settings start again from their defaults.
    EXPECT_EQ(screen.findChild<QLineEdit*>("bull_circlesize")->text(), "0.5");
    EXPECT_EQ(screen.findChild<QLineEdit*>("bull_startdepth")->text(), "0");
    EXPECT_EQ(screen.findChild<QLineEdit*>("bull_enddepth")->text(), "20");
    EXPECT_EQ(screen.findChild<QLineEdit*>("bull_depthsize")->text(), "20");
    EXPECT_TRUE(screen.findChild<QLineEdit*>("bull_depthsize")->isHidden());
    EXPECT_EQ(screen.findChild<QComboBox*>("bull_direction")->currentIndex(), 0);
    EXPECT_FALSE(screen.findChild<QCheckBox*>("bull_autodepth")->isChecked());
    EXPECT_FALSE(screen.findChild<QCheckBox*>("bull_autodepth")->isEnabled());
    EXPECT_FLOAT_EQ(displayState().BullseyeStartDepth, 0.0f);
    EXPECT_FLOAT_EQ(displayState().BullseyeEndDepth, 20.0f);
    EXPECT_FLOAT_EQ(displayState().BullseyeDepthSize, 20.0f);
    EXPECT_FALSE(appState().ShowMagnetics);

    // The notepad of hole BH-7 keeps what is typed.
    setupModel().HoleID.setText("BH-7");
    introScreenHooks().loadnotesholes();
    controls(screen).controlbar.click("MB-Notes");
    controls(screen).Txtnotes->moveCursor(QTextCursor::End);
    for (QChar ch : QString("Logged")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(controls(screen).Txtnotes, &press);
    }
    screen.findChild<QPushButton*>("comupdatenotes")->click();
    const QByteArray saved = fileBytes(projectFile("BH-7_notes.trv"));
    EXPECT_TRUE(saved.endsWith("Logged\r\n")) << saved.toStdString();
}

// The review chosen after a run draws the file while the menus are still off; when the end of the
// run switches them back on, the tools that act on the display stay on and the status bar says
// the program reviews. Once the picture is cleared they are off: nothing is displayed.
TEST_F(ReviewEndToEndTest, TheReviewAfterARunKeepsItsToolsAndSaysReviewMode) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2, 3});
    Main();
    IntroScreen& screen = IntroScreen::instance();
    appState().ProjectRoot = platform::projectsRoot(root());
    appState().Current_project = "Proj";
    appState().ProgramMode = ProgramMode::Acquire;
    setmenustate(MenuState::Disabled);  // as a run starts
    platform::BarBand& band = controls(screen).controlbar.Bands("mainbuttons");

    reviewFileJustLogged(path);
    setmenustate(MenuState::Enabled);  // as the run ends, after its choice window
    EXPECT_TRUE(band.Tools("MB-Paint").Enabled());
    EXPECT_TRUE(band.Tools("MB-Details").Enabled());
    EXPECT_EQ(controls(screen).StatusBar1->panelText(1), "Data review mode");

    clearlogdisplay();
    EXPECT_FALSE(band.Tools("MB-Paint").Enabled());
    EXPECT_FALSE(band.Tools("MB-Details").Enabled());
}

// The engineer exports a run from the file manager: ticks two logs, raises a filter with a click
// in its column, every second step with four decimals, Export, Close. The LAS stands beside the
// run and the file manager lists it.
TEST_F(ReviewEndToEndTest, ExportARunToLasFromTheFileManager) {
    makeProject();
    IntroScreen& screen = start();
    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH1_K305_01.trv")) f.filelist->setListIndex(row);
        ASSERT_TRUE(f.comexport->isEnabled());
        f.comexport->click();
    });
    QStringList shown;
    // The file manager's "Reading data file .." goes as the window opens and stays gone.
    const auto bannerGone = [&screen] {
        const QImage picture = controls(screen).pictlog->Image();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != picture.pixel(0, 0)) return false;
        return controls(screen).img_information->isHidden();
    };
    modal.expect("frmLASexport", [&](QDialog& d) {
        EXPECT_TRUE(bannerGone());
        auto& w = static_cast<frmLASexport&>(d);
        w.resize(w.size());
        w.show();
        const auto press = [&](int row, int x, Qt::MouseButton button) {
            QListWidget* list = w.listlogs;
            const QPoint at(x, list->visualItemRect(list->item(row)).center().y());
            QMouseEvent e(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), button,
                          button, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &e);
        };
        press(0, 40, Qt::LeftButton);
        press(1, 40, Qt::LeftButton);
        press(1, 400, Qt::LeftButton);
        for (int k = 1; k <= w.listlogs->ListCount(); ++k) shown << lasLogRowText(k);
        w.datastep.setText("2nd");
        w.numdecplaces.setText("4");
        w.comexport.Click();
        EXPECT_EQ(w.lbexportText.value(0), "3,1:File exported OK");
        w.grab().save(artefactFolder() + "/frmLASexport-after-export.png");
        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-Open");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(bannerGone());
    EXPECT_EQ(shown.value(0), "Gamma \\t   CPS \\t   None");
    EXPECT_EQ(shown.value(1), "Resistivity \\t   CPS \\t   3 pt");
    EXPECT_FALSE(frmLASexport::isLoaded());
    const QString las = projectFile("BH1_K305_01.LAS");
    ASSERT_TRUE(QFile::exists(las));
    const QString text = QString::fromLatin1(fileBytes(las));
    EXPECT_TRUE(text.contains("~A     Depth       Gamma Resistivity\r\n"));
    EXPECT_TRUE(text.contains("#        Resistivity - 3 pt\r\n"));

    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        f.show_all->setChecked(true);
        f.show_all_Click();
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH1_K305_01.LAS"))
                shown = {projectFileKindText(f.entry(row).kind)};
        f.cmdclose[0]->click();
    });
    controls(screen).controlbar.click("MB-Open");
    EXPECT_EQ(shown, QStringList({"LogASC"}));
}

// Plot, Export and Edit of a sonic run file are refused with their reason; the main screen is then
// left as clear as after any file manager command, not saying "Reading data file .." of a file
// that is not read.
TEST_F(ReviewEndToEndTest, ARefusedSonicRunLeavesNoReadingNoticeOnTheMainScreen) {
    recordSonicRun("BH1_SON_01.trv", {20.0f, 20.05f, 20.1f});
    IntroScreen& screen = start();
    const auto noticeGone = [&screen] {
        const QImage picture = controls(screen).pictlog->Image();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != picture.pixel(0, 0)) return false;
        return controls(screen).img_information->isHidden();
    };
    const struct {
        QPushButton* frmFile::*button;
        const char* done;
    } commands[] = {{&frmFile::complot, "plotted"},
                    {&frmFile::comexport, "exported"},
                    {&frmFile::comedit, "edited"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.done);
        modal.expect("frmFile", [&](QDialog& d) {
            auto& f = static_cast<frmFile&>(d);
            for (int row = 0; row < f.entryCount(); ++row)
                if (f.entry(row).path.endsWith("BH1_SON_01.trv")) f.filelist->setListIndex(row);
            ASSERT_TRUE((f.*c.button)->isEnabled());
            (f.*c.button)->click();
        });
        msgbox.expect(vbOK, QString("BH1_SON_01.trv cannot be ") + c.done);
        controls(screen).controlbar.click("MB-Open");
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_TRUE(noticeGone());
    }
}

// "File-batch" through its four pages: the project's one tool, all its files, its gamma log,
// "Export all files", Close.
TEST_F(ReviewEndToEndTest, BatchExportFromTheToolbar) {
    makeProject();
    IntroScreen& screen = start();
    controls(screen).framesplash->show();
    QStringList tools;
    modal.expect("frmBatchProcessing", [&](QDialog& d) {
        auto& w = static_cast<frmBatchProcessing&>(d);
        EXPECT_TRUE(controls(screen).framesplash->isHidden());
        for (int row = 0; row < w.toollist->ListCount(); ++row) tools << w.toollist->PlainText(row);
        w.toollist->setListIndex(0);
        w.comnext.Click();
        w.comaddall.Click();
        w.comnext.Click();
        w.listlogs->setCurrentRow(0);
        w.listlogs_Click();
        w.comnext.Click();
        w.comexport.Click();
        w.resize(w.size());
        w.show();
        w.grab().save(artefactFolder() + "/frmBatchProcessing-from-toolbar.png");
        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("File-batch");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(tools, QStringList({"K120\t SN42\t Test tool K120\t 3"}));
    for (const char* las : {"BA1_K120_01.LAS", "BA1_K120_02.LAS", "BH1_K305_01.LAS"})
        EXPECT_TRUE(QFile::exists(projectFile(las))) << las;
    EXPECT_FALSE(frmBatchProcessing::isLoaded());
}
