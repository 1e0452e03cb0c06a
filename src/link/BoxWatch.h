#pragma once
// The watch over the box while no run is going. In acquire mode the program notices a box that
// has gone (its line hung up or reports an error, or it no longer answers a status check) and
// says so at once: both link lamps red, the status bar showing the lost link, and Start refused
// until a search finds a box again (`BoxWatch::BoxLost`).
//
// A check never blocks: it asks for the status ("Q") and reads the answer from a timer of its own
// half a second later, so a button pressed meanwhile finds the link free and talks to the box as
// ever. Checks come every few seconds at most, and only while the caller's `lineFree` says that
// nothing else owns the line (no run, no window of its own). While the depth poll asks the box
// for its depth every second, its replies stand for the answer and no "Q" is sent.

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class Timer;
}

struct BoxWatch {
    static constexpr int IntervalMs = 3000;
    static constexpr int ReplyWaitMs = 500;
    // The box is taken as gone after this many checks in a row with no answer: one answer that
    // another routine flushed off the line must not end the link.
    static constexpr int MissesForLost = 2;

    // The box the last search found has gone since (its line hung up, or it stopped answering,
    // here or in a run): no run starts until a search finds a box again.
    bool BoxLost = false;

    std::function<bool()> lineFree;
    bool asked = false;  // a "Q" went out and its answer is due
    int misses = 0;
    std::shared_ptr<platform::Timer> timer;       // every IntervalMs: one check
    std::shared_ptr<platform::Timer> replyTimer;  // ReplyWaitMs after a "Q": its answer
};
BoxWatch& boxWatch();

// Starts the watch over the box just found; `lineFree` tells, at each check, whether the line is
// the watch's to use. Stopping it forgets a check under way.
void startBoxWatch(std::function<bool()> lineFree);
void stopBoxWatch();

// What the watch's timers do: a check, and the reading of its answer.
void checkIdleBox();
void readIdleBoxAnswer();

// The box found has gone: `why` in red in the event log, and the screen of a lost link.
void markBoxLost(const QString& why);

// The screen of a lost link, whether it was lost during a run or while none was going: the comms
// and box lamps red, the data and depth lamps idle, and the status bar with the no-box picture and
// " Link to the Vek on COMn lost ", until a search finds the box again.
void showLinkLost();

// The box answered a status request: checks it missed before count no more.
void boxAnswered();

// The event log's line for a box that has gone: its line hung up, or (`silent`) it no longer
// answers.
QString boxGoneLine(bool silent);
