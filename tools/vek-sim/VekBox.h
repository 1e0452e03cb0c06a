#pragma once
// A simulated Vek interface box with a tool on its cable, driven by time given from outside: the
// tests drive it from the virtual clock, the vek-sim program from the real one.
//
// It takes the commands the program sends (a line of text ending in a line feed), records each,
// and answers as a "Vek2Plus" or a "Vek4" box: the status reply to "Q", firmware versions to "Y"
// and "y", the depth counter to "D" and presets with "D<count>", single scans to "U", the
// data-scan stream from "V" and the sonic stream from "#Sa" until "#Sh" or "X". A data-format
// command ("I" or "i" and a list) sets how each sensor's reading goes out from then on. Bytes take
// the time a serial line needs for them, one chunk after the other. "#Sh" halts the tool's shots
// and lets the frame on the line end; "X" resets the box, which stops sending at once (the bytes
// already on their way still reach the host), so that its next answer is not held behind the
// rest of a frame. A host talking at another baud rate than the box's is not understood.
//
// Switches (`Faults`) make it misbehave in the ways the program must survive.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

#include "ToolMotor.h"
#include "ToolSpec.h"
#include "VekFrames.h"

namespace veksim {

struct Faults {
    // The first frame of each stream that misbehaves (1 = the first). The program does not decode
    // the first two scans of a run, so by default the trouble starts with the third.
    int fromFrame = 3;
    // Each frame arrives in two halves, the second this many ms after the first (0: whole).
    int splitGapMs = 0;
    // Junk bytes sent right behind a frame, so that more than one frame's worth is waiting.
    int extraAtStart = 0;
    // Junk bytes sent with the second half of a split frame, more than the frame still lacked.
    int extraWhileAwaited = 0;
    // Bytes left off the end of each frame.
    int missingTail = 0;
    // Each frame is a length byte of 0 alone: a scan of no bytes, which no decoder can read.
    bool emptyFrames = false;
    // Status byte of the frames instead of the idle status (-1: the idle status).
    int frameStatus = -1;
    // Channels sent beyond (or, negative, short of) the tool's.
    int channelDelta = 0;
    // Tool current in mA while powered, instead of the tool's own (-1: the tool's own).
    double currentMa = -1;
    // The box answers nothing at all.
    bool silent = false;
    // The stream goes quiet from `fromFrame` on.
    bool streamStops = false;
    // Bits set in every status reply to "Q" (0x02, 0x04, 0x08, 0x40).
    int statusBits = 0;
    // Status requests left unanswered before the box answers again.
    int unansweredStatus = 0;
    // Status replies of one byte only.
    bool shortStatus = false;
    // Depth requests left unanswered before the box answers again.
    int unansweredDepth = 0;
    // A motor tool's arm or striker jams this many seconds into each movement (below 0: never).
    double motorStallAfterS = -1;
};

struct BoxConfig {
    BoxModel model = BoxModel::Vek4;
    int baud = 9600;  // the box's line speed; 0 understands any
    ToolSpec tool = ToolSpec::gamma();
    QString firmware;             // the box's answer to "Y"; empty: the model's own
    double winchSpeed = 0.0;      // metres per minute, positive while the tool goes down
    double startDepth = 0.0;      // metres
    double depthFactor = 1.0;     // the winch's metres per count before the box's count scale
    double bottomDepth = 2000.0;  // metres: the tool goes no deeper
    // Steady readings on the bench, channel 1 first (empty: the readings follow the depth); a
    // channel beyond the list follows the depth.
    std::vector<double> benchCounts;
    // The threshold above which the counting channels' discriminator plateau is flat.
    int plateauKnee = DefaultPlateauKnee;
    Faults faults;
};

// A data frame as it went on the line: its number in its stream, its depth count, and the time
// (ms of the box's clock) its first byte left.
struct SentDataFrame {
    int number;
    qint32 depthCount;
    qint64 sentMs;
};

// A sonic frame as it left the box (the waveforms are always `sonicShotWaveforms`).
struct SentSonicFrame {
    int number;  // 1 = the first of its stream
    qint32 depthCount;
    quint16 timeStep;
};

struct ReceivedCommand {
    QString text;  // without the line feed
    qint64 atMs;   // when the box had it
};

class VekBox {
  public:
    explicit VekBox(BoxConfig config = {}, qint64 startMs = 0);

    // Bytes the host sends at `atMs` at its baud rate.
    void hostSends(const QByteArray& bytes, qint64 atMs, int hostBaud);
    // Runs the box up to `nowMs` and returns the bytes that have reached the host by then.
    QByteArray advanceTo(qint64 nowMs);

    const BoxConfig& config() const { return config_; }
    Faults& faults() { return config_.faults; }
    BoxModel model() const { return config_.model; }

    // Every command received, in order.
    const std::vector<ReceivedCommand>& commands() const { return commands_; }
    QStringList commandTexts() const;
    void clearCommands() { commands_.clear(); }

    // The winch: speed in metres per minute (positive down), from now on.
    void setWinchSpeed(double metresPerMinute);
    double winchSpeed() const { return winchSpeed_ * 60000.0; }
    double depthMetres() const;
    qint32 depthCount() const;

    bool toolPowered() const { return powered_; }
    // The tool's arm or striker, if it has one.
    const ToolMotor& motor() const { return motor_; }
    bool streaming() const { return stream_ != Stream::None; }
    // Whether bytes are still on their way to the box or from it.
    bool busy() const { return !input_.empty() || !output_.empty(); }
    int framesSent() const { return frameNumber_; }
    int sonicSampleCount() const { return sonicSamples_; }
    // Every sonic frame sent so far, in order (a frame of a stream gone quiet is not sent, nor
    // one that came while the line was still busy: the box drops it, and its number is skipped;
    // one that a reset cut short was sent).
    const std::vector<SentSonicFrame>& sonicFramesSent() const { return sonicFrames_; }
    // Every data frame sent so far, in order, on the same terms.
    const std::vector<SentDataFrame>& dataFramesSent() const { return dataFrames_; }

    // The data scan the box would send now (frame faults aside).
    DataScan currentScan(quint16 timeStep) const;

    // The bench readings from now on (see `BoxConfig::benchCounts`).
    void setBenchCounts(std::vector<double> counts) { config_.benchCounts = std::move(counts); }
    // The discriminator level of the last "!a,b" (-1 before any).
    int threshold() const { return threshold_; }

  private:
    enum class Stream { None, Data, Sonic };
    struct Chunk {
        qint64 atMs;  // when its last byte has reached the other end
        QByteArray bytes;
        qint64 fromMs = 0;  // when its first byte left (the box's own chunks)
        // A piece of a longer frame: the frame's bytes ahead of it (`fromMs` is the frame's).
        qint64 before = 0;
    };

    void simulateTo(qint64 t);
    void receiveByte(char c);
    void obey(const QString& command);
    // "I" or "i" and a sensor format list: from now on the tool's sensors go out so.
    void applyFormatList(const QString& list);
    void reply(const QByteArray& bytes);
    void send(const QByteArray& bytes, qint64 leavesMs);
    // The reset: what has not left the box by now is never sent.
    void stopSending();
    void streamTick();
    // Counts the next frame of the stream; false when the stream has gone quiet.
    bool nextFrame(quint16& timeStep, bool& faulty);
    void sendDataFrame();
    void sendSonicFrame();
    int lineBaud() const;
    int lineMs(int bytes) const;
    double metresPerCount() const;
    double depthAt(qint64 t) const;
    double toolCurrent() const;
    int statusByte() const;
    void powerTool(bool on, double volts);
    void driveMotor(MotorDirection direction);
    // The motor turns while the tool is powered in a motor run (see `motorRun_`).
    void feedMotor();

    BoxConfig config_;
    qint64 nowMs_;
    std::deque<Chunk> input_;   // host bytes on their way to the box
    std::deque<Chunk> output_;  // box bytes on their way to the host
    qint64 lineFreeMs_ = 0;     // when the box's sending line is free again
    QByteArray line_;
    std::vector<ReceivedCommand> commands_;

    // The winch and the depth counter.
    qint64 winchOriginMs_;
    double winchOriginDepth_;
    double winchSpeed_;  // metres per ms
    qint64 countOffset_ = 0;

    ToolMotor motor_;
    // A motor run's format list "A1" sets this and a power-down or any other list clears it: a
    // logging run powers the tool's electronics and leaves its arm or striker where it is.
    bool motorRun_ = false;
    bool powered_ = false;
    double volts_ = 0.0;
    bool commandError_ = false;
    int threshold_ = -1;

    Stream stream_ = Stream::None;
    int frameNumber_ = 0;
    qint64 lastFrameMs_ = 0;  // the last shot or sample, sent or dropped
    qint64 lastSentMs_ = 0;   // the last frame that went on the line: a time step counts from it
    int timeStepMs_ = 500;    // time sampling
    int depthStep_ = 0;       // depth sampling, counts (0: time sampling)
    int depthDirection_ = 1;  // +1 down, -1 up
    qint64 depthReference_ = 0;
    int sonicSamples_ = 1000;
    int sonicFiringMs_ = 1000;
    std::vector<SentSonicFrame> sonicFrames_;
    std::vector<SentDataFrame> dataFrames_;
};

}  // namespace veksim
