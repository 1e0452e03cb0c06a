#pragma once
// The simulated box inside the test process, on the virtual clock: install a box on COM n and the
// program's serial calls on that port talk to it. Bytes appear as virtual time passes, after the
// time the line needs for them. Ports with nothing installed cannot be opened.
//
// A poll that spins without yielding (a reader waiting for the rest of a frame) sees time pass:
// every hundred polls at one instant cost a millisecond, without running timers.

#include <memory>
#include <vector>

#include "VekBox.h"
#include "platform/Clock.h"

namespace testing_support {

class BoxPorts {
  public:
    explicit BoxPorts(platform::VirtualClock& clock);
    ~BoxPorts();
    BoxPorts(const BoxPorts&) = delete;
    BoxPorts& operator=(const BoxPorts&) = delete;

    // Each install replaces what was on the port (install before the port is opened).
    // A box on COM `port`, its time starting now.
    veksim::VekBox& installBox(int port, veksim::BoxConfig config = {});
    // A port that opens but has nothing on its line (CTS low, no answers).
    void installSilentLine(int port);
    // A port whose open fails, as one in use by another program.
    void installBusyLine(int port);

    // The box on COM `port` pulled off its line now: what had arrived can still be read, then
    // the line reports an error; nothing more goes out or comes in, CTS is low.
    void hangUp(int port);
    // Bytes that reach COM `port` now, as if down the line beside the box's own (a stream a test
    // lays down itself); lost on a closed port or a hung-up line.
    void lineBrings(int port, const QByteArray& bytes);

    veksim::VekBox& box(int port);
    // The baud rates COM `port` was opened at, in order.
    std::vector<int> opensOf(int port) const;
    bool isOpen(int port) const;

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace testing_support
