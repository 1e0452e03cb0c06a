#include "datafiles/RunFileRecords.h"

#include <type_traits>

#include "platform/RecordCodec.h"
#include "platform/SharedState.h"

RunFileRecords& runFileRecords() {
    return platform::ownedState<RunFileRecords>();
}

namespace {

// Each record's fields are listed once, in Layout<Record>::fields(io, record); the same list
// serves the writer and the reader, so the two never disagree on an offset.
template <class R>
struct Layout;

template <class T>
struct FieldWidth {
    static constexpr int value = Layout<T>::size;  // a nested record
};
template <int N>
struct FieldWidth<FixedText<N>> {
    static constexpr int value = N;
};
template <>
struct FieldWidth<qint16> {
    static constexpr int value = 2;
};
template <>
struct FieldWidth<qint32> {
    static constexpr int value = 4;
};
template <>
struct FieldWidth<float> {
    static constexpr int value = 4;
};
template <>
struct FieldWidth<double> {
    static constexpr int value = 8;
};

template <class Self>
struct ArrayFields {
    // Elements one after the other.
    template <class A>
    void array(int off, A& a) {
        using T = std::remove_cvref_t<decltype(a[0])>;
        for (size_t i = 0; i < a.size(); ++i) self()(off + int(i) * FieldWidth<T>::value, a[i]);
    }
    // Channel varies fastest: element (c, p) at off + w * ((c - 1) + 20 * (p - 1)).
    template <class G>
    void grid(int off, G& g) {
        using T = std::remove_cvref_t<decltype(g[0][0])>;
        for (int c = 0; c < runfile::MaxChannels; ++c)
            for (int p = 0; p < runfile::MaxChannels; ++p)
                self()(off + FieldWidth<T>::value * (c + runfile::MaxChannels * p), g[c][p]);
    }
    Self& self() { return static_cast<Self&>(*this); }
};

class Writer : public ArrayFields<Writer> {
  public:
    Writer(RecordWriter& w, int base) : w_(w), base_(base) {}
    template <int N>
    void operator()(int off, const FixedText<N>& t) {
        w_.text(base_ + off, N, t.str());
    }
    void operator()(int off, qint16 v) { w_.i16(base_ + off, v); }
    void operator()(int off, qint32 v) { w_.i32(base_ + off, v); }
    void operator()(int off, float v) { w_.f32(base_ + off, v); }
    void operator()(int off, double v) { w_.f64(base_ + off, v); }
    template <class R>
    void operator()(int off, const R& nested) {
        Writer inner(w_, base_ + off);
        Layout<R>::fields(inner, nested);
    }

  private:
    RecordWriter& w_;
    int base_;
};

class Reader : public ArrayFields<Reader> {
  public:
    Reader(const RecordReader& r, int base) : r_(r), base_(base) {}
    template <int N>
    void operator()(int off, FixedText<N>& t) {
        t = r_.text(base_ + off, N);
    }
    void operator()(int off, qint16& v) { v = r_.i16(base_ + off); }
    void operator()(int off, qint32& v) { v = r_.i32(base_ + off); }
    void operator()(int off, float& v) { v = r_.f32(base_ + off); }
    void operator()(int off, double& v) { v = r_.f64(base_ + off); }
    template <class R>
    void operator()(int off, R& nested) {
        Reader inner(r_, base_ + off);
        Layout<R>::fields(inner, nested);
    }

  private:
    const RecordReader& r_;
    int base_;
};

template <>
struct Layout<RunFileHeader> {
    static constexpr int size = runfile::FileHeaderSize;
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
};

template <>
struct Layout<RunHoleHeader> {
    static constexpr int size = runfile::HoleHeaderSize;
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
};

template <>
struct Layout<RunWinchRecord> {
    static constexpr int size = runfile::WinchRecordSize;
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
};

template <>
struct Layout<RunToolRecord> {
    static constexpr int size = runfile::ToolRecordSize;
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
};

template <>
struct Layout<RunCalibrationRecord> {
    static constexpr int size = runfile::CalibrationRecordSize;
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
};

template <>
struct Layout<PrintLogRecord> {
    static constexpr int size = runfile::PrintLogSize;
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
};

template <>
struct Layout<PrintSettingsRecord> {
    static constexpr int size = runfile::PrintSettingsSize;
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
};

template <>
struct Layout<HistoryEntry> {
    static constexpr int size = runfile::HistoryEntrySize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.EntryDate);
        io(12, r.EntryTime);
        io(20, r.EntryText);
    }
};

template <>
struct Layout<RunHistoryRecord> {
    static constexpr int size = runfile::HistoryRecordSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.EntryCount);
        io.array(2, r.Entries);
        io(5002, r.EditEntries);
        io(5004, r.RemovedEntries);
        io(5006, r.Spare);
    }
};

template <>
struct Layout<RunNotesRecord> {
    static constexpr int size = runfile::NotesRecordSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.NotesText);
    }
};

template <>
struct Layout<ScanTrailer> {
    static constexpr int size = runfile::TrailerSize;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.ToolCurrent);
        io(2, r.ToolVoltage);
        io(4, r.AuxValue);
        io(6, r.ElapsedTime);
        io(10, r.Spare);
    }
};

template <class R>
QByteArray encode(const R& record) {
    RecordWriter w(Layout<R>::size);
    Writer io(w, 0);
    Layout<R>::fields(io, record);
    return w.bytes();
}

// A record read from fewer bytes than its size is a fault of the caller (errSubscript from the
// codec), never a read past the data.
template <class R>
void decode(const QByteArray& bytes, R& record) {
    RecordReader r(bytes);
    Reader io(r, 0);
    Layout<R>::fields(io, record);
}

}  // namespace

#define RECORD_CODEC(Type)                          \
    QByteArray Type::toBytes() const {              \
        return encode(*this);                       \
    }                                               \
    void Type::fromBytes(const QByteArray& bytes) { \
        decode(bytes, *this);                       \
    }

RECORD_CODEC(RunFileHeader)
RECORD_CODEC(RunHoleHeader)
RECORD_CODEC(RunWinchRecord)
RECORD_CODEC(RunToolRecord)
RECORD_CODEC(RunCalibrationRecord)
RECORD_CODEC(PrintLogRecord)
RECORD_CODEC(PrintSettingsRecord)
RECORD_CODEC(HistoryEntry)
RECORD_CODEC(RunHistoryRecord)
RECORD_CODEC(RunNotesRecord)
RECORD_CODEC(ScanTrailer)
