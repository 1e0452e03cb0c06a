#pragma once
// The depth poll of a winch run or a stand-by outside a logging run: once a second the box is
// asked for its depth and whoever watches (the main screen) is told. A tick without a reply keeps
// the last depth, so the odometer never drops to 0 with a false speed while the box is busy or
// silent.

#include <functional>
#include <memory>

namespace platform {
class Timer;
}

struct DepthPoll {
    static constexpr int IntervalMs = 1000;
    // The watcher's part after each poll: the depth and speed shown, the distance left.
    std::function<void()> onPolled;
    std::shared_ptr<platform::Timer> timer;  // made on the first start
};
DepthPoll& depthPoll();

// Starts or stops the poll; stopping it mid-tick lets that tick finish.
void setDepthPoll(bool on);
bool depthPollOn();
// Before the box is given other work while the winch stands by or runs: the poll stopped, the
// depth lamp idle and the box given 1.5 s to finish what it was answering.
void stopDepthPollForOtherWork();
// One poll, as each tick does: the activity lamp lit, the depth asked for, the watcher told.
void pollDepthOnce();
