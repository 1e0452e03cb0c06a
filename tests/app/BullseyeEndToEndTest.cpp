// The bullseye as the engineer meets it on the real main screen, headless: a deviation run plotted
// from the file manager, its plan view with the panel's ring size and direction, back to the logs;
// a LAS file plotted after it offers no plan view.

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>

#include "../datafiles/DeviationRunFixture.h"
#include "../datafiles/LasFixture.h"
#include "app/IntroScreen.h"
#include "app/IntroScreenRun.h"
#include "app/MainCode.h"
#include "app/ProgramModes.h"
#include "display/BullseyeGeometry.h"
#include "platform/DrawingRecorder.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "review/frmFile.h"
#include "runs/AcquireRun.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"
#include "support/IntroScreenTestView.h"

class BullseyeEndToEndTest : public DeviationRunTest {
  protected:
    void SetUp() override {
        DeviationRunTest::SetUp();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
    }
    void TearDown() override {
        platform::setScreenFacts(std::nullopt);
        DeviationRunTest::TearDown();
    }
    IntroScreen& start() {
        Main();
        IntroScreen& screen = IntroScreen::instance();
        appState().ProjectRoot = platform::projectsRoot(root());
        appState().Current_project = "Proj";
        recorder = std::make_shared<platform::DrawingRecorder>();
        controls(screen).pictlog->hdc().setRecorder(recorder, "pictlog");
        return screen;
    }
    // Plots a file of the project from the file manager.
    void plot(IntroScreen& screen, const QString& name) {
        modal.expect("frmFile", [&](QDialog& d) {
            auto& f = static_cast<frmFile&>(d);
            for (int row = 0; row < f.entryCount(); ++row)
                if (f.entry(row).path.endsWith(name)) f.filelist->setListIndex(row);
            f.complot->click();
        });
        controls(screen).controlbar.click("MB-Open");
        ASSERT_EQ(modal.pending(), 0);
    }
    bool drew(const QString& text) const {
        for (const platform::DrawCall& c : recorder->calls("TextOut"))
            if (c.text == text) return true;
        return false;
    }
    template <class T>
    T* find(IntroScreen& s, const char* name) {
        return s.findChild<T*>(name);
    }

    std::shared_ptr<platform::DrawingRecorder> recorder;
};

TEST_F(BullseyeEndToEndTest, PlotADeviationRunAndLookAtItsPathFromAboveAndFromTheEast) {
    std::vector<float> depths;
    for (int i = 0; i < 40; ++i) depths.push_back(1.0f + 0.5f * float(i));
    recordDeviationRun("BH-7_DEVIATION_01.trv", depths, [](int i) {
        return std::pair{0.05f * float(i), 0.02f * float(i)};
    });
    const QString las = projectFile("deep.las");
    {
        QFile f(las);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lasText(LasData));
    }
    IntroScreen& screen = start();
    plot(screen, "BH-7_DEVIATION_01.trv");
    platform::BarTool& tool = controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
    ASSERT_TRUE(tool.Visible());
    EXPECT_EQ(tool.Caption(), "Bullseye");

    recorder->clear();
    controls(screen).controlbar.click("MB-Bullseye");
    EXPECT_EQ(tool.Caption(), "Deviation");
    EXPECT_TRUE(controls(screen).framebullseye->isVisibleTo(&screen));
    EXPECT_FALSE(controls(screen).Log_VScroll->isEnabled());
    EXPECT_TRUE(drew("Ring size 0.5 metres"));
    controls(screen).pictlog->SavePicture(artefactFolder() + "/bullseye-main-screen-review.png");
    // The collar's dot in the picture.
    const BullseyeLayout l = bullseyeReviewLayout(float(controls(screen).pictlog->ScaleWidth()),
                                                  float(controls(screen).pictlog->ScaleHeight()));
    EXPECT_EQ(platform::fromQRgb(controls(screen).pictlog->Image().pixel(l.Cx - 3, l.Cy + 2)),
              platform::QBColor(1));

    // A ring size typed changes nothing until Apply.
    find<QLineEdit>(screen, "bull_circlesize")->setText("1.0");
    EXPECT_FLOAT_EQ(displayState().BullseyeCircleSize, 0.5f);
    recorder->clear();
    find<QPushButton>(screen, "cmdapplybull")->click();
    EXPECT_FLOAT_EQ(displayState().BullseyeCircleSize, 1.0f);
    EXPECT_TRUE(drew("Ring size 1.0 metres"));

    // The far side east: the sides read north and south.
    recorder->clear();
    auto* direction = find<QComboBox>(screen, "bull_direction");
    direction->setCurrentIndex(2);
    Q_EMIT direction->activated(2);
    EXPECT_TRUE(drew("South"));
    EXPECT_TRUE(drew("East"));

    // Back to the logs: the panel goes and the tracks come back.
    recorder->clear();
    controls(screen).controlbar.click("MB-Bullseye");
    EXPECT_EQ(tool.Caption(), "Bullseye");
    EXPECT_FALSE(controls(screen).framebullseye->isVisibleTo(&screen));
    EXPECT_FALSE(appState().ShowBullseye);
    EXPECT_FALSE(drew("Magnetic North"));
    EXPECT_FALSE(recorder->calls("TextOut").empty());

    // A LAS file plotted after the deviation run offers no plan view.
    plot(screen, "deep.las");
    EXPECT_FALSE(tool.Visible());
}

// The after-run review of a deviation run draws the file while the menus are off; the end of the
// run turns them on again and keeps the plan view offered, as a plot from the file manager does.
TEST_F(BullseyeEndToEndTest, TheReviewOfADeviationRunOffersThePlanViewWhenTheMenusComeBack) {
    std::vector<float> depths;
    for (int i = 0; i < 20; ++i) depths.push_back(1.0f + 0.5f * float(i));
    recordDeviationRun("BH-7_DEVIATION_01.trv", depths, [](int i) {
        return std::pair{0.05f * float(i), 0.02f * float(i)};
    });
    recordDeviationRun(
        "BH-7_DEVIATION_02.trv", depths,
        [](int) {
            return std::pair{0.0f, 0.0f};
        },
        "K305", 4);  // no path among its logs
    {
        QFile f(projectFile("deep.las"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lasText(LasData));
    }
    IntroScreen& screen = start();
    platform::BarTool& tool = controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
    for (const auto& [name, offered] :
         {std::pair{"BH-7_DEVIATION_01.trv", true}, std::pair{"BH-7_DEVIATION_02.trv", true},
          std::pair{"deep.las", false}}) {
        plot(screen, name);
        EXPECT_EQ(tool.Visible(), offered) << name;
        setmenustate(MenuState::Disabled);
        setmenustate(MenuState::Enabled);
        EXPECT_EQ(tool.Visible(), offered) << name;
    }
}

// During a deviation run the bullseye button's second step draws the run's trace on the main
// screen's picture after the next scan, with the panel shown.
TEST_F(BullseyeEndToEndTest, TheLivePlanViewOfARunsTraceOnTheMainScreen) {
    IntroScreen& screen = start();
    AppState& app = appState();
    app.ProgramMode = ProgramMode::Acquire;
    app.BullseyeViewCycle = 1;
    AcquireRunState& a = acquireRunState();
    a.BullseyeCount = 30;
    for (int k = 1; k <= 30; ++k) {
        a.BullseyeDepth(k) = 0.5f * float(k);
        a.BullseyeEast(k) = 0.03f * float(k);
        a.BullseyeNorth(k) = -0.02f * float(k);
    }
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogCount = 6;
    for (int e = 1; e <= 6; ++e) t.AcqLogName(e) = "Log" + QString::number(e);
    platform::BarTool& tool = controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
    tool.setVisible(true);
    controls(screen).controlbar.click("MB-Bullseye");
    ASSERT_TRUE(app.ShowBullseye);
    EXPECT_EQ(tool.Caption(), "Magnetics");

    // What the run loop calls after the scan.
    recorder->clear();
    acquireRunWindows().drawbullseyelogs();
    EXPECT_TRUE(drew("Log1"));
    EXPECT_TRUE(drew("Depth range 0.0 to 20.0 metres"));
    EXPECT_TRUE(controls(screen).framebullseye->isVisibleTo(&screen));
    EXPECT_FALSE(controls(screen).Log_VScroll->isEnabled());
    const BullseyeLayout l = bullseyeLiveLayout(float(controls(screen).pictlog->ScaleWidth()),
                                                float(controls(screen).pictlog->ScaleHeight()));
    EXPECT_EQ(platform::fromQRgb(controls(screen).pictlog->Image().pixel(l.Px, (l.Ty + l.By) / 2)),
              platform::QBColor(2));
    controls(screen).pictlog->SavePicture(artefactFolder() + "/bullseye-main-screen-live.png");
}
