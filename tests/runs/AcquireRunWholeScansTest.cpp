// Every scan the main logging run keeps is one frame the box sent whole. Streams of the run's
// frames, whole, broken off at any byte, with bytes that are no frame behind them, or of another
// channel count, reach the port in chunks with pauses between them, as a busy computer reads them,
// at any pace of the box from 4 ms to seconds between frames: every scan on file is a whole frame
// of the stream, with all its values; every whole frame before the first broken one is on file;
// and the end names the first broken frame's cause, but for a stream that ends part-way through
// it: as far as the run can tell that frame is on its way when Stop is pressed, and the run is
// told as stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AcquireRunSupport.h"
#include "LinePlayback.h"
#include "VekFrames.h"
#include "link/ScanDecoder.h"
#include "link/ScanStream.h"
#include "platform/RecordCodec.h"

namespace {

enum class Broken { None, Cut, Extra, OtherCount };

// A stream the box sends: the bytes each frame put on the line and when it began to leave the box,
// the scan each was made of, and which of them the line carried whole.
struct LineStream {
    veksim::BoxModel model = veksim::BoxModel::Vek4;
    int channels = 1;
    int baud = 9600;
    int startCount = 8000;  // the first frame's depth, in a Vek4's quarter centimetres
    std::vector<QByteArray> frames;
    std::vector<qint64> startMs;
    std::vector<veksim::DataScan> scans;
    std::vector<bool> whole;
    int firstBroken = -1;  // from 0; -1: every frame whole
    Broken broken = Broken::None;
};

using Chunk = LineChunk;

int lengthOf(veksim::BoxModel model, int channels) {
    return 2 * channels + (model == veksim::BoxModel::Vek2Plus ? 7 : 12);
}

// Builds the streams: each frame's own depth (2 cm below the one before), time step, channel
// counts, auxiliary word, voltage and current, so that any byte of a frame taken from another
// shows in the values on file.
class StreamBuilder {
  public:
    // `startCount`: the first frame's depth, in a Vek4's quarter centimetres (8000: 20 m).
    StreamBuilder(veksim::BoxModel model, int channels, int baud, unsigned seed,
                  int startCount = 8000)
        : rng_(seed), startCount_(startCount) {
        s_.startCount = startCount;
        s_.model = model;
        s_.channels = channels;
        s_.baud = baud;
    }
    std::mt19937& rng() { return rng_; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    int length() const { return lengthOf(s_.model, s_.channels); }

    veksim::DataScan scan(int channels, qint64 paceMs) {
        const bool vek4 = s_.model == veksim::BoxModel::Vek4;
        veksim::DataScan d;
        d.depthCount = startCount_ / (vek4 ? 1 : 4) + (vek4 ? 8 : 2) * int(s_.frames.size());
        d.timeStep = quint16(std::clamp<qint64>(paceMs * 10 + pick(0, 9), 1, 65535));
        for (int c = 0; c < channels; ++c) d.channels.push_back(quint16(pick(0, 3000)));
        d.status = vek4 ? 0x91 : 0x81;
        d.aux = quint16(vek4 ? pick(0, 65535) : 0);
        d.voltage = quint16(vek4 ? pick(500, 1500) : 0);
        d.current = quint16(vek4 ? pick(20, 600) : pick(10, 200));
        if (shape) shape(d);
        return d;
    }
    // Sets bytes of each scan that a case needs to read so.
    std::function<void(veksim::DataScan&)> shape;
    // The channels of a frame of another channel count (0: one more than the run's).
    int otherChannels = 0;

    // The next frame, `paceMs` after the one before began (or when the line is free), as `kind`
    // makes it: `cutTo` bytes of it (its length byte first), or `extra` bytes behind it.
    void add(qint64 paceMs, Broken kind = Broken::None, int cutTo = 0, int extra = 0) {
        const int channels = kind != Broken::OtherCount ? s_.channels
                             : otherChannels > 0        ? otherChannels
                                                        : s_.channels + 1;
        veksim::DataScan d = scan(channels, paceMs);
        QByteArray bytes = veksim::dataScanFrame(s_.model, d);
        // Bytes behind a frame whose last bytes hold the scans' length byte may make up, with
        // them, the head of a frame the box broke off (a near depth behind that byte): the frame
        // is then told broken off, and no byte is in no frame. Such a frame is made again.
        while (kind == Broken::Extra && bytes.right(3).contains(char(length()))) {
            d = scan(channels, paceMs);
            bytes = veksim::dataScanFrame(s_.model, d);
        }
        if (kind == Broken::Cut) bytes.truncate(cutTo);
        // Bytes behind a frame that begin with the scans' length byte are, byte for byte, a frame
        // the box broke off, and a 0 a scan of no bytes.
        if (kind == Broken::Extra)
            for (int i = 0; i < extra; ++i) {
                int byte = pick(0, 255);
                while (i == 0 && (byte == length() || byte == 0)) byte = pick(0, 255);
                bytes.append(char(byte));
            }
        qint64 start = 0;
        if (!s_.frames.empty()) {
            const qint64 lineFree =
                s_.startMs.back() + byteMs(s_.frames.back().size()) + 1;  // the line is busy
            start = std::max(s_.startMs.back() + paceMs, lineFree);
        }
        // The run reads the first two scans without decoding them: another channel count there
        // is a frame the box sent whole, told only from the third scan on.
        const bool toldBroken =
            kind != Broken::None && !(kind == Broken::OtherCount && s_.frames.size() < 2);
        if (toldBroken && s_.firstBroken < 0) {
            s_.firstBroken = int(s_.frames.size());
            s_.broken = kind;
        }
        s_.frames.push_back(bytes);
        s_.startMs.push_back(start);
        s_.scans.push_back(d);
        s_.whole.push_back(kind == Broken::None);
    }
    qint64 byteMs(qint64 bytes) const { return bytes * 10000 / s_.baud; }

    // The stream cut into chunks reaching the port: each `chunk` bytes at most, when its last
    // byte has come down the line, then `pause` more (never before the chunk before it).
    std::vector<Chunk> chunks(const std::function<int()>& chunk,
                              const std::function<qint64()>& pause) {
        QByteArray all;
        std::vector<qint64> at;  // when each byte has come down the line
        for (size_t f = 0; f < s_.frames.size(); ++f)
            for (qsizetype k = 0; k < s_.frames[f].size(); ++k) {
                all.append(s_.frames[f][k]);
                at.push_back(s_.startMs[f] + byteMs(k + 1));
            }
        return chunksAsRead(all, at, chunk, pause);
    }

    // Each frame as it comes down the line, in pieces of `piece` bytes at most, each reaching the
    // port when its last byte has come.
    std::vector<Chunk> piecesAsTheyCome(int piece) const {
        std::vector<Chunk> out;
        for (size_t f = 0; f < s_.frames.size(); ++f)
            for (qsizetype k = 0; k < s_.frames[f].size(); k += piece) {
                const QByteArray bytes = s_.frames[f].mid(k, piece);
                out.push_back({s_.startMs[f] + byteMs(k + bytes.size()), bytes});
            }
        return out;
    }

    LineStream take() { return std::move(s_); }
    const LineStream& stream() const { return s_; }

  private:
    std::mt19937 rng_;
    int startCount_;
    LineStream s_;
};

QString causeOf(const LineStream& s) {
    switch (s.broken) {
        case Broken::None:
            return {};
        case Broken::Cut:
            return "the box broke off a scan part-way (the next scan began inside it)";
        case Broken::Extra:
            return "the box sent bytes that are not a scan after a scan of " +
                   QString::number(lengthOf(s.model, s.channels)) + " bytes";
        case Broken::OtherCount:
            return "the box sent scans of another channel count than the tool's";
    }
    return {};
}

class AcquireRunWholeScansTest : public AcquireRunTest {
  protected:
    void SetUp() override {
        AcquireRunTest::SetUp();
        clock().addListener([this](qint64 now) { playing.step(now, ports, screen.stopEnabled); });
    }

    // Runs a depth run whose box lays `chunks` on the line from the start of its stream (its winch
    // stands: it sends no scan of its own), Stop pressed once it is usable after them.
    void run(const LineStream& s, const std::vector<Chunk>& chunks) {
        layOnTheLine(s, chunks);
        const QString cause = causeOf(s);
        const bool tailAtStop = mayStandUntilStop(s);
        const size_t told = msgbox.shown().size();
        const qsizetype logged = loggedTexts().size();
        if (!tailAtStop && !cause.isEmpty()) msgbox.expect(vbOK, cause);
        if (tailAtStop) msgbox.answerAllWith(vbOK);
        start();
        playing.end();
        EXPECT_EQ(msgbox.pending(), 0);
        if (tailAtStop) {
            msgbox.answerAllWith(0);
            const QString ended = acquireRunState().EndCause;
            if (ended.isEmpty()) {
                // Stopped, and told so: no message, the bytes of the frame on its way not kept.
                EXPECT_EQ(msgbox.shown().size(), told) << msgbox.transcript().toStdString();
                EXPECT_EQ(loggedTexts()
                              .mid(logged)
                              .filter("Stop pressed while a scan was part-way on the line : ")
                              .size(),
                          1);
            } else {
                // Told broken off as soon as its bytes showed it no frame on its way.
                EXPECT_EQ(ended, cause);
                ASSERT_EQ(msgbox.shown().size(), told + 1) << msgbox.transcript().toStdString();
                EXPECT_TRUE(msgbox.last().prompt.contains(cause));
            }
        } else {
            EXPECT_EQ(acquireRunState().EndCause, cause);
        }
    }

    // Prepares a depth run whose box lays `chunks` on the line from the start of its stream.
    void layOnTheLine(const LineStream& s, const std::vector<Chunk>& chunks) {
        prepare();
        // The box stands where the stream's first frame lies.
        veksim::VekBox& box = boxFor("K101", {}, s.model, 0.0, s.startCount * 0.0025);
        equipmentState().CurrentToolRec.SensorCount(1) = qint16(s.channels);
        equipmentState().CurrentToolRec.MaxCurrent = 1000;  // no current shuts the tool down
        depthSampling(2.0f);
        playing.play(box, chunks);
        clock().awaiting("the stream laid on the line, then Stop");
    }

    // Whether the stream ends part-way through a frame's worth of bytes from its first broken
    // frame on (frames broken off, fewer bytes together than a whole frame), which may stand on
    // the line until Stop: as far as the run can tell they may be a frame on its way, and the run
    // is stopped; once their bytes show the first of them broken off (the next frame's start
    // inside it, its own rest no frame's), the run says so.
    static bool mayStandUntilStop(const LineStream& s) {
        if (s.broken != Broken::Cut) return false;
        qsizetype tail = 0;
        for (size_t k = size_t(s.firstBroken); k < s.frames.size(); ++k) tail += s.frames[k].size();
        return tail <= lengthOf(s.model, s.channels);
    }

    LinePlayback playing;

    // Every scan on file is a whole frame of the stream with its values, in order: those before
    // the first broken frame from the fourth (the first two are not decoded, the third is the
    // depth run's start); the first broken frame's own bytes when they are whole.
    void expectWholeFramesOnFile(const LineStream& s) {
        const int end = s.firstBroken < 0 ? int(s.frames.size()) : s.firstBroken;
        const qint64 expected = std::max(end - 3, 0);
        // A run the box ended before its first scan leaves no run file, as its message says.
        if (!QFileInfo::exists(runFile(1))) {
            EXPECT_EQ(expected, 0);
            EXPECT_FALSE(acquireRunState().EndCause.isEmpty());
            return;
        }
        const auto layout = readableRunFile(runFile(1));
        ASSERT_TRUE(layout);
        const QByteArray all = platform::readWholeFile(runFile(1));
        ASSERT_TRUE(layout->scans == expected ||
                    (layout->scans == expected + 1 && s.broken == Broken::Extra))
            << layout->scans << " scans on file, " << expected << " expected";
        const bool vek4 = s.model == veksim::BoxModel::Vek4;
        const qint64 trailer = 8 + 4 * qint64(layout->channels);
        for (qint64 n = 1; n <= layout->scans; ++n) {
            SCOPED_TRACE(n);
            const veksim::DataScan& d = s.scans[size_t(n + 2)];
            RecordReader r(all.mid(layout->scanOffset(n), int(layout->scanLength)));
            const double metres = d.depthCount * (vek4 ? 0.0025 : 0.01);
            ASSERT_NEAR(r.i32(0), metres * 1000.0, 1.0);
            ASSERT_EQ(r.i32(4), d.timeStep);
            RecordReader t(all.mid(layout->scanOffset(n) + trailer, 6));
            if (vek4) {
                ASSERT_NEAR(t.i16(0), d.current * 0.55, 0.51);
                ASSERT_NEAR(t.i16(2), d.voltage * 0.0485, 0.51);
                ASSERT_EQ(quint16(t.i16(4)), d.aux);
            } else {
                ASSERT_EQ(t.i16(0), d.current);
            }
        }
    }
};

// A stream of the property's kinds from a seed: a few whole frames (from `fewestWhole` to
// `mostWhole`; none: the stream begins broken), then the first broken frame, then what the box
// sends after it: nothing, whole frames, or frames broken the same way.
// The line of a stream from a seed: the box, its baud, the channel count and the first depth.
StreamBuilder lineOf(unsigned seed) {
    std::mt19937 pickModel(seed);
    const bool vek4 = pickModel() % 2 == 0;
    const int baud = pickModel() % 2 == 0 ? 9600 : 115200;
    const int channels = 1 + int(pickModel() % 3);
    // From 20 m to some 25 m down: the depths' low bytes take every value.
    const int startCount = 8000 + int(pickModel() % 2048);
    return StreamBuilder(vek4 ? veksim::BoxModel::Vek4 : veksim::BoxModel::Vek2Plus, channels, baud,
                         seed, startCount);
}

// The box's pace, picked from `b`: a scan every 4 to 20 ms, a tenth to a third of a second, or
// seconds.
std::function<qint64()> paceOf(StreamBuilder& b) {
    const int paceKind = b.pick(0, 2);
    return [&b, paceKind] {
        return qint64(paceKind == 0   ? b.pick(4, 20)
                      : paceKind == 1 ? b.pick(80, 350)
                                      : b.pick(600, 2500));
    };
}

LineStream randomStream(unsigned seed, std::vector<Chunk>& chunks, int fewestWhole = 4,
                        int mostWhole = 14) {
    StreamBuilder b = lineOf(seed);
    const auto pace = paceOf(b);
    const int L = b.length();
    const int whole = b.pick(fewestWhole, mostWhole);
    for (int i = 0; i < whole; ++i) b.add(pace());
    const Broken kind = Broken(b.pick(0, 3));
    const int cutTo = b.pick(1, L);
    const int extra = b.pick(1, 20);
    const int then = b.pick(0, 2);
    const int after = kind == Broken::None ? b.pick(0, 6) : then == 0 ? 0 : b.pick(1, 8);
    for (int i = kind == Broken::None ? 0 : -1; i < after; ++i) {
        // The first broken frame, then whole frames or the same fault again.
        const Broken k = i < 0 || then == 2 ? kind : Broken::None;
        b.add(pace(), k, cutTo, extra);
    }
    // Chunks of up to 1, 16 or 64 bytes, as a busy computer reads them.
    chunks = busyReaderChunks(b, std::array<int, 3>{1, 16, 64}[size_t(b.pick(0, 2))]);
    return b.take();
}

// The seeds a property tries: `quick` in the suite, as many as $TARVIK_FRAMING_SEEDS says when a
// developer runs it longer by hand.
unsigned seedsToTry(unsigned quick) {
    const int asked = qEnvironmentVariableIntValue("TARVIK_FRAMING_SEEDS");
    return asked > 0 ? unsigned(asked) : quick;
}

TEST_F(AcquireRunWholeScansTest,
       EveryScanOnFileIsAFrameTheBoxSentWholeAndTheEndNamesTheFirstBrokenOne) {
    // Streams broken after a few scans, then streams broken at their start (from their first to
    // their fourth frame), when no scan's depth is known yet.
    const unsigned seeds = seedsToTry(400);
    for (const bool atTheStart : {false, true})
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << (atTheStart ? " at the start" : ""));
            std::vector<Chunk> chunks;
            const LineStream s =
                atTheStart ? randomStream(seed, chunks, 0, 3) : randomStream(seed, chunks);
            run(s, chunks);
            expectWholeFramesOnFile(s);
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
}

// The shapes of the fuzzer's streams the rules above meet seldom: a frame broken off before its
// status byte, then the heads of frames broken off after their length byte or within their depth
// (filling its rest exactly, at times), then whole frames or nothing; a frame broken off within
// or behind its depth, then another channel count (at times one that fills its rest exactly, its
// idle status where the frame's own would stand); a whole frame whose status changed, its time
// step's low byte its length byte at times, its channel and status behind reading as a depth near
// its own.
enum class Shape { Heads, HeadsThenOtherCount, StatusChanged };

struct ShapedStream {
    LineStream stream;
    Shape shape = Shape::Heads;
    bool endsInHeads = false;  // nothing whole follows the heads: the run may stop on them
    int status = -1;           // StatusChanged: the status byte sent, in frame `statusFrame`
    int statusFrame = -1;
};

ShapedStream shapedStream(unsigned seed, std::vector<Chunk>& chunks) {
    StreamBuilder b = lineOf(seed);
    const auto pace = paceOf(b);
    const bool vek4 = b.stream().model == veksim::BoxModel::Vek4;
    const int channels = b.stream().channels;
    const int startCount = b.stream().startCount;
    const int L = b.length();
    const int k = L - (vek4 ? 6 : 1);  // the status byte
    const int idle = vek4 ? 0x91 : 0x81;
    ShapedStream out;
    out.shape = Shape(b.pick(0, 2));
    // Three sound scans at least: the run decodes from the third on.
    for (int i = b.pick(3, 14); i > 0; --i) b.add(pace());
    switch (out.shape) {
        case Shape::Heads: {
            // Its first `sent` bytes, its status byte not among them.
            const int sent = b.pick(1, k);
            b.add(pace(), Broken::Cut, sent);
            const bool fill = b.pick(0, 1) == 0;
            int rest = L + 1 - sent;
            for (int heads = b.pick(1, 6); fill ? rest > 0 : heads > 0; --heads) {
                const int head = fill ? std::min(b.pick(1, 3), rest) : b.pick(1, 3);
                rest -= head;
                b.add(pace(), Broken::Cut, head);
            }
            const int after = b.pick(0, 5);
            for (int i = 0; i < after; ++i) b.add(pace());
            out.endsInHeads = after == 0;
            break;
        }
        case Shape::HeadsThenOtherCount: {
            // Fewer channels fill the rest of a frame broken off after two bytes for each.
            const int fewer = channels > 1 && b.pick(0, 1) == 0 ? b.pick(1, channels - 1) : 0;
            b.add(pace(), Broken::Cut, fewer > 0 ? 2 * fewer : b.pick(1, 3));
            b.otherChannels = fewer > 0 ? channels - fewer : 0;
            if (fewer > 0) {
                b.add(pace(), Broken::OtherCount);
                // The broken frame and the frame behind it then read byte for byte as one sound
                // frame of the run's count, its status and words the fewer channels' own: where
                // its depth is near and the box does not keep to the fewer channels (the run's
                // count behind them, or nothing), no reader can tell it from a frame sent whole,
                // and it is kept. Here the box keeps to them for a frame at least.
                const std::vector<QByteArray>& f = b.stream().frames;
                const QByteArray madeUp = f[f.size() - 2] + f.back();
                const qint32 depth =
                    scandecode::depthCount(quint8(madeUp[1]), quint8(madeUp[2]), quint8(madeUp[3]));
                if (std::abs(depth - b.stream().scans[f.size() - 2].depthCount) <= 4096)
                    b.add(pace(), Broken::OtherCount);
            }
            for (int i = b.pick(fewer > 0 ? 0 : 1, 5); i > 0; --i)
                b.add(pace(), fewer > 0 && b.pick(0, 1) == 0 ? Broken::None : Broken::OtherCount);
            b.otherChannels = 0;
            break;
        }
        case Shape::StatusChanged: {
            // (On a Vek2Plus the frame such a start begins has its status byte behind this
            // frame's end, where the next frame begins: no byte tells it from a frame broken off.)
            const bool readsAsAStart = b.pick(0, 1) == 0 && vek4;
            int status = idle;
            while (status == idle || status == L) status = b.pick(0, 255);
            if (readsAsAStart) {
                // Its time step's low byte its length byte, the bytes behind a depth near its own.
                const qint32 count =
                    startCount / (vek4 ? 1 : 4) + (vek4 ? 8 : 2) * int(b.stream().frames.size());
                const int low = count & 0xff;
                if (channels == 1) {
                    status = idle;
                    while (status == idle || status == L)
                        status = std::clamp(low + b.pick(-40, 40), 0, 255);
                }
                b.shape = [count, low, L](veksim::DataScan& d) {
                    d.timeStep = quint16((d.timeStep & 0xff00) | L);
                    d.channels[0] = quint16((count >> 8) & 0xff);
                    if (d.channels.size() > 1)
                        d.channels[1] = quint16((low << 8) | (d.channels[1] & 0xff));
                };
            }
            b.shape = [inner = b.shape, status](veksim::DataScan& d) {
                if (inner) inner(d);
                d.status = status;
            };
            out.statusFrame = int(b.stream().frames.size());
            out.status = status;
            b.add(pace());
            b.shape = nullptr;
            for (int i = b.pick(0, 5); i > 0; --i) b.add(pace());
            break;
        }
    }
    chunks = busyReaderChunks(b, std::array<int, 3>{1, 16, 64}[size_t(b.pick(0, 2))]);
    out.stream = b.take();
    return out;
}

TEST_F(AcquireRunWholeScansTest, StreamsOfTheRareShapesAreReadTrue) {
    const unsigned seeds = seedsToTry(300);
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "shaped seed " << seed);
        std::vector<Chunk> chunks;
        const ShapedStream shaped = shapedStream(seed, chunks);
        const LineStream& s = shaped.stream;
        if (shaped.shape == Shape::StatusChanged) {
            // The status is named and the frame that brought it kept, as every whole frame
            // before it.
            layOnTheLine(s, chunks);
            const QString cause =
                statusChangeCause(shaped.status, s.model == veksim::BoxModel::Vek4 ? 0x91 : 0x81);
            msgbox.expect(vbOK, cause);
            start();
            playing.end();
            EXPECT_EQ(msgbox.pending(), 0);
            EXPECT_EQ(acquireRunState().EndCause, cause);
            LineStream kept = s;
            kept.firstBroken = shaped.statusFrame + 1;
            expectWholeFramesOnFile(kept);
        } else if (shaped.endsInHeads) {
            // The bytes end in the heads: the frame in doubt is told broken off, or the run is
            // stopped on it; either way it is not kept.
            layOnTheLine(s, chunks);
            const size_t told = msgbox.shown().size();
            msgbox.answerAllWith(vbOK);
            start();
            playing.end();
            msgbox.answerAllWith(0);
            const QString cause = acquireRunState().EndCause;
            EXPECT_TRUE(cause.isEmpty() || cause == causeOf(s)) << cause.toStdString();
            // Told broken off, the message says so; stopped, none comes.
            ASSERT_EQ(msgbox.shown().size(), told + (cause.isEmpty() ? 0 : 1))
                << msgbox.transcript().toStdString();
            if (!cause.isEmpty()) {
                EXPECT_TRUE(msgbox.last().prompt.contains(cause));
            }
            expectWholeFramesOnFile(s);
        } else {
            run(s, chunks);
            expectWholeFramesOnFile(s);
        }
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
}

// The same bytes cut into reads in any way give the same scans and the same end: each stream of
// the properties above read by the run's reader laid on the port at once, byte by byte, and in
// pieces of random sizes, then the stream over (Stop, the line quiet since), reads every frame
// alike, whatever follows its first read that is no scan.
class ReadsOfAnyCutTest : public AcquireRunWholeScansTest {
  protected:
    // One read: its outcome, length byte, count and the bytes it put in the buffer.
    struct Read {
        StreamOutcome outcome;
        int length;
        int count;
        int behind;
        std::vector<qint32> bytes;
        bool operator==(const Read&) const = default;
    };

    std::vector<Read> readsOf(const QByteArray& all, const std::function<qsizetype()>& piece) {
        Com_Flush(StreamPort, 1);
        ScanStream stream;
        OneBasedBuffer<qint32> buffer(1000, -1);
        std::vector<Read> reads;
        const auto takeAll = [&](bool last) {
            for (;;) {
                const StreamRead r = last ? stream.takeLast(buffer, true) : stream.take(buffer);
                if (r.outcome == StreamOutcome::Nothing) return;
                Read read{r.outcome, r.length, r.count, r.behind, {}};
                for (int b = 1; b <= r.count; ++b) read.bytes.push_back(buffer(b));
                reads.push_back(read);
            }
        };
        for (qsizetype at = 0; at < all.size();) {
            const qsizetype n = std::min(piece(), all.size() - at);
            ports.lineBrings(StreamPort, all.mid(at, n));
            at += n;
            EXPECT_GE(stream.look(), 0);
            takeAll(false);
        }
        clock().elapse(TimedFrameWaitMs);
        takeAll(false);
        takeAll(true);
        return reads;
    }

    // Reads `s` in every way: the first way whose reads differ from those of the bytes laid on
    // the port at once, or empty.
    std::string readsAlikeCutAnyWay(const LineStream& s, unsigned seed) {
        LinkState& link = linkState();
        link.VekModel =
            s.model == veksim::BoxModel::Vek4 ? VekBoxModel::Vek4 : VekBoxModel::Vek2Plus;
        link.VekExpectedStatus = veksim::idleStatus(s.model);
        link.VekPort = StreamPort;
        QByteArray all;
        for (const QByteArray& f : s.frames) all += f;
        const std::vector<Read> atOnce = readsOf(all, [&] { return all.size(); });
        std::string how = differs(readsOf(all, [] { return qsizetype(1); }), atOnce);
        if (!how.empty()) return "byte by byte: " + how;
        std::mt19937 rng(seed);
        for (const int most : {4, 16, 64}) {
            const auto piece = [&] {
                return std::uniform_int_distribution<qsizetype>(1, most)(rng);
            };
            how = differs(readsOf(all, piece), atOnce);
            if (!how.empty())
                return "in random pieces of up to " + std::to_string(most) + " bytes: " + how;
        }
        return {};
    }

    // Where `reads` part from `atOnce`: the read and what each made of it.
    static std::string differs(const std::vector<Read>& reads, const std::vector<Read>& atOnce) {
        const auto told = [](const std::vector<Read>& r, size_t k) {
            if (k >= r.size()) return std::string("none");
            return std::to_string(int(r[k].outcome)) + " of length " + std::to_string(r[k].length) +
                   ", " + std::to_string(r[k].count) + " bytes";
        };
        for (size_t k = 0; k < std::max(reads.size(), atOnce.size()); ++k)
            if (k >= reads.size() || k >= atOnce.size() || !(reads[k] == atOnce[k]))
                return "read " + std::to_string(k + 1) + " is " + told(reads, k) +
                       ", laid at once " + told(atOnce, k);
        return {};
    }

    void SetUp() override {
        AcquireRunWholeScansTest::SetUp();
        ports.installSilentLine(StreamPort);
        ASSERT_EQ(ComOpen("COM", StreamPort, 9600, 8, 1, 1, 8192, 8192), StreamPort);
    }

    static constexpr int StreamPort = 2;
};

TEST_F(ReadsOfAnyCutTest, StreamsBrokenAnywayReadAlikeHoweverTheBytesCome) {
    const unsigned seeds = seedsToTry(400);
    for (const bool atTheStart : {false, true})
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            std::vector<Chunk> chunks;
            const LineStream s =
                atTheStart ? randomStream(seed, chunks, 0, 3) : randomStream(seed, chunks);
            const std::string how = readsAlikeCutAnyWay(s, seed);
            ASSERT_TRUE(how.empty()) << "seed " << seed << (atTheStart ? " at the start" : "")
                                     << " read otherwise " << how;
        }
}

TEST_F(ReadsOfAnyCutTest, StreamsOfTheRareShapesReadAlikeHoweverTheBytesCome) {
    const unsigned seeds = seedsToTry(300);
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        std::vector<Chunk> chunks;
        const std::string how = readsAlikeCutAnyWay(shapedStream(seed, chunks).stream, seed);
        ASSERT_TRUE(how.empty()) << "shaped seed " << seed << " read otherwise " << how;
    }
}

// Streams of the property's kinds whose bytes happen to read so that a rule less careful goes
// wrong, each found among its seeds.
TEST_F(AcquireRunWholeScansTest, StreamsWhoseBytesHappenToReadAsAFrameStartAreReadTrue) {
    const struct {
        unsigned seed;
        const char* what;
    } cases[] = {
        {738,
         "Vek2Plus scans broken off before their current at 25 m: the next frame's length "
         "byte makes the current up, and its depth's bytes, 00 09, read as a scan of no "
         "bytes and a length byte"},
        {9331,
         "Vek2Plus scans broken off before their status as the run ends: the next frame's "
         "length byte stands as the status, its start in the frame's last bytes"},
        {15252,
         "Vek4 scans broken off before their current, the next frame's depth's low byte "
         "its length byte: the frame read behind the made-up one holds a depth 60 m off"},
        {123, "Vek4 scans broken off to their length byte and the high byte of their depth"},
        {12275,
         "a whole Vek4 scan whose voltage and current read as a frame start, before the "
         "box turns to another channel count"},
        {2109,
         "whole Vek2Plus scans whose time step and channel bytes read as a frame start "
         "near the first depth"},
        {5999, "a whole Vek2Plus scan whose channel bytes read as a frame start 4.6 m off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ": " << c.what);
        std::vector<Chunk> chunks;
        const LineStream s = randomStream(c.seed, chunks);
        run(s, chunks);
        expectWholeFramesOnFile(s);
    }
}

// A box breaking its frames off so that the heads of the next ones fill each exactly: a Vek4
// scan of 15 bytes cut to 5 is made up of its own head and the next two, and what follows it is
// the start of a frame. Its status byte is then the low byte of the next frame's depth, the idle
// status's value at some depth: at every low byte, no such frame is on file.
TEST_F(AcquireRunWholeScansTest, AFrameMadeUpOfTheHeadsOfOthersIsNeverOnFileWhateverItsBytes) {
    for (int start = 8000; start < 8000 + 256; ++start) {
        SCOPED_TRACE(testing::Message() << "first depth count " << start);
        StreamBuilder b(veksim::BoxModel::Vek4, 1, 9600, 7, start);
        for (int i = 1; i < 40; ++i) b.add(92);
        for (int i = 40; i < 60; ++i) b.add(92, Broken::Cut, 15 - 10);
        const std::vector<Chunk> chunks = b.piecesAsTheyCome(16);
        const LineStream s = b.take();
        run(s, chunks);
        expectWholeFramesOnFile(s);
        if (HasFailure()) break;
    }
}

// A tool counting few (a gamma tool at a few tens of counts a scan) sends whole scans whose bytes
// read as the heads of two frames the box broke off: the time step's low byte is the scan's length
// byte, and the count and the status behind it read as a depth a little off the scan's own. The
// scan behind, one step on, shows each whole: every scan is on file and the run goes on.
TEST_F(AcquireRunWholeScansTest, WholeScansWhoseBytesReadAsTheHeadsOfBrokenFramesAreKept) {
    const struct {
        const char* what;
        veksim::BoxModel model;
        int startCount;  // a Vek4's quarter centimetres
        std::function<void(veksim::DataScan&)> shape;
    } cases[] = {
        {"Vek2Plus at 49 m counting 19: 09 00 13 81 at its time step's low byte, 49.93 m",
         veksim::BoxModel::Vek2Plus, 19600,
         [](veksim::DataScan& d) {
             d.timeStep = quint16((d.timeStep & 0xff00) | 9);
             d.channels[0] = 19;
         }},
        {"Vek4 at 20 m counting 31, its auxiliary word's low byte 14: 0e 00 1f 91, 20.2 m",
         veksim::BoxModel::Vek4, 8000,
         [](veksim::DataScan& d) {
             d.timeStep = quint16((d.timeStep & 0xff00) | 14);
             d.channels[0] = 31;
             d.aux = quint16((d.aux & 0xff00) | 14);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StreamBuilder b(c.model, 1, 9600, 5, c.startCount);
        b.shape = c.shape;
        for (int i = 0; i < 60; ++i) b.add(92);
        const std::vector<Chunk> chunks = b.piecesAsTheyCome(16);
        const LineStream s = b.take();
        run(s, chunks);
        expectWholeFramesOnFile(s);
    }
}

// The three ways of breaking frames off measured in the field, and a program running behind a box
// that turns to another channel count.
TEST_F(AcquireRunWholeScansTest, FramesBrokenOffAsMeasuredAreNeverOnFile) {
    struct Case {
        const char* name;
        std::function<std::vector<Chunk>(StreamBuilder&)> build;
    };
    // Each frame as it comes down the line, in the pieces of a serial adapter.
    const auto asItComes = [](StreamBuilder& b) { return b.piecesAsTheyCome(16); };
    const Case cases[] = {
        // Frame 40 on lack their last ten bytes, a frame every 92 ms (13 m/min, 2 cm).
        {"missing-tail=10 from frame 40, 9600 baud",
         [&](StreamBuilder& b) {
             for (int i = 1; i < 40; ++i) b.add(92);
             for (int i = 40; i < 60; ++i) b.add(92, Broken::Cut, 15 - 10);
             return asItComes(b);
         }},
        {"missing-tail=10 from frame 40, 115200 baud",
         [&](StreamBuilder& b) {
             for (int i = 1; i < 40; ++i) b.add(92);
             for (int i = 40; i < 60; ++i) b.add(92, Broken::Cut, 15 - 10);
             return asItComes(b);
         }},
        // Vek2Plus scans of 13 bytes, each cut to its first 7, 100 ms apart.
        {"Vek2Plus scans cut to 7 bytes",
         [&](StreamBuilder& b) {
             for (int i = 1; i <= 8; ++i) b.add(100);
             for (int i = 0; i < 12; ++i) b.add(100, Broken::Cut, 7);
             return asItComes(b);
         }},
        // A Vek4 scan of 22 bytes cut by 8, the next cut by 15, then 400 ms of quiet; then
        // whole frames, or nothing more.
        {"Vek4 cut by 8, then by 15, then whole frames",
         [&](StreamBuilder& b) {
             for (int i = 1; i <= 8; ++i) b.add(100);
             b.add(100, Broken::Cut, 23 - 8);
             b.add(100, Broken::Cut, 23 - 15);
             for (int i = 0; i < 6; ++i) b.add(i == 0 ? 500 : 100);
             return asItComes(b);
         }},
        {"Vek4 cut by 8, then by 15, then nothing",
         [&](StreamBuilder& b) {
             for (int i = 1; i <= 8; ++i) b.add(100);
             b.add(100, Broken::Cut, 23 - 8);
             b.add(100, Broken::Cut, 23 - 15);
             return asItComes(b);
         }},
        // Vek2Plus scans cut to their first 4, 3 and 3 bytes, a length byte and the head of a
        // depth each, then one cut by its current: their heads make up a scan whose status is
        // the high byte of a depth.
        {"Vek2Plus scans cut to the heads of their depths",
         [&](StreamBuilder& b) {
             for (int i = 1; i <= 8; ++i) b.add(100);
             for (const int cutTo : {4, 3, 3, 9, 4, 3, 3, 9}) b.add(100, Broken::Cut, cutTo);
             return asItComes(b);
         }},
        // Frame 51 on carry a channel more (4 m/min, 2 cm: a frame every 300 ms), read four
        // frames at a time by a program running behind.
        {"wrong-channels from frame 51, four frames behind",
         [&](StreamBuilder& b) {
             for (int i = 1; i <= 50; ++i) b.add(300);
             for (int i = 0; i < 8; ++i) b.add(300, Broken::OtherCount);
             std::vector<Chunk> out;
             const LineStream& s = b.stream();
             for (size_t f = 0; f < s.frames.size(); f += 4) {
                 Chunk c{s.startMs[std::min(f + 3, s.frames.size() - 1)] + 5, {}};
                 for (size_t g = f; g < std::min(f + 4, s.frames.size()); ++g)
                     c.bytes += s.frames[g];
                 out.push_back(c);
             }
             return out;
         }},
        // Two faults in a row: a frame cut to its length byte alone, then frames of a channel
        // more; the whole frame before them is kept.
        {"a frame cut to its length byte, then another channel count",
         [&](StreamBuilder& b) {
             for (int i = 1; i <= 8; ++i) b.add(100);
             b.add(100, Broken::Cut, 1);
             for (int i = 0; i < 4; ++i) b.add(100, Broken::OtherCount);
             return asItComes(b);
         }},
    };
    const struct {
        veksim::BoxModel model;
        int channels, baud;
    } lines[] = {
        {veksim::BoxModel::Vek4, 1, 9600},     {veksim::BoxModel::Vek4, 1, 115200},
        {veksim::BoxModel::Vek2Plus, 3, 9600}, {veksim::BoxModel::Vek4, 5, 9600},
        {veksim::BoxModel::Vek4, 5, 9600},     {veksim::BoxModel::Vek2Plus, 1, 9600},
        {veksim::BoxModel::Vek4, 1, 115200},   {veksim::BoxModel::Vek4, 1, 9600},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        StreamBuilder b(lines[i].model, lines[i].channels, lines[i].baud, unsigned(i + 1));
        const std::vector<Chunk> chunks = cases[i].build(b);
        const LineStream s = b.take();
        run(s, chunks);
        expectWholeFramesOnFile(s);
        if (s.broken == Broken::OtherCount) {
            EXPECT_TRUE(loggedTexts().contains("Unexpected number channels of data from Vek = 2"));
        }
        // No status was read from bytes out of step.
        EXPECT_TRUE(loggedTexts().filter("Vek status changed").isEmpty());
        EXPECT_TRUE(loggedTexts().filter("Tool current was").isEmpty());
    }
}

}  // namespace
