#pragma once
// The records of the calibration file "Corvan-Calibrations.dat" in the program folder: a
// CalibrationFileHeader of 128 bytes at offset 0, then CalibrationRecords of 600 bytes in the
// order they were saved, record k (from 1) at 128 + 600 * (k - 1). Fields little-endian, packed,
// text fixed-width and blank-padded; flags are Integers holding 0 or -1. Each record lists its
// fields once, in `fields`, for the record codec (platform/RecordLayout.h).

#include <QByteArray>
#include <QString>

#include "platform/FixedText.h"
#include "platform/OneBased.h"

struct CalibrationFileHeader {
    static constexpr int Size = 128;

    FixedText<10> CalFileVersion;  // "201" in a new file; below 200 is the older record layout
    FixedText<20> CalFileDate;     // "31-Aug-2002" in a new file
    QByteArray Spare = QByteArray(98, '\0');

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.CalFileVersion);
        io(10, r.CalFileDate);
        io.bytes(30, 98, r.Spare);
    }

    static CalibrationFileHeader fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
};

struct CalibrationRecord {
    static constexpr int Size = 600;

    FixedText<8> ToolID;
    FixedText<40> Description;
    FixedText<20> SerialNumber;
    FixedText<20> SensorName;
    FixedText<10> CalSource;          // "Factory" or "Field"
    FixedText<20> CalType;            // "Linear fit", "2nd order polynomial" ...
    FixedText<20> CalReference;       // "ddmmyy-nnnnn"
    FixedText<12> CalDate;            // "dd-mmm-yyyy"
    FixedText<10> CalTime;            // "hh:mm:ss"
    qint16 CalPoints = 0;             // at most 20
    OneBased<float, 20> PointCounts;  // counts per second
    OneBased<float, 20> PointValues;  // real values
    FixedText<16> Units;
    FixedText<20> CalUser;
    FixedText<30> CalPlace;
    qint16 FitOrder = 0;                // 1 (linear) to 7; FitOrder + 1 coefficients in use
    OneBased<double, 20> Coefficients;  // constant term first
    qint16 CountMin = 0;                // valid counts range
    qint16 CountMax = 0;
    qint16 LatestFlag = 0;   // -1: in force for its tool serial and sensor
    qint16 PrintedFlag = 0;  // -1 once its calibration sheet has been printed
    QByteArray Spare = QByteArray(42, '\0');

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        fieldsWithCounts(io, r, r.PointCounts);
    }
    // The fields with the points' count rates taken from `counts` (the older layout keeps them
    // as whole numbers in the same place).
    template <class IO, class R, class Counts>
    static void fieldsWithCounts(IO& io, R& r, Counts& counts) {
        io(0, r.ToolID);
        io(8, r.Description);
        io(48, r.SerialNumber);
        io(68, r.SensorName);
        io(88, r.CalSource);
        io(98, r.CalType);
        io(118, r.CalReference);
        io(138, r.CalDate);
        io(150, r.CalTime);
        io(160, r.CalPoints);
        io.array(162, counts);
        io.array(242, r.PointValues);
        io(322, r.Units);
        io(338, r.CalUser);
        io(358, r.CalPlace);
        io(388, r.FitOrder);
        io.array(390, r.Coefficients);
        io(550, r.CountMin);
        io(552, r.CountMax);
        io(554, r.LatestFlag);
        io(556, r.PrintedFlag);
        io.bytes(558, 42, r.Spare);
    }

    static CalibrationRecord fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
};

// Byte offset of record k (from 1) of the calibration file.
qint64 calibrationRecordOffset(int k);
