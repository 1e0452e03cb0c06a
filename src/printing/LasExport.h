#pragma once
// The LAS export: writes the run file loaded in the loaded-log store as a LAS 2.0 text file beside
// it (its path with the last three characters replaced by "LAS"), the logs ticked in the export
// list resampled onto a regular depth grid, each corrected for its sensor offset and smoothed by
// its running mean. Both export windows (one file, and the batch of one tool's files) fill the
// export settings and call `exportLASfile`; each shows the outcome in its own status line.
//
// The file leaves the office, so it is written as any LAS 2.0 reader expects: mnemonics and units
// without blanks, dots or colons, one mnemonic per curve, exact depths on the grid, every value
// separated from the next. It is written to a temporary file that replaces the old LAS only when
// whole; a refusal or a failure leaves the old LAS as it was and says why.

#include <QString>

#include <vector>

#include "platform/OneBased.h"

struct LoadedLogStore;
struct RunHoleHeader;
struct RunHistoryRecord;

// The export settings both export windows fill before an export.
struct LasExportSettings {
    static constexpr int MaxEntries = 40;
    template <class T>
    using PerEntry = OneBased<T, MaxEntries>;

    // Entries of the export log list, entry k as (k).
    qint16 ExportLogCount = 0;
    PerEntry<qint16> ExportLogSelected{};    // 1 when ticked for export
    PerEntry<QString> ExportLogName;         // the log's name: the curve's mnemonic and title
    PerEntry<QString> ExportLogUnits;        // "CPS" for the counts entry of a calibrated log
    PerEntry<qint16> ExportLogCalibrated{};  // -1: the current (calibrated) values; 0: as read
    PerEntry<qint16> ExportLogChannel{};     // the log in the store (2 = the first after the depth)
    PerEntry<qint16> ExportLogFilter{};      // running-mean points: 1 none, else odd up to 21
    // The depths as decimal numbers, in the file's depth unit: as typed, or a scan's depth as
    // decimalOf gives it. A Single would not do: it holds a start of 3000.0001 as 3000.
    double ExportStart = 0.0;  // first depth
    double ExportStop = 0.0;   // end of the grid (not included)
    qint16 ExportStep = 1;     // 1 to 5: every "single", "2nd", "5th", "10th", "20th" sampling step
    qint16 ExportDecimals = 2;  // decimals of calibrated values, 2 to 5
};

LasExportSettings& lasExportSettings();

// Where an export shows its progress: the calling window's status line `lbexport`.
class LasExportStatus {
  public:
    virtual ~LasExportStatus() = default;
    virtual void clear() = 0;
    // Prints text with its top-left corner at (x, y) pixels of the status line.
    virtual void printAt(int x, int y, const QString& text) = 0;
};

struct LasExportOutcome {
    bool written = false;
    qint64 length = 0;  // bytes of the LAS file written
    QString path;       // the LAS file
    QString message;    // why nothing was written
    QString reason;     // for a LAS file refused or not written whole: why, in words
};

// The most rows one export writes.
inline constexpr int MaxLasExportRows = 200000;

// The LAS file of a run file: its path less the last three characters, followed by "LAS".
QString lasFileOf(const QString& runFilePath);

// The run each log of a merged file comes from, as the merge's history entries name it, the
// merged file's hole aside ("GAMMA_02"): element j - 1 for the j-th merged log (store log j + 2).
// None for a file that is not merged.
std::vector<QString> mergedRuns(const RunHoleHeader& hole, const RunHistoryRecord& history,
                                const LoadedLogStore& store);

// The run store log `log` of a merged file comes from, as `runs` (mergedRuns) names it; empty for
// a log no run gave (the depth, the speed, the current, the voltage, the marker) and for any log
// of another file.
QString runOfLog(const std::vector<QString>& runs, int log);

// Which of a merged file's logs are named by their run to read apart, of the logs `names` from
// the runs `runs` (in pairs; empty for a log no run gave): those whose name a log of another run
// among them has too, letter case aside and a blank, dot or colon taken as any other. The LAS
// export's curve titles and the printout's headings name them so.
std::vector<bool> namedByRun(const std::vector<QString>& names, const std::vector<QString>& runs);
// A log's name with its run besides: "GAMMA (GAM_02)".
QString nameWithRun(const QString& name, const QString& run);

// A Single as the decimal number it stands for (10.3f is 10.3, not 10.300000190734863): depths
// are kept in thousandths and typed in decimals, so the grid and the scans meet where they should.
double decimalOf(float value);

// Where an export of the loaded file starts and ends unless the operator says otherwise: at its
// shallowest and its deepest scan, each the decimal depth the file holds (decimalOf), so that the
// first and the last rows of the export lie on scans. The store holds at least one scan.
struct LasDepthRange {
    double start = 0.0;
    double stop = 0.0;
};
LasDepthRange lasFileDepths(const LoadedLogStore& store);

// Why an export cannot start at this depth, as typed or held: finer than the 4 decimals depths
// are written with ("Start depth must have at most 4 decimals"); empty when it can.
QString lasStartRefusal(double start);

// Writes the LAS file of runFilePath from the store's scans (in increasing depth), the hole
// header and the settings (taken as they stand when the call begins). Progress goes to status
// and the main screen's progress bar, and the call yields to the event loop as it works. `runs`
// names the runs of a merged file's logs (mergedRuns), whose names may repeat from run to run.
LasExportOutcome writeLasExport(const LasExportSettings& settings, const QString& runFilePath,
                                const LoadedLogStore& store, const RunHoleHeader& hole,
                                LasExportStatus& status, const std::vector<QString>& runs = {});

// The export of the loaded run file (`ExportFileName`) with the export settings; a written file's
// header also becomes the LAS header values of the LAS reader.
LasExportOutcome exportLASfile(LasExportStatus& status);
