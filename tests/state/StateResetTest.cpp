// The plain records the run, the link, the live displays and printing share are put back to the
// program's start values between tests (and so between the cases of one test program run whole),
// each one planted with a leftover first.

#include <gtest/gtest.h>

#include "platform/SharedState.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"
#include "state/PrintState.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

namespace {

class StateResetTest : public TarvikTest {};

TEST_F(StateResetTest, EverySharedRecordIsBackAtItsStartValuesAfterAReset) {
    runState().RunFileName = "/data/BH-7_GAMMA_01.trv";
    linkState().VekPort = 3;
    linkState().VekModel = VekBoxModel::Vek4;
    decodedScan().ScanChannels = 12;
    decodedScan().ScanRaw(20) = 5.5f;
    displayState().BullseyeEndDepth = 300.0f;
    liveDisplayTable().AcqLogChannel(20) = 7;
    LiveRings::cell(liveRings().LiveRaw, LiveRings::Rows, LiveRings::Slots) = 9.0f;
    liveRings().RingAdded = 2500;
    printState().PrintFileName = "/data/BH-7_GAMMA_01.trv";
    printState().PrintVertUnits = PrintUnits::Inches;
    runRoutines().Vek_AcquireData_Pulse = [] {};

    platform::resetAllState();

    EXPECT_EQ(runState().RunFileName, RunState{}.RunFileName);
    EXPECT_EQ(linkState().VekPort, 0);
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    EXPECT_EQ(decodedScan().ScanChannels, 0);
    EXPECT_EQ(decodedScan().ScanRaw(20), 0.0f);
    EXPECT_EQ(displayState().BullseyeEndDepth, 20.0f);
    EXPECT_EQ(liveDisplayTable().AcqLogChannel(20), 0);
    EXPECT_EQ(LiveRings::cell(liveRings().LiveRaw, LiveRings::Rows, LiveRings::Slots), 0.0f);
    EXPECT_EQ(liveRings().RingAdded, 0);
    EXPECT_TRUE(printState().PrintFileName.isEmpty());
    EXPECT_FALSE(printState().PrintVertUnits.has_value());
    // A run routine its owner installed is gone with the owner: Start would say so.
    EXPECT_FALSE(runRoutines().Vek_AcquireData_Pulse.installed());
}

}  // namespace
