/*
 * Gives the platform's serial layer backends whose far end is a simulated box, with one record per
 * port kept in a shared Impl. Bytes reach a port's buffer when sync() runs, called by the clock's
 * listener and by the backend's open, write, read and flush calls. Ports have to be installed
 * before they are opened, since the factory gives no backend for a port without a record.
 */
#include "support/BoxPort.h"

#include <map>

#include "platform/SerialPort.h"

namespace testing_support {

struct BoxPorts::Impl {
    struct Line {
        std::unique_ptr<veksim::VekBox> box;  // none: nothing on the line
        bool busy = false;
        bool open = false;
        bool hungUp = false;  // the box unplugged: what arrived can still be read, then errors
        int baud = 0;
        QByteArray received;  // arrived at the port, not read yet
        std::vector<int> opens;
    };

    explicit Impl(platform::VirtualClock& c) : clock(c) {}

    // Brings every box up to the clock and hands what reached an open port to it.
    void sync() {
        const qint64 now = clock.elapsedMs();
        for (auto& [port, line] : lines) {
            if (!line.box || line.hungUp) continue;
            // Advanced even while the port is closed, so that old output is dropped now and does
            // not turn up after the next open.
            QByteArray arrived = line.box->advanceTo(now);
            if (line.open) line.received += arrived;  // bytes on a closed port are lost
        }
    }

    // A reader polling in a tight loop makes time pass.
    void spin() {
        const qint64 now = clock.elapsedMs();
        // The first poll at an instant sets the count to 0, so the 101st poll there is the one
        // that moves the clock.
        if (now != lastPollMs) {
            lastPollMs = now;
            spins = 0;
        } else if (++spins >= 100) {
            spins = 0;
            clock.elapse(1);
        }
    }

    platform::VirtualClock& clock;
    std::map<int, Line> lines;
    qint64 lastPollMs = -1;
    int spins = 0;
};

namespace {

class BoxLine : public platform::SerialBackend {
  public:
    BoxLine(std::shared_ptr<BoxPorts::Impl> impl, int port) : impl_(std::move(impl)), port_(port) {}
    ~BoxLine() override { close(); }

    BoxPorts::Impl::Line& line() { return impl_->lines.at(port_); }

    bool open(int baud) override {
        auto& l = line();
        // Noted before the busy check, so refused opens are listed too.
        l.opens.push_back(baud);
        if (l.busy) return false;
        impl_->sync();
        l.open = true;
        l.baud = baud;
        l.received.clear();
        return true;
    }
    void close() override {
        // line() throws for a port without a record, and the destructor comes through here.
        if (impl_->lines.count(port_)) line().open = false;
    }
    bool write(const QByteArray& bytes) override {
        impl_->sync();
        auto& l = line();
        if (l.hungUp) return false;
        if (l.box) l.box->hostSends(bytes, impl_->clock.elapsedMs(), l.baud);
        return true;
    }
    int bytesWaiting() override {
        impl_->spin();
        impl_->sync();
        const auto& l = line();
        // With 3 bytes unread at the hang-up this answers 3, 2, 1 as they are read, and only then
        // -1.
        if (l.hungUp && l.received.isEmpty()) return -1;
        return int(l.received.size());
    }
    int readByte() override {
        impl_->sync();
        auto& l = line();
        if (l.received.isEmpty()) return -1;
        // Through quint8 a 0xFF byte reads as 255; as a signed char it would be -1, the answer for
        // an empty buffer.
        const int b = quint8(l.received.front());
        l.received.remove(0, 1);
        return b;
    }
    void flush() override {
        // Bytes due by now are fetched first, or they would show up after the flush.
        impl_->sync();
        line().received.clear();
    }
    int cts() override {
        auto& l = line();
        return l.box && !l.hungUp && !l.box->faults().silent ? 1 : 0;
    }
    bool setFlowOff() override { return true; }

  private:
    std::shared_ptr<BoxPorts::Impl> impl_;
    int port_;
};

}  // namespace

BoxPorts::BoxPorts(platform::VirtualClock& clock) : impl_(std::make_shared<Impl>(clock)) {
    // Weak, so the clock and the factory do not keep the records alive once this object is gone.
    std::weak_ptr<Impl> weak = impl_;
    clock.addListener([weak](qint64) {
        if (auto impl = weak.lock()) impl->sync();
    });
    platform::setSerialBackendFactory(
        [weak](int port, const QString&) -> std::unique_ptr<platform::SerialBackend> {
            auto impl = weak.lock();
            if (!impl || !impl->lines.count(port)) return nullptr;
            return std::make_unique<BoxLine>(impl, port);
        });
}

BoxPorts::~BoxPorts() {
    platform::setSerialBackendFactory({});
}

veksim::VekBox& BoxPorts::installBox(int port, veksim::BoxConfig config) {
    // The fresh record also forgets earlier opens; a box reference handed out before for this port
    // is no longer valid.
    auto& line = impl_->lines[port] = Impl::Line{};
    line.box = std::make_unique<veksim::VekBox>(std::move(config), impl_->clock.elapsedMs());
    return *line.box;
}

void BoxPorts::installSilentLine(int port) {
    impl_->lines[port] = Impl::Line{};
}

void BoxPorts::installBusyLine(int port) {
    impl_->lines[port] = Impl::Line{};
    impl_->lines[port].busy = true;
}

void BoxPorts::hangUp(int port) {
    // What the box sent up to now must be buffered before the flag stops it.
    impl_->sync();
    impl_->lines.at(port).hungUp = true;
}

void BoxPorts::lineBrings(int port, const QByteArray& bytes) {
    impl_->sync();
    auto& line = impl_->lines.at(port);
    if (line.open && !line.hungUp) line.received += bytes;
}

veksim::VekBox& BoxPorts::box(int port) {
    return *impl_->lines.at(port).box;
}

std::vector<int> BoxPorts::opensOf(int port) const {
    // find() adds no record; operator[] would, and the port could then be opened.
    auto it = impl_->lines.find(port);
    return it == impl_->lines.end() ? std::vector<int>{} : it->second.opens;
}

bool BoxPorts::isOpen(int port) const {
    auto it = impl_->lines.find(port);
    return it != impl_->lines.end() && it->second.open;
}

}  // namespace testing_support
