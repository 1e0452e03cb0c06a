// Every number box of the main screen's panels and of the depth preset, typed into and applied as
// the operator does: a text no value of the box can be is refused naming the box, and the value
// in force stays; a sound number gives the value it always gave.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "ShellTestSupport.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenLogView.h"
#include "app/IntroScreenScaleFrame.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/VekFunctions.h"
#include "platform/NamedChild.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "runs/LiveLogHooks.h"
#include "runs/frmDepthChange.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"
#include "support/NumberBoxCases.h"

namespace {

class MainScreenNumberBoxes : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        liveLogHooks().drawacquiredepthlogs = [] {};
        liveLogHooks().drawacquiretimelogs = [] {};
    }
    QLineEdit* box(const char* name) { return screen->findChild<QLineEdit*>(name); }
    // A live depth run's first log, 0 to 200, line 2, colour 4, its scale frame open.
    void liveLogFrame() {
        appState().ProgramMode = ProgramMode::Acquire;
        appState().ShowBullseye = false;
        settings().LoggingMethod = SamplingMethod::Depth;
        controls(screen).framescale->hide();
        LiveDisplayTable& t = liveDisplayTable();
        t.AcqLogCount = 1;
        t.AcqDepthTrack = 2;
        for (int k = 1; k <= 2; ++k) {
            t.AcqTrackLeft(k) = qint16(50 + (k - 1) * 100);
            t.AcqTrackWidth(k) = 100;
        }
        t.AcqLogTitle(1) = "Gamma";
        t.AcqLogLeft(1) = 0;
        t.AcqLogRight(1) = 200;
        t.AcqLogColour(1) = 4;
        t.AcqLineThickness = 2;
        pictlog_MouseDown(*screen, vbRightButton, 0, 51, 10);
        ASSERT_FALSE(controls(screen).framescale->isHidden());
    }
    static QString liveLog() {
        const LiveDisplayTable& t = liveDisplayTable();
        return CStr(t.AcqLogLeft(1)) + " " + CStr(t.AcqLogRight(1)) + " " +
               CStr(int(t.AcqLineThickness)) + " " + CStr(int(t.AcqLogColour(1)));
    }
    // The bullseye panel as a run shows it, or as the review of a deviation file shows it (the
    // plan drawn for real).
    void bullseyePanel(bool review) {
        appState().ProgramMode = review ? ProgramMode::Review : ProgramMode::Acquire;
        resetBullseyePanel(*screen, review);
        DisplayState& d = displayState();
        d.BullseyeCircleSize = 0.5f;
        d.BullseyeStartDepth = 0;
        d.BullseyeEndDepth = 20;
    }
    static QString plan() {
        const DisplayState& d = displayState();
        return CStr(d.BullseyeCircleSize) + " " + CStr(d.BullseyeStartDepth) + " " +
               CStr(d.BullseyeEndDepth);
    }
    // The text pasted with Ctrl+V over the whole text of the panel's box, as the operator pastes
    // it.
    void paste(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        b->selectAll();
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(b, &press);
    }
    // A Vek4 box found on COM1 at 7 m.
    void boxFound() {
        if (linkState().VekPort != 0) return;
        equipmentState().CurrentToolRec.ToolID = "K289";
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        veksim::BoxConfig config;
        config.startDepth = 7.0;
        ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        ASSERT_EQ(linkState().VekPort, 1);
    }
    IntroScreen* screen = nullptr;
    testing_support::BoxPorts ports{clock()};
};

}  // namespace

TEST_F(MainScreenNumberBoxes, EveryBoxRefusesWhatItCannotTakeAndTakesASoundNumberAsBefore) {
    auto typeInto = [this](const char* name) {
        return [this, name](const QString& text) { box(name)->setText(text); };
    };
    auto scaleApply = [this] { comapplyscale_Click(*screen); };
    auto bullApply = [this] { cmdapplybull_Click(*screen); };
    const NumberBox boxes[] = {
        {"Main screen > live log scale frame",
         "Minimum",
         "for the minimum.",
         "-12.5",
         "-12.5 200 2 4",
         [this] { liveLogFrame(); },
         typeInto("newscaleminimum"),
         scaleApply,
         liveLog,
         {"-2E9"}},
        {"Main screen > live log scale frame", "Maximum", "for the maximum.", "1000000",
         "0 1000000 2 4", [this] { liveLogFrame(); }, typeInto("newscalemaximum"), scaleApply,
         liveLog},
        {"Main screen > live log scale frame", "Line thickness", "for the line thickness.", "3",
         "0 200 3 4", [this] { liveLogFrame(); }, typeInto("newlinethickness"), scaleApply,
         liveLog},
        {"Main screen > bullseye panel (run)",
         "Circle size",
         "for the circle size.",
         "1.5",
         "1.5 0 20",
         [this] { bullseyePanel(false); },
         typeInto("bull_circlesize"),
         bullApply,
         plan,
         {"0"}},
        {"Main screen > bullseye panel (run)", "Start depth", "for the start depth.", "5",
         "0.5 5 20", [this] { bullseyePanel(false); }, typeInto("bull_startdepth"), bullApply,
         plan},
        {"Main screen > bullseye panel (review)", "Circle size", "for the circle size.", "2.5",
         "2.5 0 20", [this] { bullseyePanel(true); }, typeInto("bull_circlesize"), bullApply, plan},
        {"Main screen > bullseye panel (review)", "Start depth", "for the start depth.", "5",
         "0.5 5 20", [this] { bullseyePanel(true); }, typeInto("bull_startdepth"), bullApply, plan},
        {"Adjust Odometer Depth", "New depth", "for the new depth.", "3.5", "3.5",
         [this] {
             boxFound();
             frmDepthChange::instance();
         },
         [](const QString& text) { frmDepthChange::instance().newdepth.setText(text); },
         [] { frmDepthChange::instance().comupdate.Click(); },
         [] { return CStr(linkState().CurrentDepth); }},
    };
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
}

TEST_F(MainScreenNumberBoxes, APasteTheBullseyeBoxesKeysWouldNotTypeIsRefused) {
    // The keys would have typed "1400" of "1E400" and "35" of "3,5", numbers the panel takes and
    // Apply would have drawn with: the paste is refused whole, naming the box, and the box keeps
    // its number.
    bullseyePanel(true);
    const struct {
        const char* name;
        const char* pasted;
        const char* refusal;
    } cases[] = {
        {"bull_circlesize", "1E400",
         "Please enter a number of at most 100000 for the circle size."},
        {"bull_circlesize", "3,5",
         "Please enter a number from 0.01 to 100000 for the circle size."},
        {"bull_startdepth", "-3,5 m",
         "Please enter a number from -100000 to 100000 for the start depth."},
        // A number the panel takes, which the keys would have typed as 13.
        {"bull_startdepth", "1E3",
         "Please enter a number from -100000 to 100000 for the start "
         "depth."},
    };
    for (const auto& c : cases) {
        const QString before = box(c.name)->text();
        msgbox.expect(vbOK, c.refusal);
        paste(c.name, c.pasted);
        EXPECT_EQ(msgbox.pending(), 0) << c.pasted;
        ASSERT_FALSE(msgbox.shown().empty());
        EXPECT_EQ(msgbox.last().title, "Bullseye");
        EXPECT_EQ(box(c.name)->text(), before) << c.pasted;
    }
    cmdapplybull_Click(*screen);
    EXPECT_EQ(plan(), "0.5 0 20");
    // What the keys type as it stands is taken, as typed.
    const size_t shown = msgbox.shown().size();
    paste("bull_circlesize", "2.5");
    EXPECT_EQ(box("bull_circlesize")->text(), "2.5");
    EXPECT_EQ(msgbox.shown().size(), shown);
    // Typed past the filter ("1E400" set from elsewhere), the plan draws with the ring it had
    // until Apply takes another.
    box("bull_circlesize")->setText("1E400");
    EXPECT_EQ(bullseyeBoxText(*screen, "bull_circlesize"), "0.5");
}
