#include "support/Bounded.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

// What the copy is told: which bounded call of its test to make (1 = the first), what each call
// before it answered ("1:0,1:4,0:-1"), the file it makes on coming to its call, the seconds after
// which it ends by itself whatever happens, and the test's data root.
constexpr char CallVariable[] = "TARVIK_BOUNDED_CALL";
constexpr char AnswersVariable[] = "TARVIK_BOUNDED_ANSWERS";
constexpr char ReachedVariable[] = "TARVIK_BOUNDED_REACHED";
constexpr char LimitVariable[] = "TARVIK_BOUNDED_LIMIT";
constexpr char RootVariable[] = "TARVIK_BOUNDED_ROOT";

// The copy starts Qt and does the test's work before the call: on a loaded machine, or under the
// sanitizers, that can take a while, and it does not count in the call's own time.
constexpr double StartupSeconds = 120;

struct Part {
    int call = 0;  // in the copy: the call to make; 0 in the test program itself
    std::vector<BoundedOutcome> answers;
    QByteArray reached;
    QString root;
    // In the copy, the test's checks until its call count for nothing: they may read what an
    // earlier call left (a printout on disk), which the copy never made. Only the call's own
    // failures count, and only they are what the call's `HasFailure()` sees.
    ::testing::TestPartResultArray setAside;
    std::unique_ptr<::testing::ScopedFakeTestPartResultReporter> quiet;
};

Part& part() {
    static Part p;
    return p;
}

// The bounded calls of the test under way, with what each answered.
std::vector<BoundedOutcome>& callsOfThisTest() {
    static std::vector<BoundedOutcome> calls;
    return calls;
}

QByteArray encode(const std::vector<BoundedOutcome>& outcomes) {
    QByteArrayList parts;
    for (const BoundedOutcome& o : outcomes)
        parts << QByteArray::number(o.finished ? 1 : 0) + ':' + QByteArray::number(o.code);
    return parts.join(',');
}

std::vector<BoundedOutcome> decode(const QByteArray& text) {
    std::vector<BoundedOutcome> outcomes;
    for (const QByteArray& item : text.split(',')) {
        const QList<QByteArray> fields = item.split(':');
        if (fields.size() != 2) continue;
        outcomes.push_back({fields[0] == "1", fields[1].toInt()});
    }
    return outcomes;
}

// The copy, at its call: tells it came there, makes the call and ends with its code.
[[noreturn]] void makeTheCall(const std::function<int()>& call) {
    part().quiet.reset();
    const int fd = ::open(part().reached.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) ::close(fd);
    int code = 100;
    try {
        code = call();
    } catch (...) {
    }
    std::fflush(nullptr);
    ::_exit(code);
}

// This program's environment for the copy: no choice of tests or report of gtest's, no copies
// of data roots kept, the copy's own part and temporary folder.
std::vector<std::string> copyEnvironment(const QString& scratch, int call, double seconds) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("GTEST_", 0) == 0 || entry.rfind("TARVIK_BOUNDED_", 0) == 0 ||
            entry.rfind("TARVIK_KEEP_ROOTS=", 0) == 0 || entry.rfind("TMPDIR=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back(std::string(CallVariable) + "=" + std::to_string(call));
    env.push_back(std::string(AnswersVariable) + "=" + encode(callsOfThisTest()).toStdString());
    env.push_back(std::string(ReachedVariable) + "=" + (scratch + "/reached").toStdString());
    env.push_back(std::string(LimitVariable) + "=" +
                  std::to_string(int(std::ceil(StartupSeconds + seconds)) + 30));
    env.push_back("TMPDIR=" + (scratch + "/tmp").toStdString());
    // Qt wants a folder of the user's own for its runtime files, and warns when none is named.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && QDir(scratch).mkdir("runtime") &&
        QFile::setPermissions(scratch + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        env.push_back("XDG_RUNTIME_DIR=" + (scratch + "/runtime").toStdString());
    const QByteArray root = qgetenv("TARVIK_ROOT");
    if (!root.isEmpty()) env.push_back(std::string(RootVariable) + "=" + root.toStdString());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

QString boundedCallRoot() {
    return part().root;
}

void startBoundedCalls() {
    callsOfThisTest().clear();
    if (part().call > 0)
        part().quiet = std::make_unique<::testing::ScopedFakeTestPartResultReporter>(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
            &part().setAside);
}

bool takeBoundedCallPart() {
    const QByteArray call = qgetenv(CallVariable);
    if (call.isEmpty()) return false;
    Part& p = part();
    p.call = call.toInt();
    p.answers = decode(qgetenv(AnswersVariable));
    p.reached = qgetenv(ReachedVariable);
    p.root = qEnvironmentVariable(RootVariable);
    // Ended by itself even when the test that started it is gone (itself ended by a time limit).
    ::alarm(unsigned(qgetenv(LimitVariable).toInt()));
    // Nothing this copy starts takes a part of its own.
    for (const char* v :
         {CallVariable, AnswersVariable, ReachedVariable, LimitVariable, RootVariable})
        qunsetenv(v);
    return true;
}

BoundedOutcome runBounded(double seconds, const std::function<int()>& call) {
    std::vector<BoundedOutcome>& calls = callsOfThisTest();
    const int n = int(calls.size()) + 1;
    if (part().call > 0) {
        // The copy: the calls before its own answer as they did in the test that started it.
        if (n == part().call) makeTheCall(call);
        const BoundedOutcome answer =
            n <= int(part().answers.size()) ? part().answers[size_t(n - 1)] : BoundedOutcome{};
        calls.push_back(answer);
        return answer;
    }

    BoundedOutcome out;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir scratch;
    if (!test || !scratch.isValid() || !QDir(scratch.path()).mkdir("tmp")) {
        ADD_FAILURE() << "a bounded call needs a test under way and a temporary folder";
        calls.push_back(out);
        return out;
    }
    std::vector<std::string> args = {
        "/proc/self/exe",
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name(),
        "--gtest_also_run_disabled_tests", "--gtest_brief=1"};
    std::vector<std::string> env = copyEnvironment(scratch.path(), n, seconds);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    // The copy leads a process group of its own, so that whatever it started goes with it, and
    // takes signals as a new program does.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::fflush(nullptr);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, argv[0], nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        ADD_FAILURE() << "the test program could not start a copy of itself: "
                      << std::strerror(spawned);
        calls.push_back(out);
        return out;
    }

    using Clock = std::chrono::steady_clock;
    const QString reached = scratch.path() + "/reached";
    auto until = Clock::now() + std::chrono::duration<double>(StartupSeconds);
    bool atTheCall = false;
    bool ended = false;
    for (;;) {
        siginfo_t info{};
        // Looked at, not yet reaped: the group stays the copy's until it is.
        if (::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child) {
            ended = true;
            break;
        }
        if (!atTheCall && QFile::exists(reached)) {
            atTheCall = true;
            until = Clock::now() + std::chrono::duration<double>(seconds);
        }
        if (Clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(-child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    atTheCall = atTheCall || QFile::exists(reached);
    if (ended && !atTheCall) {
        ADD_FAILURE() << "the copy of the test never came to its bounded call " << n;
    } else if (ended && WIFEXITED(status)) {
        out.finished = true;
        out.code = WEXITSTATUS(status);
    } else if (!atTheCall) {
        ADD_FAILURE() << "the copy of the test did not come to its bounded call " << n << " within "
                      << StartupSeconds << " s";
    }
    calls.push_back(out);
    return out;
}

}  // namespace testing_support
