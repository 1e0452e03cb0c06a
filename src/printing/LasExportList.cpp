/*
 * Builds the list of logs that can be ticked for a LAS export and takes the operator's choices
 * into the shared export settings. The channel table of the loaded file is turned into numbered
 * entries in the settings, with display units kept beside them in the list state, and rows are
 * then rendered from both. Ticks and filters belong to entry numbers, not to logs, so `GetLogList`
 * must run when another file is loaded, while `UpdateLoglist` suits changes within the same file.
 * Clicks change the settings first and then rebuild the rows.
 */
#include "printing/LasExportList.h"

#include "core/BoxNumbers.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "printing/LasExport.h"
#include "state/PrintState.h"

LasExportList& lasExportList() {
    return platform::ownedState<LasExportList>();
}

namespace {

// The list takes the file's word in any letter case.
bool timeSampled() {
    return samplingMethodOfField(runFileRecords().HoleHeaderRec.SamplingMethod.str().toUpper()) ==
           SamplingMethod::Time;
}

// Appends entry and row for channel-table entry i.
void appendEntry(int i, const QString& units, const QString& unitsText, bool calibrated) {
    // `unitsText` grows in step with `ExportLogCount`, so entry k finds its text at index k - 1.
    // Channel-table entry i is store log i + 1, since the store counts the depth as log 1.
    LasExportSettings& s = lasExportSettings();
    const LoadedLogStore& st = loadedLogStore();
    const int k = ++s.ExportLogCount;
    s.ExportLogName(k) = st.ChanName(i);
    s.ExportLogUnits(k) = units;
    s.ExportLogCalibrated(k) = calibrated ? -1 : 0;
    s.ExportLogChannel(k) = qint16(i + 1);
    lasExportList().unitsText.push_back(unitsText);
}

// The entries of the loaded file, in the list's order (ticks and filters left as they are).
void fillEntries() {
    LasExportSettings& s = lasExportSettings();
    LasExportList& list = lasExportList();
    s.ExportLogCount = 0;
    list.unitsText.clear();
    // A time-sampled file offers no logs: the list stays empty.
    if (timeSampled()) return;
    const LoadedLogStore& st = loadedLogStore();
    const bool deviation = printState().ExportFileName.contains(QLatin1String("_DEVIATION_"));
    const int n = st.ChanCount;
    const auto own = [&](int i) { return st.ChanUnits(i).trimmed(); };
    // With 8 channels, sensors are entries 2 to 5; then follow entry 1 and entries 6 and 7, and
    // entry 8 is not listed. A calibrated sensor gives two entries on the same store log, told
    // apart by `ExportLogCalibrated`.
    for (int i = 2; i <= n - 3; ++i) {
        const bool calibrated = st.ChanCalibrated(i);
        if (calibrated) appendEntry(i, lasEntryUnits(i, true), own(i), true);
        // The counts row of a calibrated sensor says so beside its calibrated row; a sensor with
        // no calibration has this row alone, in "CPS" as everywhere else it is shown.
        if (!deviation)
            appendEntry(i, lasEntryUnits(i, false),
                        calibrated ? QStringLiteral("counts/sec") : QStringLiteral("CPS"), false);
    }
    if (n >= 2) appendEntry(1, lasEntryUnits(1, false), own(1), false);
    // The lower bound of 2 keeps entry 1 from being listed twice in a small table: with 3
    // channels, n - 2 would be 1.
    for (int i = std::max(n - 2, 2); i <= n - 1; ++i)
        appendEntry(i, lasEntryUnits(i, false), own(i), false);
}

void showRows(bool batch) {
    LasExportList& list = lasExportList();
    const LasExportSettings& s = lasExportSettings();
    list.rows.clear();
    for (int k = 1; k <= s.ExportLogCount; ++k) {
        list.rows.add({lasLogRowText(k, batch), QString(), k,
                       platform::tickPicture(s.ExportLogSelected(k) == 1)});
    }
}

}  // namespace

QString lasEntryUnits(int i, bool calibrated) {
    const LoadedLogStore& st = loadedLogStore();
    // The same range as the sensor loop in `fillEntries`; the two must change together.
    const bool sensor = i >= 2 && i <= st.ChanCount - 3;
    return sensor && !calibrated ? QStringLiteral("CPS") : st.ChanUnits(i);
}

QString lasLogRowText(int k, bool batch) {
    const LasExportSettings& s = lasExportSettings();
    const int filter = s.ExportLogFilter(k);
    const QString separator = QStringLiteral(" \\t   ");
    return s.ExportLogName(k).trimmed() + separator + lasExportList().unitsText.at(size_t(k - 1)) +
           (batch ? QStringLiteral("\\t   ") : separator) +
           (filter <= 1 ? QStringLiteral("None") : QString::number(filter) + QStringLiteral(" pt"));
}

void GetLogList(bool batch) {
    const platform::RoutineScope routineScope("get log list");
    LasExportSettings& s = lasExportSettings();
    fillEntries();
    // Resets all slots, not just those in use, so that no tick or filter of an earlier file shows
    // up on a longer list later.
    for (int k = 1; k <= LasExportSettings::MaxEntries; ++k) {
        s.ExportLogSelected(k) = 0;
        s.ExportLogFilter(k) = 1;
    }
    showRows(batch);
}

void clearLogList() {
    lasExportSettings().ExportLogCount = 0;
    lasExportList().unitsText.clear();
    lasExportList().rows.clear();
}

void UpdateLoglist(bool batch) {
    const platform::RoutineScope routineScope("update log list");
    // Rebuilding from the channel table yields the same entry numbers as long as the file is the
    // same, so ticks and filters stay with their logs.
    fillEntries();
    showRows(batch);
}

int tickedLogCount() {
    const LasExportSettings& s = lasExportSettings();
    int n = 0;
    for (int k = 1; k <= s.ExportLogCount; ++k)
        if (s.ExportLogSelected(k) == 1) ++n;
    return n;
}

void setLogTick(int k, bool ticked) {
    // Changes the setting only; the row's tick picture follows when the rows are next rebuilt.
    lasExportSettings().ExportLogSelected(k) = ticked ? 1 : 0;
}

void tickAllLogs(bool ticked) {
    for (int k = 1; k <= lasExportSettings().ExportLogCount; ++k) setLogTick(k, ticked);
}

void clickLogRow(int row, int x, int button) {
    LasExportSettings& s = lasExportSettings();
    // Rows count from 0, entries from 1; a click outside the list is ignored.
    const int k = row + 1;
    if (k < 1 || k > s.ExportLogCount) return;
    if (x > LasFilterColumn) {
        // Steps of 2 from 1 keep the running mean odd: 1, 3, 5 and so on, held between 1 and 21.
        qint16& filter = s.ExportLogFilter(k);
        if (button == 1)
            filter = qint16(std::min(filter + 2, 21));
        else if (button == 2)
            filter = qint16(std::max(filter - 2, 1));
        else
            return;
    } else if (button == 1) {
        setLogTick(k, s.ExportLogSelected(k) == 0);
    } else {
        return;
    }
    UpdateLoglist();
}

QString readExportEntries(const QString& start, const QString& end, int stepIndex,
                          const QString& decimals) {
    // Each box's number whole: "3,5" is no depth, where 3 was exported from.
    QString refusal = boxRefusal(BoxNumber::Depth, start, QStringLiteral("the start depth"));
    if (refusal.isEmpty())
        refusal = boxRefusal(BoxNumber::Depth, end, QStringLiteral("the end depth"));
    if (!refusal.isEmpty()) return refusal;
    // Both boxes have passed `boxRefusal` by now, which the dereferences below rely on.
    const std::optional<double> from = usableBoxNumber(BoxNumber::Depth, start);
    const std::optional<double> to = usableBoxNumber(BoxNumber::Depth, end);
    // The start's decimals as typed: a Single drops the fifth of a depth of four figures
    // ("1990.12345" holds as 1990.1234) but not of two ("20.12345").
    refusal = lasStartRefusal(*from);
    if (!refusal.isEmpty()) return refusal;
    // Settings are written only once all checks have passed, so a refusal leaves the previous
    // depths, step and decimals in place.
    LasExportSettings& s = lasExportSettings();
    s.ExportStart = *from;
    s.ExportStop = *to;
    s.ExportStep = qint16(stepIndex + 1);
    s.ExportDecimals = qint16(CInt(Val(decimals)));
    return QString();
}

QString exportedBytesText(qint64 bytes) {
    // For example, 1234567 reads "1,234,567 bytes", and 0 reads "0 bytes".
    return Format(bytes, "###,###,##0") + QStringLiteral(" bytes");
}
