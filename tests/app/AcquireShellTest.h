#pragma once
// The main-screen tests that log with a box: the program started, boxes on its serial ports, and
// acquire mode taken with the user's own tool up to the run panel.

#include <QGroupBox>

#include "ShellTestSupport.h"
#include "app/ProgramModes.h"
#include "core/Settings.h"
#include "equipment/frmEquipment.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"
#include "support/RunWorld.h"
#include "support/ShippedTool.h"

class AcquireShellTest : public ShellTest {
  protected:
    // The user's own tool of the shipped kind `code` on a box on COM1 sampling each second from
    // 100 m down: Acquire finds the box, the equipment window's Yes lays out the run panel.
    veksim::VekBox& acquireWith(const char* code, int baud) {
        testing_support::prepareLoggingRun(root());
        ownToolAndWinch(code, QString(code) + "-1");
        setupModel().HoleID.setText("ABC-001");
        setupModel().SamplingMethod.setText("TIME");
        setupModel().SamplingStep.setText("1");
        settings().LoggingMethod = SamplingMethod::Time;
        settings().SamplingInterval = 1.0f;
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool(code);
        config.baud = baud;
        config.startDepth = 100.0;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        modal.expect("frmEquipment",
                     [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
        setprogrammode(ProgramMode::Acquire);
        EXPECT_TRUE(controls(IntroScreen::instance()).Loggingframe->isVisible());
        return box;
    }

    testing_support::BoxPorts ports{clock()};
};
