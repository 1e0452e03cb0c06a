#pragma once
// What the main-screen tests share: a fixture that starts the program on a screen of a chosen
// size with the program folder in place.

#include <QStringList>

#include "app/IntroScreen.h"
#include "app/MainCode.h"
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
