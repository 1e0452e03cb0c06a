#pragma once
// The parts of a merged run file that do not depend on the source data: its eight header records
// (the speed channel and one channel per ticked run, on a regular depth grid in metres) and one
// blank scan per grid depth, which the merge command then fills with each run's values.

#include <QString>

#include <vector>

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

// Writes the header records of a new merged file at mergedPath from the ticked runs. Returns
// false, with a message and nothing written, when no run or more runs than a run file's channels
// hold are ticked, when the step is not above 0, or when the file already holds data.
bool merge_setupfileheader(const MergeInputs& merge, const QString& mergedPath);

// Appends one blank scan per grid depth from the top to the bottom depth: time step 0.5 s, speed
// 1.00, the null value in every other channel. Returns false, with a message, for a step that is
// not above 0.
bool setupblankmergedata(const MergeInputs& merge, const QString& mergedPath);
