#pragma once
// The loaded-log store: everything the program shows, edits, prints or exports of a recorded log
// comes from here. The run-file, LAS and Ruvo readers fill it; the review display draws its
// display copy; the log editor changes the current values. Its arrays are allocated once at
// their full size (80,000 scans of 20 logs), so a load never allocates.
//
// Logs are numbered 1 to 20 (log 1 the depth) and scans 1 to 80,000; the per-log tables give log
// k as (k) and the per-scan tables scan n as (n). A number out of range is a subscript fault.

#include <QString>

#include <array>
#include <cmath>
#include <cstddef>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/FeetAndMetres.h"
#include "core/Settings.h"
#include "platform/OneBased.h"

// An array allocated once, at its full size, for the whole life of the program: every copy of
// the store refers to the same storage, so loads never allocate and resetting the store's other
// state leaves the arrays alone (entries beyond `ScanCount` keep older contents anyway).
template <class T, size_t N, int Tag>
class ProgramArray {
  public:
    ProgramArray() : data_(storage()) {}
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + N; }
    static constexpr size_t size() { return N; }

  private:
    // Aligned to the processor's cache lines, so a load fills whole lines of a log's column.
    static T* storage() {
        static T* array = new (std::align_val_t{64}) T[N]{};
        return array;
    }
    T* data_;
};

// A per-scan table of the store: scan n as (n), 1 to N, checked. `data()` gives the scans in
// order (scan n at data()[n - 1]) for the loader, which fills and turns over a whole run's scans
// at a time over a range it has checked once.
template <class T, int N, int Tag>
class ScanTable {
  public:
    T& operator()(int scan) {
        platform::checkIndex(scan, 1, N);
        return cells_[size_t(scan - 1)];
    }
    const T& operator()(int scan) const {
        platform::checkIndex(scan, 1, N);
        return cells_[size_t(scan - 1)];
    }
    T* data() { return cells_.data(); }
    const T* data() const { return cells_.data(); }
    static constexpr int size() { return N; }

  private:
    ProgramArray<T, size_t(N), Tag> cells_;
};

// The kind of file the store was loaded from: none yet, a run file, a LAS file or a Ruvo file.
enum class LoadedFileOrigin { None, Tarvik, LAS, Corvan };
// As the log details name it: "", "Tarvik", "LAS", "CORVAN".
QString loadedFileOriginText(LoadedFileOrigin origin);
// A loaded file's depth unit as a depth column names it: "Metres", "Feet", or "???" for a unit
// its reader could not tell (as the file details say it), never metres by default.
QString depthColumnUnits(const std::optional<DepthUnits>& units);

struct LoadedLogStore {
    static constexpr int MaxLogs = 20;
    static constexpr int MaxScans = 80000;
    static constexpr int MaxFormations = 50;

    template <class T>
    using PerLog = OneBased<T, MaxLogs>;
    template <class T>
    using PerFormation = OneBased<T, MaxFormations>;

    // `LogData` holds two kinds of value of each log and scan: kind 1 the value as read from the
    // file, kind 2 the current value (the calibrated value of a calibrated log; the log editor
    // changes it). `LogDataDisplay`, of the same shape, is the copy the review display draws and
    // the per-log settings window smooths. Each kind of each log is one column of 80,000 scans,
    // reached through the functions below.
    static constexpr size_t Values = size_t(2) * MaxLogs * MaxScans;

    qint32 ScanCount = 0;
    // A value equal to it means no data, and nothing else: a run file's values that would equal
    // it are held apart from it (datafiles/NoData.h).
    float LoadedNullValue = 0.0f;
    ScanTable<qint32, MaxScans, 3> ScanTimeSteps;  // 0.0001 s
    ScanTable<float, MaxScans, 4> ScanTimes;       // seconds
    // File position, counted from 1, of each scan's channel 1 (its offset plus 9): where the
    // editor writes changed values back.
    ScanTable<qint32, MaxScans, 5> ScanFilePos;
    float FileTimeStart = 0.0f;
    float FileTimeEnd = 0.0f;

    // The channel table of the loaded logs (the callers fill all but ChanCount).
    qint16 ChanCount = 0;
    PerLog<QString> ChanName, ChanTitle, ChanUnits;
    PerLog<bool> ChanCalibrated{}, ChanShowCalibrated{};
    PerLog<float> ChanRawMin{}, ChanRawMax{}, ChanCalMin{}, ChanCalMax{};
    PerLog<float> ChanScaleLeft{}, ChanScaleRight{}, ChanUncalLeft{}, ChanUncalRight{};
    PerLog<float> ChanCalLeft{}, ChanCalRight{};
    PerLog<float> ChanOffset{};  // metres

    // The reviewed file, set by the callers.
    QString ReviewFile;
    // The reviewed file's full path (ReviewFile is its name alone).
    QString ReviewFilePath;
    // The casing depth as the review's header shows it ("Str" form: a leading blank when positive).
    QString FileCasingText;
    qint32 FileSize = 0;
    LoadedFileOrigin FileOrigin = LoadedFileOrigin::None;
    QString FileVersion;
    bool FileLoaded = false;
    float FileDepthMin = 0.0f;
    float FileDepthMax = 0.0f;
    float FileStep = 0.0f;
    std::optional<DepthUnits> FileUnits;  // as the file names its depth unit; none: unknown
    float FileNullMark = 0.0f;
    // The tool code and channel count of the run file whose scans the store holds, as its loader
    // found them; blank and 0 once the scans of any other kind of file are loaded. Kept apart
    // from the shared run records, which every look at another run file's header rewrites.
    QString LoadedRunTool;
    qint16 LoadedRunChannels = 0;
    // Logs of the loaded file past those the store holds (a LAS file's curves past the 20th), as
    // its loader found them: none are loaded, and the details say how many.
    qint32 LogsNotLoaded = 0;

    // Log k's sensor offset in the loaded file's depth unit, where its values lie below the scans'
    // depths: ChanOffset in feet for a file in feet.
    double chanOffsetInFileUnit(int k) const {
        const double offset = ChanOffset(k);
        return FileUnits == DepthUnits::Feet ? offset / MetresPerFoot : offset;
    }

    // The lithology of the current hole.
    qint16 LithCount = 0;
    PerFormation<float> LithTop{}, LithBottom{};
    PerFormation<QString> LithName;  // 30 characters as stored
    // Formation i (from 1) has rows to stand on: both its depths are numbers. One that has not (a
    // damaged file) states no stretch of the hole, and every view of the logs leaves it out, its
    // box and its name. An end typed above the start is drawn as it was entered.
    bool lithHasDepths(int i) const {
        return !std::isnan(LithTop(i)) && !std::isnan(LithBottom(i));
    }
    // Width in pixels of the lithology track of the review display: 75 when the hole has a
    // lithology file, else 0. The live display's is the live display table's `AcqLithWidth`.
    qint32 DisplayLithCount = 0;

    // LogData(kind, log, scan) and LogDataDisplay(kind, log, scan); an index out of range throws.
    float logData(int kind, int log, int scan) const {
        return logDataColumn(kind, log)[scanIndex(scan)];
    }
    float logDataDisplay(int kind, int log, int scan) const {
        return logDataDisplayColumn(kind, log)[scanIndex(scan)];
    }
    // One kind of one log, to read many scans: scan n at [n - 1], 80,000 scans. It stays valid
    // until the store next changes.
    const float* logDataColumn(int kind, int log) const;
    const float* logDataDisplayColumn(int kind, int log) const;

    // Changes. The display copy keeps what it showed until it is changed itself or a load
    // rewrites it, and a change of the values as read leaves the current values as they were.
    void setLogData(int kind, int log, int scan, float value) {
        changeLogData(kind, log)[scanIndex(scan)] = value;
    }
    // The column of one kind of one log, to change many scans (laid out as logDataColumn's).
    float* changeLogData(int kind, int log);
    float* changeLogDataDisplay(int kind, int log);

    // For the readers that fill the store, which rewrite every loaded scan of every log they load:
    // the reader writes each log's values as read into loadLogData(1, log), and its current values
    // into loadLogData(2, log) or, when they are the values as read, says so with
    // currentIsAsRead(log). Last, displayFollowsLogData() makes the display copy of every log
    // show LogData. Nothing is copied until something is changed.
    float* loadLogData(int kind, int log);
    void currentIsAsRead(int log);
    void displayFollowsLogData();

  private:
    static size_t scanIndex(int scan) {
        if (scan < 1 || scan > MaxScans) throw std::out_of_range("loaded-log store scan");
        return size_t(scan - 1);
    }
    // Where the column of `kind` and `log` begins in the cells; throws for a kind or log out of
    // range.
    static size_t columnIndex(int kind, int log);

    ProgramArray<float, Values, 1> logDataCells_;
    ProgramArray<float, Values, 2> displayCells_;
    // A column shared with another reads that column's cells until it is first changed: the
    // current values of log k those as read when currentAsRead_(k); the display copy of kind and
    // log LogData's when displayShared_(kind)(log).
    PerLog<bool> currentAsRead_{};
    OneBased<PerLog<bool>, 2> displayShared_{};
};

LoadedLogStore& loadedLogStore();
