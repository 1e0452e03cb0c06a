// The calibration workbench's controls and handlers with no window made: opening for a tool,
// the tabs' rules, the sensor entries and groups, points typed and accepted, the fit tab, the
// graph's controls and the save.

#include "../equipment/EquipmentFixtures.h"
#include "calibration/CalibState.h"
#include "calibration/CalibTestControls.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "runs/BenchState.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/FailingDisk.h"
#include "support/ShippedTool.h"
#include "support/TarvikTest.h"

namespace {

class CalibTestControlsTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        CalibTestHooks& h = calibTestHooks();
        h.hideSplash = [this] { calls << "hideSplash"; };
        h.review = [this] { calls << "review"; };
        h.goToSetup = [this] { calls << "goToSetup"; };
        h.frmCaliperControl = [this] { calls << "frmCaliperControl"; };
        linkState().VekModel = VekBoxModel::Vek4;
        equipmentState().CurrentWinchRec.WinchID = "W250";
    }
    // The workbench opened with a box for a tool of the shipped database.
    std::unique_ptr<CalibTestControls> open(const char* tool) {
        testing_support::useShippedTool(tool);
        auto w = std::make_unique<CalibTestControls>();
        w->unloadWindow = [this] { calls << "unload"; };
        w->prepareWithBox();
        w->Form_Load();
        w->Form_Activate();
        return w;
    }
    void type(platform::TextBox& box, const QString& text) {
        for (const QChar c : text) box.KeyPress(c.unicode());
    }
    // A point typed and accepted.
    void point(CalibTestControls& w, const QString& real, const QString& counts) {
        type(w.realvalue, real);
        type(w.countsvalue, counts);
        w.comaccept.Click();
    }
    QStringList calls;
    CalibState& state = calibState();
};

TEST_F(CalibTestControlsTest, OpeningFollowsTheToolsModes) {
    auto one = open("K210");
    EXPECT_EQ(one->Height, 7365);
    EXPECT_EQ(one->cmdcloseTop, 6340);
    EXPECT_EQ(one->frtoolinfoHeight, 735);
    EXPECT_FALSE(one->frdual.Visible());
    EXPECT_EQ(one->sensornamescal.ListCount(), 2);
    EXPECT_EQ(one->CalibGridCount, 2);
    EXPECT_EQ(one->caliblist.size(), 2u);
    EXPECT_FALSE(one->grid(2).shown.Visible());
    EXPECT_TRUE(one->lbvoltage.Visible());
    EXPECT_FALSE(one->Tbtest.TabEnabled(3));  // never selectable
    EXPECT_EQ(calls, QStringList{"hideSplash"});

    auto dual = open("K252");
    EXPECT_EQ(dual->Height, 7740);
    EXPECT_EQ(dual->cmdcloseTop, 6720);
    EXPECT_EQ(dual->frtoolinfoHeight, 1095);
    EXPECT_TRUE(dual->frdual.Visible());
    EXPECT_EQ(dual->optsensors[1].Caption(), "GAMMA, TEMPERATURE, DIFFERENTIAL TEMP.");

    linkState().VekModel = VekBoxModel::Vek2Plus;
    auto caliper = open("K160");
    EXPECT_TRUE(caliper->comcaliper2.Visible());
    EXPECT_EQ(caliper->comstartTop, 4920);
    EXPECT_EQ(caliper->comstopTop, 4920);
    EXPECT_EQ(caliper->comoptionsTop, 1800);
    EXPECT_FALSE(caliper->probevoltage.Visible());
    // The arm window opens by itself once with the workbench, and again from its button.
    EXPECT_EQ(calls.count("frmCaliperControl"), 1);
    caliper->comcaliper2.Click();
    EXPECT_EQ(calls.count("frmCaliperControl"), 2);
}

// The arm window is the shell's: not installed, opening a caliper tool's workbench is a fault that
// names it, never a workbench without its arm window.
TEST_F(CalibTestControlsTest, ACaliperToolsArmWindowNotInstalledIsAFaultNamingIt) {
    calibTestHooks().frmCaliperControl = nullptr;
    try {
        open("K160");
        ADD_FAILURE() << "no fault";
    } catch (const platform::RuntimeFault& fault) {
        EXPECT_EQ(fault.number(), platform::errApplicationDefined);
        EXPECT_EQ(fault.description(), "calibTestHooks.frmCaliperControl not installed");
    }
}

TEST_F(CalibTestControlsTest, ToolsThatOutputCalibratedDataAreNotCalibrated) {
    struct Case {
        const char* tool;
        const char* title;
    };
    for (const Case& c :
         {Case{"K305", "Deviation tool"}, Case{"K327", "EKL tool"}, Case{"K318", "Sonic tool"}}) {
        auto w = open(c.tool);
        msgbox.expect(vbOK, "Do NOT attempt to perform a calibration.");
        w->Tbtest.setTab(1);
        EXPECT_EQ(msgbox.last().title, c.title);
        EXPECT_TRUE(msgbox.last().prompt.contains("outputs calibrated data\r\n\r\nDo NOT"));
        EXPECT_EQ(w->Tbtest.Tab(), 0);
    }
}

TEST_F(CalibTestControlsTest, WithoutABoxOnlyTheHistoryShows) {
    linkState().VekModel = VekBoxModel::None;
    testing_support::useShippedTool("K210");
    CalibTestControls w;
    w.prepareWithoutBox();
    w.Form_Load();
    w.Form_Activate();
    EXPECT_EQ(w.Tbtest.Tab(), 2);
    EXPECT_FALSE(w.Tbtest.TabEnabled(0));
    EXPECT_FALSE(w.Tbtest.TabEnabled(1));
    EXPECT_FALSE(w.frtoolinfo.Visible());
    EXPECT_EQ(w.Height, 7365);
}

TEST_F(CalibTestControlsTest, NoToolOpensOnTheNotice) {
    equipmentState().CurrentToolRec = ToolRecord{};
    CalibTestControls w;
    w.Form_Load();
    w.Form_Activate();
    EXPECT_TRUE(w.frwhoops.Visible());
    EXPECT_EQ(w.frwhoopsPlace.Left, 60);
    EXPECT_EQ(w.frwhoopsPlace.Top, 60);
    EXPECT_EQ(w.frwhoopsPlace.Width, 8595);
    EXPECT_EQ(w.frwhoopsPlace.Height, 6885);
    w.unloadWindow = [this] { calls << "unload"; };
    w.comgosetup.Click();
    EXPECT_EQ(calls, QStringList({"hideSplash", "unload", "goToSetup"}));
}

TEST_F(CalibTestControlsTest, ChoosingTheGroupPreparesItsGrids) {
    auto w = open("K210");
    w->Tbtest.setTab(1);
    EXPECT_EQ(w->lbunits.Caption().trimmed(), "API");
    EXPECT_TRUE(w->picgamma.Visible());  // "GAMMA" is a gamma sensor whatever its case
    w->sensornamescal.setListIndex(1);
    EXPECT_EQ(state.CalibSensorCount, 2);
    EXPECT_TRUE(state.CalibMultiChannel);
    EXPECT_EQ(w->lbtop.Caption(), "Data - SS DENSITY");
    EXPECT_TRUE(w->calibspin.Visible());
    EXPECT_TRUE(w->picmultichannel.Visible());
    EXPECT_FALSE(w->picgamma.Visible());
    EXPECT_EQ(w->comoptionsTop, 1680);
    w->calibspin.UpClick();
    EXPECT_EQ(w->lbtop.Caption(), "Data - LS DENSITY");
    EXPECT_TRUE(w->grid(2).shown.Visible());
    EXPECT_FALSE(w->grid(1).shown.Visible());
    w->calibspin.UpClick();
    EXPECT_EQ(w->CalibSensorIndex, 2);
}

// The bench's boxes append what is typed at the end of their text; a paste, or a key, over a
// selection replaces it: "10" selected and "5" pasted is "5", where it was "105".
TEST_F(CalibTestControlsTest, APasteOrAKeyOverASelectionReplacesIt) {
    auto w = open("K210");
    w->Tbtest.setTab(1);
    w->sensornamescal.setListIndex(1);
    for (platform::TextBox* box : {&w->realvalue, &w->countsvalue, &w->username}) {
        box->setText("10");
        box->setSelection(0, 2);
        box->operatorEdit("5");  // the line edit's text once "5" is pasted over "10"
        EXPECT_EQ(box->Text(), "5");
        box->setText("1234");
        box->setSelection(1, 2);
        box->KeyPress('9');
        EXPECT_EQ(box->Text(), "149");
        box->setSelection(0, 2);
        box->KeyPress(8);
        EXPECT_EQ(box->Text(), "9");
        // Without a selection a paste or a key still goes at the end, backspace takes the last.
        box->setSelStart(0);
        box->operatorEdit("79");
        EXPECT_EQ(box->Text(), "97");
        box->KeyPress(8);
        EXPECT_EQ(box->Text(), "9");
    }
    // What the counts box holds is the point's counts.
    w->realvalue.setText("2.65");
    w->countsvalue.setText("10");
    w->countsvalue.setSelection(0, 2);
    w->countsvalue.operatorEdit("1200,850");
    EXPECT_EQ(state.CalibAverageCounts(1), 1200.0f);
    EXPECT_EQ(state.CalibAverageCounts(2), 850.0f);
}

TEST_F(CalibTestControlsTest, PointsAreTypedAcceptedAndRemovedFromEveryGrid) {
    auto w = open("K210");
    w->Tbtest.setTab(1);
    w->sensornamescal.setListIndex(1);
    type(w->realvalue, "2.65");
    type(w->countsvalue, "1200,850");
    EXPECT_FALSE(w->comaccept.Enabled());  // no user yet
    EXPECT_TRUE(w->picmessage.Visible());
    type(w->username, "An");
    EXPECT_FALSE(w->comaccept.Enabled());
    type(w->username, "n");
    EXPECT_TRUE(w->comaccept.Enabled());
    EXPECT_FALSE(w->picmessage.Visible());
    w->comaccept.Click();
    ASSERT_EQ(w->grid(1).rows.count(), 1);
    EXPECT_EQ(w->grid(1).rows.at(0).display, " 2.65 g/cc -->  1200 cps");
    EXPECT_EQ(w->grid(2).rows.at(0).key, 85000);
    EXPECT_FALSE(w->username.Enabled());
    EXPECT_TRUE(w->realvalue.Text().isEmpty());

    msgbox.expect(vbOK, "for the real value.");
    point(*w, "2,0", "1500,900");
    EXPECT_EQ(msgbox.last().prompt,
              "Please enter a number from -1000000000 to 1000000000 for the real value.");
    EXPECT_EQ(w->grid(1).rows.count(), 1);
    w->realvalue.setText("");
    w->countsvalue.setText("");
    point(*w, "2.0", "1500,900");
    point(*w, "1.8", "1700,990");
    ASSERT_EQ(w->grid(2).rows.count(), 3);

    // Nothing selected: nothing removed.
    w->comremove.Click();
    EXPECT_EQ(w->grid(2).rows.count(), 3);
    w->grid(1).ListIndex = 1;
    w->caliblist_Click(1);
    EXPECT_TRUE(w->comremove.Enabled());
    w->comremove.Click();
    EXPECT_EQ(w->grid(1).rows.count(), 2);
    EXPECT_EQ(w->grid(2).rows.count(), 2);
    EXPECT_EQ(w->grid(2).rows.at(1).key, 99000);  // the 1.8 point's own count stays with it
}

TEST_F(CalibTestControlsTest, TheFitTabOffersTheOrdersThePointsAllow) {
    auto w = open("K120");
    w->Tbtest.setTab(1);
    type(w->username, "Ann");
    point(*w, "10", "500");
    w->TbCalib.setTab(1);
    EXPECT_EQ(w->polyorder.ListCount(), 1);
    EXPECT_FALSE(w->comsavecalib.Enabled());
    EXPECT_TRUE(w->picnopoly.Visible());
    for (int p = 2; p <= 8; ++p) {
        w->TbCalib.setTab(0);
        point(*w, QString::number(10 * p), QString::number(500 * p));
    }
    EXPECT_FALSE(benchState().CalibToolWarmedUp);
    w->TbCalib.setTab(1);
    EXPECT_EQ(w->polyorder.List(w->polyorder.ListCount() - 1), "7th");
    EXPECT_TRUE(w->comsavecalib.Enabled());
    EXPECT_EQ(w->realmaxvalue.Text(), "100");
    EXPECT_EQ(w->polymaxcount.Text(), "5000");
    EXPECT_EQ(w->minvalidcounts.Text(), "500");
    EXPECT_EQ(w->maxvalidcounts.Text(), "4000");
}

TEST_F(CalibTestControlsTest, AGammaSensorIsFittedThroughTheOrigin) {
    // The user's tools: the history's tool list is filled at load and again after the save.
    QDir().mkpath(platform::programFolder());
    ToolDatabase shipped = readToolDatabase(veksim::shippedToolDatabase());
    ToolDatabase mine = shipped;
    mine.tools.resize(1);
    writeToolDatabase(userDatabasePath(), mine);
    auto w = open("K101");
    EXPECT_EQ(w->usertools.ListCount(), 1);
    EXPECT_EQ(w->usertools.ListIndex(), 0);
    writeToolDatabase(userDatabasePath(), shipped);
    w->Tbtest.setTab(1);
    type(w->username, "Ann");
    point(*w, "100", "5000");
    EXPECT_FALSE(w->realvalue.Enabled());
    EXPECT_EQ(w->realvalue.Text(), "100");  // both readings at one setting
    type(w->countsvalue, "3000");
    w->comaccept.Click();
    w->TbCalib.setTab(1);
    EXPECT_EQ(state.CalibCounts(1, 2), 2000);
    EXPECT_EQ(state.CalibCounts(1, 1), 0);
    EXPECT_EQ(w->minvalidcounts.Text(), "0");
    QDir().mkpath(platform::programFolder());
    w->comsavecalib.Click();
    const auto records = fixtures::readCalibrations();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(w->usertools.ListCount(), int(shipped.tools.size()));
    EXPECT_DOUBLE_EQ(records[0].Coefficients(1), 0);
    EXPECT_DOUBLE_EQ(records[0].Coefficients(2), 0.05);
}

// A disk that refuses the calibration file part-way (full, or a file past the size this user may
// write) ends nothing: the save says once which file and why, the history stays byte for byte as
// it was, and the fit worked out at the bench stays there (its points, the button to save again);
// once there is room the same save goes through.
TEST_F(CalibTestControlsTest, ASaveTheDiskRefusesKeepsTheFitOnTheBenchToSaveAgain) {
    using namespace testing_support;
    QDir().mkpath(platform::programFolder());
    auto w = open("K101");
    const auto calibrate = [&] {
        w->Tbtest.setTab(1);
        type(w->username, "Ann");
        point(*w, "100", "5000");
        type(w->countsvalue, "3000");
        w->comaccept.Click();
        w->TbCalib.setTab(1);
    };
    calibrate();
    w->comsavecalib.Click();
    ASSERT_EQ(fixtures::readCalibrations().size(), 1u);
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        calibrate();
        const size_t saved = fixtures::readCalibrations().size();
        expectRefusalToldOnce(msgbox, r, 1000,
                              "The calibration has not been saved: the calibration file " +
                                  QDir::toNativeSeparators(calibrationFilePath()) +
                                  " is not written: " + refusalWords(r) + ".",
                              platform::programFolder(), [&] { w->comsavecalib.Click(); });
        EXPECT_EQ(w->grid(1).rows.count(), 2);
        EXPECT_EQ(state.CalibCounts(1, 2), 2000);
        EXPECT_TRUE(w->comsavecalib.Visible());
        EXPECT_TRUE(w->comsavecalib.Enabled());
        // Saved once there is room: the grids are emptied for the next calibration.
        const size_t told = msgbox.shown().size();
        w->comsavecalib.Click();
        const auto records = fixtures::readCalibrations();
        ASSERT_EQ(records.size(), saved + 1);
        EXPECT_DOUBLE_EQ(records.back().Coefficients(2), 0.05);
        EXPECT_EQ(records.back().CalUser.trimmed(), "Ann");
        EXPECT_EQ(w->grid(1).rows.count(), 0);
        EXPECT_EQ(msgbox.shown().size(), told);
    }
}

TEST_F(CalibTestControlsTest, AFailedFitRefusesTheWholeSave) {
    auto w = open("K210");
    w->Tbtest.setTab(1);
    w->sensornamescal.setListIndex(1);
    type(w->username, "Ann");
    point(*w, "2.65", "1200,850");
    point(*w, "2.0", "1500,850");  // one count rate twice for LS DENSITY
    w->TbCalib.setTab(1);
    msgbox.expect(vbOK, "The polynomial fit of LS DENSITY failed: Curve Fit Error: Non-unique");
    w->comsavecalib.Click();
    EXPECT_FALSE(calibrationFileExists());
    EXPECT_EQ(w->grid(1).rows.count(), 2);
    EXPECT_TRUE(w->comsavecalib.Visible());
    EXPECT_TRUE(w->comsavecalib.Enabled());
}

TEST_F(CalibTestControlsTest, AGroupWhoseGridsHoldUnequalPointsIsNotSaved) {
    auto w = open("K210");
    w->Tbtest.setTab(1);
    type(w->username, "Ann");
    point(*w, "100", "5000");  // a gamma reading left in the first grid
    w->sensornamescal.setListIndex(1);
    point(*w, "2.65", "1200,850");
    point(*w, "2.0", "1500,990");
    w->TbCalib.setTab(1);
    msgbox.expect(vbOK, "LS DENSITY has 2 points and SS DENSITY 3");
    w->comsavecalib.Click();
    EXPECT_FALSE(calibrationFileExists());
    EXPECT_EQ(w->grid(1).rows.count(), 3);
    EXPECT_TRUE(w->comsavecalib.Enabled());
}

TEST_F(CalibTestControlsTest, RemoveLeavesTheGridsOfAnotherEntry) {
    auto w = open("K210");
    w->Tbtest.setTab(1);
    type(w->username, "Ann");
    w->sensornamescal.setListIndex(1);
    point(*w, "2.65", "1200,850");
    point(*w, "2.0", "1500,990");
    w->sensornamescal.setListIndex(0);  // the single gamma sensor: the first grid only
    w->grid(1).ListIndex = 0;
    w->comremove.Click();
    EXPECT_EQ(w->grid(1).rows.count(), 1);
    ASSERT_EQ(w->grid(2).rows.count(), 2);
    EXPECT_EQ(w->grid(2).rows.at(0).key, 85000);
}

TEST_F(CalibTestControlsTest, TheGraphsMarkersAndSpinners) {
    auto w = open("K120");
    w->Tbtest.setTab(1);
    type(w->username, "Ann");
    point(*w, "150", "100");
    point(*w, "450", "400");
    w->TbCalib.setTab(1);
    const int max = state.CalGraphMarkerX(2);
    w->picpoly_MouseMove(0, max + 1);
    EXPECT_EQ(state.CalGraphDragMarker, 2);
    EXPECT_TRUE(w->picpolySizing);
    w->picpoly_MouseMove(vbLeftButton, 262);
    EXPECT_EQ(w->maxvalidcounts.Text(), "249");  // W 500, M 500, L 40
    EXPECT_EQ(state.CalGraphMarkerX(2), 262);    // drawn again where the count is
    w->picpoly_MouseMove(0, 300);
    EXPECT_EQ(state.CalGraphDragMarker, 0);
    EXPECT_FALSE(w->picpolySizing);

    w->maxvalidcounts.setText("480");
    w->updownMAX.UpClick();
    EXPECT_EQ(w->maxvalidcounts.Text(), "489");
    w->polyspin.DownClick();  // a single sensor: the index stays 1, the caption blank
    EXPECT_EQ(w->CalibSensorIndex, 1);
    EXPECT_EQ(w->lbpoly.Caption(), " ");
}

TEST_F(CalibTestControlsTest, CloseEndsTheBenchAndGoesToReview) {
    auto w = open("K120");
    runState().LoggingActive = true;
    benchState().ThresholdRunning = true;
    w->cmdclose.Click();
    EXPECT_FALSE(runState().LoggingActive);
    EXPECT_FALSE(benchState().ThresholdRunning);
    EXPECT_EQ(calls, QStringList({"hideSplash", "unload", "review"}));
    // Not while it is disabled (the power-down is under way).
    calls.clear();
    w->cmdclose.setEnabled(false);
    w->cmdclose_Click();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(CalibTestControlsTest, AModeSwitchListsEverySensorOfTheModeAndMakesItsGrids) {
    // A dual-mode tool whose mode 1 has a sensor of format type 4 (kept off the test lists when
    // the window loads) and whose mode 2 calibrates three sensors together.
    ToolRecord t;
    t.ToolID = "K999";
    t.Description = "Two modes";
    t.DualMode = -1;
    t.SensorCount(1) = 2;
    t.SensorName(1, 1) = "A";
    t.SensorName(1, 2) = "B";
    t.ICommand(1) = "A1,Z1";
    t.SensorCount(2) = 3;
    for (int s = 1; s <= 3; ++s) {
        t.SensorName(2, s) = QString("M%1").arg(s);
        t.CalibGroup(2, s) = s;
    }
    t.CalibGroupName(2) = "ALL THREE";
    t.ICommand(2) = "A1,B1,C1";
    equipmentState().CurrentToolRec = t;
    CalibTestControls w;
    w.unloadWindow = [] {};
    w.prepareWithBox();
    w.Form_Load();
    EXPECT_EQ(w.sensornames.ListCount(), 1);  // B is of format type 4
    EXPECT_EQ(w.caliblist.size(), 1u);
    w.optsensors[1].setValue(true);
    EXPECT_EQ(equipmentState().ToolModeIndex, 2);
    EXPECT_EQ(w.caliblist.size(), 3u);
    EXPECT_EQ(w.sensornamescal.List(0).trimmed(), "ALL THREE");
    w.optsensors[0].setValue(true);
    EXPECT_EQ(w.sensornames.ListCount(), 2);  // B is back
}

TEST_F(CalibTestControlsTest, TheHistoryPanelListsTheFirstMembersCalibrations) {
    auto w = open("K210");
    equipmentState().CurrentToolRec.SerialNumber = "D-77";
    fixtures::writeCalibrations({fixtures::calibration("K210", "D-77", "SS DENSITY", "g/cc", 1.0),
                                 fixtures::calibration("K210", "D-77", "LS DENSITY", "g/cc", 1.0)});
    w->Tbtest.setTab(1);
    w->sensornamescal.setListIndex(1);
    w->chkfactory.setValue(1);
    equipmentState().PrevCalPoints = 5;
    w->compolyhistory.Click();
    EXPECT_TRUE(w->picpolyoptions.Visible());
    EXPECT_FALSE(w->polyspin.Visible());
    ASSERT_EQ(w->calibhistory.count(), 1);
    EXPECT_EQ(w->calibhistory.at(0).key, 1);
    // The calibration in force carries the tick.
    EXPECT_EQ(w->calibhistory.at(0).picture, platform::tickPicture(true));
    EXPECT_EQ(w->lbhistory.Caption(), "History for DENSITY");
    EXPECT_EQ(w->lbcalibvers.Caption(), "File Version : 201  date 31-Aug-2002  (2 records)");
    EXPECT_EQ(w->chkfactory.Value(), 0);
    EXPECT_EQ(equipmentState().PrevCalPoints, 0);
    w->comclosepolyopt.Click();
    EXPECT_FALSE(w->picpolyoptions.Visible());
    EXPECT_TRUE(w->polyspin.Visible());
}

}  // namespace
