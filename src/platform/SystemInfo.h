#pragma once
// Facts about the machine: operating system, memory, screen, drives, file attributes.

#include <QString>

#include <optional>
#include <vector>

namespace platform {

// The operating system as one line: distribution and kernel ("Debian GNU/Linux 12 (bookworm),
// Linux 6.1.0-18-amd64").
QString operatingSystemText();
// Installed memory in bytes.
quint64 totalMemoryBytes();
// Tests name the machine once, so that a file recording the computer it was written on (a run
// file's hole header, the errors file) holds the same bytes on every machine (empty: ask the
// system again).
struct MachineFacts {
    QString operatingSystem;
    quint64 totalMemoryBytes = 0;
};
void setMachineFacts(std::optional<MachineFacts> facts);

struct ScreenFacts {
    int widthPx = 1024;
    int heightPx = 768;
    int logicalDpi = 96;
    int colourDepth = 24;
};
// The primary screen (or the override a test set).
ScreenFacts screenFacts();
void setScreenFacts(std::optional<ScreenFacts> facts);
// The screen saver as the X server tells it: whether it is set to come on after idle time
// (`active`), and whether it shows now (`running`, unknown when the server has no screen-saver
// extension). Empty when there is no X server to ask (the program runs elsewhere or offscreen).
struct ScreenSaverState {
    bool active = false;
    std::optional<bool> running;
};
std::optional<ScreenSaverState> screenSaverState();
// Tests give the answer instead of the X server (empty: ask the server again).
void setScreenSaverState(std::optional<std::optional<ScreenSaverState>> state);

// Twips per pixel from the logical resolution: 15 at 96 dpi, 12 at 120 dpi.
int twipsPerPixelX();
int twipsPerPixelY();
// Twips to whole pixels and back.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);

// A "drive" is a folder that can hold a projects root: the data root and the writable mounted
// volumes.
struct DriveInfo {
    QString path;        // its root folder
    QString volumeName;  // the volume label, or the folder's name when the volume has none
    quint64 freeBytes = 0;
    quint64 totalBytes = 0;
    bool isDataRoot = false;
};
std::vector<DriveInfo> drives();
// A drive plugged in or taken out: a folder offered after the mounted volumes, with the free
// space given (tests plug and unplug sticks with these; a fresh test starts with none).
void addDrive(const DriveInfo& drive);
void removeDrive(const QString& path);
// The volume label of the drive holding path (empty when none). Faults (errDiskNotReady) for a
// path that does not exist.
QString volumeName(const QString& path);
quint64 freeBytes(const QString& path);

// File attributes and copies.
bool isReadOnly(const QString& path);  // faults errFileNotFound for a missing file
void setReadOnly(const QString& path, bool readOnly);
// Copies a file, replacing the target when asked; faults on failure, and for a target whose
// read-only attribute is set (errPermissionDenied), which stays as it was. The source is read only
// when it is a regular file (never waited on); the target's name held by a link or anything else
// that is no file faults (errPermissionDenied) and is left as it is, never followed.
void copyFile(const QString& from, const QString& to, bool overwrite = true);

}  // namespace platform
