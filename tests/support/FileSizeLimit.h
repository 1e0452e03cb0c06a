#pragma once
// A limit on the size of the files this process writes, as a full disk or a quota sets one: the
// write that would pass it is cut short and refused by the system itself, whichever layer of the
// program (or of Qt) makes it. Put back when it goes.

#include <QtGlobal>

#include <sys/resource.h>
#include <csignal>

namespace testing_support {

class FileSizeLimit {
  public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Set at once to `bytes`.
    explicit FileSizeLimit(qint64 bytes) : FileSizeLimit() { set(bytes); }
    ~FileSizeLimit() {
        lift();
        std::signal(SIGXFSZ, savedSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void set(qint64 bytes) {
        rlimit r = saved_;
        r.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &r);
        set_ = true;
    }
    // Room again, as when the user has made some.
    void lift() {
        if (set_) setrlimit(RLIMIT_FSIZE, &saved_);
        set_ = false;
    }

  private:
    rlimit saved_{};
    void (*savedSignal_)(int) = SIG_DFL;
    bool set_ = false;
};

}  // namespace testing_support
