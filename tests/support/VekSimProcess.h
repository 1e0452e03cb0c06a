#pragma once
// The vek-sim program on a real pseudo-terminal, for the end-to-end tests: starts it with the
// given options, points COM `port` at its line through TARVIK_COM<port>, and stops it (and puts
// the variable back) when it goes. Such tests run on the real clock.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

#include "VekBox.h"

namespace testing_support {

class VekSimProcess {
  public:
    explicit VekSimProcess(int port, const QStringList& options = {});
    ~VekSimProcess();
    VekSimProcess(const VekSimProcess&) = delete;
    VekSimProcess& operator=(const VekSimProcess&) = delete;

    // Whether it started and told its line.
    bool running() const { return !line_.isEmpty(); }
    const QString& linePath() const { return line_; }
    // The commands the box has received so far (waits up to `waitMs` for output to come in).
    QStringList commands(int waitMs = 200);
    // The sonic frames the box has sent so far, as it told them (waits up to `waitMs` for
    // output to come in).
    std::vector<veksim::SentSonicFrame> sonicFrames(int waitMs = 200);
    // The data frames the box has sent so far, as it told them with --frames (waits up to
    // `waitMs` for output to come in).
    std::vector<veksim::SentDataFrame> dataFrames(int waitMs = 200);
    // Waits until the box has received `count` commands in all, up to `waitMs`.
    bool waitForCommands(int count, int waitMs = 20000);
    // Waits until the box has received `command`, up to `waitMs`.
    bool waitForCommand(const QString& command, int waitMs = 20000);
    // The commands once the box's report has been quiet for `quietMs` (up to `waitMs` in all):
    // everything sent before the call, however slowly a loaded machine passes the report on.
    QStringList settledCommands(int quietMs = 500, int waitMs = 20000);
    // The operator's winch: a line on vek-sim's standard input ("stop", "go", a speed); true once
    // vek-sim has told the new speed (up to `waitMs`).
    bool moveWinch(const QString& line, int waitMs = 20000);
    // The bench readings from now on ("1200,800,4400"); true once vek-sim has told them (up to
    // `waitMs`).
    bool setBenchCounts(const QString& counts, int waitMs = 20000);
    // What the tool's arm or striker did so far, as vek-sim told it ("motor ..." lines; waits up
    // to `waitMs` for output to come in).
    QStringList motorLines(int waitMs = 200);
    // Waits until `count` lines starting with `prefix` have been told, up to `waitMs`.
    bool waitForMotor(const QString& prefix, int count = 1, int waitMs = 20000);
    // Its process id (0 once it has ended).
    qint64 pid() const { return process_.processId(); }

  private:
    void readOutput(int waitMs);

    QByteArray varName_;
    QByteArray savedValue_;
    bool hadValue_ = false;
    QProcess process_;
    QString line_;
    QStringList commands_;
    QStringList motorLines_;
    std::vector<veksim::SentSonicFrame> sonicFrames_;
    std::vector<veksim::SentDataFrame> dataFrames_;
    int winchChanges_ = 0;
    int countChanges_ = 0;
    QByteArray pending_;
};

}  // namespace testing_support
