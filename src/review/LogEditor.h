#pragma once
// The log editor's state and its commands on the file being edited, apart from its window: each
// command asks what its question asks, changes the file through RunFileChange (whole, or not at
// all) and, where the file's scans changed, loads it again.

#include <QString>
#include <QStringList>

#include <vector>

#include "platform/FixedText.h"
#include "platform/OneBased.h"
#include "review/LogEditRules.h"
#include "review/RunFileChange.h"

struct CalibrationRecord;

struct LogEditorState {
    // Where the spike search stopped (0: the start) and the scan it must not report (-1: none).
    qint32 EditSpikeScan = 0;
    qint32 EditSpikeSkip = -1;
    // The tool code and serial of the file, trimmed: they select the stored calibrations.
    QString EditToolID;
    QString EditToolSerial;
    // Whether an operator's shift asks its question and is recorded in the history.
    bool EditRecordHistory = true;
    // The reference of the calibration in the file for the sensor of the "Calibration" tab.
    FixedText<20> EditCalReference;
    // Per loaded channel, the file's count of its scans edited and saved.
    OneBased<qint32, 20> ChanEditedScans{};
    // The file being edited, as it was loaded (its path is the file manager's EditFileName).
    LoadedRunFile File;
    // What each sensor shift recorded since the program started replaced, so that its undo gives
    // back every value as it was while the sensor's values are still as the shift left them.
    struct KeptShift {
        HistoryEntry entry;             // the shift's entry in the history
        int channel = 0;                // tool channel
        std::vector<qint32> replaced;   // its values before the shift, scan by scan
        std::vector<qint32> shiftedTo;  // its values as the shift left them
    };
    std::vector<KeptShift> KeptShifts;
};
LogEditorState& logEditorState();

// Loads the run file for editing: its scans into the loaded-log store with the current values
// those as read, the channel table without the depth (scales uncalibrated, offsets in metres),
// the depth range and the review facts of the file. Returns false when the reader refused it.
bool loadFileForEditing(const QString& path);

// ---- trace values

// The Long the file being edited stores for a value of its trace; nothing when the value is
// beyond what the file can hold.
std::optional<qint32> storedEditValue(float value);
// Scans of loaded channel e whose current value differs from the value as read.
qint32 unsavedEdits(int e);
// "SAVE changes": writes the changed values of loaded channel e (tool channel e) into the file
// and counts them; afterwards the values as read are the saved values.
RunFileChangeResult saveTraceEdits(int e);
// "Undo changes": every current value back to the value as read.
void undoTraceEdits();

// ---- depth shifts and history

// The bulk shift by the typed centimetres, with its question and history entry while
// EditRecordHistory.
RunFileChangeResult applyBulkShift(const QString& typed);
// The shift of tool channel c (named `sensor`); what it replaces is kept for its undo.
RunFileChangeResult applySensorShift(int c, const QString& sensor, const QString& typed);
// The history entries of the file, read now.
RunHistoryRecord fileHistory();
// Undoes history entry k in one change: the depths moved back, or the sensor's values given back
// as kept, or, where they are not, shifted back (the question says first what will not come
// back); the entry stays and the undo's entry is added. `sensorNames` and `sensorChannels` are
// the sensors the editor lists with their tool channels.
void undoHistoryEntry(int k, const QStringList& sensorNames, const QList<int>& sensorChannels);

// ---- header, tool and calibration

// Update header: the boxes written into the file; a changed hole name renames the file after the
// question. `holeNameBack` is set when the box must show the old name again.
RunFileChangeResult updateHeader(const HeaderBoxes& boxes, bool& holeNameBack);
// The tool's serial number in the file.
RunFileChangeResult changeSerialNumber(const QString& serial);
// Channel c's calibration in the file replaced by a stored one, or taken out (after its question).
RunFileChangeResult changeCalibration(int c, const CalibrationRecord& stored);
RunFileChangeResult removeFileCalibration(int c);
