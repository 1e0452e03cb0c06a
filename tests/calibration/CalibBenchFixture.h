#pragma once
// The workbench opened on the in-process box for the shipped K210 tool (a gamma sensor and a
// group of two density sensors), on its calibrate tab with a user named: the fixture of the
// tests that run the bench.

#include "calibration/CalibTestControls.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/VekFunctions.h"
#include "support/BoxPort.h"
#include "support/ShippedTool.h"
#include "support/TarvikTest.h"

class CalibBenchFixture : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        CalibTestHooks& h = calibTestHooks();
        h.hideSplash = [] {};
        h.review = [] {};
        h.goToSetup = [] {};
        h.frmEventLog = [this] { windows << "frmEventLog"; };
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool("K210");
        config.benchCounts = {1200, 800, 4400};
        box = &ports.installBox(1, config);
        EquipmentState& eq = equipmentState();
        eq.CurrentToolRec.SerialNumber = "D-77";
        eq.CurrentWinchRec.WinchID = "W250";
        eq.CurrentWinchRec.CableLength = 250;
        appState().VekComms = 1;
        Vek_Locate();
        openBench();
    }
    // The window afresh on its calibrate tab, a user named.
    void openBench() {
        w = std::make_unique<CalibTestControls>();
        w->unloadWindow = [] {};
        w->prepareWithBox();
        w->Form_Load();
        w->Form_Activate();
        w->Tbtest.setTab(1);
        w->username.setText("Ann");
    }
    void TearDown() override {
        w.reset();
        TarvikTest::TearDown();
    }
    void type(platform::TextBox& b, const QString& text) {
        for (const QChar c : text) b.KeyPress(c.unicode());
    }
    int entryOf(const QString& name) const {
        for (int i = 0; i < w->sensornamescal.ListCount(); ++i)
            if (w->sensornamescal.List(i).trimmed() == name) return i;
        return -1;
    }
    // A reading of an entry at a real value.
    void read(const QString& entry, const QString& real) {
        w->sensornamescal.setListIndex(entryOf(entry));
        w->realvalue.setText("");
        type(w->realvalue, real);
        ASSERT_TRUE(w->comstartcal.Enabled());
        w->comstartcal.Click();
    }

    testing_support::BoxPorts ports{clock()};
    veksim::VekBox* box = nullptr;
    std::unique_ptr<CalibTestControls> w;
    QStringList windows;
};
