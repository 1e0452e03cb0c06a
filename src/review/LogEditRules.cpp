#include "review/LogEditRules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/BoxNumbers.h"
#include "core/FeetAndMetres.h"
#include "datafiles/NoData.h"
#include "datafiles/lumbra_file.h"
#include "equipment/CalibrationRecords.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/Utilities.h"

namespace {

constexpr int EditedScansLimit = 32767;
// Shifts beyond this many are applied but not listed in the history.
constexpr int ListedShifts = 20;

const RunFileHeader headerOf(const QByteArray& bytes) {
    return recordAt<RunFileHeader>(bytes, 0);
}

// Nothing for a number beyond a Double's range: the entry is one the history cannot read.
std::optional<QString> upOrDown(const QString& number) {
    const std::optional<double> v = doubleValue(number);
    if (!v) return std::nullopt;
    return (*v <= 0 ? "UP by " : "DOWN by ") + CStr(std::fabs(*v)) + " cms";
}

QString historyFull() {
    return "its edit history holds " + CStr(runfile::MaxHistoryEntries) +
           " entries, the most it keeps";
}

QString actionKind(const QString& action) {
    return GetDelimitedField(action, 1).trimmed();
}

// The editor's own shifts, the only actions an undo takes back.
bool undoable(const QString& action) {
    const QString kind = actionKind(action);
    return kind == "SHIFT" || kind == "BULKSHIFT";
}

// The shifts the history lists and no undo it lists took back.
int listedShiftsInForce(const RunHistoryRecord& history) {
    const std::vector<int> by = undoneBy(history);
    int listed = 0;
    for (size_t k = 0; k < by.size(); ++k)
        if (by[k] == 0 && undoable(history.Entries[k].EntryText)) ++listed;
    return listed;
}

}  // namespace

// Read and written through the scan record's own start.
qint32 scanLongAt(const QByteArray& bytes, qint64 offset) {
    ScanStart s;
    record::decode(bytes.mid(offset, ScanStart::Size), s);
    return s.Depth;
}
void putScanLongAt(QByteArray& bytes, qint64 offset, qint32 value) {
    ScanStart s;
    record::decode(bytes.mid(offset, ScanStart::Size), s);
    s.Depth = value;
    bytes.replace(offset, 4, record::encode(s).left(4));
}

qint64 scanChannelOffset(int c) {
    return 8 + 4 * qint64(c - 1);
}

qint32 wholeScans(const QByteArray& bytes) {
    const RunFileHeader h = headerOf(bytes);
    if (h.ScanLength <= 0 || bytes.size() <= h.DataStart) return 0;
    return qint32((bytes.size() - h.DataStart) / h.ScanLength);
}

// ---- values

std::optional<qint32> storedChannelValue(float value, float version, float loadedNull,
                                         qint32 fileNull) {
    if (isNoData(value, loadedNull)) return fileNull;
    // Any other value is a value, never stored as the null (-0.01 in a file whose null is -1).
    const float scaled = version > 1.99f ? value * 100.0f : value;
    const double whole = storedApartFromNull(double(scaled), fileNull);
    if (!std::isfinite(whole) || whole > double(std::numeric_limits<qint32>::max()) ||
        whole < double(std::numeric_limits<qint32>::min()))
        return std::nullopt;
    return qint32(whole);
}

BoxLimits storableValues(float version) {
    const float none = std::numeric_limits<float>::quiet_NaN();  // no value is the null
    const double scale = version > 1.99f ? 100.0 : 1.0;
    // From the Long's end down (or up) to the first Single whose stored Long fits: a few steps.
    auto within = [&](double end) {
        float v = float(end / scale);
        while (!storedChannelValue(v, version, none, 0)) v = std::nextafter(v, 0.0f);
        return double(v);
    };
    return {within(double(std::numeric_limits<qint32>::min())),
            within(double(std::numeric_limits<qint32>::max()))};
}

qint16 writeChannelEdits(QByteArray& bytes, int c, const std::vector<ChannelEdit>& edits) {
    RunToolRecord tool = recordAt<RunToolRecord>(bytes, runfile::ToolRecordOffset);
    qint16& count = tool.EditedScans[size_t(c - 1)];
    for (const ChannelEdit& e : edits) {
        // The store's position counts from 1 and points at channel 1 (the scan's byte 8).
        putScanLongAt(bytes, qint64(e.filePos) - 1 + scanChannelOffset(c) - 8, e.stored);
        if (count < EditedScansLimit) ++count;
    }
    putRecordAt(bytes, runfile::ToolRecordOffset, tool);
    return count;
}

QString previouslyChangedText(int count) {
    if (count == 0) return "No scans previously changed.";
    if (count == 1) return "1 scan previously changed.";
    return QString::number(count) + " scans previously changed.";
}

// ---- shifts

std::optional<qint32> depthShiftUnits(double centimetres, const QString& depthUnits) {
    const bool feet = depthUnits.trimmed().startsWith('F', Qt::CaseInsensitive);
    const double units =
        roundHalfEven(feet ? centimetres / CentimetresPerFoot * 1000.0 : centimetres * 10.0);
    if (!(std::fabs(units) <= double(std::numeric_limits<qint32>::max()))) return std::nullopt;
    return qint32(units);
}

QString depthShiftRefusal(const QString& typed) {
    return "A shift of " + typed.trimmed() + " cms is more than the depths of a run file can take.";
}

bool bulkShiftBytes(QByteArray& bytes, qint32 delta) {
    const RunFileHeader h = headerOf(bytes);
    const qint32 n = wholeScans(bytes);
    const auto depthAt = [&](qint32 s) { return h.DataStart + qint64(s) * h.ScanLength; };
    // Past the depths a file holds a depth would turn over to the Long's other end, or mark its
    // scan as no scan: every depth is checked before one is changed.
    for (qint32 s = 0; s < n; ++s) {
        const qint32 depth = scanLongAt(bytes, depthAt(s));
        const qint64 shifted = qint64(depth) + delta;
        if (depth != runfile::NoScanDepth &&
            (shifted < runfile::ShallowestStoredDepth || shifted > runfile::DeepestStoredDepth))
            return false;
    }
    for (qint32 s = 0; s < n; ++s) {
        const qint32 depth = scanLongAt(bytes, depthAt(s));
        if (depth != runfile::NoScanDepth) putScanLongAt(bytes, depthAt(s), qint32(depth + delta));
    }
    return true;
}

std::vector<qint32> sensorShiftValues(const std::vector<qint32>& depths,
                                      const std::vector<qint32>& values, qint32 delta,
                                      qint32 nullValue) {
    const int n = int(depths.size());
    std::vector<qint32> result(size_t(n), nullValue);
    if (n == 0) return result;
    // Worked 1-based as the scans are counted; an upward file is turned over first.
    std::vector<qint64> A(size_t(n) + 1), B(size_t(n) + 1), C(size_t(n) + 1);
    for (int s = 1; s <= n; ++s) {
        A[size_t(s)] = depths[size_t(s - 1)];
        B[size_t(s)] = values[size_t(s - 1)];
    }
    const bool upward = n >= 4 && A[4] > A[size_t(std::max(1, n - 3))];
    if (upward) {
        std::reverse(A.begin() + 1, A.end());
        std::reverse(B.begin() + 1, B.end());
    }
    for (int s = 1; s <= n; ++s) C[size_t(s)] = A[size_t(s)] + delta;
    std::vector<qint64> R(size_t(n) + 1, nullValue);

    int i0 = n;
    for (int s = 1; s <= n; ++s)
        if (A[size_t(s)] >= C[1]) {
            i0 = s;
            break;
        }
    int j = 1;
    for (int s = i0; s <= n; ++s) {
        while (j <= n && C[size_t(j)] < A[size_t(s)]) ++j;
        if (j > n) break;
        const qint64 a = A[size_t(s)];
        if (a == C[size_t(j)]) {
            R[size_t(s)] = B[size_t(j)];
            continue;
        }
        if (j < 2 || a >= C[size_t(n)]) continue;
        const qint64 b0 = B[size_t(j - 1)];
        const qint64 b1 = B[size_t(j)];
        const qint64 c0 = C[size_t(j - 1)];
        const qint64 c1 = C[size_t(j)];
        // No value between a null and another.
        if (isNoData(b0, nullValue) || isNoData(b1, nullValue)) continue;
        if (c1 == c0) {
            R[size_t(s)] = b1;
            continue;
        }
        // A value between two values is one: never stored as the null.
        const float r = float(b0) + float(a - c0) * float(b1 - b0) / float(c1 - c0);
        R[size_t(s)] = qint64(storedApartFromNull(double(r), nullValue));
    }
    if (upward) std::reverse(R.begin() + 1, R.end());
    for (int s = 1; s <= n; ++s) result[size_t(s - 1)] = qint32(R[size_t(s)]);
    return result;
}

QString sensorShiftRefusal(qint32 scans) {
    if (scans > 79000)
        return "Unable to perform operation as number of scans on file is too large\r\n"
               "Please contact Corvan";
    if (scans < 10) return "Only " + QString::number(scans) + " on file.  Unable to do operation";
    return QString();
}

void sensorShiftBytes(QByteArray& bytes, int c, qint32 delta, qint32 nullValue) {
    putScanLongs(bytes, scanChannelOffset(c),
                 sensorShiftValues(scanLongs(bytes, 0), sensorLongs(bytes, c), delta, nullValue));
}

std::vector<qint32> sensorLongs(const QByteArray& bytes, int c) {
    std::vector<qint32> values = scanLongs(bytes, scanChannelOffset(c));
    const std::vector<qint32> steps = scanLongs(bytes, 4);
    const RunHoleHeader hole = recordAt<RunHoleHeader>(bytes, runfile::HoleHeaderOffset);
    const RunFileNoData noData = runFileNoData(headerOf(bytes), hole);
    for (size_t s = 0; s < values.size(); ++s)
        if (isNoData(values[s], steps[s], noData)) values[s] = hole.NullValue;
    return values;
}

std::vector<qint32> scanLongs(const QByteArray& bytes, qint64 inScan) {
    const RunFileHeader h = headerOf(bytes);
    std::vector<qint32> values(size_t(wholeScans(bytes)));
    for (size_t s = 0; s < values.size(); ++s)
        values[s] = scanLongAt(bytes, h.DataStart + qint64(s) * h.ScanLength + inScan);
    return values;
}

void putScanLongs(QByteArray& bytes, qint64 inScan, const std::vector<qint32>& values) {
    const RunFileHeader h = headerOf(bytes);
    const size_t n = std::min(values.size(), size_t(wholeScans(bytes)));
    for (size_t s = 0; s < n; ++s)
        putScanLongAt(bytes, h.DataStart + qint64(s) * h.ScanLength + inScan, values[s]);
}

// ---- history

QString bulkShiftAction(const QString& typed) {
    return "BULKSHIFT," + typed.trimmed();
}

QString sensorShiftAction(const QString& sensor, const QString& typed) {
    return "SHIFT," + sensor.trimmed() + "," + typed.trimmed();
}

bool addHistoryEntry(RunHistoryRecord& history, const QDateTime& when, const QString& action) {
    if (history.EditEntries < EditedScansLimit) ++history.EditEntries;
    if (history.EditEntries >= ListedShifts) return false;
    if (history.EntryCount < 0 || history.EntryCount >= runfile::MaxHistoryEntries) return false;
    HistoryEntry& e = history.Entries[size_t(history.EntryCount)];
    e.EntryDate = Format(when, "dd-mmm-yy");
    e.EntryTime = Format(when, "hh:mm:ss");
    e.EntryText = action;
    ++history.EntryCount;
    return true;
}

std::optional<QString> historyProblem(const RunHistoryRecord& history, bool adding) {
    const int most = runfile::MaxHistoryEntries;
    if (history.EntryCount < 0 || history.EntryCount > most)
        return "its edit history counts " + CStr(int(history.EntryCount)) +
               " entries, where it holds 0 to " + CStr(most);
    for (const auto& [count, what] : {std::pair{history.EditEntries, "edits"},
                                      std::pair{history.RemovedEntries, "entries undone"}})
        if (count < 0)
            return "its edit history counts " + CStr(int(count)) + " " + what +
                   ", where no count is below 0";
    // An entry kept under the rule of addHistoryEntry needs a place of the 50, and the undo of
    // each shift in force, this one too, needs one after it.
    if (adding && history.EditEntries + 1 < ListedShifts) {
        if (history.EntryCount >= most) return historyFull();
        if (history.EntryCount + 1 + listedShiftsInForce(history) + 1 > most)
            return "its edit history holds " + CStr(int(history.EntryCount)) + " of the " +
                   CStr(most) +
                   " entries it keeps, too many to leave a place for the undo of this shift and "
                   "of each shift in force";
    }
    return std::nullopt;
}

QString undoAction(const HistoryEntry& undone) {
    return "UNDO," + undone.EntryDate.trimmed() + " " + undone.EntryTime.trimmed() + "," +
           undone.EntryText.trimmed();
}

std::optional<QString> undoProblem(const RunHistoryRecord& history) {
    if (std::optional<QString> problem = historyProblem(history, false)) return problem;
    // Without its entry the history would tell the change as still in force.
    if (history.EntryCount >= runfile::MaxHistoryEntries) return historyFull();
    return std::nullopt;
}

bool addUndoEntry(RunHistoryRecord& history, const QDateTime& when, int k) {
    if (undoProblem(history) || k < 1 || k > history.EntryCount) return false;
    const QString action = undoAction(history.Entries[size_t(k - 1)]);
    HistoryEntry& e = history.Entries[size_t(history.EntryCount)];
    e.EntryDate = Format(when, "dd-mmm-yy");
    e.EntryTime = Format(when, "hh:mm:ss");
    e.EntryText = action;
    ++history.EntryCount;
    if (history.EditEntries > 0) --history.EditEntries;
    return true;
}

std::vector<int> undoneBy(const RunHistoryRecord& history) {
    const int count = std::clamp<int>(history.EntryCount, 0, runfile::MaxHistoryEntries);
    std::vector<int> by(size_t(count), 0);
    for (int i = 1; i <= count; ++i) {
        const FixedText<80>& text = history.Entries[size_t(i - 1)].EntryText;
        if (actionKind(text) != "UNDO") continue;
        // The latest entry before it that it names and no other undo took.
        for (int j = i - 1; j >= 1; --j) {
            const HistoryEntry& e = history.Entries[size_t(j - 1)];
            if (by[size_t(j - 1)] == 0 && undoable(e.EntryText) &&
                FixedText<80>(undoAction(e)) == text) {
                by[size_t(j - 1)] = i;
                break;
            }
        }
    }
    return by;
}

QString interpretaction(const QString& action) {
    const QString f1 = GetDelimitedField(action, 1);
    const QString f2 = GetDelimitedField(action, 2);
    const QString kind = f1.trimmed();
    if (kind == "SHIFT") {
        const QString f3 = GetDelimitedField(action, 3);
        if (const std::optional<QString> by = upOrDown(f3))
            return "Shifted " + f2.trimmed().toUpper() + " channel " + *by;
        return f1 + " " + f2 + " " + f3;
    }
    if (kind == "BULKSHIFT") {
        if (const std::optional<QString> by = upOrDown(f2)) return "Shifted ALL channels " + *by;
    }
    if (kind == "UNDO") {
        // The undone entry's action follows the separator after its date and time.
        const qsizetype at = f1.size() + 1 + f2.size();
        const QString undone = at < action.size() ? interpretaction(action.mid(at + 1)) : QString();
        if (undone.startsWith("Shifted "))
            return "Undid the shift of " + f2.trimmed() + " (" + undone.mid(8) + ")";
    }
    return f1 + " " + f2;
}

QString historyLine(const HistoryEntry& entry) {
    const QString words = interpretaction(entry.EntryText.str()).left(80);
    return " " + entry.EntryDate.trimmed() + "  " + entry.EntryTime.str() + "   " +
           words.leftJustified(80, ' ');
}

bool historyHasUnlistedEdits(const RunHistoryRecord& history) {
    return history.EditEntries > listedShiftsInForce(history);
}

// ---- spikes

qint32 locatespikes(const float* v, qint32 n, int method, float factor, qint32& searchFrom,
                    qint32 skip) {
    if (n < 3) return 0;
    if (searchFrom > n - 3) searchFrom = 0;
    const qint32 first = searchFrom == 0 ? 2 : searchFrom + 1;
    const qint32 last = n - 1;
    float average = 0.0f;
    if (method != 1) {
        double sum = 0;
        for (qint32 s = 0; s < n; ++s) sum += v[s];
        average = float(sum / n);
    }
    qint32 found = 0;
    for (qint32 s = first; s <= last; ++s) {
        if (s == skip) continue;
        const float x = v[s - 1];
        const float fx = factor * x;
        bool spike;
        if (method == 1) {
            const float prev = v[s - 2];
            const float next = v[s];
            spike =
                (x > float(factor * prev) && x > float(factor * next)) || (fx < prev && fx < next);
        } else {
            spike = x > float(factor * average) || fx < average;
        }
        if (spike) {
            found = s;
            break;
        }
    }
    if (found == 0 || found == last) searchFrom = 0;
    return found;
}

SpikeSearchStep nextSpike(const float* v, qint32 n, int method, float factor, qint32& EditSpikeScan,
                          qint32& EditSpikeSkip) {
    SpikeSearchStep step;
    EditSpikeSkip = EditSpikeScan;
    qint32 found = locatespikes(v, n, method, factor, EditSpikeScan, EditSpikeSkip);
    if (found > 0) {
        EditSpikeScan = found;
        step.found = found;
        return step;
    }
    if (EditSpikeScan == 0) {
        found = locatespikes(v, n, method, factor, EditSpikeScan, EditSpikeSkip);
        if (found > 0) {
            EditSpikeScan = found;
            EditSpikeSkip = found;
            step.found = found;
            return step;
        }
    }
    step.noSpikes = EditSpikeSkip == 0 && EditSpikeScan == 0;
    return step;
}

// ---- statistics

TraceStatistics tracestatistics(const float* v, const float* depths, qint32 n, float offset) {
    TraceStatistics t;
    t.scans = n;
    if (n <= 0) return t;
    double sum = 0;
    qint32 lo = 1;
    qint32 hi = 1;
    for (qint32 s = 1; s <= n; ++s) {
        sum += v[s - 1];
        if (v[s - 1] < v[lo - 1]) lo = s;
        if (v[s - 1] > v[hi - 1]) hi = s;
    }
    t.average = float(sum / n);
    t.minValue = v[lo - 1];
    t.maxValue = v[hi - 1];
    t.minDepth = depths[lo - 1] + offset;
    t.maxDepth = depths[hi - 1] + offset;
    std::array<qint64, 20> counts{};
    for (qint32 s = 0; s < n; ++s) {
        int bin = 1;
        if (t.maxValue > 0) {
            // Held to the bins before it becomes a whole number: a value far below the largest
            // (a calibrated -1e30) is no bin number an int holds.
            const double x = 20.0 * double(v[s]) / double(t.maxValue) + 0.5;
            if (!std::isnan(x)) bin = int(roundHalfEven(std::clamp(x, 1.0, 20.0)));
        }
        ++counts[size_t(bin - 1)];
    }
    for (size_t b = 0; b < 20; ++b) t.share[b] = double(counts[b]) * 100.0 / double(n);
    return t;
}

int statisticsRowHeight(int height) {
    return platform::heldPixel((height - 20) / 20.0);
}

// ---- header, hole name and tool

QString holeNameKey(const QString& text, int key) {
    if (key == 8) return text.left(std::max<qsizetype>(0, text.size() - 1));
    const QChar k(key);
    if (key == '-' || (key >= '0' && key <= '9')) return text + k;
    if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z')) return text + k.toUpper();
    return text;
}

bool renamedHolePath(const QString& path, const QString& oldHole, const QString& newHole,
                     QString& newPath) {
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QString old = oldHole.trimmed();
    if (old.isEmpty()) return false;
    const qsizetype p = path.indexOf(old, slash + 1);
    if (p < 0) return false;
    const qsizetype q = path.indexOf('_', p);
    if (q < 0) return false;
    newPath = path.left(p) + newHole.trimmed() + path.mid(q);
    return true;
}

HeaderBoxes headerBoxesOf(const RunHoleHeader& h) {
    HeaderBoxes b;
    b.holename = h.HoleID.trimmed();
    b.Company = h.Company.trimmed();
    b.Contractor = h.Contractor.trimmed();
    b.Prospect = h.Prospect.trimmed();
    b.Operator = h.Operator.trimmed();
    b.Area = h.Area.trimmed();
    b.PermanentDatum = CStr(h.PermanentDatum);
    b.CollarElevation = CStr(h.CollarElevation);
    b.HoleCoordinates = h.HoleCoordinates.trimmed();
    b.HoleDiameter = CStr(h.HoleDiameter);
    b.HoleAzimuth = CStr(h.HoleAzimuth);
    b.HoleInclination = CStr(h.HoleInclination);
    b.DrillerDepth = CStr(h.DrillerDepth);
    b.CasingType = h.CasingType.trimmed();
    b.CasingDepth = CStr(h.CasingDepth);
    b.CasingDiameter = CStr(h.CasingDiameter);
    b.CasingThickness = CStr(h.CasingThickness);
    b.FluidType = h.FluidType.trimmed();
    b.FluidLevel = CStr(h.FluidLevel);
    return b;
}

bool applyHeaderBoxes(RunHoleHeader& hole, const HeaderBoxes& b, QString& refusal) {
    struct NumberBox {
        const QString* text;
        float* field;
        const char* caption;
        BoxNumber kind;
    };
    RunHoleHeader h = hole;
    // As the setup's boxes of the same hole details take them.
    const NumberBox numbers[] = {
        {&b.PermanentDatum, &h.PermanentDatum, "Permanent datum", BoxNumber::HoleDepth},
        {&b.CollarElevation, &h.CollarElevation, "Collar elevation", BoxNumber::HoleDepth},
        {&b.HoleDiameter, &h.HoleDiameter, "Hole diameter", BoxNumber::HoleMeasure},
        {&b.HoleAzimuth, &h.HoleAzimuth, "Hole azimuth", BoxNumber::HoleMeasure},
        {&b.HoleInclination, &h.HoleInclination, "Hole inclination", BoxNumber::HoleMeasure},
        {&b.DrillerDepth, &h.DrillerDepth, "Drillers hole depth", BoxNumber::HoleDepth},
        {&b.CasingDepth, &h.CasingDepth, "Casing depth", BoxNumber::HoleDepth},
        {&b.CasingDiameter, &h.CasingDiameter, "Casing diameter", BoxNumber::HoleMeasure},
        {&b.CasingThickness, &h.CasingThickness, "Casing thickness", BoxNumber::HoleMeasure},
        {&b.FluidLevel, &h.FluidLevel, "Fluid level", BoxNumber::HoleDepth},
    };
    for (const NumberBox& box : numbers) {
        // The file's header holds a number in every field: an empty box is none.
        if (box.text->trimmed().isEmpty()) {
            refusal = QString("The box \"") + box.caption + "\" does not hold a number.";
            return false;
        }
        const std::optional<double> value = usableBoxNumber(box.kind, *box.text);
        if (!value) {
            refusal = boxRefusal(box.kind, *box.text, "the " + QString(box.caption).toLower());
            return false;
        }
        *box.field = float(*value);
    }
    h.Company = b.Company;
    h.Contractor = b.Contractor;
    h.Prospect = b.Prospect;
    h.Operator = b.Operator;
    h.Area = b.Area;
    h.HoleCoordinates = b.HoleCoordinates;
    h.CasingType = b.CasingType;
    h.FluidType = b.FluidType;
    hole = h;
    return true;
}

// ---- calibrations

void replaceCalibration(RunCalibrationRecord& cal, RunToolRecord& tool, int c,
                        const CalibrationRecord& s) {
    const size_t i = size_t(c - 1);
    cal.CalType[i] = s.CalType.str();
    cal.CalReference[i] = s.CalReference.str();
    cal.CalDate[i] = s.CalDate.str();
    cal.CalPoints[i] = s.CalPoints;
    const int points = std::clamp<int>(s.CalPoints, 0, 20);
    for (int p = 1; p <= points; ++p) {
        cal.PointCounts[i][size_t(p - 1)] = CLng(s.PointCounts(p));
        cal.PointValues[i][size_t(p - 1)] = s.PointValues(p);
    }
    cal.Units[i] = s.Units.str();
    tool.ChannelUnits[i] = s.Units.str();
    cal.CountMax[i] = s.CountMax;
    cal.CountMin[i] = s.CountMin;
    cal.CalPlace[i] = s.CalPlace.str();
    cal.CalUser[i] = s.CalUser.str();
    cal.CalSource[i] = s.CalSource.str();
    cal.CalTime[i] = s.CalTime.str();
    cal.FitOrder[i] = s.FitOrder;
    const int terms = std::clamp<int>(s.FitOrder + 1, 0, 20);
    for (int k = 1; k <= terms; ++k) cal.Coefficients[i][size_t(k - 1)] = s.Coefficients(k);
}

void removeCalibration(RunCalibrationRecord& cal, int c) {
    const size_t i = size_t(c - 1);
    cal.CalSource[i] = "None";
    cal.CalType[i] = "";
    cal.CalReference[i] = "";
    cal.CalDate[i] = "";
    cal.CalPlace[i] = "";
    cal.CalUser[i] = "";
    cal.CalTime[i] = "";
    cal.CalPoints[i] = 0;
    cal.FitOrder[i] = 0;
}

CalibrationView currentCalibrationView(const RunCalibrationRecord& cal, int c) {
    const size_t i = size_t(c - 1);
    const QString pad(11, ' ');
    CalibrationView v;
    auto line = [&v](const QString& text, bool bold) { v.lines.push_back({text, bold}); };
    line("", true);
    v.reference = cal.CalReference[i].str();
    const bool nowEmpty = stripnulls(cal.CalReference[i].str()).isEmpty();
    if (stripnulls(cal.CalReferenceAtLogging[i].str()).isEmpty()) {
        line(pad + "This sensor had NO calibration data at time of recording", true);
    } else if (cal.CalReference[i] == cal.CalReferenceAtLogging[i]) {
        v.originalIcon = true;
        line(pad + "This is the ORIGINAL calibration used at time of field acquisition.", true);
    } else {
        QString text = pad + "Acquisition calibration done by " +
                       cal.CalUserAtLogging[i].trimmed() + ", " + cal.CalDateAtLogging[i].trimmed();
        if (!stripnulls(cal.CalPlaceAtLogging[i].str()).isEmpty())
            text += " (" + cal.CalPlaceAtLogging[i].trimmed() + ")";
        line(text, true);
        if (!nowEmpty)
            line(pad + "NOTE : This is NOT the original calibration used at time of acquisition.",
                 true);
    }
    line("", true);
    line("", true);
    if (nowEmpty) {
        line(pad + "This sensor currently has NO calibration data.", true);
        return v;
    }
    v.removable = true;
    line(" Calibration reference code " + cal.CalReference[i].str(), true);
    line("  Date and time of calibration " + cal.CalDate[i].str() + ", " + cal.CalTime[i].str(),
         false);
    line("  User : " + cal.CalUser[i].trimmed() + "     Place/comment : " + cal.CalPlace[i].str(),
         false);
    line("  Type of calibration : " + cal.CalSource[i].str(), false);
    line("", false);
    line(" Calibration curve type : " + cal.CalType[i].str(), true);
    line("  Polynomial coefficients :", false);
    const int terms = std::clamp<int>(cal.FitOrder[i] + 1, 0, 20);
    for (int k = 1; k <= terms; ++k)
        line("    " + QString::number(k) + "   " +
                 Format(cal.Coefficients[i][size_t(k - 1)], "0.0000E+00"),
             false);
    const int points = std::clamp<int>(cal.CalPoints[i], 0, 20);
    if (cal.CalPoints[i] != 0) {
        line("", false);
        line("  Number of original calibration points : " + CStr(int(cal.CalPoints[i])), false);
        line("  Calibration counts/sec range : " + CStr(int(cal.CountMin[i])) + " to " +
                 CStr(int(cal.CountMax[i])),
             false);
        if (points > 0)
            line("  Calibration real value range : " + CStr(cal.PointValues[i][0]) + " to " +
                     CStr(cal.PointValues[i][size_t(points - 1)]),
                 false);
    }
    return v;
}
