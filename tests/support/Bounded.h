#pragma once
// A call that may never return (a loop a fault keeps turning), run in a child process of its own
// with a few seconds to finish: the test learns whether it finished and with which code, and goes
// on either way. The child shares nothing back but its exit code.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

namespace testing_support {

struct BoundedOutcome {
    bool finished = false;  // the call returned within its time
    int code = -1;          // what it returned, when it did
};

// Runs `call` in a child process and waits at most `seconds` for it; a child still running then is
// ended. A call that throws ends its child with code 100.
inline BoundedOutcome runBounded(double seconds, const std::function<int()>& call) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 100;
        try {
            code = call();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    BoundedOutcome out;
    if (child < 0) return out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    out.finished = WIFEXITED(status);
    out.code = out.finished ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace testing_support
