#pragma once
// A call that may never return (a loop a fault keeps turning), run with a few seconds to finish in
// a process of its own: the test learns whether it finished and with which code, and goes on
// either way. The process gives back its exit code and what it leaves on disk, nothing else.
//
// The process is a fresh copy of the test program, never a fork of this one: a fork of a program
// that runs threads (Qt's among them) holds every lock another thread held at that moment, and
// may hang on one of them before it comes to the call. The copy runs the same test alone
// (--gtest_filter) from its start, with a temporary folder of its own ($TMPDIR) but in the test's
// data root ($TARVIK_ROOT), so what the call leaves on disk is there for the test to read. Each
// bounded call of the test before this one is not made again but answers what it answered here,
// so the copy comes to this call in the state the test is in, makes it, and ends with its code.
// So the test must do the same before the call each time it runs, and write whole what it writes
// (the copy writes it again); the call changes nothing in memory that the rest of the test reads.
// In the copy, only the call's own failures count.

#include <QString>

#include <functional>

namespace testing_support {

// The time a bounded call is given when it only guards against a hang: a call the test expects to
// end is not bounded by how fast the machine is (a print that takes a second on a quiet machine
// takes over 30 s under a load of 30), and only one that never ends outlasts it.
constexpr double HangSeconds = 240;

struct BoundedOutcome {
    bool finished = false;  // the call returned within its time
    int code = -1;          // what it returned (0 to 255), when it did
};

// Runs `call` in a copy of this test program and waits at most `seconds` for it, counted from the
// moment the copy comes to the call; a copy still running then is ended, with whatever it started.
// A call that throws ends its copy with code 100. A copy that never comes to the call (the test
// took another way in it) fails the test.
BoundedOutcome runBounded(double seconds, const std::function<int()>& call);

// In a copy made for a bounded call, the data root of the test that made it; else empty.
QString boundedCallRoot();

// For the test programs' entry: a new test starts counting its bounded calls from the first.
void startBoundedCalls();
// For the test programs' entry, before anything else: whether this program is the copy of a test
// started for one bounded call, in which case it takes its part (and ends by itself when the test
// that started it is gone).
bool takeBoundedCallPart();

}  // namespace testing_support
