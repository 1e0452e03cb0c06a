/*
 * Puts the program's contacts with the outside (message boxes, modal windows, time, program end,
 * settings) in a test's hands. SetUp installs handlers that lead to the fixture's two scripts and
 * its clock; TearDown checks that both scripts were used up and takes the handlers out again. A
 * script answers from its queue of expectations first, then from its standing answers, and
 * otherwise fails the test. The clock looks for an overlong run at each sleep, yield or wait. The
 * free functions turn the program's exceptions into numbers and name the folders tests share.
 */
#include "support/TarvikTest.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <filesystem>

#include "platform/Settings.h"
#include "platform/SharedState.h"
#include "state/RunState.h"

namespace testing_support {

// ---- message boxes

void MsgBoxScript::expect(int answer, const QString& containing) {
    expected_.push_back({answer, containing});
}

void MsgBoxScript::answerAllWith(int answer) {
    answerAll_ = answer;
}

QString MsgBoxScript::transcript() const {
    QStringList parts;
    for (const auto& c : shown_) parts << c.prompt;
    return parts.join(" | ");
}

platform::MessageBoxCall MsgBoxScript::last() const {
    return lastOf(shown_);
}

platform::MessageBoxCall MsgBoxScript::at(size_t i) const {
    return itemOf(shown_, i);
}

int MsgBoxScript::answer(const platform::MessageBoxCall& call) {
    shown_.push_back(call);
    // A queued expectation goes before the standing answer. It is used up even when its text does
    // not match, so one wrong box gives one failure and the next box meets the next entry.
    if (!expected_.empty()) {
        Expected e = expected_.front();
        expected_.pop_front();
        if (!e.containing.isEmpty() && !call.prompt.contains(e.containing)) {
            ADD_FAILURE() << "message box \"" << call.prompt.toStdString()
                          << "\" was not the one expected (containing \""
                          << e.containing.toStdString() << "\")";
        }
        return e.answer;
    }
    // Zero means that no standing answer was set.
    if (answerAll_) return answerAll_;
    ADD_FAILURE() << "unexpected message box: \"" << call.prompt.toStdString() << "\" (title \""
                  << call.title.toStdString() << "\")";
    // The low three bits hold the button set, apart from icon and default button: 0x24 (question
    // icon, Yes and No) gives 4, vbYesNo, and is answered vbNo.
    return (call.buttons & 0x7) == vbYesNo ? vbNo : vbCancel;
}

// ---- modal windows

void ModalScript::expect(const QString& name, std::function<void(QDialog&)> act) {
    expected_.push_back({name, std::move(act)});
}

void ModalScript::always(const QString& name, std::function<void(QDialog&)> act) {
    always_.push_back({name, std::move(act)});
}

void ModalScript::run(QDialog& dialog, const QString& name) {
    shown_.push_back(name);
    std::function<void(QDialog&)> act;
    bool known = false;
    // Only the front entry is compared, so windows must come in the order expected; one that is
    // passed over stays pending and fails in TearDown. The entry is popped before its action runs,
    // because the action may open a further window that comes back into this method.
    if (!expected_.empty() && expected_.front().name == name) {
        act = expected_.front().act;
        expected_.pop_front();
        known = true;
    } else {
        for (const auto& a : always_) {
            if (a.name == name) {
                act = a.act;
                known = true;
                break;
            }
        }
    }
    // An empty `act` is allowed for a known window, so `known` decides here and not `act`.
    if (!known) {
        ADD_FAILURE() << "unexpected modal window: " << name.toStdString()
                      << (expected_.empty()
                              ? std::string()
                              : " (expected " + expected_.front().name.toStdString() + ")");
        dialog.hide();
        return;
    }
    dialog.setProperty("tarvikModalOpen", true);
    if (act) act(dialog);
    dialog.setProperty("tarvikModalOpen", false);
    dialog.hide();
}

// ---- test clock

void TestClock::sleepMs(int ms) {
    limitRun();
    VirtualClock::sleepMs(ms);
}

void TestClock::doEvents() {
    limitRun();
    VirtualClock::doEvents();
}

void TestClock::waitFor(int fd, int ms, const std::function<bool()>& ready) {
    limitRun();
    VirtualClock::waitFor(fd, ms, ready);
}

// Called before time moves on. runSince_ is -1 while no run is watched and otherwise holds the
// time a run was first seen: seen at 2000 ms, it is ended by the first call at 1802000 ms or
// later.
void TestClock::limitRun() {
    RunState& run = runState();
    if (!run.LoggingActive) {
        runSince_ = -1;
        return;
    }
    if (runSince_ < 0) runSince_ = elapsedMs();
    if (elapsedMs() - runSince_ < RunLimitMs) return;
    runSince_ = -1;
    ADD_FAILURE() << "a run went on for " << RunLimitMs / 60000 << " min of test time, awaiting "
                  << (awaited_.isEmpty() ? "its end" : awaited_.toStdString())
                  << ": the test ends it";
    run.LoggingActive = false;
}

// ---- fixture

void TarvikTest::SetUp() {
    ASSERT_TRUE(root_.isValid());
    savedRoot_ = qgetenv("TARVIK_ROOT");
    qputenv("TARVIK_ROOT", rootPath_.toLocal8Bit());
    platform::resetAllState();
    platform::setSettingsFile(rootPath_ + "/settings.ini");
    platform::setClock(&clock_);
    // This handler and the modal one hold `this`, and the clock is a member, so TearDown must take
    // all three out before the fixture goes.
    platform::setMessageBoxHandler(
        [this](const platform::MessageBoxCall& c) { return msgbox.answer(c); });
    platform::setModalHandler([this](QDialog& d, const QString& name) { modal.run(d, name); });
    // The exception unwinds to expectProgramEnd, so the test program itself lives on.
    platform::setEndProgramHandler([](int code) { throw platform::ProgramEnded(code); });
    platform::setBeepHandler([] {});
}

void TarvikTest::TearDown() {
    // TARVIK_KEEP_ROOTS=<folder> keeps a copy of each test's data root there, as
    // <folder>/<suite>.<test>: two trees' run files, settings, exports and printouts can then be
    // compared file by file.
    if (qEnvironmentVariableIsSet("TARVIK_KEEP_ROOTS")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path to =
            std::filesystem::path(qgetenv("TARVIK_KEEP_ROOTS").toStdString()) /
            (std::string(info->test_suite_name()) + "." + info->name());
        std::error_code ec;
        // Clears the copy left by an earlier run, so that old files do not mix with new ones.
        // Errors go into `ec` and do not fail the test.
        std::filesystem::remove_all(to, ec);
        std::filesystem::create_directories(to, ec);
        std::filesystem::copy(rootPath_.toStdString(), to, std::filesystem::copy_options::recursive,
                              ec);
    }
    // EXPECT and not ASSERT: the clean-up below must run even when a script has entries left.
    EXPECT_EQ(msgbox.pending(), 0) << "message boxes expected but never shown";
    EXPECT_EQ(modal.pending(), 0) << "modal windows expected but never shown";
    platform::resetAllState();
    platform::setClock(nullptr);
    platform::setMessageBoxHandler({});
    platform::setModalHandler({});
    platform::setEndProgramHandler({});
    platform::setErrorExitHandler({});
    platform::setSettingsFile(QString());
    // Null means the variable was not set before SetUp, so it is removed again and not left behind
    // as an empty text.
    if (savedRoot_.isNull()) {
        qunsetenv("TARVIK_ROOT");
    } else {
        qputenv("TARVIK_ROOT", savedRoot_);
    }
}

TarvikTest::~TarvikTest() {
    // The temporary root goes by the file system's own removal: its own (through Qt's listing)
    // cannot reach a name that is no UTF-8, which a test may have made there.
    std::error_code ec;
    // Removes root_ and not rootPath_: in a bounded call rootPath_ is the root of the test that
    // made the call, which still needs it.
    std::filesystem::remove_all(QFile::encodeName(root_.path()).toStdString(), ec);
}

int expectProgramEnd(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::ProgramEnded& e) {
        return e.code();
    }
    return -1;
}

int faultNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::RuntimeFault& e) {
        return e.number();
    }
    return 0;
}

namespace {
QTemporaryDir& printServerFolder() {
    // Made at the first call and shared by the whole test program, so the socket's path stays the
    // same from test to test.
    static QTemporaryDir dir;
    return dir;
}
}  // namespace

void usePrivatePrintServer() {
    qputenv("CUPS_SERVER", privatePrintServerSocket().toLocal8Bit());
}

QString privatePrintServerSocket() {
    return printServerFolder().path() + QStringLiteral("/cups.sock");
}

QString artefactFolder() {
    QString dir = buildDir() + QStringLiteral("/test-artefacts");
    QDir().mkpath(dir);
    return dir;
}

}  // namespace testing_support
