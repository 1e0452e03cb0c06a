/*
 * Works below Qt, with Linux system calls, to set up folders a test finds hard to make and to
 * record what a folder holds. The rights and folder guards change state when built and put it back
 * when destroyed. The FIFO watch runs a thread that shares two atomic flags with its owner. The
 * last two functions take names as raw bytes, so a name that is not valid text survives.
 */
#include "support/FolderInputs.h"

#include <QCryptographicHash>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

namespace testing_support {

namespace {

// The superuser's two rights over file modes: to read, write and search past them, and to read
// and search past them.
constexpr unsigned kFileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

// Capabilities belong to a thread, so the guard must be destroyed on the thread that built it. A
// plain user returns at once with nothing to restore.
PlainUserRights::PlainUserRights() {
    if (::geteuid() != 0) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) {
        why_ = "the superuser's rights cannot be read here";
        return;
    }
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // Both bits lie in the first word, as capabilities 1 and 2 are below 32. Only the effective
    // set is lowered; the permitted set keeps them, which lets the destructor raise them again.
    data[0].effective &= ~kFileOverrides;
    if (::syscall(SYS_capset, &header, data) != 0) {
        why_ = "the superuser's file rights cannot be set aside here";
        return;
    }
    dropped_ = true;
}

PlainUserRights::~PlainUserRights() {
    if (!dropped_) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Reads the sets afresh because capset replaces all three, and only the effective one is to
    // change.
    __user_cap_data_struct data[2] = {};
    ::syscall(SYS_capget, &header, data);
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    ::syscall(SYS_capset, &header, data);
}

// The member user_ is built before this body runs. The mode can still be changed then, since that
// rests on owning the folder or on CAP_FOWNER, which stays.
UnwritableFolder::UnwritableFolder(const QString& folder) : folder_(folder) {
    mode_ = int(QFile::permissions(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadUser | QFileDevice::ExeUser);
}

UnwritableFolder::~UnwritableFolder() {
    QFile::setPermissions(folder_, QFileDevice::Permissions(mode_));
}

WatchedFifo::WatchedFifo(const QString& path) : path_(path) {
    made_ = ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (!made_) return;
    const QByteArray name = QFile::encodeName(path);
    // The name is captured by value, as the local one is gone once the constructor returns.
    watch_ = std::thread([this, name] {
        while (!done_) {
            // A write end opens without waiting only while a reader holds the FIFO open.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opened_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

WatchedFifo::~WatchedFifo() {
    // The flag must be set before the join, which would otherwise wait for ever. No thread exists
    // to join when mkfifo failed.
    done_ = true;
    if (watch_.joinable()) watch_.join();
}

bool writeFileNamed(const QString& folder, const QByteArray& name, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    // O_EXCL makes an existing name a failure, so nothing already there is overwritten.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && whole;
}

std::map<QByteArray, QByteArray> folderByNames(const QString& folder) {
    std::map<QByteArray, QByteArray> out;
    const QByteArray base = QFile::encodeName(folder);
    DIR* dir = ::opendir(base.constData());
    if (!dir) return out;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray path = base + '/' + name;
        struct stat st {};
        // lstat looks at the entry itself, so a link is reported as a link even when its target is
        // missing.
        if (::lstat(path.constData(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096] = {};
            // readlink adds no terminating zero, so the length comes from its result.
            const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
            out[name] = "link to " + QByteArray(target, n < 0 ? 0 : int(n));
        } else if (S_ISDIR(st.st_mode)) {
            out[name] = "folder";
        } else if (!S_ISREG(st.st_mode)) {
            out[name] = "other";
        } else {
            QByteArray content;
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            char block[65536];
            for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, block, sizeof block)) > 0;)
                content.append(block, qsizetype(n));
            if (fd >= 0) ::close(fd);
            out[name] = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        }
    }
    ::closedir(dir);
    return out;
}

}  // namespace testing_support
