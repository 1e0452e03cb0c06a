#include "equipment/CalibrationRecords.h"

#include "platform/RecordCodec.h"

CalibrationFileHeader CalibrationFileHeader::fromBytes(const QByteArray& bytes) {
    RecordReader r(RecordWriter(bytes, Size).bytes());
    CalibrationFileHeader h;
    h.CalFileVersion = r.text(0, 10);
    h.CalFileDate = r.text(10, 20);
    h.Spare = r.raw(30, 98);
    return h;
}

QByteArray CalibrationFileHeader::toBytes() const {
    RecordWriter w(Size);
    w.text(0, 10, CalFileVersion);
    w.text(10, 20, CalFileDate);
    w.raw(30, Spare.left(98));
    return w.bytes();
}

CalibrationRecord CalibrationRecord::fromBytes(const QByteArray& bytes) {
    // A short last record of a damaged file reads as if zero-filled.
    RecordReader r(RecordWriter(bytes, Size).bytes());
    CalibrationRecord c;
    c.ToolID = r.text(0, 8);
    c.Description = r.text(8, 40);
    c.SerialNumber = r.text(48, 20);
    c.SensorName = r.text(68, 20);
    c.CalSource = r.text(88, 10);
    c.CalType = r.text(98, 20);
    c.CalReference = r.text(118, 20);
    c.CalDate = r.text(138, 12);
    c.CalTime = r.text(150, 10);
    c.CalPoints = r.i16(160);
    for (int p = 1; p <= 20; ++p) {
        c.PointCounts(p) = r.f32(162 + 4 * (p - 1));
        c.PointValues(p) = r.f32(242 + 4 * (p - 1));
    }
    c.Units = r.text(322, 16);
    c.CalUser = r.text(338, 20);
    c.CalPlace = r.text(358, 30);
    c.FitOrder = r.i16(388);
    for (int k = 1; k <= 20; ++k) c.Coefficients(k) = r.f64(390 + 8 * (k - 1));
    c.CountMin = r.i16(550);
    c.CountMax = r.i16(552);
    c.LatestFlag = r.i16(554);
    c.PrintedFlag = r.i16(556);
    c.Spare = r.raw(558, 42);
    return c;
}

QByteArray CalibrationRecord::toBytes() const {
    RecordWriter w(Size);
    w.text(0, 8, ToolID);
    w.text(8, 40, Description);
    w.text(48, 20, SerialNumber);
    w.text(68, 20, SensorName);
    w.text(88, 10, CalSource);
    w.text(98, 20, CalType);
    w.text(118, 20, CalReference);
    w.text(138, 12, CalDate);
    w.text(150, 10, CalTime);
    w.i16(160, CalPoints);
    for (int p = 1; p <= 20; ++p) {
        w.f32(162 + 4 * (p - 1), PointCounts(p));
        w.f32(242 + 4 * (p - 1), PointValues(p));
    }
    w.text(322, 16, Units);
    w.text(338, 20, CalUser);
    w.text(358, 30, CalPlace);
    w.i16(388, FitOrder);
    for (int k = 1; k <= 20; ++k) w.f64(390 + 8 * (k - 1), Coefficients(k));
    w.i16(550, CountMin);
    w.i16(552, CountMax);
    w.i16(554, LatestFlag);
    w.i16(556, PrintedFlag);
    w.raw(558, Spare.left(42));
    return w.bytes();
}

qint64 calibrationRecordOffset(int k) {
    return CalibrationFileHeader::Size + qint64(k - 1) * CalibrationRecord::Size;
}
