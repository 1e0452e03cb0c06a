// Every frame the sonic run keeps is one the box sent whole, read in step, and no status is told
// that the box did not send. Streams of the simulated tool's shots, paced as a 9600- or
// 115200-baud line carries them (at 9600 baud a frame takes over three shots, and the box drops the
// shots that find its line busy), some cut short by the box at any byte, some with bytes lost or
// added at any place, reach the port in chunks with pauses between them, as a busy computer reads
// them: every scan on file is, byte for byte, a frame the box sent, in the order sent; every frame
// before the first fault whose next frame came in step is on file; and the end names the status
// the box sent, or the frames out of step, or nothing.

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "AcquireRunSupport.h"
#include "LinePlayback.h"
#include "VekFrames.h"
#include "link/ScanDecoder.h"
#include "platform/RecordCodec.h"

namespace {

enum class Fault { None, Cut, Lost, Added };

const char* faultName(Fault f) {
    switch (f) {
        case Fault::None:
            return "none";
        case Fault::Cut:
            return "cut";
        case Fault::Lost:
            return "lost";
        case Fault::Added:
            return "added";
    }
    return "";
}

const QString OutOfStepCause =
    "the box's frames came out of step with the program (a byte lost or added on the line)";
const QString FirstFramesCause =
    "the box's first two frames did not both hold its idle status 145 where the program reads it "
    "(a fault the box reports as it starts, or a byte lost or added on the line)";
const QString ChangedStatusCause =
    "the box's status changed: it sent status byte 147 (Vek has not got block) where its idle "
    "status 145 was expected";

using Chunk = LineChunk;

// The frames a box sent, as they went on the line, and what the line then did to them.
struct SonicLine {
    int samples = 1000;
    int baud = 115200;
    int firingMs = 1000;
    std::vector<veksim::SonicScan> shots;  // each frame sent, in order
    std::vector<bool> whole;               // whether the box sent it whole (not cut short)
    QByteArray bytes;                      // what reached the port, in order
    std::vector<qint64> atMs;              // when each of those bytes had come down the line
    Fault fault = Fault::None;
    // Where the first fault stands in the box's stream (its byte, from 0): every byte before it
    // reached the port as sent. -1: none.
    qint64 faultAt = -1;
    int changedFrom = 0;  // the first frame with status 147 (from 1; 0: none)

    int length() const { return 3 * samples + 24; }
};

class SonicLineBuilder {
  public:
    SonicLineBuilder(int samples, int baud, int firingMs, unsigned seed, int startCount = 8000)
        : rng_(seed), startCount_(startCount) {
        s_.samples = samples;
        s_.baud = baud;
        s_.firingMs = firingMs;
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // `count` frames, each shot `moved` counts on from the one before (the winch's pace), each
    // with its own voltage and current; from frame `changedFrom` on the box's status is 147.
    void shots(int count, int moved, int changedFrom = 0) {
        s_.changedFrom = changedFrom;
        qint64 lineFree = 0;
        qint64 shot = 0;
        for (int k = 1; k <= count; ++k) {
            // The tool fires on its own clock; a shot that finds the line busy is dropped.
            do shot += s_.firingMs;
            while (shot < lineFree);
            veksim::SonicScan s;
            veksim::sonicShotWaveforms(s_.samples, s.near, s.far);
            s.depthCount = startCount_ + moved * k;
            s.timeStep = quint16(s_.firingMs * 10);
            s.voltage = quint16(pick(1000, 1500));
            s.current = quint16(pick(100, 400));
            s.aux = quint16(pick(0, 65535));
            s.status = changedFrom > 0 && k >= changedFrom ? 0x93 : 0x91;
            const QByteArray frame = veksim::sonicFrame(s);
            for (qsizetype j = 0; j < frame.size(); ++j) {
                frames_.append(frame[j]);
                at_.push_back(shot + byteMs(j + 1));
            }
            lineFree = shot + byteMs(frame.size()) + 1;
            s_.shots.push_back(s);
            s_.whole.push_back(true);
        }
    }
    qint64 byteMs(qint64 bytes) const { return bytes * 10000 / s_.baud; }

    // The box cuts frame `from` (from 1) and every `every`th after it by its last `tail` bytes.
    void cut(int from, int tail, int every = 1000) {
        const int length = s_.length();
        std::vector<bool> gone(size_t(frames_.size()), false);
        for (int k = from; k <= int(s_.shots.size()); k += every) {
            s_.whole[size_t(k - 1)] = false;
            for (int j = length - tail; j < length; ++j) gone[size_t((k - 1) * length + j)] = true;
        }
        note(Fault::Cut, qint64(from - 1) * length + length - tail);
        keep(gone);
    }
    // `n` bytes of the stream from its byte `at` never reach the port (a program held up while the
    // terminal's buffer overflows).
    void lose(qint64 at, int n) {
        std::vector<bool> gone(size_t(frames_.size()), false);
        for (qint64 j = at; j < std::min<qint64>(at + n, frames_.size()); ++j)
            gone[size_t(j)] = true;
        note(Fault::Lost, at);
        keep(gone);
    }
    // `n` bytes the box never sent reach the port before the stream's byte `at` (noise).
    void add(qint64 at, int n) {
        note(Fault::Added, at);
        QByteArray junk;
        for (int i = 0; i < n; ++i) junk.append(char(pick(0, 255)));
        const qint64 when = at > 0 ? at_[size_t(at - 1)] : 0;
        frames_.insert(qsizetype(at), junk);
        at_.insert(at_.begin() + std::ptrdiff_t(at), size_t(n), when);
    }

    // The stream cut into chunks reaching the port: each `chunk` bytes at most, when its last byte
    // has come down the line, then `pause` more (never before the chunk before it).
    std::vector<Chunk> chunks(const std::function<int()>& chunk,
                              const std::function<qint64()>& pause) const {
        return chunksAsRead(frames_, at_, chunk, pause);
    }

    SonicLine take() {
        s_.bytes = frames_;
        s_.atMs = at_;
        return std::move(s_);
    }

  private:
    void note(Fault f, qint64 at) {
        if (s_.faultAt < 0 || at < s_.faultAt) {
            s_.faultAt = at;
            s_.fault = f;
        }
    }
    void keep(const std::vector<bool>& gone) {
        QByteArray bytes;
        std::vector<qint64> at;
        for (size_t j = 0; j < gone.size(); ++j)
            if (!gone[j]) {
                bytes.append(frames_[qsizetype(j)]);
                at.push_back(at_[j]);
            }
        frames_ = bytes;
        at_ = at;
    }

    std::mt19937 rng_;
    int startCount_;
    SonicLine s_;
    QByteArray frames_;
    std::vector<qint64> at_;
};

class SonicRunWholeFramesTest : public AcquireRunTest {
  protected:
    void SetUp() override {
        AcquireRunTest::SetUp();
        setSonicScreen(&sonicScreen);
        clock().addListener([this](qint64 now) { playing.step(now, ports, screen.stopEnabled); });
    }
    void TearDown() override {
        setSonicScreen(nullptr);
        AcquireRunTest::TearDown();
    }

    // A sonic run whose box lays `chunks` on the line from the start of its stream (its tool
    // sends no frame of its own), Stop pressed once usable after them.
    void run(const SonicLine& s, const std::vector<Chunk>& chunks) {
        prepare();
        setSonicScreen(&sonicScreen);
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool("K318");
        config.baud = s.baud;
        config.startDepth = 20.0;
        config.faults.fromFrame = 1;
        config.faults.streamStops = true;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
        equipmentState().CurrentWinchRec.CableLength = 400;
        equipmentState().CurrentToolRec.MaxCurrent = 1000;  // no current shuts the tool down
        timeSampling(1.0f);
        RunState& r = runState();
        r.SonicSampleCount = qint16(s.samples);
        r.SonicGain = 3;
        r.SonicFiringRate = float(s.firingMs) / 1000.0f;
        playing.play(box, chunks);
        clock().awaiting("the stream laid on the line, then Stop");
        msgbox.answerAllWith(vbOK);
        startSonic();
        playing.end();
    }

    // Every scan on file is a frame of the stream as the box sent it (its depth, time step,
    // current, voltage and both waveforms), in the order sent, from the third frame read on; and
    // the frames before the first fault whose next frame's marks came whole are all there.
    // Returns the frames on file (from 1).
    std::vector<int> expectSentFramesOnFile(const SonicLine& s) {
        std::vector<int> onFile;
        // A run the box ended before its first scan leaves no run file, as its message says.
        if (!QFileInfo::exists(sonicFile())) {
            EXPECT_FALSE(acquireRunState().EndCause.isEmpty());
            EXPECT_EQ(acquireRunState().RunScans, 0);
            expectSureFramesOnFile(s, onFile);
            return onFile;
        }
        const auto layout = readableRunFile(sonicFile());
        EXPECT_TRUE(layout);
        if (!layout) return onFile;
        const QByteArray all = platform::readWholeFile(sonicFile());
        const int samples = s.samples;
        std::vector<int> near, far;
        veksim::sonicShotWaveforms(samples, near, far);
        int after = 2;  // the first two frames read are not kept
        for (qint64 n = 1; n <= layout->scans; ++n) {
            SCOPED_TRACE(testing::Message() << "scan " << n);
            RecordReader r(all.mid(layout->scanOffset(n), int(layout->scanLength)));
            const qint64 trailer = layout->scanLength - 20;
            for (int i = 1; i <= samples; ++i) {
                EXPECT_EQ(r.i16(12 + 2 * (i - 1)), near[size_t(i - 1)]) << "near sample " << i;
                EXPECT_EQ(r.i16(12 + 2 * samples + 2 * (i - 1)), far[size_t(i - 1)])
                    << "far sample " << i;
                if (HasFailure()) return onFile;
            }
            int k = after + 1;
            for (; k <= int(s.shots.size()); ++k) {
                const veksim::SonicScan& sent = s.shots[size_t(k - 1)];
                const float current = scandecode::twelveBitMeasure(sent.current, 2047, 0.55);
                const float voltage = scandecode::twelveBitMeasure(sent.voltage, 2047, 0.0485);
                if (std::abs(r.i32(0) - sent.depthCount * 2.5) <= 1.0 &&
                    r.i32(4) == sent.timeStep && r.i16(int(trailer)) == current &&
                    r.i16(int(trailer) + 2) == voltage)
                    break;
            }
            EXPECT_LE(k, int(s.shots.size()))
                << "a scan the box never sent, at depth " << r.i32(0) << ", time step " << r.i32(4);
            if (k > int(s.shots.size())) return onFile;
            onFile.push_back(k);
            after = k;
        }
        expectSureFramesOnFile(s, onFile);
        return onFile;
    }

    // Each frame before the first fault is kept once the next one's marks (to its status byte)
    // came as sent, and each before a status change.
    void expectSureFramesOnFile(const SonicLine& s, const std::vector<int>& onFile) {
        const int samples = s.samples;
        const qint64 length = s.length();
        const qint64 marks = 3 * qint64(samples) + 14;
        int sure = 0;
        for (int k = 3; k < int(s.shots.size()); ++k) {
            if (s.faultAt >= 0 && s.faultAt < k * length + marks) break;
            if (s.changedFrom > 0 && k >= s.changedFrom) break;
            sure = k;
        }
        // With nothing amiss, the last frame too, at Stop.
        if (s.fault == Fault::None && s.changedFrom == 0 && s.shots.size() >= 3)
            sure = int(s.shots.size());
        for (int k = 3; k <= sure; ++k)
            EXPECT_TRUE(std::find(onFile.begin(), onFile.end(), k) != onFile.end())
                << "frame " << k << " is not on file";
    }

    // The end names the status the box sent, or frames out of step, or nothing (Stop); no
    // status the box did not send is told anywhere.
    void expectTheEndToldTrue(const SonicLine& s) {
        const QString cause = acquireRunState().EndCause;
        const QStringList log = loggedTexts();
        const QStringList changed = log.filter("Vek status changed");
        for (const QString& line : changed)
            EXPECT_EQ(line,
                      "Vek status changed during the run : status byte received 147, "
                      "expected 145");
        EXPECT_TRUE(cause.isEmpty() || cause == OutOfStepCause || cause == ChangedStatusCause ||
                    cause == FirstFramesCause)
            << cause.toStdString();
        // The first two frames told without the idle status: a fault among their bytes (the
        // box's status changes only from the third frame on here).
        if (cause == FirstFramesCause) {
            EXPECT_TRUE(s.faultAt >= 0 && s.faultAt < 2 * s.length() + 3 * s.samples + 14);
        }
        // Named, it is the box's own change.
        if (cause == ChangedStatusCause) {
            EXPECT_GT(s.changedFrom, 0);
        }
        if (s.fault == Fault::None) {
            EXPECT_EQ(cause, s.changedFrom >= 3 ? ChangedStatusCause : QString());
        }
    }

    QString sonicFile() const { return runFilePath(projectFolder(), "ABC-001", "SON", 1); }

    RecordingSonicScreen sonicScreen;
    LinePlayback playing;
};

// A stream of the property's kinds from a seed: a few frames of one sample count, paced by one
// line, then one fault of a kind: a frame (or every frame from one on) cut short at any byte,
// bytes lost at any place (up to two frames of them), or up to 40 bytes added at any place; at
// times the box's status changes from one frame on.
SonicLine randomLine(unsigned seed, std::vector<Chunk>& chunks) {
    std::mt19937 pickKind(seed);
    const int samples = std::array<int, 3>{1000, 1250, 1500}[pickKind() % 3];
    const int baud = pickKind() % 2 == 0 ? 9600 : 115200;
    const int firingMs = std::array<int, 3>{1000, 1500, 2000}[pickKind() % 3];
    // From 20 m to some 25 m down: the depths' low bytes take every value.
    const int startCount = 8000 + int(pickKind() % 2048);
    SonicLineBuilder b(samples, baud, firingMs, seed, startCount);
    const int frames = baud == 9600 ? b.pick(4, 8) : b.pick(4, 12);
    const int changedFrom = b.pick(0, 3) == 0 ? b.pick(3, frames) : 0;
    b.shots(frames, b.pick(0, 1) == 0 ? 0 : b.pick(1, 80), changedFrom);
    const int length = 3 * samples + 24;
    const qint64 bytes = qint64(frames) * length;
    const Fault fault = Fault(b.pick(0, 3));
    switch (fault) {
        case Fault::None:
            break;
        case Fault::Cut:
            b.cut(b.pick(1, frames), b.pick(1, length - 1), b.pick(0, 1) == 0 ? 1 : 1000);
            break;
        case Fault::Lost:
            b.lose(b.pick(0, int(bytes) - 1), b.pick(1, 2 * length));
            break;
        case Fault::Added:
            b.add(b.pick(0, int(bytes)), b.pick(1, 40));
            break;
    }
    // Chunks of up to 16, 64 or 512 bytes, as a busy computer reads them.
    chunks = busyReaderChunks(b, std::array<int, 3>{16, 64, 512}[size_t(b.pick(0, 2))]);
    return b.take();
}

TEST_F(SonicRunWholeFramesTest, EveryFrameOnFileIsOneTheBoxSentWholeAndNoStatusIsMadeUp) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::vector<Chunk> chunks;
        const SonicLine s = randomLine(seed, chunks);
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << ": " << s.samples << " samples, " << s.baud
                     << " baud, fault " << faultName(s.fault) << " at byte " << s.faultAt
                     << ", status 147 from frame " << s.changedFrom);
        run(s, chunks);
        const std::vector<int> onFile = expectSentFramesOnFile(s);
        // A frame the box cut short is never kept, even where what it lacks is none of what the
        // file keeps.
        for (const int k : onFile) EXPECT_TRUE(s.whole[size_t(k - 1)]) << "frame " << k;
        expectTheEndToldTrue(s);
        if (HasFailure()) break;
    }
}

// Streams of the property's kinds whose bytes happen to read so that a rule less careful goes
// wrong, each found among its seeds.
TEST_F(SonicRunWholeFramesTest, StreamsWhoseBytesHappenToReadInStepAreReadTrue) {
    const struct {
        unsigned seed;
        const char* what;
    } cases[] = {
        {151,
         "the first frame cut by 870 bytes: every frame after it reads alike, with 12-bit words, "
         "a time step of 5 s and status byte 176"},
        {1220,
         "11 bytes added in the first frame, 20.8 m down: every frame's status place on its "
         "depth's low byte, 145, its time step 0.1 ms"},
        {7825,
         "the last two frames cut by six bytes and nothing more: the last one's bytes end "
         "before its status, its voltage and current read out of step"},
    };
    for (const auto& c : cases) {
        std::vector<Chunk> chunks;
        const SonicLine s = randomLine(c.seed, chunks);
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ": " << c.what);
        run(s, chunks);
        const std::vector<int> onFile = expectSentFramesOnFile(s);
        for (const int k : onFile) EXPECT_TRUE(s.whole[size_t(k - 1)]) << "frame " << k;
        expectTheEndToldTrue(s);
    }
}

// The ways sonic frames were measured to break: a box cutting its frames short by a few bytes
// from the eighth on, within the ten bytes behind the status or across the status; bytes lost in
// the sixth frame of a 115200-baud stream, putting every later frame's status place on a waveform
// byte 0x91 (the depth place then reads -1,208,125); bytes lost in the first frames, which put a
// waveform byte 166 where the third frame's status stands. No frame cut short or read out of step
// is on file, and the run ends on frames out of step, naming no status.
TEST_F(SonicRunWholeFramesTest, FramesBrokenAsMeasuredAreNeverOnFileAndNameNoStatus) {
    const int length = 3024;
    const struct {
        const char* what;
        int baud;
        std::function<void(SonicLineBuilder&)> fault;
        int kept;  // frames 3 to 2 + kept on file
    } cases[] = {
        {"every frame from the eighth cut by 12 bytes", 115200,
         [](SonicLineBuilder& b) { b.cut(8, 12, 1); }, 5},
        {"every frame from the eighth cut by 15 bytes", 115200,
         [](SonicLineBuilder& b) { b.cut(8, 15, 1); }, 5},
        {"every frame from the eighth cut by 16 bytes", 9600,
         [](SonicLineBuilder& b) { b.cut(8, 16, 1); }, 5},
        {"every frame from the eighth cut by a byte", 9600,
         [](SonicLineBuilder& b) { b.cut(8, 1, 1); }, 5},
        {"every frame from the eighth cut by ten bytes", 115200,
         [](SonicLineBuilder& b) { b.cut(8, 10, 1); }, 5},
        {"the eighth frame cut by five bytes", 115200, [](SonicLineBuilder& b) { b.cut(8, 5); }, 5},
        {"1,272 bytes lost in the sixth frame", 115200,
         [&](SonicLineBuilder& b) { b.lose(5 * length + 200, 1272); }, 2},
        {"1,000 bytes lost in the first frame", 115200,
         [](SonicLineBuilder& b) { b.lose(200, 1000); }, 0},
        {"1,000 bytes lost in the second frame", 9600,
         [&](SonicLineBuilder& b) { b.lose(length + 200, 1000); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SonicLineBuilder b(1000, c.baud, 1000, 5);
        b.shots(12, 4);
        c.fault(b);
        std::vector<Chunk> chunks = b.chunks([] { return 64; }, [] { return qint64(0); });
        const SonicLine s = b.take();
        run(s, chunks);
        const std::vector<int> onFile = expectSentFramesOnFile(s);
        std::vector<int> kept;
        for (int k = 3; k < 3 + c.kept; ++k) kept.push_back(k);
        EXPECT_EQ(onFile, kept);
        EXPECT_EQ(acquireRunState().EndCause, OutOfStepCause);
        EXPECT_TRUE(loggedTexts().filter("status byte").isEmpty());
        EXPECT_TRUE(loggedTexts().filter("Vek status changed").isEmpty());
    }
}

// A box whose status changes is told so once the frame behind the changed one shows it whole; the
// frames before it are on file.
TEST_F(SonicRunWholeFramesTest, AStatusTheBoxSendsIsToldOnceShownWhole) {
    for (const int baud : {9600, 115200}) {
        SCOPED_TRACE(baud);
        SonicLineBuilder b(1000, baud, 1000, 9);
        b.shots(8, 4, 6);
        std::vector<Chunk> chunks = b.chunks([] { return 64; }, [] { return qint64(0); });
        const SonicLine s = b.take();
        run(s, chunks);
        EXPECT_EQ(expectSentFramesOnFile(s), (std::vector<int>{3, 4, 5}));
        EXPECT_EQ(acquireRunState().EndCause, ChangedStatusCause);
        EXPECT_EQ(loggedTexts().filter("Vek status changed").size(), 1);
    }
}

}  // namespace
