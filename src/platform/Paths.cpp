#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FolderEntries.h"
#include "platform/WholeFile.h"

namespace platform {

QString dataRoot() {
    QString root = qEnvironmentVariable("TARVIK_ROOT");
    if (root.isEmpty()) root = QDir::homePath() + "/Tarvik";
    return QDir::cleanPath(root);
}

QString programFolder() {
    return dataRoot() + "/Program";
}

QString runHistoryFolder() {
    return dataRoot() + "/Tarvik_RunHistory";
}

QString projectsRoot(const QString& drive) {
    QString d = QDir::cleanPath(drive);
    if (!d.endsWith('/')) d += '/';
    return d + "Corvan Projects/";
}

QString shippedProgramFiles() {
    QString env = qEnvironmentVariable("TARVIK_DATA");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    // Beside the program: share/tarvik/program under an installed program's prefix, data/program
    // beside a program in the build tree. A program copied or installed elsewhere still finds its
    // databases; the build tree's folder below is only for the tests and tools built there.
    const QString programDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (!programDir.isEmpty()) {
        for (const char* beside : {"/../share/tarvik/program", "/data/program"}) {
            const QString folder = QDir::cleanPath(programDir + beside);
            if (QFileInfo(folder).isDir()) return folder;
        }
    }
    return QStringLiteral(TARVIK_DATA_DIR "/program");
}

bool ensureProgramFolder() {
    const QString target = programFolder();
    if (!QDir().mkpath(target)) return false;
    const QString source = shippedProgramFiles();
    for (const QString& rel : filesUnder(source)) {
        const QString from = joinPath(source, rel);
        const QString to = joinPath(target, rel);
        if (pathExists(to)) continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Each copy is made whole (WholeFile): one the disk cut short would otherwise stand in
        // the program folder for the shipped file, and never be copied again. Shipped files may
        // be read-only in the package; the copies are the program's own, with the file mask's
        // mode.
        QFile shipped(from);
        if (!shipped.open(QIODevice::ReadOnly)) return false;
        if (!writeFileWhole(to, shipped.readAll(), WholeFile::New).isEmpty()) return false;
    }
    return true;
}

QString joinPath(const QString& folder, const QString& name) {
    // A path that begins with ":" is one of the program's built-in resources to Qt, never a file:
    // a name that begins so, alone, is a file of the working folder.
    if (folder.isEmpty()) return name.startsWith(QLatin1Char(':')) ? "./" + name : name;
    if (folder.endsWith('/')) return folder + name;
    return folder + "/" + name;
}

bool isSingleName(const QString& name) {
    return !name.contains('/') && !name.contains('\\') && !name.contains("..") &&
           !name.contains(QChar(0));
}

}  // namespace platform
