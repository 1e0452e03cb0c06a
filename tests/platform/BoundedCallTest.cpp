// The tests' bound on a call that may never return (support/Bounded.h): the call runs in a fresh
// copy of the test program, which comes to it through the test's own steps, the calls before it
// answering as they did; a call that hangs is ended at its bound and the test goes on.

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "support/Bounded.h"
#include "support/TarvikTest.h"

namespace {

using testing_support::BoundedOutcome;
using testing_support::runBounded;

class BoundedCallTest : public TarvikTest {};

TEST_F(BoundedCallTest, EachCallRunsInACopyThatComesToItAsTheTestDid) {
    int steps = 0;  // what the test has done before each call, in memory only
    ++steps;
    // The call's code, its process and the file it leaves in the test's data root.
    const BoundedOutcome first = runBounded(30, [&] {
        QFile f(root() + "/left-by-the-call");
        if (!f.open(QIODevice::WriteOnly)) return 200;
        f.write(QByteArray::number(qint64(::getpid())));
        f.close();
        return 10 + steps;
    });
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(first.code, 11);
    // Read and taken away: the copies made for the later calls find no such file, and their
    // failed checks here count for nothing.
    QFile left(root() + "/left-by-the-call");
    const bool there = left.open(QIODevice::ReadOnly);
    EXPECT_TRUE(there);
    if (there) {
        EXPECT_NE(left.readAll().toLongLong(), qint64(::getpid()));
    }
    left.close();
    left.remove();

    // A second call: the copy made for it answers the first with 11 and reaches this point with
    // the test's memory as it stands here, not as the first call left its own.
    ++steps;
    const BoundedOutcome second = runBounded(30, [&] { return first.code * 10 + steps; });
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.code, 112);

    // Only the call's own failures are the call's.
    const BoundedOutcome checked = runBounded(30, [&] {
        EXPECT_EQ(steps, 2);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(checked.code, 0);
    const BoundedOutcome thrown = runBounded(30, []() -> int { throw std::runtime_error("x"); });
    EXPECT_TRUE(thrown.finished);
    EXPECT_EQ(thrown.code, 100);
}

TEST_F(BoundedCallTest, ACallThatNeverReturnsIsEndedAtItsBound) {
    const auto start = std::chrono::steady_clock::now();
    const BoundedOutcome hung = runBounded(2, [] {
        for (;;) ::pause();
        return 0;
    });
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(hung.finished);
    EXPECT_GE(took, 2);
    EXPECT_LT(took, 30);  // the bound, and the copy's start on a loaded machine
    // The test goes on, and a later call is bounded afresh.
    EXPECT_EQ(runBounded(30, [] { return 5; }).code, 5);
}

}  // namespace
