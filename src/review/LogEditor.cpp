#include "review/LogEditor.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "datafiles/lumbra_file.h"
#include "equipment/CalibrationRecords.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "platform/TypedNumber.h"
#include "review/FileDetails.h"

LogEditorState& logEditorState() {
    return platform::ownedState<LogEditorState>();
}

namespace {

const QString Proceed = "\r\n\r\nAre you sure you wish to proceed ?";

bool confirmed(const QString& text, const QString& title, int icon = vbExclamation) {
    return MsgBox(text + Proceed, vbOKCancel | icon | vbDefaultButton2, title) == vbOK;
}

// The path of the file being edited follows a rename.
void followPath() {
    fileManagerState().EditFileName = logEditorState().File.path;
}

// After a shift the file's scans are read again, so the store shows what the file now holds.
void reloadAfterShift() {
    loadFileForEditing(logEditorState().File.path);
}

// The hourglass while a shift works on the file, and the main screen's progress bar back at 0
// afterwards.
class BusyShift {
  public:
    BusyShift() {
        if (RunFileScreen* s = runFileScreen()) s->setBusyPointer(true);
    }
    ~BusyShift() {
        if (RunFileScreen* s = runFileScreen()) {
            s->setProgress(0);
            s->setBusyPointer(false);
        }
    }
};

// After a change of the header records, the shared records hold what the file now holds.
RunFileChangeResult rereadRecords(RunFileChangeResult result) {
    if (result == RunFileChangeResult::Written) {
        platform::BinaryFile file(logEditorState().File.path, platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(file);
    }
    return result;
}

}  // namespace

bool loadFileForEditing(const QString& path) {
    // Its waveforms read as logs would show as traces the run never had, and an edit saved would
    // be written over them.
    if (refusedAsSonicRun(path, "edited", "which the editor does not read")) return false;
    qint32 inFile = 0;
    qint32 loaded = 0;
    if (!Tarvikfileopen(path, 1, inFile, loaded)) return false;
    const RunFileReaderState& r = runFileReader();
    LoadedLogStore& st = loadedLogStore();
    LogEditorState& ed = logEditorState();
    st.ChanCount = qint16(r.FileLogCount - 1);
    st.FileStep = r.FileSampleStep;
    st.FileNullMark = -1.0f;
    st.FileUnits = r.FileUnitsLetter;
    st.ReviewFile = r.FileName;
    st.ReviewFilePath = path;
    st.FileSize = r.FileLength;
    st.FileOrigin = LoadedFileOrigin::Tarvik;
    st.FileVersion = Format(r.FileVersionNo, "");
    st.FileCasingText = (r.FileCasingDepth >= 0 ? " " : "") + Format(r.FileCasingDepth, "");
    const std::vector<int> logs = copyRunFileChannels(st.FileDepthMin, st.FileDepthMax);
    for (size_t k = 0; k < logs.size(); ++k) {
        const int c = int(k) + 1;
        // The editor works on counts: its scale is the uncalibrated one.
        st.ChanScaleLeft(c) = st.ChanUncalLeft(c);
        st.ChanScaleRight(c) = st.ChanUncalRight(c);
        ed.ChanEditedScans(c) = r.FileLogChannel(logs[k]);
    }
    // No unsaved edits: every current value is the value as read.
    for (int log = 1; log <= st.ChanCount + 1 && log <= LoadedLogStore::MaxLogs; ++log)
        st.currentIsAsRead(log);
    ed.File = loadedRunFileFromRecords(path, r.FileLength);
    return true;
}

// ---- trace values

std::optional<qint32> storedEditValue(float value) {
    return storedChannelValue(value, logEditorState().File.version,
                              loadedLogStore().LoadedNullValue,
                              runFileRecords().HoleHeaderRec.NullValue);
}

qint32 unsavedEdits(int e) {
    const LoadedLogStore& st = loadedLogStore();
    if (e < 1 || e + 1 > LoadedLogStore::MaxLogs) return 0;
    const float* read = st.logDataColumn(1, e + 1);
    const float* now = st.logDataColumn(2, e + 1);
    qint32 n = 0;
    for (qint32 s = 0; s < st.ScanCount; ++s)
        if (now[s] != read[s]) ++n;
    return n;
}

RunFileChangeResult saveTraceEdits(int e) {
    const platform::RoutineScope routine("comsave_click");
    LoadedLogStore& st = loadedLogStore();
    LogEditorState& ed = logEditorState();
    if (unsavedEdits(e) == 0) return RunFileChangeResult::Unchanged;
    const float* read = st.logDataColumn(1, e + 1);
    const float* now = st.logDataColumn(2, e + 1);
    std::vector<ChannelEdit> edits;
    std::vector<qint32> scans;
    for (qint32 s = 1; s <= st.ScanCount; ++s) {
        if (now[s - 1] == read[s - 1]) continue;
        const std::optional<qint32> stored = storedEditValue(now[s - 1]);
        if (!stored) {
            MsgBox("The value " + CStr(now[s - 1]) + " at depth " +
                       Format(st.logData(2, 1, s), "#,##0.00") +
                       " is too large to be stored in the file." + "\r\n\r\n" +
                       "Nothing was saved.",
                   vbOKOnly | vbExclamation, "Data error");
            return RunFileChangeResult::Refused;
        }
        edits.push_back({st.ScanFilePos(s), *stored});
        scans.push_back(s);
    }
    platform::setStep(1);
    qint16 count = 0;
    const RunFileChangeResult result = changeRunFile(ed.File, [&](QByteArray& bytes, QString&) {
        count = writeChannelEdits(bytes, e, edits);
        return true;
    });
    if (result != RunFileChangeResult::Written) return result;
    platform::setStep(2);
    float* asRead = st.changeLogData(1, e + 1);
    for (const qint32 s : scans) asRead[s - 1] = now[s - 1];
    ed.ChanEditedScans(e) = count;
    runFileRecords().RunToolRec.EditedScans[size_t(e - 1)] = count;
    return result;
}

void undoTraceEdits() {
    LoadedLogStore& st = loadedLogStore();
    for (int log = 1; log <= st.ChanCount + 1 && log <= LoadedLogStore::MaxLogs; ++log)
        st.currentIsAsRead(log);
}

// ---- shifts

namespace {

// A shift as its box's Apply takes it: wholly a number.
std::optional<double> shiftNumber(const QString& typed) {
    const TypedNumber t = readTypedNumber(typed);
    if (t.reading != TypedNumber::Number) return std::nullopt;
    return t.value;
}

QString historyRefusal(const QString& what, const QString& problem) {
    return "The file " + QFileInfo(logEditorState().File.path).fileName() + " cannot take this " +
           what + ": " + problem + ".\r\n\r\nNothing was changed.";
}

// Whether the file's history can take the entry of an operator's shift; otherwise the refusal
// says why, and nothing of the file changes.
bool historyTakesShift(const QByteArray& bytes, QString& refusal) {
    if (!logEditorState().EditRecordHistory) return true;
    const std::optional<QString> problem =
        historyProblem(recordAt<RunHistoryRecord>(bytes, runfile::HistoryOffset), true);
    if (problem) refusal = historyRefusal("shift", *problem);
    return !problem;
}

// The entry of an operator's shift put in; the entry, when the history lists it.
std::optional<HistoryEntry> bookShift(QByteArray& bytes, const QString& action) {
    if (!logEditorState().EditRecordHistory) return std::nullopt;
    RunHistoryRecord history = recordAt<RunHistoryRecord>(bytes, runfile::HistoryOffset);
    const bool listed = addHistoryEntry(history, Now(), action);
    putRecordAt(bytes, runfile::HistoryOffset, history);
    if (!listed) return std::nullopt;
    return history.Entries[size_t(history.EntryCount - 1)];
}

QString depthUnits() {
    return runFileRecords().HoleHeaderRec.DepthUnits.str();
}

RunFileChangeResult refuseShift(const QString& typed) {
    MsgBox(depthShiftRefusal(typed), vbOKOnly + vbExclamation, "Error");
    return RunFileChangeResult::Refused;
}

// A file of too few or too many scans for a sensor shift is refused, saying so.
bool refusedScans(qint64 scans) {
    const QString refusal = sensorShiftRefusal(qint32(std::min<qint64>(scans, INT32_MAX)));
    if (!refusal.isEmpty())
        MsgBox(refusal, scans > 79000 ? vbOKOnly : vbOKOnly | vbCritical, "Error");
    return !refusal.isEmpty();
}

}  // namespace

RunFileChangeResult applyBulkShift(const QString& typed) {
    const platform::RoutineScope routine("comapplybulk_click");
    LogEditorState& ed = logEditorState();
    if (ed.EditRecordHistory &&
        !confirmed("This operation will shift all depths on file by " + typed + " cms",
                   "Check bulk shift"))
        return RunFileChangeResult::Unchanged;
    // A number beyond a Double, or a shift no Long holds, is refused before the file is opened.
    const std::optional<double> cm = shiftNumber(typed);
    if (cm && *cm == 0) return RunFileChangeResult::Unchanged;
    const std::optional<qint32> units = cm ? depthShiftUnits(*cm, depthUnits()) : std::nullopt;
    if (!units) return refuseShift(typed);
    const qint32 delta = *units;
    const BusyShift busy;
    platform::setStep(1);
    bool beyondTheFile = false;
    const RunFileChangeResult result =
        changeRunFile(ed.File, [&](QByteArray& bytes, QString& refusal) {
            if (!historyTakesShift(bytes, refusal)) return false;
            beyondTheFile = !bulkShiftBytes(bytes, delta);
            if (beyondTheFile) return false;
            bookShift(bytes, bulkShiftAction(typed));
            return true;
        });
    if (beyondTheFile) return refuseShift(typed);
    platform::setStep(3);
    if (result == RunFileChangeResult::Written) reloadAfterShift();
    return result;
}

RunFileChangeResult applySensorShift(int c, const QString& sensor, const QString& typed) {
    const platform::RoutineScope routine("comapplysensor_click");
    LogEditorState& ed = logEditorState();
    if (ed.EditRecordHistory && !confirmed("This operation will shift the depth on sensor : " +
                                               sensor.trimmed() + " by " + typed + " cms",
                                           "Check sensor shift"))
        return RunFileChangeResult::Unchanged;
    const std::optional<double> cm = shiftNumber(typed);
    const std::optional<qint32> units = cm ? depthShiftUnits(*cm, depthUnits()) : std::nullopt;
    if (!units) return refuseShift(typed);
    const qint32 delta = *units;
    if (delta == 0) return RunFileChangeResult::Unchanged;
    const qint32 fileNull = runFileRecords().HoleHeaderRec.NullValue;
    platform::setStep(1);
    // The scans of the file as loaded; the change below refuses a file whose length differs.
    const qint64 scans =
        ed.File.scanLength > 0 ? (ed.File.length - ed.File.dataStart) / ed.File.scanLength : 0;
    if (refusedScans(scans)) return RunFileChangeResult::Refused;
    const BusyShift busy;
    std::optional<LogEditorState::KeptShift> kept;
    const RunFileChangeResult result =
        changeRunFile(ed.File, [&](QByteArray& bytes, QString& refusal) {
            if (!historyTakesShift(bytes, refusal)) return false;
            const std::vector<qint32> replaced = scanLongs(bytes, scanChannelOffset(c));
            sensorShiftBytes(bytes, c, delta, fileNull);
            // Re-placed values cannot be turned back into those they replaced: those are kept.
            if (const std::optional<HistoryEntry> entry =
                    bookShift(bytes, sensorShiftAction(sensor, typed)))
                kept = {*entry, c, replaced, scanLongs(bytes, scanChannelOffset(c))};
            return true;
        });
    platform::setStep(8);
    if (result == RunFileChangeResult::Written) {
        if (kept) ed.KeptShifts.push_back(std::move(*kept));
        reloadAfterShift();
    }
    return result;
}

namespace {

// A header record of the file being edited as the file holds it now (blank when unreadable).
template <class R>
R fileRecord(int offset) {
    R r;
    QFile f(logEditorState().File.path);
    if (platform::openFileForReading(f)) {
        const QByteArray bytes = f.read(offset + R::Size);
        if (bytes.size() == offset + R::Size) r = recordAt<R>(bytes, offset);
    }
    return r;
}

}  // namespace

RunHistoryRecord fileHistory() {
    const platform::RoutineScope routine("showedithistory");
    return fileRecord<RunHistoryRecord>(runfile::HistoryOffset);
}

namespace {

QString scansMadeNull(qint32 n) {
    if (n == 0) return "no scan will become null";
    if (n == 1) return "1 scan will become null";
    return QString::number(n) + " scans will become null";
}

// What an undo of a sensor shift does to the sensor's values, and what it will not give back.
struct SensorUndo {
    std::vector<qint32> values;   // the sensor's values after the undo
    QString notExact;             // empty when they are every value the shift replaced
    bool refused = false;         // the file's scans cannot be shifted back (the operator was told)
    std::optional<size_t> spent;  // the kept values of the shift the undo takes back
};

SensorUndo sensorUndo(const QByteArray& bytes, const HistoryEntry& entry, int c,
                      const QString& name, qint32 back) {
    SensorUndo u;
    // The sensor's Longs as the file holds them, which a shift left as it kept them (a scan
    // without a time step may hold a value it put there); and as a shift back takes them, each
    // no data as the file's null.
    const std::vector<qint32> held = scanLongs(bytes, scanChannelOffset(c));
    const std::vector<qint32> now = sensorLongs(bytes, c);
    const std::vector<LogEditorState::KeptShift>& kept = logEditorState().KeptShifts;
    const auto ofShift = [&](const LogEditorState::KeptShift& k) {
        return k.entry == entry && k.channel == c;
    };
    // Shifts alike (one sensor, one number, one second) have entries alike: the values to give
    // back are those of the one that left the sensor as it is.
    const auto exact = std::find_if(
        kept.begin(), kept.end(), [&](const auto& k) { return ofShift(k) && k.shiftedTo == held; });
    if (exact != kept.end()) {
        u.values = exact->replaced;
        u.spent = size_t(exact - kept.begin());
        return u;
    }
    const auto same = std::find_if(kept.rbegin(), kept.rend(), ofShift);
    if (same != kept.rend()) u.spent = size_t(kept.rend() - same - 1);
    u.refused = refusedScans(qint64(now.size()));
    if (u.refused) return u;
    const qint32 fileNull = runFileRecords().HoleHeaderRec.NullValue;
    u.values = sensorShiftValues(scanLongs(bytes, 0), now, back, fileNull);
    qint32 nulls = 0;
    for (size_t s = 0; s < now.size(); ++s)
        if (!isNoData(now[s], fileNull) && isNoData(u.values[s], fileNull)) ++nulls;
    const QString sensor = name.trimmed();
    u.notExact = (same != kept.rend()
                      ? "The " + sensor +
                            " values were changed after this shift, so the values it "
                            "replaced cannot be put back as they were."
                      : QString("The values this shift replaced are no longer kept (they are kept "
                                "only until the program is closed), so they cannot be put back "
                                "as they were.")) +
                 "\r\n\r\nThe " + sensor +
                 " values will be shifted back and re-interpolated: " + scansMadeNull(nulls) +
                 ", and the other values may differ from those before "
                 "the shift.";
    return u;
}

}  // namespace

void undoHistoryEntry(int k, const QStringList& sensorNames, const QList<int>& sensorChannels) {
    const platform::RoutineScope routine("comundoedit");
    const RunHistoryRecord history = fileHistory();
    if (k < 1 || k > std::min<int>(history.EntryCount, runfile::MaxHistoryEntries)) return;
    const HistoryEntry entry = history.Entries[size_t(k - 1)];
    const QString action = entry.EntryText.str();
    const QString kind = GetDelimitedField(action, 1).trimmed();
    const bool bulk = kind == "BULKSHIFT";
    // An entry whose shift is a number beyond a Double's range is one the history cannot read:
    // it cannot be undone.
    const QString shift = GetDelimitedField(action, bulk ? 2 : 3);
    const std::optional<double> cm = doubleValue(shift);
    if (!(bulk || kind == "SHIFT") || !cm) {
        platform::setStep(3);
        MsgBox("This action (" + GetDelimitedField(action, 1).trimmed() + ") cannot be undone.",
               vbOKOnly | vbInformation, "Check undo action");
        return;
    }
    // Its undo is listed after it: a second would move the file by a change no one made.
    if (undoneBy(history)[size_t(k - 1)] != 0) {
        MsgBox("This action (" + kind + ") has already been undone.", vbOKOnly | vbInformation,
               "Check undo action");
        return;
    }
    platform::setStep(bulk ? 1 : 2);
    LogEditorState& ed = logEditorState();
    const QString back = (*cm <= 0 ? " " : "") + CStr(-*cm);
    // The change is undone by the very units it moved, as the file's depth unit gave them.
    const std::optional<qint32> units = depthShiftUnits(*cm, depthUnits());
    if (!units) {
        refuseShift(back);
        return;
    }
    int channel = 0;
    QString name;
    if (!bulk) {
        const QString sensor = GetDelimitedField(action, 2).trimmed();
        for (int i = 0; i < sensorNames.size() && i < sensorChannels.size(); ++i)
            if (sensorNames[i].trimmed() == sensor) {
                channel = sensorChannels[i];
                name = sensorNames[i];
            }
    }
    std::optional<BusyShift> busy;
    bool beyondTheFile = false;
    // Left empty where no sensor of the file has that name: nothing of it was shifted, nothing
    // to give back.
    SensorUndo sensor;
    const RunFileChangeResult result =
        changeRunFile(ed.File, [&](QByteArray& bytes, QString& refusal) {
            RunHistoryRecord h = recordAt<RunHistoryRecord>(bytes, runfile::HistoryOffset);
            if (const std::optional<QString> problem = undoProblem(h)) {
                refusal = historyRefusal("undo", *problem);
                return false;
            }
            if (channel != 0) {
                sensor = sensorUndo(bytes, entry, channel, name, -*units);
                if (sensor.refused) return false;
            }
            QString question = "This operation will UNDO the previous change made to the file";
            if (!sensor.notExact.isEmpty()) question += "\r\n\r\n" + sensor.notExact;
            if (!confirmed(question, "Check UNDO action")) return false;
            busy.emplace();
            if (bulk) {
                beyondTheFile = !bulkShiftBytes(bytes, -*units);
                if (beyondTheFile) return false;
            } else if (channel != 0) {
                putScanLongs(bytes, scanChannelOffset(channel), sensor.values);
            }
            addUndoEntry(h, Now(), k);
            putRecordAt(bytes, runfile::HistoryOffset, h);
            return true;
        });
    if (beyondTheFile) {
        refuseShift(back);
        return;
    }
    if (result != RunFileChangeResult::Written) return;
    // Its kept values are spent (those of a shift alike stay for that shift's undo).
    if (sensor.spent)
        ed.KeptShifts.erase(ed.KeptShifts.begin() + std::ptrdiff_t(*sensor.spent));
    else
        std::erase_if(ed.KeptShifts, [&](const auto& kept) { return kept.entry == entry; });
    if (bulk || channel != 0) reloadAfterShift();
}

// ---- header, tool and calibration

RunFileChangeResult updateHeader(const HeaderBoxes& boxes, bool& holeNameBack) {
    const platform::RoutineScope routine("comupdateheader");
    holeNameBack = false;
    LogEditorState& ed = logEditorState();
    RunHoleHeader checked;
    QString refusal;
    if (!applyHeaderBoxes(checked, boxes, refusal)) {
        MsgBox(refusal + "\r\n\r\n" + "The header was not changed.", vbOKOnly | vbExclamation,
               "Data error");
        return RunFileChangeResult::Refused;
    }
    const QString oldHole = fileRecord<RunHoleHeader>(runfile::HoleHeaderOffset).HoleID.trimmed();
    const QString newHole = boxes.holename.trimmed();
    auto writeHeader = [&](const QString& hole) {
        return [&boxes, hole](QByteArray& bytes, QString&) {
            RunHoleHeader h = recordAt<RunHoleHeader>(bytes, runfile::HoleHeaderOffset);
            QString unused;
            applyHeaderBoxes(h, boxes, unused);
            h.HoleID = hole;
            putRecordAt(bytes, runfile::HoleHeaderOffset, h);
            return true;
        };
    };
    if (newHole == oldHole) {
        platform::setStep(3);
        return rereadRecords(changeRunFile(ed.File, writeHeader(boxes.holename)));
    }
    if (newHole.isEmpty() || newHole.size() > 10) {
        MsgBox("A hole name has 1 to 10 characters." + QString("\r\n\r\n") +
                   "The header was not changed.",
               vbOKOnly | vbExclamation, "Data error");
        holeNameBack = true;
        return RunFileChangeResult::Refused;
    }
    QString newPath;
    const QString fileName = QFileInfo(ed.File.path).fileName();
    if (!renamedHolePath(ed.File.path, oldHole, newHole, newPath)) {
        MsgBox("The name of the file " + fileName + " does not hold the hole name " + oldHole +
                   ", so it cannot follow the new hole name." + "\r\n\r\n" +
                   "The header was not changed.",
               vbOKOnly | vbExclamation, "File error");
        holeNameBack = true;
        return RunFileChangeResult::Refused;
    }
    const QString newName = QFileInfo(newPath).fileName();
    if (MsgBox("The name of the hole has changed.  This means the name of the data file must "
               "change.\r\n\r\nNew file name will be " +
                   newName + "\r\n\r\nDo you wish to proceed ?",
               vbOKCancel | vbExclamation, "IMPORTANT !") != vbOK)
        return RunFileChangeResult::Unchanged;
    if (platform::pathExists(newPath)) {
        MsgBox(
            "Attempted rename to a file that already exists.\r\n\r\nFile update will be "
            "aborted",
            vbOKOnly | vbCritical, "File error");
        holeNameBack = true;
        return RunFileChangeResult::Refused;
    }
    platform::setStep(2);
    const RunFileChangeResult result =
        rereadRecords(changeRunFile(ed.File, writeHeader(newHole), newPath));
    if (result == RunFileChangeResult::Written)
        followPath();
    else
        holeNameBack = true;
    return result;
}

RunFileChangeResult changeSerialNumber(const QString& serial) {
    return rereadRecords(changeRunFile(logEditorState().File, [&](QByteArray& bytes, QString&) {
        RunToolRecord tool = recordAt<RunToolRecord>(bytes, runfile::ToolRecordOffset);
        tool.SerialNumber = serial.trimmed();
        putRecordAt(bytes, runfile::ToolRecordOffset, tool);
        return true;
    }));
}

RunFileChangeResult changeCalibration(int c, const CalibrationRecord& stored) {
    const platform::RoutineScope routine("comchangecalib_click");
    platform::setStep(1);
    return rereadRecords(changeRunFile(logEditorState().File, [&](QByteArray& bytes, QString&) {
        RunToolRecord tool = recordAt<RunToolRecord>(bytes, runfile::ToolRecordOffset);
        RunCalibrationRecord cal =
            recordAt<RunCalibrationRecord>(bytes, runfile::CalibrationOffset);
        replaceCalibration(cal, tool, c, stored);
        putRecordAt(bytes, runfile::ToolRecordOffset, tool);
        putRecordAt(bytes, runfile::CalibrationOffset, cal);
        return true;
    }));
}

RunFileChangeResult removeFileCalibration(int c) {
    const platform::RoutineScope routine("comremovecalib click");
    if (MsgBox("This will remove the calibration information for this sensor\r\npermanently "
               "from the data file." +
                   Proceed,
               vbOKCancel | vbCritical | vbDefaultButton2, "Calibration check") != vbOK)
        return RunFileChangeResult::Unchanged;
    platform::setStep(1);
    return rereadRecords(changeRunFile(logEditorState().File, [&](QByteArray& bytes, QString&) {
        RunCalibrationRecord cal =
            recordAt<RunCalibrationRecord>(bytes, runfile::CalibrationOffset);
        removeCalibration(cal, c);
        putRecordAt(bytes, runfile::CalibrationOffset, cal);
        return true;
    }));
}
