/*
 * Runs the simulator as a child process and follows what it prints. The constructor publishes the
 * first line printed as the value of the port's environment variable, and the destructor stops the
 * child and puts the old value back. Later lines are sorted by readOutput into lists and counters
 * that grow for the life of the object. Output is taken in only while one of the methods is
 * called: the plain getters read once, the waiting ones read in slices of up to 50 ms until their
 * condition holds or real time runs out.
 */
#include "support/VekSimProcess.h"
#include "support/BuildPaths.h"

#include <QElapsedTimer>

#include <algorithm>

namespace testing_support {

VekSimProcess::VekSimProcess(int port, const QStringList& options)
    : varName_("TARVIK_COM" + QByteArray::number(port)) {
    // The flag tells a variable that was unset from one that was set but empty; the destructor
    // needs the difference.
    hadValue_ = qEnvironmentVariableIsSet(varName_.constData());
    savedValue_ = qgetenv(varName_.constData());
    process_.setProgram(vekSimProgram());
    process_.setArguments(options);
    // Keeps error output out of pending_, where it would be cut up as if it were report lines.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    // A child that exits early ends the wait at once instead of after the full 5 s.
    while (!pending_.contains('\n') && t.elapsed() < 5000 &&
           process_.state() == QProcess::Running) {
        process_.waitForReadyRead(100);
        pending_ += process_.readAllStandardOutput();
    }
    const qsizetype nl = pending_.indexOf('\n');
    if (nl < 0) return;
    line_ = QString::fromLocal8Bit(pending_.left(nl));
    // One read may bring more than the first line; the rest stays in pending_ for readOutput.
    pending_.remove(0, nl + 1);
    qputenv(varName_.constData(), line_.toLocal8Bit());
}

VekSimProcess::~VekSimProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    // Also right after a constructor that returned early: the variable then simply gets the value
    // it already had.
    if (hadValue_) {
        qputenv(varName_.constData(), savedValue_);
    } else {
        qunsetenv(varName_.constData());
    }
}

void VekSimProcess::readOutput(int waitMs) {
    if (process_.state() == QProcess::Running) process_.waitForReadyRead(waitMs);
    pending_ += process_.readAllStandardOutput();
    qsizetype nl;
    // Only whole lines are taken. From "winch 5\nmot" the first line is counted, and "mot" waits
    // in pending_ for the rest of its line.
    while ((nl = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(pending_.left(nl));
        pending_.remove(0, nl + 1);
        if (line.startsWith("command ")) commands_ << line.mid(8);
        if (line.startsWith("winch ")) ++winchChanges_;
        if (line.startsWith("motor ")) motorLines_ << line;
        if (line.startsWith("counts ")) ++countChanges_;
        // "sonic frame <n> depth <count> step <time step>"
        const QStringList f = line.split(' ');
        // The size is tested first, so the indexes below it are valid. "sonic frame 3 depth 1200
        // step 4" splits into 7 parts and is stored as 3, 1200, 4.
        if (f.size() == 7 && f[0] == "sonic" && f[1] == "frame" && f[3] == "depth" &&
            f[5] == "step")
            sonicFrames_.push_back({f[2].toInt(), f[4].toInt(), quint16(f[6].toUInt())});
        // "frame <n> depth <count> time <ms>"
        if (f.size() == 6 && f[0] == "frame" && f[2] == "depth" && f[4] == "time")
            dataFrames_.push_back({f[1].toInt(), f[3].toInt(), f[5].toLongLong()});
    }
}

QStringList VekSimProcess::commands(int waitMs) {
    readOutput(waitMs);
    return commands_;
}

std::vector<veksim::SentSonicFrame> VekSimProcess::sonicFrames(int waitMs) {
    readOutput(waitMs);
    return sonicFrames_;
}

std::vector<veksim::SentDataFrame> VekSimProcess::dataFrames(int waitMs) {
    readOutput(waitMs);
    return dataFrames_;
}

QStringList VekSimProcess::motorLines(int waitMs) {
    readOutput(waitMs);
    return motorLines_;
}

// Counts over all motor lines since the start, so waiting for one more line like those already
// seen needs a higher `count`.
bool VekSimProcess::waitForMotor(const QString& prefix, int count, int waitMs) {
    auto told = [&] {
        return std::count_if(motorLines_.begin(), motorLines_.end(),
                             [&](const QString& l) { return l.startsWith(prefix); }) >= count;
    };
    QElapsedTimer t;
    t.start();
    while (!told() && t.elapsed() < waitMs) readOutput(50);
    return told();
}

bool VekSimProcess::waitForCommands(int count, int waitMs) {
    QElapsedTimer t;
    t.start();
    while (commands_.size() < count && t.elapsed() < waitMs) readOutput(50);
    return commands_.size() >= count;
}

// A command received earlier satisfies this at once, without any reading.
bool VekSimProcess::waitForCommand(const QString& command, int waitMs) {
    QElapsedTimer t;
    t.start();
    while (!commands_.contains(command) && t.elapsed() < waitMs) readOutput(50);
    return commands_.contains(command);
}

QStringList VekSimProcess::settledCommands(int quietMs, int waitMs) {
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs && total.elapsed() < waitMs) {
        const qsizetype before = commands_.size();
        readOutput(50);
        // Only new commands restart the quiet time; other lines do not. With quietMs 300 and a
        // last command at 250 ms, the wait ends at about 550 ms, unless waitMs ends it sooner.
        if (commands_.size() != before) quiet.restart();
    }
    return commands_;
}

bool VekSimProcess::moveWinch(const QString& line, int waitMs) {
    // Taken before the write, so that the answer shows as a rise in the counter. waitMs bounds the
    // write and the wait for the answer separately, so the call may last about twice as long.
    const int before = winchChanges_;
    process_.write((line + "\n").toLocal8Bit());
    process_.waitForBytesWritten(waitMs);
    QElapsedTimer t;
    t.start();
    while (winchChanges_ == before && t.elapsed() < waitMs) readOutput(50);
    return winchChanges_ > before;
}

// Works as moveWinch does, but adds the "counts " prefix itself and watches the lines that start
// with it.
bool VekSimProcess::setBenchCounts(const QString& counts, int waitMs) {
    const int before = countChanges_;
    process_.write(("counts " + counts + "\n").toLocal8Bit());
    process_.waitForBytesWritten(waitMs);
    QElapsedTimer t;
    t.start();
    while (countChanges_ == before && t.elapsed() < waitMs) readOutput(50);
    return countChanges_ > before;
}

}  // namespace testing_support
