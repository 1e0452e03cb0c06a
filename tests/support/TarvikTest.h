#pragma once
// The shared test harness. Every test case derived from TarvikTest gets:
// - a fresh temporary data root ($TARVIK_ROOT) and settings file (a copy of the test program made
//   for one bounded call works in the root of the test that made it, support/Bounded.h);
// - the virtual clock (time moves only when the program sleeps or yields), which ends a run that
//   goes on too long and fails the test;
// - scripted message boxes (`msgbox`) and modal windows (`modal`): a box or window that no
//   script expects fails the test and shows its text;
// - the program's end replaced by a ProgramEnded exception;
// - all shared state reset before and after the case.

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <iterator>
#include <ostream>
#include <type_traits>
#include <vector>

#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "support/Bounded.h"

namespace testing_support {

class MsgBoxScript {
  public:
    // The next message box is answered with `answer`; when `containing` is given, its prompt must
    // contain that text.
    void expect(int answer, const QString& containing = QString());
    // Every box not otherwise expected is answered with `answer` (no failure).
    void answerAllWith(int answer);
    // Boxes shown so far, in order.
    const std::vector<platform::MessageBoxCall>& shown() const { return shown_; }
    // The box shown last, and the box `i` (0: the first shown). When there is none, the test
    // fails and gets an empty box: a check of a box that never came fails, and never crashes the
    // test program (which would lose every later test of the program).
    platform::MessageBoxCall last() const;
    platform::MessageBoxCall at(size_t i) const;
    // The prompts shown so far, joined with " | " (for failure messages).
    QString transcript() const;
    int pending() const { return int(expected_.size()); }

    int answer(const platform::MessageBoxCall& call);

  private:
    struct Expected {
        int answer;
        QString containing;
    };
    std::deque<Expected> expected_;
    std::vector<platform::MessageBoxCall> shown_;
    int answerAll_ = 0;
};

class ModalScript {
  public:
    // The next time window `name` is shown modally, `act` plays the operator's part (it may set
    // fields and press buttons); afterwards the window is hidden if it is not already.
    void expect(const QString& name, std::function<void(QDialog&)> act = {});
    // Every showing of `name` runs `act`, however often.
    void always(const QString& name, std::function<void(QDialog&)> act = {});
    // Names of the windows shown modally so far, in order.
    const std::vector<QString>& shown() const { return shown_; }
    int pending() const { return int(expected_.size()); }

    void run(QDialog& dialog, const QString& name);

  private:
    struct Expected {
        QString name;
        std::function<void(QDialog&)> act;
    };
    std::deque<Expected> expected_;
    std::vector<Expected> always_;
    std::vector<QString> shown_;
};

// The test clock: virtual time, as the program's clock. No run of any test lasts anywhere near
// RunLimitMs of test time (the longest, a deviation run, lasts 5 min): the box's end, a fault or
// the test's Stop ends each well before. A run that passes it is one a fault keeps going (Stop
// never offered, an end never seen), which would turn the program's loop over for ever: the test
// fails, naming what it awaited to end the run, and the run is ended as Stop ends it (every run's
// loop ends when LoggingActive falls). Test time is quick: the limit costs a second or so.
class TestClock : public platform::VirtualClock {
  public:
    static constexpr qint64 RunLimitMs = 30 * 60 * 1000;

    void sleepMs(int ms) override;
    void doEvents() override;
    void waitFor(int fd, int ms, const std::function<bool()>& ready) override;
    // What the test awaits to end the run it starts next ("Stop offered once the box streams").
    void awaiting(const QString& what) { awaited_ = what; }

  private:
    void limitRun();
    qint64 runSince_ = -1;
    QString awaited_;
};

class TarvikTest : public ::testing::Test {
  protected:
    ~TarvikTest() override;
    void SetUp() override;
    void TearDown() override;

    // The temporary data root of this case.
    QString root() const { return rootPath_; }
    TestClock& clock() { return clock_; }

    MsgBoxScript msgbox;
    ModalScript modal;

  private:
    QTemporaryDir root_;
    QString rootPath_ = boundedCallRoot().isEmpty() ? root_.path() : boundedCallRoot();
    TestClock clock_;
    QByteArray savedRoot_;
};

// The first, the last and the `i`th (0: the first) item of a list a test reads what the program
// did from. When there is no such item the test fails and gets an empty one: a check of an item
// that never came fails, and never crashes the test program.
template <class List>
auto itemOf(const List& list, size_t i) -> std::decay_t<decltype(*std::begin(list))> {
    if (i >= size_t(std::size(list))) {
        ADD_FAILURE() << "no item " << i << " in a list of " << std::size(list);
        return {};
    }
    return *std::next(std::begin(list), std::ptrdiff_t(i));
}
template <class List>
auto firstOf(const List& list) {
    return itemOf(list, 0);
}
template <class List>
auto lastOf(const List& list) {
    const auto n = size_t(std::size(list));
    return itemOf(list, n > 0 ? n - 1 : 0);
}

// Runs `f`, expecting the program to end (ProgramEnded); returns the exit code, or -1 when the
// program did not end.
int expectProgramEnd(const std::function<void()>& f);

// Runs `f` and returns the number of the run-time fault it raised, or 0 when it raised none.
int faultNumberOf(const std::function<void()>& f);

// Points the print system (CUPS_SERVER) at a socket in a temporary folder of this test program,
// once, before anything asks it: the print client keeps the first server it is given.
void usePrivatePrintServer();
// That socket's path, where a test may start a print server of its own.
QString privatePrintServerSocket();

// A writable folder under the build tree for pictures and files a test leaves to be looked at.
QString artefactFolder();

}  // namespace testing_support

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using testing_support::artefactFolder;
using testing_support::expectProgramEnd;
using testing_support::faultNumberOf;
using testing_support::firstOf;
using testing_support::itemOf;
using testing_support::lastOf;
using testing_support::TarvikTest;
