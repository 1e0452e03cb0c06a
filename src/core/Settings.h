#pragma once
// The program's modes, states and units as values, not words. Each is kept as a word only where
// the settings store and the run files hold it; everywhere else the code compares these values.

#include <QDate>
#include <QString>

#include <optional>

#include "core/FeetAndMetres.h"

// What the program is doing right now: idle, a winch run or a standby, a logging run, a motor
// tool's run, or the calibration workbench's test.
enum class ProgramState { Off, Standby, RunWinch, Acquire, Caliper, FluidSampler, CalibTest };

// Whether the main screen's menus and main buttons can be used: they are switched off while a
// logging run executes inside its click handler, and on again as it ends.
enum class MenuState { Enabled, Disabled };

// The program's mode: data review, logging with the box, the calibration workbench with a box,
// a demonstration, or printing while the print window is open.
enum class ProgramMode { Review, Acquire, CalibTest, Demo, Print };

// How a run takes its scans: one every so many seconds, or one every so many centimetres (or
// inches) of depth.
enum class SamplingMethod { Time, Depth };

// The word the settings store and the run files keep for it: "TIME" or "DEPTH".
QString samplingMethodField(SamplingMethod method);
// The method such a word names (outer blanks aside, exact case); none for any other word.
std::optional<SamplingMethod> samplingMethodOfField(const QString& text);

// The units depths are shown, entered and recorded in.
enum class DepthUnits { Metres, Feet };

// The six-character word the settings store and the run files keep for depth units: "Metres" or
// "Feet  ".
QString depthUnitsField(DepthUnits units);
// The units such a word names (outer blanks aside, exact case); none for any other word.
std::optional<DepthUnits> depthUnitsOfField(const QString& text);
// The units a loaded file's depth-unit letter names: "M" metres, "F" feet, exactly; none for any
// other text (a lower-case "m", a Ruvo file's whole word). A LAS file's unit, which may be "FT",
// is read by `lasDepthUnits` (datafiles/LasReader.h).
std::optional<DepthUnits> depthUnitsOfLetter(const QString& letter);

// Which way a run logs: up the hole from the bottom, or down it from the surface.
enum class LogDirection { Up, Down };

// The word the settings store keeps and the run panel shows for it: "UP" or "DOWN".
QString logDirectionField(LogDirection direction);
// The direction such a word names (outer blanks aside, exact case); none for any other word.
std::optional<LogDirection> logDirectionOfField(const QString& text);

// The current hole as the setup holds it. Each detail is the text as the operator typed it (or a
// stored setting or a replayed file left it): the run file's header and the settings store keep
// these texts as they stand, a depth "12.50" as "12.50".
struct HoleSettings {
    QString HoleID = "ABC-001";
    QString Company, Area, Operator, DrillerDepth, Contractor, Prospect;
    QString HoleDiameter, HoleCoordinates, CollarElevation, PermanentDatum;
    QString HoleAzimuth, HoleInclination;
    QString CasingType, CasingDepth, CasingDiameter, CasingThickness;
    QString FluidType, FluidLevel;
    // The day being logged: today (a null date) until the setup names one. Its name and date as
    // the setup and the run file's header show them: "Monday", "07-Dec-2026".
    QDate LoggingDay;
    QDate loggingDay() const;
    QString Loggingday() const;
    QString Loggingdate() const;
};

// The setup the next run logs with, as values: what the setup window's OK, the stored settings
// and a demonstration's file leave in force. The settings store and the run files hold it as
// words; every other routine reads it here.
struct Settings {
    ::DepthUnits DepthUnits = ::DepthUnits::Metres;
    double DepthUnitFactor = 1.0;  // display units per metre: 1, or FeetPerMetre for feet

    // Sampling of the next run: by time or by depth, and the step in seconds or centimetres.
    ::SamplingMethod LoggingMethod = ::SamplingMethod::Time;
    float SamplingInterval = 0.0f;

    // The way runs log, as the setup's direction list and the run panel's switch leave it.
    ::LogDirection LogDirection = ::LogDirection::Up;

    // How near the driller's depth (down) or the top of the log (up) a logging run starts to
    // warn, in display units.
    double WarningDistance = 3.0;

    HoleSettings Hole;

    // The sampling as the setup shows it: the run file's header and the settings store take these,
    // the step as typed ("5.0" stays "5.0"); the run itself samples by `LoggingMethod` and
    // `SamplingInterval`, which the setup's OK (or the stored settings, or a replayed file) sets.
    ::SamplingMethod SamplingMethodShown = ::SamplingMethod::Time;
    QString SamplingStep = "0.5";
    int LogInches = -1;  // the inch step chosen for feet (0-3: 1.2, 2.0, 2.75, 4.0 inches), -1 none

    // The current winch's depth factor as shown and stored (the winch's own, or as typed).
    QString WinchScaleFactor;
    // Whether a run may go on past the driller's depth, and whether the live display shows the
    // magnetic marker channel.
    bool AllowLogging = true;
    bool ShowMagneticMarker = false;
};

// The one set, made afresh between test cases.
Settings& settings();
