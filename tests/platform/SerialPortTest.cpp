#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <ctime>
#include <thread>

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "support/TarvikTest.h"

namespace {

// The far end of a pseudo-terminal pair: what a box would see of the line.
class PtyPeer {
  public:
    PtyPeer() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            slave_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~PtyPeer() { closeMaster(); }
    bool ok() const { return master_ >= 0 && !slave_.isEmpty(); }
    const QString& slavePath() const { return slave_; }

    void send(const QByteArray& bytes) {
        ASSERT_EQ(::write(master_, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // Reads what the program sent, waiting until `count` bytes came (or a generous deadline).
    QByteArray receive(int count) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < count && t.elapsed() < 5000) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[256];
                ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) got.append(buf, n);
            }
        }
        return got;
    }
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    QString slave_;
};

// The pty hands bytes on asynchronously: wait (in real time) until the port reports `count`.
int waitForBytes(int port, int count) {
    QElapsedTimer t;
    t.start();
    int n = ComStatus(port);
    while (n < count && t.elapsed() < 5000) {
        QThread::msleep(2);
        n = ComStatus(port);
    }
    return n;
}

class SerialPortTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        ASSERT_TRUE(peer.ok());
        qputenv("TARVIK_COM5", peer.slavePath().toLocal8Bit());
    }
    void TearDown() override {
        ComClose(5);
        qunsetenv("TARVIK_COM5");
        TarvikTest::TearDown();
    }
    PtyPeer peer;
};

TEST_F(SerialPortTest, TalksToTheOtherEndOfAPseudoTerminal) {
    ASSERT_EQ(ComOpen("COM", 5, 9600, 8, 1, 1, 8192, 8192), 5);
    EXPECT_EQ(ComSetFlow(5, 2), 1);
    EXPECT_EQ(ComSetYield(5, 1), 1);

    EXPECT_EQ(ComPuts(5, "Q\n"), 1);
    EXPECT_EQ(peer.receive(2), QByteArray("Q\n"));

    EXPECT_EQ(ComStatus(5), 0);
    EXPECT_EQ(ComGetc(5), -1);
    peer.send(QByteArray("\x51\x91\x07", 3));
    ASSERT_EQ(waitForBytes(5, 3), 3);
    EXPECT_EQ(ComGetc(5), 0x51);
    EXPECT_EQ(ComGetc(5), 0x91);
    EXPECT_EQ(ComStatus(5), 1);
    EXPECT_EQ(ComGetc(5), 0x07);
    EXPECT_EQ(ComGetc(5), -1);

    peer.send("stale reply");
    ASSERT_EQ(waitForBytes(5, 11), 11);
    EXPECT_EQ(Com_Flush(5, 1), 1);
    EXPECT_EQ(ComStatus(5), 0);

    EXPECT_EQ(ComClose(5), 1);
    EXPECT_EQ(ComClose(5), 1);
}

TEST_F(SerialPortTest, LineIsRawEightBitsBothWays) {
    ASSERT_EQ(ComOpen("COM", 5, 115200, 8, 1, 1, 8192, 8192), 5);
    // CR, LF, XON, XOFF, interrupt, end-of-file and high bytes must pass untouched.
    const QByteArray awkward("\r\n\x11\x13\x03\x04\x7f\x80\xff\x00", 10);
    EXPECT_EQ(ComPuts(5, awkward), 1);
    EXPECT_EQ(peer.receive(awkward.size()), awkward);
    peer.send(awkward);
    ASSERT_EQ(waitForBytes(5, awkward.size()), awkward.size());
    QByteArray back;
    for (int i = 0; i < awkward.size(); ++i) back.append(char(ComGetc(5)));
    EXPECT_EQ(back, awkward);
    EXPECT_EQ(ComStatus(5), 0);  // nothing echoed or added
}

TEST_F(SerialPortTest, CtsOfAPseudoTerminalFollowsTheOtherEnd) {
    ASSERT_EQ(ComOpen("COM", 5, 9600, 8, 1, 1, 8192, 8192), 5);
    EXPECT_EQ(ComGetCTSStatus(5), 1);
    peer.closeMaster();
    EXPECT_EQ(ComGetCTSStatus(5), 0);
}

TEST_F(SerialPortTest, EveryOperationOnAClosedPortFailsCleanly) {
    for (int port : {5, 0, -1, 100}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(ComPuts(port, "X\n"), 0);
        EXPECT_LT(ComStatus(port), 0);
        EXPECT_EQ(ComGetc(port), -1);
        EXPECT_EQ(Com_Flush(port, 1), 0);
        EXPECT_EQ(ComSetFlow(port, 2), 0);
        EXPECT_EQ(ComSetYield(port, 1), 0);
        EXPECT_EQ(ComGetCTSStatus(port), 0);
        EXPECT_EQ(ComClose(port), 1);
    }
}

TEST_F(SerialPortTest, OpenFailsForAMissingDeviceABadPortOrAnUnknownBaudRate) {
    qputenv("TARVIK_COM6", QByteArray("/nonexistent/tty"));
    EXPECT_NE(ComOpen("COM", 6, 9600, 8, 1, 1, 8192, 8192), 6);
    qunsetenv("TARVIK_COM6");
    EXPECT_EQ(ComOpen("COM", 0, 9600, 8, 1, 1, 8192, 8192), -1);
    EXPECT_NE(ComOpen("COM", 5, 12345, 8, 1, 1, 8192, 8192), 5);
    EXPECT_FALSE(platform::serialPortIsOpen(5));
}

// A line already open (here under another port number) is in use: a second open fails, whatever
// the privileges of the user, and the line can be opened again once it is closed.
TEST_F(SerialPortTest, ALineInUseCannotBeOpenedTwice) {
    ASSERT_EQ(ComOpen("COM", 5, 9600, 8, 1, 1, 8192, 8192), 5);
    qputenv("TARVIK_COM6", peer.slavePath().toLocal8Bit());
    EXPECT_NE(ComOpen("COM", 6, 9600, 8, 1, 1, 8192, 8192), 6);
    EXPECT_FALSE(platform::serialPortIsOpen(6));
    // The failed open leaves the line marked for exclusive use by its holder.
    const int look = ::open(peer.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (look >= 0) {
        int exclusive = 0;
        if (::ioctl(look, TIOCGEXCL, &exclusive) == 0) {
            EXPECT_EQ(exclusive, 1);
        }
        ::close(look);
    }
    ComClose(5);
    EXPECT_EQ(ComOpen("COM", 6, 9600, 8, 1, 1, 8192, 8192), 6);
    ComClose(6);
    qunsetenv("TARVIK_COM6");
}

TEST_F(SerialPortTest, SleepWaitsOnTheProgramClockOpenOrNot) {
    const qint64 t0 = clock().elapsedMs();
    EXPECT_EQ(ComSleepMS(7, 300), 0);
    EXPECT_EQ(clock().elapsedMs() - t0, 300);
    ASSERT_EQ(ComOpen("COM", 5, 9600, 8, 1, 1, 8192, 8192), 5);
    EXPECT_EQ(ComSleepMS(5, 20), 1);
    EXPECT_EQ(clock().elapsedMs() - t0, 320);
}

TEST_F(SerialPortTest, PortNumbersMapToDevices) {
    qunsetenv("TARVIK_COM2");
    qunsetenv("TARVIK_COM3");
    EXPECT_EQ(platform::serialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(platform::serialDevicePath(2), "/dev/ttyS1");
    SaveSetting("Tarvik", "Ports", "COM3", "/dev/ttyUSB0");
    EXPECT_EQ(platform::serialDevicePath(3), "/dev/ttyUSB0");
    qputenv("TARVIK_COM3", QByteArray("/dev/pts/9"));
    EXPECT_EQ(platform::serialDevicePath(3), "/dev/pts/9");
    qunsetenv("TARVIK_COM3");
    EXPECT_EQ(platform::serialDevicePath(5), peer.slavePath());
}

}  // namespace

namespace {

// CPU time this process has used, in milliseconds.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

}  // namespace

// A run waits for the box on the line's descriptor: it wakes when bytes come, when a window event
// says it is done (Stop), or when its time is up, and costs no processor time meanwhile.
TEST_F(SerialPortTest, AWaitForInputSleepsOnTheLineUntilBytesAnEventOrItsTime) {
    platform::setClock(nullptr);  // real time on a real line
    struct Restore {
        platform::VirtualClock& c;
        ~Restore() { platform::setClock(&c); }
    } restore{clock()};
    ASSERT_EQ(ComOpen("COM", 5, 115200, 8, 1, 1, 8192, 8192), 5);

    struct Case {
        const char* what;
        bool bytes;    // the box sends a byte after 150 ms
        bool pressed;  // a button ends the wait after 150 ms
        int waiting;   // bytes waiting when the wait returns
        qint64 atLeast, atMost;
    };
    const Case cases[] = {
        {"bytes arrive", true, false, 1, 100, 2500},
        {"Stop pressed", false, true, 0, 100, 2500},
        {"nothing comes", false, false, 0, 250, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Com_Flush(5, 1);
        bool done = false;
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, [&] {
            if (c.bytes) peer.send("x");
            if (c.pressed) done = true;
        });
        later.start(150);
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = processCpuMs();
        const int waiting = ComWaitInput(5, 300, [&] { return done; });
        const qint64 took = wall.elapsed();
        const double cpu = processCpuMs() - cpu0;
        EXPECT_EQ(waiting, c.waiting);
        EXPECT_GE(took, c.atLeast);
        EXPECT_LE(took, c.atMost);
        // A spinning wait would use about as much processor time as it waited.
        EXPECT_LT(cpu, double(took) * 0.25);
    }
}

// The rest of a scan is awaited blocking on the line: the wait ends when bytes come or its time
// is up, nothing runs nested inside it (no timer, no window event), and it costs no processor
// time meanwhile.
TEST_F(SerialPortTest, AWaitForBytesBlocksOnTheLineAndRunsNothingMeanwhile) {
    platform::setClock(nullptr);
    struct Restore {
        platform::VirtualClock& c;
        ~Restore() { platform::setClock(&c); }
    } restore{clock()};
    ASSERT_EQ(ComOpen("COM", 5, 115200, 8, 1, 1, 8192, 8192), 5);
    for (const bool bytes : {true, false}) {
        SCOPED_TRACE(bytes ? "a byte after 150 ms" : "nothing comes");
        Com_Flush(5, 1);
        bool ticked = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] { ticked = true; });
        timer.start(20);
        std::thread box([&] {
            if (!bytes) return;
            QThread::msleep(150);
            peer.send("x");
        });
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = processCpuMs();
        const int waiting = ComWaitBytes(5, 300);
        const qint64 took = wall.elapsed();
        const double cpu = processCpuMs() - cpu0;
        box.join();
        EXPECT_EQ(waiting, bytes ? 1 : 0);
        EXPECT_GE(took, bytes ? 100 : 299);
        EXPECT_LE(took, 2500);
        EXPECT_FALSE(ticked);
        EXPECT_LT(cpu, double(took) * 0.25);
    }
}

// What is waiting is taken off the line in one read and handed out byte by byte: the count
// waiting includes what was read and not handed out, and a flush discards it too.
TEST_F(SerialPortTest, BytesReadInOneGoAreHandedOutInOrderAndCountedAsWaiting) {
    ASSERT_EQ(ComOpen("COM", 5, 115200, 8, 1, 1, 8192, 8192), 5);
    QByteArray sent;
    for (int i = 0; i < 3000; ++i) sent.append(char(i * 7));
    peer.send(sent);
    ASSERT_EQ(waitForBytes(5, 3000), 3000);
    EXPECT_EQ(ComGetc(5), 0);
    EXPECT_EQ(ComStatus(5), 2999);
    QByteArray got(1, '\0');
    for (int i = 1; i < 2000; ++i) got.append(char(ComGetc(5)));
    EXPECT_EQ(ComStatus(5), 1000);
    EXPECT_EQ(got, sent.left(2000));
    EXPECT_EQ(Com_Flush(5, 1), 1);
    EXPECT_EQ(ComStatus(5), 0);
    EXPECT_EQ(ComGetc(5), -1);
}

// The terminal driver keeps at most 4095 bytes for a reader and counts no more: a frame longer
// than that (a sonic frame of 1500 samples a waveform is 4524 bytes) is counted whole once it has
// come, and read in order.
TEST_F(SerialPortTest, MoreBytesThanTheDriverKeepsAreCountedAndReadInOrder) {
    ASSERT_EQ(ComOpen("COM", 5, 115200, 8, 1, 1, 8192, 8192), 5);
    QByteArray sent;
    for (int i = 0; i < 4524; ++i) sent.append(char(i * 13 + i / 256));
    peer.send(sent);
    ASSERT_EQ(waitForBytes(5, 4524), 4524);
    QByteArray got;
    for (int i = 0; i < 4524; ++i) got.append(char(ComGetc(5)));
    EXPECT_EQ(got, sent);
    EXPECT_EQ(ComStatus(5), 0);
    EXPECT_EQ(ComGetc(5), -1);
}

namespace {

// A line on the virtual clock whose bytes come at a set time.
class TimedLine : public platform::SerialBackend {
  public:
    TimedLine(platform::VirtualClock& clock, qint64 at) : clock_(clock), at_(at) {}
    bool open(int) override { return true; }
    void close() override {}
    bool write(const QByteArray&) override { return true; }
    int bytesWaiting() override { return clock_.elapsedMs() >= at_ ? 3 : 0; }
    int readByte() override { return -1; }
    void flush() override {}
    int cts() override { return 1; }
    bool setFlowOff() override { return true; }

  private:
    platform::VirtualClock& clock_;
    qint64 at_;
};

}  // namespace

// The in-process box waits the same way on the test clock: time moves to the bytes' arrival, and
// the timers due meanwhile run.
using SerialWaitOnTheTestClock = TarvikTest;

TEST_F(SerialWaitOnTheTestClock, TheWaitEndsWhenTheBytesComeOrATimerEndsIt) {
    struct Restore {
        ~Restore() { platform::setSerialBackendFactory({}); }
    } restore;
    platform::setSerialBackendFactory([this](int, const QString&) {
        return std::make_unique<TimedLine>(clock(), clock().elapsedMs() + 137);
    });
    const qint64 t0 = clock().elapsedMs();
    ASSERT_EQ(ComOpen("COM", 3, 115200, 8, 1, 1, 8192, 8192), 3);
    bool stop = false;
    platform::Timer button([&] { stop = true; }, 40);
    button.setEnabled(true);
    // The button's timer ends the first wait; the second lasts until the bytes come.
    EXPECT_EQ(ComWaitInput(3, 100, [&] { return stop; }), 0);
    EXPECT_EQ(clock().elapsedMs() - t0, 40);
    button.setEnabled(false);
    EXPECT_EQ(ComWaitInput(3, 500), 3);
    EXPECT_EQ(clock().elapsedMs() - t0, 137);
    // Bytes already waiting: no wait at all.
    EXPECT_EQ(ComWaitInput(3, 500), 3);
    EXPECT_EQ(clock().elapsedMs() - t0, 137);
    ComClose(3);
}
