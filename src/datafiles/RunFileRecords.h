#pragma once
// The records of a run file (extension .trv): eight header records of fixed size from offset 0,
// then one scan record per recorded scan from `DataStart` (26188) to the end of the file.
//
//   record 1  RunFileHeader         0     128
//   record 2  RunHoleHeader         128   1024
//   record 3  RunWinchRecord        1152  512
//   record 4  RunToolRecord         1664  1500
//   record 5  RunCalibrationRecord  3164  12000
//   record 6  PrintSettingsRecord   15164 2000
//   record 7  RunHistoryRecord      17164 5024
//   record 8  RunNotesRecord        22188 4000
//
// Each record is read and written whole, field by field, little-endian: its fields are listed
// once, in `fields`, the one list the record codec (platform/RecordLayout.h) writes, reads and
// checks byte for byte. Arrays per channel hold
// channels 1 to 20 at index [c - 1]; arrays by channel and point (or coefficient) are held as
// [c - 1][p - 1] and stored with the channel varying fastest. Flags are Integers 0 or -1.
//
// The program keeps one instance of each header record, shared by every reader and writer of run
// files (`runFileRecords()`): a writer sets the fields it names and writes the record whole, so a
// field it leaves alone carries what the instance held before.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/FixedText.h"
#include "platform/OneBased.h"

namespace runfile {

constexpr int FileHeaderSize = 128;
constexpr int HoleHeaderSize = 1024;
constexpr int WinchRecordSize = 512;
constexpr int ToolRecordSize = 1500;
constexpr int CalibrationRecordSize = 12000;
constexpr int PrintSettingsSize = 2000;
constexpr int PrintLogSize = 80;
constexpr int HistoryRecordSize = 5024;
constexpr int HistoryEntrySize = 100;
constexpr int NotesRecordSize = 4000;
constexpr int TrailerSize = 20;

constexpr int HoleHeaderOffset = 128;
constexpr int WinchRecordOffset = 1152;
constexpr int ToolRecordOffset = 1664;
constexpr int CalibrationOffset = 3164;
constexpr int PrintSettingsOffset = 15164;
constexpr int HistoryOffset = 17164;
constexpr int NotesOffset = 22188;
constexpr int DataStart = 26188;

// Channels a record describes (speed and 19 sensors) and history entries.
constexpr int MaxChannels = 20;
constexpr int MaxHistoryEntries = 50;
// A run logs at most the speed and 15 sensors: the reader's logs (channels plus depth and the
// three trailer logs), the live rings (channels plus depth, time and the aux value) and a merge
// all hold that many.
constexpr int MaxRunChannels = 16;
constexpr int MaxRunSensors = MaxRunChannels - 1;

// The format version this program writes: values of sensor channels are stored times 100.
constexpr qint16 WriterVersionMajor = 2;
constexpr qint16 WriterVersionMinor = 31;

// A scan's depth is stored in thousandths of the file's depth unit. Every writer of this program
// stores a depth from ShallowestStoredDepth to DeepestStoredDepth (about 2147 km of either unit)
// and never the Long's top, NoScanDepth: a scan stored there (as this program once stored a scan
// whose depth was no number) is no scan, which the loaded-log store and the monitor trace leave
// out. Readers of run files once skipped every scan stored at 2,000,000 or more, which lost the
// scans of a run deeper than 2000 ft or 2000 m; those depths are read as any other.
constexpr qint32 NoScanDepth = 2147483647;
constexpr qint32 DeepestStoredDepth = NoScanDepth - 1;
constexpr qint32 ShallowestStoredDepth = -DeepestStoredDepth;

}  // namespace runfile

template <class T>
using ChannelArray = std::array<T, runfile::MaxChannels>;
template <class T>
using ChannelGrid = std::array<std::array<T, runfile::MaxChannels>, runfile::MaxChannels>;

// Record 1.
struct RunFileHeader {
    FixedText<6> Signature;
    FixedText<10> ToolMode;
    qint16 HeaderLength = 0;
    qint16 VersionMajor = 0;
    qint16 VersionMinor = 0;
    FixedText<12> InterfaceName;
    FixedText<12> InterfaceFirmware;
    FixedText<12> ToolFirmware;
    FixedText<6> Spare1;
    qint16 DataStart = 0;
    std::array<qint16, 7> RecordLengths{};
    qint32 ScanLength = 0;
    qint16 ReadOnly = 0;
    qint16 TrailerLength = 0;
    qint16 SpareInteger = 0;
    FixedText<38> Spare2;

    // VersionMajor + VersionMinor / 100.
    float version() const { return float(VersionMajor) + float(VersionMinor) * 0.01f; }

    static constexpr int Size = runfile::FileHeaderSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.Signature);
        io(6, r.ToolMode);
        io(16, r.HeaderLength);
        io(18, r.VersionMajor);
        io(20, r.VersionMinor);
        io(22, r.InterfaceName);
        io(34, r.InterfaceFirmware);
        io(46, r.ToolFirmware);
        io(58, r.Spare1);
        io(64, r.DataStart);
        io.array(66, r.RecordLengths);
        io(80, r.ScanLength);
        io(84, r.ReadOnly);
        io(86, r.TrailerLength);
        io(88, r.SpareInteger);
        io(90, r.Spare2);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const RunFileHeader&) const = default;
};

// How a run file came about, as its hole header's `FileKind` says.
enum class RunFileKind { Original, Spliced, Merged, OldRuvo, Other };

// The word `FileKind` keeps for a kind: "ORIGINAL", "SPLICED", "MERGED", "OLD RUVO" (blank-padded
// in the file). `Other` has none: no writer sets it, it only stands for a word read.
QString runFileKindField(RunFileKind kind);
// The kind a `FileKind` word names (outer blanks aside, exact case); any other word is `Other`.
RunFileKind runFileKindOfField(const QString& field);

// The mode a tool runs in, as a tool's `ModeName` and a run file's `ToolMode` name it: a
// pulse-counting tool or a multiplexed one; a merged file's header names no tool's mode but
// `Merged`.
enum class ToolModeKind { Pulse, Mux, Merged, Other };

// The word for a mode: "PULSE", "MUX", "MERGED" (blank-padded in a file). `Other` has none: no
// writer sets it, it only stands for a word read.
QString toolModeField(ToolModeKind mode);
// The mode a word names (outer blanks aside, exact case: "mux" is `Other`); any other word is
// `Other`.
ToolModeKind toolModeOfField(const QString& field);

// Record 2.
struct RunHoleHeader {
    FixedText<10> HoleID;
    FixedText<20> HoleName;
    FixedText<30> Company;
    FixedText<30> Area;
    FixedText<10> Loggingday;
    FixedText<12> Loggingdate;
    FixedText<10> LoggingTime;
    FixedText<6> SamplingMethod;
    float SamplingStep = 0.0f;
    FixedText<6> DepthUnits;
    qint16 NullValue = 0;
    FixedText<30> Contractor;
    FixedText<30> Prospect;
    FixedText<30> Operator;
    float PermanentDatum = 0.0f;
    float CollarElevation = 0.0f;
    FixedText<30> HoleCoordinates;
    float HoleDiameter = 0.0f;
    float DrillerDepth = 0.0f;
    FixedText<20> CasingType;
    float CasingDepth = 0.0f;
    float CasingDiameter = 0.0f;
    float CasingThickness = 0.0f;
    FixedText<20> FluidType;
    float FluidLevel = 0.0f;
    FixedText<10> FileKind;
    FixedText<10> ToolType;
    qint16 SonicSamples = 0;
    qint16 WaveformCount = 0;
    qint16 SpareInteger = 0;  // a sonic run writes 2
    float Declination = 0.0f;
    float HoleAzimuth = 0.0f;
    float HoleInclination = 0.0f;
    FixedText<454> Spare1;
    FixedText<100> SystemVersion;
    FixedText<50> SystemMemory;
    FixedText<50> Spare2;

    static constexpr int Size = runfile::HoleHeaderSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.HoleID);
        io(10, r.HoleName);
        io(30, r.Company);
        io(60, r.Area);
        io(90, r.Loggingday);
        io(100, r.Loggingdate);
        io(112, r.LoggingTime);
        io(122, r.SamplingMethod);
        io(128, r.SamplingStep);
        io(132, r.DepthUnits);
        io(138, r.NullValue);
        io(140, r.Contractor);
        io(170, r.Prospect);
        io(200, r.Operator);
        io(230, r.PermanentDatum);
        io(234, r.CollarElevation);
        io(238, r.HoleCoordinates);
        io(268, r.HoleDiameter);
        io(272, r.DrillerDepth);
        io(276, r.CasingType);
        io(296, r.CasingDepth);
        io(300, r.CasingDiameter);
        io(304, r.CasingThickness);
        io(308, r.FluidType);
        io(328, r.FluidLevel);
        io(332, r.FileKind);
        io(342, r.ToolType);
        io(352, r.SonicSamples);
        io(354, r.WaveformCount);
        io(356, r.SpareInteger);
        io(358, r.Declination);
        io(362, r.HoleAzimuth);
        io(366, r.HoleInclination);
        io(370, r.Spare1);
        io(824, r.SystemVersion);
        io(924, r.SystemMemory);
        io(974, r.Spare2);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const RunHoleHeader&) const = default;
};

// Record 3: the winch of the run.
struct RunWinchRecord {
    FixedText<8> WinchID;
    FixedText<40> Description;
    FixedText<20> SerialNumber;
    qint16 WinchType = 0;
    qint16 CableLength = 0;
    double DepthFactor = 0.0;
    FixedText<432> Spare;

    static constexpr int Size = runfile::WinchRecordSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.WinchID);
        io(8, r.Description);
        io(48, r.SerialNumber);
        io(68, r.WinchType);
        io(70, r.CableLength);
        io(72, r.DepthFactor);
        io(80, r.Spare);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const RunWinchRecord&) const = default;
};

// Record 4: the logged mode of the tool. Channel 1 is the speed, channel c >= 2 sensor c - 1.
struct RunToolRecord {
    FixedText<8> ToolID;
    FixedText<40> Description;
    FixedText<20> SerialNumber;
    float ToolLength = 0.0f;
    qint16 Mode = 0;
    FixedText<12> FileIdentifier;
    FixedText<10> Spare1;
    qint16 Channels = 0;
    ChannelArray<FixedText<20>> ChannelName{};
    ChannelArray<FixedText<16>> ChannelUnits{};
    ChannelArray<float> SensorOffset{};
    ChannelArray<float> CpsMin{};
    ChannelArray<float> CpsMax{};
    ChannelArray<float> CalMin{};
    ChannelArray<float> CalMax{};
    FixedText<20> Spare2;
    FixedText<10> Spare3;
    qint16 BridleFlag = 0;
    float BridleLength = 0.0f;
    qint16 BridleOffsetFlag = 0;
    ChannelArray<qint16> EditedScans{};
    qint16 CaliperArm = 0;
    FixedText<202> Spare4;

    static constexpr int Size = runfile::ToolRecordSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.ToolID);
        io(8, r.Description);
        io(48, r.SerialNumber);
        io(68, r.ToolLength);
        io(72, r.Mode);
        io(74, r.FileIdentifier);
        io(86, r.Spare1);
        io(96, r.Channels);
        io.array(98, r.ChannelName);
        io.array(498, r.ChannelUnits);
        io.array(818, r.SensorOffset);
        io.array(898, r.CpsMin);
        io.array(978, r.CpsMax);
        io.array(1058, r.CalMin);
        io.array(1138, r.CalMax);
        io(1218, r.Spare2);
        io(1238, r.Spare3);
        io(1248, r.BridleFlag);
        io(1250, r.BridleLength);
        io(1254, r.BridleOffsetFlag);
        io.array(1256, r.EditedScans);
        io(1296, r.CaliperArm);
        io(1298, r.Spare4);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const RunToolRecord&) const = default;
};

// Record 5: the calibration of each channel. The fields ending in AtLogging keep the calibration
// the log was recorded with; the log editor changes only the field before each.
struct RunCalibrationRecord {
    ChannelArray<FixedText<10>> CalSource{};
    ChannelArray<FixedText<20>> CalType{};
    ChannelArray<FixedText<20>> CalReference{};
    ChannelArray<FixedText<20>> CalReferenceAtLogging{};
    ChannelArray<FixedText<12>> CalDate{};
    ChannelArray<FixedText<10>> CalTime{};
    ChannelArray<FixedText<12>> CalDateAtLogging{};
    ChannelArray<FixedText<20>> CalUser{};
    ChannelArray<FixedText<20>> CalUserAtLogging{};
    ChannelArray<FixedText<30>> CalPlace{};
    ChannelArray<FixedText<30>> CalPlaceAtLogging{};
    ChannelArray<qint16> CalPoints{};
    ChannelGrid<qint32> PointCounts{};  // [c - 1][p - 1]
    ChannelGrid<float> PointValues{};   // [c - 1][p - 1]
    ChannelArray<FixedText<16>> Units{};
    ChannelArray<qint16> FitOrder{};     // below 1: the channel is uncalibrated
    ChannelGrid<double> Coefficients{};  // [c - 1][k - 1]: coefficient of x^(k - 1)
    ChannelArray<qint16> CountMin{};
    ChannelArray<qint16> CountMax{};
    FixedText<1040> Spare;

    static constexpr int Size = runfile::CalibrationRecordSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io.array(0, r.CalSource);
        io.array(200, r.CalType);
        io.array(600, r.CalReference);
        io.array(1000, r.CalReferenceAtLogging);
        io.array(1400, r.CalDate);
        io.array(1640, r.CalTime);
        io.array(1840, r.CalDateAtLogging);
        io.array(2080, r.CalUser);
        io.array(2480, r.CalUserAtLogging);
        io.array(2880, r.CalPlace);
        io.array(3480, r.CalPlaceAtLogging);
        io.array(4080, r.CalPoints);
        io.grid(4120, r.PointCounts);
        io.grid(5720, r.PointValues);
        io.array(7320, r.Units);
        io.array(7640, r.FitOrder);
        io.grid(7680, r.Coefficients);
        io.array(10880, r.CountMin);
        io.array(10920, r.CountMax);
        io(10960, r.Spare);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const RunCalibrationRecord&) const = default;
};

// One plotted log of the print settings.
struct PrintLogRecord {
    FixedText<20> LogName;
    FixedText<16> Units;
    qint16 Calibrated = 0;
    qint16 Channel = 0;
    qint16 Panel = 0;
    float Left = 0.0f;
    float Right = 0.0f;
    float LHS = 0.0f;
    float RHS = 0.0f;
    qint16 LineStyle = 0;
    qint16 LineWidth = 0;
    qint16 Colour = 0;
    qint16 Wrap = 0;
    FixedText<4> Filter;
    float SensorOffset = 0.0f;
    FixedText<6> Spare;

    static constexpr int Size = runfile::PrintLogSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.LogName);
        io(20, r.Units);
        io(36, r.Calibrated);
        io(38, r.Channel);
        io(40, r.Panel);
        io(42, r.Left);
        io(46, r.Right);
        io(50, r.LHS);
        io(54, r.RHS);
        io(58, r.LineStyle);
        io(60, r.LineWidth);
        io(62, r.Colour);
        io(64, r.Wrap);
        io(66, r.Filter);
        io(70, r.SensorOffset);
        io(74, r.Spare);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const PrintLogRecord&) const = default;
};

// Record 6: how the file was last printed; also the whole content of a print template.
struct PrintSettingsRecord {
    FixedText<40> PrinterName;
    FixedText<12> PrintDate;
    FixedText<10> PrintTime;
    float RangeStart = 0.0f;
    float RangeEnd = 0.0f;
    FixedText<30> Spare1;
    qint16 Style = 0;
    FixedText<10> vertunits;
    FixedText<10> horizunits;
    float widthpanel1 = 0.0f;
    float widthpanel2 = 0.0f;
    float majorhorizdivn = 0.0f;
    float minorhorizdivn = 0.0f;
    float vertscale = 0.0f;
    qint16 vertannotation = 0;
    float majorvertdivn = 0.0f;
    float minorvertdivn = 0.0f;
    qint16 LogCount = 0;
    qint16 GridStyle = 0;
    qint16 FineGrid = 0;
    float TrackWidth = 0.0f;
    qint16 FullHeader = 0;
    qint16 ShowLithology = 0;
    qint16 StandardLines = 0;
    qint16 PageNumbers = 0;
    FixedText<30> Spare2;
    std::array<PrintLogRecord, 20> Logs{};
    std::array<FixedText<50>, 2> comment{};
    FixedText<100> Spare3;

    static constexpr int Size = runfile::PrintSettingsSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.PrinterName);
        io(40, r.PrintDate);
        io(52, r.PrintTime);
        io(62, r.RangeStart);
        io(66, r.RangeEnd);
        io(70, r.Spare1);
        io(100, r.Style);
        io(102, r.vertunits);
        io(112, r.horizunits);
        io(122, r.widthpanel1);
        io(126, r.widthpanel2);
        io(130, r.majorhorizdivn);
        io(134, r.minorhorizdivn);
        io(138, r.vertscale);
        io(142, r.vertannotation);
        io(144, r.majorvertdivn);
        io(148, r.minorvertdivn);
        io(152, r.LogCount);
        io(154, r.GridStyle);
        io(156, r.FineGrid);
        io(158, r.TrackWidth);
        io(162, r.FullHeader);
        io(164, r.ShowLithology);
        io(166, r.StandardLines);
        io(168, r.PageNumbers);
        io(170, r.Spare2);
        io.array(200, r.Logs);
        io.array(1800, r.comment);
        io(1900, r.Spare3);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const PrintSettingsRecord&) const = default;
};

// One processing step of the history.
struct HistoryEntry {
    FixedText<12> EntryDate;
    FixedText<8> EntryTime;
    FixedText<80> EntryText;

    static constexpr int Size = runfile::HistoryEntrySize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.EntryDate);
        io(12, r.EntryTime);
        io(20, r.EntryText);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const HistoryEntry&) const = default;
};

// Record 7.
struct RunHistoryRecord {
    qint16 EntryCount = 0;
    std::array<HistoryEntry, runfile::MaxHistoryEntries> Entries{};
    qint16 EditEntries = 0;
    qint16 RemovedEntries = 0;
    FixedText<18> Spare;

    static constexpr int Size = runfile::HistoryRecordSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.EntryCount);
        io.array(2, r.Entries);
        io(5002, r.EditEntries);
        io(5004, r.RemovedEntries);
        io(5006, r.Spare);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const RunHistoryRecord&) const = default;
};

// Record 8: the hole's notes as they stood when the record was written.
struct RunNotesRecord {
    FixedText<4000> NotesText;

    static constexpr int Size = runfile::NotesRecordSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.NotesText);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const RunNotesRecord&) const = default;
};

// The 20-byte tail of every scan record; its values are never scaled.
struct ScanTrailer {
    qint16 ToolCurrent = 0;  // mA
    qint16 ToolVoltage = 0;  // V
    qint16 AuxValue = 0;     // shown as the log "Magnetic Marker"
    qint32 ElapsedTime = 0;  // 0.0001 s since the run started
    FixedText<10> Spare;

    static constexpr int Size = runfile::TrailerSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.ToolCurrent);
        io(2, r.ToolVoltage);
        io(4, r.AuxValue);
        io(6, r.ElapsedTime);
        io(10, r.Spare);
    }
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    bool operator==(const ScanTrailer&) const = default;
};

// The start every scan layout shares, read alone for a scan's depth: the depth (times 1000, in the
// file's unit) and the time step (0.0001 s).
struct ScanStart {
    qint32 Depth = 0;
    qint32 TimeStep = 0;

    static constexpr int Size = 8;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.Depth);
        io(4, r.TimeStep);
    }
};

// One scan of an ordinary run file: the depth (times 1000, in the file's unit), the time step
// (0.0001 s), one Long per channel (channel 1 the logging speed), then the trailer. Its length
// follows the channels held: 4 x channels + 28 bytes.
struct ChannelScanRecord {
    qint32 Depth = 0;
    qint32 TimeStep = 0;
    std::vector<qint32> Channels;  // channel c at [c - 1]
    ScanTrailer Trailer;

    explicit ChannelScanRecord(int channels = 0) : Channels(size_t(std::max(channels, 0)), 0) {}
    int size() const { return 8 + 4 * int(Channels.size()) + runfile::TrailerSize; }
    // Channel c (1 the speed); a channel the scan does not hold is a subscript fault.
    qint32& channel(int c) {
        platform::checkIndex(c, 1, int(Channels.size()));
        return Channels[size_t(c - 1)];
    }
    qint32 channel(int c) const { return const_cast<ChannelScanRecord&>(*this).channel(c); }
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        const int n = int(r.Channels.size());
        io(0, r.Depth);
        io(4, r.TimeStep);
        io.array(8, r.Channels);
        io(8 + 4 * n, r.Trailer);
    }
    bool operator==(const ChannelScanRecord&) const = default;
};

// One scan a sonic run records: the depth, the time step, the logging speed (times 100), the
// samples of waveform 1 then of waveform 2 as Integers, four spare Longs written 0, then the
// trailer: 48 + 2 x samples bytes.
struct SonicScanRecord {
    qint32 Depth = 0;
    qint32 TimeStep = 0;
    qint32 Speed = 0;
    std::vector<qint16> Samples;  // both waveforms, one after the other
    ScanTrailer Trailer;

    static constexpr int SpareBytes = 16;
    explicit SonicScanRecord(int samples = 0) : Samples(size_t(std::max(samples, 0)), 0) {}
    int size() const { return 12 + 2 * int(Samples.size()) + SpareBytes + runfile::TrailerSize; }
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        const int end = 12 + 2 * int(r.Samples.size());
        io(0, r.Depth);
        io(4, r.TimeStep);
        io(8, r.Speed);
        io.array(12, r.Samples);
        io.spare(end, SpareBytes);
        io(end + SpareBytes, r.Trailer);
    }
    bool operator==(const SonicScanRecord&) const = default;
};

// The shared header-record instances.
struct RunFileRecords {
    RunFileHeader FileHeaderRec;
    RunHoleHeader HoleHeaderRec;
    RunWinchRecord RunWinchRec;
    RunToolRecord RunToolRec;
    RunCalibrationRecord RunCalibrationRec;
    PrintSettingsRecord PrintSettingsRec;
    PrintLogRecord PrintLogBuf;
    RunHistoryRecord HistoryRec;
    HistoryEntry HistoryEntryBuf;
    RunNotesRecord NotesRec;
    ScanTrailer ScanTrailerRec;
};

RunFileRecords& runFileRecords();

// Blanks the print-settings record in memory (the fields a new file starts with); writes nothing.
void ClearPrintSettingsRecord();
// Empties the history record in memory: no entries, every entry blank; writes nothing.
void ClearHistoryRecord();
