#pragma once
// A disk that refuses a test's writes part-way, and what a folder holds before and after: a write
// refused part-way must leave the folder as it was, the file before byte for byte, nothing cut
// short under any name.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/Paths.h"
#include "support/FileSizeLimit.h"
#include "support/TarvikTest.h"

namespace testing_support {

// While it lives, the program's file writes (BinaryFile, so every file it writes whole) take
// `room` more bytes and then are refused with `systemError`: ENOSPC a full disk, EDQUOT a quota
// used up, EIO a failing disk. `lift()` gives the room back, as a user who made some.
class FailingDisk {
  public:
    explicit FailingDisk(qint64 room, int systemError = ENOSPC) {
        platform::limitDiskRoom(room, systemError);
    }
    ~FailingDisk() { lift(); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
    void lift() { platform::limitDiskRoom(-1, ENOSPC); }
};

// The two ways a test refuses the program's writes part-way: a full disk (the platform's file
// layer refuses with ENOSPC once `room` bytes went), and a limit on the size of any file the
// process writes that the system itself keeps (EFBIG past `room` bytes), whichever layer writes.
enum class Refusal { FullDisk, SizeLimit };
inline constexpr Refusal kRefusals[] = {Refusal::FullDisk, Refusal::SizeLimit};

inline const char* refusalName(Refusal r) {
    return r == Refusal::FullDisk ? "full disk" : "file size limit";
}

// The reason the program gives for each, in its words.
inline QString refusalWords(Refusal r) {
    return r == Refusal::FullDisk
               ? QStringLiteral("the disk is full")
               : QStringLiteral("the file would be larger than this user may write");
}

// Refuses writes as `r` says while it lives; `lift()` makes room again.
class RefusingDisk {
  public:
    RefusingDisk(Refusal r, qint64 room) {
        if (r == Refusal::FullDisk)
            full_.emplace(room);
        else
            limit_.emplace(room);
    }
    void lift() {
        full_.reset();
        limit_.reset();
    }

  private:
    std::optional<FailingDisk> full_;
    std::optional<FileSizeLimit> limit_;
};

// Every entry of a folder by name: a file's bytes, or what else holds the name.
inline std::map<QString, QByteArray> folderSnapshot(const QString& folder) {
    std::map<QString, QByteArray> entries;
    for (const platform::FolderEntry& e : platform::folderEntries(folder)) {
        const QString path = platform::joinPath(folder, e.name);
        entries[e.name] = e.kind == platform::EntryKind::File && platform::readableFile(path)
                              ? platform::readWholeFile(path)
                              : "<" + platform::entryProblem(path).toUtf8() + ">";
    }
    return entries;
}

// The names of a folder's entries with their sizes, for a failure message.
inline QString namesOf(const std::map<QString, QByteArray>& entries) {
    QString names;
    for (const auto& [name, bytes] : entries)
        names += name + " (" + QString::number(bytes.size()) + " bytes) ";
    return names;
}

// What every writer's test checks of a write the disk refuses part-way: on a disk refusing as `r`
// says once `room` bytes went, `act` (the operator's act that writes) lets no fault out and shows
// one message box, containing `message` (checked with any other boxes the test expects before
// it), and `folder` then holds what it held before, entry for entry, byte for byte.
template <class Act>
void expectRefusalToldOnce(MsgBoxScript& msgbox, Refusal r, qint64 room, const QString& message,
                           const QString& folder, Act&& act) {
    const auto before = folderSnapshot(folder);
    const size_t told = msgbox.shown().size() + size_t(msgbox.pending());
    {
        RefusingDisk disk(r, room);
        msgbox.expect(vbOK, message);
        EXPECT_NO_THROW(act());
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(msgbox.shown().size(), told + 1) << msgbox.transcript().toStdString();
    }
    EXPECT_EQ(folderSnapshot(folder), before) << namesOf(folderSnapshot(folder)).toStdString();
}

}  // namespace testing_support
