/*
 * Works out the texts, the calibration verdict and the run panel's settings shown before a run.
 * preRunSetupFromHoleAndEquipment gathers the hole, winch, tool and sampling choices into a
 * PreRunSetup, which samplingLine, loggingMethodCaption and runPanelFor then read. The calibration
 * functions walk a SensorCalibrationTable by mode and sensor, both counted from 1, either to sum
 * it up in one caption or to list it in full. Only the gathering step reads the settings and
 * equipment state directly; the other functions work from their arguments, so they can be called
 * with any record or setup.
 */
#include "equipment/EquipmentSummary.h"

#include "equipment/EquipmentState.h"
#include "equipment/SensorCalibrationTable.h"
#include "equipment/ToolDatabaseRecords.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "state/RunState.h"

PreRunSetup preRunSetupFromHoleAndEquipment() {
    const Settings& now = settings();
    PreRunSetup s;
    s.HoleID = now.Hole.HoleID;
    s.logdirection = now.LogDirection;
    s.allowlogging = now.AllowLogging;
    const EquipmentState& eq = equipmentState();
    s.WinchID = eq.CurrentWinch;
    // A demonstration replays a run of the tool its file names, not the one chosen in the setup;
    // a tool refused as damaged is no tool in force.
    s.ToolID = runState().DemoMode        ? listPlainText(userToolEntry(eq.CurrentToolRec))
               : eq.ToolRefusal.isEmpty() ? eq.CurrentTool
                                          : QString();
    s.SamplingMethod = now.SamplingMethodShown;
    s.SamplingStep = now.SamplingStep;
    s.loginches = now.LogInches;
    return s;
}

bool equipmentMissing(const WinchRecord& winch, const ToolRecord& tool, const QString& holeID,
                      const QString& project) {
    // One blank item is enough. A blank-padded Description trims to nothing, so an empty record
    // counts as no selection.
    return winch.Description.trimmed().isEmpty() || tool.Description.trimmed().isEmpty() ||
           holeID.trimmed().isEmpty() || project.trimmed().isEmpty();
}

QString missingEquipmentWarning(const QString& project) {
    // Only the project chooses the wording; which of the tool, winch or hole is absent makes no
    // difference to the text.
    if (project.trimmed().isEmpty())
        return "You have either NOT yet selected a tool and winch combination or NOT nominated a "
               "hole or project for logging.";
    return "You have either NOT yet selected a tool and winch combination or NOT nominated a hole "
           "for logging.";
}

QString holeLine(const QString& holeID) {
    return "HOLE : " + holeID;
}

QString winchLine(const WinchRecord& winch) {
    return "Winch : " + winch.Description.trimmed() + "  SN-" + winch.SerialNumber.str();
}

QString toolLine(const ToolRecord& tool) {
    return "Tool : " + tool.Description.trimmed() + "  SN-" + tool.SerialNumber.str();
}

QString unitsLine(DepthUnits depthUnits) {
    return "Depth units : " + depthUnitsField(depthUnits).toUpper();
}

QString directionLine(LogDirection logdirection) {
    return "Logging direction : " + logDirectionField(logdirection);
}

// Counts the sensors of both modes and compares those calibrated with the total. A "Synthetic"
// source adds to the total but not to the calibrated count, so one such channel is enough to make
// a tool partial unless the total is replaced below.
CalibrationState calibrationStateOf(const SensorCalibrationTable& calibration,
                                    const QString& toolID) {
    CalibrationState state;
    for (int m = 1; m <= 2; ++m) {
        for (int s = 1; s <= calibration.SensorCount(m); ++s) {
            ++state.SensorsTotal;
            const QString source = calibration.CalSource(m, s).trimmed();
            if (source != "None" && source != "Synthetic") ++state.SensorsCalibrated;
        }
    }
    // These models' other channels are worked out from their real sensors.
    if (const int first = toolKindOf(toolID).firstSyntheticTemperature; first > 0)
        state.SensorsTotal = first - 1;

    // Zero is tested first, so that a table without sensors, 0 of 0, reads as not calibrated
    // instead of fully. Where the total was replaced, a first synthetic channel of 4 makes it 3,
    // and three calibrated sensors then read as full.
    if (state.SensorsCalibrated == 0) {
        state.caption = "NOTE : Tool has NOT been calibrated";
        state.colour = 12;
    } else if (state.SensorsCalibrated == state.SensorsTotal) {
        state.caption = "Tool is FULLY calibrated";
        state.colour = 0;
    } else {
        state.caption = "NOTE : Tool is only PARTIALLY calibrated";
        state.colour = 12;
    }
    return state;
}

namespace {
// Both tables are indexed by loginches, 0 to 3, and must keep the same order. A step added here
// also needs the range checks in samplingLine and loggingMethodCaption widened.
const char* const kInchSteps[] = {"1.2", "2", "2.75", "4"};
const char* const kInchCaptions[] = {"1.2", "2.0", "2.75", "4.0"};
}  // namespace

std::optional<QString> samplingLine(const PreRunSetup& setup, DepthUnits depthUnits) {
    const QString lead = "Logging by " + samplingMethodField(setup.SamplingMethod);
    if (setup.SamplingMethod != SamplingMethod::Depth)
        return lead + " at interval of " + setup.SamplingStep + " secs";
    if (depthUnits == DepthUnits::Metres)
        return lead + " at interval of " + setup.SamplingStep + " cms";
    // Outside metres the step comes from the index, not from SamplingStep: 2 reads as 2.75 inches.
    // The check keeps any other index from reading beyond the table, and the caller gets no line.
    if (setup.loginches < 0 || setup.loginches > 3) return std::nullopt;
    return lead + " at interval of " + kInchSteps[setup.loginches] + " inches";
}

QString loggingMethodCaption(const PreRunSetup& setup, SamplingMethod loggingMethod,
                             DepthUnits depthUnits) {
    const QString lead = "Log by " + samplingMethodField(setup.SamplingMethod) + ", ";
    // The unit follows the loggingMethod passed in, while the lead above names the method held in
    // the setup.
    if (loggingMethod != SamplingMethod::Depth) return lead + setup.SamplingStep + " secs";
    if (depthUnits == DepthUnits::Metres) return lead + setup.SamplingStep + " cms";
    // An index outside the table gives an empty caption here, where samplingLine gives no value.
    if (setup.loginches < 0 || setup.loginches > 3) return QString();
    return lead + kInchCaptions[setup.loginches] + " ins";
}

// Joins the names of the mode's sensors in order, as in "A, B"; a mode without sensors gives an
// empty caption.
QString modeOptionCaption(const ToolRecord& tool, int mode) {
    QStringList names;
    for (int s = 1; s <= tool.SensorCount(mode); ++s) names << tool.SensorName(mode, s).trimmed();
    return names.join(", ");
}

// Goes through each mode twice: first every sensor with who calibrated it and when, then the
// polynomial and points of the calibrated ones alone. The lines are returned with their weight,
// size and colour, for the caller to show.
QList<DetailLine> calibrationListing(const SensorCalibrationTable& cal, bool dualMode) {
    QList<DetailLine> lines;
    const auto line = [&](const QString& text, const char* bold, const char* colour = "BLK",
                          int size = 8) {
        lines.append({text, bold, size, colour});
    };
    const auto nameLine = [&](int m, int s) {
        line(" " + cal.SensorName(m, s).trimmed() + "  (" + cal.CalSource(m, s).trimmed() +
                 " calibration)",
             "B");
    };
    // "Synthetic" counts as calibrated here, unlike in calibrationStateOf, so such channels are
    // listed with their details.
    const auto calibrated = [&](int m, int s) { return cal.CalSource(m, s).trimmed() != "None"; };

    line(" TOOL : " + cal.Description.trimmed(), "B", "GRN", 10);
    line(" Sensor calibration details : ", "B", "GRN");
    line(" ", "N");
    if (dualMode) line(" NOTE : This is a dual mode tool", "B");
    // Without dualMode mode 2 is left out whatever the table holds for it, while
    // calibrationStateOf counts both modes.
    const int modes = dualMode ? 2 : 1;
    for (int m = 1; m <= modes; ++m) {
        if (dualMode) {
            line(" ", "N");
            line(" Tool MODE " + CStr(m), "B", "GRN");
            line(" " + QString(40, '='), "N");
        }
        bool anyCalibrated = false;
        for (int s = 1; s <= cal.SensorCount(m); ++s) {
            if (calibrated(m, s)) {
                anyCalibrated = true;
                nameLine(m, s);
                line("   User : " + cal.CalUser(m, s).trimmed() + ", " +
                         cal.CalPlace(m, s).trimmed(),
                     "N");
                line("   Date - time : " + cal.CalDate(m, s).trimmed() + ", " +
                         cal.CalTime(m, s).trimmed(),
                     "N");
            } else {
                line(" " + cal.SensorName(m, s).str() + "  (NOT calibrated)", "B");
            }
        }
        // Without a calibrated sensor the heading below would stand over nothing.
        if (!anyCalibrated) continue;
        line(" ", "N");
        line(" Polynomial and data point information", "B", "GRN");
        line(" ", "N");
        for (int s = 1; s <= cal.SensorCount(m); ++s) {
            if (!calibrated(m, s)) continue;
            nameLine(m, s);
            line("  Type of calibration : " + cal.CalType(m, s).trimmed(), "B");
            const int order = cal.FitOrder(m, s);
            // A polynomial of order n has n + 1 coefficients, so order 2 lists numbers 1 to 3.
            for (int k = 1; k <= order + 1; ++k)
                line("    Coefficient " + CStr(k) + "  " +
                         Format(cal.Coefficients(m, s, k), "0.0000E+00"),
                     "N");
            const int low = cal.CountMin(m, s);
            const int high = cal.CountMax(m, s);
            line("    Valid count range from " + CStr(low) + " to " + CStr(high), "N");
            const auto coefficients = [&](int k) { return cal.Coefficients(m, s, k); };
            // These are the polynomial's values at the two count limits, not its least and
            // greatest. A line worth 100 - 0.5 * count over counts 0 to 100 prints 100.00 to
            // 50.00.
            line("    Valid real value range from " +
                     Format(evaluatepolynomial(coefficients, order, low), "###,##0.00") + " to " +
                     Format(evaluatepolynomial(coefficients, order, high), "###,##0.00"),
                 "N");
            line("  Original calibration point data", "B");
            line("    Real value      Vek Counts/sec", "N");
            for (int p = 1; p <= cal.CalPoints(m, s); ++p) {
                // Keeps the column 12 characters wide: 12.5 becomes "  12.50", 7 characters, and
                // gets 5 more spaces on the left. The last argument cuts a longer text to 12.
                const QString value = ("  " + Format(cal.PointValues(m, s, p), "###0.00"))
                                          .rightJustified(12, ' ', true);
                line(value + QString(11, ' ') + Format(cal.PointCounts(m, s, p), "####0"), "N");
            }
        }
    }
    return lines;
}

RunPanelSettings runPanelFor(const ToolRecord& tool, const PreRunSetup& setup,
                             SamplingMethod loggingMethod, DepthUnits depthUnits) {
    RunPanelSettings panel;
    // The fluid sampler is worked from its own window: its button alone stands in the panel.
    if (toolKindOf(tool.ToolID.str()).fluidSampler) {
        panel.comstoploggingVisible = false;
        panel.comstartloggingVisible = false;
        panel.comrunwinchVisible = false;
        panel.comwatersamplerVisible = true;
        panel.LoggingframeHeight = 1000;
        panel.directionVisible = false;
    }
    // Reached for the fluid sampler too: its branch sets only which controls show and the frame's
    // height, and the rest is filled in as for other tools.
    panel.direction = setup.logdirection;
    panel.StatusPanel2 = setup.WinchID + " ";
    panel.StatusPanel3 = setup.ToolID + " ";
    // A caliper tool logs upwards with its arm open: it starts from the caliper window.
    if (tool.CaliperArm != 0) {
        panel.comcalipercontrolVisible = true;
        panel.comstartloggingEnabled = false;
        panel.comcalipercontrolEnabled = setup.logdirection == LogDirection::Up;
    } else {
        panel.comstartloggingEnabled = true;
        panel.comcalipercontrolVisible = false;
        panel.comcalipercontrolEnabled = false;
    }
    // This is empty when the step is an inch index outside 0 to 3.
    panel.Logging_method = loggingMethodCaption(setup, loggingMethod, depthUnits);
    panel.holename = setup.HoleID;
    return panel;
}

int monitorTrackWidth(const QString& widthText, double logPictureScaleWidth) {
    // The text is a percentage of the picture's width: "25" of 8000 gives 2000.
    return CInt(Val(widthText) * 0.01 * logPictureScaleWidth);
}
