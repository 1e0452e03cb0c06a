#pragma once
// What the pre-run equipment window shows and decides, apart from its widgets: the summary lines
// of the hole, winch, tool, depth units, calibration state, direction and sampling; the captions
// of a dual-mode tool's two modes; the calibration listing of the details panel; and what its Yes
// sets on the main screen's run panel.

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

#include "core/Settings.h"
#include "equipment/PolyCalibration.h"

struct SensorCalibrationTable;
struct ToolRecord;
struct WinchRecord;

// The setup window's fields the equipment window reads: the hole, winch and tool and the step as
// their texts stand, the direction and sampling method as values.
struct PreRunSetup {
    QString HoleID;
    LogDirection logdirection = LogDirection::Up;  // setup_logdirection
    bool allowlogging = false;
    QString WinchID;  // names of the current winch and tool, as their lists show them
    QString ToolID;
    ::SamplingMethod SamplingMethod = ::SamplingMethod::Time;
    QString SamplingStep;
    int loginches = -1;  // position of the inch list (feet): 0-3 for 1.2, 2.0, 2.75, 4.0 inches
};

// The hole, the chosen winch and tool, the direction and the sampling as the setup holds them
// now.
PreRunSetup preRunSetupFromHoleAndEquipment();

// Whether a run cannot be prepared: no winch, no tool, no hole, or no project. The window then
// shows its warning in place of its pages and its Yes stays disabled, so no run records without a
// hole id or into the projects root itself.
bool equipmentMissing(const WinchRecord& winch, const ToolRecord& tool, const QString& holeID,
                      const QString& project);
// The warning shown then. It names the project too when that is what is missing, so the
// operator is never sent to look for a tool, winch or hole that is there.
QString missingEquipmentWarning(const QString& project);

// ---- summary lines
QString holeLine(const QString& holeID);
QString winchLine(const WinchRecord& winch);
QString toolLine(const ToolRecord& tool);
QString unitsLine(DepthUnits depthUnits);
QString directionLine(LogDirection logdirection);

// The calibration state of the current tool, worked out afresh each time the window is shown:
// every sensor of both modes counts, and those calibrated from a record (not "None", not
// "Synthetic"); the models with synthetic channels count only their real sensors.
struct CalibrationState {
    int SensorsTotal = 0;
    int SensorsCalibrated = 0;
    QString caption;
    int colour = 0;  // of the 16-colour palette
};
CalibrationState calibrationStateOf(const SensorCalibrationTable& calibration,
                                    const QString& toolID);

// The sampling line of the summary; none where the caption is left as it was (feet with no inch
// step chosen).
std::optional<QString> samplingLine(const PreRunSetup& setup, DepthUnits depthUnits);

// The caption of the option of mode m of a dual-mode tool: its sensor names joined by ", ".
QString modeOptionCaption(const ToolRecord& tool, int mode);

// The calibration listing of the details panel for the current tool's calibration, modes 1 and 2
// for a dual-mode tool.
QList<DetailLine> calibrationListing(const SensorCalibrationTable& calibration, bool dualMode);

// ---- what Yes sets on the main screen

struct RunPanelSettings {
    bool comstoploggingVisible = true;
    bool comstoploggingEnabled = false;
    bool comstartloggingVisible = true;
    bool comstartloggingEnabled = true;
    bool comrunwinchVisible = true;
    bool comrunwinchEnabled = true;
    bool lbstopwinchVisible = false;  // the pause-and-stop hint
    bool picstopwinchVisible = false;
    bool comwatersamplerVisible = false;
    int comwatersamplerLeft = 60;  // twips, when shown
    int comwatersamplerTop = 240;
    int LoggingframeHeight = 2655;              // twips
    bool directionVisible = true;               // lbdirection, imgdirection and Logging_method
    LogDirection direction = LogDirection::Up;  // lbdirection's word and imgdirection's picture
    bool comcalipercontrolVisible = false;
    bool comcalipercontrolEnabled = false;
    QString StatusPanel2;  // the winch
    QString StatusPanel3;  // the tool
    QString Logging_method;
    QString holename;

    bool operator==(const RunPanelSettings&) const = default;
};

// The run panel for the current tool (its model code and caliper-arm flag).
RunPanelSettings runPanelFor(const ToolRecord& tool, const PreRunSetup& setup,
                             SamplingMethod loggingMethod, DepthUnits depthUnits);

// The main screen's sampling caption.
QString loggingMethodCaption(const PreRunSetup& setup, SamplingMethod loggingMethod,
                             DepthUnits depthUnits);

// Width of the monitor track: the percentage at the start of `widthText` of the log picture's
// scale width, rounded halves to even.
int monitorTrackWidth(const QString& widthText, double logPictureScaleWidth);
