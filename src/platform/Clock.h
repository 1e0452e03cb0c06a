#pragma once
// Time for the whole program: every wait, sleep, tick count, timer and "now" goes through one
// clock. The real clock sleeps in short slices that yield to the event loop; the virtual clock of
// the tests moves time forward instantly, firing timers and waking the in-process box on the way,
// so a 20 ms depth reply or an 850 ms checked command costs nothing and never flakes.

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace platform {

class Timer;

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary origin; never goes back.
    virtual qint64 elapsedMs() = 0;
    // The wall-clock date and time.
    virtual QDateTime now() = 0;
    // Waits ms milliseconds, yielding to the event loop meanwhile.
    virtual void sleepMs(int ms) = 0;
    // One pass of the event loop.
    virtual void doEvents() = 0;
    // Waits at most ms milliseconds for ready() to hold, serving the event loop and the timers
    // meanwhile without spinning: on the real clock it blocks until the descriptor fd (when 0 or
    // more) is readable, an event arrives or the time is up, and looks at ready() after each.
    virtual void waitFor(int fd, int ms, const std::function<bool()>& ready) = 0;

    virtual void attachTimer(Timer* timer) = 0;
    virtual void detachTimer(Timer* timer) = 0;
    virtual void timerChanged(Timer* timer) = 0;
};

// The clock in force (the real one unless a test installed another).
Clock& clock();
// Installs a clock (nullptr: the real clock again). The caller keeps ownership.
void setClock(Clock* clock);

class RealClock : public Clock {
  public:
    RealClock();
    qint64 elapsedMs() override;
    QDateTime now() override;
    void sleepMs(int ms) override;
    void doEvents() override;
    void waitFor(int fd, int ms, const std::function<bool()>& ready) override;
    void attachTimer(Timer* timer) override;
    void detachTimer(Timer* timer) override;
    void timerChanged(Timer* timer) override;
};

// Test time. Starts at a fixed date; moves only when the program sleeps or yields.
class VirtualClock : public Clock {
  public:
    VirtualClock();
    ~VirtualClock() override;
    qint64 elapsedMs() override { return nowMs_; }
    QDateTime now() override;
    void sleepMs(int ms) override;
    void doEvents() override;
    // Moves time a millisecond at a time until ready() holds (the in-process box's bytes arrive
    // as time moves) or ms have passed.
    void waitFor(int fd, int ms, const std::function<bool()>& ready) override;
    void attachTimer(Timer* timer) override;
    void detachTimer(Timer* timer) override;
    void timerChanged(Timer* timer) override;

    // Moves time forward by ms, firing timers and waking listeners on the way.
    void advance(qint64 ms);
    // Moves time forward by ms, waking listeners but running no timer (those due run at the next
    // sleep or yield): time spent inside a call that does not yield, such as a busy poll of a port.
    void elapse(qint64 ms);
    void setNow(const QDateTime& wallClock);
    // How far one pass of the event loop moves time (default 1 ms), so that a loop polling for
    // input always sees time pass.
    void setYieldCostMs(int ms) { yieldCostMs_ = ms; }
    // Called with the new time whenever time moves (the in-process box produces its bytes here).
    void addListener(std::function<void(qint64)> listener);
    void clearListeners();

  private:
    void moveTo(qint64 t);
    void fireDueTimers();
    void unschedule(Timer* timer);
    qint64 nowMs_ = 0;
    QDateTime origin_;
    int yieldCostMs_ = 1;
    struct Entry {
        Timer* timer;
        qint64 due;
    };
    std::vector<Entry> timers_;
    // Every timer that points at this clock, running or stopped: each is told when the clock goes,
    // so a stopped timer never keeps a pointer to a clock that no longer exists.
    std::vector<Timer*> attached_;
    std::vector<std::function<void(qint64)>> listeners_;
};

// A window's timer: Interval in ms and Enabled, as the windows use them. Its handler does not run
// again while a previous tick is still inside it. Each tick is an event (platform::handleEvent):
// a fault in the handler goes to the error exit.
class Timer {
  public:
    explicit Timer(std::function<void()> onTick = {}, int intervalMs = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Runs the handler once (called by the clock).
    void tick();
    // The Qt timer behind it under the real clock.
    QTimer* qtTimer();
    // The clock it was attached to is going away.
    void detachedFromClock() { attachedTo_ = nullptr; }
    // The clock it is attached to, or nullptr.
    const Clock* attachedClock() const { return attachedTo_; }

  private:
    std::function<void()> onTick_;
    int interval_ = 0;
    bool enabled_ = false;
    bool inTick_ = false;
    Clock* attachedTo_ = nullptr;
    std::unique_ptr<QTimer> qtTimer_;
};

}  // namespace platform

// One pass of the event loop.
void DoEvents();
// Waits ms milliseconds, yielding to the event loop meanwhile.
void Wait(int ms);
// Milliseconds since start, wrapping as the 32-bit tick count does.
quint32 GetTickCount();
// The current date and time.
QDateTime Now();
