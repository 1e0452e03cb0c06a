#include <gtest/gtest.h>

#include <cmath>

#include "Bytes.h"

#include "SimOptions.h"
#include "VekBox.h"

using namespace veksim;

namespace {

// A host on the line: sends a command at a time and collects what arrives.
struct Host {
    explicit Host(BoxConfig config = {}) : box(std::move(config)) {}
    QByteArray ask(const QString& command, qint64 at, int waitMs = 300, int baud = 9600) {
        received += box.advanceTo(at);
        received.clear();
        box.hostSends((command + "\n").toLatin1(), at, baud);
        return box.advanceTo(at + waitMs);
    }
    VekBox box;
    QByteArray received;
};

BoxConfig configOf(BoxModel model) {
    BoxConfig c;
    c.model = model;
    return c;
}

TEST(VekBox, AnswersStatusFirmwareAndDepthAsItsModel) {
    for (BoxModel m : {BoxModel::Vek2Plus, BoxModel::Vek4}) {
        SCOPED_TRACE(modelName(m));
        Host h(configOf(m));
        EXPECT_EQ(h.ask("Q", 0), bytes({'Q', idleStatus(m)}));
        EXPECT_EQ(h.ask("Y", 1000),
                  m == BoxModel::Vek4 ? QByteArray("YV4.07") : QByteArray("YV2.14"));
        EXPECT_EQ(h.ask("D", 2000, 20), bytes({'D', 0, 0, 0}));
        // An unpowered tool has nothing to say.
        EXPECT_EQ(h.ask("y", 3000), QByteArray("y"));
        EXPECT_EQ(h.box.commandTexts(), QStringList({"Q", "Y", "D", "y"}));
        ASSERT_GE(h.box.commands().size(), 2u);
        EXPECT_EQ(h.box.commands()[1].atMs, 1000 + 3);  // two bytes at 9600 baud
    }
}

TEST(VekBox, RepliesTakeTheLineTimeOfTheirBytes) {
    Host h;
    EXPECT_TRUE(h.ask("Q", 0, 4).isEmpty());
    EXPECT_EQ(h.box.advanceTo(6), bytes({'Q', 0x91}));
    BoxConfig fast;
    fast.baud = 115200;
    Host f(fast);
    EXPECT_EQ(f.ask("Q", 0, 2, 115200).size(), 2);
}

TEST(VekBox, HostAtAnotherBaudRateIsNotUnderstood) {
    BoxConfig c;
    c.baud = 115200;
    Host h(c);
    EXPECT_TRUE(h.ask("Q", 0, 300, 9600).isEmpty());
    EXPECT_TRUE(h.box.commands().empty());
    EXPECT_EQ(h.ask("Q", 1000, 300, 115200).size(), 2);
}

TEST(VekBox, StatusRepliesCarryFaultAndCommandErrorBits) {
    BoxConfig c = configOf(BoxModel::Vek2Plus);
    c.faults.statusBits = NoBlock;
    Host h(c);
    EXPECT_EQ(h.ask("Q", 0), bytes({'Q', 0x83}));
    h.box.faults().statusBits = 0;
    h.ask("HELLO", 1000);
    EXPECT_EQ(h.ask("Q", 2000), bytes({'Q', 0x81 | CommandError}));
    EXPECT_EQ(h.ask("Q", 3000), bytes({'Q', 0x81}));  // reported once
}

TEST(VekBox, SilentBoxHearsButNeverAnswers) {
    BoxConfig c;
    c.faults.silent = true;
    Host h(c);
    EXPECT_TRUE(h.ask("Q", 0).isEmpty());
    EXPECT_EQ(h.box.commandTexts(), QStringList({"Q"}));
}

TEST(VekBox, DepthPresetWrapsAtTwentyFourBits) {
    Host h(configOf(BoxModel::Vek2Plus));
    h.ask("D16777215", 0);
    EXPECT_EQ(h.box.depthCount(), -1);
    EXPECT_EQ(h.ask("D", 1000, 20), bytes({'D', 0xFF, 0xFF, 0xFF}));
    h.ask("D1500", 2000);
    EXPECT_EQ(h.ask("D", 3000, 20), bytes({'D', 0, 0x05, 0xDC}));
}

TEST(VekBox, WinchMovesTheDepthCounterByTheModelsScale) {
    for (BoxModel m : {BoxModel::Vek2Plus, BoxModel::Vek4}) {
        BoxConfig c = configOf(m);
        c.winchSpeed = 6.0;  // 10 cm a second
        VekBox box(c);
        box.advanceTo(10000);
        EXPECT_DOUBLE_EQ(box.depthMetres(), 1.0);
        EXPECT_EQ(box.depthCount(), m == BoxModel::Vek2Plus ? 100 : 400);
        box.setWinchSpeed(-60.0);
        box.advanceTo(20000);
        EXPECT_DOUBLE_EQ(box.depthMetres(), 0.0);  // stops at the surface
    }
}

TEST(VekBox, TimeSampledStreamSendsAFrameEachIntervalUntilStopped) {
    BoxConfig c;
    Host h(c);
    h.ask("PA50", 0);
    h.ask("TT50", 1000);
    EXPECT_TRUE(h.ask("V", 2000, 500).isEmpty());  // the first scan comes one interval later
    QByteArray first = h.box.advanceTo(2600);
    ASSERT_EQ(first.size(), 15);
    EXPECT_EQ(quint8(first[0]), 14);
    EXPECT_EQ(first.mid(4, 2), bytes({0x13, 0x88}));  // 5000 x 0.0001 s
    EXPECT_EQ(quint8(first[8]), 0x91);
    EXPECT_EQ(first.mid(13, 2), bytes({0, 82}));  // 45 mA in 0.55 mA steps
    EXPECT_EQ(h.box.advanceTo(5100).size(), 15 * 5);
    h.ask("X", 5100, 2000);
    EXPECT_TRUE(h.box.advanceTo(9000).isEmpty());
    EXPECT_FALSE(h.box.streaming());
}

TEST(VekBox, DepthSampledStreamFollowsTheWinchInItsDirection) {
    BoxConfig c = configOf(BoxModel::Vek2Plus);
    c.winchSpeed = 6.0;
    Host h(c);
    h.ask("TD+5", 0);
    h.ask("V", 1000, 0);
    // 5 cm at 10 cm a second: a scan every half second.
    EXPECT_EQ(h.box.advanceTo(3020).size(), 4 * 10);
    h.ask("X", 3020);
    h.ask("TD-5", 4000);
    h.ask("V", 5000, 3000);
    EXPECT_EQ(h.box.framesSent(), 0);
}

TEST(VekBox, SingleScanAnswersAtOnce) {
    Host h(configOf(BoxModel::Vek4));
    h.ask("PA50", 0);
    QByteArray r = h.ask("U", 1000, 100);
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(r.mid(7, 2), bytes({0, 82}));
}

TEST(VekBox, SonicStreamSendsFullFramesUntilHaltedOrReset) {
    Host h;
    h.ask("#Sp,200,100,3,3,1000", 0);
    EXPECT_EQ(h.box.sonicSampleCount(), 1000);
    h.ask("#Sa", 1000, 0);
    // At 9600 baud a frame takes over three seconds on the line; the box queues them in order.
    EXPECT_EQ(h.box.advanceTo(5200).size(), 3024);
    h.ask("#Sh", 5200, 20);
    EXPECT_FALSE(h.box.streaming());
    h.ask("#Sa", 6000, 20);
    EXPECT_TRUE(h.box.streaming());
    h.ask("X", 6500, 20);
    EXPECT_FALSE(h.box.streaming());
    ASSERT_FALSE(h.box.commandTexts().isEmpty());
    EXPECT_EQ(h.box.commandTexts().last(), "X");
}

TEST(VekBox, SonicShotsTheLineCannotCarryAreDroppedNotQueued) {
    Host h;
    h.ask("#Sp,200,100,3,3,1000", 0);
    h.ask("#Sa", 1000, 0);
    // The tool fires every second; a frame needs 3.15 s of line at 9600 baud.
    h.box.advanceTo(12000);
    const std::vector<SentSonicFrame>& sent = h.box.sonicFramesSent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].number, 1);
    EXPECT_EQ(sent[1].number, 5);
    EXPECT_EQ(sent[2].number, 9);
    // Each frame's time step is the time since the frame sent before it, the dropped shots in it.
    EXPECT_EQ(sent[0].timeStep, 10000);
    EXPECT_EQ(sent[1].timeStep, 40000);
    EXPECT_EQ(sent[2].timeStep, 40000);
    // Halted: only the frame on the line ends, within one frame's time.
    h.ask("#Sh", 12000, 0);
    h.box.advanceTo(12000 + 3200);
    EXPECT_TRUE(h.box.advanceTo(40000).isEmpty());
}

TEST(VekBox, AResetCutsTheFrameOnTheLineSoTheNextAnswerComesAtOnce) {
    // The end of a sonic run at 9600 baud: "#Sh" halts the shots while a frame of 3.15 s is on
    // the line; the power-down's "X" and status request follow within a second.
    Host h;
    h.ask("#Sp,200,100,3,3,1000", 0);
    h.ask("#Sa", 1000, 0);  // heard at 1005: the first shot at 2005
    // The frame's bytes reach the host piece by piece; "X", heard at 3003, cuts it: the 958 bytes
    // that left in 998 ms at 960 bytes a second, no more.
    QByteArray frame = h.box.advanceTo(2500);
    h.box.hostSends("#Sh\n", 2500, 9600);
    frame += h.box.advanceTo(3000);
    h.box.hostSends("X\n", 3000, 9600);
    frame += h.box.advanceTo(3250);
    EXPECT_EQ(frame.size(), 958);
    EXPECT_EQ(h.ask("Q", 4000, 10), bytes({'Q', 0x91}));
    EXPECT_TRUE(h.box.advanceTo(10000).isEmpty());
    EXPECT_EQ(h.box.sonicFramesSent().size(), 1u);
}

TEST(VekBox, DataFramesSentAreToldWithTheirDepthAndTime) {
    BoxConfig c = configOf(BoxModel::Vek2Plus);
    c.startDepth = 10.0;
    Host h(c);
    h.ask("TT50", 0);
    h.ask("V", 1000, 0);
    h.box.advanceTo(2600);
    const std::vector<SentDataFrame>& sent = h.box.dataFramesSent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_GE(sent[0].sentMs, 1500);
    EXPECT_LT(sent[0].sentMs, 1510);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].number, int(i) + 1);
        EXPECT_EQ(sent[i].depthCount, 1000);
        // Each half second after "V" reached the box (its two bytes take some 2 ms).
        EXPECT_EQ(sent[i].sentMs - sent[0].sentMs, 500 * qint64(i));
    }
}

// Where the faulty frames go wrong, as a reader polling the port would see it.
TEST(VekBox, FaultsShapeTheFramesFromTheChosenFrameOn) {
    struct Case {
        const char* name;
        void (*set)(Faults&);
        std::vector<int> chunks;  // sizes of what arrives, frame by frame, for frames 1 and 2
    } cases[] = {
        {"whole", [](Faults&) {}, {15, 15}},
        {"split", [](Faults& f) { f.splitGapMs = 30; }, {7, 8, 7, 8}},
        {"extra at start", [](Faults& f) { f.extraAtStart = 3; }, {18, 18}},
        {"extra while awaited", [](Faults& f) { f.extraWhileAwaited = 20; }, {7, 28, 7, 28}},
        {"missing tail", [](Faults& f) { f.missingTail = 2; }, {13, 13}},
        {"empty frames", [](Faults& f) { f.emptyFrames = true; }, {1, 1}},
        {"wrong channels", [](Faults& f) { f.channelDelta = 2; }, {19, 19}},
        {"stream stops", [](Faults& f) { f.streamStops = true; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxConfig config;
        config.baud = 115200;
        config.faults.fromFrame = 1;
        c.set(config.faults);
        VekBox box(config);
        box.hostSends("TT50\nV\n", 0, 115200);
        std::vector<int> sizes;
        for (qint64 t = 1; t <= 1400; ++t) {
            QByteArray got = box.advanceTo(t);
            if (!got.isEmpty()) sizes.push_back(int(got.size()));
        }
        EXPECT_EQ(sizes, c.chunks);
    }
}

TEST(VekBox, FrameStatusAndCurrentFaults) {
    BoxConfig config;
    config.faults.fromFrame = 2;
    config.faults.frameStatus = 0x95;
    config.faults.currentMa = 330.0;
    VekBox box(config);
    box.hostSends("PA50\nV\n", 0, 9600);
    QByteArray first = box.advanceTo(600);
    QByteArray second = box.advanceTo(1100);
    ASSERT_EQ(first.size(), 15);
    ASSERT_EQ(second.size(), 15);
    EXPECT_EQ(quint8(first[8]), 0x91);
    EXPECT_EQ(quint8(second[8]), 0x95);
    // The current fault holds whenever the tool is powered.
    EXPECT_EQ(second.mid(13, 2), bytes({0x02, 0x58}));  // 600 x 0.55 = 330 mA
}

// The count word of channel c (from 0) of a Vek4 data frame (length byte, depth 3, time 2, then
// the channels).
int channelCountOf(const QByteArray& frame, int c) {
    return (quint8(frame[6 + 2 * c]) << 8) | quint8(frame[7 + 2 * c]);
}

TEST(VekBox, BenchCountsAlternateAboutTheirRateAndFollowTheDiscriminatorPlateau) {
    BoxConfig c;
    c.tool = ToolSpec::counting("K999", 3);
    c.benchCounts = {1200, 800};
    Host h(c);
    h.ask("PA50", 0);
    h.ask("TT50", 500);
    h.ask("V", 1000, 0);
    const QByteArray frames = h.box.advanceTo(2100);  // two scans of half a second
    const int size = 1 + quint8(frames[0]);
    ASSERT_EQ(frames.size(), 2 * size);
    EXPECT_EQ(channelCountOf(frames, 0), 606);  // 1212 a second for 0.5 s
    EXPECT_EQ(channelCountOf(frames, 1), 404);
    EXPECT_EQ(channelCountOf(frames.mid(size), 0), 594);  // 1 % below
    EXPECT_EQ(channelCountOf(frames.mid(size), 1), 396);
    h.ask("X", 2100);
    h.box.setBenchCounts({1000});
    struct Case {
        const char* command;
        int threshold;
        double factor;
    };
    qint64 at = 3000;
    for (const Case& k : {Case{"!5,5", 5, 1.0 + 3.0 * 25 / 30}, Case{"!29,29", 29, 1.1},
                          Case{"!30,30", 30, 1.0}, Case{"!254,254", 254, 1.0}}) {
        EXPECT_NEAR(discriminatorFactor(k.threshold), k.factor, 1e-9) << k.command;
        h.ask(k.command, at += 1000);
        EXPECT_EQ(h.box.threshold(), k.threshold);
        // The stream's last scan was its second: 1 % below the rate.
        EXPECT_EQ(h.box.currentScan(10000).channels[0], quint16(std::lround(990 * k.factor)))
            << k.command;
    }
    EXPECT_EQ(discriminatorFactor(-1), 1.0);  // no level sent yet
}

TEST(SimOptions, ReadsTheCommandLine) {
    SimOptions o;
    EXPECT_EQ(parseOptions({}, o), "");
    EXPECT_EQ(o.box.model, BoxModel::Vek4);
    EXPECT_EQ(o.box.tool.channels.size(), 1u);
    EXPECT_EQ(
        parseOptions({"--model", "Vek2Plus", "--baud", "115200", "--speed", "-9", "--channels", "3",
                      "--fault", "split=40", "--fault", "error-bits=0x42", "--fault",
                      "unanswered-depth=2", "--fault-from", "5", "--quiet", "--frames"},
                     o),
        "");
    EXPECT_EQ(o.box.model, BoxModel::Vek2Plus);
    EXPECT_EQ(o.box.baud, 115200);
    EXPECT_EQ(o.box.winchSpeed, -9.0);
    EXPECT_EQ(o.box.tool.channels.size(), 3u);
    EXPECT_EQ(o.box.faults.splitGapMs, 40);
    EXPECT_EQ(o.box.faults.statusBits, 0x42);
    EXPECT_EQ(o.box.faults.unansweredDepth, 2);
    EXPECT_EQ(o.box.faults.fromFrame, 5);
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.frames);
    EXPECT_EQ(parseOptions({"--counts", "1200,800,4400"}, o), "");
    EXPECT_EQ(o.box.benchCounts, (std::vector<double>{1200, 800, 4400}));
    std::vector<double> typed;
    EXPECT_TRUE(benchCountsFromLine(" counts 5,6 ", typed));
    EXPECT_EQ(typed, (std::vector<double>{5, 6}));
    EXPECT_FALSE(benchCountsFromLine("counts 5,x", typed));
    EXPECT_FALSE(benchCountsFromLine("stop", typed));
    for (QStringList bad : {QStringList{"--model", "Vek3"}, QStringList{"--fault", "wobble"},
                            QStringList{"--counts", "1,-2"}, QStringList{"--counts", ""},
                            QStringList{"--baud"}, QStringList{"--fault", "status"}}) {
        SimOptions x;
        EXPECT_NE(parseOptions(bad, x), "") << bad.join(' ').toStdString();
    }
}

// The simulated hole ends 2000 m down: a tool asked to start below it used to start at the bottom
// instead, every depth it sent 2000 m, without a word. It is refused, naming the bottom, and
// --bottom gives a deeper hole, where the tool starts and goes down as asked.
TEST(SimOptions, AToolStartedBelowTheHolesBottomIsRefusedAndABottomCanBeGiven) {
    SimOptions o;
    EXPECT_EQ(parseOptions({"--depth", "2400"}, o),
              "--depth 2400 is below the hole's bottom at 2000 m (--bottom sets it)");
    SimOptions deep;
    ASSERT_EQ(parseOptions({"--bottom", "3000", "--depth", "2400", "--speed", "6"}, deep), "");
    VekBox box(deep.box);
    EXPECT_DOUBLE_EQ(box.depthMetres(), 2400.0);
    box.advanceTo(10000);
    EXPECT_DOUBLE_EQ(box.depthMetres(), 2401.0);
}

TEST(SimOptions, ALineOnStandardInputStopsOrRestartsTheWinch) {
    struct Case {
        const char* line;
        double current;
        bool understood;
        double speed;
    };
    for (const Case& c :
         {Case{"stop", 6, true, 0}, Case{"go", 0, true, 6}, Case{"", 6, true, 0},
          Case{"", 0, true, 6}, Case{" -9.5 ", 6, true, -9.5}, Case{"STOP", 6, true, 0},
          Case{"faster", 6, false, 0}, Case{"nan", 6, false, 0}}) {
        double out = 0;
        EXPECT_EQ(winchSpeedFromLine(c.line, c.current, 6, out), c.understood) << c.line;
        if (c.understood) {
            EXPECT_EQ(out, c.speed) << c.line;
        }
    }
}

}  // namespace
