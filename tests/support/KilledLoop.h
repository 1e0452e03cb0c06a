#pragma once
// The kill tests' loop: a program that changes a file over and over prints "ready" once it is
// set, then "<word> n" after each whole change n ("failed ..." or "message ..." when something
// went wrong). The test kills it with SIGKILL at a chosen moment and then checks what the kill
// left on disk.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <csignal>

namespace testing_support {

// Starts `program`, waits for its "ready", kills it `msAfterReady` ms later, and gives the highest
// change it told of in `told`. Fails the test (fatally) when the loop cannot start or be killed.
inline void runLoopAndKill(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, const QString& word,
                           int msAfterReady, int& told) {
    told = 0;
    QProcess loop;
    loop.setProgram(program);
    loop.setArguments(arguments);
    loop.setProcessEnvironment(environment);
    loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    loop.start();
    ASSERT_TRUE(loop.waitForStarted(10000));

    const QString prefix = word + " ";
    QByteArray pending;
    bool ready = false;
    auto readLines = [&] {
        pending += loop.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(nl));
            pending.remove(0, nl + 1);
            if (line == "ready") ready = true;
            if (line.startsWith(prefix)) told = std::max(told, line.mid(prefix.size()).toInt());
            if (line.startsWith("failed ") || line.startsWith("message "))
                ADD_FAILURE() << line.toStdString();
        }
    };
    QElapsedTimer waited;
    waited.start();
    while (!ready && loop.state() == QProcess::Running && waited.elapsed() < 60000) {
        loop.waitForReadyRead(100);
        readLines();
    }
    ASSERT_TRUE(ready) << "the loop did not start";
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < msAfterReady)
        loop.waitForReadyRead(std::max(1, int(msAfterReady - after.elapsed())));
    ASSERT_EQ(::kill(pid_t(loop.processId()), SIGKILL), 0);
    ASSERT_TRUE(loop.waitForFinished(10000));
    readLines();
}

}  // namespace testing_support
