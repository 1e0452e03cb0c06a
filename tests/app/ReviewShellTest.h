#pragma once
// The review fixture on the real main screen: a 1024 x 768 screen and the program folder in place.

#include "../review/ReviewFixture.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

class ReviewShellTest : public ReviewTest {
  protected:
    void SetUp() override {
        ReviewTest::SetUp();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
    }
    void TearDown() override {
        platform::setScreenFacts(std::nullopt);
        ReviewTest::TearDown();
    }
};
