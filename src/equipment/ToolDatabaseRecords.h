#pragma once
// The records of the two tools-and-winches database files, the factory file
// "CorvanTools-Winches.dat" and the user file "UserTools-Winches.dat" in the program folder:
//
//   ToolDatabaseHeader   128 bytes at offset 0
//   ToolRecord i         4000 bytes at 128 + (i - 1) * 4000        (1 <= i <= ToolCount)
//   WinchRecord j        1024 bytes at 128 + ToolCount * 4000 + (j - 1) * 1024
//
// Fields little-endian and packed; Integer 16-bit, Single and Double IEEE; text fixed-width,
// single-byte, blank-padded. Flags are Integers holding 0 or -1. Spare areas are kept byte for
// byte, so a record read and written back is unchanged. Indexed fields are addressed from 1, mode
// first: SensorName(m, s), PowerCommandVek4(m, band), WinchThreshold(m, k). Each record lists its
// fields once, in `fields`, for the record codec (platform/RecordLayout.h).

#include <QByteArray>
#include <QString>

#include "equipment/ModeArrays.h"
#include "platform/FixedText.h"

struct ToolDatabaseHeader {
    static constexpr int Size = 128;

    FixedText<10> DatabaseVersion;  // read as a number: the leading number of the text
    FixedText<20> DatabaseDate;     // shown unchanged
    qint16 ToolCount = 0;
    qint16 WinchCount = 0;
    QByteArray Spare34 = QByteArray(20, '\0');
    FixedText<10> CriticalVersion;  // a user file whose version is not above this is outdated
    QByteArray Spare64 = QByteArray(64, '\0');

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.DatabaseVersion);
        io(10, r.DatabaseDate);
        io(30, r.ToolCount);
        io(32, r.WinchCount);
        io.bytes(34, 20, r.Spare34);
        io(54, r.CriticalVersion);
        io.bytes(64, 64, r.Spare64);
    }

    static ToolDatabaseHeader fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
};

struct ToolRecord {
    static constexpr int Size = 4000;

    QByteArray Spare0 = QByteArray(4, '\0');
    FixedText<8> ToolID;                    // model code ("K305" ...)
    FixedText<40> Description;              // name shown in lists
    PerMode<FixedText<10>> ModeName;        // "PULSE", "MUX" ...
    FixedText<20> SerialNumber;             // the operator's serial number (user file)
    PerMode<FixedText<12>> FileIdentifier;  // middle part of run-file names
    float ToolLength = 0;                   // cm
    qint16 DualMode = 0;                    // flag: two modes
    qint16 Selected = 0;                    // flag, factory file: the user file holds this model
    qint16 BridleFlag = 0;                  // flag: runs with a bridle
    float BridleLength = 0;                 // cm
    float BridleElectrode = 0;              // cm below the tool's depth: the bridle electrode
    // Flag: non-zero, the sensor offsets already refer to the depth reference and the bridle is
    // drawn; 0, the live display takes BridleLength off every offset.
    qint16 OffsetsCorrected = 0;
    qint16 CaliperArm = 0;        // flag: caliper arm, logs upwards only
    PerMode<qint16> SensorCount;  // 0-20 per mode
    PerModeSensor<FixedText<20>> SensorName;
    PerModeSensor<FixedText<16>> SensorUnits;
    PerModeSensor<float> SensorOffset;      // cm from the tool's depth reference
    PerMode<FixedText<30>> CalibGroupName;  // sensor group calibrated together; blank when none
    PerModeSensor<qint16> CalibGroup;       // sensor numbers of that group, 0 after the last
    QByteArray SpareArrays = QByteArray(640, '\0');
    PerModeSensor<float> CpsMin;  // uncalibrated display scale ends
    PerModeSensor<float> CpsMax;
    PerModeSensor<float> CalMin;  // calibrated display scale ends
    PerModeSensor<float> CalMax;
    PerMode<FixedText<20>> ICommand;  // data-channel selection = the sensor format list
    // Power commands by cable band: Vek2Plus bands 1 (up to 500 m) and 2 (over); Vek4 bands 1 to 4
    // (up to 500, 1000, 1500 m, over). Addressed (m, band).
    PerModeAnd<FixedText<10>, 2> PowerCommandVek2;
    PerModeAnd<FixedText<10>, 4> PowerCommandVek4;
    PerMode<FixedText<10>> ThresholdCommand;
    PerModeWinch<FixedText<10>> WinchThreshold;  // (m, k): level for winch slot k
    OneBased<FixedText<40>, 3> ThresholdWinch;   // winch descriptions of slots 1-3
    QByteArray Spare3522 = QByteArray(60, '\0');
    PerMode<FixedText<20>> StartCommand;  // sent ahead of the format list when not blank
    qint16 MaxCurrent = 0;                // mA; the run stops the tool above 1.2 times this
    QByteArray SpareTail = QByteArray(376, '\0');

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io.bytes(0, 4, r.Spare0);
        io(4, r.ToolID);
        io(12, r.Description);
        io.array(52, r.ModeName);
        io(72, r.SerialNumber);
        io.array(92, r.FileIdentifier);
        io(116, r.ToolLength);
        io(120, r.DualMode);
        io(122, r.Selected);
        io(124, r.BridleFlag);
        io(126, r.BridleLength);
        io(130, r.BridleElectrode);
        io(134, r.OffsetsCorrected);
        io(136, r.CaliperArm);
        io.array(138, r.SensorCount);
        io.array(142, r.SensorName);
        io.array(942, r.SensorUnits);
        io.array(1582, r.SensorOffset);
        io.array(1742, r.CalibGroupName);
        io.array(1802, r.CalibGroup);
        io.bytes(1882, 640, r.SpareArrays);
        io.array(2522, r.CpsMin);
        io.array(2682, r.CpsMax);
        io.array(2842, r.CalMin);
        io.array(3002, r.CalMax);
        io.array(3162, r.ICommand);
        io.array(3202, r.PowerCommandVek2);
        io.array(3242, r.PowerCommandVek4);
        io.array(3322, r.ThresholdCommand);
        io.array(3342, r.WinchThreshold);
        io.array(3402, r.ThresholdWinch);
        io.bytes(3522, 60, r.Spare3522);
        io.array(3582, r.StartCommand);
        io(3622, r.MaxCurrent);
        io.bytes(3624, 376, r.SpareTail);
    }

    static ToolRecord fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
};

struct WinchRecord {
    static constexpr int Size = 1024;

    FixedText<8> WinchID;        // winch type code
    FixedText<40> Description;   // name shown in lists; key of a tool's ThresholdWinch slots
    FixedText<20> SerialNumber;  // the operator's serial number (user file)
    qint16 WinchType = 0;        // 4 makes the Vek4 set-up replace some tools' power commands
    qint16 Spare70 = 0;
    double Spare72 = 0;
    double DepthFactor = 0;  // depth scale of the winch's encoder
    qint16 Selected = 0;     // flag, factory file: the user file holds this winch type
    qint16 CableLength = 0;  // metres; chooses the tools' power commands
    QByteArray SpareTail = QByteArray(932, '\0');

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.WinchID);
        io(8, r.Description);
        io(48, r.SerialNumber);
        io(68, r.WinchType);
        io(70, r.Spare70);
        io(72, r.Spare72);
        io(80, r.DepthFactor);
        io(88, r.Selected);
        io(90, r.CableLength);
        io.bytes(92, 932, r.SpareTail);
    }

    static WinchRecord fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
};

// Byte offsets of the records in a database file.
qint64 toolRecordOffset(int index);
qint64 winchRecordOffset(int toolCount, int index);
