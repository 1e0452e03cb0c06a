#pragma once
// What the main-screen tests share: a fixture that starts the program on a screen of a chosen
// size with the program folder in place.

#include <QStringList>

#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentState.h"
#include "equipment/EquipmentSummary.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolDatabaseRecords.h"
#include "equipment/ToolWinchData.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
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
    setup.logdirection = LogDirection::Up;
    setup.HoleID = "BH-07";
    setup.WinchID = "W200";
    setup.ToolID = toolDescription;
    setup.SamplingMethod = SamplingMethod::Depth;
    setup.SamplingStep = "5";
    equipmentScreenHooks().showRunPanel(
        runPanelFor(tool, setup, SamplingMethod::Depth, DepthUnits::Metres));
}

// The operator's equipment: tool `code` of the shipped database with serial number `serial` and
// the database's first winch, both in the user's lists and current.
inline void ownToolAndWinch(const QString& code, const QString& serial) {
    const ToolDatabase factory = readToolDatabase(factoryDatabasePath());
    int index = 0;
    for (size_t i = 0; i < factory.tools.size(); ++i)
        if (factory.tools[i].ToolID.trimmed() == code) index = int(i) + 1;
    ASSERT_GT(index, 0) << code.toStdString();
    addusertool(index, serial);
    adduserwinch(1, "W-3");
    frmSetup& setup = frmSetup::instance();
    loadusertoollist(setup.usertoollist, setupModel().ToolID);
    loaduserwinchlist(setup.userwinchlist, setupModel().WinchID);
    loadcurrentttoolwinch();
    ASSERT_EQ(equipmentState().CurrentToolRec.ToolID.trimmed(), code);
}
