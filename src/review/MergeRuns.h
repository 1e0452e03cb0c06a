#pragma once
// The merge page of the file manager, apart from its window: the merge list of a hole (one entry
// per log of each depth-sampled run), the ticks, the three parameter boxes the ticks fill, and the
// merge itself, which resamples each ticked log onto one regular depth grid of a new run file
// "<hole>_mergedlog_NN.trv" by linear interpolation.

#include <QString>

#include <vector>

struct MergeInputs;

// The merge list: entry r (1 to MergeRunCount) at element r - 1 of each vector.
struct MergeList {
    static constexpr int MaxEntries = 1000;

    qint16 MergeRunCount = 0;
    std::vector<QString> MergeRunFile;     // full path of the run file
    std::vector<QString> MergeRunLogs;     // the log's channel name, 20 characters as stored
    std::vector<qint16> MergeRunChannels;  // the log's channel in its run (2 to its Channels)
    std::vector<QString> MergeRunTool;     // the run's tool description, 40 characters as stored
    std::vector<QString> MergeRunFileId;   // between the first and second underscore of the name
    std::vector<qint16> MergeRunNumber;    // the two characters before the first "."
    std::vector<float> MergeRunMinDepth;   // shallower of the first and last scan depth
    std::vector<float> MergeRunMaxDepth;   // deeper of the two
    std::vector<float> MergeRunInterval;   // the run's sampling step, centimetres
    std::vector<qint16> MergeRunSelected;  // 1 ticked, 0 not

    void clear() { *this = MergeList{}; }
    int tickedCount() const;
};

MergeList& mergeList();

// Rebuilds the merge list from the run files "*.TRV" of folder whose name before the first
// underscore, trimmed, is hole (exact case): every channel after the speed of each depth-sampled
// run that is not itself a merged file, unticked, at most MaxEntries entries. A file whose header
// does not describe its scans, or that holds no whole scan, gives no entries.
void locateMergeRuns(const QString& folder, const QString& hole);

// The list's text of entry r (1-based): the log, tool, file id, run number, depths and interval
// with the list's tab marks between them.
QString mergeRowText(int r);

// The three parameter boxes as the ticks fill them.
struct MergeFields {
    QString mergeMINdepth;
    QString mergeMAXdepth;
    QString mergeinterval;
};

// With at least one entry ticked: the smallest minimum ("###0.0"), the largest maximum ("###0.0")
// and the smallest interval ("#0") of the ticked entries, and true. With none ticked the fields
// are left alone and false comes back.
bool SetMergeParameters(MergeFields& fields);

// The merge list with the boxes, as the merged file's header and blank scans take them.
MergeInputs mergeInputsOf(const MergeFields& fields);

struct MergeOutcome {
    bool written = false;
    QString path;           // the merged file
    qint64 length = 0;      // its length in bytes
    qint64 unstorable = 0;  // values too large for the file, left blank
};

// Writes the merged file of hole in folder from the ticked entries and the boxes: the next run
// number of "<hole>_mergedlog_*.trv", the header and blank scans, then each ticked log's values
// interpolated onto the grid: a grid depth at or between a run's scans, its first and last
// included, takes that run's value, and one outside them keeps the blank. Nothing is written when
// the next number is refused or the header and grid are refused (each says why). The loaded-log
// store holds the last ticked run afterwards.
MergeOutcome mergeTickedRuns(const QString& folder, const QString& hole, const MergeFields& fields);
