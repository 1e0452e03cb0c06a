#pragma once
// The loaded-log store: everything the program shows, edits, prints or exports of a recorded log
// comes from here. The run-file, LAS and Ruvo readers fill it; the review display draws its
// display copy; the log editor changes the current values. Its arrays are allocated once at
// their full size (80,000 scans of 20 logs), so a load never allocates.
//
// Logs are numbered 1 to 20 (log 1 the depth) and scans 1 to 80,000; the per-log tables hold log
// k at [k] (element 0 unused), the per-scan tables scan n at [n].

#include <QString>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

// An array allocated once, at its full size, for the whole life of the program: every copy of
// the store refers to the same storage, so loads never allocate and resetting the store's other
// state leaves the arrays alone (entries beyond `ScanCount` keep older contents anyway).
template <class T, size_t N, int Tag>
class ProgramArray {
  public:
    ProgramArray() : data_(storage()) {}
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& at(size_t i) { return data_[checked(i)]; }
    const T& at(size_t i) const { return data_[checked(i)]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + N; }
    static constexpr size_t size() { return N; }

  private:
    static size_t checked(size_t i) {
        if (i >= N) throw std::out_of_range("loaded-log store index");
        return i;
    }
    static T* storage() {
        static std::vector<T> array(N, T{});
        return array.data();
    }
    T* data_;
};

struct LoadedLogStore {
    static constexpr int MaxLogs = 20;
    static constexpr int MaxScans = 80000;
    static constexpr int MaxFormations = 50;

    template <class T>
    using PerLog = std::array<T, MaxLogs + 1>;
    template <class T>
    using PerFormation = std::array<T, MaxFormations + 1>;

    // Value kind 1: as read from the file; kind 2: the current value (calibrated for a calibrated
    // log; the editor changes it). One run of 80,000 scans per kind and log.
    static constexpr size_t Values = size_t(2) * MaxLogs * MaxScans;
    ProgramArray<float, Values, 1> LogData;
    ProgramArray<float, Values, 2> LogDataDisplay;

    qint32 ScanCount = 0;
    float LoadedNullValue = 0.0f;                         // a value equal to it means no data
    ProgramArray<qint32, MaxScans + 1, 3> ScanTimeSteps;  // 0.0001 s
    ProgramArray<float, MaxScans + 1, 4> ScanTimes;       // seconds
    // File position, counted from 1, of each scan's channel 1 (its offset plus 9): where the
    // editor writes changed values back.
    ProgramArray<qint32, MaxScans + 1, 5> ScanFilePos;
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
    qint32 FileSize = 0;
    QString FileOrigin;
    QString FileVersion;
    bool FileLoaded = false;
    float FileDepthMin = 0.0f;
    float FileDepthMax = 0.0f;
    float FileStep = 0.0f;
    QString FileUnits;  // the depth unit's letter
    float FileNullMark = 0.0f;

    // The lithology of the current hole.
    qint16 LithCount = 0;
    PerFormation<float> LithTop{}, LithBottom{};
    PerFormation<QString> LithName;  // 30 characters as stored
    // Width in pixels of the lithology track of the review and of the live display: 75 when the
    // hole has a lithology file, else 0.
    qint32 DisplayLithCount = 0;
    qint32 AcqLithCount = 0;

    // Where value `kind` of `log` for scan 1 begins; scan n follows at n - 1.
    static size_t valueIndex(int kind, int log, int scan) {
        return (size_t(kind - 1) * MaxLogs + size_t(log - 1)) * MaxScans + size_t(scan - 1);
    }
    float& logData(int kind, int log, int scan) { return LogData.at(valueIndex(kind, log, scan)); }
    float logData(int kind, int log, int scan) const {
        return LogData.at(valueIndex(kind, log, scan));
    }
    float& logDataDisplay(int kind, int log, int scan) {
        return LogDataDisplay.at(valueIndex(kind, log, scan));
    }
    float logDataDisplay(int kind, int log, int scan) const {
        return LogDataDisplay.at(valueIndex(kind, log, scan));
    }
};

LoadedLogStore& loadedLogStore();
