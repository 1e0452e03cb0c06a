// A good box's every frame is a scan (`ScanStream`), wherever a byte of one of its frames begins
// another frame, whatever the channel count, up or down, however the bytes come: all at once,
// byte by byte, or in pieces of random sizes.
//
// What the sweep covers, worked out from the reader's rule (ScanStream.h). A byte of a frame begins
// another frame when it is a length byte of the box of a count the reader looks for there (the
// run's, or one within four channels of it) and the three bytes behind it a depth near the
// stream's. A frame's own depth and time step (bytes 1-5) are the bytes that make such a start
// with a near depth as the tool moves; the sweep lays one at each of them:
//   - the depth's middle byte a length byte, the depth's low byte and the time step behind it
//     (a time step within reach of the depth count): in the first 256 metres (low byte 0), deeper
//     (the depth's high byte 1), and above the zero (negative counts);
//   - the depth's low byte a length byte, the time step and the first channel's high byte behind
//     it (a time step of the depth count's high bytes);
//   - all three depth bytes one length byte (some 2300 m on a Vek4), so that three starts stand in
//     the frame at once.
// For each: both boxes, every channel count from 1 to 20 (the most a tool has), every length byte
// the reader looks for, the depth's nearness within the windows the rule gives (ten metres, 16 cm,
// four steps and 16 cm and a step per byte) at each edge of each window and at the depth itself
// (between two edges every check comes out the same), the frame first in the stream, second,
// fourth (two scans having shown the step) and last before Stop, the tool going down 2 cm a frame
// and up 1 cm a frame. The other words of the frames (channels, auxiliary, voltage, current) hold
// bytes that begin no frame with a near depth, but where the low-byte start needs the first
// channel's high byte. TARVIK_GOOD_BOX_DENSE=1 sweeps every offset within 300 counts besides
// (some 40 minutes).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "VekFrames.h"
#include "link/ScanStream.h"
#include "platform/SerialPort.h"

namespace {

using veksim::BoxModel;

// A good box's stream: frames one step apart, all with one time step, channel words, auxiliary
// word, voltage and current, the idle status in each.
struct GoodStream {
    BoxModel model = BoxModel::Vek4;
    int channels = 1;
    qint32 first = 0;
    qint32 step = 8;
    quint16 timeStep = 5000;
    int firstChannelHigh = 0x01;
    int frames = 4;
};

std::vector<QByteArray> framesOf(const GoodStream& g) {
    std::vector<QByteArray> out;
    for (int i = 0; i < g.frames; ++i) {
        veksim::DataScan d;
        d.depthCount = g.first + i * g.step;
        d.timeStep = g.timeStep;
        for (int c = 0; c < g.channels; ++c) d.channels.push_back(quint16(0x0123 + 0x0101 * c));
        d.channels[0] = quint16((g.firstChannelHigh << 8) | 0x23);
        d.status = veksim::idleStatus(g.model);
        d.aux = 0x0315;
        d.voltage = 0x02d2;
        d.current = 0x0039;
        out.push_back(veksim::dataScanFrame(g.model, d));
    }
    return out;
}

std::string describe(const GoodStream& g) {
    std::ostringstream os;
    os << (g.model == BoxModel::Vek4 ? "Vek4" : "Vek2Plus") << ", " << g.channels << " channels, "
       << g.frames << " frames from depth count " << g.first << " by " << g.step << ", time step "
       << g.timeStep << ", first channel's high byte " << g.firstChannelHigh;
    return os.str();
}

class GoodBoxSweepTest : public StreamLinkTest {
  protected:
    // Reads the frames' bytes through a new stream, `piece()` bytes at a time with a look after
    // each, then stops the stream. Empty when every frame came out a scan with its bytes, all but
    // the last before the stream was over; else what came out instead.
    std::string readsEveryFrame(const std::vector<QByteArray>& frames,
                                const std::function<qsizetype()>& piece) {
        QByteArray all;
        for (const QByteArray& f : frames) all += f;
        ScanStream stream;
        OneBasedBuffer<qint32> buffer(1000, -1);
        size_t scans = 0;
        std::string wrong;
        const auto takeAll = [&](bool last) {
            while (wrong.empty()) {
                const StreamRead r = last ? stream.takeLast(buffer, true) : stream.take(buffer);
                if (r.outcome == StreamOutcome::Nothing) return;
                if (r.outcome != StreamOutcome::Scan || scans >= frames.size()) {
                    wrong = "read " + std::to_string(scans + 1) + " is no scan";
                    return;
                }
                const QByteArray& f = frames[scans];
                bool same = r.length == quint8(f[0]) && r.count == f.size() - 1;
                for (int b = 1; same && b <= r.count; ++b) same = buffer(b) == quint8(f[b]);
                if (!same) wrong = "scan " + std::to_string(scans + 1) + " is not its frame";
                ++scans;
            }
        };
        for (qsizetype at = 0; at < all.size() && wrong.empty();) {
            const qsizetype n = std::min(piece(), all.size() - at);
            ports.lineBrings(1, all.mid(at, n));
            at += n;
            if (stream.look() < 0) return "the line hung up";
            takeAll(false);
        }
        // Each frame but the last is settled by the one behind it.
        if (wrong.empty() && scans + 1 < frames.size())
            wrong = std::to_string(scans) + " scans before the stream was over";
        clock().elapse(TimedFrameWaitMs);
        takeAll(false);
        takeAll(true);
        if (wrong.empty() && scans != frames.size())
            wrong = std::to_string(scans) + " scans of " + std::to_string(frames.size());
        return wrong;
    }

    // Reads `g` all at once, byte by byte and in random pieces: what went wrong, the first time.
    std::string readsEveryFrame(const GoodStream& g, unsigned seed) {
        const std::vector<QByteArray> frames = framesOf(g);
        std::mt19937 rng(seed);
        const qsizetype most = 2 * frames.front().size();
        const struct {
            const char* how;
            std::function<qsizetype()> piece;
        } ways[] = {
            {"all at once", [] { return qsizetype(1) << 20; }},
            {"byte by byte", [] { return qsizetype(1); }},
            {"in random pieces",
             [&] { return std::uniform_int_distribution<qsizetype>(1, most)(rng); }},
        };
        for (const auto& w : ways) {
            Com_Flush(1, 1);
            const std::string wrong = readsEveryFrame(frames, w.piece);
            if (!wrong.empty()) return describe(g) + ", " + w.how + ": " + wrong;
        }
        return {};
    }
};

int lengthOf(BoxModel model, int channels) {
    return 2 * channels + (model == BoxModel::Vek4 ? 12 : 7);
}

// The depth offsets of an inner start that the rule's windows tell apart, for a start `o` bytes
// into a frame of `L` bytes, the tool's steps `step` counts. Each window's edge stands for the
// offsets between it and the next narrower one (every check the reader makes of that depth comes
// out alike for them), 0 for those within the narrowest, and one past the widest for those beyond
// it. The windows: before two scans have shown a step (the frame first in the stream, or second),
// 16 cm for a start in the front frame and ten metres for one behind it; after (the frame fourth,
// or last), four of the widest step and 16 cm, and a step more for each byte behind the front, the
// start in the front or in the frame behind it (the front waits for one at most). Dense: every
// offset besides, within 300 counts.
std::set<int> offsetsToTry(BoxModel model, int L, int o, int step, int before, bool dense) {
    const int narrow = 64;
    std::vector<int> windows;
    if (before == 0) {
        windows = {narrow};
    } else if (before == 1) {
        windows = {narrow, model == BoxModel::Vek4 ? 4096 : 1024};
    } else {
        for (const int p : {o, L + 1 + o}) windows.push_back(4 * step + narrow + (p + 1) * step);
    }
    const int widest = *std::max_element(windows.begin(), windows.end());
    std::set<int> out;
    if (dense)
        for (int d = -std::min(widest, 300); d <= std::min(widest, 300); ++d) out.insert(d);
    out.insert({0, widest + 1, -widest - 1});
    for (const int w : windows) out.insert({w, -w});
    return out;
}

// Where a byte of the frame begins another: which byte, and how the frame is laid out.
enum class Start { MiddleByte, MiddleByteDeep, MiddleByteAboveZero, LowByte, AllThree };

struct Tried {
    int streams = 0;
    int wrongStreams = 0;
    std::vector<std::string> wrong;  // the first few
};

TEST_F(GoodBoxSweepTest, EveryFrameOfAGoodBoxIsAScanWhereverItsBytesBeginAnother) {
    const bool dense = qEnvironmentVariableIntValue("TARVIK_GOOD_BOX_DENSE") > 0;
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers (some ten times slower) a deterministic slice: every eighth stream.
    const int slice = 8;
#else
    const int slice = 1;
#endif
    Tried tried;
    int index = 0;
    const auto tryStream = [&](const GoodStream& g) {
        if (index++ % slice != 0) return;
        ++tried.streams;
        const std::string w = readsEveryFrame(g, unsigned(index));
        if (w.empty()) return;
        ++tried.wrongStreams;
        if (tried.wrong.size() < 20) tried.wrong.push_back(w);
    };
    for (const BoxModel model : {BoxModel::Vek4, BoxModel::Vek2Plus}) {
        boxIs(model);
        const int shortest = lengthOf(model, 0);
        const int count1cm = model == BoxModel::Vek4 ? 4 : 1;
        for (int channels = 1; channels <= 20; ++channels) {
            const int L = lengthOf(model, channels);
            for (const qint32 step : {2 * count1cm, -count1cm})  // down 2 cm, up 1 cm
                for (int other = std::max(shortest, L - 8); other <= L + 8; other += 2)
                    for (const Start start :
                         {Start::MiddleByte, Start::MiddleByteDeep, Start::MiddleByteAboveZero,
                          Start::LowByte, Start::AllThree}) {
                        // The frame that holds the start, and the time step (or first channel's
                        // high byte) that puts the depth behind the start at the frame's own.
                        qint32 depth = 0;
                        int timeStep = 0;
                        int o = 2;
                        switch (start) {
                            case Start::MiddleByte:  // 00 L' 00, then the time step
                                depth = other << 8;
                                timeStep = depth;
                                break;
                            case Start::MiddleByteDeep:  // 01 L' 01
                                depth = 0x10000 + (other << 8) + 1;
                                timeStep = (other << 8) + 1;
                                break;
                            case Start::MiddleByteAboveZero:  // ff L' ff
                                depth = -0x10000 + (other << 8) + 0xff;
                                timeStep = (other << 8) + 0xff;
                                break;
                            case Start::LowByte:  // 00 28 L', then the time step 00 28
                                depth = (0x28 << 8) + other;
                                timeStep = 0x28;
                                o = 3;
                                break;
                            case Start::AllThree:  // L' L' L'
                                depth = other * 0x10101;
                                timeStep = other * 0x101;
                                break;
                        }
                        // The frame first in the stream, second, fourth (two scans having shown
                        // the step) with one behind it, and last before Stop.
                        for (const auto& [before, after] :
                             {std::pair{0, 2}, std::pair{1, 2}, std::pair{3, 1}, std::pair{3, 0}})
                            for (const int offset :
                                 offsetsToTry(model, L, o, std::abs(step), before, dense)) {
                                GoodStream g;
                                g.model = model;
                                g.channels = channels;
                                g.step = step;
                                g.first = depth - before * step;
                                g.frames = before + 1 + after;
                                if (start == Start::LowByte) {
                                    // The depth behind the start: the time step, then the first
                                    // channel's high byte.
                                    const int high = other + offset;
                                    if (high < 0 || high > 0xff) continue;
                                    g.firstChannelHigh = high;
                                    g.timeStep = quint16(timeStep);
                                } else {
                                    const int t = timeStep + offset;
                                    if (t < 0 || t > 0xffff) continue;
                                    g.timeStep = quint16(t);
                                }
                                tryStream(g);
                            }
                    }
        }
    }
    RecordProperty("streams", tried.streams);
    EXPECT_GT(tried.streams, 0);
    EXPECT_EQ(tried.wrongStreams, 0) << "streams of " << tried.streams << " read otherwise";
    for (const std::string& w : tried.wrong) ADD_FAILURE() << w;
}

}  // namespace
