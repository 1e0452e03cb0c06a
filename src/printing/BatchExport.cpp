#include "printing/BatchExport.h"

#include <QDir>

#include <algorithm>

#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/SharedState.h"
#include "printing/LasExport.h"
#include "printing/LasExportList.h"
#include "state/PrintState.h"

BatchExportState& batchExportState() {
    return platform::ownedState<BatchExportState>();
}

BatchExportHooks& batchExportHooks() {
    return platform::ownedState<BatchExportHooks>();
}

QString batchFolder() {
    const AppState& app = appState();
    return platform::joinPath(app.ProjectRoot, app.Current_project.trimmed()) + QLatin1Char('/');
}

namespace {

// The run files of the project folder, in name order; hole companion files and files without
// the run-file signature are left out, and so is an entry that is no readable file (folderFiles). A
// run file the reader refuses (its header checked, never its scans) is left out too, with what the
// reader says of it in `refused`, and so is a sonic run, saying why.
QStringList runFilesOfProject(QStringList* refused = nullptr) {
    QStringList out;
    const QString folder = QDir(batchFolder()).path();
    for (const QString& name : folderFiles(folder, QStringLiteral("*.trv"))) {
        const QString path = platform::joinPath(folder, name);
        if (!isRunFile(path)) continue;
        QString problem;
        const std::optional<RunFileLayout> layout = runFileLayout(path, &problem);
        // A sonic run's waveforms read as logs would be written as curves of depths and values
        // the run never had.
        if (layout && layout->sonic) {
            if (refused)
                *refused << sonicRunText(path, "exported", "which the LAS export does not write");
        } else if (layout) {
            out << name;
        } else if (refused) {
            *refused << refusedRunFileText(path, problem);
        }
    }
    return out;
}

// "NOTE : 2 run files are left out:" and a line for each, as the reader says why.
QString leftOutNote(const QStringList& refused) {
    if (refused.isEmpty()) return QString();
    const QString count = refused.size() == 1 ? QStringLiteral("1 run file is")
                                              : QString::number(refused.size()) + " run files are";
    return "NOTE : " + count + " left out:\n" + refused.join(QLatin1Char('\n'));
}

QStringList texts(const platform::ListRows& rows) {
    QStringList out;
    for (const platform::ListRow& r : rows.rows()) out << r.display;
    return out;
}

void fill(platform::ListRows& rows, const QStringList& lines) {
    rows.clear();
    for (const QString& line : lines) rows.add({line, QString(), 0});
}

// The file lists hold names: each row shows its name as it is (no "\2" in a name is read as a
// code), and gives it back.
void fillNames(platform::ListRows& rows, const QStringList& names) {
    QStringList lines;
    for (const QString& name : names) lines << platform::SBList::literal(name);
    fill(rows, lines);
}
QString nameOf(const platform::ListRow& row) {
    return platform::SBList::render(row.display).text;
}

// Loads a run file with its scans; false when it cannot be read. It says nothing: saying why is
// the caller's.
bool loadWithScans(const QString& path) {
    qint32 inFile = 0;
    qint32 loaded = 0;
    try {
        return Tarvikfileopen(path, 1, inFile, loaded, RunFileRefusal::Quiet);
    } catch (const std::exception&) {
        platform::resumeRoutine();
        return false;
    }
}

// The runs a merged file's logs come from, for the loaded file (none for any other file).
std::vector<QString> loadedRuns() {
    const RunFileRecords& r = runFileRecords();
    return mergedRuns(r.HoleHeaderRec, r.HistoryRec, loadedLogStore());
}

// The log of channel-table entry i of the loaded file (store log i + 1), `runs` its loadedRuns.
BatchLog loadedLog(int i, const std::vector<QString>& runs) {
    const LoadedLogStore& st = loadedLogStore();
    BatchLog log{st.ChanName(i).trimmed(), runOfLog(runs, i + 1), 0};
    for (int j = 1; j < i; ++j)
        if (st.ChanName(j).trimmed() == log.name && runOfLog(runs, j + 1) == log.run) ++log.repeat;
    return log;
}

// "Available files", or with how many of the tool's files were left out as time-based.
QString availableCaption(int rejected) {
    return rejected == 0
               ? QStringLiteral("Available files")
               : "Available files (rejected " + QString::number(rejected) + " TIME based logs)";
}

// The first file to process goes from the list, and the rest move up.
void leaveOutFirstFile() {
    BatchExportState& b = batchExportState();
    b.filesPROC.remove(0);
    const bool more = b.filesPROC.count() > 0;
    b.currentPROC = more ? 0 : -1;
    b.removeOn = b.removeAllOn = more;
}

}  // namespace

bool GetToolIDSerial(const QString& path, QString& id, QString& serial, QString& description,
                     std::optional<SamplingMethod>& method) {
    const platform::RoutineScope routineScope("GetToolIDSerial");
    // Records 1 to 4 only: the scans are never read to list tools and files.
    QByteArray head;
    {
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        head = f.read(0, std::min<qint64>(f.length(), runfile::CalibrationOffset));
    }
    if (head.size() < runfile::CalibrationOffset) return false;
    RunHoleHeader hole;
    hole.fromBytes(head.mid(runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
    RunToolRecord tool;
    tool.fromBytes(head.mid(runfile::ToolRecordOffset, runfile::ToolRecordSize));
    id = tool.ToolID.trimmed();
    serial = tool.SerialNumber.trimmed();
    description = tool.Description.trimmed();
    method = samplingMethodOfField(hole.SamplingMethod.str().toUpper());
    return true;
}

void LocateToolsInFiles() {
    const platform::RoutineScope routineScope("LocateToolsInFiles");
    BatchExportState& b = batchExportState();
    b.tools.clear();
    b.nextOn = false;
    QStringList refused;
    for (const QString& name : runFilesOfProject(&refused)) {
        QString id, serial, description;
        std::optional<SamplingMethod> method;
        if (!GetToolIDSerial(platform::joinPath(batchFolder(), name), id, serial, description,
                             method))
            continue;
        const auto same = std::find_if(b.tools.begin(), b.tools.end(), [&](const BatchTool& t) {
            return t.ID == id && t.Serial == serial;
        });
        if (same != b.tools.end())
            ++same->FileCount;
        else
            b.tools.push_back({id, serial, description, 1});
    }
    QStringList rows;
    for (const BatchTool& t : b.tools)
        rows << t.ID + "\\t " + t.Serial + "\\t " + t.Description + "\\t " +
                    QString::number(t.FileCount);
    fill(b.toollist, rows);
    b.leftOutNote = leftOutNote(refused);
    b.ReloadFileList = true;
    b.ReloadLogList = true;
}

void GetToolFilenames(int tool) {
    const platform::RoutineScope routineScope("GetToolFilenames");
    BatchExportState& b = batchExportState();
    const BatchTool& chosen = b.tools.at(size_t(tool - 1));
    b.rejectedTimeFiles = 0;
    QStringList available;
    for (const QString& name : runFilesOfProject()) {
        QString id, serial, description;
        std::optional<SamplingMethod> method;
        if (!GetToolIDSerial(platform::joinPath(batchFolder(), name), id, serial, description,
                             method))
            continue;
        if (id != chosen.ID || serial != chosen.Serial) continue;
        if (method == SamplingMethod::Depth)
            available << name;
        else
            ++b.rejectedTimeFiles;
    }
    fillNames(b.filesIN, available);
    b.currentIN = available.isEmpty() ? -1 : 0;
    b.addOn = !available.isEmpty();
    b.lbavail = availableCaption(b.rejectedTimeFiles);
}

void batchToolClicked(int row) {
    BatchExportState& b = batchExportState();
    if (row < 0 || row >= int(b.tools.size())) return;
    b.chosenTool = row + 1;
    b.nextOn = true;
    b.filesIN.clear();
    b.filesPROC.clear();
    lasExportList().rows.clear();
    lasExportSettings().ExportLogCount = 0;
    b.entryLogs.clear();
    b.currentIN = b.currentPROC = -1;
    b.removeOn = b.removeAllOn = false;
    b.addOn = b.addAllOn = true;
    b.ReloadFileList = b.ReloadLogList = true;
}

void comadd_Click() {
    BatchExportState& b = batchExportState();
    if (b.filesIN.count() == 0 || b.currentIN < 0) return;
    b.filesPROC.add({b.filesIN.at(b.currentIN).display, QString(), 0});
    b.filesIN.remove(b.currentIN);
    b.currentPROC = 0;
    b.removeOn = b.removeAllOn = b.nextOn = true;
    const bool more = b.filesIN.count() > 0;
    b.currentIN = more ? 0 : -1;
    b.addOn = b.addAllOn = more;
}

void comaddall_Click() {
    BatchExportState& b = batchExportState();
    if (b.filesIN.count() == 0) return;
    for (const QString& name : texts(b.filesIN)) {
        b.filesPROC.add({name, QString(), 0});
        platform::clock().doEvents();
    }
    b.filesIN.clear();
    b.currentIN = -1;
    b.currentPROC = 0;
    b.removeOn = b.removeAllOn = b.nextOn = true;
    b.addOn = b.addAllOn = false;
}

void comremove_Click() {
    BatchExportState& b = batchExportState();
    if (b.filesPROC.count() == 0 || b.currentPROC < 0) return;
    b.filesIN.add({b.filesPROC.at(b.currentPROC).display, QString(), 0});
    b.filesPROC.remove(b.currentPROC);
    b.currentIN = 0;
    b.addOn = b.addAllOn = true;
    const bool more = b.filesPROC.count() > 0;
    b.currentPROC = more ? 0 : -1;
    b.removeOn = b.removeAllOn = b.nextOn = more;
}

void comremoveall_Click() {
    BatchExportState& b = batchExportState();
    if (b.filesPROC.count() == 0) return;
    for (const QString& name : texts(b.filesPROC)) {
        b.filesIN.add({name, QString(), 0});
        platform::clock().doEvents();
    }
    b.filesPROC.clear();
    b.currentPROC = -1;
    b.currentIN = 0;
    b.removeOn = b.removeAllOn = b.nextOn = false;
    b.addOn = b.addAllOn = true;
}

bool GetBatchLogList() {
    const platform::RoutineScope routineScope("GetBatchLogList");
    BatchExportState& b = batchExportState();
    b.TickedLogCount = 0;
    lasExportList().rows.clear();
    lasExportSettings().ExportLogCount = 0;
    b.entryLogs.clear();
    if (b.filesPROC.count() == 0) return false;
    const QString path = platform::joinPath(batchFolder(), nameOf(b.filesPROC.at(0)));
    printState().ExportFileName = path;
    // Damaged or gone since it was added: the "File error" box says why, as wherever the program
    // refuses a run file, and the file is no longer offered.
    if (!readableRunFile(path) || !loadWithScans(path)) {
        leaveOutFirstFile();
        return false;
    }
    float low = 0.0f;
    float high = 0.0f;
    copyRunFileChannels(low, high);
    GetLogList(true);
    if (lasExportSettings().ExportLogCount == 0 &&
        samplingMethodOfField(runFileRecords().HoleHeaderRec.SamplingMethod.str().toUpper()) ==
            SamplingMethod::Time) {
        // Time-based since it was added: left out and counted as the tool's other such files.
        b.lbavail = availableCaption(++b.rejectedTimeFiles);
        leaveOutFirstFile();
        return false;
    }
    // What each entry is in this file, for the files after it: a merged file's logs may share
    // their names, and only the run each came from tells them apart.
    const std::vector<QString> runs = loadedRuns();
    for (int k = 1; k <= lasExportSettings().ExportLogCount; ++k)
        b.entryLogs.push_back(loadedLog(lasExportSettings().ExportLogChannel(k) - 1, runs));
    b.ReloadLogList = false;
    b.resetLogChoices = true;
    return true;
}

void batchLogClicked(int row) {
    const platform::RoutineScope routineScope("listlogs_Click");
    BatchExportState& b = batchExportState();
    const int k = row + 1;
    if (k >= 1 && k <= lasExportSettings().ExportLogCount) {
        setLogTick(k, lasExportSettings().ExportLogSelected(k) == 0);
        UpdateLoglist(true);
    }
    b.TickedLogCount = tickedLogCount();
    b.nextOn = b.TickedLogCount > 0;
}

void LoadExportFiles() {
    const platform::RoutineScope routineScope("LoadExportFiles");
    BatchExportState& b = batchExportState();
    QStringList rows;
    for (const QString& name : texts(b.filesPROC)) rows << name + "\\t  ......\\t  ";
    fill(b.proclist, rows);
}

void comnext_Click() {
    const platform::RoutineScope routineScope("Batchprocessing - NEXT button");
    BatchExportState& b = batchExportState();
    if (b.PageIndex >= BatchExportState::PageCount - 1 || b.chosenTool < 1) return;
    ++b.PageIndex;
    b.nextOn = b.PageIndex != BatchExportState::PageCount - 1;
    b.backOn = true;
    switch (b.PageIndex) {
        case 1:
            if (b.ReloadFileList) {
                const BatchTool& t = b.tools.at(size_t(b.chosenTool - 1));
                b.lbtool = "Tool : " + t.ID + "  " + t.Description + "  (" + t.Serial + ")";
                platform::clock().doEvents();
                GetToolFilenames(b.chosenTool);
                b.ReloadFileList = false;
                b.nextOn = false;
            } else {
                b.nextOn = b.filesPROC.count() > 0;
            }
            break;
        case 2:
            if (b.ReloadLogList) {
                platform::clock().doEvents();
                const bool built = GetBatchLogList();
                platform::clock().doEvents();
                if (!built) {
                    // No logs to choose from: back on the files page with the files left.
                    b.PageIndex = 1;
                    b.nextOn = b.filesPROC.count() > 0;
                    break;
                }
            }
            b.nextOn = b.TickedLogCount > 0;
            break;
        case 3:
            LoadExportFiles();
            b.exportOn = true;
            break;
    }
}

void comback_Click() {
    BatchExportState& b = batchExportState();
    b.PageIndex = std::max(b.PageIndex - 1, 0);
    b.backOn = b.PageIndex > 0;
    b.nextOn = true;
}

QString batchSizeText(qint64 bytes) {
    const double thousands = double(bytes) / 1000.0;
    return Format(thousands, thousands < 20.0 ? "#0.0" : "###0") + QLatin1Char('K');
}

void exportBatchFiles(LasExportStatus& status) {
    const platform::RoutineScope routineScope("Batch processing - export button");
    BatchExportState& b = batchExportState();
    b.exportOn = false;
    // One selection, step and decimals for the batch, as the logs page left them.
    const LasExportSettings chosen = lasExportSettings();
    QStringList rows = texts(b.proclist);
    for (int k = 0; k < b.filesPROC.count() && k < rows.size(); ++k) {
        const QString name = nameOf(b.filesPROC.at(k));
        const auto result = [&](const QString& state, const QString& size) {
            using platform::SBList;
            rows[k] = SBList::literal(name) + "\\t  " + state + "\\t " + SBList::literal(size);
            b.procTop = k;
            fill(b.proclist, rows);
        };
        // Each rejected file's row says why; the note under the list says only that files had
        // no scans, so no other reason brings it up.
        const auto reject = [&](const QString& why) { result(QStringLiteral("Reject"), why); };
        const QString path = platform::joinPath(batchFolder(), name);
        printState().ExportFileName = path;
        const LoadedLogStore& st = loadedLogStore();
        // A file damaged since it was listed: its row says why the reader refuses it, with no
        // message for each such file.
        QString problem;
        if (!runFileLayout(path, &problem)) {
            reject(problem);
        } else if (!loadWithScans(path)) {
            reject(QStringLiteral("Unreadable"));
        } else if (st.ScanCount == 0) {
            reject(QStringLiteral("No scans"));
            b.rejectNote = true;
        } else if (st.ScanCount < 2) {
            reject(QStringLiteral("Too few scans"));
        } else {
            // The file's own channel table: its channels and sensor offsets, each the log the
            // entry is in the first file - by name, and in a merged file by the run it came from
            // (two runs' logs of one name are two logs). A calibrated entry needs the log
            // calibrated here too, in the same units: the counts of a run recorded without that
            // calibration must not pass for calibrated values.
            float low = 0.0f;
            float high = 0.0f;
            copyRunFileChannels(low, high);
            const std::vector<QString> runs = loadedRuns();
            LasExportSettings settings = chosen;
            bool all = true;
            for (int e = 1; e <= settings.ExportLogCount; ++e) {
                if (settings.ExportLogSelected(e) != 1) continue;
                int found = 0;
                const bool calibrated = settings.ExportLogCalibrated(e) != 0;
                const bool known = size_t(e) <= b.entryLogs.size();
                for (int i = 1; i < st.ChanCount && !found && known; ++i)
                    if (loadedLog(i, runs) == b.entryLogs[size_t(e - 1)] &&
                        (!calibrated ||
                         (st.ChanCalibrated(i) &&
                          st.ChanUnits(i).trimmed().compare(settings.ExportLogUnits(e).trimmed(),
                                                            Qt::CaseInsensitive) == 0)))
                        found = i;
                if (!found) {
                    all = false;
                } else {
                    settings.ExportLogChannel(e) = qint16(found + 1);
                    // Under this file's own units, as its export alone gives them: a run in feet
                    // has its speed in feet a minute whatever the batch's first file holds.
                    settings.ExportLogUnits(e) = lasEntryUnits(found, calibrated);
                }
            }
            const LasDepthRange depths = lasFileDepths(st);
            settings.ExportStart = depths.start;
            settings.ExportStop = depths.stop;
            if (!all) {
                reject(QStringLiteral("Logs differ"));
            } else {
                const LasExportOutcome out = writeLasExport(
                    settings, path, st, runFileRecords().HoleHeaderRec, status, runs);
                if (out.written)
                    result(QStringLiteral("Done"), batchSizeText(out.length));
                else
                    reject(out.reason.isEmpty() ? out.message
                                                : QStringLiteral("Not written - ") + out.reason);
            }
        }
        platform::clock().doEvents();
        Wait(150);
    }
}
