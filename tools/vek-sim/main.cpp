// vek-sim: a simulated Vek box on a pseudo-terminal, played in real time. It prints the path of
// its line first, so a script or a test can point a COM port of the program at it.

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "LinePacer.h"
#include "SimOptions.h"
#include "VekBox.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) {
    stopRequested = 1;
}

int baudOf(speed_t s) {
    switch (s) {
        case B1200:
            return 1200;
        case B2400:
            return 2400;
        case B4800:
            return 4800;
        case B9600:
            return 9600;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        case B57600:
            return 57600;
        case B115200:
            return 115200;
        case B230400:
            return 230400;
        default:
            return 0;
    }
}

std::int64_t monotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Wakes the loop at an absolute time of the monotonic clock, so that late wake-ups do not add up.
void wakeAt(int timer, std::int64_t ns) {
    itimerspec at{};
    at.it_value.tv_sec = time_t(ns / 1000000000);
    at.it_value.tv_nsec = long(ns % 1000000000);
    if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0) at.it_value.tv_nsec = 1;  // 0 disarms
    ::timerfd_settime(timer, TFD_TIMER_ABSTIME, &at, nullptr);
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            if (stopRequested) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    veksim::SimOptions options;
    const QString error = veksim::parseOptions(app.arguments().mid(1), options);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "vek-sim: %s\n\n%s", qPrintable(error), qPrintable(veksim::usage()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(veksim::usage()), stdout);
        return 0;
    }

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("vek-sim: pseudo-terminal");
        return 1;
    }
    const char* slavePath = ::ptsname(master);
    // Holding the line's own end open keeps it alive between the program's opens; it is never
    // read here (that would take the program's bytes) and serves to read the program's baud rate.
    const int slave = slavePath ? ::open(slavePath, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) {
        std::perror("vek-sim: line");
        return 1;
    }
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    const speed_t boxSpeed = options.box.baud == 115200 ? B115200 : B9600;
    ::cfsetispeed(&t, boxSpeed);
    ::cfsetospeed(&t, boxSpeed);
    ::tcsetattr(slave, TCSANOW, &t);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background of a shell, a read of the terminal fails instead of stopping us.
    std::signal(SIGTTIN, SIG_IGN);

    std::printf("%s\n", slavePath);
    std::fflush(stdout);

    // The box's clock: whole ms since the start. The model is run one ms at a time, each ms on
    // its own absolute deadline, and what reaches the host in that ms is written then, or at
    // once after a late wake-up (LinePacer).
    const std::int64_t originNs = monotonicNs();
    const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0) {
        std::perror("vek-sim: timer");
        return 1;
    }
    std::int64_t modelMs = 0;
    veksim::LinePacer line;  // what reached the host's end, not yet written
    veksim::VekBox box(options.box, 0);
    size_t reported = 0;
    size_t framesReported = 0;
    size_t dataFramesReported = 0;
    size_t motorReported = 0;
    // The operator's lines on standard input move the winch (see usage()).
    bool watchInput = true;
    QByteArray typed;
    double restartSpeed = options.box.winchSpeed;
    while (!stopRequested) {
        // Next wake-up: the next waiting write, else the next ms while the box has anything in
        // hand, else only the host or the operator.
        const bool busy = box.streaming() || box.busy();
        std::int64_t deadline = INT64_MAX;
        if (busy) deadline = originNs + (modelMs + 1) * 1000000;
        if (!line.empty()) deadline = std::min(deadline, std::int64_t(line.nextWriteNs()));
        if (deadline != INT64_MAX) wakeAt(timer, deadline);
        pollfd fds[3] = {{master, POLLIN, 0}, {timer, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        ::poll(fds, watchInput ? 3 : 2, !line.empty() || busy ? -1 : 100);
        if (fds[1].revents & POLLIN) {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t r = ::read(timer, &expirations, sizeof expirations);
        }
        const pollfd& p = fds[0];
        if (watchInput && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[256];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n > 0) {
                typed.append(buf, n);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                watchInput = false;  // closed, or a terminal we may not read
            }
            qsizetype nl;
            while ((nl = typed.indexOf('\n')) >= 0) {
                const QString line = QString::fromLocal8Bit(typed.left(nl));
                typed.remove(0, nl + 1);
                std::vector<double> counts;
                if (veksim::benchCountsFromLine(line, counts)) {
                    box.setBenchCounts(counts);
                    std::printf("%s\n", qPrintable(line.trimmed()));
                    std::fflush(stdout);
                    continue;
                }
                const double now = box.winchSpeed();
                double speed = 0;
                if (!veksim::winchSpeedFromLine(line, now, restartSpeed, speed)) {
                    std::fprintf(stderr, "vek-sim: not understood: %s\n", qPrintable(line));
                    continue;
                }
                if (now != 0) restartSpeed = now;
                if (speed != 0) restartSpeed = speed;
                box.setWinchSpeed(speed);
                std::printf("winch %g\n", speed);
                std::fflush(stdout);
            }
        }
        if (p.revents & POLLIN) {
            char buf[512];
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                termios now{};
                ::tcgetattr(slave, &now);
                box.hostSends(QByteArray(buf, n), (monotonicNs() - originNs) / 1000000,
                              baudOf(::cfgetospeed(&now)));
            }
        }
        // One ms at a time, so each chunk that reaches the host keeps its own time.
        const std::int64_t nowMs = (monotonicNs() - originNs) / 1000000;
        while (modelMs < nowMs) {
            ++modelMs;
            line.add(originNs + modelMs * 1000000, box.advanceTo(modelMs));
        }
        bool failed = false;
        while (!line.empty()) {
            const QByteArray out = line.take(monotonicNs());
            if (out.isEmpty()) break;
            if (!writeAll(master, out)) {
                failed = true;
                break;
            }
        }
        if (failed) break;
        if (!options.quiet) {
            for (; reported < box.commands().size(); ++reported)
                std::printf("command %s\n", qPrintable(box.commands()[reported].text));
            // Sonic frames come a second or so apart: each is told, so that what a run recorded
            // can be set against what the box sent.
            for (; framesReported < box.sonicFramesSent().size(); ++framesReported) {
                const veksim::SentSonicFrame& f = box.sonicFramesSent()[framesReported];
                std::printf("sonic frame %d depth %d step %u\n", f.number, int(f.depthCount),
                            unsigned(f.timeStep));
            }
            std::fflush(stdout);
        }
        // What the arm or striker does is told whatever else is quiet, as the winch is.
        if (motorReported < box.motor().events().size()) {
            for (; motorReported < box.motor().events().size(); ++motorReported)
                std::printf("%s\n", qPrintable(box.motor().events()[motorReported].text));
            std::fflush(stdout);
        }
        if (options.frames) {
            for (; dataFramesReported < box.dataFramesSent().size(); ++dataFramesReported) {
                const veksim::SentDataFrame& f = box.dataFramesSent()[dataFramesReported];
                std::printf("frame %d depth %d time %lld\n", f.number, int(f.depthCount),
                            static_cast<long long>(f.sentMs));
            }
            std::fflush(stdout);
        }
    }
    ::close(timer);
    ::close(slave);
    ::close(master);
    return 0;
}
