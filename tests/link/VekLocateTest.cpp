/*
 * Runs Vek_Locate against simulated ports that hold a box, stay silent or are in use, and checks
 * which ports and baud rates it tries and what it leaves in the link state, the link screen, the
 * log and the lamps. A search goes through the ports chosen by VekComms, each at 9600 and then
 * 115200 baud, and may repeat the round; it ends with the port open and the model set, or with the
 * port closed and no model. Search state is global, so tests that loop over cases reset it first.
 * The last test checks the window shown when no box was found.
 */
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "core/AppState.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/VekFunctions.h"
#include "link/frmNoVekFound.h"
#include "platform/SerialPort.h"

using veksim::BoxModel;

namespace {

class VekLocateTest : public LinkTest {};

// COM1 is silent, so the search has to try both rates there and move on. The status byte tells the
// models apart, 129 for a Vek2Plus and 145 for a Vek4, and with the model come the depth scale and
// the layout of the interface frame.
TEST_F(VekLocateTest, FindsEitherModelAtEitherBaudRateOnTheSecondPort) {
    struct Case {
        BoxModel model;
        int baud;
        const char* name;
        int status;
        double scale;
        const char* shown;
    } cases[] = {
        {BoxModel::Vek2Plus, 9600, "Vek2Plus", 129, 1.0, " Vek2Plus on COM2   (Firmware V2.14)"},
        {BoxModel::Vek2Plus, 115200, "Vek2Plus", 129, 1.0, " Vek2Plus on COM2   (Firmware V2.14)"},
        {BoxModel::Vek4, 9600, "Vek4", 145, 0.25, " Vek4 on COM2   (Firmware V4.07)"},
        {BoxModel::Vek4, 115200, "Vek4", 145, 0.25, " Vek4 on COM2   (Firmware V4.07)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.baud));
        platform::resetAllState();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        ports.installSilentLine(1);
        veksim::VekBox& box = boxOn(2, c.model, c.baud);

        // The return value is 0 although a box is found, so the outcome has to be read from the
        // link state.
        EXPECT_EQ(Vek_Locate(), 0);

        const LinkState& s = linkState();
        EXPECT_EQ(vekModelName(s), c.name);
        EXPECT_EQ(s.VekPort, 2);
        EXPECT_EQ(s.VekBaudRate, c.baud);
        EXPECT_EQ(s.VekExpectedStatus, c.status);
        EXPECT_EQ(s.VekLastStatus, c.status);
        EXPECT_EQ(s.DepthCountScale, c.scale);
        EXPECT_TRUE(platform::serialPortIsOpen(2));
        // Only the port of the box found stays open; the one tried before it has been closed
        // again.
        EXPECT_FALSE(platform::serialPortIsOpen(1));
        EXPECT_EQ(ports.opensOf(1), (std::vector<int>{9600, 115200}));
        EXPECT_EQ(linkScreen().StatusText, c.shown);
        EXPECT_EQ(linkScreen().StatusPicture, "VekOK");
        EXPECT_EQ(linkScreen().ProgressBar1, 0);
        // The log line is built from the screen text: mid(1) drops the leading blank and " on"
        // grows to " activated on", giving for instance "Vek4 activated on COM2   (Firmware
        // V4.07)".
        EXPECT_TRUE(
            loggedTexts().contains(QString(c.shown).mid(1).replace(" on", " activated on")));
        // The probe at the box's own rate: "X" twice, "Q", then the firmware.
        EXPECT_EQ(box.commandTexts(), QStringList({"X", "X", "Q", "Y"}));
        const bool vek4 = c.model == BoxModel::Vek4;
        EXPECT_EQ(linkScreen().Interface.caption, vek4 ? "Interface Vek4" : "Interface Vek2+");
        EXPECT_EQ(linkScreen().Interface.heightTwips, vek4 ? 1095 : 855);
        EXPECT_EQ(linkScreen().Interface.voltageShown, vek4);
        EXPECT_FALSE(linkScreen().Interface.tensionShown);
        // The logging frame sits 75 twips below the interface frame, so a start of 1000 gives 2170
        // for a Vek4 and 1930 for a Vek2Plus.
        EXPECT_EQ(linkScreen().loggingFrameTop(1000), 1000 + (vek4 ? 1095 : 855) + 75);
    }
}

// Compares the whole log, so an added, missing or reordered line fails. A box at 115200 baud does
// not answer at 9600, which is why COM2 first returns 0 characters and then the 2 of its status
// reply.
TEST_F(VekLocateTest, LogsEachStepOfAProbe) {
    ports.installSilentLine(1);
    boxOn(2, BoxModel::Vek4, 115200);
    Vek_Locate();
    const QStringList expected = {
        "Port COM1 opened OK at 9600 baud",
        "Buffer returned 0 characters",
        "Port COM1 opened OK at 115200 baud",
        "Buffer returned 0 characters",
        "Port COM2 opened OK at 9600 baud",
        "Buffer returned 0 characters",
        "Port COM2 opened OK at 115200 baud",
        "Buffer returned 2 characters",
        "Status value 145",
        "Vek4 activated on COM2   (Firmware V4.07)",
    };
    EXPECT_EQ(loggedTexts(), expected);
    for (const auto& l : loggedLines()) EXPECT_EQ(l.colour, 0) << l.text.toStdString();
}

TEST_F(VekLocateTest, SilentBoxIsReportedAfterTwoPassesAndThePortIsLeftClosed) {
    veksim::VekBox& box = boxOn(2);
    box.faults().silent = true;
    ports.installSilentLine(1);
    // Starts with 0 and takes a value only when it differs from the last, because onChanged also
    // fires for changes that leave the bar alone.
    std::vector<float> progress{0.0f};
    linkScreen().onChanged = [&] {
        if (progress.empty() || progress.back() != linkScreen().ProgressBar1)
            progress.push_back(linkScreen().ProgressBar1);
    };
    const qint64 t0 = clock().elapsedMs();

    Vek_Locate();

    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    // The port number is left at the last port tried, so it says nothing about a box being there;
    // the model does.
    EXPECT_EQ(linkState().VekPort, 2);
    EXPECT_FALSE(platform::serialPortIsOpen(2));
    // Two passes over both rates. The same happens on COM1, which makes eight failed attempts in
    // all.
    EXPECT_EQ(ports.opensOf(2), (std::vector<int>{9600, 115200, 9600, 115200}));
    EXPECT_EQ(linkScreen().StatusText, "No Vek device found on COM1 or COM2 ");
    EXPECT_EQ(linkScreen().StatusPicture, "VeknotOK");
    const auto lines = loggedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lastOf(lines).text, "No Vek device found on COM1 or COM2");
    EXPECT_TRUE(lastOf(lines).bold);
    EXPECT_EQ(lastOf(lines).colour, 2);
    EXPECT_TRUE(loggedTexts().contains("Closing comms port COM2  standby .."));
    // The bar rises a step per failed attempt and stays below 100, then drops to 0.
    ASSERT_EQ(progress.size(), 11u);
    EXPECT_FLOAT_EQ(progress[1], 10.0f);
    // Entry 1 is the starting 10, and entries 2 to 9 add one step per failed attempt. Two ports,
    // two rates and 2.01 instead of 2 passes make the divisor 8.04, so the eighth step ends at
    // about 99.55 and not at 100.
    EXPECT_NEAR(progress[9], 10 + 8 * 90 / (2 * 2 * 2.01), 1e-4);
    EXPECT_LT(progress[9], 100.0f);
    EXPECT_EQ(progress[10], 0.0f);
    // Eight probes of 500 ms, four port changes of 50 ms, one close of 500 ms between passes.
    EXPECT_GE(clock().elapsedMs() - t0, 8 * 500 + 4 * 50 + 500);
}

// The digits of the setting name the ports: 12 means COM1 and COM2, 34 means COM3 and COM4, 3
// means COM3 alone. A value outside these, such as 7, falls back to COM1 and COM2.
TEST_F(VekLocateTest, PortsAndMessageFollowTheSearchSetting) {
    struct Case {
        int vekComms;
        std::vector<int> tried;
        const char* message;
    } cases[] = {
        {12, {1, 2}, "No Vek device found on COM1 or COM2"},
        {34, {3, 4}, "No Vek device found on COM3 or COM4"},
        {3, {3}, "No Vek device found on COM3"},
        {7, {1, 2}, "No Vek device found on COM1 or COM2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vekComms);
        platform::resetAllState();
        // All four ports are installed as in use, so opening fails at once but is still counted,
        // and a port that should not be tried would show up too.
        for (int p = 1; p <= 4; ++p) ports.installBusyLine(p);
        appState().VekComms = qint16(c.vekComms);
        // One pass, so a port in the search is opened exactly twice, once per baud rate.
        linkState().VekSearchPasses = 1;
        Vek_Locate();
        for (int p = 1; p <= 4; ++p) {
            const bool tried = std::find(c.tried.begin(), c.tried.end(), p) != c.tried.end();
            EXPECT_EQ(ports.opensOf(p).size(), tried ? 2u : 0u) << "COM" << p;
            ports.installBusyLine(p);  // forget the opens
        }
        const QString firstPort = QString::number(c.tried.front());
        EXPECT_EQ(firstOf(loggedTexts()),
                  "Problems opening COM" + firstPort + " port at 9600 - may be in use");
        EXPECT_TRUE(firstOf(loggedLines()).bold);
        EXPECT_EQ(lastOf(loggedTexts()), c.message);
    }
}

// A status reply has two bytes. With one byte there is no status to read, so the value is logged
// as -1 and the search goes on as if no box were there.
TEST_F(VekLocateTest, ProbeReplyOfOneByteFindsNoBox) {
    veksim::VekBox& box = boxOn(1);
    box.faults().shortStatus = true;
    appState().VekComms = 1;
    linkState().VekSearchPasses = 1;
    Vek_Locate();
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    EXPECT_TRUE(loggedTexts().contains("Buffer returned 1 characters"));
    EXPECT_TRUE(loggedTexts().contains("Status value -1"));
    EXPECT_EQ(lastOf(loggedTexts()), "No Vek device found on COM1");
}

TEST_F(VekLocateTest, SearchSwitchedOffTouchesNoPort) {
    boxOn(1);
    appState().VekSearch = false;
    // Values from an earlier find. A search that is switched off must still clear them, or the
    // program would go on as if the box were connected.
    linkState().VekLastStatus = 145;
    linkState().VekModel = VekBoxModel::Vek4;
    Vek_Locate();
    EXPECT_TRUE(ports.opensOf(1).empty());
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    EXPECT_EQ(linkState().VekLastStatus, -1);
    EXPECT_EQ(linkScreen().StatusText, " Vek search cancelled by user");
    EXPECT_TRUE(loggedTexts().isEmpty());
}

TEST_F(VekLocateTest, NextSearchClosesThePortOfTheBoxFoundBefore) {
    boxOn(1);
    Vek_Locate();
    ASSERT_EQ(linkState().VekPort, 1);
    ASSERT_TRUE(platform::serialPortIsOpen(1));
    // The box found a moment ago falls silent and COM2 has none, so the second search must first
    // give up the open COM1 and then end without a box.
    ports.box(1).faults().silent = true;
    ports.installSilentLine(2);
    Vek_Locate();
    EXPECT_TRUE(loggedTexts().contains("Closing comms port COM1  standby .."));
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    EXPECT_FALSE(platform::serialPortIsOpen(1));
}

// The lamps are lit by hand before a search that fails. Comms and Vek turn red since the box is
// missing, while the data lamp goes grey, as there is nothing to report on.
TEST_F(VekLocateTest, AFailedSearchPutsOutTheLampsABoxFoundBeforeLit) {
    boxOn(1).faults().shortStatus = true;
    // Lit by a box that answered before.
    for (Lamp lamp : {Lamp::Status_Comms, Lamp::Status_Vek, Lamp::Status_Data})
        mainScreenLamps().setColour(lamp, lampGreen());
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::None);
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampRed());
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Comms), lampRed());
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Data), lampGrey());
}

TEST_F(VekLocateTest, AFailedSearchKeepsTheStatusTheBoxAnswered) {
    // A box found before, then searched for again when it answers with an error bit, or not at
    // all: the status stays as the probe read it, and none is known when nothing answered.
    struct Case {
        const char* name;
        int bits;
        bool silent;
        int kept;
    } cases[] = {
        {"error bit", 0x02, false, 145 | 0x02},
        {"no answer", 0, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::resetAllState();
        appState().VekComms = 1;
        veksim::VekBox& box = boxOn(1);
        Vek_Locate();
        // Makes sure the first search really stored 145; otherwise the second could not show what
        // it keeps or replaces.
        ASSERT_EQ(linkState().VekLastStatus, 145);
        box.faults().statusBits = c.bits;
        box.faults().silent = c.silent;
        Vek_Locate();
        EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
        // With the error bit the probe reads 145 | 0x02 = 147 and that value stays although the
        // model is dropped. Without an answer the old 145 is replaced by -1.
        EXPECT_EQ(linkState().VekLastStatus, c.kept);
        // The status line is logged only when something came back, so the silent case must have no
        // "Status value -1", unlike a reply of one byte.
        EXPECT_EQ(loggedTexts().contains("Status value " + QString::number(c.kept)), !c.silent);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampRed());
    }
}

TEST_F(VekLocateTest, BannerAndPointerDuringTheSearch) {
    boxOn(1);
    QStringList banners;
    // The two texts are joined with a bar to make empty ones visible: "Searching for Vek|" is the
    // banner going up, "|" the call with two empty texts that clears it.
    linkScreenHooks().showinformation = [&](const QString& a, const QString& b) {
        banners << a + "|" + b;
    };
    bool hourglassSeen = false;
    // Collected with |= while the search runs, because the pointer is back to normal by the time
    // Vek_Locate returns.
    linkScreen().onChanged = [&] { hourglassSeen |= linkScreen().Hourglass; };
    Vek_Locate();
    EXPECT_EQ(banners, QStringList({"Searching for Vek|", "|"}));
    EXPECT_TRUE(hourglassSeen);
    EXPECT_FALSE(linkScreen().Hourglass);
}

TEST_F(VekLocateTest, NoBoxWindowHasItsFixedSizeTextsAndButtons) {
    frmNoVekFound& w = frmNoVekFound::instance();
    EXPECT_EQ(w.width(), 333);
    EXPECT_EQ(w.height(), 249);
    EXPECT_TRUE(w.windowTitle().isEmpty());
    EXPECT_EQ(w.lbcheck->text(), "Check the following :");
    EXPECT_EQ(w.lbpower->text(), "1. Vek power is turned ON");
    EXPECT_EQ(w.lbcable->text(), "2. Serial cable connected");
    EXPECT_EQ(w.lbsearch->text(), "3. Vek search is enabled in Setup menu");
    EXPECT_EQ(w.comretry->text(), "Retry");
    EXPECT_EQ(w.comclose->text(), "Close");
    EXPECT_LT(w.comretry->x(), w.comclose->x());
    // The window is a shared instance, so it is unloaded once the checks are done; w is not used
    // after this.
    frmNoVekFound::unload();
}

}  // namespace
