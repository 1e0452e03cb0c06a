#pragma once
// The shared state of the equipment database: the current tool and winch with their records and
// calibration table, the sensor formats of the current mode, the versions of the two
// tools-and-winches databases, the calibration history's selections, and what the setup window's
// winch controls must show.

#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

#include "core/Settings.h"
#include "equipment/CalibrationRecords.h"
#include "equipment/SensorCalibrationTable.h"
#include "equipment/ToolDatabaseRecords.h"
#include "platform/FixedText.h"
#include "platform/OneBased.h"

// The winch controls of the setup window's winch-and-tool page, as the equipment routines leave
// them, whether or not the setup window exists; the setup shows them when told (`onChanged`).
// The depth factor's text is the setting `WinchScaleFactor` (`showWinchDepthFactor`), since the
// operator and the settings load write it there too.
struct SetupWinchControls {
    bool lbscalefactorVisible = false;
    bool winchscalefactorVisible = false;
    QString lbwinchname = "Current winch : -- none selected --";
    QString newcablelength;
    QString newscalefactor;
    bool comupdatedepthscalingEnabled = false;
    bool comupdatewinchEnabled = false;
    std::function<void()> onChanged;  // the setup's view, when there is one
    // Whether the equipment routines have set them yet: until then the setup shows its own.
    bool everChanged = false;

    // Tells `onChanged` that the values changed.
    void changed();
};

struct EquipmentState {
    // The current tool and winch, named by their list texts (kept in the settings store), and the
    // copies of their user-database records.
    QString CurrentTool;
    QString CurrentWinch;
    ToolRecord CurrentToolRec;
    WinchRecord CurrentWinchRec;
    qint16 CurrentToolIndex = 0;   // record number in the user database, 0 when none
    qint16 CurrentWinchIndex = 0;  // the same for the winch
    // Why the tool chosen (`CurrentTool`) is not in force, when its record was refused as damaged:
    // the refusal and what becomes of the tool, as the operator was told them. Empty otherwise.
    QString ToolRefusal;
    qint16 ToolModeIndex = 1;  // current mode, 1 or 2
    // A value of the current winch's stored record that the winch options would refuse (a depth
    // factor of 0, beyond 100 either way or of no number; a cable length beyond the Integer the
    // options take): never in force. The record in force holds 0 in its place, so that no depth
    // is decoded with it (a depth factor of 0 reads as none) and no power band is chosen by it;
    // Start refuses a run with the winch. The stored value is kept here to show for mending.
    std::optional<double> RefusedDepthFactor;
    std::optional<qint16> RefusedCableLength;
    // The refusal last told to the operator: a winch is told of once for each value, not at each
    // showing of the setup window.
    QString WinchRefusalTold;
    SensorCalibrationTable CurrentCalibration;

    // Data type (1-5) and scale factor of each sensor of the current mode, for the scan decoder.
    OneBased<qint16, 20> SensorFormatType;
    OneBased<float, 20> SensorFormatFactor;

    // Versions of the tools-and-winches databases, read at start-up.
    float FactoryDBVersion = 0;
    QString FactoryDBDate;  // all 20 characters
    float CriticalDBVersion = 0;
    float UserDBVersion = 0;           // 1000.0 when there is no user file
    bool FactoryDBHeaderRead = false;  // the factory file was found and its header read

    SetupWinchControls WinchControls;

    // Set by the equipment window's Yes before a run: whether logging may go past the driller's
    // depth, and which way the run logs.
    bool AllowLogging = false;
    ::LogDirection LogDirection = ::LogDirection::Down;

    // Calibration history: the record last shown in detail, and the tool chosen in the workbench's
    // history tool list.
    CalibrationRecord SelCalRec;
    FixedText<20> SelCalSensor;  // that record's CalReference, as stored
    QString CalHistToolID;
    QString CalHistSerial;
    // The calibration chosen in the history list, of one sensor, for the calibration graph
    // (PrevCalPoints 0: none).
    qint16 PrevCalPoints = 0;
    OneBased<float, 20> PrevCalCounts;
    OneBased<float, 20> PrevCalValues;
    qint16 PrevCalOrder = 0;
    OneBased<double, 10> PrevCalCoefficients;
    qint16 PrevCalCountLow = 0;
    qint16 PrevCalCountHigh = 0;
    FixedText<12> PrevCalDate;  // as stored
    // The latest factory calibration of one sensor, for the same graph (FactoryCalPoints 0: none).
    qint16 FactoryCalPoints = 0;
    OneBased<float, 20> FactoryCalCounts;
    OneBased<float, 20> FactoryCalValues;
    qint16 FactoryCalOrder = 0;
    OneBased<double, 10> FactoryCalCoefficients;
    qint16 FactoryCalCountLow = 0;
    qint16 FactoryCalCountHigh = 0;
    FixedText<12> FactoryCalDate;

    // The damaged equipment files the operator has been told of, by path, with the reason told:
    // each is told once while it stays damaged for that reason (DamagedFiles.h).
    QMap<QString, QString> DamagedFilesTold;
    // The damaged records of those files the operator has been told of: each record is told once
    // for each reason (DamagedFiles.h).
    QSet<QString> DamagedRecordsTold;
};

EquipmentState& equipmentState();

// Hands the settings store the current tool and winch to keep (`storedSettingsHooks`); the
// shell calls it at start-up.
void installStoredEquipment();

// The current winch's depth factor text as the setting `WinchScaleFactor`; the setup shows it at
// the winch controls' next change.
void showWinchDepthFactor(const QString& text);
