// The program against vek-sim on a real pseudo-terminal, in real time.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/AppState.h"
#include "link/LinkScreen.h"
#include "link/LinkTestSupport.h"
#include "link/VekFunctions.h"
#include "platform/SerialPort.h"
#include "support/VekSimProcess.h"

namespace {

class VekSimEndToEndTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // This is set after the base SetUp, so a clock installed there cannot stay in place.
        // Timeouts in the search are then measured against the same time the simulator runs in.
        platform::setClock(nullptr);  // the real clock: vek-sim plays in real time
        appState().VekComms = 1;      // COM1 only, pointed at vek-sim
    }
};

TEST_F(VekSimEndToEndTest, FindsTheBoxReadsItsFirmwareAndPowersTheToolDown) {
    testing_support::VekSimProcess sim(1, {"--tool-firmware", "GR 2.1"});
    ASSERT_TRUE(sim.running());
    // COM1 has to resolve to the simulator's own line. Otherwise the search below would open some
    // other device, or none, and the later failures would mislead.
    EXPECT_EQ(platform::serialDevicePath(1), sim.linePath());

    Vek_Locate();

    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    EXPECT_EQ(linkState().VekPort, 1);
    EXPECT_EQ(linkState().VekFirmwareVersion, "V4.07");
    EXPECT_TRUE(loggedTexts().contains("Vek4 activated on COM1   (Firmware V4.07)"));
    EXPECT_EQ(linkScreen().StatusText, " Vek4 on COM1   (Firmware V4.07)");

    EXPECT_EQ(Vek_Command("PA50"), 1);
    QString tool;
    EXPECT_EQ(Vek_ToolFirmwareVersion(tool), 1);
    EXPECT_EQ(tool, "GR 2.1");

    EXPECT_EQ(Vek_PowerOFF_Reset(), 1);
    EXPECT_EQ(lastOf(loggedTexts()), "Vek powered down OK");
    // The simulator notes commands in its own process, so its list can lag behind the calls made
    // here. Waiting for 14, the length of the list below, keeps the comparison from running early;
    // a change to the command sequence must change both.
    ASSERT_TRUE(sim.waitForCommands(14));
    EXPECT_EQ(sim.commands(), QStringList({"X", "X", "Q", "Y", "PA50", "Q", "y", "X", "Q", "P", "Q",
                                           "ER0", "Q", "Q"}));
    ComClose(1);
}

TEST_F(VekSimEndToEndTest, FindsAVek2PlusTalkingAt115200Baud) {
    testing_support::VekSimProcess sim(1, {"--model", "Vek2Plus", "--baud", "115200"});
    ASSERT_TRUE(sim.running());

    Vek_Locate();

    EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek2Plus);
    EXPECT_EQ(linkState().VekBaudRate, 115200);
    EXPECT_EQ(linkState().DepthCountScale, 1.0);
    // At 9600 baud the box heard nothing it understood.
    EXPECT_EQ(sim.settledCommands(), QStringList({"X", "X", "Q", "Y"}));
    ComClose(1);
}

TEST_F(VekSimEndToEndTest, ABoxWhoseStatusReplyIsShortIsNotFoundWithinTheSearchTime) {
    testing_support::VekSimProcess sim(1, {"--fault", "short-status"});
    ASSERT_TRUE(sim.running());
    QElapsedTimer took;
    took.start();
    Vek_Locate();
    // Two passes over COM1 at two baud rates, each probe well under a second.
    EXPECT_LT(took.elapsed(), 8000);
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    // The short reply is logged as status -1 and the search goes on, so the line turns up twice:
    // once for each pass over the port.
    EXPECT_EQ(loggedTexts().filter("Status value -1").size(), 2);
    EXPECT_EQ(lastOf(loggedTexts()), "No Vek device found on COM1");
    // A failed search closes the port itself, which is why this test has no ComClose(1) at its end
    // as the two before it do.
    EXPECT_FALSE(platform::serialPortIsOpen(1));
}

}  // namespace
