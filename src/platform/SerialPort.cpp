#include "platform/SerialPort.h"

#include <QByteArray>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <map>
#include <vector>

#include "platform/Clock.h"
#include "platform/LineWait.h"
#include "platform/Settings.h"
#include "platform/SharedState.h"

namespace platform {

namespace {

speed_t speedFor(int baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return B0;
    }
}

class TermiosBackend : public SerialBackend {
  public:
    explicit TermiosBackend(QString device) : device_(std::move(device)) {}
    ~TermiosBackend() override { close(); }

    bool open(int baud) override {
        close();
        const speed_t speed = speedFor(baud);
        if (speed == B0) return false;
        fd_ = ::open(device_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        // One program at a time on a line, as on the original ports. The exclusive-use flag of
        // the terminal does not hold back a user with administrator rights, so the line is also
        // locked: a second open, by this program or another that locks its lines, fails.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            close();
            return false;
        }
        termios t{};
        if (::tcgetattr(fd_, &t) != 0) {
            close();
            return false;
        }
        // Raw 8-N-1: no echo, no line editing, no translation of CR or LF, no flow control.
        ::cfmakeraw(&t);
        t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        t.c_cflag |= CS8 | CLOCAL | CREAD;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
            close();
            return false;
        }
        exclusive_ = ::ioctl(fd_, TIOCEXCL) == 0;
        ::tcflush(fd_, TCIOFLUSH);
        return true;
    }

    void close() override {
        held_.clear();
        next_ = 0;
        if (fd_ < 0) return;
        // The flag belongs to the terminal, not to this descriptor: clear it only if we set it.
        if (exclusive_) ::ioctl(fd_, TIOCNXCL);
        exclusive_ = false;
        ::close(fd_);
        fd_ = -1;
    }

    bool write(const QByteArray& bytes) override {
        if (fd_ < 0) return false;
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.constData() + sent, size_t(bytes.size() - sent));
            if (n > 0) {
                sent += n;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                // The driver's buffer is full: give the line a moment to drain.
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, 1000) <= 0) return false;
                continue;
            }
            return false;
        }
        return true;
    }

    int bytesWaiting() override {
        if (fd_ < 0) return -1;
        int n = 0;
        if (::ioctl(fd_, FIONREAD, &n) != 0) return held() > 0 ? held() : -1;
        // The driver keeps no more for a reader and counts no more: its bytes are taken into our
        // own, so that the rest of a longer frame (a sonic frame of 1500 samples, 4524 bytes) can
        // come and the frame be counted whole.
        if (n >= DriverFullBytes) {
            takeFromDriver();
            if (::ioctl(fd_, FIONREAD, &n) != 0) n = 0;
        }
        if (held() + n > 0) return held() + n;
        // Nothing waiting: a line whose other end has gone (the box unplugged, its cable pulled,
        // the simulated box ended) hangs up, and that is an error, not a quiet line.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) < 0) return -1;
        return (p.revents & (POLLHUP | POLLERR)) ? -1 : 0;
    }

    // Bytes are taken off the line in one read of all that is waiting and handed out from here:
    // a frame costs one system call, not one per byte.
    int readByte() override {
        if (fd_ < 0) return -1;
        if (next_ >= held_.size()) {
            takeFromDriver();
            if (held_.empty()) return -1;
        }
        return held_[next_++];
    }

    void flush() override {
        held_.clear();
        next_ = 0;
        if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
    }

    int cts() override {
        if (fd_ < 0) return 0;
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) == 0) return (lines & TIOCM_CTS) ? 1 : 0;
        // A pseudo-terminal has no modem lines: CTS stands for "the other end is there", which
        // is what a connected box's CTS tells. With the other end gone the line hangs up.
        pollfd p{fd_, 0, 0};
        if (::poll(&p, 1, 0) < 0) return 0;
        return (p.revents & (POLLHUP | POLLERR)) ? 0 : 1;
    }

    int descriptor() const override { return fd_; }

    bool setFlowOff() override {
        if (fd_ < 0) return false;
        termios t{};
        if (::tcgetattr(fd_, &t) != 0) return false;
        t.c_cflag &= ~CRTSCTS;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        return ::tcsetattr(fd_, TCSANOW, &t) == 0;
    }

  private:
    // More than the terminal driver holds for a reader (4096 bytes): one read empties it.
    static constexpr size_t ReadChunkBytes = 8192;
    // What the driver counts for a reader when its buffer is full.
    static constexpr int DriverFullBytes = 4095;

    int held() const { return int(held_.size() - next_); }

    // One read of what the driver holds, after the bytes held and not handed out yet.
    void takeFromDriver() {
        held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(next_));
        next_ = 0;
        const size_t kept = held_.size();
        held_.resize(kept + ReadChunkBytes);
        ssize_t n;
        do {
            n = ::read(fd_, held_.data() + kept, ReadChunkBytes);
        } while (n < 0 && errno == EINTR);
        held_.resize(kept + (n > 0 ? size_t(n) : 0));
    }

    QString device_;
    int fd_ = -1;
    bool exclusive_ = false;
    std::vector<unsigned char> held_;  // read off the line, not handed out yet
    size_t next_ = 0;
};

struct OpenPort {
    std::unique_ptr<SerialBackend> backend;
    bool yield = false;
};

std::map<int, OpenPort>& openPorts() {
    static std::map<int, OpenPort>* ports = [] {
        auto* p = new std::map<int, OpenPort>();
        // Between test cases every port is closed, as at start-up.
        onReset([p] {
            for (auto& [port, open] : *p) open.backend->close();
            p->clear();
        });
        return p;
    }();
    return *ports;
}

SerialBackendFactory& factory() {
    static SerialBackendFactory f;
    return f;
}

SerialBackend* portBackend(int port) {
    auto it = openPorts().find(port);
    return it == openPorts().end() ? nullptr : it->second.backend.get();
}

}  // namespace

void setSerialBackendFactory(SerialBackendFactory f) {
    // Lines opened through the old factory may belong to it: close them first.
    for (auto& [port, open] : openPorts()) open.backend->close();
    openPorts().clear();
    factory() = std::move(f);
}

QString serialDevicePath(int port) {
    const QString name = QStringLiteral("COM%1").arg(port);
    const QByteArray env = qgetenv(("TARVIK_" + name).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString setting = GetSetting("Tarvik", "Ports", name);
    if (!setting.trimmed().isEmpty()) return setting.trimmed();
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

std::unique_ptr<SerialBackend> makeTermiosBackend(const QString& device) {
    return std::make_unique<TermiosBackend>(device);
}

bool serialPortIsOpen(int port) {
    return portBackend(port) != nullptr;
}

}  // namespace platform

using platform::portBackend;

int ComOpen(const QString& name, int port, int baud, int dataBits, int parity, int stopBits,
            int rxBuffer, int txBuffer) {
    (void)name;
    (void)dataBits;
    (void)parity;
    (void)stopBits;
    (void)rxBuffer;
    (void)txBuffer;
    if (port < 1 || port > 99) return -1;
    ComClose(port);
    const QString device = platform::serialDevicePath(port);
    std::unique_ptr<platform::SerialBackend> backend = platform::factory()
                                                           ? platform::factory()(port, device)
                                                           : platform::makeTermiosBackend(device);
    if (!backend || !backend->open(baud)) return -1;
    platform::openPorts()[port] = platform::OpenPort{std::move(backend), false};
    return port;
}

int ComClose(int port) {
    auto& ports = platform::openPorts();
    auto it = ports.find(port);
    if (it != ports.end()) {
        it->second.backend->close();
        ports.erase(it);
    }
    return 1;
}

int ComPuts(int port, const QByteArray& text) {
    platform::SerialBackend* b = portBackend(port);
    return b && b->write(text) ? 1 : 0;
}

int ComStatus(int port) {
    platform::SerialBackend* b = portBackend(port);
    if (!b) return -1;
    int n = b->bytesWaiting();
    return n < 0 ? -1 : n;
}

int ComGetc(int port) {
    platform::SerialBackend* b = portBackend(port);
    return b ? b->readByte() : -1;
}

int Com_Flush(int port, int which) {
    (void)which;
    platform::SerialBackend* b = portBackend(port);
    if (!b) return 0;
    b->flush();
    return 1;
}

int ComSleepMS(int port, int ms) {
    // The wait happens whether or not the port is open: callers rely on its length.
    Wait(ms);
    return portBackend(port) ? 1 : 0;
}

int ComWaitInput(int port, int ms, const std::function<bool()>& done) {
    platform::SerialBackend* b = portBackend(port);
    if (!b) {
        Wait(ms);
        return -1;
    }
    // The line may be closed by a handler that runs during the wait: look it up each time.
    const auto ready = [port, &done] {
        platform::SerialBackend* line = portBackend(port);
        return !line || line->bytesWaiting() != 0 || (done && done());
    };
    platform::clock().waitFor(b->descriptor(), ms, ready);
    return ComStatus(port);
}

int ComWaitBytes(int port, int ms) {
    platform::SerialBackend* b = portBackend(port);
    if (!b) return -1;
    platform::blockOnLine(b->descriptor(), ms, [b] { return b->bytesWaiting() != 0; });
    return ComStatus(port);
}

int ComSetFlow(int port, int mode) {
    platform::SerialBackend* b = portBackend(port);
    if (!b) return 0;
    if (mode != 2) return 0;  // only "no flow control" is offered
    return b->setFlowOff() ? 1 : 0;
}

int ComSetYield(int port, int on) {
    auto& ports = platform::openPorts();
    auto it = ports.find(port);
    if (it == ports.end()) return 0;
    it->second.yield = on != 0;
    return 1;
}

int ComGetCTSStatus(int port) {
    platform::SerialBackend* b = portBackend(port);
    return b ? b->cts() : 0;
}
