#include "runs/RunNumbering.h"

#include <QDir>
#include <QFileInfo>

#include "core/AppState.h"
#include "core/FeetAndMetres.h"
#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "link/ScanDecoder.h"
#include "link/ScanRecord.h"
#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "runs/LiveRingUpdates.h"
#include "runs/RunFileWriter.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

int runNumberOf(const QString& fileName) {
    const int underscore = int(fileName.lastIndexOf(QLatin1Char('_')));
    if (underscore < 0) return 0;
    int n = 0;
    for (int i = underscore + 1; i < fileName.size() && fileName.at(i).isDigit(); ++i) {
        n = n * 10 + fileName.at(i).digitValue();
        if (n > 100000) break;  // far beyond any run number; no overflow
    }
    return n;
}

bool runNameMatches(const QString& pattern, const QString& name) {
    const qsizetype star = pattern.lastIndexOf(QLatin1Char('*'));
    if (star < 0) return name.compare(pattern, Qt::CaseInsensitive) == 0;
    const QString head = pattern.left(star);
    const QString tail = pattern.mid(star + 1);
    return name.size() >= head.size() + tail.size() && name.startsWith(head, Qt::CaseInsensitive) &&
           name.endsWith(tail, Qt::CaseInsensitive);
}

bool CheckLoggingRuns(const QString& pattern, qint16& runCount, qint16& nextRun,
                      QString& lastRunText, QString* latestRun) {
    runCount = 0;
    nextRun = 0;
    if (latestRun) latestRun->clear();
    const QFileInfo p(pattern);
    const QString folder = p.absolutePath();
    // Names compare as text regardless of letter case (the projects' drives ignore it), and come
    // in name order. Every entry holds its name, a link to nothing or a folder as much as a file:
    // a new run never takes it. Only files are runs, counted and dated.
    struct Match {
        QString name;
        bool file;
    };
    std::vector<Match> matches;
    for (const platform::FolderEntry& e : platform::folderEntries(folder))
        if (runNameMatches(p.fileName(), e.name))
            matches.push_back({e.name, e.kind == platform::EntryKind::File});
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    if (matches.empty()) {
        nextRun = 1;
        return true;
    }
    int highest = 0;
    int latest = -1;
    for (const Match& m : matches) {
        const int n = runNumberOf(m.name);
        highest = std::max(highest, n);
        if (!m.file) continue;
        runCount = qint16(runCount + 1);
        const QString path = platform::joinPath(folder, m.name);
        if (latestRun && n >= latest) {
            latest = n;
            *latestRun = path;
        }
        const QDateTime modified = platform::entryModified(path);
        lastRunText = Format(modified, "dddd, dd-mmm-yyyy") + " at " + Format(modified, "hh:mm");
    }
    if (highest >= MaxRunNumber) {
        nextRun = qint16(std::min(highest, 32766) + 1);
        MsgBox("Run " + CStr(MaxRunNumber) + " of these files already exists, and run numbers " +
                   "have two digits." + "\r\n\r\n" +
                   "No further run file can be numbered for this hole and tool.",
               vbOKOnly + vbCritical, "Check previous run");
        return false;
    }
    nextRun = qint16(highest + 1);
    return true;
}

namespace {

void latestRunMismatch(const QString& first, const QString& second) {
    MsgBox(first + "\r\n\r\n" + second, vbOKOnly + vbCritical, "Check previous run");
}

void showProgress(int percent) {
    if (RunFileScreen* screen = runFileScreen()) screen->setProgress(percent);
}

void showBusy(bool busy) {
    if (RunFileScreen* screen = runFileScreen()) screen->setBusyPointer(busy);
}

// Replays the scans of the latest run file into the live rings, as the run itself put them there.
// The file stores depths in thousandths of its own unit; the rings hold metres.
void replayLatestRun(qint32 scans, int sensors, bool feet) {
    // The caller has checked the file: its layout places the scans.
    const std::optional<RunFileLayout> layout = runFileLayout(runState().RunFileName);
    if (!layout) return;
    platform::BinaryFile f(runState().RunFileName, platform::BinaryFile::ReadOnly);
    RunFileRecords& rec = runFileRecords();
    rec.FileHeaderRec.fromBytes(f.read(0, runfile::FileHeaderSize));
    const qint64 scanLength = layout->scanLength;
    const float divisor = rec.FileHeaderRec.version() > 1.99f ? 100.0f : 1.0f;
    // Channel values a scan of the file holds: no more are taken from it.
    const int values = std::clamp<int>(sensors + 1, 0, std::max<int>(int(scanLength - 28) / 4, 0));
    const double metresPerUnit = feet ? MetresPerFoot : 1.0;

    DecodedScan& scan = decodedScan();
    LinkState& link = linkState();
    OneBasedBuffer<qint32> v;
    ringReset();
    for (qint32 i = 1; i <= scans; ++i) {
        if (i % 20 == 0) showProgress(std::min<int>(int(qint64(i) * 100 / scans), 99));
        qint64 position = layout->scanOffset(i);
        qint32 depth = 0;
        qint32 timeStep = 0;
        ReadScanRecord(f, position, depth, timeStep, values, v, rec.ScanTrailerRec);
        scan.ScanTimeStep = timeStep;
        scan.ScanChannels = qint16(sensors);
        for (int c = 1; c <= sensors; ++c) {
            scan.ScanRaw(c) = c + 1 <= values ? float(v(c + 1)) / divisor : 0.0f;
            ConvertToCalibData(c);
        }
        // The marker track shows this file's readings, never those an earlier run left.
        scan.ScanAux = rec.ScanTrailerRec.AuxValue;
        link.CurrentDepth = float(double(depth) * 0.001 * metresPerUnit);
        ringAddScan();
    }
    f.close();
}

}  // namespace

void CheckLatestRunSpecs(bool& ok) {
    qint32 scans = 0;
    float firstDepth = 0;
    float lastDepth = 0;
    QString fileUnits;
    ok = false;
    if (!checkfiledepthrange(runState().RunFileName, scans, firstDepth, lastDepth, fileUnits))
        return;
    // The decoder compares metres: a feet file's last depth is brought to metres. A file of a
    // header alone (a run cut off before its first scan) has no last depth to go on from: the
    // appended run takes its scans as a new run would, from where the tool is.
    decodedScan().LastRecordedDepth = scans == 0 ? -9999.0f
                                      : depthUnitsOfField(fileUnits) == DepthUnits::Metres
                                          ? lastDepth
                                          : float(double(lastDepth) * MetresPerFoot);
    liveRings().RingCount = scans;

    // The rule of every writer of a run file: one marked read-only takes no scans.
    if (runFileReadOnly(runState().RunFileName)) {
        latestRunMismatch(
            "Latest run file " + QFileInfo(runState().RunFileName).fileName() + " is READ-ONLY.",
            "Clear its read-only mark if you wish to append data.");
        return;
    }
    if (depthUnitsOfField(fileUnits) != settings().DepthUnits) {
        latestRunMismatch("Current depth units NOT the same as latest run file.",
                          "Change depth units if you wish to append data.");
        return;
    }
    // Files of the first format keep sensor values unscaled, this program's scans hold hundredths:
    // appended scans would read 100 times too large.
    const float version = runFileRecords().FileHeaderRec.version();
    if (version <= 1.99f) {
        latestRunMismatch("The latest run file is of the older file format (version " +
                              Format(double(version), "0.00") + ").",
                          "Record a NEW logging run for this data.");
        return;
    }
    if (runFileRecords().HoleHeaderRec.SamplingStep != settings().SamplingInterval) {
        latestRunMismatch("Current sampling interval NOT the same as latest run file.",
                          "Change sampling interval if you wish to append data.");
        return;
    }
    // The scans of this run go behind those of the file under its header: scans of another
    // length would make every later scan of the file read from the wrong place.
    EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    if (m < 1 || m > 2) platform::raiseFault(platform::errSubscript);
    const ToolKind& kind = toolKindOf(eq.CurrentToolRec.ToolID.str());
    const bool sonic = kind.sonic;
    const qint32 scanLength = sonic ? sonicScanLength(runState().SonicSampleCount)
                                    : 4 * (eq.CurrentToolRec.SensorCount(m) + 1) + 28;
    if (runFileRecords().FileHeaderRec.ScanLength != scanLength) {
        latestRunMismatch(
            "Current tool channels or waveform samples NOT the same as latest run "
            "file.",
            "Record a NEW logging run for this data.");
        return;
    }

    const bool up = eq.LogDirection == LogDirection::Up;
    // One scan has no direction: a run of one scan can be continued either way.
    ok = scans <= 1 || (up && lastDepth < firstDepth) || (!up && firstDepth < lastDepth);
    if (!ok) {
        latestRunMismatch("Logging direction NOT the same as latest run file.",
                          "Change logging direction if you wish to append data.");
    }

    eq.CurrentToolRec.ToolID = eq.CurrentToolRec.ToolID.trimmed();
    if (ok && !kind.deviation) {
        const int sensors = eq.CurrentToolRec.SensorCount(m);
        if (!checkRunSensorLimit(sensors)) {
            ok = false;
            return;
        }
        showBusy(true);
        replayLatestRun(scans, sensors, depthUnitsOfField(fileUnits) != DepthUnits::Metres);
    }
    showProgress(0);
    showBusy(false);
}
