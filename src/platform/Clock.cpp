/*
 * Supplies the program's time through one replaceable object: the free functions at the end and
 * Timer ask clock() which one is in force at the moment of the call. Under the real clock a QTimer
 * drives each Timer; under the virtual one, a table of due times does, which advance() works
 * through in time order. Both paths end in Timer::tick(). A Timer binds to a clock in
 * setEnabled(), so one installed later takes the timer over only at the next setEnabled() call.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <poll.h>

#include <algorithm>

#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/LineWait.h"

namespace platform {

namespace {
RealClock& realClock() {
    static RealClock c;
    return c;
}
// Returns a reference to the pointer itself, so that setClock() can assign it and a dying
// VirtualClock can clear it. Null stands for the real clock.
Clock*& current() {
    static Clock* c = nullptr;
    return c;
}
// The lambda starts the timer once, on the first call. The RealClock constructor makes that call,
// so elapsed time counts from there and not from the first time someone asks.
QElapsedTimer& processTimer() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
}  // namespace

Clock& clock() {
    return current() ? *current() : realClock();
}
void setClock(Clock* c) {
    current() = c;
}

// ---- real clock

RealClock::RealClock() {
    processTimer();
}

qint64 RealClock::elapsedMs() {
    return processTimer().elapsed();
}

QDateTime RealClock::now() {
    return QDateTime::currentDateTime();
}

// The loop body runs before the time is tested, so a wait of 0 or less still gives the event loop
// one pass. Time left is measured after that pass because handlers use some of it up. With idle
// handlers, 12 ms is slept as about 5, 5 and 2.
void RealClock::sleepMs(int ms) {
    const qint64 end = elapsedMs() + std::max(ms, 0);
    do {
        doEvents();
        qint64 left = end - elapsedMs();
        if (left <= 0) break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
    } while (elapsedMs() < end);
}

void RealClock::doEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RealClock::waitFor(int fd, int ms, const std::function<bool()>& ready) {
    if (!QCoreApplication::instance()) {
        blockOnLine(fd, ms, ready);
        return;
    }
    const qint64 end = elapsedMs() + std::max(ms, 0);
    // The event loop sleeps until the line has bytes, a window event or a timer is due, or the
    // time is up: the wait costs nothing while nothing happens.
    std::unique_ptr<QSocketNotifier> line;
    // Nothing is connected to the notifier: its existence alone makes the event loop watch the
    // descriptor and wake when bytes come.
    if (fd >= 0) line = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QTimer limit;
    limit.setSingleShot(true);
    while (!ready()) {
        const qint64 left = end - elapsedMs();
        if (left <= 0) return;
        if (fd < 0) {
            // Nothing to block on: short sleeps between passes of the event loop.
            doEvents();
            if (ready()) return;
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(end - elapsedMs(), 2)));
            continue;
        }
        // Without this timer the blocking pass below could sleep beyond the deadline. It is
        // restarted each round with only the time still left.
        limit.start(int(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void RealClock::attachTimer(Timer* timer) {
    timerChanged(timer);
}
void RealClock::detachTimer(Timer* timer) {
    timer->qtTimer()->stop();
}
// Starting a QTimer that already runs restarts its countdown, so a change of interval counts from
// now. An interval of 0 or less stops it instead of firing on every pass.
void RealClock::timerChanged(Timer* timer) {
    QTimer* q = timer->qtTimer();
    if (timer->Enabled() && timer->Interval() > 0) {
        q->start(timer->Interval());
    } else {
        q->stop();
    }
}

// ---- virtual clock

VirtualClock::VirtualClock() : origin_(QDate(2026, 3, 16), QTime(9, 0, 0)) {}

VirtualClock::~VirtualClock() {
    for (Timer* t : attached_) t->detachedFromClock();
    if (current() == this) current() = nullptr;
}

QDateTime VirtualClock::now() {
    return origin_.addMSecs(nowMs_);
}

// Shifts the origin and leaves nowMs_ alone, so elapsed time and timer due times do not jump. With
// nowMs_ at 500, setting 10:00:00.000 stores an origin of 09:59:59.500.
void VirtualClock::setNow(const QDateTime& wallClock) {
    origin_ = wallClock.addMSecs(-nowMs_);
}

void VirtualClock::sleepMs(int ms) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    advance(std::max(ms, 0));
}

void VirtualClock::doEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    advance(yieldCostMs_);
}

// ready() is asked before each step, so a condition that already holds costs no time. It is not
// asked again after the last step, and nothing is returned, so the caller has to look for itself.
void VirtualClock::waitFor(int, int ms, const std::function<bool()>& ready) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    for (int waited = 0; waited < ms && !ready(); ++waited) advance(1);
}

// Stops at each due time on the way. From 0 with a 20 ms timer, advance(50) halts at 20, 40 and 50
// and ticks at the first two. Even a step of 0 fires timers that are already due.
void VirtualClock::advance(qint64 ms) {
    const qint64 end = nowMs_ + ms;
    for (;;) {
        // The earliest timer due within the step, if any.
        qint64 next = end;
        for (const auto& e : timers_)
            if (e.due <= next) next = e.due;
        // elapse() can leave due times in the past; the maximum keeps such a timer from pulling
        // time backwards.
        moveTo(std::max(next, nowMs_));
        fireDueTimers();
        if (nowMs_ >= end) break;
    }
}

void VirtualClock::elapse(qint64 ms) {
    moveTo(nowMs_ + std::max<qint64>(ms, 0));
}

void VirtualClock::moveTo(qint64 t) {
    if (t == nowMs_) return;
    nowMs_ = t;
    // Iterates over a copy, so a listener may add or clear listeners while it runs.
    auto listeners = listeners_;
    for (auto& l : listeners) l(nowMs_);
}

void VirtualClock::fireDueTimers() {
    // Collect first: a handler may enable, disable or destroy timers.
    std::vector<Timer*> due;
    for (auto& e : timers_) {
        if (e.due <= nowMs_) {
            due.push_back(e.timer);
            // Rescheduled before the handler runs, so a change the handler makes to its timer has
            // the last word. Counting from now drops missed ticks: a 20 ms timer first served at
            // 70 ticks once and is next due at 90.
            e.due = nowMs_ + std::max(e.timer->Interval(), 1);
        }
    }
    for (Timer* t : due) {
        // Compares addresses only, because an earlier handler in this round may have destroyed the
        // timer.
        bool stillThere = std::any_of(timers_.begin(), timers_.end(),
                                      [t](const Entry& e) { return e.timer == t; });
        if (stillThere) t->tick();
    }
}

void VirtualClock::attachTimer(Timer* timer) {
    if (std::find(attached_.begin(), attached_.end(), timer) == attached_.end())
        attached_.push_back(timer);
    timerChanged(timer);
}

void VirtualClock::unschedule(Timer* timer) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [timer](const Entry& e) { return e.timer == timer; }),
                  timers_.end());
}

void VirtualClock::detachTimer(Timer* timer) {
    unschedule(timer);
    attached_.erase(std::remove(attached_.begin(), attached_.end(), timer), attached_.end());
}

// Removing the old entry first keeps at most one per timer. The new countdown starts now: at 30
// with an interval of 20, it is due at 50.
void VirtualClock::timerChanged(Timer* timer) {
    unschedule(timer);
    if (timer->Enabled() && timer->Interval() > 0)
        timers_.push_back({timer, nowMs_ + timer->Interval()});
}

void VirtualClock::addListener(std::function<void(qint64)> listener) {
    listeners_.push_back(std::move(listener));
}

void VirtualClock::clearListeners() {
    listeners_.clear();
}

// ---- timer

Timer::Timer(std::function<void()> onTick, int intervalMs)
    : onTick_(std::move(onTick)), interval_(intervalMs) {}

Timer::~Timer() {
    if (attachedTo_) attachedTo_->detachTimer(this);
}

QTimer* Timer::qtTimer() {
    if (!qtTimer_) {
        qtTimer_ = std::make_unique<QTimer>();
        onEvent(qtTimer_.get(), &QTimer::timeout, qtTimer_.get(), [this] { tick(); });
    }
    return qtTimer_.get();
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (attachedTo_) attachedTo_->timerChanged(this);
}

// The flag is set first because attaching reads it to decide whether to schedule. The old clock
// must let go before the new one takes over, or both would drive the timer.
void Timer::setEnabled(bool on) {
    enabled_ = on;
    Clock& c = clock();
    if (attachedTo_ && attachedTo_ != &c) {
        attachedTo_->detachTimer(this);
        attachedTo_ = nullptr;
    }
    if (!attachedTo_) {
        attachedTo_ = &c;
        c.attachTimer(this);
    } else {
        c.timerChanged(this);
    }
}

void Timer::tick() {
    if (inTick_ || !enabled_ || !onTick_) return;
    inTick_ = true;
    // Clears the flag on every way out of the function, including an exception; a flag left set
    // would silence the timer for good.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inTick_};
    // A tick is an event of its own: a fault in its handler goes to the error exit, never out
    // into the event loop, which would abort the program without a report.
    handleEvent(onTick_);
}

void blockOnLine(int fd, int ms, const std::function<bool()>& ready) {
    // Test time moves a millisecond at a time, running no timer: the in-process box's bytes
    // arrive as it moves.
    if (auto* test = dynamic_cast<VirtualClock*>(&clock())) {
        for (int waited = 0; waited < ms && !ready(); ++waited) test->elapse(1);
        return;
    }
    const qint64 end = clock().elapsedMs() + std::max(ms, 0);
    while (!ready()) {
        const qint64 left = end - clock().elapsedMs();
        if (left <= 0) return;
        if (fd >= 0) {
            // The result of poll is not needed: after a timeout, an interruption or arriving
            // bytes, the loop asks ready() and the remaining time again.
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, int(left));
        } else {
            // Nothing to block on: short sleeps.
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 2)));
        }
    }
}

}  // namespace platform

void DoEvents() {
    platform::clock().doEvents();
}

void Wait(int ms) {
    platform::clock().sleepMs(ms);
}

// The cast keeps the low 32 bits, so the count returns to 0 after 4294967295, about 49.7 days.
// Unsigned subtraction of two counts still gives the right span across one wrap.
quint32 GetTickCount() {
    return static_cast<quint32>(platform::clock().elapsedMs());
}

QDateTime Now() {
    return platform::clock().now();
}
