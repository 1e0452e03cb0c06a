// A run file recorded by the run-file writer, replayed as the demo does it.

#include <QFile>

#include <functional>

#include "datafiles/RunFileFixture.h"
#include "link/DemoReplay.h"
#include "link/ScanRecord.h"
#include "platform/RecordCodec.h"

namespace {

class DemoReplayTest : public RunFileTest {
  protected:
    void SetUp() override {
        RunFileTest::SetUp();
        settings().LoggingMethod = SamplingMethod::Time;
        giveTool("K120", 3);
    }
    // Records the scans at these depths (sensor s of scan i reads s x 1.5 + i, time step 1000,
    // run time 1000 x (i + 1), 80 mA, 48 V, aux 7) and makes it the demo file, winch running.
    QString recordDemo(const std::vector<float>& depths) {
        const QString path = recordRun("BH-7_GAMMA_01.trv", depths);
        // Sensors calibrate as 10 + raw, to show each replayed value is calibrated.
        for (int s = 1; s <= 3; ++s) {
            equipmentState().CurrentCalibration.FitOrder(1, s) = 1;
            equipmentState().CurrentCalibration.Coefficients(1, s, 1) = 10;
            equipmentState().CurrentCalibration.Coefficients(1, s, 2) = 1;
        }
        RunState& run = runState();
        run.DemoFile = path;
        run.DemoScanIndex = 1;
        run.DemoScanCount = int(depths.size());
        run.DemoSpeedFactor = 1;
        run.WinchRunning = true;
        run.LoggingActive = true;
        decodedScan().LastRecordedDepth = -9999;
        linkState().VekExpectedStatus = 0x91;
        return path;
    }
    // Replays one scan; returns the virtual milliseconds it took.
    qint64 replay() {
        const qint64 start = clock().elapsedMs();
        Vek_GetDemoValues();
        return clock().elapsedMs() - start;
    }
};

TEST_F(DemoReplayTest, ScansComeBackInOrderAtTheirRecordedPace) {
    recordDemo({10.0f, 10.05f, 10.1f, 10.15f, 10.2f});
    const DecodedScan& s = decodedScan();
    for (int i = 0; i < 3; ++i) {
        // A time step of 0.1 s at speed 1; the third scan stops the winch and does not wait.
        EXPECT_EQ(replay(), i < 2 ? 100 : 0) << "scan " << i + 1;
        EXPECT_FLOAT_EQ(linkState().CurrentDepth, 10.0f + 0.05f * float(i));
        EXPECT_EQ(s.ScanChannels, 3);
        for (int c = 1; c <= 3; ++c) {
            EXPECT_FLOAT_EQ(s.ScanRaw(c), float(c) * 1.5f + float(i));
            EXPECT_FLOAT_EQ(s.ScanCalibrated(c), 10 + float(c) * 1.5f + float(i));
        }
        EXPECT_EQ(s.ScanTimeStep, 1000);
        EXPECT_EQ(s.RunTime, 1000 * (i + 1));
        EXPECT_EQ(s.ToolCurrent, 80);
        EXPECT_EQ(s.ToolVoltage, 48);
        EXPECT_EQ(s.ScanAux, 7);
        EXPECT_EQ(linkState().VekLastStatus, 0x91);
        EXPECT_TRUE(s.DepthInRange && s.DepthPlausible);
        EXPECT_EQ(s.ScanToRecord, i > 0);  // the first scan only arms the recording
    }
    // Past the third scan of five the winch stops itself: the fourth scan comes back every
    // 500 ms, and the run goes on until the operator stops it.
    EXPECT_FALSE(runState().WinchRunning);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(replay(), 500);
        EXPECT_FLOAT_EQ(linkState().CurrentDepth, 10.15f);
        EXPECT_EQ(runState().DemoScanIndex, 4);
        // The fourth scan is new once; shown again it is no new reading, though the run is
        // sampled by time.
        EXPECT_EQ(decodedScan().ScanToRecord, k == 0);
    }
    EXPECT_TRUE(runState().LoggingActive);
    runState().DemoAutoRepeat = true;
    replay();
    EXPECT_FALSE(runState().LoggingActive);  // the run ends so that it can start again
}

TEST_F(DemoReplayTest, SpeedFactor) {
    recordDemo({10.0f, 10.05f, 10.1f, 10.15f});
    for (auto [factor, ms] : {std::pair{2.0f, 50}, {0.5f, 200}, {0.0f, 100}, {-3.0f, 100}}) {
        runState().DemoScanIndex = 1;
        runState().WinchRunning = true;
        runState().DemoSpeedFactor = factor;
        EXPECT_EQ(replay(), ms) << "speed " << factor;
    }
}

TEST_F(DemoReplayTest, AFileInFeetReplaysInMetres) {
    settings().DepthUnits = DepthUnits::Feet;
    settings().DepthUnitFactor = 3.28084;
    recordDemo({10.0f, 100.0f, 0.1f, 0, 0});
    settings().DepthUnits = DepthUnits::Metres;  // the file's unit decides, not today's setting
    settings().DepthUnitFactor = 1.0;
    for (float metres : {10.0f, 100.0f, 0.1f}) {
        replay();
        EXPECT_FLOAT_EQ(linkState().CurrentDepth, metres);
    }
}

TEST_F(DemoReplayTest, FilesOfTheFirstVersionHoldTheirValuesUnscaled) {
    const QString path = recordDemo({10.0f, 10.05f, 10.1f});
    QByteArray bytes = platform::readWholeFile(path);
    RecordWriter header(bytes.left(runfile::FileHeaderSize), runfile::FileHeaderSize);
    header.i16(18, 1);
    bytes.replace(0, runfile::FileHeaderSize, header.bytes());
    platform::replaceFileAtomically(path, bytes);
    replay();
    EXPECT_FLOAT_EQ(decodedScan().ScanRaw(2), 300);  // 3.0 as stored x 100
}

TEST_F(DemoReplayTest, TheFilesOwnChannelCountLaysOutItsScans) {
    recordDemo({10.0f, 10.05f, 10.1f});
    giveTool("K120", 5);  // today's tool has more sensors than the file
    replay();
    EXPECT_EQ(decodedScan().ScanChannels, 3);
    EXPECT_FLOAT_EQ(decodedScan().ScanRaw(3), 4.5f);
    EXPECT_EQ(decodedScan().ToolCurrent, 80);
}

// Depths read by successive replays, in metres.
TEST_F(DemoReplayTest, TheReplayNeverReadsPastTheLastWholeScan) {
    struct Case {
        const char* what;
        int scansInFile;
        int demoScanCount;
        int index;
        bool cutLastScan;
        float depth;  // of the scan read
    } cases[] = {
        {"index past the count", 5, 3, 5, false, 10.1f},
        {"a file of one scan, second read", 1, 1, 2, false, 10.0f},
        {"the count names a cut scan", 4, 4, 4, true, 10.1f},
        {"index 0", 3, 3, 0, false, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(projectFile("BH-7_GAMMA_01.trv"));
        std::vector<float> depths;
        for (int i = 0; i < c.scansInFile; ++i) depths.push_back(10.0f + 0.05f * float(i));
        const QString path = recordDemo(depths);
        if (c.cutLastScan) {
            const QByteArray bytes = platform::readWholeFile(path);
            platform::replaceFileAtomically(path, bytes.left(bytes.size() - 10));
        }
        runState().DemoScanCount = c.demoScanCount;
        runState().DemoScanIndex = c.index;
        replay();
        EXPECT_FLOAT_EQ(linkState().CurrentDepth, c.depth);
        EXPECT_EQ(decodedScan().ToolCurrent, 80);  // a whole scan's trailer, not zeros
        EXPECT_TRUE(runState().LoggingActive);
        EXPECT_EQ(msgbox.shown().size(), 0u);
    }
}

TEST_F(DemoReplayTest, AStoredNullRepeatsTheChannelsLastReplayedValues) {
    const QString path = recordDemo({10.0f, 10.05f, 10.1f, 10.15f, 10.2f});
    // Sensor 2 of scans 1 and 3 and sensor 3 of scan 2 hold the file's null (-1 as stored).
    QByteArray bytes = platform::readWholeFile(path);
    const qint64 scanLength = headerOf(path).ScanLength;
    auto setStored = [&](int scan, int sensor, qint32 value) {
        RecordWriter w(4);
        w.i32(0, value);
        // depth, time step, speed, then the sensors
        bytes.replace(int(runfile::DataStart + (scan - 1) * scanLength + 12 + 4 * (sensor - 1)), 4,
                      w.bytes());
    };
    setStored(1, 2, -1);
    setStored(2, 3, -1);
    setStored(3, 2, -1);
    platform::replaceFileAtomically(path, bytes);
    // As a pass of the demo starts: no channel has a replayed value yet.
    DecodedScan& s = decodedScan();
    s.ScanRaw.v.fill(0);
    s.ScanCalibrated.v.fill(0);
    struct Expected {
        float raw2, raw3;
    } expected[] = {
        {0.0f, 4.5f},  // null before any reading: 0, and its calibrated value 0 too
        {4.0f, 4.5f},  // sensor 3 keeps scan 1's reading
        {4.0f, 6.5f},  // sensor 2 keeps scan 2's reading
        {6.0f, 7.5f},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        replay();
        EXPECT_FLOAT_EQ(s.ScanRaw(2), expected[i].raw2);
        EXPECT_FLOAT_EQ(s.ScanCalibrated(2), expected[i].raw2 == 0 ? 0.0f : 10 + expected[i].raw2);
        EXPECT_FLOAT_EQ(s.ScanRaw(3), expected[i].raw3);
        EXPECT_FLOAT_EQ(s.ScanCalibrated(3), 10 + expected[i].raw3);
        EXPECT_FLOAT_EQ(s.ScanRaw(1), 1.5f + float(i));  // the other channel reads on
    }
}

// A scan whose time step is 0 has no sensor readings, whatever its sensors hold: every channel
// keeps its last replayed values, as every reader of the file takes it; so does an earlier Ruvo
// conversion's no data (-999900), and that number is a value in a recorded run.
TEST_F(DemoReplayTest, ASensorWithoutDataByTheFilesRuleKeepsItsLastReplayedValues) {
    const struct {
        const char* what;
        qint32 step;     // scan 2's time step
        qint32 value;    // scan 2's sensor 2 as stored (4.00 as recorded)
        bool converted;  // the file's header says it was converted from a Ruvo log
        float raw2;      // sensor 2 after scan 2
    } cases[] = {
        {"a reading", 1000, 400, false, 4.0f},
        {"a time step of 0", 0, 400, false, 3.0f},
        {"a time step below 0", -5, 400, false, 3.0f},
        {"the null", 1000, -1, false, 3.0f},
        {"an earlier conversion's no data", 1000, -999900, true, 3.0f},
        {"that number in a recorded run", 1000, -999900, false, -9999.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = recordDemo({10.0f, 10.05f, 10.1f});
        QByteArray bytes = platform::readWholeFile(path);
        const qint64 scan2 = runfile::DataStart + headerOf(path).ScanLength;
        RecordWriter w(4);
        w.i32(0, c.step);
        bytes.replace(int(scan2 + 4), 4, w.bytes());
        w.i32(0, c.value);
        bytes.replace(int(scan2 + 12 + 4), 4, w.bytes());  // depth, time step, speed, sensor 1
        if (c.converted) {
            RunHoleHeader hole = holeOf(path);
            hole.NullValue = -9999;
            hole.FileKind = "OLD RUVO";
            bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, hole.toBytes());
        }
        platform::replaceFileAtomically(path, bytes);
        DecodedScan& s = decodedScan();
        replay();
        ASSERT_FLOAT_EQ(s.ScanRaw(2), 3.0f);
        replay();
        EXPECT_FLOAT_EQ(s.ScanRaw(2), c.raw2);
        EXPECT_FLOAT_EQ(s.ScanCalibrated(2), 10 + c.raw2);
        // Sensor 3 of the same scan reads on unless the scan has no readings at all.
        EXPECT_FLOAT_EQ(s.ScanRaw(3), c.step > 0 ? 5.5f : 4.5f);
        QFile::remove(path);
    }
}

TEST_F(DemoReplayTest, AFileGoneMidReplayEndsTheDemonstrationWithAMessage) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil;
        const char* reason;
    } cases[] = {
        {"removed", [](const QString& p) { QFile::remove(p); }, "cannot be opened"},
        {"cut to its header",
         [](const QString& p) {
             platform::replaceFileAtomically(p,
                                             platform::readWholeFile(p).left(runfile::DataStart));
         },
         "no whole scan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = recordDemo({10.0f, 10.05f, 10.1f, 10.15f});
        runState().DemoAutoRepeat = true;
        replay();
        c.spoil(path);
        msgbox.expect(vbOK, "BH-7_GAMMA_01.trv");
        EXPECT_EQ(faultNumberOf([] { Vek_GetDemoValues(); }), 0);
        EXPECT_TRUE(msgbox.last().prompt.contains(c.reason));
        EXPECT_TRUE(msgbox.last().prompt.contains("The demonstration ends."));
        // Nothing of the failed read is shown or kept, and the replay does not start again.
        EXPECT_FALSE(runState().LoggingActive);
        EXPECT_FALSE(runState().WinchRunning);
        EXPECT_TRUE(runState().AbortRun);
        EXPECT_FALSE(decodedScan().ScanToRecord || decodedScan().DepthInRange);
        runState().AbortRun = false;
    }
}

TEST_F(DemoReplayTest, ScanRecordsReadBackInTurn) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {10.0f, 10.05f});
    platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
    qint64 position = runfile::DataStart;
    OneBasedBuffer<qint32> values;
    ScanTrailer trailer;
    for (int i = 0; i < 2; ++i) {
        qint32 depth = 0, timeStep = 0;
        ReadScanRecord(file, position, depth, timeStep, 4, values, trailer);  // speed, 3 sensors
        EXPECT_EQ(depth, i == 0 ? 10000 : 10050);
        EXPECT_EQ(timeStep, 1000);
        EXPECT_EQ(values(2), 150 + 100 * i);  // sensor 1: (1.5 + i) x 100
        EXPECT_EQ(values(4), 450 + 100 * i);
        EXPECT_EQ(trailer.ElapsedTime, 1000 * (i + 1));
    }
    EXPECT_EQ(position, runfile::DataStart + 2 * headerOf(path).ScanLength);
}

}  // namespace
