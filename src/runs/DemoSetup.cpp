/*
 * Finds recorded runs that can be replayed and loads one into the shared settings, link, equipment
 * and run state, where the replay reads it as if it were the live setup. The file's header passes
 * through the shared run-file records, which a later header read overwrites. takeDemoEquipment and
 * prepareDemoReplay both write over the operator's hole settings, so keepHoleForDemo has to run
 * before them and putBackHoleAfterDemo once the demonstration is over. The copy covers the hole
 * settings alone, not the box, winch, tool or calibrations.
 */
#include "runs/DemoSetup.h"

#include <QFileInfo>

#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "core/RegistrySettings.h"
#include "core/Settings.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SharedState.h"
#include "runs/RunFileEquipment.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

// Records 1 to lastRecord of a run file into the shared instances.
const RunFileRecords& readRecords(const QString& path, int lastRecord) {
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, lastRecord);
    f.close();
    // The caller gets a reference to the shared records, not a copy, so its values last only until
    // the next header read.
    return runFileRecords();
}

void refuse(const QString& path, const QString& why) {
    MsgBox("The file " + QFileInfo(path).fileName() + " " + why, vbOKOnly + vbExclamation);
}

}  // namespace

// Drops the four characters of the extension, then pads or cuts the name to 24 characters, so that
// after the six blanks the date starts at column 31 for long and short names alike.
QString demoEntryText(const QString& name, const QDateTime& modified) {
    return name.left(name.size() - 4).leftJustified(24, QLatin1Char(' '), true) +
           QString(6, QLatin1Char(' ')) +
           Format(modified, "dd-mmm-yy").leftJustified(10, QLatin1Char(' '));
}

std::vector<DemoFileEntry> demoProjectFiles(const QString& folder) {
    std::vector<DemoFileEntry> entries;
    for (const QString& name : folderFiles(folder)) {
        if (name.size() < 3 || name.right(3).toUpper() != "TRV") continue;
        const QString path = platform::joinPath(folder, name);
        if (!isRunFile(path)) continue;
        QString method;
        getfilesamplingmethod(path, method);
        // A method field that is not recognised gives no value, which also differs from Depth, so
        // such a file is left out too.
        if (samplingMethodOfField(method) != SamplingMethod::Depth) continue;
        // The sampling method's read left the file's hole header in the shared records.
        if (runFileRecords().HoleHeaderRec.ToolType.trimmed() == "SONIC") continue;
        // The path goes along with the text because the text may have lost part of a long name.
        entries.push_back({demoEntryText(name, platform::entryModified(path)), path});
    }
    return entries;
}

// The scan count is tested before the tool mode, so a file failing both gets one message, the one
// about its scans.
bool demoFileUsable(const QString& path) {
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    if (!layout) return false;
    if (layout->scans < 1) {
        refuse(path, "holds no whole scan: there is nothing in it to replay.");
        return false;
    }
    const qint16 mode = readRecords(path, 4).RunToolRec.Mode;
    if (mode != 1 && mode != 2) {
        refuse(path, "was logged in tool mode " + CStr(int(mode)) +
                         ": only runs of tool modes 1 and 2 can be replayed.");
        return false;
    }
    return true;
}

DemoFileDetails demoFileDetails(const QString& path) {
    DemoFileDetails details;
    const RunToolRecord& tool = readRecords(path, 4).RunToolRec;
    // Channel 1 is not a sensor, so the names start at channel 2, held at index 1. The upper bound
    // keeps a channel count read from the file within the name array.
    for (int c = 2; c <= std::min<int>(tool.Channels, runfile::MaxChannels); ++c)
        details.logs << tool.ChannelName[size_t(c - 1)].str();
    qint32 scans = 0;
    float first = 0.0f;
    float last = 0.0f;
    QString units;
    checkfiledepthrange(path, scans, first, last, units);
    details.summary = "Selected file has " + CStr(scans) + " scans.  Depth range " + CStr(first) +
                      "  to  " + CStr(last) + "  " + units;
    return details;
}

// Expects a file that demoFileUsable accepted, since the file's mode selects the slot written in
// the tool and calibration tables. Reading goes on to record 5 here because the calibrations are
// needed as well.
void takeDemoEquipment(const QString& path) {
    const RunFileRecords& rec = readRecords(path, 5);

    // The hole's sampling, as the setup window shows it.
    const RunHoleHeader& hole = rec.HoleHeaderRec;
    Settings& now = settings();
    now.Hole.HoleID = hole.HoleID.trimmed();
    // A sampling method that cannot be recognised is taken as Time.
    now.LoggingMethod =
        samplingMethodOfField(hole.SamplingMethod.str()).value_or(SamplingMethod::Time);
    now.SamplingMethodShown = now.LoggingMethod;
    now.SamplingStep = CStr(hole.SamplingStep).trimmed();
    now.Hole.CasingDepth = CStr(hole.CasingDepth).trimmed();
    now.SamplingInterval = hole.SamplingStep;

    // The box.
    LinkState& link = linkState();
    setVekModelFromName(link, rec.FileHeaderRec.InterfaceName.trimmed());
    link.VekFirmwareVersion = rec.FileHeaderRec.InterfaceFirmware.trimmed();

    // The winch.
    EquipmentState& eq = equipmentState();
    const RunWinchRecord& w = rec.RunWinchRec;
    WinchRecord& winch = eq.CurrentWinchRec;
    runfile_equipment::pairWinchFields(winch, w, runfile_equipment::FromFile{});

    // The tool, in the file's mode.
    const RunToolRecord& t = rec.RunToolRec;
    ToolRecord& tool = eq.CurrentToolRec;
    eq.ToolModeIndex = t.Mode;
    const int m = t.Mode;
    // Sensor s is channel s + 1, which sits at zero-based index s in the file's arrays: 5 channels
    // give sensors 1 to 4 at indexes 1 to 4.
    const int sensors = t.Channels - 1;
    runfile_equipment::pairToolFields(tool, m, sensors, t, runfile_equipment::FromFile{});
    tool.OffsetsCorrected = -1;
    tool.SensorCount(m) = qint16(sensors);
    // The run-file writer stores the offsets as the tool record holds them, the bridle not yet
    // taken off (BridleOffsetFlag -1); it comes off here, once.
    const float bridle = (t.BridleFlag != 0 && t.BridleOffsetFlag == -1) ? t.BridleLength : 0.0f;
    for (int s = 1; s <= sensors; ++s) {
        // With a bridle of 10 still included, a stored offset of 12.5 becomes 2.5; otherwise
        // bridle is 0 and the offset is taken unchanged.
        tool.SensorOffset(m, s) = t.SensorOffset[size_t(s)] - bridle;  // channel s + 1
    }

    // The calibrations the run was logged with.
    const RunCalibrationRecord& cal = rec.RunCalibrationRec;
    SensorCalibrationTable& table = eq.CurrentCalibration;
    for (int s = 1; s <= sensors; ++s) {
        const size_t c = size_t(s);
        table.CalSource(m, s) = cal.CalSource[c];
        table.CalType(m, s) = cal.CalType[c];
        table.CalReference(m, s) = cal.CalReference[c];
        table.CalDate(m, s) = cal.CalDate[c];
        table.CalTime(m, s) = cal.CalTime[c];
        table.CalUser(m, s) = cal.CalUser[c];
        table.CalPlace(m, s) = cal.CalPlace[c];
        table.CalPoints(m, s) = cal.CalPoints[c];
        // Points count from 1 in the table and from 0 in the file. Table entries beyond CalPoints
        // keep their earlier contents, so readers must go by the count.
        for (int p = 1; p <= cal.CalPoints[c]; ++p) {
            table.PointCounts(m, s, p) = cal.PointCounts[c][size_t(p - 1)];
            table.PointValues(m, s, p) = cal.PointValues[c][size_t(p - 1)];
        }
        table.Units(m, s) = cal.Units[c];
        table.FitOrder(m, s) = cal.FitOrder[c];
        // A fit of order n has n + 1 coefficients: order 2 copies three, order 0 just the
        // constant.
        for (int k = 1; k <= cal.FitOrder[c] + 1; ++k)
            table.Coefficients(m, s, k) = cal.Coefficients[c][size_t(k - 1)];
        table.CountMin(m, s) = cal.CountMin[c];
        table.CountMax(m, s) = cal.CountMax[c];
    }
}

void prepareDemoReplay(const QString& path) {
    qint32 scans = 0;
    float first = 0.0f;
    float last = 0.0f;
    QString units;
    checkfiledepthrange(path, scans, first, last, units);
    // Units that cannot be recognised count as metres.
    settings().DepthUnits = depthUnitsOfField(units).value_or(DepthUnits::Metres);

    // The replay runs from the first depth towards the last; the deeper end is the hole's end.
    HoleSettings& hole = settings().Hole;
    // Equal depths count as Down. A file running from 120.5 to 3 is Up, with 120.5 as the
    // driller's depth, which stays in the file's own units.
    if (!(first > last)) {
        settings().LogDirection = LogDirection::Down;
        hole.DrillerDepth = CStr(last);
    } else {
        settings().LogDirection = LogDirection::Up;
        hole.DrillerDepth = CStr(first);
    }

    RunState& run = runState();
    run.DemoStartDepth = first;
    settings().DepthUnitFactor = 1.0;
    if (settings().DepthUnits == DepthUnits::Feet) {
        settings().DepthUnitFactor = FeetPerMetre;
        // The start depth is held in metres whatever the file's units: about 328 ft becomes 100 m.
        // The factor set above turns metres back into feet for display.
        run.DemoStartDepth = float(double(first) / FeetPerMetre);
    }
    run.DemoScanCount = scans;
    run.DemoScanIndex = 1;
    run.DemoFile = path;
    run.DemoRunCount = 0;
    // Makes the first pass of the coming replay save the operator's tool-current check. Closing a
    // replay leaves the flag set, so without this reset a second replay would restore the choice
    // saved for the first.
    run.DemoShutdownSaved = false;
}

namespace {

// The operator's hole settings while a demonstration has its own in place; held tells a real copy
// from the defaults.
struct HoleBeforeDemo {
    bool held = false;
    QString holeId, samplingStep, casingDepth, drillerDepth;
    LogDirection logDirection = LogDirection::Down;
    SamplingMethod samplingMethodShown = SamplingMethod::Time;
    SamplingMethod loggingMethod = SamplingMethod::Time;
    DepthUnits depthUnits = DepthUnits::Metres;
    float samplingInterval = 0.0f;
    double depthUnitFactor = 1.0;
};

HoleBeforeDemo& holeBeforeDemo() {
    return platform::ownedState<HoleBeforeDemo>();
}

}  // namespace

void keepHoleForDemo() {
    HoleBeforeDemo& kept = holeBeforeDemo();
    // A second demonstration set up before the first ended keeps the real hole, not the first
    // replay's.
    if (kept.held) return;
    // What the settings store keeps of the hole stays the operator's while the replay shows its
    // own, whatever saves them meanwhile (the setup window's OK, the box-search switch).
    holdHoleSettings();
    const Settings& now = settings();
    // The values follow the member order of HoleBeforeDemo. Four strings stand in a row there, so
    // swapping two would still compile and put them back in the wrong fields.
    kept = {true,
            now.Hole.HoleID,
            now.SamplingStep,
            now.Hole.CasingDepth,
            now.Hole.DrillerDepth,
            now.LogDirection,
            now.SamplingMethodShown,
            now.LoggingMethod,
            now.DepthUnits,
            now.SamplingInterval,
            now.DepthUnitFactor};
}

bool holeHeldForDemo() {
    return holeBeforeDemo().held;
}

// Returns false and changes nothing when no hole is held, so a second call does no harm.
bool putBackHoleAfterDemo() {
    HoleBeforeDemo& kept = holeBeforeDemo();
    if (!kept.held) return false;
    releaseHoleSettings();
    Settings& now = settings();
    now.Hole.HoleID = kept.holeId;
    now.SamplingMethodShown = kept.samplingMethodShown;
    now.SamplingStep = kept.samplingStep;
    now.Hole.CasingDepth = kept.casingDepth;
    now.LogDirection = kept.logDirection;
    now.Hole.DrillerDepth = kept.drillerDepth;
    now.LoggingMethod = kept.loggingMethod;
    now.DepthUnits = kept.depthUnits;
    now.SamplingInterval = kept.samplingInterval;
    now.DepthUnitFactor = kept.depthUnitFactor;
    // Clears held as well, so that the next demonstration takes a fresh copy of the hole.
    kept = HoleBeforeDemo{};
    return true;
}
