/*
 * Decides which sensors the live display shows and how the log picture's width is divided among
 * them. A full set-up fills the shared live display table log by log from the tool record and
 * calibration, lets a derived pair overwrite its two entries, measures the side columns and only
 * then lays out the log tracks, which depend on both the log count and those widths. A change of
 * channel set repeats just the filling and the layout, so it relies on the widths left by an
 * earlier full set-up.
 */
#include "display/LiveDisplaySetup.h"

#include <algorithm>
#include <vector>

#include "core/AppState.h"
#include "core/FeetAndMetres.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "equipment/EquipmentState.h"
#include "equipment/MonitorTrace.h"
#include "equipment/ToolKinds.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"
#include "state/PrintState.h"

namespace {

// One log of the table showing sensor s of mode m: its name, colour by position, and its units
// and scale ends from the calibration when the sensor has one, else in counts per second.
void fillLog(int i, int s) {
    LiveDisplayTable& t = liveDisplayTable();
    EquipmentState& eq = equipmentState();
    const ToolRecord& tool = eq.CurrentToolRec;
    const int m = eq.ToolModeIndex;
    t.AcqLogName(i) = tool.SensorName(m, s).str();
    t.AcqLogTitle(i) = tool.SensorName(m, s).str();
    t.AcqLogChannel(i) = qint16(s);
    t.AcqLogColour(i) = i;
    t.AcqLogPlotType(i) = 0;
    // Filling a log also resets its filter, so a switch of channel set during a run drops the
    // width held until then and smoothing falls back to plain copies.
    t.AcqLogFilter(i) = 0;
    // This one test picks the units, both scale ends and both flags, so that they agree with each
    // other.
    const bool calibrated = eq.CurrentCalibration.FitOrder(m, s) > 0;
    t.AcqLogUnits(i) = calibrated ? tool.SensorUnits(m, s).str() : QString("CPS");
    t.AcqLogLeft(i) = calibrated ? tool.CalMin(m, s) : tool.CpsMin(m, s);
    t.AcqLogRight(i) = calibrated ? tool.CalMax(m, s) : tool.CpsMax(m, s);
    t.AcqLogCalibrated(i) = calibrated;
    t.AcqLogShowCalibrated(i) = calibrated;
}

// Log positions count from 1 while the list counts from 0: for {7, 8, 9}, sensor 7 becomes log 1.
// Entries past the new count keep their old contents, and the track offsets are left to layTracks,
// which has to run afterwards.
void fillLogs(int depthTrack, const std::vector<int>& sensors) {
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqDepthTrack = qint16(depthTrack);
    t.AcqLogCount = qint16(sensors.size());
    for (size_t i = 0; i < sensors.size(); ++i) fillLog(int(i) + 1, sensors[i]);
}

std::vector<int> firstSensors(int n) {
    std::vector<int> s;
    for (int i = 1; i <= n; ++i) s.push_back(i);
    return s;
}

// A log of a derived pair without the calibration it needs reads "N/A", 0 to 1000.
void notAvailable(int i) {
    // Name, channel and colour stay as fillLog set them, so this has to follow the filling.
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogUnits(i) = "N/A";
    t.AcqLogLeft(i) = 0.0f;
    t.AcqLogRight(i) = 1000.0f;
    t.AcqLogCalibrated(i) = false;
    t.AcqLogShowCalibrated(i) = false;
}

// The pair at logs p and p + 1 is worked out from sensors 1 and 2.
void derivedPair(int p) {
    LiveDisplayTable& t = liveDisplayTable();
    EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    // The two logs have unequal needs: the first wants both fits, the second only that of sensor
    // 2. With sensor 2 alone calibrated, log p reads "N/A" while log p + 1 is shown calibrated.
    const bool first = eq.CurrentCalibration.FitOrder(m, 1) > 0;
    const bool second = eq.CurrentCalibration.FitOrder(m, 2) > 0;
    if (p > t.AcqLogCount) return;
    if (first && second) {
        t.AcqLogUnits(p) = eq.CurrentToolRec.SensorUnits(m, 1).str();
        t.AcqLogLeft(p) = eq.CurrentToolRec.CalMin(m, 1);
        t.AcqLogRight(p) = eq.CurrentToolRec.CalMax(m, 1);
        t.AcqLogCalibrated(p) = true;
        t.AcqLogShowCalibrated(p) = true;
    } else {
        notAvailable(p);
    }
    if (p + 1 > t.AcqLogCount) return;
    if (second) {
        t.AcqLogCalibrated(p + 1) = true;
        t.AcqLogShowCalibrated(p + 1) = true;
    } else {
        notAvailable(p + 1);
    }
}

// The log tracks share what the picture's width leaves after the monitor, depth, lithology and
// marker columns. A tool without sensors has no logs and nothing to share out.
void layTracks(platform::PictureBox& pictlog) {
    LiveDisplayTable& t = liveDisplayTable();
    if (t.AcqLogCount <= 0) return;
    const int remaining =
        platform::heldPixel(pictlog.ScaleWidth() - monitorTraceState().MonitorTrackWidth -
                            t.AcqDepthTrackWidth - t.AcqLithWidth - t.AcqMarkerWidth);
    // The division drops the remainder: 700 pixels for 6 logs give 116 each, so the tracks run
    // from 0 to 115, 116 to 231 and on to 695, leaving 4 pixels over. The first offset is 0
    // whatever the other columns take.
    const int width = remaining / t.AcqLogCount;
    for (int i = 1; i <= t.AcqLogCount; ++i) {
        t.AcqLogStartOffset(i) = qint16((i - 1) * width);
        t.AcqLogEndOffset(i) = qint16(t.AcqLogStartOffset(i) + width - 1);
    }
}

}  // namespace

void setupacquirelogparameters(platform::PictureBox& pictlog, const LiveDisplayChoices& setup) {
    const platform::RoutineScope routineScope("Logdisplay2_setupacquirelogparameters");
    LiveDisplayTable& t = liveDisplayTable();
    DisplayState& ds = displayState();
    ds.TopDepthLimit = -1.0f;
    ds.DrillerDepthValue = float(Val(setup.DrillerDepth));
    t.AcqUnits = settings().DepthUnits;
    // Reset first, so that a change from feet back to metres does not keep the old factor.
    settings().DepthUnitFactor = 1.0;
    if (settings().DepthUnits == DepthUnits::Feet) {
        settings().DepthUnitFactor = FeetPerMetreOfSingles;
    }
    t.AcqCasingDepthText = setup.CasingDepth;
    t.AcqLineThickness = 1;

    const EquipmentState& eq = equipmentState();
    const ToolKind& kind = toolKindOf(eq.CurrentToolRec.ToolID.str());
    const int n = std::clamp<int>(eq.CurrentToolRec.SensorCount(eq.ToolModeIndex), 0,
                                  LiveDisplayTable::MaxLogs);
    if (!kind.liveSensors.empty()) {
        platform::setStep(kind.deviation ? 2 : 1);
        fillLogs(kind.liveFirstColumn, kind.liveSensors);
    } else {
        platform::setStep(2);
        fillLogs(kind.liveFirstColumn, firstSensors(n));
        if (kind.firstSyntheticTemperature > 0) derivedPair(kind.firstSyntheticTemperature);
    }

    // The font has to be set before TextWidth measures the label, since the depth column is twice
    // that width; a depth of 1234.5 is measured as "1234.50".
    pictlog.setFontName("Arial");
    pictlog.setFontSize(8);
    const bool depthRun = settings().LoggingMethod == ::SamplingMethod::Depth;
    const QString label = depthRun ? Format(ds.DrillerDepthValue, "####0.00") : QString("99999.9");
    t.AcqDepthTrackWidth = qint32(2 * platform::heldPixel(pictlog.TextWidth(label)));

    if (depthRun && setup.ShowLithology) {
        loadTarviklithology();
    } else {
        // The table outlives a run, so a width from an earlier depth run would otherwise still be
        // taken from the log tracks.
        t.AcqLithWidth = 0;
    }
    t.AcqMarkerWidth = depthRun && setup.ShowMagneticMarker ? 50 : 0;
    layTracks(pictlog);
}

void changeacquirelogparameters(const QString& setName, platform::PictureBox& pictlog) {
    const platform::RoutineScope routineScope("Logdisplay2_changeacquirelogparameters");
    if (setName == "DEVIATION") {
        platform::setStep(2);
        fillLogs(1, {7, 8, 9, 10, 11, 12});
    } else if (setName == "MAGNETICS") {
        platform::setStep(1);
        fillLogs(1, {1, 2, 3, 4, 5, 6});
    }
    layTracks(pictlog);
}

QString lithologyHole() {
    const ProgramMode mode = appState().ProgramMode;
    if (mode == ProgramMode::Review) {
        const QString& file = loadedLogStore().ReviewFile;
        const int underscore = int(file.indexOf(QLatin1Char('_')));
        return underscore >= 0 ? file.left(underscore) : QString();
    }
    if (mode == ProgramMode::Print) return printState().PrintHole.trimmed();
    return settings().Hole.HoleID.trimmed();
}

void loadTarviklithology() {
    liveDisplayTable().AcqLithWidth = loadHoleLithology(lithologyHole());
}
