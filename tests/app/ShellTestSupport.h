#pragma once
// What the main-screen tests share: a fixture that starts the program on a screen of a chosen
// size with the program folder in place.

#include <QStringList>

#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentSummary.h"
#include "equipment/ToolDatabaseRecords.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

class ShellTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        // As the program does first: the program folder with the shipped databases.
        ASSERT_TRUE(platform::ensureProgramFolder());
    }
    void TearDown() override {
        platform::setScreenFacts(std::nullopt);
        TarvikTest::TearDown();
    }

    // Starts the program as its entry does; the start-up runs to the end.
    IntroScreen& start() {
        Main();
        return IntroScreen::instance();
    }
};

// The run panel as the equipment window's Yes lays it out for tool K289 (described as given) on
// hole BH-07 with winch W200, logging up by depth every 5 cm.
inline void showSampleRunPanel(const QString& toolDescription) {
    ToolRecord tool;
    tool.ToolID = "K289";
    PreRunSetup setup;
    setup.logdirection = "UP";
    setup.HoleID = "BH-07";
    setup.WinchID = "W200";
    setup.ToolID = toolDescription;
    setup.SamplingMethod = "DEPTH";
    setup.SamplingStep = "5";
    equipmentScreenHooks().showRunPanel(runPanelFor(tool, setup, "DEPTH", "Metres"));
}
