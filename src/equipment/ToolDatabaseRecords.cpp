#include "equipment/ToolDatabaseRecords.h"

#include "platform/RecordCodec.h"

namespace {

// Element e (from 0, storage order) of an array field starting at `offset` with elements of
// `width` bytes.
constexpr int at(int offset, int width, int e) {
    return offset + width * e;
}

template <int W, class Array>
void readTexts(const RecordReader& r, int offset, Array& a) {
    for (int e = 0; e < int(a.v.size()); ++e) a.v[e] = r.text(at(offset, W, e), W);
}
template <int W, class Array>
void writeTexts(RecordWriter& w, int offset, const Array& a) {
    for (int e = 0; e < int(a.v.size()); ++e) w.text(at(offset, W, e), W, a.v[e].str());
}
template <class Array>
void readSingles(const RecordReader& r, int offset, Array& a) {
    for (int e = 0; e < int(a.v.size()); ++e) a.v[e] = r.f32(at(offset, 4, e));
}
template <class Array>
void writeSingles(RecordWriter& w, int offset, const Array& a) {
    for (int e = 0; e < int(a.v.size()); ++e) w.f32(at(offset, 4, e), a.v[e]);
}
template <class Array>
void readIntegers(const RecordReader& r, int offset, Array& a) {
    for (int e = 0; e < int(a.v.size()); ++e) a.v[e] = r.i16(at(offset, 2, e));
}
template <class Array>
void writeIntegers(RecordWriter& w, int offset, const Array& a) {
    for (int e = 0; e < int(a.v.size()); ++e) w.i16(at(offset, 2, e), a.v[e]);
}

// A record shorter than its size (the end of a damaged file) reads as if zero-filled.
QByteArray sized(const QByteArray& bytes, int size) {
    return RecordWriter(bytes, size).bytes();
}

}  // namespace

ToolDatabaseHeader ToolDatabaseHeader::fromBytes(const QByteArray& bytes) {
    RecordReader r(sized(bytes, Size));
    ToolDatabaseHeader h;
    h.DatabaseVersion = r.text(0, 10);
    h.DatabaseDate = r.text(10, 20);
    h.ToolCount = r.i16(30);
    h.WinchCount = r.i16(32);
    h.Spare34 = r.raw(34, 20);
    h.CriticalVersion = r.text(54, 10);
    h.Spare64 = r.raw(64, 64);
    return h;
}

QByteArray ToolDatabaseHeader::toBytes() const {
    RecordWriter w(Size);
    w.text(0, 10, DatabaseVersion);
    w.text(10, 20, DatabaseDate);
    w.i16(30, ToolCount);
    w.i16(32, WinchCount);
    w.raw(34, Spare34.left(20));
    w.text(54, 10, CriticalVersion);
    w.raw(64, Spare64.left(64));
    return w.bytes();
}

ToolRecord ToolRecord::fromBytes(const QByteArray& bytes) {
    RecordReader r(sized(bytes, Size));
    ToolRecord t;
    t.Spare0 = r.raw(0, 4);
    t.ToolID = r.text(4, 8);
    t.Description = r.text(12, 40);
    readTexts<10>(r, 52, t.ModeName);
    t.SerialNumber = r.text(72, 20);
    readTexts<12>(r, 92, t.FileIdentifier);
    t.ToolLength = r.f32(116);
    t.DualMode = r.i16(120);
    t.Selected = r.i16(122);
    t.BridleFlag = r.i16(124);
    t.BridleLength = r.f32(126);
    t.BridleElectrode = r.f32(130);
    t.OffsetsCorrected = r.i16(134);
    t.CaliperArm = r.i16(136);
    readIntegers(r, 138, t.SensorCount);
    readTexts<20>(r, 142, t.SensorName);
    readTexts<16>(r, 942, t.SensorUnits);
    readSingles(r, 1582, t.SensorOffset);
    readTexts<30>(r, 1742, t.CalibGroupName);
    readIntegers(r, 1802, t.CalibGroup);
    t.SpareArrays = r.raw(1882, 640);
    readSingles(r, 2522, t.CpsMin);
    readSingles(r, 2682, t.CpsMax);
    readSingles(r, 2842, t.CalMin);
    readSingles(r, 3002, t.CalMax);
    readTexts<20>(r, 3162, t.ICommand);
    readTexts<10>(r, 3202, t.PowerCommandVek2);
    readTexts<10>(r, 3242, t.PowerCommandVek4);
    readTexts<10>(r, 3322, t.ThresholdCommand);
    readTexts<10>(r, 3342, t.WinchThreshold);
    readTexts<40>(r, 3402, t.ThresholdWinch);
    t.Spare3522 = r.raw(3522, 60);
    readTexts<20>(r, 3582, t.StartCommand);
    t.MaxCurrent = r.i16(3622);
    t.SpareTail = r.raw(3624, 376);
    return t;
}

QByteArray ToolRecord::toBytes() const {
    RecordWriter w(Size);
    w.raw(0, Spare0.left(4));
    w.text(4, 8, ToolID);
    w.text(12, 40, Description);
    writeTexts<10>(w, 52, ModeName);
    w.text(72, 20, SerialNumber);
    writeTexts<12>(w, 92, FileIdentifier);
    w.f32(116, ToolLength);
    w.i16(120, DualMode);
    w.i16(122, Selected);
    w.i16(124, BridleFlag);
    w.f32(126, BridleLength);
    w.f32(130, BridleElectrode);
    w.i16(134, OffsetsCorrected);
    w.i16(136, CaliperArm);
    writeIntegers(w, 138, SensorCount);
    writeTexts<20>(w, 142, SensorName);
    writeTexts<16>(w, 942, SensorUnits);
    writeSingles(w, 1582, SensorOffset);
    writeTexts<30>(w, 1742, CalibGroupName);
    writeIntegers(w, 1802, CalibGroup);
    w.raw(1882, SpareArrays.left(640));
    writeSingles(w, 2522, CpsMin);
    writeSingles(w, 2682, CpsMax);
    writeSingles(w, 2842, CalMin);
    writeSingles(w, 3002, CalMax);
    writeTexts<20>(w, 3162, ICommand);
    writeTexts<10>(w, 3202, PowerCommandVek2);
    writeTexts<10>(w, 3242, PowerCommandVek4);
    writeTexts<10>(w, 3322, ThresholdCommand);
    writeTexts<10>(w, 3342, WinchThreshold);
    writeTexts<40>(w, 3402, ThresholdWinch);
    w.raw(3522, Spare3522.left(60));
    writeTexts<20>(w, 3582, StartCommand);
    w.i16(3622, MaxCurrent);
    w.raw(3624, SpareTail.left(376));
    return w.bytes();
}

WinchRecord WinchRecord::fromBytes(const QByteArray& bytes) {
    RecordReader r(sized(bytes, Size));
    WinchRecord wr;
    wr.WinchID = r.text(0, 8);
    wr.Description = r.text(8, 40);
    wr.SerialNumber = r.text(48, 20);
    wr.WinchType = r.i16(68);
    wr.Spare70 = r.i16(70);
    wr.Spare72 = r.f64(72);
    wr.DepthFactor = r.f64(80);
    wr.Selected = r.i16(88);
    wr.CableLength = r.i16(90);
    wr.SpareTail = r.raw(92, 932);
    return wr;
}

QByteArray WinchRecord::toBytes() const {
    RecordWriter w(Size);
    w.text(0, 8, WinchID);
    w.text(8, 40, Description);
    w.text(48, 20, SerialNumber);
    w.i16(68, WinchType);
    w.i16(70, Spare70);
    w.f64(72, Spare72);
    w.f64(80, DepthFactor);
    w.i16(88, Selected);
    w.i16(90, CableLength);
    w.raw(92, SpareTail.left(932));
    return w.bytes();
}

qint64 toolRecordOffset(int index) {
    return ToolDatabaseHeader::Size + qint64(index - 1) * ToolRecord::Size;
}

qint64 winchRecordOffset(int toolCount, int index) {
    return ToolDatabaseHeader::Size + qint64(toolCount) * ToolRecord::Size +
           qint64(index - 1) * WinchRecord::Size;
}
