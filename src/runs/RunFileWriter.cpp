#include "runs/RunFileWriter.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/FeetAndMetres.h"
#include "core/HoleNotes.h"
#include "core/SystemDetails.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/RecordLayout.h"
#include "runs/RunFileEquipment.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

namespace {

// The Long that marks no data in the channels of a recorded run file (its hole header's NullValue).
constexpr qint32 RecordedNullValue = -1;

// A value for a 16-bit field of the scan trailer or a waveform sample: rounded, and held at the
// field's ends when it lies beyond them.
qint16 toInteger16(double value) {
    const double r = roundHalfEven(value);
    return qint16(std::clamp(r, double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

// A sensor's Long of a scan: rounded, halves to even, and kept apart from the file's null, so that
// a reading of -0.01 is stored as 0 and read back as a value, not as no data. A value beyond the
// Long's ends (a counts-per-second value of a short time step, a period channel's tiny count) is
// held at the nearer end, and no number at all is stored as 0, the decoder's "no value", so that
// the run goes on and no scan is lost; the first such value of a run is told in the event log.
qint32 storedSensor(float raw) {
    const double value = double(raw) * 100.0;
    constexpr double low = double(std::numeric_limits<qint32>::min());
    constexpr double high = double(std::numeric_limits<qint32>::max());
    const double r = storedApartFromNull(value, RecordedNullValue);
    if (r >= low && r <= high) return qint32(r);
    const qint32 held = std::isnan(r) ? 0
                        : r < low     ? std::numeric_limits<qint32>::min()
                                      : std::numeric_limits<qint32>::max();
    RunState& run = runState();
    if (!run.ScanValueHeldLogged) {
        run.ScanValueHeldLogged = true;
        logstatus("Scan value beyond what the run file holds (" + CStr(value) + ") stored as " +
                      CStr(qint64(held)),
                  false, "RED");
    }
    return held;
}

// Stored depth: thousandths of the depth unit in force, rounded halves to even; none for a depth
// the file cannot hold (no number among them).
std::optional<qint32> heldDepth(float metres) {
    double d = double(metres) * 1000.0;
    if (settings().DepthUnits != DepthUnits::Metres) d /= MetresPerFoot;
    const double r = roundHalfEven(d);
    if (!(std::fabs(r) <= double(runfile::DeepestStoredDepth))) return std::nullopt;
    return qint32(r);
}

// A depth the file cannot hold is never written: stored at the Long's end it would read as a depth
// the scan never had, or as no scan at all. The runs end before such a scan (runFileHoldsDepth).
qint32 storedDepth(float metres) {
    const std::optional<qint32> d = heldDepth(metres);
    if (!d)
        platform::raiseFault(platform::errOverflow, "A depth of " + CStr(double(metres)) +
                                                        " m is beyond what a run file "
                                                        "holds (" +
                                                        runFileDepthLimits() + ")");
    return *d;
}

// The speed the run measured from its frames by the box's clock, which the speed odometer shows
// with each frame: what is on file does not depend on what a view shows, nor on when the program
// read the frame.
qint32 storedSpeed() {
    return CLng(runState().FrameSpeed * 100.0);
}

void fillTrailer(qint16 aux) {
    const DecodedScan& scan = decodedScan();
    ScanTrailer& t = runFileRecords().ScanTrailerRec;
    t.ToolCurrent = toInteger16(scan.ToolCurrent);
    t.ToolVoltage = toInteger16(scan.ToolVoltage);
    t.AuxValue = aux;
    t.ElapsedTime = scan.RunTime;
    t.Spare = "";
}

// One open, one write at the end, one close: the file is whole up to the last scan.
void appendScan(const QByteArray& scan) {
    platform::BinaryFile f(runState().RunFileName, platform::BinaryFile::ReadWrite);
    f.append(scan);
    f.close();
}

void showScanWritten(float metres) {
    liveRings().LastScanDepth = float(roundHalfEven(double(metres) * 100.0) / 100.0);
    if (RunFileScreen* screen = runFileScreen()) {
        // In the run's unit, as the depth odometer beside it reads.
        screen->setLastValidDepth(Format(double(metres) * settings().DepthUnitFactor, "#,##0.00"));
        screen->setScansOnFile(CStr(qint64(liveRings().RingCount)));
    }
}

}  // namespace

bool runFileHoldsDepth(float metres) {
    return heldDepth(metres).has_value();
}

QString runFileDepthLimits() {
    const QString deepest = Format(double(runfile::DeepestStoredDepth) / 1000.0, "#,##0.000");
    return "-" + deepest + " to " + deepest +
           (settings().DepthUnits == DepthUnits::Metres ? " m" : " ft");
}

RunSetupFields runSetupFieldsFromHoleAndSampling() {
    const Settings& now = settings();
    const HoleSettings& w = now.Hole;
    RunSetupFields f;
    f.HoleID = w.HoleID;
    f.Company = w.Company;
    f.Area = w.Area;
    f.Operator = w.Operator;
    f.Contractor = w.Contractor;
    f.Prospect = w.Prospect;
    f.HoleCoordinates = w.HoleCoordinates;
    f.CasingType = w.CasingType;
    f.FluidType = w.FluidType;
    // The sampling the run's box is told, which the setup's boxes show only after OK: a step typed
    // and left with Cancel is not the one the box samples at.
    f.SamplingMethod = samplingMethodField(now.LoggingMethod);
    f.Loggingday = w.Loggingday();
    f.Loggingdate = w.Loggingdate();
    f.SamplingStep = CStr(now.SamplingInterval);
    f.DrillerDepth = w.DrillerDepth;
    f.HoleDiameter = w.HoleDiameter;
    f.HoleAzimuth = w.HoleAzimuth;
    f.HoleInclination = w.HoleInclination;
    f.PermanentDatum = w.PermanentDatum;
    f.CollarElevation = w.CollarElevation;
    f.CasingDepth = w.CasingDepth;
    f.CasingDiameter = w.CasingDiameter;
    f.CasingThickness = w.CasingThickness;
    f.FluidLevel = w.FluidLevel;
    return f;
}

bool Vek_SetupFileHeader() {
    return Vek_SetupFileHeader(runSetupFieldsFromHoleAndSampling());
}

int sonicScanLength(int samples) {
    return 48 + 4 * samples;
}

namespace {

// The hole's numbers a run file keeps, each as a Single of the hole header, named as the setup
// window's boxes are.
struct HoleNumber {
    const char* name;
    QString RunSetupFields::*text;
    float RunHoleHeader::*field;
};
const HoleNumber kHoleNumbers[] = {
    {"sampling interval", &RunSetupFields::SamplingStep, &RunHoleHeader::SamplingStep},
    {"drillers hole depth", &RunSetupFields::DrillerDepth, &RunHoleHeader::DrillerDepth},
    {"hole diameter", &RunSetupFields::HoleDiameter, &RunHoleHeader::HoleDiameter},
    {"hole azimuth", &RunSetupFields::HoleAzimuth, &RunHoleHeader::HoleAzimuth},
    {"hole inclination", &RunSetupFields::HoleInclination, &RunHoleHeader::HoleInclination},
    {"permanent datum", &RunSetupFields::PermanentDatum, &RunHoleHeader::PermanentDatum},
    {"collar elevation", &RunSetupFields::CollarElevation, &RunHoleHeader::CollarElevation},
    {"casing depth", &RunSetupFields::CasingDepth, &RunHoleHeader::CasingDepth},
    {"casing diameter", &RunSetupFields::CasingDiameter, &RunHoleHeader::CasingDiameter},
    {"casing thickness", &RunSetupFields::CasingThickness, &RunHoleHeader::CasingThickness},
    {"fluid level", &RunSetupFields::FluidLevel, &RunHoleHeader::FluidLevel},
};

// A hole number no Single holds is the setup's, not the disk's: the operator is told which, and
// no file is written.
bool holeNumbersFit(const RunSetupFields& setup) {
    for (const HoleNumber& n : kHoleNumbers) {
        const QString& text = setup.*n.text;
        if (singleValue(text)) continue;
        MsgBox("The " + QString(n.name) + " of the hole, " + text.trimmed() +
                   ", is a number a run file cannot hold." + "\r\n" +
                   "No run file was written. Please correct it in the setup window.",
               vbOKOnly + vbCritical, "Data error");
        return false;
    }
    return true;
}

}  // namespace

bool Vek_SetupFileHeader(const RunSetupFields& setup) {
    EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    if (m < 1 || m > 2) platform::raiseFault(platform::errSubscript);
    ToolRecord& tool = eq.CurrentToolRec;
    const int sensors = tool.SensorCount(m);
    if (!checkRunSensorLimit(sensors)) return false;
    if (!holeNumbersFit(setup)) return false;

    const QString path = runState().RunFileName;
    if (!path.isEmpty() && platform::nameTaken(path)) {
        // A new run always gets a new name; whatever holds the name (a file, a link to elsewhere)
        // is never written over or through.
        MsgBox("The run file" + QString("\r\n") + path + "\r\n" +
                   "already exists and is not written over.",
               vbOKOnly + vbCritical, "Data error");
        return false;
    }

    RunFileRecords& rec = runFileRecords();
    const LinkState& link = linkState();

    // Record 1.
    RunFileHeader& h = rec.FileHeaderRec;
    h.Signature = "TARVIK";
    h.ToolMode = tool.ModeName(m).str();
    h.HeaderLength = runfile::FileHeaderSize;
    h.VersionMajor = runfile::WriterVersionMajor;
    h.VersionMinor = runfile::WriterVersionMinor;
    h.InterfaceName = vekModelName(link);
    h.InterfaceFirmware = link.VekFirmwareVersion;
    h.ToolFirmware = link.ToolFirmwareVersion;
    h.RecordLengths = {runfile::HoleHeaderSize,    runfile::WinchRecordSize,
                       runfile::ToolRecordSize,    runfile::CalibrationRecordSize,
                       runfile::PrintSettingsSize, runfile::HistoryRecordSize,
                       runfile::NotesRecordSize};
    int dataStart = h.HeaderLength;
    for (qint16 length : h.RecordLengths) dataStart += length;
    h.DataStart = qint16(dataStart);
    h.ScanLength = 4 * (sensors + 1) + 28;
    h.ReadOnly = 0;
    h.TrailerLength = runfile::TrailerSize;
    h.Spare1 = "";
    h.Spare2 = "";

    // Record 2.
    RunHoleHeader& hole = rec.HoleHeaderRec;
    hole.HoleID = setup.HoleID;
    hole.HoleName = setup.HoleID;
    hole.Company = setup.Company;
    hole.Area = setup.Area;
    hole.Operator = setup.Operator;
    hole.Contractor = setup.Contractor;
    hole.Prospect = setup.Prospect;
    hole.HoleCoordinates = setup.HoleCoordinates;
    hole.CasingType = setup.CasingType;
    hole.FluidType = setup.FluidType;
    hole.SamplingMethod = setup.SamplingMethod;
    hole.Loggingday = setup.Loggingday;
    hole.Loggingdate = setup.Loggingdate;
    hole.LoggingTime = Format(Now(), "hh:mm am/pm");
    hole.DepthUnits = depthUnitsField(settings().DepthUnits);
    for (const HoleNumber& n : kHoleNumbers) hole.*n.field = *singleValue(setup.*n.text);
    hole.NullValue = qint16(RecordedNullValue);
    hole.FileKind = runFileKindField(RunFileKind::Original);

    // The tool's special kinds.
    tool.ToolID = tool.ToolID.trimmed();
    const ToolKind& kind = toolKindOf(tool.ToolID.str());
    hole.ToolType = kind.runToolType;
    if (kind.deviation) {
        hole.Declination = runState().MagneticDeclination;
    } else if (kind.sonic) {
        const qint16 samples = runState().SonicSampleCount;
        hole.SonicSamples = samples;
        hole.WaveformCount = 2;
        hole.SpareInteger = 2;
        // The real size of a sonic scan: depth, time step, speed, two waveforms, four spare Longs
        // and the trailer.
        h.ScanLength = sonicScanLength(samples);
    }
    QString osText;
    QString memoryText;
    GetSystemDetails(osText, memoryText);
    hole.SystemVersion = osText;
    hole.SystemMemory = memoryText;

    // Record 3.
    const WinchRecord& winch = eq.CurrentWinchRec;
    RunWinchRecord& w = rec.RunWinchRec;
    runfile_equipment::pairWinchFields(winch, w, runfile_equipment::IntoFile{});

    // Record 4.
    RunToolRecord& t = rec.RunToolRec;
    runfile_equipment::pairToolFields(tool, m, sensors, t, runfile_equipment::IntoFile{});
    t.Mode = qint16(m);
    t.BridleOffsetFlag = -1;
    t.Channels = qint16(sensors + 1);
    for (int c = 1; c <= t.Channels; ++c) {
        const int i = c - 1;
        if (c == 1) {
            t.ChannelName[i] = "Speed";
            t.ChannelUnits[i] =
                depthUnitsOfField(hole.DepthUnits.str()) == DepthUnits::Metres ? "M/min" : "FT/Min";
            t.CalMin[i] = 0;
            t.CalMax[i] = 30;
            t.CpsMin[i] = 0;
            t.CpsMax[i] = 30;
        } else {
            t.SensorOffset[i] = tool.SensorOffset(m, c - 1);
        }
        t.EditedScans[i] = 0;
    }

    // Record 5.
    RunCalibrationRecord& cal = rec.RunCalibrationRec;
    const SensorCalibrationTable& table = eq.CurrentCalibration;
    for (int c = 1; c <= t.Channels; ++c) {
        const int i = c - 1;
        if (c == 1) {
            cal.CalSource[i] = "None";
            cal.CalType[i] = "";
            cal.CalReference[i] = "";
            cal.CalReferenceAtLogging[i] = "";
            cal.CalPoints[i] = 0;
            cal.FitOrder[i] = 0;
            continue;
        }
        const int s = c - 1;
        cal.CalSource[i] = table.CalSource(m, s).str();
        cal.CalType[i] = table.CalType(m, s).str();
        cal.CalReference[i] = table.CalReference(m, s).str();
        cal.CalReferenceAtLogging[i] = cal.CalReference[i];
        cal.CalDate[i] = table.CalDate(m, s).str();
        cal.CalDateAtLogging[i] = cal.CalDate[i];
        cal.CalTime[i] = table.CalTime(m, s).str();
        cal.CalUser[i] = table.CalUser(m, s).str();
        cal.CalUserAtLogging[i] = cal.CalUser[i];
        cal.CalPlace[i] = table.CalPlace(m, s).str();
        cal.CalPlaceAtLogging[i] = cal.CalPlace[i];
        cal.CalPoints[i] = table.CalPoints(m, s);
        cal.Units[i] = table.Units(m, s).str();
        cal.FitOrder[i] = table.FitOrder(m, s);
        cal.CountMin[i] = table.CountMin(m, s);
        cal.CountMax[i] = table.CountMax(m, s);
        const int points = std::clamp<int>(cal.CalPoints[i], 0, runfile::MaxChannels);
        for (int p = 1; p <= points; ++p) {
            cal.PointCounts[i][p - 1] = table.PointCounts(m, s, p);
            cal.PointValues[i][p - 1] = table.PointValues(m, s, p);
        }
        const int terms = std::clamp<int>(cal.FitOrder[i] + 1, 0, runfile::MaxChannels);
        for (int k = 1; k <= terms; ++k) cal.Coefficients[i][k - 1] = table.Coefficients(m, s, k);
    }

    // Record 6.
    ClearPrintSettingsRecord();
    rec.PrintSettingsRec.Spare3 = "";

    // Record 7.
    ClearHistoryRecord();

    // Record 8.
    QString notes;
    readnotestext(setup.HoleID, notes);
    rec.NotesRec.NotesText = notes;

    if (path.isEmpty()) return true;
    // Made new in its folder: a name taken since the check above faults rather than being
    // written over or through.
    platform::BinaryFile f(path, platform::BinaryFile::CreateNew);
    f.write(0, runHeaderBytes());
    f.close();
    return true;
}

void Vek_SaveScan() {
    if (runState().RunFileName.isEmpty()) return;
    const DecodedScan& scan = decodedScan();
    const float metres = linkState().CurrentDepth;
    const int channels = std::clamp<int>(scan.ScanChannels, 0, DecodedScan::MaxChannels);
    // Channel 1 is the logging speed; sensor c is channel c + 1.
    ChannelScanRecord record(channels + 1);
    record.Depth = storedDepth(metres);
    record.TimeStep = scan.ScanTimeStep;
    record.Channels[0] = storedSpeed();
    for (int c = 1; c <= channels; ++c) record.Channels[size_t(c)] = storedSensor(scan.ScanRaw(c));
    // The box's aux word runs to 65535: its low 16 bits go to the signed field.
    fillTrailer(qint16(quint16(scan.ScanAux & 0xFFFF)));
    record.Trailer = runFileRecords().ScanTrailerRec;
    appendScan(record::encode(record));
    showScanWritten(metres);
}

void Vek_SaveSonicScan() {
    if (runState().RunFileName.isEmpty()) return;
    const DecodedScan& scan = decodedScan();
    const float metres = linkState().CurrentDepth;
    const int samples =
        std::clamp<int>(runState().SonicSampleCount, 0, SonicWaveformPair::MaxSamples);
    SonicScanRecord record(2 * samples);
    record.Depth = storedDepth(metres);
    record.TimeStep = scan.ScanTimeStep;
    record.Speed = storedSpeed();
    for (int w = 1; w <= 2; ++w)
        for (int i = 1; i <= samples; ++i)
            record.Samples[size_t((w - 1) * samples + i - 1)] =
                toInteger16(scan.SonicWaveforms(w, i));
    fillTrailer(0);
    record.Trailer = runFileRecords().ScanTrailerRec;
    appendScan(record::encode(record));
    showScanWritten(metres);
}
