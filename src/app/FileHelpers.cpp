/*
 * Helpers for the files of a project: they build paths, tell kinds of file apart, read a few facts
 * from run files and copy a finished run to the backup folder. Those that read run headers go
 * through the shared run-file records, so each such call replaces what these held before.
 */
#include "app/FileHelpers.h"

#include <QDir>
#include <QFileInfo>

#include "app/AppState.h"
#include "app/IntroScreenHooks.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "equipment/CalibrationFile.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/PathNames.h"
#include "platform/Paths.h"
#include "platform/RecordCodec.h"
#include "platform/SystemInfo.h"

// The root and the name are joined as they stand, so ProjectRoot has to end in its own separator.
QString projectFolder() {
    const AppState& app = appState();
    return app.ProjectRoot + app.Current_project.trimmed();
}

// Gives no path when either the project name or the hole id cannot be made into one; the project
// is checked first, and the hole is then placed under it.
std::optional<QString> holeFilePath(const QString& hole, const QString& suffix) {
    const AppState& app = appState();
    const std::optional<QString> project =
        platform::namedPath(app.ProjectRoot, app.Current_project, {}, "project name");
    if (!project) return std::nullopt;
    return platform::namedPath(*project, hole, suffix, "hole id");
}

void checkfilereadonly(const QString& path) {
    appState().FileReadOnly = platform::isReadOnly(path);
}

// Kind 1 is decided by the name alone, without opening the file. Otherwise the signature in the
// header decides: 2 for a run file, 0 for anything else.
void getfilekind(const QString& path, int& kind) {
    const QString name = QFileInfo(path).fileName();
    if (name.contains("_lithology.trv") || name.contains("_holedetails.trv") ||
        name.contains("_notes.trv")) {
        kind = 1;
        return;
    }
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    RunFileHeader header;
    header.fromBytes(readPadded(f, 0, runfile::FileHeaderSize));
    f.close();
    kind = header.Signature.str() == "TARVIK" ? 2 : 0;
}

void checkfiledepthrange(const QString& path, qint32& scans, float& firstDepth, float& lastDepth,
                         QString& units) {
    platform::enterRoutine("Utilities_checkfiledepthrange");
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    const qint64 length = f.length();
    firstDepth = 0.0f;
    lastDepth = 0.0f;
    // The header records must be read before the units, data start and scan length below are taken
    // from them.
    readRunHeaderRecords(f, 2);
    const RunFileRecords& rec = runFileRecords();
    units = rec.HoleHeaderRec.DepthUnits.trimmed();

    // Whole scans only: a scan cut short at the end of the file is not one.
    const qint64 dataStart = rec.FileHeaderRec.DataStart;
    const qint64 scanLength = rec.FileHeaderRec.ScanLength;
    qint64 whole = 0;
    // Integer division drops a partial scan: with data from 5000, scans of 40 and a length of
    // 5130, 130 / 40 gives 3, and the last depth is read at 5080. A zero scan length or a file
    // without data leaves the count and both depths at 0.
    if (scanLength > 0 && length > dataStart) whole = (length - dataStart) / scanLength;
    scans = qint32(whole);
    if (scans > 0) {
        // Each scan begins with its depth as a 32-bit count of thousandths, so 12345 reads as
        // 12.345.
        const auto depthAt = [&](qint64 offset) {
            RecordReader r(f.read(offset, 4));
            return float(r.i32(0)) * 0.001f;
        };
        firstDepth = depthAt(dataStart);
        lastDepth = depthAt(dataStart + (whole - 1) * scanLength);
    }
    f.close();
}

void getfilesamplingmethod(const QString& path, QString& method) {
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 2);
    f.close();
    method = runFileRecords().HoleHeaderRec.SamplingMethod.trimmed();
}

// Copies the run only when the project has a folder named "backup" in any mix of cases, replacing
// an earlier copy of the same name. Without such a folder nothing is copied and nothing is
// reported.
void backuploggingrun(const QString& path) {
    platform::enterRoutine("Utilities_backuploggingrun");
    const QDir project(projectFolder());
    const QStringList folders = project.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders) {
        if (folder.toUpper() != "BACKUP") continue;
        platform::setStep(1);
        const QString target =
            platform::joinPath(project.filePath(folder), QFileInfo(path).fileName());
        platform::copyFile(path, target, true);
        return;
    }
}

void getvolumename(const QString& drive, QString& name) {
    if (drive.isEmpty()) {
        name = QString();
        return;
    }
    name = platform::volumeName(drive.trimmed());
}

void checkcalibrationdatabase() {
    const std::optional<double> version = calibrationFileVersion();
    // A file that gives no version is left alone; only a known version below 200 opens the upgrade
    // window.
    if (version && *version < 200) callHook(introScreenHooks().frmOLDCalibrations);
}
