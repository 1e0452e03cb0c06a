/*
 * Runs the firmware check against a simulated box on serial port 1 and judges it by its traces:
 * the lines reported, the commands the box received, the log and whether the port stays open. A
 * test installs a box or a silent line and sets VekComms before it calls the check, which hands
 * its lines to a callback. The last test clicks the window's button instead and reads the text
 * shown there.
 */
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "platform/MsgBox.h"
#include "platform/SerialPort.h"
#include "platform/SystemInfo.h"
#include "setup/FirmwareCheck.h"
#include "setup/SystemTest.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "support/BoxPort.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

namespace {

class FirmwareCheckTest : public TarvikTest {
  protected:
    veksim::VekBox& boxWithTool(const QString& toolFirmware) {
        veksim::BoxConfig c;
        c.tool.firmware = toolFirmware;
        appState().VekComms = 1;
        return ports.installBox(1, c);
    }
    QStringList check(bool fortyVolts = false) {
        QStringList lines;
        checkFirmware(fortyVolts, [&](const QString& line) { lines << line; });
        return lines;
    }
    // Asked of the machine running the test, so the expected lines hold on whatever computer that
    // is.
    QStringList systemLines() const {
        return {platform::operatingSystemText(), memoryLine(platform::totalMemoryBytes())};
    }

    testing_support::BoxPorts ports{clock()};
};

TEST_F(FirmwareCheckTest, ListsBoxAndToolAndPowersTheToolDownAgain) {
    veksim::VekBox& box = boxWithTool("T2.1");
    const QStringList lines = check();
    EXPECT_EQ(lines,
              systemLines() + QStringList({"Vek4 located on COM1", "Vek firmware version : V4.07",
                                           "Tool firmware version : T2.1"}));
    const QStringList sent = box.commandTexts();
    const qsizetype power = sent.indexOf("P1+A,A24");
    // indexOf gives -1 for a missing command, and -1 as a start would search from the last item,
    // so the test stops here before power is used as a position.
    ASSERT_GE(power, 0) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.indexOf("!30,30"), power + 2);  // after the status check
    // The version asked of the powered tool, then the tool powered down.
    const qsizetype version = sent.indexOf("y", power);
    ASSERT_GT(version, power);
    EXPECT_GT(sent.indexOf("X", version), version);
    EXPECT_GT(sent.indexOf("ER0", version), version);
    EXPECT_FALSE(linkState().ToolPowerOn);
    EXPECT_FALSE(platform::serialPortIsOpen(1));

    const QStringList logged = loggedTexts();
    EXPECT_EQ(firstOf(logged), "...Checking Firmware versions");
    EXPECT_TRUE(logged.contains("Tool firmware version : T2.1"));
    EXPECT_EQ(lastOf(logged), "...Firmware check complete");
}

TEST_F(FirmwareCheckTest, ToolWithoutAVersion) {
    boxWithTool(" ");
    EXPECT_EQ(lastOf(check()), "Could NOT get tool firmware version - may be pulse type tool");
    EXPECT_EQ(loggedTexts().filter("Could NOT").size(), 1);
}

TEST_F(FirmwareCheckTest, ToolThatDoesNotAnswer) {
    boxWithTool("");  // the box's reply carries nothing of the tool
    EXPECT_EQ(lastOf(check()), "Tool firmware version :  ??");
}

TEST_F(FirmwareCheckTest, FortyVoltsWhenChosen) {
    veksim::VekBox& box = boxWithTool("T2.1");
    check(true);
    EXPECT_TRUE(box.commandTexts().contains("P1+A,A40"));
    EXPECT_FALSE(box.commandTexts().contains("P1+A,A24"));
}

TEST_F(FirmwareCheckTest, PortStaysOpenForARunButNotInReview) {
    for (const ProgramMode mode :
         {ProgramMode::Acquire, ProgramMode::CalibTest, ProgramMode::Review}) {
        SCOPED_TRACE(int(mode));
        boxWithTool("T2.1");
        appState().ProgramMode = mode;
        check();
        EXPECT_EQ(platform::serialPortIsOpen(1), mode != ProgramMode::Review);
        // Acquire and CalibTest leave the port open, so it is closed here before the next mode
        // installs its box and looks at the port afresh.
        ComClose(1);
    }
}

TEST_F(FirmwareCheckTest, NoBoxGivesOnlyTheComputer) {
    ports.installSilentLine(1);
    ports.installSilentLine(2);
    appState().VekComms = 1;
    EXPECT_EQ(check(), systemLines());
    EXPECT_EQ(lastOf(loggedTexts()), "...Firmware check complete");
}

TEST_F(FirmwareCheckTest, AFailedCommandIsShownAndTheCheckGoesOn) {
    veksim::VekBox& box = boxWithTool("T2.1");
    // The box reports a command error from the tool's power command on.
    clock().addListener([&box](qint64) {
        // The bit is set only once the power command has arrived, so the commands before it are
        // answered without this error, yet the tool's version must still be reported.
        if (box.commandTexts().contains("P1+A,A24")) box.faults().statusBits = 0x40;
    });
    msgbox.answerAllWith(vbOK);
    const QStringList lines = check();
    EXPECT_GE(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).title, "Communications error");
    EXPECT_EQ(lastOf(lines), "Tool firmware version : T2.1");
}

TEST_F(FirmwareCheckTest, WindowEmptiesItsLinesAndGivesItsButtonsBack) {
    boxWithTool("T2.1");
    frmSetup& w = frmSetup::instance();
    w.comchkfirmware.Click();
    w.Option2.setValue(true);
    w.comchkfirmware.Click();
    const QString text = setupModel().infofirm.Text();
    // Two clicks ran the check twice, so a count of 1 shows that the second run cleared the first
    // run's lines.
    EXPECT_EQ(text.count("Vek4 located on COM1"), 1);
    EXPECT_TRUE(text.endsWith(" Tool firmware version : T2.1\r\n"));
    EXPECT_FALSE(w.busy());
    EXPECT_TRUE(w.comchkfirmware.Enabled() && w.comcancel.Enabled() && w.cmdclose.Enabled());
}

}  // namespace
