#pragma once
// The monitor trace: one sensor of an earlier run file, of the hole about to be logged or of
// another hole of the project, loaded whole before a run and drawn by the live display beside the
// live logs as a reference. The equipment window's Options tab chooses the run and the sensor
// (its lists are filled from the routines below); its Yes loads the trace.
//
// The trace's values are the sensor's values as every reader of run files gives them: divided by
// 100 in files above version 1.99, and -1 (MonitorNoData) where the file has no data by its one
// rule (datafiles/NoData.h: its null, an earlier conversion's, or a scan whose time step is not
// above 0). A value of -1 (a stored -100, or a mean of values) is held apart from that mark, as
// the loaded-log store holds a value apart from its null.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/ErrorTrap.h"

// The points of the trace, addressed as the live display addresses them: (1, i) the depth and
// (2, i) the value of point i, i = 1 to MaxPoints.
// The value of a point without data.
constexpr float MonitorNoData = -1.0f;

class MonitorPoints {
  public:
    static constexpr int MaxPoints = 20000;
    MonitorPoints() : v_(2 * MaxPoints, 0.0f) {}
    float& operator()(int element, int i) { return v_[index(element, i)]; }
    float operator()(int element, int i) const { return v_[index(element, i)]; }
    // The MaxPoints depths (element 1) or values (element 2) in a row, for a walk along them.
    const float* row(int element) const { return v_.data() + index(element, 1); }

  private:
    static size_t index(int element, int i) {
        if (element < 1 || element > 2 || i < 1 || i > MaxPoints)
            platform::raiseFault(platform::errSubscript);
        return size_t(element - 1) * MaxPoints + size_t(i - 1);
    }
    std::vector<float> v_;
};

struct MonitorTraceState {
    QString MonitorHole;         // the hole whose runs the run list shows
    QString MonitorFile;         // full path of the chosen run file; empty when none
    qint16 MonitorChannel = 0;   // the chosen sensor's channel in that file (2 to Channels)
    QString MonitorSensorName;   // its ChannelName, all 20 characters
    QString MonitorSensorUnits;  // its ChannelUnits, all 16 characters
    float MonitorOffset = 0.0f;  // its SensorOffset, centimetres
    float MonitorLeft = 0.0f;    // CpsMin and CpsMax: the ends of its display scale
    float MonitorRight = 0.0f;
    qint16 MonitorCount = 0;       // points in MonitorTrace; 0: no trace
    MonitorPoints MonitorTrace;    // in increasing depth after loading
    qint16 MonitorTrackWidth = 0;  // track width in the log picture's scale units; 0: no track
};

MonitorTraceState& monitorTraceState();

// ---- the run list

// One entry of the run list: its display text, the key the list is kept sorted on (ascending
// keys put the newest run first), and the run file's name, which travels beside the text so that a
// name holding ">" or "<" still opens its own file.
struct MonitorRunEntry {
    QString text;
    QString key;
    QString fileName;
};

// The entry of a run file named hole_identifier_rest (rest: the run number and ".trv"), last
// written at `modified`. The file name stands at the end of the text between ">" and "<", pushed
// out of the visible part by blanks.
MonitorRunEntry monitorRunEntry(const QString& fileName, const QDateTime& modified);

// The runs of `hole` in the project folder `folder`, newest first: the files named hole, "_",
// identifier, "_", rest, ".trv" (so "BH1" does not take the runs of "BH10"). Companion files
// (lithology, hole details, notes) and sonic runs, whose scans a trace cannot read, are left out.
std::vector<MonitorRunEntry> monitorRunEntries(const QString& folder, const QString& hole);

// The file name of a run-list entry (the text between ">" and "<").
QString monitorRunFileName(const QString& entryText);

// The other holes of the project: the hole of each run file of the folder (the text before its
// first "_"), once each, in the order of the folder's listing, without `currentHole`. Names
// without "_" have no hole.
QStringList monitorOtherHoles(const QString& folder, const QString& currentHole);

// ---- a chosen run

// A sensor of a run offered for the trace: its ChannelName (all 20 characters) and channel.
struct MonitorSensorEntry {
    QString name;
    int channel = 0;
};

// Reads the eight header records of the run file at `path` into the shared run-file records and
// gives its sensors (channels 2 to Channels; channel 1, the speed, is never offered) and the
// caption of its depth range ("No scans on this data file !" when it has none).
struct MonitorRunSensors {
    std::vector<MonitorSensorEntry> sensors;
    QString depthRange;
};
MonitorRunSensors readMonitorRunSensors(const QString& path);

// Reads header records 1 to 5 of `path` into the shared records and takes the name, units, offset
// and scale ends of `channel` into the monitor state.
void getMonitorSensorValues(const QString& path, int channel);

// ---- loading

// The smoothing length of a position of the window's "Log filtering" list: "None" 1, "Light" 3,
// "Medium" 7, "Strong" 15; no position 0 (no smoothing, like 1).
int monitorSmoothLength(int filterPosition);

// Centred moving average of `length` values over values[0 .. count-1], in place: every value with
// length \ 2 neighbours on both sides becomes the mean of those values as they were (held apart
// from -1), or -1 when any of them is -1; the values near the ends keep theirs. A length of 1 or
// less changes nothing.
void smoothMonitorValues(std::vector<float>& values, int length);

// Loads the trace of `channel` from MonitorFile: at most MaxPoints points of depth (the scan's
// depth plus the sensor's offset) and value, turned to increasing depth and smoothed over
// `SmoothLength` points. With no chosen file, or a file that has gone, the trace is left as it
// was. The main screen's progress bar shows the loading.
void LoadMonitorData(int channel, int SmoothLength);
