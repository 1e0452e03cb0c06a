#include "datafiles/RuvoConvert.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FileHelpers.h"
#include "core/KeptFiles.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "datafiles/RuvoReader.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/RecordLayout.h"
#include "platform/SharedState.h"
#include "platform/WholeFile.h"
#include "state/LinkState.h"

namespace {

constexpr int SonicRecordSize = 3009;
constexpr int SonicDepthAt = 3000;
constexpr int WaveBlocks = 46;
constexpr int WaveBlockSize = 63;
constexpr int GroupsPerBlock = 21;
// Scans written at a time: about 64 KB of a run file.
constexpr int BlockBytes = 64 * 1024;
const QString HistoryMark = QStringLiteral("CONVERT, ");
const QString MsgTitle = QStringLiteral("Convert");

// A value of a scan as a stored Long; one no Long holds (a count rate beyond reason) is stored
// as the null value rather than stopping the conversion.
qint32 storedLong(double value, qint32 null) {
    const double r = roundHalfEven(value);
    if (!std::isfinite(r) || r > double(std::numeric_limits<qint32>::max()) ||
        r < double(std::numeric_limits<qint32>::min()))
        return null;
    return qint32(r);
}

// A sensor's Long of a converted scan, given its value as the Ruvo reader loaded it: the file's
// null where the Ruvo log has no data, so that every reader of the run file finds no data there
// (in hundredths it would be -999900, a value of -9999.00); otherwise the value in hundredths,
// never the null (-99.99 is kept a hundredth apart from -9999).
qint32 storedSensor(float value, float loadedNull, qint32 null) {
    if (isNoData(value, loadedNull)) return null;
    const double r = storedApartFromNull(double(value) * 100.0, null);
    if (!std::isfinite(r) || r > double(std::numeric_limits<qint32>::max()) ||
        r < double(std::numeric_limits<qint32>::min()))
        return null;
    return qint32(r);
}

qint16 storedInteger(double value) {
    return qint16(std::clamp(roundHalfEven(value), -32768.0, 32767.0));
}

// A Ruvo date such as "12-05-91" (day, month, year; "/" or "." between them too); two-digit
// years below 30 are in the 2000s. An invalid date gives no date.
QDate ruvoDate(const QString& text) {
    const QStringList parts = text.trimmed().split(QRegularExpression("[-/.]"));
    if (parts.size() != 3) return {};
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].toInt(&okD);
    const int m = parts[1].toInt(&okM);
    int y = parts[2].toInt(&okY);
    if (!okD || !okM || !okY) return {};
    if (parts[2].size() <= 2) y += y < 30 ? 2000 : 1900;
    return QDate(y, m, d);
}

QTime ruvoTime(const QString& text) {
    for (const char* pattern : {"H:mm:ss", "H:mm", "H.mm"}) {
        const QTime t = QTime::fromString(text.trimmed(), QLatin1String(pattern));
        if (t.isValid()) return t;
    }
    return {};
}

QString formatted(const QDate& date, const QString& pattern) {
    return date.isValid() ? Format(QDateTime(date, QTime(0, 0)), pattern) : QString();
}

// Fills the records both kinds of log share: the file header, the hole, the tool and its
// channels, the calibration, the cleared print settings, the history and the notes.
void fillRecords(bool sonic, int scanLength, QString& filename) {
    const RuvoReaderState& r = ruvoReader();
    RunFileRecords& rec = runFileRecords();

    RunFileHeader& h = rec.FileHeaderRec;
    h.Signature = "TARVIK";
    h.ToolMode = toolModeField(ToolModeKind::Pulse);
    h.HeaderLength = runfile::FileHeaderSize;
    h.VersionMajor = runfile::WriterVersionMajor;
    h.VersionMinor = runfile::WriterVersionMinor;
    h.InterfaceName = vekBoxModelName(VekBoxModel::Vek2Plus);
    h.InterfaceFirmware = "????";
    h.ToolFirmware = "????";
    h.DataStart = runfile::DataStart;
    h.RecordLengths = {runfile::HoleHeaderSize,    runfile::WinchRecordSize,
                       runfile::ToolRecordSize,    runfile::CalibrationRecordSize,
                       runfile::PrintSettingsSize, runfile::HistoryRecordSize,
                       runfile::NotesRecordSize};
    h.ScanLength = scanLength;
    h.ReadOnly = 0;
    h.TrailerLength = runfile::TrailerSize;
    h.Spare1 = "";
    h.Spare2 = "";

    QString hole = r.RuvoHole;
    cleanname(hole);
    RunHoleHeader& hh = rec.HoleHeaderRec;
    hh.HoleID = hole.left(10);
    hh.HoleName = hole.left(20);
    hh.Company = r.RuvoCompany;
    hh.Area = r.RuvoArea;
    hh.Prospect = r.RuvoProspect;
    hh.Operator = r.RuvoOperator;
    hh.Loggingdate = r.RuvoDate;
    hh.Loggingday = formatted(ruvoDate(r.RuvoDate), "dddd");
    hh.LoggingTime = r.RuvoTime;
    if (r.RuvoStep == 0) {
        hh.SamplingMethod = samplingMethodField(SamplingMethod::Time);
        hh.SamplingStep = 0;
    } else {
        hh.SamplingMethod = samplingMethodField(SamplingMethod::Depth);
        const int reduction = sonic ? 1 : ruvoConvertState().PointReduction;
        hh.SamplingStep = float(std::fabs(double(r.RuvoStep) * 100.0) * reduction);
    }
    hh.DepthUnits = r.RuvoUnits;
    hh.NullValue = storedInteger(r.RuvoNullValue);
    hh.Contractor = "????";
    hh.HoleCoordinates = "????";
    hh.PermanentDatum = hh.CollarElevation = hh.HoleDiameter = 0;
    hh.HoleAzimuth = hh.HoleInclination = 0;
    hh.DrillerDepth = 2000;
    hh.CasingType = r.RuvoCasingType;
    hh.CasingDepth = r.RuvoCasingDepth;
    hh.CasingDiameter = r.RuvoCasingDiameter;
    hh.CasingThickness = r.RuvoCasingThickness;
    hh.FluidType = r.RuvoFluidType;
    hh.FluidLevel = r.RuvoFluidLevel;
    hh.FileKind = runFileKindField(sonic ? RunFileKind::Original : RunFileKind::OldRuvo);
    hh.ToolType = sonic ? "SONIC" : "";
    if (sonic) {
        hh.SonicSamples = RuvoSonicSamples;
        hh.WaveformCount = 2;
        hh.SpareInteger = 2;
    }

    RunToolRecord& tool = rec.RunToolRec;
    tool.ToolID = "K" + Format(Val(r.RuvoToolType.mid(1, 3)), "000");
    tool.Description = r.RuvoToolDesc;
    tool.SerialNumber = r.RuvoToolSerial;
    tool.ToolLength = sonic ? 200 : 260;
    tool.Mode = 1;
    tool.FileIdentifier = "CORVAN";
    tool.BridleFlag = 0;
    tool.BridleLength = 0;
    const int channels = r.RuvoLogCount - 1;
    tool.Channels = qint16(channels);
    for (int c = 1; c <= channels; ++c) {
        const size_t i = size_t(c - 1);
        const int log = c + 1;
        tool.ChannelName[i] = r.RuvoLogName(log);
        tool.ChannelUnits[i] = r.RuvoLogUnits(log);
        tool.SensorOffset[i] = r.RuvoChanOffset(log);
        if (sonic) {
            // No data is loaded for a sonic log: its range is that of a twelve-bit sample.
            tool.CpsMin[i] = -2047;
            tool.CpsMax[i] = 2047;
        } else {
            tool.CpsMin[i] = r.RuvoLogHasRange(log) ? r.RuvoLogMin(log) : 0.0f;
            tool.CpsMax[i] = r.RuvoLogHasRange(log) ? r.RuvoLogMax(log) : 0.0f;
        }
        tool.CalMin[i] = 0;
        tool.CalMax[i] = 100;
        tool.EditedScans[i] = 0;
    }

    setupcalibration();
    ClearPrintSettingsRecord();

    ClearHistoryRecord();
    RunHistoryRecord& history = rec.HistoryRec;
    history.EntryCount = 1;
    history.EditEntries = 0;
    history.RemovedEntries = 0;
    const QDateTime now = Now();
    HistoryEntry& e = history.Entries[0];
    e.EntryDate = Format(now, "dd-mmm-yy");
    e.EntryTime = Format(now, "hh:mm");
    e.EntryText = HistoryMark + r.RuvoFileName.toUpper() + " to Tarvik format";

    rec.NotesRec.NotesText = "";
    filename = ruvoRunFilePath();
}

// Whether the run file at path is an earlier conversion of a Ruvo file: its first history
// entry says so.
bool isConversion(const QString& path) {
    QFile f(path);
    if (!platform::openFileForReading(f) || f.size() < runfile::DataStart) return false;
    f.seek(runfile::HistoryOffset);
    HistoryEntry first;
    first.fromBytes(f.read(runfile::HistoryRecordSize).mid(2, runfile::HistoryEntrySize));
    return first.EntryText.str().startsWith(HistoryMark);
}

ScanTrailer clearedTrailer() {
    ScanTrailer& t = runFileRecords().ScanTrailerRec;
    t.ToolCurrent = 0;
    t.ToolVoltage = 0;
    t.AuxValue = 0;
    t.ElapsedTime = 0;
    t.Spare = "";
    return t;
}

qint32 addElapsed(qint64& elapsed, qint64 step) {
    elapsed += step;
    return qint32(std::min<qint64>(elapsed, std::numeric_limits<qint32>::max()));
}

// Writes the header records then every block of scans into a temporary file beside `filename`,
// and puts it in place only once it is whole. A run file it replaces (an earlier conversion, or
// one the operator agreed to replace) first keeps its bytes beside it, named in the event log.
class RunFileOut {
  public:
    RunFileOut(const QString& filename, const QString& ruvoPath)
        : whole_(filename, platform::WholeFile::Replace),
          file_(whole_.path(), platform::BinaryFile::ReadWrite),
          ruvoPath_(ruvoPath) {
        put(runHeaderBytes());
    }
    // A block the disk refuses is a WriteFault: the conversion stops, the run file before as it
    // was.
    void put(const QByteArray& bytes) { file_.append(bytes); }
    void commit() {
        file_.close();
        // An earlier conversion may have been edited or printed since.
        if (platform::nameTaken(whole_.target()))
            keepFileBeside(
                whole_.target(), KeepHow::Copy, "replaced", "The run file",
                " before the conversion of " + QFileInfo(ruvoPath_).fileName() + " replaces it");
        whole_.putInPlace();
    }

  private:
    platform::WholeFile whole_;
    platform::BinaryFile file_;
    QString ruvoPath_;
};

void progress(int percent) {
    if (RunFileScreen* screen = runFileScreen()) screen->setProgress(percent);
}

void convertOrdinary(const QString& path) {
    RunFileScreen* screen = runFileScreen();
    // The store the review display draws from is about to take the Ruvo data.
    if (screen) screen->clearReviewDisplay();
    qint32 records = 0;
    qint32 scans = 0;
    if (!Corvan_old_fileopen(path, 2, records, scans)) return;
    platform::setStep(2);
    QString filename;
    ruvo_setupfileheader(path, filename);
    platform::setStep(3);
    ScanTrailer trailer = clearedTrailer();
    const int channels = runFileRecords().RunToolRec.Channels;
    // No data is the null the header just written holds, as every reader of the file takes it.
    const qint32 null = runFileRecords().HoleHeaderRec.NullValue;
    const float loadedNull = loadedLogStore().LoadedNullValue;
    RunFileOut out(filename, path);
    platform::setStep(4);
    const LoadedLogStore& st = loadedLogStore();
    const int reduction = std::max<int>(ruvoConvertState().PointReduction, 1);
    const float* depth = st.logDataColumn(1, 1);
    std::vector<const float*> column(size_t(channels), nullptr);
    for (int c = 1; c <= channels; ++c) column[size_t(c - 1)] = st.logDataColumn(1, c + 1);
    ChannelScanRecord scan(channels);
    QByteArray block;
    qint64 elapsed = 0;
    qint64 steps = 0;  // time since the last scan kept
    for (qint32 s = 1; s <= st.ScanCount; ++s) {
        steps += st.ScanTimeSteps(s);
        if ((s + 1) % reduction != 0) continue;
        const size_t i = size_t(s - 1);
        scan.Depth = storedLong(double(depth[i]) * 1000.0, null);
        scan.TimeStep = qint32(std::min<qint64>(steps, std::numeric_limits<qint32>::max()));
        // Channel 1, the speed, is never no data.
        scan.Channels[0] = storedLong(double(column[0][i]) * 100.0, null);
        for (int c = 2; c <= channels; ++c)
            scan.Channels[size_t(c - 1)] = storedSensor(column[size_t(c - 1)][i], loadedNull, null);
        trailer.ElapsedTime = addElapsed(elapsed, steps);
        scan.Trailer = trailer;
        steps = 0;
        block += record::encode(scan);
        if (block.size() >= BlockBytes) {
            out.put(block);
            block.resize(0);
        }
    }
    out.put(block);
    platform::setStep(5);
    out.commit();
}

void convertSonic(const QString& path, qint32 records) {
    RunFileScreen* screen = runFileScreen();
    QString filename;
    ruvo_setupsonicfileheader(path, filename, RuvoSonicSamples);
    platform::setStep(3);
    ScanTrailer trailer = clearedTrailer();
    RunFileOut out(filename, path);
    QFile in(path);
    if (!platform::openFileForReading(in)) platform::raiseFault(platform::errFileNotFound);
    in.seek(qint64(ruvoReader().RuvoHeaderCount) * RuvoReaderState::RecordLength);
    if (screen) screen->setBusyPointer(true);
    platform::setStep(4);
    std::vector<qint16> wave1, wave2;
    QByteArray block;
    qint64 elapsed = 0;
    const double depthScale = ruvoReader().RuvoDepthScale;
    for (qint32 n = 1; n <= records; ++n) {
        const QByteArray rec = in.read(SonicRecordSize);
        if (rec.size() < SonicRecordSize) break;
        const auto* b = reinterpret_cast<const uchar*>(rec.constData());
        const qint32 raw = ruvoDepth24(b + SonicDepthAt);
        const qint32 step = (qint32(b[SonicDepthAt + 3]) << 8) | qint32(b[SonicDepthAt + 4]);
        ruvo_unpacksonicwaveforms(rec, wave1, wave2);
        QByteArray scan;
        scan += record::encode(ScanStart{storedLong(raw * 0.01 * depthScale * 1000.0, 0), step});
        for (const std::vector<qint16>* wave : {&wave1, &wave2})
            for (const qint16 v : *wave) {
                scan += char(v & 0xFF);
                scan += char((v >> 8) & 0xFF);
            }
        trailer.ElapsedTime = addElapsed(elapsed, step);
        block += scan + record::encode(trailer);
        if (block.size() >= BlockBytes) {
            out.put(block);
            block.resize(0);
        }
        if (n % 10 == 0) progress(int(n * 99.9 / records));
    }
    out.put(block);
    platform::setStep(5);
    out.commit();
    progress(0);
    if (screen) screen->setBusyPointer(false);
}

}  // namespace

RuvoConvertState& ruvoConvertState() {
    return platform::ownedState<RuvoConvertState>();
}

RuvoSamplingTexts ruvoSamplingTexts(float step, float startDepth, float endDepth, qint32 scans) {
    RuvoSamplingTexts t;
    if (step == 0) {
        t.currenttype = "Log has been recorded by TIME";
        t.currentrate =
            scans < 1
                ? QStringLiteral("Approx sampling interval is unknown")
                : "Approx sampling interval is " +
                      Format(std::fabs(double(startDepth) - endDepth) / scans * 100.0, "#0.0") +
                      " cms";
    } else {
        t.currenttype = "Log has been recorded by DEPTH";
        t.currentrate = "Sampling interval is " + CStr(std::fabs(step) * 100.0f) + " cms";
    }
    return t;
}

RuvoSamplingTexts ruvoSamplingTextsOf(const QString& path) {
    qint32 records = 0;
    qint32 scans = 0;
    if (!QFileInfo::exists(path) || !Corvan_old_fileopen(path, 0, records, scans))
        return ruvoSamplingTexts(0, 0, 0, 0);
    const RuvoReaderState& r = ruvoReader();
    return ruvoSamplingTexts(r.RuvoStep, r.RuvoStartDepth, r.RuvoEndDepth, records);
}

void cleanname(QString& name) {
    QString clean;
    for (const QChar ch : name.trimmed()) {
        const char16_t u = ch.unicode();
        if (u == '-' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z'))
            clean += ch;
        else if (u >= 'a' && u <= 'z')
            clean += QChar(u - 'a' + 'A');
    }
    name = clean.isEmpty() ? QStringLiteral("AA11") : clean;
}

void ruvo_unpacksonicwaveforms(const QByteArray& record, std::vector<qint16>& wave1,
                               std::vector<qint16>& wave2) {
    wave1.assign(RuvoSonicSamples, 0);
    wave2.assign(RuvoSonicSamples, 0);
    const auto* b = reinterpret_cast<const uchar*>(record.constData());
    const auto sample = [](int v) { return qint16(v > 2047 ? v - 4095 : v); };
    size_t n = 0;
    for (int block = 0; block < WaveBlocks; ++block)
        for (int group = 1; group < GroupsPerBlock; ++group, ++n) {
            const qsizetype at = qsizetype(block) * WaveBlockSize + 3 * group;
            if (at + 3 > record.size()) return;
            wave1[n] = sample(b[at] * 16 + b[at + 1] / 16);
            wave2[n] = sample((b[at + 1] % 16) * 256 + b[at + 2]);
        }
}

namespace {
// Whether a log of the Ruvo file carries a field calibration, converted into the run file's
// calibration record.
bool hasFieldCalibration(const RuvoReaderState& r, int log) {
    const QString code = r.RuvoChanCode(log).trimmed();
    return log >= 3 && (code == "C3ARM" || code == "C1ARM" || code == "V2SPPR");
}
}  // namespace

std::optional<QString> fieldCalibrationProblem() {
    const RuvoReaderState& r = ruvoReader();
    for (int log = 3; log <= r.RuvoLogCount; ++log) {
        if (!hasFieldCalibration(r, log)) continue;
        const QString code = r.RuvoChanCode(log).trimmed();
        // The point values are kept as Singles, the counts (rounded, 0 beyond a Long) and the
        // scales as Doubles.
        const struct {
            QString text;
            bool single;
        } numbers[] = {{r.RuvoChanField1(log), true},  {r.RuvoChanField2(log), false},
                       {r.RuvoChanField3(log), true},  {r.RuvoChanField4(log), false},
                       {r.RuvoChanScaleA(log), false}, {r.RuvoChanScaleB(log), false}};
        for (const auto& n : numbers) {
            const bool held =
                n.single ? singleValue(n.text).has_value() : doubleValue(n.text).has_value();
            if (!held)
                return "its " + code + " calibration number " + n.text.trimmed() +
                       (n.single ? " is a number no Single holds" : " is a number no Double holds");
        }
    }
    return std::nullopt;
}

void setupcalibration() {
    const platform::RoutineScope routineScope("Logdisplay2_setupcalibration");
    const RuvoReaderState& r = ruvoReader();
    RunCalibrationRecord& cal = runFileRecords().RunCalibrationRec;
    const int channels = runFileRecords().RunToolRec.Channels;
    const QDate date = ruvoDate(r.RuvoDate);
    const QTime time = ruvoTime(r.RuvoTime);
    for (int c = 1; c <= channels; ++c) {
        platform::setStep(c);
        const size_t i = size_t(c - 1);
        const int log = c + 1;
        const QString code = r.RuvoChanCode(log).trimmed();
        if (!hasFieldCalibration(r, log)) {
            cal.CalSource[i] = "None";
            cal.CalReference[i] = "";
            cal.CalReferenceAtLogging[i] = "";
            cal.CalPoints[i] = 0;
            cal.FitOrder[i] = 0;
            continue;
        }
        cal.CalSource[i] = "Field";
        cal.CalType[i] = "Linear";
        cal.CalReference[i] = code + "-100";
        cal.CalReferenceAtLogging[i] = code + "-100";
        cal.CalPoints[i] = 2;
        cal.PointValues[i][0] = float(Val(r.RuvoChanField1(log)));
        cal.PointCounts[i][0] = storedLong(Val(r.RuvoChanField2(log)), 0);
        cal.PointValues[i][1] = float(Val(r.RuvoChanField3(log)));
        cal.PointCounts[i][1] = storedLong(Val(r.RuvoChanField4(log)), 0);
        cal.CountMin[i] = storedInteger(cal.PointCounts[i][0]);
        cal.CountMax[i] = storedInteger(cal.PointCounts[i][1]);
        cal.Units[i] = r.RuvoLogUnits(log);
        cal.FitOrder[i] = 1;
        cal.Coefficients[i][0] = Val(r.RuvoChanScaleB(log));
        cal.Coefficients[i][1] = Val(r.RuvoChanScaleA(log));
        cal.CalDate[i] = formatted(date, "dd-mmm-yyyy");
        cal.CalDateAtLogging[i] = cal.CalDate[i];
        cal.CalTime[i] =
            time.isValid() ? Format(QDateTime(QDate(2000, 1, 1), time), "hh:mm am/pm") : QString();
        cal.CalUser[i] = "Tarvik Convert";
        cal.CalUserAtLogging[i] = "Tarvik Convert";
        cal.CalPlace[i] = "File conversion";
        cal.CalPlaceAtLogging[i] = "File conversion";
    }
}

void ruvo_setupfileheader(const QString& path, QString& filename) {
    (void)path;
    const platform::RoutineScope routineScope("Logdisplay2_ruvo_setupfileheader");
    fillRecords(false, 4 * (ruvoReader().RuvoLogCount - 1) + 28, filename);
}

void ruvo_setupsonicfileheader(const QString& path, QString& filename, int samples) {
    (void)path;
    const platform::RoutineScope routineScope("Logdisplay2_ruvo_setupsonicfileheader");
    fillRecords(true, 4 * samples + 28, filename);
}

QString ruvoRunFilePath() {
    const RuvoReaderState& r = ruvoReader();
    QString hole = r.RuvoHole;
    cleanname(hole);
    const QString tool = "K" + Format(Val(r.RuvoToolType.mid(1, 3)), "000");
    const QString name = hole.left(20).trimmed() + "_" + tool + "_01.trv";
    // An existing run file of that name in another letter case is that file.
    const QString folder = projectFolder();
    for (const QString& existing : folderFiles(folder, "*.trv"))
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return platform::joinPath(folder, existing);
    return platform::joinPath(folder, name);
}

void ruvoconvert(const QString& path) {
    const platform::RoutineScope routineScope("Logdisplay2_ruvoconvert");
    if (ruvoConvertState().PointReduction < 1) return;
    platform::setStep(1);
    qint32 records = 0;
    qint32 scans = 0;
    RuvoReaderState& r = ruvoReader();
    const QString name = QFileInfo(path).fileName();
    if (!Corvan_old_fileopen(path, 0, records, scans)) {
        MsgBox(name + " cannot be converted: " + r.RuvoProblem + ".", vbOKOnly + vbExclamation,
               MsgTitle);
        return;
    }
    const int channels = r.RuvoLogCount - 1;
    if (channels > runfile::MaxRunChannels) {
        MsgBox(name + " has " + CStr(channels - 1) +
                   " logs besides the depth and the speed; a run file holds " +
                   CStr(runfile::MaxRunSensors) + ". Nothing was converted.",
               vbOKOnly + vbExclamation, MsgTitle);
        return;
    }
    if (const std::optional<QString> problem = fieldCalibrationProblem()) {
        MsgBox(name + " cannot be converted: " + *problem + ".", vbOKOnly + vbExclamation,
               MsgTitle);
        return;
    }
    const QString target = ruvoRunFilePath();
    // The run file is a file of the project folder: a name held by a link (which the save would
    // follow to wherever it points), a folder or a FIFO is left as it is.
    const QString heldBy = platform::nameHeldBy(target);
    if (!heldBy.isEmpty()) {
        MsgBox("The run file " + QFileInfo(target).fileName() +
                   " is not written: its name is held by " + heldBy + ". " + name +
                   " was not converted.",
               vbOKOnly + vbExclamation, MsgTitle);
        return;
    }
    if (!folderTakesNewFile(QFileInfo(target).path(),
                            "The run file " + QFileInfo(target).fileName(), MsgTitle))
        return;
    // The rule of every writer of a run file: one marked read-only is not replaced.
    if (runFileReadOnly(target)) {
        MsgBox("The run file " + QFileInfo(target).fileName() + " is read-only: " + name +
                   " was not converted.",
               vbOKOnly + vbExclamation, MsgTitle);
        return;
    }
    if (QFileInfo::exists(target) && !isConversion(target)) {
        const int answer = MsgBox("The run file " + QFileInfo(target).fileName() +
                                      " already exists and was not converted from a Ruvo file." +
                                      "\r\n" + "Replace it with the conversion of " + name + " ?",
                                  vbYesNo + vbQuestion + vbDefaultButton2, MsgTitle);
        if (answer != vbYes) return;
    }
    const bool sonic = r.RuvoLogCount >= 3 && r.RuvoLogName(3).trimmed() == QLatin1String("SONIC");
    try {
        if (!sonic)
            convertOrdinary(path);
        else
            convertSonic(path, records);
    } catch (const platform::WriteFault& f) {
        // The run file is written whole or not at all: the Ruvo file stays to convert again.
        platform::resumeRoutine();
        progress(0);
        MsgBox("The run file " + QFileInfo(target).fileName() + " is not written: " +
                   platform::writeFailureText(f) + ". " + name + " was not converted.",
               vbOKOnly + vbExclamation, MsgTitle);
    }
}
