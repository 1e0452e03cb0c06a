#pragma once
// What the log editor does to a run file's records and scans, apart from its window: the values
// as the file stores them, saved trace edits, both depth shifts, the history and its entry-count
// rules, the spike search and the statistics of a trace, the hole-name keys, the header boxes and
// the new file name, and the calibration of a sensor put in or taken out. Each works on records or
// on the bytes of a whole file in memory; writing the file is RunFileChange's.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "core/BoxNumbers.h"
#include "datafiles/RunFileRecords.h"
#include "platform/RecordLayout.h"

struct CalibrationRecord;

// ---- records inside a whole file's bytes

template <class R>
R recordAt(const QByteArray& bytes, int offset) {
    R r;
    record::decode(bytes.mid(offset, R::Size), r);
    return r;
}
template <class R>
void putRecordAt(QByteArray& bytes, int offset, const R& r) {
    bytes.replace(offset, R::Size, record::encode(r));
}

// Whole scans of a file's bytes: (length - DataStart) \ ScanLength.
qint32 wholeScans(const QByteArray& bytes);

// The Long at `offset` of a whole file's bytes, and one written there.
qint32 scanLongAt(const QByteArray& bytes, qint64 offset);
void putScanLongAt(QByteArray& bytes, qint64 offset, qint32 value);

// Offset of tool channel c (the speed is channel 1) within a scan.
qint64 scanChannelOffset(int c);

// ---- values as the file stores them

// The Long a run file of this version stores for a value shown in the editor: times 100 above
// version 1.99, rounded halves to even; the loaded null value is stored as the file's own null,
// and no other value is (one that would be is kept one apart: storedApartFromNull).
// Nothing when the stored number would not fit a Long.
std::optional<qint32> storedChannelValue(float value, float version, float loadedNull,
                                         qint32 fileNull);
// The values a run file of this version can store for a log as the editor holds them (Singles):
// from the least to the most whose Long fits, times 100 above version 1.99 (-21474836 to
// 21474834), whole at 1.99 or below (-2147483648 to 2147483520, the Single nearest below a
// Long's end).
BoxLimits storableValues(float version);

// One changed value of a scan: the scan's file position of its channel 1 (counted from 1, as the
// loaded-log store keeps it) and the Long to store.
struct ChannelEdit {
    qint32 filePos = 0;
    qint32 stored = 0;
};
// Writes the values of tool channel c into their scans and counts them in the tool record's
// EditedScans of that channel, which holds at 32767. Returns the new count.
qint16 writeChannelEdits(QByteArray& bytes, int c, const std::vector<ChannelEdit>& edits);

// "1 scan previously changed." and the like.
QString previouslyChangedText(int count);

// ---- depth shifts

// Stored depth units for a shift typed in centimetres: thousandths of a metre (c x 10) or, in a
// file recorded in feet, thousandths of a foot (c / 30.48 x 1000); rounded halves to even. None
// when no Long holds it.
std::optional<qint32> depthShiftUnits(double centimetres, const QString& depthUnits);
// What the editor says of a typed shift it cannot make.
QString depthShiftRefusal(const QString& typed);

// Adds delta to the depth of every whole scan (a scan marked as no scan stays as it is). False,
// with nothing changed, when a depth would pass the depths a run file holds.
bool bulkShiftBytes(QByteArray& bytes, qint32 delta);

// The values of one sensor re-placed so that the value recorded at depth d is found at d + delta:
// depths and values of the scans in file order, the null to give where no shifted value lies.
// A depth equal to a shifted depth takes that value; a depth between two shifted depths takes the
// value between them, or the null when either of them is null.
std::vector<qint32> sensorShiftValues(const std::vector<qint32>& depths,
                                      const std::vector<qint32>& values, qint32 delta,
                                      qint32 nullValue);

// The operator's message when a file of n scans cannot be shifted by sensor; empty when it can.
QString sensorShiftRefusal(qint32 scans);

// Re-places tool channel c of every whole scan of the bytes (sensorShiftValues), its values as
// sensorLongs gives them.
void sensorShiftBytes(QByteArray& bytes, int c, qint32 delta, qint32 nullValue);

// Tool channel c's Longs of every whole scan (scanLongs), each that is no data by the file's rule
// (isNoData, datafiles/NoData.h: an earlier Ruvo conversion's mark, a scan without a time step) as
// the file's NullValue: what a sensor shift re-places, so that it never takes a no data for a
// value to draw a line to or to move.
std::vector<qint32> sensorLongs(const QByteArray& bytes, int c);

// The Long at `inScan` (0: the depth; scanChannelOffset(c): tool channel c) of every whole scan
// of the bytes, in file order; and such Longs written back.
std::vector<qint32> scanLongs(const QByteArray& bytes, qint64 inScan);
void putScanLongs(QByteArray& bytes, qint64 inScan, const std::vector<qint32>& values);

// ---- the history

// The action texts of the editor's shifts.
QString bulkShiftAction(const QString& typed);
QString sensorShiftAction(const QString& sensor, const QString& typed);

// An operator's shift applied: EditEntries goes up by 1, and the entry is kept when EditEntries
// is then below 20 and the record has room. Returns whether it was kept.
bool addHistoryEntry(RunHistoryRecord& history, const QDateTime& when, const QString& action);
// Why a shift (`adding` its entry) or an undo cannot be written into the history as it stands: a
// count the record cannot hold (entries outside 0 to 50, an edit or removal count below 0), or,
// for an entry the history would keep, its 50 entries taken or no place left after it for the
// undo of each shift in force. Nothing when it can. A shift is applied only with its entry
// written: such a history refuses it, the file unchanged.
std::optional<QString> historyProblem(const RunHistoryRecord& history, bool adding);
// An undo keeps the entry of the change it undoes and adds its own, whose action names that
// entry by its date, time and action: "UNDO," + "05-Mar-24 10:30:00" + "," + "SHIFT,GAMMA,25".
QString undoAction(const HistoryEntry& undone);
// Why the history cannot take the entry of an undo: a count the record cannot hold, or its 50
// entries taken. Nothing when it can.
std::optional<QString> undoProblem(const RunHistoryRecord& history);
// The undo of entry k (from 1) written: its entry added, EditEntries down by 1. False, with the
// history as it was, when undoProblem.
bool addUndoEntry(RunHistoryRecord& history, const QDateTime& when, int k);
// Per entry (entry k at [k - 1]), the entry (from 1) of the undo that undid it; 0 when none did.
std::vector<int> undoneBy(const RunHistoryRecord& history);

// An action text in words ("Shifted GAMMA channel DOWN by 25 cms").
QString interpretaction(const QString& action);
// One line of the history list: date, time and the action in words.
QString historyLine(const HistoryEntry& entry);
// Whether the history warns that shifts were applied beyond those it lists (shifts in force:
// EditEntries, against the shift entries not undone).
bool historyHasUnlistedEdits(const RunHistoryRecord& history);

// ---- spikes

// Searches the current values v (scan s at v[s - 1], n scans) for the next spike after
// `searchFrom` (0: from the start), passing over scan `skip`; method 1 compares a value with both
// neighbours, method 2 with the trace's average. Returns the scan found or 0; `searchFrom` goes
// back to 0 when the search reached the end of the trace.
qint32 locatespikes(const float* v, qint32 n, int method, float factor, qint32& searchFrom,
                    qint32 skip);

// One press of "Locate spikes": the scan to mark (0: none), and whether the trace has no spike at
// all (the "No spikes found on this trace" box). Keeps the search's place between presses.
struct SpikeSearchStep {
    qint32 found = 0;
    bool noSpikes = false;
};
SpikeSearchStep nextSpike(const float* v, qint32 n, int method, float factor, qint32& EditSpikeScan,
                          qint32& EditSpikeSkip);

// ---- statistics

struct TraceStatistics {
    qint32 scans = 0;
    float average = 0.0f;
    float minValue = 0.0f;
    float minDepth = 0.0f;
    float maxValue = 0.0f;
    float maxDepth = 0.0f;
    std::array<double, 20> share{};  // per cent of the scans in bin 1 (top) to 20
};
// Over the current values v and the depths (scan s at [s - 1]), each value placed at depth +
// offset.
TraceStatistics tracestatistics(const float* v, const float* depths, qint32 n, float offset);
// The distribution's row height for a picture H pixels high.
int statisticsRowHeight(int height);

// ---- header, hole name and tool

// The hole-name box after a key: "-", digits and letters appended (letters as capitals), backspace
// takes the last character off; any other key leaves the text alone.
QString holeNameKey(const QString& text, int key);

// The file's path after its hole is renamed: the old hole name in front of the tool identifier
// and run number replaced by the new one. False when the file's own name does not hold the old
// hole name followed by "_".
bool renamedHolePath(const QString& path, const QString& oldHole, const QString& newHole,
                     QString& newPath);

// The header boxes of the "Header" tab, as typed.
struct HeaderBoxes {
    QString holename, Company, Area, Operator, Contractor, Prospect, HoleCoordinates;
    QString PermanentDatum, CollarElevation, HoleDiameter, DrillerDepth, HoleAzimuth,
        HoleInclination;
    QString CasingType, CasingDepth, CasingDiameter, CasingThickness, FluidType, FluidLevel;
};
// The boxes filled from a hole header.
HeaderBoxes headerBoxesOf(const RunHoleHeader& hole);
// Puts the boxes (all but the hole name) into the header. A number box that is empty or holds
// no hole detail the setup's box would take leaves the header alone and gives the refusal,
// naming the box, in `refusal`.
bool applyHeaderBoxes(RunHoleHeader& hole, const HeaderBoxes& boxes, QString& refusal);

// ---- calibrations

// Channel c's calibration in the file takes a stored calibration; its units also become the
// channel's units in the tool record.
void replaceCalibration(RunCalibrationRecord& cal, RunToolRecord& tool, int c,
                        const CalibrationRecord& stored);
// Channel c's calibration taken out: source "None", no type, reference, date, place, user, time,
// points or order; the points, units, coefficients and count range stay.
void removeCalibration(RunCalibrationRecord& cal, int c);

// What the "Calibration" tab shows of channel c's calibration in the file.
struct CalibrationView {
    struct Line {
        QString text;
        bool bold = false;
    };
    std::vector<Line> lines;
    bool originalIcon = false;  // the tick: the calibration used when the run was recorded
    bool removable = false;     // "Remove this calibration" enabled
    QString reference;          // CalReference(c), as stored
};
CalibrationView currentCalibrationView(const RunCalibrationRecord& cal, int c);
