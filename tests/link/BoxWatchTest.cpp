// The watch over a box found while no run is going, on the in-process box and the virtual clock.

#include <gtest/gtest.h>

#include <functional>

#include "LinkTestSupport.h"
#include "core/AppState.h"
#include "link/BoxWatch.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"

namespace {

class BoxWatchTest : public LinkTest {
  protected:
    // A box found on COM1, its lamps lit, and the watch over it.
    veksim::VekBox& watchedBox() {
        appState().VekComms = 1;
        veksim::VekBox& box = boxOn(1);
        Vek_Locate();
        EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
        for (Lamp lamp : {Lamp::Status_Comms, Lamp::Status_Vek})
            mainScreenLamps().setColour(lamp, lampGreen());
        box.clearCommands();
        startBoxWatch([this] { return lineFree; });
        return box;
    }
    static bool shownLost() {
        return boxWatch().BoxLost && mainScreenLamps().colour(Lamp::Status_Comms) == lampRed() &&
               mainScreenLamps().colour(Lamp::Status_Vek) == lampRed() &&
               linkScreen().StatusPicture == "VeknotOK" &&
               linkScreen().StatusText == " Link to the Vek on COM1 lost ";
    }

    bool lineFree = true;
};

TEST_F(BoxWatchTest, ABoxThatGoesIsShownLostWithinTwoChecksAndAFoundOneIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(testing_support::BoxPorts&, veksim::VekBox&)> go;
        bool lost;
        const char* logged;
    } cases[] = {
        {"line hung up", [](auto& ports, auto&) { ports.hangUp(1); }, true,
         "The line to the Vek on COM1 hung up: the link to the box is lost"},
        {"box silent", [](auto&, auto& box) { box.faults().silent = true; }, true,
         "The Vek on COM1 does not answer: the link to the box is lost"},
        {"box answering", [](auto&, auto&) {}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::resetAllState();
        veksim::VekBox& box = watchedBox();
        const int linesBefore = int(loggedTexts().size());
        c.go(ports, box);
        Wait(10000);
        EXPECT_EQ(shownLost(), c.lost);
        if (c.logged) {
            EXPECT_EQ(lastOf(loggedTexts().mid(linesBefore)), c.logged);
        }
        if (c.lost) continue;
        // One status question every three seconds, and nothing in the event log.
        EXPECT_EQ(box.commandTexts(), QStringList({"Q", "Q", "Q"}));
        EXPECT_EQ(loggedTexts().size(), linesBefore);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampGreen());
    }
}

TEST_F(BoxWatchTest, TheWatchLeavesTheLineToOthersAndASearchBringsTheBoxBack) {
    veksim::VekBox& box = watchedBox();
    // A window or a run owns the line: the watch neither asks nor concludes.
    lineFree = false;
    box.faults().silent = true;
    Wait(10000);
    EXPECT_TRUE(box.commandTexts().isEmpty());
    EXPECT_FALSE(boxWatch().BoxLost);

    lineFree = true;
    Wait(10000);
    ASSERT_TRUE(shownLost());
    // Lost, the box is asked nothing more until a search finds it again.
    box.clearCommands();
    Wait(10000);
    EXPECT_TRUE(box.commandTexts().isEmpty());
    box.faults().silent = false;
    Vek_Locate();
    EXPECT_FALSE(boxWatch().BoxLost);
    EXPECT_EQ(linkScreen().StatusPicture, "VekOK");
}

// Checks missed count only in a row: one missed before the line was someone else's, or before
// the box answered a status request, is not added to one missed after.
TEST_F(BoxWatchTest, MissedChecksApartDoNotMakeALiveBoxLost) {
    struct Case {
        const char* between;
        std::function<void()> act;
    } const cases[] = {
        {"a window owns the line for a check",
         [this] {
             lineFree = false;
             Wait(BoxWatch::IntervalMs);
             lineFree = true;
         }},
        {"the box answers a status request", [] { EXPECT_EQ(Vek_Status(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        platform::resetAllState();
        lineFree = true;
        veksim::VekBox& box = watchedBox();
        // One check missed, ...
        box.faults().unansweredStatus = 1;
        Wait(BoxWatch::IntervalMs + BoxWatch::ReplyWaitMs + 100);
        ASSERT_EQ(boxWatch().misses, 1);
        c.act();
        // ... and one more after.
        box.faults().unansweredStatus = 1;
        Wait(BoxWatch::IntervalMs);
        EXPECT_FALSE(boxWatch().BoxLost);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampGreen());
    }
}

// A search that finds the box again lights its lamps as for any box found: the comms lamp by
// the line's CTS, the box lamp by the idle status the box answered.
TEST_F(BoxWatchTest, ABoxFoundAgainLightsItsLamps) {
    veksim::VekBox& box = watchedBox();
    box.faults().silent = true;
    Wait(10000);
    ASSERT_TRUE(shownLost());
    box.faults().silent = false;
    Vek_Locate();
    EXPECT_FALSE(boxWatch().BoxLost);
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Comms), lampGreen());
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampGreen());
}

}  // namespace
