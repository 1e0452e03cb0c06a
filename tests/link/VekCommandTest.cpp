/*
 * Drives the Vek command, status, depth and firmware routines against a simulated box, and checks
 * their return values, the commands the box received, the log lines, the lamps and the shared link
 * state. A test usually begins with found(), which runs a real search so that the link state holds
 * port and model, then wipes what the search left behind. Time comes from the test clock, so waits
 * can be compared to the exact millisecond. A checked command is followed by a "Q" status request,
 * and calls made during another exchange or a running stream are refused, which several tests here
 * provoke on purpose.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <deque>

#include "LinkTestSupport.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/ScanDecoder.h"
#include "link/VekFunctions.h"
#include "platform/SerialPort.h"
#include "state/DecodedScan.h"

using veksim::BoxModel;

namespace {

// A box found on COM2 by the search, its search traffic forgotten.
class VekCommandTest : public LinkTest {
  protected:
    // Setting VekComms to the one port limits the search to it, so no other line has to be
    // installed. The box's command list and the event log are emptied last, since the tests
    // compare both lists in full and the search's "X", "Q" and "Y" would otherwise show up in
    // them.
    veksim::VekBox& found(BoxModel model = BoxModel::Vek4, int port = 2) {
        veksim::VekBox& box = boxOn(port, model);
        appState().VekComms = qint16(port);
        Vek_Locate();
        EXPECT_EQ(linkState().VekPort, port);
        box.clearCommands();
        eventLogLines().clear();
        return box;
    }
    // Returns the milliseconds that passed on the test clock while f ran. The figure is the sum of
    // the waits inside f, which is why callers can test it for equality.
    qint64 timed(const std::function<void()>& f) {
        const qint64 t0 = clock().elapsedMs();
        f();
        return clock().elapsedMs() - t0;
    }
    QColor mainLamp(Lamp lamp) { return mainScreenLamps().colour(lamp); }
};

// With the status check on, a command is trimmed, sent, waited for and followed by "Q"; the log
// line and both lamps are set from that answer. With the check off nothing is waited for, so the
// call returns at 0 ms and the box has not yet received the command.
TEST_F(VekCommandTest, CheckedCommandCostsItsWaitsAndLogsOk) {
    veksim::VekBox& box = found();
    int result = 0;
    EXPECT_EQ(timed([&] { result = Vek_Command("  TT50 "); }), 850);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.commandTexts(), QStringList({"TT50", "Q"}));
    EXPECT_EQ(loggedTexts(), QStringList({"Command TT50 sent to Vek4 OK."}));
    EXPECT_EQ(mainLamp(Lamp::Status_Vek), lampGreen());
    EXPECT_EQ(mainLamp(Lamp::Status_Comms), lampGreen());
    EXPECT_EQ(linkState().VekCTSState, 1);

    // The stream's start waits for nothing: the box's scans, not an answer, come next.
    linkState().CheckStatusAfterCommand = false;
    EXPECT_EQ(timed([&] { result = Vek_Command("V"); }), 0);
    EXPECT_EQ(result, 1);
    clock().advance(20);  // the line carries it to the box
    EXPECT_EQ(lastOf(box.commandTexts()), "V");
    EXPECT_EQ(lastOf(loggedTexts()), "Command V sent to Vek4 OK.");
}

// The box's idle status for this model is 0x81 and the fault bits are added to it: 0x02 gives
// 0x83, 0x4E gives 0xCF, 0x30 gives 0xB1. 0x4E has four bits set and yields four log lines; 0x30
// still fails the check, but only the headline is logged.
TEST_F(VekCommandTest, ErrorStatusShowsItsTexts) {
    struct Case {
        int bits;
        int status;
        QStringList bitLines;
    } cases[] = {
        {0x02, 0x83, {"....Error - Vek has not got block"}},
        {0x4E,
         0xCF,
         {"....Error - Vek has not got block", "....Error - Vek receiver has timed out",
          "....Error - Vek Data Check sum error", "....Error - Vek Command error"}},
        {0x30, 0xB1, {}},  // bits without a line of their own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The cases share the global state, so each begins with a reset. The depth factor is set
        // after it, before the search, because the reset comes first and must not undo it.
        platform::resetAllState();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        veksim::VekBox& box = found(BoxModel::Vek2Plus);
        box.faults().statusBits = c.bits;

        EXPECT_EQ(Vek_Status(), 0);

        const LinkState& s = linkState();
        // A failed check leaves -1 as the last status and drops the model, while the byte that was
        // really read stays available in VekStatusByte for display.
        EXPECT_EQ(s.VekLastStatus, -1);
        EXPECT_EQ(s.VekStatusByte, c.status);
        EXPECT_EQ(s.VekStatusError, "Error : " + QString::number(c.status));
        EXPECT_EQ(s.VekModel, VekBoxModel::None);
        const auto lines = loggedLines();
        // An assertion rather than an expectation, because the lines below are read by index: one
        // headline plus one line for each reported bit.
        ASSERT_EQ(int(lines.size()), 1 + c.bitLines.size());
        EXPECT_EQ(lines[0].text, "Vek Status error - value " + QString::number(c.status));
        EXPECT_TRUE(lines[0].bold);
        EXPECT_EQ(lines[0].colour, 2);
        for (int i = 0; i < c.bitLines.size(); ++i) {
            EXPECT_EQ(lines[size_t(i) + 1].text, c.bitLines[i]);
            EXPECT_FALSE(lines[size_t(i) + 1].bold);
            EXPECT_EQ(lines[size_t(i) + 1].colour, 2);
        }
        EXPECT_EQ(mainLamp(Lamp::Status_Vek), lampRed());
    }
}

TEST_F(VekCommandTest, FailedCommandTellsTheOperatorUnlessDiagnosticsAreOpen) {
    veksim::VekBox& box = found(BoxModel::Vek2Plus);
    // 0x08 on top of the idle 0x81 gives 0x89, the 137 in the message below.
    box.faults().statusBits = 0x08;
    // The message quotes the command as it was passed in, leading blank included, hence two blanks
    // after ">". The log line further down has the trimmed text.
    msgbox.expect(vbOK, "Problems sending this command to Vek >  TT50\r\nError : 137");
    EXPECT_EQ(Vek_Command(" TT50"), 0);
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).title, "Communications error");
    EXPECT_EQ(msgbox.at(0).buttons, vbCritical + vbOKOnly);
    // The line ends after "to " because the failed status check has already cleared the model
    // whose name would follow.
    EXPECT_EQ(lastOf(loggedTexts()), "Above problems occurred after sending TT50 to ");

    // With diagnostics open the command still fails and returns 0, but no second message box
    // appears, so the count stays at 1.
    linkState().DiagnosticsOpen = true;
    EXPECT_EQ(Vek_Command("TT50"), 0);
    EXPECT_EQ(msgbox.shown().size(), 1u);
}

// A box that does not answer is asked twice, and the whole attempt costs 900 ms. The first miss is
// logged in colour 0 since a retry follows; the same text comes again in bold and colour 2 once
// the second request has failed too.
TEST_F(VekCommandTest, NoStatusReplyAfterTwoTries) {
    veksim::VekBox& box = found();
    box.faults().silent = true;
    int result = -1;
    EXPECT_EQ(timed([&] { result = Vek_Status(); }), 300 + 300 + 200 + 50 + 50);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.commandTexts(), QStringList({"Q", "Q"}));
    EXPECT_EQ(linkState().VekStatusError, "  No chars recd from Vek ");
    const auto lines = loggedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Vek Status: Vek did not respond to status request");
    EXPECT_EQ(lines[0].colour, 0);
    EXPECT_EQ(lines[1].text, "STATUS : Trying a second time for Vek status");
    EXPECT_EQ(lines[1].colour, 2);
    EXPECT_EQ(lines[2].text, lines[0].text);
    EXPECT_EQ(lines[2].colour, 2);
    EXPECT_TRUE(lines[2].bold);
    // A silent box drops CTS: the comms lamp of COM2 turns red.
    EXPECT_EQ(mainLamp(Lamp::Status_Comms), lampRed());
}

// The box ignores one "Q" and answers the next. The call then succeeds, and the log keeps the
// first miss and the retry but has no final error line.
TEST_F(VekCommandTest, StatusReplyToTheSecondRequestIsAccepted) {
    veksim::VekBox& box = found();
    box.faults().unansweredStatus = 1;
    EXPECT_EQ(Vek_Status(), 1);
    EXPECT_EQ(box.commandTexts(), QStringList({"Q", "Q"}));
    EXPECT_EQ(loggedTexts(), QStringList({"Vek Status: Vek did not respond to status request",
                                          "STATUS : Trying a second time for Vek status"}));
    EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
}

// Bytes left over from an earlier exchange would be taken for the status reply, so Vek_Status
// discards them before it sends "Q" and logs how many there were. The unread answer to "Y"
// supplies the six characters.
TEST_F(VekCommandTest, StaleBytesAreFlushedAndCountedBeforeAStatusRequest) {
    veksim::VekBox& box = found();
    linkState().CheckStatusAfterCommand = false;
    Vek_Command("Y");  // its reply stays unread
    EXPECT_EQ(Vek_Status(), 1);
    // Index 1, because the log line of the "Y" command itself comes first.
    EXPECT_EQ(itemOf(loggedTexts(), 1), "Vek Status : Comms buffer flushed of 6 characters");
    EXPECT_EQ(box.commandTexts(), QStringList({"Y", "Q"}));
}

// A line that held back what a box streamed while the program did not read (a run that fell
// behind): the driver keeps 4096 bytes, and as the program reads or discards them the rest passes
// on at once, ahead of what the box sends next. The box has stopped; it answers "Q" with its idle
// status, behind what the line still holds.
class HeldBackLine : public platform::SerialBackend {
  public:
    explicit HeldBackLine(int heldBytes) : held_(heldBytes) {}
    bool open(int) override { return true; }
    void close() override {}
    // Accepts whatever is sent but answers only the status request, with two bytes: the letter "Q"
    // and 0x91, the idle status of a Vek4. The answer is parked in reply_ and reaches the reader
    // only through passOn().
    bool write(const QByteArray& bytes) override {
        if (bytes == "Q\n") reply_ += QByteArray("Q") + char(0x91);
        return true;
    }
    // Asking for the count also moves held bytes on, so a reader that has just emptied the driver
    // finds it filled again at once.
    int bytesWaiting() override {
        passOn();
        return int(driver_.size());
    }
    int readByte() override {
        passOn();
        if (driver_.empty()) return -1;
        const int b = driver_.front();
        driver_.pop_front();
        return b;
    }
    // Discards just what the driver holds at this moment. held_ and reply_ stay, so one flush does
    // not empty the line: 12000 held bytes arrive as 4096, 4096 and 3808.
    void flush() override { driver_.clear(); }
    int cts() override { return 1; }
    bool setFlowOff() override { return true; }

  private:
    // Tops the driver up to 4096 bytes and lets the reply through only when nothing is held back
    // any more. This order keeps the answer to "Q" behind the old stream bytes, as on a real line.
    void passOn() {
        for (; held_ > 0 && driver_.size() < 4096; --held_) driver_.push_back(0x0E);
        if (held_ > 0) return;
        // The cast matters where char is signed: 0x91 would otherwise be stored as a negative
        // number instead of 145, and readByte() uses a negative value to say that nothing is
        // there.
        for (const char c : reply_) driver_.push_back(quint8(c));
        reply_.clear();
    }
    int held_;
    QByteArray reply_;
    std::deque<int> driver_;
};

// The stop of a stream ("X") waits for the line to pass on what it held back before the status
// request: the box's answer is then its own, and no problem is told of a box that did nothing
// wrong.
TEST_F(VekCommandTest, TheStopOfAStreamIsCheckedOnceTheLineHasPassedOnWhatItHeldBack) {
    platform::setSerialBackendFactory(
        [](int, const QString&) { return std::make_unique<HeldBackLine>(12000); });
    ASSERT_EQ(ComOpen("COM", 1, 115200, 8, 1, 1, 8192, 8192), 1);
    LinkState& link = linkState();
    // This line cannot answer a search, so the link state is filled in by hand as if a box had
    // been found. The expected status has to equal the 0x91 that the line sends back.
    link.VekPort = 1;
    link.VekModel = VekBoxModel::Vek4;
    link.VekExpectedStatus = 0x91;
    // Marks a stream as running, the condition under which the stop has to let the line run dry
    // before it asks for the status.
    link.StreamUnderWay = true;
    EXPECT_EQ(Vek_PowerOFF_Reset(), 1);
    ComClose(1);
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();
    const QStringList log = loggedTexts();
    // The success line must be the very first entry, so no complaint about the status may come
    // before it.
    EXPECT_EQ(log.first(), "Command X sent to Vek4 OK.") << log.join("|").toStdString();
    EXPECT_TRUE(log.contains("Vek powered down OK")) << log.join("|").toStdString();
}

// On COM3 the comms lamp stays green even though CTS is recorded as 0. The same silent box on COM2
// turns the lamp red in NoStatusReplyAfterTwoTries.
TEST_F(VekCommandTest, CommsLampOnHigherPortsIsGreenWhateverCts) {
    veksim::VekBox& box = found(BoxModel::Vek4, 3);
    box.faults().silent = true;
    Vek_Status();
    EXPECT_EQ(mainLamp(Lamp::Status_Comms), lampGreen());
    EXPECT_EQ(linkState().VekCTSState, 0);
}

// Each command in the lists is followed by its own "Q", and a last "Q" closes the routine: a reset
// is "X" twice, a stream stop "X" once. A power-down sends "X" and "P", and on a Vek4 also "ER0",
// which a Vek2Plus is not sent.
TEST_F(VekCommandTest, ResetStopAndPowerDownSendTheirCommands) {
    struct Case {
        BoxModel model;
        int (*routine)();
        QStringList sent;
        const char* logged;
    } cases[] = {
        {BoxModel::Vek4, Vek_Reset, {"X", "Q", "X", "Q", "Q"}, "Vek reset OK"},
        {BoxModel::Vek4, Vek_StopDataStream, {"X", "Q", "Q"}, "Vek data stream stopped OK"},
        {BoxModel::Vek4,
         Vek_PowerOFF_Reset,
         {"X", "Q", "P", "Q", "ER0", "Q", "Q"},
         "Vek powered down OK"},
        {BoxModel::Vek2Plus, Vek_PowerOFF_Reset, {"X", "Q", "P", "Q", "Q"}, "Vek powered down OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        platform::resetAllState();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        veksim::VekBox& box = found(c.model);
        // Tool power, current and data lamp start from values the routines must change; starting
        // from cleared values, the checks below would pass even if nothing was done.
        linkState().ToolPowerOn = true;
        decodedScan().ToolCurrent = 45;
        mainScreenLamps().setColour(Lamp::Status_Data, lampGreen());
        EXPECT_EQ(c.routine(), 1);
        EXPECT_EQ(box.commandTexts(), c.sent);
        EXPECT_EQ(lastOf(loggedTexts()), c.logged);
        // Compares the function pointer to pick the checks: the power-down clears tool power and
        // current, the two others turn the data and depth lamps grey.
        if (c.routine == Vek_PowerOFF_Reset) {
            EXPECT_FALSE(linkState().ToolPowerOn);
            EXPECT_EQ(decodedScan().ToolCurrent, 0.0f);
        } else {
            EXPECT_EQ(mainLamp(Lamp::Status_Data), lampGrey());
            EXPECT_EQ(mainLamp(Lamp::Status_Depth), lampGrey());
        }
    }
}

// The first hook runs on every power-down here, the second only in CalibTest mode. The list is not
// cleared in between, so the last comparison still holds the entry of the first call.
TEST_F(VekCommandTest, PowerDownRedrawsTheCurrentDisplays) {
    found();
    std::vector<QString> redrawn;
    linkScreenHooks().showVekCurrent = [&] { redrawn.push_back("IntroScreen"); };
    linkScreenHooks().showWorkbenchCurrent = [&] { redrawn.push_back("frmCalibTest"); };
    Vek_PowerOFF_Reset();
    EXPECT_EQ(redrawn, (std::vector<QString>{"IntroScreen"}));
    appState().ProgramMode = ProgramMode::CalibTest;
    Vek_PowerOFF_Reset();
    EXPECT_EQ(redrawn, (std::vector<QString>{"IntroScreen", "IntroScreen", "frmCalibTest"}));
}

TEST_F(VekCommandTest, FirmwareVersionsOfBoxAndTool) {
    veksim::BoxConfig c;
    c.tool.firmware = "MX-3.1";
    veksim::VekBox& box = ports.installBox(1, c);
    appState().VekComms = 1;
    Vek_Locate();
    EXPECT_EQ(linkState().VekFirmwareVersion, "V4.07");
    // Starts with a text of its own so that the test can tell an overwritten value from an
    // untouched one.
    QString version = "old";
    // An unpowered tool answers with one byte.
    EXPECT_EQ(Vek_ToolFirmwareVersion(version), 0);
    EXPECT_EQ(version, " ??");
    linkState().CheckStatusAfterCommand = false;
    Vek_Command("PA50");
    EXPECT_EQ(timed([&] { EXPECT_EQ(Vek_ToolFirmwareVersion(version), 1); }), 700);
    EXPECT_EQ(version, "MX-3.1");
    EXPECT_EQ(timed([&] { EXPECT_EQ(Vek_FirmwareVersion(version), 1); }), 200);
    EXPECT_EQ(version, "V4.07");
    // On silence the version is emptied, so the "V4.07" read just before cannot pass for a fresh
    // answer.
    box.faults().silent = true;
    EXPECT_EQ(Vek_FirmwareVersion(version), 0);
    EXPECT_EQ(version, "");
}

// The caller gives centimetres and gets box counts back. A Vek2Plus counts centimetres, a Vek4
// quarter centimetres, so 250 becomes 1000 and -1 becomes -4. Negative counts are sent as 24-bit
// values: 16777216 - 4 = 16777212. Reading back, -4 * 0.25 / 100 gives -0.01 m.
TEST_F(VekCommandTest, DepthReadAndPreset) {
    struct Case {
        BoxModel model;
        qint32 centimetres;
        QString sent;
        qint32 count;
        float metres;
    } cases[] = {
        {BoxModel::Vek2Plus, -1, "D16777215", -1, -0.01f},
        {BoxModel::Vek4, -1, "D16777212", -4, -0.01f},
        {BoxModel::Vek4, 250, "D1000", 1000, 2.5f},
        {BoxModel::Vek2Plus, 12345, "D12345", 12345, 123.45f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        platform::resetAllState();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        veksim::VekBox& box = found(c.model);
        // Passed by reference and used both ways: it goes in as centimetres and comes back as the
        // count sent to the box.
        qint32 count = c.centimetres;
        qint32 readBack = 0;
        int result = 0;
        EXPECT_EQ(timed([&] { result = Vek_SetDepth(count, readBack); }), 250);
        EXPECT_EQ(result, 1);
        // The same letter serves both directions: "D" with a number presets the depth, a bare "D"
        // reads it back for comparison.
        EXPECT_EQ(box.commandTexts(), QStringList({c.sent, "D"}));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(readBack, c.count);
        EXPECT_FLOAT_EQ(linkState().CurrentDepth, c.metres);

        qint32 read = 0;
        EXPECT_EQ(timed([&] { result = Vek_getdepth(read); }), 20);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(read, c.count);
    }
}

// A read without an answer leaves the caller's count alone, here 77. A preset without an answer
// reports the negated count as read back, -500 for 500, so the two values do not match.
TEST_F(VekCommandTest, DepthWithoutReply) {
    veksim::VekBox& box = found(BoxModel::Vek2Plus);
    box.faults().silent = true;
    qint32 count = 77;
    EXPECT_EQ(Vek_getdepth(count), 0);
    EXPECT_EQ(count, 77);
    qint32 readBack = 0;
    count = 500;
    linkState().CurrentDepth = 12.5f;
    EXPECT_EQ(Vek_SetDepth(count, readBack), 0);
    EXPECT_EQ(readBack, -500);
    // The last good depth stays, marked as not read afresh.
    EXPECT_EQ(linkState().CurrentDepth, 12.5f);
    EXPECT_TRUE(linkState().DepthReplyMissing);
}

// Three bytes, highest first, form a two's complement number. 0x800000 is 8388608, less 16777216
// gives -8388608; 0x7FFFFF is the largest positive count, 8388607. The preset command goes the
// other way, so -1 is written as 16777215.
TEST_F(VekCommandTest, DepthCountBytesAreSignedTwentyFourBits) {
    EXPECT_EQ(depthCountFromBytes(0xFF, 0xFF, 0xFF), -1);
    EXPECT_EQ(depthCountFromBytes(0x80, 0x00, 0x00), -8388608);
    // Scans carry the same count.
    EXPECT_EQ(scandecode::depthCount(0x80, 0x00, 0x00), -8388608);
    EXPECT_EQ(scandecode::depthCount(0x7F, 0xFF, 0xFF), 8388607);
    EXPECT_EQ(depthCountFromBytes(0x7F, 0xFF, 0xFF), 8388607);
    EXPECT_EQ(depthCountFromBytes(0x00, 0x01, 0x00), 256);
    EXPECT_EQ(depthPresetCommand(-1), "D16777215");
    EXPECT_EQ(depthPresetCommand(0), "D0");
}

// Without a depth factor there is no valid count, so the preset fails before anything reaches the
// line. The second half restores the factor, so that the size of the number alone causes the
// refusal.
TEST_F(VekCommandTest, PresetWithoutADepthFactorIsRefusedNotSent) {
    veksim::VekBox& box = found();
    equipmentState().CurrentWinchRec.DepthFactor = 0;
    qint32 count = 100;
    qint32 readBack = 5;
    EXPECT_EQ(Vek_SetDepth(count, readBack), 0);
    EXPECT_TRUE(box.commandTexts().isEmpty());
    EXPECT_EQ(lastOf(loggedTexts()),
              "Depth preset not sent to Vek - the winch has no depth factor");
    equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    // Far beyond 8388607, the largest count that fits into 24 signed bits, even before the Vek4's
    // four counts per centimetre are applied.
    count = 900000000;
    EXPECT_EQ(Vek_SetDepth(count, readBack), 0);
    EXPECT_TRUE(box.commandTexts().isEmpty());
}

TEST_F(VekCommandTest, DepthPollWithoutReplyKeepsTheLastDepthAndSaysSo) {
    veksim::VekBox& box = found(BoxModel::Vek2Plus);
    // A speed of 60 means one metre per second, so the 1500 ms wait brings the depth to about 1.5
    // m. The tolerance leaves room for one count of a centimetre.
    box.setWinchSpeed(60.0);
    Wait(1500);
    EXPECT_EQ(Vek_PollDepth(), 1);
    EXPECT_NEAR(linkState().CurrentDepth, 1.5, 0.011);
    const float last = linkState().CurrentDepth;

    box.faults().silent = true;
    // Polled twice without an answer, yet the notice is logged once: repeated misses must not fill
    // the log every second.
    EXPECT_EQ(Vek_PollDepth(), 0);
    EXPECT_EQ(Vek_PollDepth(), 0);
    EXPECT_EQ(linkState().CurrentDepth, last);
    EXPECT_TRUE(linkState().DepthReplyMissing);
    EXPECT_EQ(loggedTexts().count("No depth reply from Vek - the depth shown is the last one read"),
              1);
    EXPECT_EQ(mainLamp(Lamp::Status_Depth), lampRed());

    box.faults().silent = false;
    EXPECT_EQ(Vek_PollDepth(), 1);
    EXPECT_FALSE(linkState().DepthReplyMissing);
    // The winch kept running while the box was silent, so the first answered poll shows a greater
    // depth than the one that was kept.
    EXPECT_GT(linkState().CurrentDepth, last);
    // The lamp follows the latest poll: answered, it is no longer red, even where nothing blinks
    // it (the equipment window polls once).
    EXPECT_EQ(mainLamp(Lamp::Status_Depth), lampGrey());
}

// A timer's depth poll that fires inside a command's waits is refused, never mixed in.
TEST_F(VekCommandTest, CallsFromHandlersDuringAnExchangeAreRefused) {
    veksim::VekBox& box = found();
    int refused = 0;
    // The timer fires on the test clock, that is, inside the waits of the command below. Each
    // firing tries a depth read and a status request, and both must return 0.
    platform::Timer poll(
        [&] {
            qint32 count = 0;
            if (Vek_getdepth(count) == 0) ++refused;
            if (Vek_Status() == 0) ++refused;
        },
        100);
    poll.setEnabled(true);
    EXPECT_EQ(Vek_Command("TT50"), 1);
    poll.setEnabled(false);
    // The command waits 850 ms, enough for eight firings with two refusals each; 14 asks for seven
    // of them.
    EXPECT_GE(refused, 14);
    // Shows that the refused calls put nothing on the line, which would have mixed their bytes
    // with the reply to "TT50".
    EXPECT_EQ(box.commandTexts(), QStringList({"TT50", "Q"}));
}

TEST_F(VekCommandTest, OnlyStopsGoToTheBoxWhileAStreamRuns) {
    veksim::VekBox& box = found();
    linkState().CheckStatusAfterCommand = false;
    Vek_Command("V");
    ASSERT_TRUE(linkState().StreamUnderWay);
    clock().advance(20);  // the line carries the command to the box
    // Switched on again so that the refusal of "TT50" is seen with the normal setting; the stream
    // flag alone must be enough for it.
    linkState().CheckStatusAfterCommand = true;
    qint32 count = 0;
    EXPECT_EQ(Vek_PollDepth(), 0);
    EXPECT_FALSE(linkState().DepthReplyMissing);  // skipped, not missed
    EXPECT_EQ(Vek_getdepth(count), 0);
    EXPECT_EQ(Vek_Status(), 0);
    EXPECT_EQ(Vek_Command("TT50"), 0);
    EXPECT_EQ(lastOf(loggedTexts()), "Command TT50 not sent to Vek4 - the link is busy");
    EXPECT_EQ(box.commandTexts(), QStringList({"V"}));

    linkState().CheckStatusAfterCommand = false;
    // "X" is let through although a stream is running, and sending it clears the flag even without
    // a status check. Depth reads work again straight away.
    EXPECT_EQ(Vek_Command("X"), 1);
    EXPECT_FALSE(linkState().StreamUnderWay);
    EXPECT_EQ(Vek_getdepth(count), 1);
}

// Review mode and the close-down close the port without stopping the stream first.
TEST_F(VekCommandTest, AStreamEndsWithItsPort) {
    found();
    linkState().CheckStatusAfterCommand = false;
    Vek_Command("V");
    ASSERT_TRUE(linkState().StreamUnderWay);
    ComClose(linkState().VekPort);
    EXPECT_EQ(Vek_PollDepth(), 0);  // nothing to ask: the port is closed
    EXPECT_FALSE(linkState().StreamUnderWay);
    Vek_Locate();  // a new search finds the box and may talk to it again
    EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    qint32 count = 0;
    EXPECT_EQ(Vek_getdepth(count), 1);
}

// A command that could not be written to the line is a failure, with or without the status check.
TEST_F(VekCommandTest, CommandThatCannotBeSentIsAFailure) {
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        platform::resetAllState();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        found();
        // The port is closed behind the link state's back: port and model still name the box, so
        // the failure shows up only on writing.
        ComClose(linkState().VekPort);
        linkState().CheckStatusAfterCommand = checked;
        msgbox.expect(vbOK, "Problems sending this command to Vek > V");
        EXPECT_EQ(Vek_Command("V"), 0);
        // A "V" that never left must not count as a running stream, or later calls would be
        // refused for nothing.
        EXPECT_FALSE(linkState().StreamUnderWay);
        EXPECT_TRUE(loggedTexts().contains("Vek Command : Problem with sending chars to port 0"));
        EXPECT_FALSE(loggedTexts().contains("Command V sent to Vek4 OK."));
        // Only the beginning is compared, so the box name after "to " is left open for both
        // passes.
        EXPECT_TRUE(
            lastOf(loggedTexts()).startsWith("Above problems occurred after sending V to "));
    }
}

TEST_F(VekCommandTest, CallsOnAPortNeverOpenedFailCleanly) {
    ports.installSilentLine(1);
    // The port number is set by hand without a search, so nothing has opened COM1. The calls must
    // return 0 and leave the caller's count at 3.
    linkState().VekPort = 1;
    qint32 count = 3;
    QString version;
    EXPECT_EQ(Vek_getdepth(count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Vek_FirmwareVersion(version), 0);
    EXPECT_EQ(Vek_Status(), 0);
    EXPECT_TRUE(loggedTexts().contains("Vek Status : Problem with sending chars to port 0"));
    EXPECT_TRUE(loggedTexts().contains("Vek Status : Expected characters not rec'd"));
}

}  // namespace

// The poll of a standing or running winch: once a second the box is asked for its depth and the
// watcher told; switched off, it asks for nothing more.
TEST_F(VekCommandTest, TheDepthPollAsksOnceASecondUntilItIsSwitchedOff) {
    veksim::VekBox& box = found(BoxModel::Vek2Plus);
    box.setWinchSpeed(60.0);
    QList<float> shown;
    // Called after the poll has stored its result, so the depth read here is the new one.
    depthPoll().onPolled = [&] { shown << linkState().CurrentDepth; };
    setDepthPoll(true);
    ASSERT_TRUE(depthPollOn());
    // Polls come at 1, 2 and 3 seconds and none at the moment of switching on, so 3.5 seconds give
    // three values.
    Wait(3500);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_LT(shown[0], shown[1]);
    EXPECT_LT(shown[1], shown[2]);
    setDepthPoll(false);
    EXPECT_FALSE(depthPollOn());
    // Clears the "D" requests of the first part, so that whatever arrives in the next three
    // seconds would be a poll that had not stopped.
    box.clearCommands();
    Wait(3000);
    EXPECT_EQ(shown.size(), 3);
    EXPECT_TRUE(box.commandTexts().isEmpty());
}
