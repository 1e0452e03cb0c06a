#pragma once
// The operator at a run on vek-sim in real time: a hand that acts every 20 ms on what the run
// shows, never after a fixed delay, so a loaded machine only makes a test slower.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>

#include "platform/Clock.h"
#include "state/RunState.h"

// Runs `start` (the whole run) with `hand` called every 20 ms while the run goes. A run that has
// not ended after two minutes is stopped (the test then fails on what it finds).
inline void runWithOperatorHand(const std::function<void()>& start,
                                const std::function<void()>& hand) {
    QElapsedTimer overall;
    overall.start();
    platform::Timer timer(
        [&] {
            if (!runState().LoggingActive) return;
            if (overall.elapsed() > 120000) {
                ADD_FAILURE() << "the run did not end";
                runState().LoggingActive = false;
                return;
            }
            hand();
        },
        20);
    timer.setEnabled(true);
    start();
    timer.setEnabled(false);
}

// Yields until `done` holds, up to 20 s; false when it never did.
inline bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000) return false;
        Wait(50);
    }
    return true;
}
