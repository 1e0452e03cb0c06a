#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTextStream>

#include <sys/stat.h>

#include <cmath>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/NameBytes.h"
#include "platform/PaperFactors.h"
#include "platform/Paths.h"
#include "platform/SharedState.h"

// Last: the X headers define names (Status, None, Bool) that clash with Qt's.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform {

namespace {
std::optional<MachineFacts>& machineOverride() {
    static std::optional<MachineFacts> o;
    return o;
}
}  // namespace

void setMachineFacts(std::optional<MachineFacts> facts) {
    machineOverride() = std::move(facts);
}

QString operatingSystemText() {
    if (machineOverride()) return machineOverride()->operatingSystem;
    return QSysInfo::prettyProductName() + ", " + QSysInfo::kernelType().replace(0, 1, "L") + " " +
           QSysInfo::kernelVersion();
}

namespace {
quint64 meminfoField(const char* name) {
    QFile f("/proc/meminfo");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    QTextStream in(&f);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        if (line.startsWith(QLatin1String(name))) {
            const auto parts = line.mid(int(strlen(name))).simplified().split(' ');
            return parts.value(0).toULongLong() * 1024ULL;
        }
    }
    return 0;
}

std::optional<ScreenFacts>& screenOverride() {
    static std::optional<ScreenFacts> o;
    return o;
}

std::optional<std::optional<ScreenSaverState>>& screenSaverOverride() {
    static std::optional<std::optional<ScreenSaverState>> o;
    return o;
}
}  // namespace

std::optional<ScreenSaverState> screenSaverState() {
    if (screenSaverOverride()) return *screenSaverOverride();
    // The display the program shows on; a session without one (offscreen, a text console) has no
    // screen saver to ask about.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    ScreenSaverState state;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
    state.active = timeout > 0;
    int eventBase = 0, errorBase = 0;
    if (XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        if (XScreenSaverInfo* info = XScreenSaverAllocInfo()) {
            if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
                state.running = info->state == ScreenSaverOn;
            XFree(info);
        }
    }
    XCloseDisplay(display);
    return state;
}

void setScreenSaverState(std::optional<std::optional<ScreenSaverState>> state) {
    screenSaverOverride() = state;
}

quint64 totalMemoryBytes() {
    if (machineOverride()) return machineOverride()->totalMemoryBytes;
    return meminfoField("MemTotal:");
}

ScreenFacts screenFacts() {
    if (screenOverride()) return *screenOverride();
    ScreenFacts f;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = app->primaryScreen()) {
            f.widthPx = s->geometry().width();
            f.heightPx = s->geometry().height();
            f.logicalDpi = int(std::lround(s->logicalDotsPerInchX()));
            f.colourDepth = s->depth();
        }
    }
    return f;
}

void setScreenFacts(std::optional<ScreenFacts> facts) {
    screenOverride() = facts;
}

int twipsPerPixelX() {
    int dpi = screenFacts().logicalDpi;
    return dpi > 0 ? int(std::lround(kTwipsPerInch / dpi)) : 15;
}
int twipsPerPixelY() {
    return twipsPerPixelX();
}

int twipsToPixelsX(int twips) {
    return int(std::lround(double(twips) / twipsPerPixelX()));
}
int twipsToPixelsY(int twips) {
    return int(std::lround(double(twips) / twipsPerPixelY()));
}

namespace {
struct AddedDrives {
    std::vector<DriveInfo> list;
};
AddedDrives& addedDrives() {
    return ownedState<AddedDrives>();
}
}  // namespace

void addDrive(const DriveInfo& drive) {
    removeDrive(drive.path);
    addedDrives().list.push_back(drive);
}

void removeDrive(const QString& path) {
    auto& list = addedDrives().list;
    std::erase_if(
        list, [&](const DriveInfo& d) { return QDir::cleanPath(d.path) == QDir::cleanPath(path); });
}

std::vector<DriveInfo> drives() {
    std::vector<DriveInfo> list;
    const QString root = dataRoot();
    QDir().mkpath(root);
    QStorageInfo rootInfo(root);
    list.push_back({root, rootInfo.name().isEmpty() ? QFileInfo(root).fileName() : rootInfo.name(),
                    quint64(rootInfo.bytesAvailable()), quint64(rootInfo.bytesTotal()), true});
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly()) continue;
        const QString path = v.rootPath();
        // Only volumes a user would log to: removable and data volumes, not the system's own.
        if (!(path.startsWith("/media/") || path.startsWith("/mnt/") ||
              path.startsWith("/run/media/")))
            continue;
        if (!QFileInfo(path).isWritable()) continue;
        list.push_back({path, v.name().isEmpty() ? QFileInfo(path).fileName() : v.name(),
                        quint64(v.bytesAvailable()), quint64(v.bytesTotal()), false});
    }
    for (const DriveInfo& d : addedDrives().list) list.push_back(d);
    return list;
}

QString volumeName(const QString& path) {
    if (!QFileInfo::exists(path)) raiseFault(errDiskNotReady);
    for (const DriveInfo& d : drives())
        if (QDir::cleanPath(d.path) == QDir::cleanPath(path)) return d.volumeName;
    return QStorageInfo(path).name();
}

quint64 freeBytes(const QString& path) {
    return quint64(QStorageInfo(path).bytesAvailable());
}

bool isReadOnly(const QString& path) {
    struct stat st {};
    if (::stat(nameBytes(path).constData(), &st) != 0) raiseFault(errFileNotFound);
    // The file's own attribute: the owner's write bit (what the running user may do is another
    // thing, and the superuser may write anything).
    return !(st.st_mode & S_IWUSR);
}

void setReadOnly(const QString& path, bool readOnly) {
    const QByteArray name = nameBytes(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) raiseFault(errPathFileAccess);
    mode_t mode = st.st_mode & 07777;
    if (readOnly) {
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    } else {
        mode |= S_IWUSR;
    }
    if (::chmod(name.constData(), mode) != 0) raiseFault(errPathFileAccess);
}

void copyFile(const QString& from, const QString& to, bool overwrite) {
    if (!pathExists(from)) raiseFault(errFileNotFound);
    // The copy is a file of the target's folder: a link at the target's name (to another file or
    // to nothing) is neither followed nor replaced, nor is anything else that is no file.
    const QString heldBy = nameHeldBy(to);
    if (!heldBy.isEmpty())
        raiseFault(errPermissionDenied,
                   QDir::toNativeSeparators(to) + " is " + heldBy + ", not a file of its folder");
    if (nameTaken(to)) {
        if (!overwrite) raiseFault(errFileExists);
        // A target marked read-only keeps its bytes and its mark, whoever runs the program.
        if (isReadOnly(to)) raiseFault(errPermissionDenied);
    }
    QFile source(from);
    if (!openFileForReading(source)) raiseFault(errPermissionDenied);
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) raiseFault(errDeviceIO);
    // The copy takes the target's place whole: a copy cut short (a full backup disk) leaves the
    // earlier backup as it was.
    replaceFileAtomically(to, bytes);
}

}  // namespace platform
