#include "core/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/EventLog.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"

QString keptFileName(const QString& path, const QString& tag) {
    const QFileInfo info(path);
    const QString tail = "." + tag + "-" + Format(Now(), "dd-mmm-yyyy");
    // A file of the longest name the disk takes keeps its copy too: its own name is cut short
    // before the tail, which says what the copy is.
    const qsizetype longest = platform::longestName(info.path());
    QString name = platform::nameWithin(info.fileName(), tail, longest);
    for (int n = 2; platform::nameTaken(platform::joinPath(info.path(), name)); ++n)
        name = platform::nameWithin(info.fileName(), tail + "-" + CStr(n), longest);
    return name;
}

namespace {

// The copy is a new file whole (WholeFile): a disk that refuses it part-way leaves no copy cut
// short, and the act it was kept for does not happen.
void copyBeside(const QString& path, const QString& kept) {
    const QByteArray bytes = platform::readWholeFile(path);
    platform::WholeFile copy(kept, platform::WholeFile::New);
    {
        platform::BinaryFile f(copy.path(), platform::BinaryFile::ReadWrite);
        f.write(0, bytes);
    }
    QFile::setPermissions(copy.path(), QFile::permissions(path));
    copy.putInPlace();
}

}  // namespace

QString keepFileBeside(const QString& path, KeepHow how, const QString& tag, const QString& subject,
                       const QString& reason) {
    const QFileInfo info(path);
    const QString name = keptFileName(path, tag);
    const QString kept = platform::joinPath(info.path(), name);
    // Neither a copy nor a move replaces a file of the new name: a copy kept earlier stays. A
    // disk that refuses the copy is a WriteFault, its reason for the act's own refusal.
    try {
        if (how == KeepHow::Copy)
            copyBeside(path, kept);
        else
            platform::moveToFreeName(path, kept);
    } catch (const platform::WriteFault& f) {
        if (platform::refusedByTheDisk(f.systemError())) throw;
        platform::raiseFault(
            platform::errPathFileAccess,
            "The file " + QDir::toNativeSeparators(path) + " could not be kept as " + name);
    } catch (const platform::RuntimeFault&) {
        platform::raiseFault(
            platform::errPathFileAccess,
            "The file " + QDir::toNativeSeparators(path) + " could not be kept as " + name);
    }
    logstatus(subject + " " + QDir::toNativeSeparators(path) + " is kept as " + name + reason + ".",
              false, "BLK");
    return kept;
}
