// The "Log review" tab in the setup window's showing: activation loads the working list, OK
// commits it (with the main screen's picture width for the layout), Cancel puts the table back;
// both stop the marker and redraw in review mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/EquipmentState.h"
#include "platform/GdiObjects.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "setup/LogReviewControls.h"
#include "setup/SetupHooks.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "support/ScreenRecorders.h"
#include "support/TarvikTest.h"

namespace {

class frmSetupReviewTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        installStoredEquipment();  // the window's OK writes the settings store
        appState().ProgramMode = ProgramMode::Review;
        LoadedLogStore& st = loadedLogStore();
        st.FileOrigin = LoadedFileOrigin::LAS;  // no lithology to load at OK
        st.ChanCount = 3;
        for (int c = 1; c <= 3; ++c) {
            st.ChanName(c) = QString("N%1").arg(c);
            st.ChanTitle(c) = QString("Log %1").arg(c);
        }
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.DepthTrackWidth = 100;
        t.Track(1).DispName = "N1";
        t.Track(1).DispTitle = "Log 1";
        t.Track(1).DispChannel = 1;
        t.Track(1).DispColour = 3;
        t.Track(1).DispRightPixel = 300;
        LogReviewControls& c = logReviewControls();
        c.logdisplay_list.AddItem("Log 1");
        for (int k = 1; k <= 3; ++k) c.logavailable_list.AddItem(QString("Log %1").arg(k));
        testing_support::recordSetupHooks(screenCalls);
        setupHooks().reviewPictureWidth = [] { return 700; };
        logPictureHooks().redraw = [this](LogRedraw) { ++redraws; };
        frmSetup::instance().TbSetup.setTab(frmSetup::tabLogReview);
    }
    // Shows the window; once loaded, adds the third available log and presses the button.
    void addThirdAndPress(platform::CommandButton frmSetup::*button) {
        modal.expect("frmSetup", [button](QDialog& d) {
            frmSetup& w = static_cast<frmSetup&>(d);
            LogReviewControls& c = logReviewControls();
            EXPECT_TRUE(c.setup_timer1.Enabled());
            EXPECT_TRUE(c.frame_logsavailable.Visible());
            EXPECT_FALSE(setupModel().TbLogDisplay.TabVisible(3));
            c.logavailable_list.setListIndex(2);
            c.logdisp_addlog.Click();
            EXPECT_EQ(c.logdisplay_list.ListCount(), 2);
            (w.*button).Click();
        });
        frmSetup::instance().showModal();
        EXPECT_FALSE(logReviewControls().setup_timer1.Enabled());
        EXPECT_FALSE(logReviewControls().setup_flash.Visible());
        EXPECT_EQ(redraws, 1);
    }
    int redraws = 0;
    QStringList screenCalls;  // the window's other repaints of the main screen
};

}  // namespace

TEST_F(frmSetupReviewTest, OkKeepsTheAddedLogLaidOutAcrossTheMainScreensPicture) {
    addThirdAndPress(&frmSetup::cmdclose);
    const ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(t.DisplayLogCount, 2);
    EXPECT_EQ(t.Track(2).DispTitle, "Log 3");
    EXPECT_EQ(t.Track(2).DispChannel, 3);
    EXPECT_EQ(t.Track(1).DispColour, 3);
    // (700 - 100) \ 2 = 300 each.
    EXPECT_EQ(t.Track(1).DispRightPixel, 299);
    EXPECT_EQ(t.Track(2).DispLeftPixel, 300);
    EXPECT_EQ(t.Track(2).DispRightPixel, 599);
}

TEST_F(frmSetupReviewTest, CancelLeavesTheTableAsTheShowingFoundIt) {
    const auto before = reviewDisplayTable();
    addThirdAndPress(&frmSetup::comcancel);
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 1);
    EXPECT_EQ(reviewDisplayTable().Track, before.Track);
    EXPECT_EQ(logReviewControls().logdisplay_list.ListCount(), 1);
}

TEST_F(frmSetupReviewTest, TheSpinsWriteTheirValuesAndTheAdvancedButtonShowsItsTab) {
    frmSetup::instance();  // the spins act on the window that is open
    LogReviewControls& c = logReviewControls();
    c.logdisp_depthspin.UpClick();
    EXPECT_EQ(setupModel().logdisp_depthchannel.Text(), "3");
    for (int i = 0; i < 5; ++i) c.logdisp_thickspin.UpClick();
    EXPECT_EQ(setupModel().logdisp_linethick.Text(), "4");  // held to 4
    c.logdisp_thickspin.DownClick();
    EXPECT_EQ(setupModel().logdisp_linethick.Text(), "3");
    setupModel().TbLogDisplay.setTabVisible(3, false);
    c.comadvanced.Click();
    EXPECT_TRUE(setupModel().TbLogDisplay.TabVisible(3));
    EXPECT_EQ(setupModel().TbLogDisplay.Tab(), 3);
}

namespace {

void press(QWidget* w, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST_F(frmSetupReviewTest, TheTabsWidgetsShowTheListsColoursMarkerAndBoxesOfTheWorkingList) {
    ReviewDisplayTable& t = reviewDisplayTable();
    t.DisplayLogCount = 3;
    for (int p = 2; p <= 3; ++p) {
        t.Track(p) = t.Track(1);
        t.Track(p).DispTitle = QString("Log %1").arg(p);
        t.Track(p).DispColour = qint16(2 * p);
        t.Track(p).DispLeftValue = float(10 * p);
    }
    LogReviewControls& c = logReviewControls();
    c.logdisplay_list.AddItem("Log 2");
    c.logdisplay_list.AddItem("Log 3");
    modal.expect("frmSetup", [&](QDialog& d) {
        frmSetup& w = static_cast<frmSetup&>(d);
        w.show();
        auto* list = w.findChild<QListWidget*>("logdisplay_list");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), "Log 3");
        QLabel* box[6];
        for (int r = 0; r < 6; ++r) {
            box[r] = w.findChild<QLabel*>(QString("logdisp_colour%1").arg(r));
            ASSERT_NE(box[r], nullptr) << r;
            EXPECT_EQ(box[r]->isVisibleTo(&w), r < 3) << r;
        }
        // One list row apart, in each log's colour.
        EXPECT_EQ(box[1]->y() - box[0]->y(), box[2]->y() - box[1]->y());
        EXPECT_EQ(box[1]->y() - box[0]->y(), list->visualItemRect(list->item(1)).top() -
                                                 list->visualItemRect(list->item(0)).top());
        EXPECT_EQ(box[0]->palette().color(QPalette::Window),
                  platform::toQColor(platform::QBColor(2)));
        EXPECT_EQ(box[2]->palette().color(QPalette::Window),
                  platform::toQColor(platform::QBColor(5)));
        // The marker stands 2 pixels above the selected row's colour box; the range boxes
        // shown are the selected place's.
        auto* marker = w.findChild<QLabel*>("setup_flash");
        EXPECT_EQ(marker->y(), box[0]->y() - 2);
        Q_EMIT list->itemClicked(list->item(1));
        EXPECT_EQ(c.logdisplay_list.ListIndex(), 1);
        EXPECT_EQ(marker->y(), box[1]->y() - 2);
        auto* lhs1 = w.findChild<QLineEdit*>("logdisp_LHSvalue1");
        EXPECT_FALSE(lhs1->isHidden());
        // The range note speaks of the values below it.
        auto* note = w.findChild<QLabel*>("Lb_range");
        QLayout* range = w.findChild<QWidget*>("frame_logrange")->layout();
        EXPECT_LT(range->indexOf(note), range->indexOf(w.findChild<QWidget*>("frame_logrange1")));
        EXPECT_TRUE(w.findChild<QLineEdit*>("logdisp_LHSvalue0")->isHidden());
        EXPECT_EQ(lhs1->text(), "20");
        EXPECT_FALSE(w.findChild<QComboBox*>("logdisp_plottype1")->isHidden());
        // The band: a press 80 pixels in lands in cell 6 (palette 5) and recolours log 2.
        auto* band = w.findChild<platform::PictureBox*>("logdisp_colourbox");
        EXPECT_EQ(QColor(band->Image().pixel(80, 5)), platform::toQColor(platform::QBColor(5)));
        press(band, {80, 5});
        EXPECT_EQ(box[1]->palette().color(QPalette::Window),
                  platform::toQColor(platform::QBColor(5)));
        // A press on the first colour box selects its log; the right button does nothing.
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(4, 4),
                          box[0]->mapToGlobal(QPointF(4, 4)), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box[0], &right);
        EXPECT_EQ(c.logdisplay_list.ListIndex(), 1);
        press(box[0], {4, 4});
        EXPECT_EQ(c.logdisplay_list.ListIndex(), 0);
        EXPECT_EQ(marker->y(), box[0]->y() - 2);
        // The arrow keys select as a click does: the marker and the range boxes follow.
        list->setFocus();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(c.logdisplay_list.ListIndex(), 1);
        EXPECT_EQ(marker->y(), box[1]->y() - 2);
        EXPECT_FALSE(lhs1->isHidden());
        // A double click on an available log adds it, black, one row further down.
        auto* available = w.findChild<QListWidget*>("logavailable_list");
        available->setFocus();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(available, &end);
        EXPECT_EQ(c.logavailable_list.ListIndex(), 2);
        Q_EMIT available->itemDoubleClicked(available->item(1));
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->item(3)->text(), "Log 2");
        EXPECT_TRUE(box[3]->isVisibleTo(&w));
        EXPECT_EQ(box[3]->palette().color(QPalette::Window),
                  platform::toQColor(platform::QBColor(0)));
        EXPECT_EQ(marker->y(), box[3]->y() - 2);
        // The sub-tabs, the fourth hidden until asked for; the background options.
        auto* sub = w.findChild<QTabWidget*>();
        QStringList captions;
        for (QTabWidget* tw : w.findChildren<QTabWidget*>())
            if (tw->count() == 4) sub = tw;
        for (int i = 0; i < 4; ++i) captions << sub->tabText(i);
        EXPECT_EQ(captions, (QStringList{"Selection", "Range", "Filtering", "Advanced options"}));
        EXPECT_FALSE(sub->isTabVisible(3));
        QStringList backs;
        for (QRadioButton* b : w.findChild<QGroupBox*>("Frame4")->findChildren<QRadioButton*>())
            backs << b->text();
        EXPECT_EQ(backs, (QStringList{"White", "Black", "Blue"}));
        w.grab().save(QDir(artefactFolder()).filePath("setup-log-review-tab.png"));
        w.comcancel.Click();
    });
    frmSetup::instance().showModal();
}
