/*
 * Tests get a ready project in global state, and files made by the same calls that record a run.
 * Control goes through that shared state rather than through arguments: a recording helper sets
 * the run file's name, has the header written, then fills the decoded scan and saves it once for
 * each depth. The tool therefore has to be chosen before a recording starts. The reading helpers
 * go back to the disk each time and cut one record out of the bytes, so they show what was really
 * stored.
 */
#pragma once
// A project folder in the test's data root, a current tool, winch and calibration, and helpers to
// record run files through the real writer and to read their records back.

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <vector>

#include "core/AppState.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "runs/RunFileWriter.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

// The main screen as the writer and readers see it.
class FakeRunFileScreen : public RunFileScreen {
  public:
    // The two texts keep only the latest value set, while statusTexts and progress keep the whole
    // sequence in order.
    QString lastValidDepth;
    QString scansOnFile;
    QStringList statusTexts;
    std::vector<int> progress;
    // Counted apart, so that a test can check that each switch to the busy pointer was matched by
    // a switch back.
    int busyOn = 0;
    int busyOff = 0;
    int cleared = 0;
    // Zero means no fault. It is not reset after a fault, so every later call at or above the
    // percentage raises one again.
    int failProgressAt = 0;

    void setLastValidDepth(const QString& c) override { lastValidDepth = c; }
    void setScansOnFile(const QString& c) override { scansOnFile = c; }
    void setStatusPanel(const QString& t) override { statusTexts << t; }
    void setProgress(int p) override {
        // Stored before the fault is raised, so the failing percentage is in the list too: with
        // failProgressAt 50, calls of 20, 40 and 60 leave all three and fail at 60.
        progress.push_back(p);
        // A failing disk, seen by the reader or writer when its progress reaches this percentage.
        if (failProgressAt > 0 && p >= failProgressAt) platform::raiseFault(platform::errDiskFull);
    }
    void setBusyPointer(bool busy) override { (busy ? busyOn : busyOff)++; }
    void clearReviewDisplay() override { ++cleared; }
};

class RunFileTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        AppState& app = appState();
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Proj";
        // Needs ProjectRoot, set just above, because projectDir() builds on it.
        QDir().mkpath(projectDir());
        // Only a pointer to the fixture's own member is handed over, so TearDown has to take it
        // back before the fixture is destroyed.
        setRunFileScreen(&screen);
        LinkState& link = linkState();
        link.VekModel = VekBoxModel::Vek4;
        link.VekFirmwareVersion = "V4.12";
        link.ToolFirmwareVersion = "-N/A-";
        // A default tool; a test that needs another calls giveTool again before it records.
        giveTool("K120", 5);
        EquipmentState& eq = equipmentState();
        eq.CurrentWinchRec.WinchID = "W1";
        eq.CurrentWinchRec.Description = "Test winch";
        eq.CurrentWinchRec.SerialNumber = "77";
        eq.CurrentWinchRec.WinchType = 4;
        eq.CurrentWinchRec.CableLength = 600;
        eq.CurrentWinchRec.DepthFactor = 1.25;
    }
    void TearDown() override {
        setRunFileScreen(nullptr);
        TarvikTest::TearDown();
    }

    // Nothing is put between the two parts, so any separator must already end ProjectRoot. The
    // folder name is fixed here and does not follow a change of Current_project.
    QString projectDir() const { return appState().ProjectRoot + "Proj"; }
    QString projectFile(const QString& name) const { return projectDir() + "/" + name; }

    // The current tool: mode 1 with n sensors named S1..Sn, units "cps", offsets 10 x s cm, scales.
    static void giveTool(const QString& id, int sensors) {
        EquipmentState& eq = equipmentState();
        ToolRecord& t = eq.CurrentToolRec;
        // Starts from an empty record, so a tool with fewer sensors keeps no names or ranges from
        // the one before.
        t = ToolRecord{};
        t.ToolID = id;
        t.Description = "Test tool " + id;
        t.SerialNumber = "SN42";
        t.ModeName(1) = "PULSE";
        t.FileIdentifier(1) = "GAMMA";
        t.ToolLength = 150;
        t.BridleFlag = -1;
        t.BridleLength = 40;
        t.CaliperArm = 0;
        t.SensorCount(1) = qint16(sensors);
        // The count above is stored as given, but at most 20 sensors are described. The values
        // grow with s to expose mixed-up sensors: sensor 3 gets offset 30, CpsMax 300 and CalMax
        // 150.
        for (int s = 1; s <= std::min(sensors, 20); ++s) {
            t.SensorName(1, s) = "S" + QString::number(s);
            t.SensorUnits(1, s) = "cps";
            t.SensorOffset(1, s) = float(10 * s);
            t.CpsMin(1, s) = 0;
            t.CpsMax(1, s) = float(100 * s);
            t.CalMin(1, s) = 1;
            t.CalMax(1, s) = float(50 * s);
        }
        eq.ToolModeIndex = 1;
        // The whole calibration is cleared, so a test that wants a calibrated sensor must set it
        // after giveTool, not before.
        eq.CurrentCalibration = SensorCalibrationTable{};
        for (int s = 1; s <= std::min(sensors, 20); ++s)
            eq.CurrentCalibration.CalSource(1, s) = "None";
    }

    static RunSetupFields setupFields() {
        RunSetupFields f;
        f.HoleID = "BH-7";
        f.Company = "Acme Drilling";
        f.Area = "North";
        f.Operator = "J. Smith";
        f.Contractor = "Contractor";
        f.Prospect = "Prospect";
        f.HoleCoordinates = "123 456";
        f.CasingType = "PVC";
        f.FluidType = "Water";
        f.SamplingMethod = "DEPTH";
        f.Loggingday = "Monday";
        f.Loggingdate = "16-Mar-2026";
        f.SamplingStep = "5";
        // The unit is part of the text; the number alone reaches the header, as 120.5.
        f.DrillerDepth = "120.5 m";
        f.HoleDiameter = "96";
        f.HoleAzimuth = "270";
        f.HoleInclination = "-60";
        f.PermanentDatum = "1.5";
        f.CollarElevation = "350";
        f.CasingDepth = "12";
        f.CasingDiameter = "110";
        f.CasingThickness = "5";
        // Deliberately no number, unlike the other measurements; a test that needs a fluid level
        // writes it into the header afterwards.
        f.FluidLevel = "x";
        return f;
    }

    // A new run file with the current tool; scans recorded at the given depths (metres), each
    // with sensor values s x 1.5 + scan index, current 80 and a time step of 1000.
    QString recordRun(const QString& name, const std::vector<float>& depths) {
        const QString path = projectFile(name);
        // The header writer is given no path, so the name has to be in the run state before the
        // call.
        runState().RunFileName = path;
        // A failure is reported but does not stop the helper. With no depths the file holds just
        // what this call wrote.
        EXPECT_TRUE(Vek_SetupFileHeader(setupFields()));
        DecodedScan& scan = decodedScan();
        const int sensors = equipmentState().CurrentToolRec.SensorCount(1);
        scan.ScanChannels = qint16(sensors);
        // Elapsed time starts afresh for each file and then adds up: three scans end at 1000, 2000
        // and 3000.
        scan.RunTime = 0;
        for (size_t i = 0; i < depths.size(); ++i) {
            linkState().CurrentDepth = depths[i];
            scan.ScanTimeStep = 1000;
            scan.RunTime += 1000;
            // Differs by sensor and by scan: sensor 2 of the second scan gets 2 x 1.5 + 1 = 4.
            for (int s = 1; s <= sensors; ++s) scan.ScanRaw(s) = float(s) * 1.5f + float(i);
            scan.ToolCurrent = 80;
            scan.ToolVoltage = 48;
            scan.ScanAux = 7;
            // The number of scans so far, this one included, hence i + 1.
            liveRings().RingCount = qint32(i + 1);
            // Takes no arguments, so depth, times and values must all be in the shared state by
            // now.
            Vek_SaveScan();
        }
        return path;
    }

    // A sonic run of the two-receiver tool (K318, 100 samples a waveform), one frame at each
    // depth, 0.5 s apart, sampled as setupFields() says.
    QString recordSonicRun(const QString& name, const std::vector<float>& depths) {
        // Replaces the current tool and clears its calibration; the sonic tool stays current after
        // the helper returns.
        giveTool("K318", 6);
        // Set ahead of the header call, so that the whole file is made with one waveform length.
        runState().SonicSampleCount = 100;
        const QString path = projectFile(name);
        runState().RunFileName = path;
        EXPECT_TRUE(Vek_SetupFileHeader(setupFields()));
        DecodedScan& scan = decodedScan();
        scan.RunTime = 0;
        for (const float depth : depths) {
            linkState().CurrentDepth = depth;
            // Times are in ten-thousandths of a second, so 5000 is the 0.5 s between frames.
            scan.ScanTimeStep = 5000;
            scan.RunTime += 5000;
            Vek_SaveSonicScan();
        }
        return path;
    }

    static QByteArray fileBytes(const QString& path) { return platform::readWholeFile(path); }

    template <class R>
    static R recordOf(const QString& path, int offset, int size) {
        R r;
        // mid() gives fewer bytes when the file ends early, so a record is complete only if the
        // file reaches offset + size.
        r.fromBytes(fileBytes(path).mid(offset, size));
        return r;
    }
    static RunFileHeader headerOf(const QString& p) {
        return recordOf<RunFileHeader>(p, 0, runfile::FileHeaderSize);
    }
    static RunHoleHeader holeOf(const QString& p) {
        return recordOf<RunHoleHeader>(p, runfile::HoleHeaderOffset, runfile::HoleHeaderSize);
    }
    static RunToolRecord toolOf(const QString& p) {
        return recordOf<RunToolRecord>(p, runfile::ToolRecordOffset, runfile::ToolRecordSize);
    }
    static RunCalibrationRecord calibrationOf(const QString& p) {
        return recordOf<RunCalibrationRecord>(p, runfile::CalibrationOffset,
                                              runfile::CalibrationRecordSize);
    }

    FakeRunFileScreen screen;
};
