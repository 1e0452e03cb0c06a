#include "VekBox.h"

#include "ToolFromDatabase.h"

#include <algorithm>
#include <cmath>

namespace veksim {

namespace {
const char kJunk = char(0x55);

bool allDigits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}
}  // namespace

VekBox::VekBox(BoxConfig config, qint64 startMs)
    : config_(std::move(config)),
      nowMs_(startMs),
      lineFreeMs_(startMs),
      winchOriginMs_(startMs),
      winchOriginDepth_(config_.startDepth),
      winchSpeed_(config_.winchSpeed / 60000.0),
      motor_(config_.tool.motor) {
    if (config_.firmware.isEmpty())
        config_.firmware = config_.model == BoxModel::Vek2Plus ? "V2.14" : "V4.07";
}

QStringList VekBox::commandTexts() const {
    QStringList out;
    for (const auto& c : commands_) out << c.text;
    return out;
}

// ---- time and the line

int VekBox::lineBaud() const {
    return config_.baud > 0 ? config_.baud : 115200;
}

int VekBox::lineMs(int bytes) const {
    // Ten bits a byte (start, eight data, stop).
    return int(std::ceil(bytes * 10000.0 / lineBaud()));
}

void VekBox::hostSends(const QByteArray& bytes, qint64 atMs, int hostBaud) {
    simulateTo(atMs);
    if (bytes.isEmpty()) return;
    if (config_.baud > 0 && hostBaud != config_.baud) return;  // noise to the box
    input_.push_back({atMs + lineMs(int(bytes.size())), bytes});
}

QByteArray VekBox::advanceTo(qint64 nowMs) {
    simulateTo(nowMs);
    QByteArray arrived;
    while (!output_.empty() && output_.front().atMs <= nowMs) {
        arrived += output_.front().bytes;
        output_.pop_front();
    }
    return arrived;
}

void VekBox::simulateTo(qint64 t) {
    while (nowMs_ < t) {
        if (stream_ == Stream::None && input_.empty()) {
            nowMs_ = t;  // nothing happens in between
            break;
        }
        ++nowMs_;
        while (!input_.empty() && input_.front().atMs <= nowMs_) {
            const QByteArray bytes = input_.front().bytes;
            input_.pop_front();
            for (char c : bytes) receiveByte(c);
        }
        streamTick();
    }
    motor_.advanceTo(nowMs_);
}

void VekBox::send(const QByteArray& bytes, qint64 leavesMs) {
    if (bytes.isEmpty()) return;
    const qint64 start = std::max(leavesMs, lineFreeMs_);
    lineFreeMs_ = start + lineMs(int(bytes.size()));
    output_.push_back({lineFreeMs_, bytes, start});
}

void VekBox::stopSending() {
    std::deque<Chunk> gone;
    for (const Chunk& c : output_) {
        if (c.atMs <= nowMs_) {
            gone.push_back(c);
        } else if (c.fromMs < nowMs_) {
            // On the line: the bytes that have left by now, ten bits each, reach the host now.
            const qint64 left = (nowMs_ - c.fromMs) * lineBaud() / 10000 - c.before;
            if (left > 0) gone.push_back({nowMs_, c.bytes.left(qsizetype(left)), c.fromMs});
        }
    }
    output_ = std::move(gone);
    lineFreeMs_ = std::min(lineFreeMs_, nowMs_);
}

void VekBox::reply(const QByteArray& bytes) {
    send(bytes, nowMs_);
}

// ---- the winch and the depth counter

double VekBox::metresPerCount() const {
    const double scale = config_.model == BoxModel::Vek2Plus ? 1.0 : 0.25;
    return 0.01 * config_.depthFactor * scale;
}

double VekBox::depthAt(qint64 t) const {
    const double d = winchOriginDepth_ + winchSpeed_ * double(t - winchOriginMs_);
    return std::clamp(d, 0.0, config_.bottomDepth);
}

double VekBox::depthMetres() const {
    return depthAt(nowMs_);
}

qint32 VekBox::depthCount() const {
    const double mpc = metresPerCount();
    const qint64 moved = mpc > 0 ? std::llround(depthAt(nowMs_) / mpc) : 0;
    // The counter is 24 bits wide and wraps as the box's does.
    qint64 c = (countOffset_ + moved) & 0xFFFFFF;
    if (c >= 0x800000) c -= 0x1000000;
    return qint32(c);
}

void VekBox::setWinchSpeed(double metresPerMinute) {
    winchOriginDepth_ = depthAt(nowMs_);
    winchOriginMs_ = nowMs_;
    winchSpeed_ = metresPerMinute / 60000.0;
}

// ---- commands

void VekBox::receiveByte(char c) {
    if (c == '\n') {
        QString text = QString::fromLatin1(line_);
        line_.clear();
        if (text.endsWith('\r')) text.chop(1);
        commands_.push_back({text, nowMs_});
        if (!config_.faults.silent) obey(text);
        return;
    }
    line_.append(c);
}

double VekBox::toolCurrent() const {
    if (!powered_) return 0.0;
    if (config_.faults.currentMa >= 0) return config_.faults.currentMa;
    return motor_.present() && motorRun_ ? motor_.currentAt(nowMs_) : config_.tool.currentMa;
}

void VekBox::powerTool(bool on, double volts) {
    powered_ = on;
    volts_ = on ? volts : 0.0;
    if (!on) motorRun_ = false;
    feedMotor();
}

void VekBox::feedMotor() {
    motor_.setJamAfter(config_.faults.motorStallAfterS);
    motor_.setPowered(powered_ && motorRun_, nowMs_);
}

void VekBox::driveMotor(MotorDirection direction) {
    motor_.setDirection(direction, nowMs_);
}

int VekBox::statusByte() const {
    return idleStatus(config_.model) | config_.faults.statusBits |
           (commandError_ ? CommandError : 0);
}

DataScan VekBox::currentScan(quint16 timeStep) const {
    DataScan s;
    s.depthCount = depthCount();
    s.timeStep = timeStep;
    const double depth = depthMetres();
    const std::vector<double>& bench = config_.benchCounts;
    for (size_t c = 0; c < config_.tool.channels.size(); ++c) {
        const ChannelSpec& ch = config_.tool.channels[c];
        double reading =
            c < bench.size() ? benchReading(bench[c], frameNumber_) : channelReading(ch, depth);
        if (ch.formatType == 1) reading *= discriminatorFactor(threshold_, config_.plateauKnee);
        s.channels.push_back(channelWord(ch, reading, timeStep));
    }
    s.status = idleStatus(config_.model);
    if (config_.model == BoxModel::Vek2Plus) {
        s.current = quint16(std::clamp<long>(std::lround(toolCurrent()), 0, 255));
    } else {
        s.voltage = voltageWord(powered_ ? volts_ : 0.0);
        s.current = currentWord(toolCurrent());
    }
    return s;
}

void VekBox::obey(const QString& command) {
    const QString c = command.trimmed();
    if (c.isEmpty()) return;
    if (c == "X") {
        stream_ = Stream::None;
        stopSending();
        commandError_ = false;
    } else if (c == "Q") {
        if (config_.faults.unansweredStatus > 0) {
            --config_.faults.unansweredStatus;
            return;
        }
        reply(config_.faults.shortStatus ? QByteArray("Q")
                                         : QByteArray("Q") + char(statusByte() & 0xFF));
        commandError_ = false;
    } else if (c == "P") {
        powerTool(false, 0.0);
    } else if (c == "Y") {
        reply("Y" + config_.firmware.toLatin1());
    } else if (c == "y") {
        reply(powered_ ? "y" + config_.tool.firmware.toLatin1() : QByteArray("y"));
    } else if (c == "D") {
        if (config_.faults.unansweredDepth > 0)
            --config_.faults.unansweredDepth;
        else
            reply("D" + depthCountBytes(depthCount()));
    } else if (c.startsWith('D') && allDigits(c.mid(1))) {
        qint64 wanted = c.mid(1).toLongLong() & 0xFFFFFF;
        if (wanted >= 0x800000) wanted -= 0x1000000;
        countOffset_ += wanted - depthCount();
    } else if (c == "V") {
        stream_ = Stream::Data;
        frameNumber_ = 0;
        lastFrameMs_ = nowMs_;
        lastSentMs_ = nowMs_;
        depthReference_ = depthCount();
    } else if (c == "U") {
        reply(singleScanReply(config_.model, currentScan(quint16(timeStepMs_ * 10))));
    } else if (c.startsWith("TT") && allDigits(c.mid(2)) && c.mid(2).toInt() > 0) {
        timeStepMs_ = c.mid(2).toInt() * 10;
        depthStep_ = 0;
    } else if ((c.startsWith("TD+") || c.startsWith("TD-")) && allDigits(c.mid(3)) &&
               c.mid(3).toInt() > 0) {
        depthStep_ = c.mid(3).toInt();
        depthDirection_ = c[2] == '+' ? 1 : -1;
    } else if (c.startsWith("TO") && allDigits(c.mid(2))) {
        // the depth-sampling time-out: nothing the simulation needs
    } else if (c == "ER30") {
        powerTool(true, 30.0);
    } else if (c == "ER0" || c == "ER1") {
        // A "Vek4" sets the direction of a motor tool apart from its power.
        driveMotor(c == "ER0" ? MotorDirection::Forwards : MotorDirection::Backwards);
    } else if (c.startsWith("ER") && allDigits(c.mid(2))) {
        // stream options
    } else if (c.startsWith("PA") && allDigits(c.mid(2))) {
        powerTool(true, c.mid(2).toInt());
    } else if (c.startsWith("P1") && c.size() > 2) {
        // A "Vek2Plus" carries the direction in the sign of its power command.
        if (c[2] == '+' || c[2] == '-')
            driveMotor(c[2] == '+' ? MotorDirection::Forwards : MotorDirection::Backwards);
        powerTool(true, c.endsWith("A24") ? 24.0 : 40.0);
    } else if (c.startsWith('I') || c.startsWith('i')) {
        applyFormatList(c.mid(1));
        // The motor runs' list: the tool's power goes to its motor.
        motorRun_ = c == "IA1";
        feedMotor();
    } else if (c.startsWith('!')) {
        // "!a,b": the discriminator level a sets where the counting channels stand on their
        // plateau.
        bool ok = false;
        const int level = c.mid(1).section(',', 0, 0).trimmed().toInt(&ok);
        if (ok) threshold_ = level;
    } else if (c.startsWith("#Sp,")) {
        const QStringList f = c.mid(4).split(',');
        if (f.size() == 5 && allDigits(f[0]) && allDigits(f[4]) && f[4].toInt() > 0 &&
            f[4].toInt() <= 2000) {
            sonicFiringMs_ = std::max(1, f[0].toInt() * 5);  // 200ths of a second
            sonicSamples_ = f[4].toInt();
        } else {
            commandError_ = true;
        }
    } else if (c == "#Sa") {
        stream_ = Stream::Sonic;
        frameNumber_ = 0;
        lastFrameMs_ = nowMs_;
        lastSentMs_ = nowMs_;
    } else if (c == "#Sh") {
        if (stream_ == Stream::Sonic) stream_ = Stream::None;
    } else {
        commandError_ = true;
    }
}

void VekBox::applyFormatList(const QString& list) {
    ToolSpec& tool = config_.tool;
    const int sensors = tool.sensors > 0 ? tool.sensors : int(tool.channels.size());
    std::vector<int> types;
    std::vector<double> factors;
    listFormats(tool.id, sensors, list, types, factors);
    // A channel beyond the tool's sensors (one the box adds) keeps the format it has.
    const size_t n = std::min({tool.channels.size(), size_t(sensors), types.size()});
    for (size_t i = 0; i < n; ++i) {
        ChannelSpec& ch = tool.channels[i];
        ch.formatType = types[i];
        if (types[i] == 2) ch.factor = factors[i] > 0 ? factors[i] : 1.0;
        fitToFormat(ch);
    }
}

// ---- streams

void VekBox::streamTick() {
    if (stream_ == Stream::Sonic) {
        if (nowMs_ - lastFrameMs_ >= sonicFiringMs_) sendSonicFrame();
        return;
    }
    if (stream_ != Stream::Data) return;
    if (depthStep_ > 0) {
        const qint64 moved = (qint64(depthCount()) - depthReference_) * depthDirection_;
        if (moved >= depthStep_) {
            depthReference_ += qint64(depthStep_) * depthDirection_;
            sendDataFrame();
        }
    } else if (nowMs_ - lastFrameMs_ >= timeStepMs_) {
        sendDataFrame();
    }
}

bool VekBox::nextFrame(quint16& timeStep, bool& faulty) {
    ++frameNumber_;
    // A scan's time step is the time since the scan before it, so that the steps add up to the
    // run's time: shots or samples the busy line dropped between are in it.
    timeStep = quint16(std::min<qint64>((nowMs_ - lastSentMs_) * 10, 65535));
    lastFrameMs_ = nowMs_;
    faulty = frameNumber_ >= config_.faults.fromFrame;
    // A stream gone quiet loses its frames past the box, which counts from each.
    if (faulty && config_.faults.streamStops) lastSentMs_ = nowMs_;
    return !(faulty && config_.faults.streamStops);
}

void VekBox::sendDataFrame() {
    quint16 timeStep = 0;
    bool faulty = false;
    if (!nextFrame(timeStep, faulty)) return;
    // The box's line still carries what went before: a frame that cannot go is dropped, never
    // queued behind it.
    if (lineFreeMs_ > nowMs_) return;
    lastSentMs_ = nowMs_;
    const Faults& f = config_.faults;
    DataScan s = currentScan(timeStep);
    dataFrames_.push_back({frameNumber_, s.depthCount, nowMs_});
    if (faulty) {
        if (f.frameStatus >= 0) s.status = f.frameStatus;
        if (f.channelDelta > 0) s.channels.insert(s.channels.end(), size_t(f.channelDelta), 0);
        if (f.channelDelta < 0)
            s.channels.resize(size_t(std::max<int>(0, int(s.channels.size()) + f.channelDelta)));
    }
    QByteArray frame = dataScanFrame(config_.model, s);
    if (!faulty) {
        send(frame, nowMs_);
        return;
    }
    if (f.emptyFrames) frame = QByteArray(1, '\0');
    if (f.missingTail > 0) frame.chop(std::min<qsizetype>(f.missingTail, frame.size() - 1));
    if (f.splitGapMs > 0 || f.extraWhileAwaited > 0) {
        const qsizetype half = std::max<qsizetype>(2, frame.size() / 2);
        send(frame.left(half), nowMs_);
        send(frame.mid(half) + QByteArray(f.extraWhileAwaited, kJunk),
             nowMs_ + std::max(f.splitGapMs, 1));
    } else {
        send(frame + QByteArray(f.extraAtStart, kJunk), nowMs_);
    }
}

void VekBox::sendSonicFrame() {
    SonicScan s;
    bool faulty = false;
    if (!nextFrame(s.timeStep, faulty)) return;
    // At 9600 baud a frame takes longer on the line than the tool takes to fire again: the shots
    // that find the line busy are dropped.
    if (lineFreeMs_ > nowMs_) return;
    lastSentMs_ = nowMs_;
    const Faults& f = config_.faults;
    s.depthCount = depthCount();
    s.voltage = voltageWord(powered_ ? volts_ : 0.0);
    s.current = currentWord(toolCurrent());
    s.status = faulty && f.frameStatus >= 0 ? f.frameStatus : idleStatus(config_.model);
    sonicShotWaveforms(sonicSamples_, s.near, s.far);
    sonicFrames_.push_back({frameNumber_, s.depthCount, s.timeStep});
    QByteArray frame = sonicFrame(s);
    if (faulty && f.missingTail > 0) frame.chop(std::min<qsizetype>(f.missingTail, frame.size()));
    if (faulty) frame += QByteArray(f.extraAtStart, kJunk);
    // A frame of thousands of bytes reaches the host piece by piece while it is on the line (at
    // 9600 baud over three seconds), not all at once when its last byte has left; each piece
    // arrives when its own last byte has, the frame taking its line time once. A split frame's
    // second half follows its first after the gap, the line standing meanwhile.
    constexpr qsizetype Piece = 64;
    const qint64 start = std::max(nowMs_, lineFreeMs_);
    const qint64 gap = faulty ? f.splitGapMs : 0;
    const qsizetype half = gap > 0 ? frame.size() / 2 : frame.size();
    const auto sendPieces = [&](qsizetype from, qsizetype to, qint64 after) {
        for (qsizetype at = from; at < to; at += Piece) {
            const QByteArray piece = frame.mid(at, std::min(Piece, to - at));
            output_.push_back(
                {start + after + lineMs(int(at + piece.size())), piece, start + after, at});
        }
    };
    sendPieces(0, half, 0);
    sendPieces(half, frame.size(), gap);
    lineFreeMs_ = start + gap + lineMs(int(frame.size()));
}

}  // namespace veksim
