#pragma once
// The parts of a merged run file that do not depend on the source data: its eight header records
// (the speed channel and one channel per ticked run, on a regular depth grid in metres) and one
// blank scan per grid depth, which the merge command then fills with each run's values.

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class BinaryFile;
}
struct ScanTrailer;

// What the file manager's merge page holds: the texts of its boxes `mergeMINdepth` and
// `mergeMAXdepth` (metres) and `mergeinterval` (centimetres), each read as the number it starts
// with, and the merge list. Entry i of the list is element i - 1 of each vector.
struct MergeInputs {
    QString mergeMINdepth;
    QString mergeMAXdepth;
    QString mergeinterval;
    qint16 MergeRunCount = 0;
    std::vector<QString> MergeRunFile;     // path of each listed run
    std::vector<qint16> MergeRunSelected;  // 1 when ticked
    std::vector<qint16> MergeRunChannels;  // the chosen channel of each run (1 to its Channels)
    std::vector<QString> MergeRunLogs;     // text naming the chosen log, for the history
};

// The merge page's depth grid in the merged file's units: depths in thousandths of a metre, the
// scan count. Depths and times are worked in 64 bits and checked against their 32-bit fields.
struct MergeGrid {
    qint64 first = 0;      // depth of scan 1
    qint64 increment = 0;  // depth step from scan to scan
    qint64 scans = 0;      // (bottom - top) x 100 / step, rounded, + 1
};

// The grid of the merge page, or nothing, after a message naming the limit, when a box does not
// begin with a number the file can hold, the step is not above 0 or is below the file's
// thousandth of a metre, the bottom depth is above the top (no grid to fill), or the scan count, a
// depth or the last elapsed time does not fit its field, or there are more scans than a loaded
// log holds.
std::optional<MergeGrid> mergeGridOf(const MergeInputs& merge);

// Writes scans 1 to grid.scans of blank data at offset dataStart of an open file: each holds its
// grid depth, time step 0.5 s, speed 1.00, nullValue in channels 2 to `channels` and the trailer
// with the elapsed time 0.5 s x n. The scans go out in blocks of bounded size, so memory stays
// the same whatever the grid.
void writeBlankMergeScans(platform::BinaryFile& file, qint64 dataStart, const MergeGrid& grid,
                          int channels, qint32 nullValue, const ScanTrailer& trailer);

// Fills the shared run-file records with the header of a new merged file at mergedPath from the
// ticked runs. Returns false, with a message and nothing changed on disk, when no run or more runs
// than a run file's channels hold are ticked, when the depth grid is refused (mergeGridOf), when
// a ticked run cannot be read, or when anything holds mergedPath (a file, a link, a folder) or
// its folder takes no new file.
bool mergeHeaderRecords(const MergeInputs& merge, const QString& mergedPath);

// mergeHeaderRecords, then writes those header records as a new file at mergedPath.
bool merge_setupfileheader(const MergeInputs& merge, const QString& mergedPath);

// Appends one blank scan per grid depth from the top to the bottom depth: time step 0.5 s, speed
// 1.00, the null value in every other channel. Returns false, with a message and no scan written,
// for a grid mergeGridOf refuses; a merged file that then holds only its header is removed, so a
// refused merge leaves no file behind.
bool setupblankmergedata(const MergeInputs& merge, const QString& mergedPath);
