// The sonic tool's frames taken off the line: each rule of SonicStream as a row of a table (the
// bytes a line brings, the frames taken as they come and at the stream's end), and the marks of
// frames read a byte or more off.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "VekFrames.h"
#include "link/SonicStream.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"
#include "support/RunWorld.h"
#include "support/TarvikTest.h"

namespace {

// One shot of the simulated tool: its waveforms, and the box's fields given.
struct Shot {
    qint32 depth = 8000;  // 20 m on a Vek4
    quint16 timeStep = 10000;
    int status = 0x91;
    quint16 voltage = 1237;  // 60 V
    quint16 current = 109;   // 60 mA
    quint16 aux = 0;
};

QByteArray frameOf(const Shot& shot, int samples = 1000) {
    veksim::SonicScan s;
    veksim::sonicShotWaveforms(samples, s.near, s.far);
    s.depthCount = shot.depth;
    s.timeStep = shot.timeStep;
    s.status = shot.status;
    s.voltage = shot.voltage;
    s.current = shot.current;
    s.aux = shot.aux;
    return veksim::sonicFrame(s);
}

// `count` shots 40 counts (10 cm) apart, from `first` on; shot k (from 1) as `shape` makes it.
QByteArray framesOf(int count, const std::function<void(int, Shot&)>& shape = {},
                    int samples = 1000) {
    QByteArray out;
    for (int k = 1; k <= count; ++k) {
        Shot shot;
        shot.depth += 40 * k;
        shot.aux = quint16(k);  // each frame its own
        if (shape) shape(k, shot);
        out += frameOf(shot, samples);
    }
    return out;
}

class SonicStreamTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        platform::setSerialBackendFactory([this](int, const QString&) {
            return std::make_unique<testing_support::HandLine>(line);
        });
        ASSERT_EQ(ComOpen("COM", 1, 115200, 8, 1, 1, 8192, 8192), 1);
        linkState().VekPort = 1;
        linkState().VekExpectedStatus = 0x91;
    }
    void TearDown() override {
        ComClose(1);
        platform::setSerialBackendFactory({});
        TarvikTest::TearDown();
    }
    void lineBrings(const QByteArray& bytes) {
        for (char c : bytes) line.push_back(static_cast<unsigned char>(c));
    }

    std::deque<int> line;
};

// What the stream gave: "F<n>" a frame (its bytes those the line brought for frame n), "out"
// out of step; then, after "|", what it gave once the stream was over.
QString readAll(SonicStream& stream, const QByteArray& sent, int samples) {
    const int length = 3 * samples + 24;
    QStringList out;
    OneBasedBuffer<qint32> buffer(5000, -1);
    const auto note = [&](const SonicRead& r) {
        if (r.outcome == SonicOutcome::OutOfStep) {
            out << (r.idleUnseen ? "out, not both idle" : "out");
            return false;
        }
        if (r.outcome == SonicOutcome::Nothing) return false;
        QString frame = "F" + QString::number(r.number);
        for (int k = 1; k <= length; ++k)
            if (buffer(k) != quint8(sent[qsizetype((r.number - 1) * length + k - 1)])) {
                frame += "(not as sent)";
                break;
            }
        out << frame;
        return true;
    };
    stream.look();
    while (note(stream.take(buffer))) {
    }
    if (!out.isEmpty() && out.last().startsWith("out")) return out.join(" ");
    out << "|";
    while (note(stream.takeLast(buffer))) {
    }
    return out.join(" ");
}

TEST_F(SonicStreamTest, AFrameIsTakenWhenTheNextShowsItWholeAndInStepOrTheStreamEndsWithIt) {
    const int length = 3024;
    const auto cut = [](QByteArray bytes, int at, int n) { return bytes.remove(at, n); };
    const struct {
        const char* what;
        std::function<QByteArray()> line;
        const char* gives;
        int samples;
    } rows[] = {
        {"one frame short of a byte: a frame on its way",
         [&] { return framesOf(1).left(length - 1); }, "|", 1000},
        {"one frame, nothing behind: taken when the stream is over", [] { return framesOf(1); },
         "| F1", 1000},
        {"three frames: each taken once the next one's marks have come, the last at the end",
         [] { return framesOf(3); }, "F1 F2 | F3", 1000},
        {"frames of 1500 samples", [] { return framesOf(3, {}, 1500); }, "F1 F2 | F3", 1500},
        {"a frame, then six bytes of the next: the next has begun, the idle status",
         [&] { return framesOf(2).left(length + 6); }, "| F1", 1000},
        {"the next frame's marks but its status: the frame still waits",
         [&] { return framesOf(3).left(2 * length + 3000 + 13); }, "F1 | F2", 1000},
        {"a status changed at the end, the next frame begun: not shown whole",
         [&] {
             return framesOf(4, [](int k, Shot& s) { s.status = k == 3 ? 0x93 : 0x91; })
                 .left(3 * length + 6);
         },
         "F1 F2 |", 1000},
        {"a status changed, the bytes ending with it",
         [&] { return framesOf(3, [](int k, Shot& s) { s.status = k == 3 ? 0x93 : 0x91; }); },
         "F1 F2 | F3", 1000},
        {"a status changed, shown whole by the next frame in step",
         [&] { return framesOf(5, [](int k, Shot& s) { s.status = k >= 4 ? 0x93 : 0x91; }); },
         "F1 F2 F3 F4 | F5", 1000},
        {"the first frame's time step counting from the start of the shots",
         [] { return framesOf(3, [](int k, Shot& s) { s.timeStep = k == 1 ? 3 : 10000; }); },
         "F1 F2 | F3", 1000},
        {"the winch moving 10 m in a shot",
         [] { return framesOf(3, [](int k, Shot& s) { s.depth = 8000 + 4000 * k; }); },
         "F1 F2 | F3", 1000},
        {"the winch moving 11 m in a shot: out of step",
         [] { return framesOf(3, [](int k, Shot& s) { s.depth = 8000 + 4400 * k; }); }, "out",
         1000},
        {"a time step half the one before: out of step",
         [] { return framesOf(3, [](int k, Shot& s) { s.timeStep = k == 3 ? 5000 : 10000; }); },
         "F1 out", 1000},
        // A line that stood mid-frame dropped the shots that found it busy: the next frame's
        // step counts them, the one after it one shot again.
        {"a time step of two shots between steps of one",
         [] { return framesOf(4, [](int k, Shot& s) { s.timeStep = k == 3 ? 20000 : 10000; }); },
         "F1 F2 F3 | F4", 1000},
        {"a time step of two shots and a half after one: out of step",
         [] { return framesOf(3, [](int k, Shot& s) { s.timeStep = k == 3 ? 25000 : 10000; }); },
         "F1 out", 1000},
        {"time steps a third shorter than the tool fires: out of step",
         [] { return framesOf(3, [](int, Shot& s) { s.timeStep = 6600; }); }, "out", 1000},
        {"a voltage word of 13 bits: out of step",
         [] { return framesOf(3, [](int k, Shot& s) { s.voltage = k == 3 ? 4096 : 1237; }); },
         "F1 out", 1000},
        // The first two frames, which the run does not decode, must both hold the idle status;
        // two that follow each other by their marks without it may be the box's own fault as it
        // starts, and are told apart from frames that do not follow.
        {"the first frame's status not the idle one: out of step, the two following",
         [] { return framesOf(3, [](int k, Shot& s) { s.status = k == 1 ? 0x93 : 0x91; }); },
         "out, not both idle", 1000},
        {"the second frame's status not the idle one: out of step, the two following",
         [] { return framesOf(3, [](int k, Shot& s) { s.status = k == 2 ? 0x93 : 0x91; }); },
         "out, not both idle", 1000},
        {"a status other than the idle one from the first frame on",
         [] { return framesOf(3, [](int, Shot& s) { s.status = 0x93; }); }, "out, not both idle",
         1000},
        {"the first frame not idle, the second not following it: out of step",
         [] {
             return framesOf(3, [](int k, Shot& s) {
                 s.status = k == 1 ? 0x93 : 0x91;
                 s.timeStep = k == 2 ? 3000 : 10000;
             });
         },
         "out", 1000},
        {"the first frame not idle and the stream over behind it: out of step",
         [] { return framesOf(1, [](int, Shot& s) { s.status = 0x93; }); }, "| out", 1000},
        {"the first frame's words of 13 bits: out of step at once",
         [] { return framesOf(3, [](int k, Shot& s) { s.current = k == 1 ? 4096 : 109; }); }, "out",
         1000},
        // The box cuts the third frame short: by one of the ten bytes behind its status, by its
        // status and some of the ten (its status place then holds the next frame's first byte),
        // or into its waveforms.
        {"the third frame cut by a byte", [&] { return cut(framesOf(5), 3 * length - 1, 1); },
         "F1 F2 out", 1000},
        {"the third frame cut by ten bytes", [&] { return cut(framesOf(5), 3 * length - 10, 10); },
         "F1 F2 out", 1000},
        {"the third frame cut by 12 bytes", [&] { return cut(framesOf(5), 3 * length - 12, 12); },
         "F1 F2 out", 1000},
        {"the third frame cut by 19 bytes", [&] { return cut(framesOf(5), 3 * length - 19, 19); },
         "F1 F2 out", 1000},
        {"the third frame cut by 1,000 bytes",
         [&] { return cut(framesOf(5), 3 * length - 1000, 1000); }, "F1 out", 1000},
        // The box cuts the fourth frame and the fifth by six bytes each, and sends nothing more:
        // the fifth frame's bytes end before its status, but its voltage and current show it
        // out of step, so the fourth is not shown whole.
        {"the last two frames cut by six bytes",
         [&] { return cut(cut(framesOf(5), 5 * length - 6, 6), 4 * length - 6, 6); }, "F1 F2 F3 |",
         1000},
        // What no reader can tell: the last frame cut within the ten bytes behind its status,
        // the next frame's first bytes making it up, and the stream over before that frame's
        // depth has come.
        {"the last frame cut by six bytes, a hundred of the next behind it",
         [&] { return cut(framesOf(4), 3 * length - 6, 6).left(3 * length + 100); }, "F1 F2 | F3",
         1000},
        {"three bytes behind the third frame",
         [&] { return framesOf(5).insert(3 * length, "\x55\x55\x55"); }, "F1 F2 out", 1000},
        {"three bytes ahead of the first frame",
         [&] { return framesOf(3).prepend("\x55\x55\x55"); }, "out", 1000},
        // Bytes lost at the stream's start put the status place of every frame on a waveform
        // byte 0x91, its depth place reading -1,208,125: the first frame's words show it out of
        // step.
        {"1,272 bytes of the first frame lost", [&] { return cut(framesOf(5), 0, 1272); }, "out",
         1000},
        {"the same 1,272 bytes lost in the fourth frame",
         [&] { return cut(framesOf(8), 3 * length + 100, 1272); }, "F1 F2 out", 1000},
        {"a whole frame lost: the frames on either side follow each other",
         [&] { return cut(framesOf(5), 2 * length, length); }, "F1 F2 F3 | F4", 1000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        line.clear();
        const QByteArray bytes = row.line();
        lineBrings(bytes);
        SonicStream stream(row.samples, 1.0f);
        EXPECT_EQ(readAll(stream, bytes, row.samples), row.gives);
    }
}

// A stream standing part-way through a frame, then brought on piece by piece: bytes short of a
// frame are a frame on its way however long they stand; the look that brings the rest takes it,
// and a look with nothing new keeps the time bytes last came.
TEST_F(SonicStreamTest, BytesShortOfAFrameAreAFrameOnItsWay) {
    const QByteArray bytes = framesOf(3);
    SonicStream stream(1000, 1.0f);
    OneBasedBuffer<qint32> buffer(5000);
    const quint32 start = stream.lastArrival();
    EXPECT_EQ(stream.look(), 0);
    clock().elapse(5000);
    lineBrings(bytes.left(4000));
    EXPECT_EQ(stream.look(), 4000);
    EXPECT_EQ(stream.lastArrival(), start + 5000);
    EXPECT_EQ(stream.take(buffer).outcome, SonicOutcome::Nothing);
    clock().elapse(5000);
    EXPECT_EQ(stream.look(), 4000);
    EXPECT_EQ(stream.lastArrival(), start + 5000);
    EXPECT_EQ(stream.take(buffer).outcome, SonicOutcome::Nothing);
    // The next frame's marks, its status byte the last.
    lineBrings(bytes.mid(4000, 3024 + 3014 - 4000));
    stream.look();
    const SonicRead r = stream.take(buffer);
    EXPECT_EQ(r.outcome, SonicOutcome::Frame);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.waiting, 3014);
}

// Of the frames read off a stream of three shots at any byte early or late, only the one read in
// step is shown in step by the frame before it: read off, its depth and time step come from the
// waveforms' samples, the depth's own bytes, the voltage or the next frame's first samples, and
// where its voltage and current stand no 12-bit words. At 20 m and 100 m, for shots a second, a
// second and a half and two seconds apart, the winch standing or moving a centimetre a shot;
// every sample count. Within some 19 m of the collar four shifts of the tool's shot read as a
// depth near the frame's, a time step alike and 12-bit words where shots come a second apart:
// the limit the header names (their status places hold 5, 3, 17 and 13, which the frame behind,
// read at the same shift, would show whole).
TEST(SonicFrameStep, OnlyAFrameReadInStepIsShownInStep) {
    const struct {
        int samples;
        qint32 depth;
        quint16 step;
        std::vector<int> shownOff;  // besides 0
    } cases[] = {
        {1000, 8000, 10000, {}},
        {1000, 40000, 20000, {}},
        {1250, 8000, 15000, {}},
        {1250, 2000, 10000, {}},
        {1500, 8000, 10000, {}},
        {1500, 40000, 15000, {}},
        {1000, 2000, 20000, {}},
        {1000, 2000, 10000, {-590, -476, 2434, 2548}},
        {1500, 2000, 10000, {-1790, -1676, 2734, 2848}},
    };
    for (const auto& c : cases)
        for (const qint32 moved : {0, 4}) {
            SCOPED_TRACE(testing::Message() << c.samples << " samples at count " << c.depth
                                            << ", step " << c.step << ", moving " << moved);
            const int length = 3 * c.samples + 24;
            QByteArray line;
            for (int shot = 0; shot < 3; ++shot) {
                Shot s;
                s.depth = c.depth + shot * moved;
                s.timeStep = c.step;
                line += frameOf(s, c.samples);
            }
            const auto marksAt = [&](int from) {
                OneBasedBuffer<qint32> frame(length);
                for (int k = 1; k <= length; ++k) frame(k) = quint8(line[qsizetype(from + k - 1)]);
                return sonicFrameMarks(frame, c.samples);
            };
            const SonicFrameMarks before = marksAt(0);
            std::vector<int> shown;
            for (int off = 1 - length; off < length; ++off)
                if (off != 0 && sonicFrameShownInStep(marksAt(length + off), before, true, c.step))
                    shown.push_back(off);
            EXPECT_TRUE(sonicFrameShownInStep(marksAt(length), before, true, c.step));
            EXPECT_EQ(shown, c.shownOff);
        }
}

}  // namespace
