#pragma once
// The splice page of the file manager, apart from its window: the runs of a hole with their tools,
// the choice of two runs and how their depth ranges overlap, the two runs' scans held for the
// plot, the splice points and the segments they give, the procedure text, and the writing of the
// spliced run with its blended joins. Run 1 is the first run chosen, run 2 the second.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "datafiles/NoData.h"
#include "datafiles/RunFileRecords.h"
#include "platform/OneBased.h"

struct SpliceState {
    static constexpr int MaxRuns = 1000;
    static constexpr int MaxScans = 80000;
    static constexpr int MaxChannels = 20;

    // ---- run table of the chosen hole; entry r at element r - 1
    qint16 HoleRunCount = 0;
    std::vector<QString> HoleRunFile;      // full path
    std::vector<QString> HoleRunTool;      // the tool's description, 40 characters as stored
    std::vector<float> HoleRunStep;        // SamplingStep
    std::vector<float> RunTopDepth;        // shallower of the first and last scan depth
    std::vector<float> RunBottomDepth;     // deeper of the two
    std::vector<RunFileKind> HoleRunKind;  // as FileKind says
    std::vector<QString> HoleRunUnits;     // DepthUnits, as stored

    // Tool list: each description once, in order of first appearance, with its runs.
    struct ToolLine {
        QString description;  // as stored (the line's key)
        int runs = 0;
        QString text() const { return description.trimmed() + " (" + QString::number(runs) + ")"; }
    };
    std::vector<ToolLine> tools;

    // Run list lines: text (with "[" format codes), date key and run-table entry.
    struct RunLine {
        QString text;
        QString sortKey;
        int entry = 0;
    };
    std::vector<RunLine> runLines;
    // The depth unit of the listed runs' start and end depths, as the list's headings name it:
    // "m" or "ft"; empty when runs of both are listed, each line then naming its own.
    QString runListUnit = QStringLiteral("m");

    // ---- selection and overlap
    qint16 SpliceRunCount = 0;
    OneBased<int, 2> SpliceSelection{{-1, -1}};  // (1), (2): run-list line indexes
    qint16 SpliceRunA = 0;
    qint16 SpliceRunB = 0;
    qint16 SpliceOverlap = 0;   // 1 run 2 wholly below run 1; 2 run 1 wholly below run 2
    qint16 SpliceOverlapB = 0;  // 1 run 1 within run 2; 2 run 2 within run 1
    qint16 SpliceOverlapA = 0;  // 1 run 1 the upper of a partial overlap; 2 run 2
    float overlapLength = 0.0f;
    // The two runs' depths are in different units, or one's unit is neither "Metres" nor "Feet":
    // there is no overlap to tell and no splice.
    bool unitsDiffer = false;

    // ---- the two runs' scans (run 1 and 2), in increasing depth: column 1 the depth as stored,
    // column k (2 to SpliceChannel + 1) channel k as stored, scan n at [n - 1]
    OneBased<OneBased<std::vector<qint32>, MaxChannels>, 2> SpliceData;
    OneBased<std::vector<qint32>, 2> SpliceSteps;  // each scan's time step, in the same order
    OneBased<qint32, 2> SpliceScans{};
    OneBased<bool, 2> reversed{};  // the run's file holds its scans deepest first
    OneBased<bool, 2> inFeet{};    // the run's depths are thousandths of a foot
    qint16 SpliceChannel = 0;
    // Scale ends of data channel i (1 to SpliceChannel), the run's channel i + 1.
    OneBased<float, MaxChannels> SpliceScaleLeft{}, SpliceScaleRight{};
    // Each run's no data as its own header marks it (isNoData, datafiles/NoData.h): its
    // NullValue, in a run converted from a Ruvo log earlier a second Long, and every channel of a
    // scan without a time step. Runs of other nulls are spliced alike: the spliced file holds its
    // own null there, and no value as it.
    OneBased<RunFileNoData, 2> runNoData{};
    bool noData(int run, qint32 stored, qint32 timeStep) const {
        return isNoData(stored, timeStep, runNoData(run));
    }
    // Stored values are hundredths of the reading in files of version 2 on; the plot's scale
    // ends are readings.
    OneBased<float, 2> valueScale{{1.0f, 1.0f}};

    // ---- plot and splice points
    float SpliceTop = 0.0f;
    float SpliceBottom = 100.0f;
    float SplicePointDepth = 0.0f;
    float SpliceOffset = 1.0f;
    float SpliceMarkerDepth = 0.0f;                    // y of the marker line in plot units
    OneBased<float, 2> SplicePointsA{{-1.0f, -1.0f}};  // points 1 and 2; -1 not set
    OneBased<float, 2> SplicePointsB{{0.0f, 0.0f}};    // the run above each point
    qint16 SpliceUpperRun = 1;
    // Segments 1 to 3.
    OneBased<qint16, 3> SegRun{};
    OneBased<qint32, 3> SegStartScan{}, SegEndScan{};
    OneBased<float, 3> SegStartDepth{}, SegEndDepth{};
    // Published by the plot: each data channel's track.
    OneBased<float, MaxChannels> SpliceTrackLeft{}, SpliceTrackWidth{};
    bool SpliceReload = true;
    QString SpliceFileName;

    void clearPoints() {
        SplicePointsA = {{-1.0f, -1.0f}};
        SplicePointsB = {{0.0f, 0.0f}};
    }
    // Scan s (depth order) of a run as its place in the run's file.
    qint32 fileScan(int run, qint32 s) const {
        return reversed(run) ? SpliceScans(run) - s + 1 : s;
    }
    int entryOf(int run) const { return run == 1 ? SpliceRunA : SpliceRunB; }
};

SpliceState& spliceState();

// Builds the run table of hole (exact case, before the first underscore of the names) from the
// run files "*.TRV" of folder, at most 1000, and the tool list.
void LocateDrillHoleRuns(const QString& folder, const QString& hole);

// Reads each run's step and depth range and builds the run list (the runs of kind "SPLICED" left
// out when onlyOriginal) with the unit of its depths; the selection is forgotten, and so is the
// splice of the runs chosen before (its runs, plot, points, segments and file).
void ShowRunDetails(bool onlyOriginal);

// The run-list line at index i clicked: toggles the selection, forgets the splice points, the
// segments and the chosen output file, and with two runs chosen classifies their overlap; two runs
// logged in different depth units are not compared (unitsDiffer).
void selectRunLine(int i);

// The overlap text for the panel and whether it is bold; empty with fewer than two runs. The
// overlap is told in the runs' depth unit; runs in different depth units, or a run whose unit is
// neither "Metres" nor "Feet" ("Depth units not Metres or Feet: no splice"), get the reason they
// are not spliced.
QString overlapText(bool& bold);

// The plotted depth range: both runs whole (complete), the overlap or the gap widened by 15 %
// at each end (overlap), else 0 to 100.
void GetSpliceDepthLimits(bool complete, bool overlap);

// The grid interval of a plotted span: the first of 1, 5, 10, 20, 50, 100, 200 that gives at most
// 10 lines, else 200.
float spliceGridInterval(float span);

// Loads the scans of a run file into slot run (1 or 2). False, after a message, for a file the
// run-file check refuses, one with more scans than a slot holds, one whose depth unit is neither
// "Metres" nor "Feet", or a second run whose channels or depth units differ from the first's.
bool LoadSpliceData(const QString& path, int run);

// The segments of the spliced log from the splice points (nothing while point 1 is not above 0).
void deriveSpliceSegments();

// "Set ": a splice point at the marker (y in plot units of a plot `height` high), or, for runs
// that do not overlap, at the bottom of the upper run. Returns whether a point was taken.
bool setSplicePoint(float height);

// "Swap log selection": the run the next splice point takes above it.
void swapUpperRun();

// A click at y on a plot `height` high: left zooms in, right zooms out. False when the plot has
// no span.
bool zoomSplice(int button, float y, float height);

// The lines of the splice procedure (segments, new file, header, averaging); chooses the output
// file when none is chosen yet. avg is 1, 3, 5, 7 or 0 (none chosen). False when no run number
// is free.
struct ProcedureLine {
    QString text;
    bool bold = false;
    int marker = 0;    // 1 or 2: the run whose marker follows the line
    int element = 0;   // which of that run's markers: 1 to 3 the segments, 4 the header
    QString end = {};  // printed after the marker, ending the line
};
bool spliceProcedure(bool headerFromFirst, int avg, std::vector<ProcedureLine>& lines);

// Writes the spliced run to SpliceFileName and blends the joins; the progress lines printed.
// Nothing comes back, after a message and with every file left as it was, when either run's file
// no longer passes the run-file check or the two no longer hold the same channels.
struct SpliceInputs {
    bool headerFromFirst = true;
    int avg = 3;
    QString loggingDate;  // the setup window's date and weekday captions
    QString loggingDay;
    QDateTime now;
};
QStringList writeSplicedRun(const SpliceInputs& in);

// The details of the two chosen runs, line by line (bold lines marked); marker 1 or 2 follows
// the " Run " heading of each run.
std::vector<ProcedureLine> LoadRunDetails();

// Whether the two chosen runs' tool serial numbers, trimmed, are equal.
void CheckSerialNumbers(bool& same);

// Blends the scans around each splice point of the spliced run written at `path` (the file the
// splice writes before it takes its name), n scans averaged.
void AverageSplicePoints(int n, const QString& path);
