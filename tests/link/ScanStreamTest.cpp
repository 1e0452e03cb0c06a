// The main run's scans off the line (`ScanStream`), one row per rule by which a frame is taken as
// a scan the box sent whole, told broken off, or awaited. Each line is read in several ways: laid
// on the port at once, byte by byte with a look after each, and in pieces of random sizes (a busy
// computer reads late, a fast one early): the scans and the end must come out the same.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "LinkTestSupport.h"
#include "VekFrames.h"
#include "link/PolledScans.h"
#include "link/ScanStream.h"
#include "platform/SerialPort.h"
#include "support/CaseNames.h"

namespace {

using veksim::BoxModel;

// How long the line stands quiet where a line pauses: longer than a frame's bytes take to follow
// each other, shorter than the run's wait for a frame the box stopped part-way.
constexpr int QuietMs = 100;

// The frames a box puts on its line, one after the other, each a step deeper than the one before
// and with channel, time step and current words of its own, so that a byte taken from another
// frame shows.
class Line {
  public:
    explicit Line(BoxModel model, qint32 firstCount = 8000) : model_(model), count_(firstCount) {}

    // `n` whole frames.
    Line& whole(int n = 1) {
        for (int i = 0; i < n; ++i) add(next());
        return *this;
    }
    // A frame the box broke off after its first `bytes` bytes, its length byte among them.
    Line& cut(int bytes) {
        veksim::DataScan d = next();
        add(d, bytes);
        return *this;
    }
    // `n` frames the box broke off at their length byte.
    Line& lengthBytes(int n) {
        for (int i = 0; i < n; ++i) cut(1);
        return *this;
    }
    // A whole frame whose status byte is `status`.
    Line& status(int status) {
        veksim::DataScan d = next();
        d.status = status;
        add(d);
        return *this;
    }
    // A whole frame whose fields `shape` sets.
    Line& shaped(const std::function<void(veksim::DataScan&)>& shape) {
        veksim::DataScan d = next();
        shape(d);
        add(d);
        return *this;
    }
    // The frames from here on carry `n` channels.
    Line& channels(int n) {
        channels_ = n;
        return *this;
    }
    // `n` whole frames of a channel more than the run's.
    Line& otherCount(int n = 1) {
        for (int i = 0; i < n; ++i) {
            veksim::DataScan d = next();
            d.channels.push_back(quint16(700 + i));
            add(d);
        }
        return *this;
    }
    // The next frame lies at depth count `count` (and the ones after it a step on from there).
    Line& at(qint32 count) {
        count_ = count;
        return *this;
    }
    // The frames from here on lie `counts` apart (negative: the tool going up).
    Line& step(qint32 counts) {
        step_ = counts;
        return *this;
    }
    // `n` frames of no bytes: a length byte of 0 alone.
    Line& empty(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frames_.push_back(QByteArray(1, '\0'));
            all_.append('\0');
        }
        return *this;
    }
    // The line stands quiet here for a while (QuietMs).
    Line& pause() {
        pauses_.push_back(all_.size());
        return *this;
    }
    // The next frame's current word.
    Line& current(quint16 word) {
        current_ = word;
        return *this;
    }
    // The frames from here on read steady: the same time step and channel words, and a current
    // of `current` (a tool drawing none at 0).
    Line& steady(quint16 timeStep, std::vector<quint16> channels, quint16 current) {
        steadyTimeStep_ = timeStep;
        steadyChannels_ = std::move(channels);
        steadyCurrent_ = current;
        return *this;
    }
    // Bytes that are no frame.
    Line& bytes(std::initializer_list<int> junk) {
        for (const int b : junk) all_.append(char(b));
        return *this;
    }

    const QByteArray& all() const { return all_; }
    // Where the line stands quiet: after so many of its bytes.
    const std::vector<qsizetype>& pauses() const { return pauses_; }
    // Frame `i` as the box made it, before any was cut off.
    const QByteArray& frame(int i) const { return frames_.at(size_t(i)); }
    int frames() const { return int(frames_.size()); }

  private:
    veksim::DataScan next() {
        const int i = frames();
        veksim::DataScan d;
        d.depthCount = count_;
        count_ += step_;
        d.timeStep = quint16(5000 + 3 * i);
        d.channels.clear();
        for (int c = 0; c < channels_; ++c) d.channels.push_back(quint16(1200 + 11 * i + c));
        d.status = veksim::idleStatus(model_);
        d.aux = quint16(300 + i);
        d.voltage = quint16(1000 + i);
        d.current = quint16(model_ == BoxModel::Vek4 ? 90 + i : 40 + i);
        if (steadyCurrent_ >= 0) {
            d.timeStep = steadyTimeStep_;
            d.channels = steadyChannels_;
            d.current = quint16(steadyCurrent_);
        }
        if (current_ >= 0) d.current = quint16(std::exchange(current_, -1));
        return d;
    }
    void add(const veksim::DataScan& d, int cutTo = -1) {
        const QByteArray bytes = veksim::dataScanFrame(model_, d);
        frames_.push_back(bytes);
        all_ += cutTo < 0 ? bytes : bytes.left(cutTo);
    }

    BoxModel model_;
    qint32 count_;
    qint32 step_ = model_ == BoxModel::Vek4 ? 8 : 2;  // 2 cm
    int current_ = -1;
    int steadyCurrent_ = -1;
    quint16 steadyTimeStep_ = 0;
    std::vector<quint16> steadyChannels_;
    int channels_ = 1;
    QByteArray all_;
    std::vector<QByteArray> frames_;
    std::vector<qsizetype> pauses_;
};

// What comes after the line's bytes.
enum class Then {
    Waiting,   // nothing yet: the stream goes on
    Stop,      // the run stopped, the line quiet since
    StopBusy,  // the run stopped as bytes were still coming
    LineLost,  // the line hung up, quiet since
};

// One read the stream gives: its outcome and the frame of the line it holds. `count`: the bytes
// of it the buffer holds (-1: the whole frame's).
struct Read {
    StreamOutcome outcome;
    int frame;
    int count = -1;
    int length = -1;  // its length byte (-1: the frame's)
};
Read scan(int frame) {
    return {StreamOutcome::Scan, frame};
}
Read cut(int frame, int sent) {
    return {StreamOutcome::Cut, frame, sent};
}
// Bytes that are no frame behind the scan of `frame`, taken before them: the read holds that
// scan's bytes for the report.
Read notAScan(int frame) {
    return {StreamOutcome::NotAScan, frame};
}
// Bytes that are no frame at the stream's start: no scan was taken before them.
Read notAScanAtTheStart() {
    return {StreamOutcome::NotAScan, 0, 0, 0};
}

struct Rule {
    const char* what;
    BoxModel model;
    std::function<void(Line&)> line;
    Then then;
    std::vector<Read> reads;
};

// A failing row names its rule.
void PrintTo(const Rule& rule, std::ostream* os) {
    *os << rule.what;
}

const char* nameOf(StreamOutcome o) {
    switch (o) {
        case StreamOutcome::Nothing:
            return "nothing";
        case StreamOutcome::Scan:
            return "scan";
        case StreamOutcome::Cut:
            return "cut";
        case StreamOutcome::NotAScan:
            return "not a scan";
        case StreamOutcome::TooMany:
            return "too many";
    }
    return "?";
}

class ScanStreamTest : public StreamLinkTest, public ::testing::WithParamInterface<Rule> {
  protected:
    // Reads `line` through a new stream, its bytes laid on the port `piece()` at a time with a look
    // after each (the line standing quiet where it pauses), then as `then` says; each read is
    // checked against `reads` as it comes, the buffer holding the frame it names. Reading ends at
    // the first read that is no scan, as the run's does.
    void readsAs(const Line& line, const std::function<qsizetype()>& piece, Then then,
                 const std::vector<Read>& reads) {
        ScanStream stream;
        OneBasedBuffer<qint32> buffer(1000, -1);
        size_t k = 0;
        bool ended = false;
        const auto check = [&](const StreamRead& r) {
            SCOPED_TRACE(testing::Message() << "read " << k + 1 << ": " << nameOf(r.outcome)
                                            << " of " << r.count << " bytes");
            ASSERT_LT(k, reads.size()) << "a read more than expected";
            const Read& e = reads[k++];
            ASSERT_STREQ(nameOf(r.outcome), nameOf(e.outcome));
            const QByteArray& frame = line.frame(e.frame);
            EXPECT_EQ(r.length, e.length < 0 ? quint8(frame[0]) : e.length);
            const int count = e.count < 0 ? int(frame.size()) - 1 : e.count;
            ASSERT_EQ(r.count, count);
            for (int b = 1; b <= count; ++b)
                ASSERT_EQ(buffer(b), quint8(frame[b])) << "byte " << b << " of frame " << e.frame;
            ended = r.outcome != StreamOutcome::Scan;
        };
        const auto takeAll = [&](bool last) {
            while (!ended && !HasFatalFailure()) {
                const StreamRead r =
                    last ? stream.takeLast(buffer, then != Then::LineLost) : stream.take(buffer);
                if (r.outcome == StreamOutcome::Nothing) return;
                check(r);
            }
        };
        const QByteArray& all = line.all();
        std::vector<qsizetype> stops = line.pauses();
        stops.push_back(all.size());
        qsizetype at = 0;
        for (size_t p = 0; p < stops.size(); ++p) {
            for (; at < stops[p] && !ended && !HasFatalFailure();) {
                const qsizetype n = std::min<qsizetype>(piece(), stops[p] - at);
                ports.lineBrings(1, all.mid(at, n));
                at += n;
                ASSERT_GE(stream.look(), 0);
                takeAll(false);
            }
            if (p + 1 == stops.size()) break;
            // The line stands quiet; the reader looks on, finding nothing.
            for (int ms = 0; ms <= QuietMs && !ended; ms += 10) {
                clock().elapse(10);
                ASSERT_EQ(stream.look(), stream.held());
                takeAll(false);
            }
        }
        if (then != Then::Waiting && !ended) {
            if (then != Then::StopBusy) clock().elapse(TimedFrameWaitMs);
            takeAll(false);
            takeAll(true);
        }
        EXPECT_EQ(k, reads.size()) << "reads missing";
    }
};

TEST_P(ScanStreamTest, ReadsAsTheRuleSays) {
    const Rule& rule = GetParam();
    boxIs(rule.model);
    Line line(rule.model);
    rule.line(line);
    {
        SCOPED_TRACE("laid on the port at once");
        readsAs(
            line, [&] { return line.all().size(); }, rule.then, rule.reads);
    }
    {
        SCOPED_TRACE("byte by byte");
        readsAs(
            line, [] { return 1; }, rule.then, rule.reads);
    }
    for (unsigned seed = 1; seed <= 3 && !HasFailure(); ++seed) {
        SCOPED_TRACE(testing::Message() << "in random pieces, seed " << seed);
        std::mt19937 rng(seed);
        readsAs(
            line, [&] { return std::uniform_int_distribution<qsizetype>(1, 24)(rng); }, rule.then,
            rule.reads);
    }
}

// A Vek4 frame of one channel is 15 bytes (a length byte of 14), its status byte 8; a Vek2Plus
// frame 10 bytes (9), its status byte 8.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScanStreamTest,
    ::testing::Values(
        // A frame is taken once no reading holds it otherwise, a frame still on its way among them:
        // the line standing quiet behind it changes nothing.
        Rule{"a frame the line stands quiet behind is a scan",
             BoxModel::Vek4,
             [](Line& l) { l.whole(3).pause(); },
             Then::Waiting,
             {scan(0), scan(1), scan(2)}},
        Rule{"the first frame of a stream waits on a quiet line",
             BoxModel::Vek4,
             [](Line& l) { l.whole().pause(); },
             Then::Waiting,
             {}},
        Rule{"a frame whose status changed, no byte of it a frame's start, is a scan on a quiet "
             "line",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).status(0x95).pause(); },
             Then::Waiting,
             {scan(0), scan(1), scan(2)}},
        Rule{"a frame with its length byte in its last bytes waits on a quiet line",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).current(14).whole().pause(); },
             Then::Waiting,
             {scan(0), scan(1)}},
        // Cut after 6 bytes, the next after 9, the line quiet then: their bytes fill one frame,
        // whose status byte (the second one's depth's middle byte) is the idle status's value.
        Rule{"a frame made up of two broken off waits on a quiet line",
             BoxModel::Vek4,
             [](Line& l) { l.at(0x9120 - 3 * 8).whole(2).cut(6).cut(9).pause(); },
             Then::Waiting,
             {scan(0), scan(1)}},
        Rule{"behind a scan taken on a quiet line, bytes that are no frame: not a scan",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(3).pause().bytes({0xef, 0xef, 0xef, 0xef, 0xef, 0xef});
             },
             Then::Waiting,
             {scan(0), scan(1), scan(2), notAScan(2)}},
        Rule{"behind a scan taken on a quiet line, another channel count",
             BoxModel::Vek4,
             [](Line& l) { l.whole(3).pause().otherCount(2); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), scan(3), scan(4)}},

        // What follows a frame shows it whole when a frame on its way may begin inside it, or
        // when no depth of the stream is known yet.
        Rule{"a frame alone waits for what follows it",
             BoxModel::Vek4,
             [](Line& l) { l.whole(); },
             Then::Waiting,
             {}},
        Rule{"a frame is a scan once the next one has come as far as its idle status",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(9); },
             Then::Waiting,
             {scan(0), scan(1)}},
        Rule{"the next frame's status still on its way: the frame is a scan",
             BoxModel::Vek4,
             [](Line& l) { l.whole().cut(8); },
             Then::Waiting,
             {scan(0)}},
        Rule{"the stream over, a frame the bytes end with is a scan",
             BoxModel::Vek4,
             [](Line& l) { l.whole(3); },
             Then::Stop,
             {scan(0), scan(1), scan(2)}},
        Rule{"the stream over part-way through a frame: the box stopped part-way",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(6); },
             Then::Stop,
             {scan(0), scan(1), cut(2, 5)}},
        Rule{"stopped while bytes still come: a part frame is dropped untold",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(6); },
             Then::StopBusy,
             {scan(0), scan(1)}},
        Rule{"the line hung up part-way through a frame: dropped untold",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole(2).cut(6); },
             Then::LineLost,
             {scan(0), scan(1)}},
        Rule{"a frame of no bytes is a scan (the decoder tells it)",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).empty(2); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), scan(3)}},

        // A box whose status changed before the stream's first frame: its frames are whole, and
        // taken (the run ends on their status) while the stream goes on.
        Rule{"a stream whose every frame's status changed: its frames are scans as they come",
             BoxModel::Vek4,
             [](Line& l) {
                 for (int i = 0; i < 4; ++i) l.status(0x95);
             },
             Then::Waiting,
             {scan(0), scan(1), scan(2), scan(3)}},
        // A status change is a scan when its depth follows the scan before.
        Rule{"a frame whose status changed, its depth following, is a scan",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).status(0x95).whole(); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), scan(3)}},
        // Its depth's high byte is the run's length byte, the bytes behind no depth near the
        // scans' either: its length byte begins no frame, whole or broken off, in any reading.
        Rule{"a frame whose status changed and whose depth lies far off is no scan",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).at(0x0e0000).status(0x95).whole(); },
             Then::Waiting,
             {scan(0), scan(1), notAScan(1)}},

        // The box broke a frame off: the next frame's start inside it.
        Rule{"a frame broken off, its rest made up by the next frame, is cut where that starts",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(6).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 5)}},
        Rule{"at the stream's start, a frame broken off, its rest made up by the next frame",
             BoxModel::Vek4,
             [](Line& l) { l.cut(6).whole(2); },
             Then::Waiting,
             {cut(0, 5)}},
        // No scan's depth is known yet: the start inside tells by the depths the head of the
        // frame's own depth begins.
        Rule{"at the stream's start, a frame cut within its depth, the next 3 bytes short",
             BoxModel::Vek4,
             [](Line& l) { l.cut(3).cut(12).whole(2); },
             Then::Waiting,
             {cut(0, 2)}},
        Rule{"at the stream's start, a frame cut after its depth's first byte",
             BoxModel::Vek4,
             [](Line& l) { l.cut(2).cut(13).whole(2); },
             Then::Waiting,
             {cut(0, 1)}},
        Rule{"at the stream's start, a frame cut to its length byte alone",
             BoxModel::Vek4,
             [](Line& l) { l.cut(1).cut(14).whole(2); },
             Then::Waiting,
             {cut(0, 0)}},
        Rule{"at the stream's start, a Vek2Plus frame cut within its depth",
             BoxModel::Vek2Plus,
             [](Line& l) { l.cut(3).cut(7).whole(2); },
             Then::Waiting,
             {cut(0, 2)}},
        Rule{"a Vek2Plus frame broken off, its rest made up by the next frame",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole(2).cut(6).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 5)}},
        Rule{"two frames broken off to fill one exactly: cut where the second starts",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(6).cut(9).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 5)}},
        Rule{"a start inside whose depth has yet to come is awaited",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(2).cut(13).bytes({14, 0, 0x1f});
             },
             Then::Waiting,
             {scan(0), scan(1)}},
        // The second one's depth with the length byte behind it reads 2 m off.
        // The two bytes read of the second one's depth begin depths from 0x1f00 to 0x1fff, the
        // scans' half-way between, further from either end than the scans' steps allow.
        Rule{"the stream over, a frame broken off, the next broken off within its depth",
             BoxModel::Vek2Plus,
             [](Line& l) { l.at(0x1f80 - 2 * 2).whole(2).cut(7).cut(3); },
             Then::Stop,
             {scan(0), scan(1), cut(2, 6)}},
        Rule{"a frame broken off, the next broken off within its depth",
             BoxModel::Vek4,
             [](Line& l) { l.at(0x1ff0 - 3 * 8).whole(2).cut(7).cut(3).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 6)}},
        Rule{"the next frame cut to its length byte alone shows the frame whole",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(1).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 0)}},
        Rule{"the next frame cut within its depth shows the frame whole",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(3).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 2)}},
        // A frame broken off before its status byte, the heads of the next frames (cut to their
        // length byte, or to it and their depth's first byte) making up exactly its rest: its
        // status byte is the next frame's length byte, whose frame goes on in the heads behind.
        Rule{"a frame broken off before its status, two length bytes alone its status and current",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole(2).cut(8).cut(1).cut(1).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 7)}},
        Rule{"a frame broken off before its status, a head of two bytes its status and current",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole(2).cut(8).cut(2).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 7)}},
        Rule{"a Vek4 frame broken off before its status, heads of one and two bytes its rest",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(8).cut(1).cut(2).cut(2).cut(2).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 7)}},
        // Sixteen frames cut to their length byte: the frame shown behind them lies their steps
        // on, further than the scans' steps alone allow.
        Rule{"a frame broken off within its depth, the length bytes of many frames behind it",
             BoxModel::Vek4,
             [](Line& l) { l.whole(3).cut(3).lengthBytes(16).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), cut(3, 2)}},
        // Stopped as the next frame's first bytes come: whether its status byte is the box's or
        // a length byte of frames broken off, the bytes cannot tell; the stream over, no more
        // bytes can, and the frame in doubt is told broken off, not kept.
        Rule{"a frame broken off before its status, heads its rest, stopped as the next comes",
             BoxModel::Vek4,
             [](Line& l) { l.whole(3).cut(8).cut(1).cut(2).cut(2).cut(2).cut(1); },
             Then::Stop,
             {scan(0), scan(1), scan(2), cut(3, 7)}},
        // The next frame's first two depth bytes came, near the scans': broken off.
        Rule{"a Vek2Plus frame broken off before its status, heads its rest, stopped as the "
             "next's depth comes",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole(3).cut(8).cut(1).cut(1).cut(3); },
             Then::Stop,
             {scan(0), scan(1), scan(2), cut(3, 7)}},
        Rule{"a Vek2Plus frame broken off before its status, heads its rest, stopped as the "
             "next comes",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole(3).cut(8).cut(1).cut(1).cut(1); },
             Then::Stop,
             {scan(0), scan(1), scan(2), cut(3, 7)}},
        // Its time step's low byte is its length byte, and its channel word and status read as a
        // depth near the scans' (00 1f 95): a frame would start there whose status byte, the
        // frame's current's high byte, is no idle status, with no frame starting inside it.
        Rule{"a whole frame whose status changed, a start inside it read from its own bytes",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(2)
                     .shaped([](veksim::DataScan& d) {
                         d.status = 0x95;
                         d.timeStep = quint16((d.timeStep & 0xff00) | 14);
                         d.channels = {31};
                     })
                     .whole();
             },
             Then::Waiting,
             {scan(0), scan(1), scan(2), scan(3)}},
        // Its time step's low byte and its status are its length byte, the channel word between
        // them the head of a depth near the scans': they read as a frame broken off within its
        // depth, but no frame is shown behind that head.
        Rule{"a whole frame whose status changed, its bytes reading as the head of a frame",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(2)
                     .shaped([](veksim::DataScan& d) {
                         d.status = 14;
                         d.timeStep = quint16((d.timeStep & 0xff00) | 14);
                         d.channels = {31};
                     })
                     .whole();
             },
             Then::Waiting,
             {scan(0), scan(1), scan(2), scan(3)}},
        // On a Vek2Plus the frame such a start begins would have its status byte behind the
        // frame's end: broken off in turn where the next frame starts, byte for byte (what no
        // reader can tell), and told broken off.
        Rule{"a whole Vek2Plus frame whose status changed, a start inside read from its bytes",
             BoxModel::Vek2Plus,
             [](Line& l) {
                 l.whole(2)
                     .shaped([](veksim::DataScan& d) {
                         d.status = 0x60;
                         d.timeStep = quint16((d.timeStep & 0xff00) | 9);
                         d.channels = {0x1f};
                     })
                     .whole();
             },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 4)}},
        // A Vek4 frame cut to 5 bytes, the next two alike: their heads make up a frame whose
        // status byte is the low byte of the second one's depth, here the idle status's value.
        Rule{"a frame made up evenly of the heads of frames broken off is cut",
             BoxModel::Vek4,
             [](Line& l) { l.at(0x2091 - 4 * 8).whole(3).cut(5).cut(5).cut(5).whole(2); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), cut(3, 4)}},

        // Another channel count behind a frame.
        Rule{"frames of another channel count behind a frame show it whole",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).otherCount(2); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), scan(3)}},
        Rule{"the next frame cut to its length byte alone, then another channel count",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(1).otherCount(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 0)}},
        Rule{"the next frame cut within its depth, then another channel count",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).cut(2).otherCount(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 1)}},
        Rule{"the next frame cut within its depth (3 bytes), then another channel count",
             BoxModel::Vek4,
             [](Line& l) { l.at(0x1f80 - 2 * 8).whole(2).cut(3).otherCount(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 2)}},
        // The frame of a channel count that much smaller fills the broken-off frame's rest
        // exactly: its idle status stands where the frame's own would.
        Rule{
            "a frame broken off within its depth, its rest a frame of a channel fewer, then "
            "the run's channel count again",
            BoxModel::Vek2Plus,
            [](Line& l) { l.channels(2).whole(3).cut(2).channels(1).whole().channels(2).whole(2); },
            Then::Waiting,
            {scan(0), scan(1), scan(2), cut(3, 1)}},
        Rule{"the stream over on a frame broken off within its depth, its rest a frame of a "
             "channel fewer",
             BoxModel::Vek2Plus,
             [](Line& l) { l.channels(3).whole(3).cut(2).channels(2).whole(); },
             Then::Stop,
             {scan(0), scan(1), scan(2), cut(3, 1)}},
        Rule{"a frame broken off behind its depth, its rest a frame of two channels fewer",
             BoxModel::Vek4,
             [](Line& l) { l.channels(3).whole(3).cut(4).channels(1).whole(3); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), cut(3, 3)}},
        // Its missing bytes (the current's low byte, or the voltage's low byte and the current)
        // would be the next frame's length byte and depth's first bytes, 12-bit words all: that
        // frame is whole behind it, and the frame behind that shows it in order.
        Rule{"a frame cut a byte short, then another channel count",
             BoxModel::Vek4,
             [](Line& l) { l.whole(3).cut(14).otherCount(3); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), cut(3, 13)}},
        Rule{"a frame cut 3 bytes short, then another channel count",
             BoxModel::Vek4,
             [](Line& l) { l.whole(3).cut(12).otherCount(3); },
             Then::Waiting,
             {scan(0), scan(1), scan(2), cut(3, 11)}},
        Rule{"the next Vek2Plus frame cut within its depth, then another channel count",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole(2).cut(2).otherCount(2); },
             Then::Waiting,
             {scan(0), scan(1), cut(2, 1)}},
        // The frame before them is whole in every reading (read otherwise, its bytes would be
        // no frame's too): it is a scan, and the bytes behind it are not.
        Rule{"bytes that are no frame behind a frame: not a scan",
             BoxModel::Vek4,
             [](Line& l) { l.whole(2).bytes({0xef, 0xef, 0xef, 0xef, 0xef, 0xef, 0xef}); },
             Then::Waiting,
             {scan(0), scan(1), notAScan(1)}},
        // Unless the frame's last bytes hold the run's length byte with a depth near the stream's
        // behind it (its voltage's low byte 14, then its current 00 20 and the first byte behind:
        // 00 20 05): read as that frame broken off for one begun there, which the box broke off in
        // turn for the frame behind, no byte is in no frame, and the frame is told broken off.
        Rule{"bytes that are no frame behind a frame ending in the run's length byte and a near "
             "depth: broken off",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(3)
                     .shaped([](veksim::DataScan& d) {
                         d.voltage = 0x020e;
                         d.current = 0x0020;
                     })
                     .bytes({0x05, 0x07, 0x09, 0x11, 0x13})
                     .whole(2);
             },
             Then::Waiting,
             {scan(0), scan(1), scan(2), cut(3, 11)}},
        Rule{"another length whose depth lies far off: not a scan, told before its rest comes",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(2).bytes({16, 0x40, 0, 0, 0x13});
             },
             Then::Waiting,
             {scan(0), scan(1), notAScan(1)}},
        // Two frames' worth of length bytes read as two frames one right behind the other, far
        // off: no depth of the stream, and the first frame, whole, waits for one (the stream
        // over, it is its own).
        Rule{"a first frame, then frames cut to their length byte: it waits",
             BoxModel::Vek4,
             [](Line& l) { l.whole().lengthBytes(20); },
             Then::Waiting,
             {}},
        Rule{"a first Vek2Plus frame, then frames cut to their length byte: it waits",
             BoxModel::Vek2Plus,
             [](Line& l) { l.whole().lengthBytes(20); },
             Then::Waiting,
             {}},
        Rule{"a first frame whose status changed, then frames cut to their length byte: it waits",
             BoxModel::Vek4,
             [](Line& l) { l.status(0x95).lengthBytes(20); },
             Then::Waiting,
             {}},
        Rule{"a first frame, then frames cut to their length byte, the stream over",
             BoxModel::Vek4,
             [](Line& l) { l.whole().lengthBytes(20); },
             Then::Stop,
             {scan(0), cut(1, 0)}},
        Rule{"bytes that are no frame behind a Vek2Plus frame: not a scan",
             BoxModel::Vek2Plus,
             [](Line& l) {
                 l.whole(2).bytes({0xee, 0xee});
             },
             Then::Waiting,
             {scan(0), scan(1), notAScan(1)}}),
    testing_support::NamedByWhat());

// Scans 0 to `last`, in order.
std::vector<Read> scans(int last) {
    std::vector<Read> out;
    for (int i = 0; i <= last; ++i) out.push_back(scan(i));
    return out;
}

// Shapes a fuzzer found a reader of many rules to take wrong, each read as the rule says.
INSTANTIATE_TEST_SUITE_P(
    Found, ScanStreamTest,
    ::testing::Values(
        // A Vek2Plus frame of two channels near the collar cut 2 bytes short (its status byte and
        // current missing), the next broken off after one depth byte, the one after after two,
        // then frames of a changed status: read with the next frame's first two bytes the first
        // would be a frame whose status byte is that frame's length byte, and the status of the
        // frames behind (193) another again. No reading that leaves as few bytes in no frame holds
        // it whole: it is broken off, and no status is read from it.
        Rule{"a frame cut short before its status, then heads, then a changed status",
             BoxModel::Vek2Plus,
             [](Line& l) {
                 l.at(150).channels(2).whole(17).cut(10).cut(2).cut(3);
                 for (int i = 0; i < 4; ++i) l.status(193);
             },
             Then::Waiting,
             [] {
                 std::vector<Read> r = scans(16);
                 r.push_back(cut(17, 9));
                 return r;
             }()},
        // The same a byte shorter: broken off where the box broke it, not where the heads' bytes
        // would have it.
        Rule{"a frame cut 3 bytes short, then heads, then a changed status", BoxModel::Vek2Plus,
             [](Line& l) {
                 l.at(150).channels(2).whole(17).cut(9).cut(2).cut(3);
                 for (int i = 0; i < 4; ++i) l.status(193);
             },
             Then::Waiting,
             [] {
                 std::vector<Read> r = scans(16);
                 r.push_back(cut(17, 8));
                 return r;
             }()},
        // A sound Vek2Plus stream of steady readings, 2 cm a frame, its tool drawing no current,
        // whose second frame carries a changed status, each frame a while after the one before:
        // every frame is whole in every reading, the changed one at once (the run then ends on
        // its status).
        Rule{"a steady stream drawing no current whose second frame's status changed",
             BoxModel::Vek2Plus,
             [](Line& l) {
                 l.at(8888).channels(2).steady(13559, {50, 34440}, 0);
                 l.whole().pause().status(193).pause();
                 for (int i = 0; i < 20; ++i) l.whole().pause();
             },
             Then::Waiting, scans(21)},
        // A Vek4 stream of five channels whose first two frames are broken off right behind their
        // length byte, the third 2 bytes short: read from the first byte on, they make up a frame
        // whose status byte is a channel byte. Its depth and the frames behind it leave it broken
        // off in every reading that leaves as few bytes in no frame.
        Rule{"a stream's first two frames cut to their length byte, the third 2 bytes short",
             BoxModel::Vek4,
             [](Line& l) { l.channels(5).cut(1).cut(1).cut(21).whole(3); },
             Then::Waiting,
             {cut(0, 0)}}),
    testing_support::NamedByWhat());

// A good box's frames whose own bytes read as another frame: a length byte of the box among them
// with a depth near the stream's behind it. Every frame is a scan, however the bytes come.
INSTANTIATE_TEST_SUITE_P(
    GoodBox, ScanStreamTest,
    ::testing::Values(
        // 0e 00 0c 00 0b b8 00 28 91 00 00 02 d2 00 39 at 7.68 m: its depth's middle byte (12)
        // and the 12 bytes behind it read as a sound frame of no channels (depth 3000) ending
        // where it ends; the frame behind it (3080) shows that one out of order.
        Rule{"a Vek4 frame holding a frame of no channels that ends where it ends", BoxModel::Vek4,
             [](Line& l) { l.at(3048).steady(3000, {40}, 0x39).whole(5); }, Then::Stop, scans(4)},
        Rule{"the same frame the last before Stop", BoxModel::Vek4,
             [](Line& l) { l.at(3048).steady(3000, {40}, 0x39).whole(4); }, Then::Stop, scans(3)},
        // 0b 00 09 00 09 06 ...: a one-channel frame (09) at its depth's middle byte, depth 2310.
        Rule{"a Vek2Plus frame of two channels holding one of one channel that ends where it ends",
             BoxModel::Vek2Plus,
             [](Line& l) {
                 l.at(2298).channels(2).steady(2310, {1200, 1300}, 60).whole(5);
             },
             Then::Stop, scans(4)},
        // 0f 00 0d 00 0d 0c ...: a frame of three channels (0d) at its depth's middle byte.
        Rule{"a Vek2Plus frame of four channels at 33.28 m with a time step of 0.334 s",
             BoxModel::Vek2Plus,
             [](Line& l) {
                 l.at(3328 - 3 * 2).channels(4).steady(3340, {50, 60, 70, 80}, 44).whole(10);
             },
             Then::Stop, scans(9)},
        // 09 00 00 0a 0f 00 00 28 81 ..: its time step's high byte (0f) begins a frame of four
        // channels, depth 40, whose status byte is the next frame's.
        Rule{"a first frame at the collar with a time step of 0x0f00", BoxModel::Vek2Plus,
             [](Line& l) { l.at(10).steady(0x0f00, {40}, 60).whole(4); }, Then::Stop, scans(3)},
        // 0b 00 09 00 09 20 08 7f 08 76 81 aa: its third byte begins a sound frame of one
        // channel ending where it ends, near its depth; nothing comes behind it.
        Rule{"a last Vek2Plus frame holding a frame of one channel, the run stopped behind it",
             BoxModel::Vek2Plus,
             [](Line& l) {
                 l.at(2304 - 4 * 2).channels(2).steady(0x0920, {0x087f, 0x0876}, 0xaa).whole(5);
             },
             Then::Stop, scans(4)}),
    testing_support::NamedByWhat());

// The nearness of a depth to the stream's, pinned: each row reads otherwise with a figure of it
// changed (ten metres, 16 cm, four of the widest step, a step for each byte behind the front).
// The second frame's auxiliary word's low byte is the run's length byte (14), its voltage and
// current words behind it a depth: 00 1f 01 (64 counts short of the first frame's, 8001) or
// 00 1f 00 (65 short). Before two scans have shown a step, a frame begun inside the front one is
// near within 16 cm (64 counts): the frame may be on its way, and the second frame waits for it.
Line& secondFrameHoldingAStart(Line& l, int currentHigh) {
    return l.at(8001).whole().shaped([currentHigh](veksim::DataScan& d) {
        d.aux = 14;
        d.voltage = 0x001f;
        d.current = quint16(currentHigh << 8);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Nearness, ScanStreamTest,
    ::testing::Values(
        Rule{"a start in the second frame 64 counts off the first frame's depth: it waits",
             BoxModel::Vek4,
             [](Line& l) { secondFrameHoldingAStart(l, 0x01).pause(); },
             Then::Waiting,
             {scan(0)}},
        Rule{"a start in the second frame 65 counts off the first frame's depth: it is a scan",
             BoxModel::Vek4,
             [](Line& l) { secondFrameHoldingAStart(l, 0x00).pause(); },
             Then::Waiting,
             {scan(0), scan(1)}},
        // Two steps of 8 counts shown: a frame's depth is near the last scan's within four steps
        // and 16 cm (96 counts), and a step for each byte behind the front, its length byte
        // among them: 104 for the front.
        Rule{"a frame 101 counts on from the last scan, two steps of 8 counts shown",
             BoxModel::Vek4, [](Line& l) { l.whole(3).at(8016 + 101).whole(2); }, Then::Stop,
             scans(4)},
        Rule{"a start 104 counts on from the last scan, two steps of 8 counts shown: it waits",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(3).bytes({16, 0x00, 0x1f, 0xb8});
             },
             Then::Waiting,
             {scan(0), scan(1), scan(2)}},
        Rule{"a start 105 counts on from the last scan, two steps of 8 counts shown: not a scan",
             BoxModel::Vek4,
             [](Line& l) {
                 l.whole(3).bytes({16, 0x00, 0x1f, 0xb9});
             },
             Then::Waiting,
             {scan(0), scan(1), scan(2), notAScan(2)}},
        // Before two scans have shown a step, ten metres (4096 counts): the first frame is the
        // stream's depth when the second lies within them, and a scan; beyond them neither is.
        Rule{"the first two frames ten metres apart: both scans", BoxModel::Vek4,
             [](Line& l) { l.whole().at(8000 + 4096).whole(3); }, Then::Waiting, scans(3)},
        Rule{"the first two frames ten metres and a count apart: the first is no scan",
             BoxModel::Vek4,
             [](Line& l) { l.whole().at(8000 + 4097).whole(3); },
             Then::Waiting,
             {notAScanAtTheStart()}}),
    testing_support::NamedByWhat());

// More bytes than the backlog the reader lets wait are none of its scans: nothing more is read,
// and the report gets the front frame's length byte and what waited.
TEST_F(ScanStreamTest, MoreThanTheBacklogIsTooMany) {
    boxIs(BoxModel::Vek4);
    Line line(BoxModel::Vek4);
    line.whole(3);
    const QByteArray& all = line.all();
    OneBasedBuffer<qint32> buffer(1000, -1);
    {
        SCOPED_TRACE("two frames and a byte at once, where two frames may wait");
        ScanStream stream(30);
        ports.lineBrings(1, all.left(31));
        EXPECT_EQ(stream.look(), 31);
        const StreamRead r = stream.take(buffer);
        EXPECT_EQ(r.outcome, StreamOutcome::TooMany);
        EXPECT_FALSE(r.awaited);
        EXPECT_EQ(r.length, 14);
        EXPECT_EQ(r.waiting, 31);
        Com_Flush(1, 1);
    }
    {
        SCOPED_TRACE("as many while a frame's rest was on its way");
        ScanStream stream(30);
        ports.lineBrings(1, all.left(6));
        EXPECT_EQ(stream.look(), 6);
        EXPECT_EQ(stream.take(buffer).outcome, StreamOutcome::Nothing);
        ports.lineBrings(1, all.mid(6, 25));
        stream.look();
        const StreamRead r = stream.take(buffer);
        EXPECT_EQ(r.outcome, StreamOutcome::TooMany);
        EXPECT_TRUE(r.awaited);
        EXPECT_EQ(r.waiting, 31);
        ASSERT_EQ(r.count, 5);
        for (int b = 1; b <= 5; ++b) EXPECT_EQ(buffer(b), quint8(all[b]));
        Com_Flush(1, 1);
    }
    {
        SCOPED_TRACE("two frames at once, as many as may wait");
        ScanStream stream(30);
        ports.lineBrings(1, all.left(30));
        EXPECT_EQ(stream.look(), 30);
        EXPECT_EQ(stream.take(buffer).outcome, StreamOutcome::Scan);
    }
}

// The workbench, motor and diagnostics loops read a stream from its first frame on by the same
// rules: a first frame broken off within its depth is no scan there either.
TEST_F(ScanStreamTest, ThePolledLoopsReadAStreamsFirstFramesByTheSameRules) {
    const struct {
        const char* what;
        BoxModel model;
        std::function<void(Line&)> line;
    } starts[] = {
        {"cut within its depth, the next 3 bytes short", BoxModel::Vek4,
         [](Line& l) { l.cut(3).cut(12).whole(3); }},
        {"cut after its depth's first byte", BoxModel::Vek4,
         [](Line& l) { l.cut(2).cut(13).whole(3); }},
        {"a Vek2Plus frame cut within its depth", BoxModel::Vek2Plus,
         [](Line& l) { l.cut(3).cut(7).whole(3); }},
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(c.what);
        boxIs(c.model);
        Line line(c.model);
        c.line(line);
        Com_Flush(1, 1);
        ports.lineBrings(1, line.all());
        PolledScans scans;
        OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
        EXPECT_EQ(scans.read(buffer).outcome, FrameOutcome::Cut);
    }
}

TEST_F(ScanStreamTest, ALineThatHungUpIsToldByTheLook) {
    boxIs(BoxModel::Vek4);
    ScanStream stream;
    ports.hangUp(1);
    EXPECT_EQ(stream.look(), -1);
}

}  // namespace
