#pragma once
// A wait on a serial line that holds the program: nothing runs meanwhile (no timer, no window
// event), as a reader in the middle of a frame needs.

#include <functional>

namespace platform {

// Waits at most ms milliseconds for ready() to hold. On the real clock it blocks until the
// descriptor fd (when 0 or more) is readable or the time is up, and looks at ready() after each
// wake; on the test clock time moves a millisecond at a time without running a timer.
void blockOnLine(int fd, int ms, const std::function<bool()>& ready);

}  // namespace platform
