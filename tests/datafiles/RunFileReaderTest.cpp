#include "datafiles/RunFileReader.h"
#include "display/LiveDisplaySetup.h"
#include "state/LiveDisplayTable.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "RunFileFixture.h"
#include "core/EventLog.h"
#include "datafiles/MergedFileHeader.h"
#include "datafiles/ScanChunkDecoder.h"
#include "platform/Clock.h"
#include "platform/RecordCodec.h"
#include "review/LogEditRules.h"
#include "setup/SetupModel.h"
#include "state/PrintState.h"
#include "support/FolderInputs.h"

namespace {

// A scan record as a run of version 2 and above stores it: values already times 100.
QByteArray scanBytes(qint32 depth, qint32 step, const std::vector<qint32>& channels,
                     qint16 current = 0, qint16 voltage = 0, qint16 aux = 0, qint32 elapsed = 0) {
    QByteArray b(8 + 4 * int(channels.size()) + 20, ' ');
    qToLittleEndian(depth, b.data());
    qToLittleEndian(step, b.data() + 4);
    for (size_t i = 0; i < channels.size(); ++i) qToLittleEndian(channels[i], b.data() + 8 + 4 * i);
    char* t = b.data() + 8 + 4 * channels.size();
    qToLittleEndian(current, t);
    qToLittleEndian(voltage, t + 2);
    qToLittleEndian(aux, t + 4);
    qToLittleEndian(elapsed, t + 6);
    return b;
}

}  // namespace

class RunFileReaderTest : public RunFileTest {
  protected:
    void SetUp() override {
        RunFileTest::SetUp();
        giveTool("K120", 2);
    }
    // A run file of the current tool (two sensors) with the given scans appended as bytes.
    QString fileWithScans(const std::vector<QByteArray>& scans, qint16 major = 2,
                          qint16 minor = 31) {
        const QString path = recordRun("BH-7_GAMMA_01.trv", {});
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        RunFileHeader h = headerOf(path);
        h.VersionMajor = major;
        h.VersionMinor = minor;
        f.write(0, h.toBytes());
        for (const QByteArray& s : scans) f.append(s);
        return path;
    }
    bool load(const QString& path, int mode = 1) {
        scans = -1;
        return Tarvikfileopen(path, mode, scans, scansAgain);
    }
    static float value(int log, int scan, int kind = 1) {
        return loadedLogStore().logData(kind, log, scan);
    }
    qint32 scans = -1;
    qint32 scansAgain = -1;
};

TEST_F(RunFileReaderTest, RoundTripThroughTheWriter) {
    giveTool("K120", 5);
    EquipmentState& eq = equipmentState();
    eq.CurrentCalibration.FitOrder(1, 2) = 1;
    eq.CurrentCalibration.Coefficients(1, 2, 1) = 5.0;
    eq.CurrentCalibration.Coefficients(1, 2, 2) = 2.0;
    const QString path = recordRun("BH-7_GAMMA_01.trv", {10.0f, 10.05f, 10.1f});
    ASSERT_TRUE(load(path));
    EXPECT_EQ(scans, 3);
    EXPECT_EQ(scansAgain, 3);

    const RunFileReaderState& fi = runFileReader();
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(fi.FileName, "BH-7_GAMMA_01.trv");
    EXPECT_EQ(fi.FileLength, 26188 + 3 * 52);
    EXPECT_FLOAT_EQ(fi.FileVersionNo, 2.31f);
    EXPECT_EQ(fi.FileSampleStep, 5.0f);
    EXPECT_EQ(fi.FileUnitsLetter, DepthUnits::Metres);
    EXPECT_EQ(fi.FileNullValue, -1.0f);
    EXPECT_EQ(fi.FileCasingDepth, 12.0f);
    EXPECT_EQ(fi.FileLogCount, 10);
    EXPECT_EQ(st.ChanCount, 10);

    const QStringList names = {"DEPTH", "Speed", "S1",      "S2",      "S3",
                               "S4",    "S5",    "Current", "Voltage", "Magnetic Marker"};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(fi.FileLogName(k).trimmed(), names[k - 1]) << k;
        EXPECT_EQ(fi.FileLogTitle(k), fi.FileLogName(k)) << k;
    }
    EXPECT_EQ(fi.FileLogUnits(1), "Metres");
    EXPECT_EQ(fi.FileLogUnits(2).trimmed(), "M/min");
    EXPECT_EQ(fi.FileLogUnits(3), "CPS");  // uncalibrated sensor 1
    EXPECT_EQ(fi.FileLogUnits(4).trimmed(), "cps");
    EXPECT_EQ(fi.FileLogUnits(8), "mA");
    EXPECT_EQ(fi.FileLogUnits(9), "Volts");
    EXPECT_EQ(fi.FileLogUnits(10), "Value");
    EXPECT_EQ(fi.FileSensorOffset(4), 20.0f);
    EXPECT_EQ(fi.FileUncalRight(4), 200.0f);
    EXPECT_EQ(fi.FileCalRight(10), 2000.0f);
    EXPECT_FALSE(fi.FileLogCalibrated(2));
    EXPECT_FALSE(fi.FileLogCalibrated(3));
    EXPECT_TRUE(fi.FileLogCalibrated(4));
    EXPECT_EQ(fi.FileCalOrder(4), 1);
    EXPECT_TRUE(fi.FileLogCalibrated(8));

    // Scan 2: depth, sensors s x 1.5 + 1 as recorded, the trailer's current, voltage and aux.
    EXPECT_FLOAT_EQ(value(1, 2), 10.05f);
    EXPECT_FLOAT_EQ(value(3, 2), 2.5f);
    EXPECT_FLOAT_EQ(value(4, 2), 4.0f);
    EXPECT_FLOAT_EQ(value(4, 2, 2), 5.0f + 2.0f * 4.0f);  // calibrated current value
    EXPECT_FLOAT_EQ(value(3, 2, 2), 2.5f);                // uncalibrated: the value as read
    EXPECT_EQ(value(8, 2), 80.0f);
    EXPECT_EQ(value(9, 2), 48.0f);
    EXPECT_EQ(value(10, 2), 7.0f);
    EXPECT_EQ(st.ScanFilePos(2), 26188 + 52 + 9);
    EXPECT_EQ(st.ScanTimeSteps(2), 1000);
    EXPECT_FLOAT_EQ(st.ScanTimes(3), 0.2f);
    EXPECT_FLOAT_EQ(st.FileTimeEnd, 0.2f);
    EXPECT_FLOAT_EQ(fi.FileFirstDepth, 10.0f);
    EXPECT_FLOAT_EQ(fi.FileLastDepth, 10.1f);
    EXPECT_FLOAT_EQ(fi.FileRawMin(3), 1.5f);
    EXPECT_FLOAT_EQ(fi.FileRawMax(3), 3.5f);
    EXPECT_FLOAT_EQ(fi.FileCalMax(4), 5.0f + 2.0f * 5.0f);
    EXPECT_EQ(st.logDataDisplay(2, 4, 3), st.logData(2, 4, 3));
    EXPECT_EQ(st.logDataDisplay(1, 1, 1), 10.0f);
    EXPECT_EQ(firstOf(screen.statusTexts), "Loading data values from file");
    EXPECT_EQ(lastOf(screen.statusTexts), "");
    EXPECT_EQ(lastOf(screen.progress), 0);
}

TEST_F(RunFileReaderTest, StoredValuesReadBackByVersion) {
    struct Case {
        qint16 major;
        qint16 minor;
        float sensor;
    };
    const Case cases[] = {{2, 31, 123.45f}, {2, 0, 123.45f}, {1, 99, 12345.0f}};
    for (const Case& c : cases) {
        const QString path = fileWithScans({scanBytes(5000, 1000, {-250, 12345, 700}, 85, 50, -3)},
                                           c.major, c.minor);
        ASSERT_TRUE(load(path));
        EXPECT_FLOAT_EQ(value(3, 1), c.sensor) << c.major << "." << c.minor;
        EXPECT_EQ(value(2, 1), 0.0f);   // a negative speed reads 0
        EXPECT_EQ(value(5, 1), 85.0f);  // the trailer is never scaled
        EXPECT_EQ(value(7, 1), -3.0f);
        QFile::remove(path);
    }
}

TEST_F(RunFileReaderTest, NullsSkippedScansAndTimeStepsOfZero) {
    EquipmentState& eq = equipmentState();
    eq.CurrentCalibration.FitOrder(1, 2) = 1;
    eq.CurrentCalibration.Coefficients(1, 2, 1) = 5.0;
    eq.CurrentCalibration.Coefficients(1, 2, 2) = 2.0;
    const QString path = fileWithScans({
        scanBytes(1000, 1000, {150, 250, 350}, 80),
        scanBytes(2147483647, 1000, {150, 250, 350}, 80),  // no scan: skipped, not counted
        scanBytes(2000, 0, {250, 250, 350}, 80),           // time step 0: depth and speed only
        scanBytes(3000, 1000, {350, -1, -100}, -1),        // stored null, and a real -1.00
        scanBytes(4000, 1000, {450, 450, 550}, 90),
    });
    ASSERT_TRUE(load(path));
    EXPECT_EQ(scans, 4);
    EXPECT_EQ(value(1, 2), 2.0f);
    EXPECT_FLOAT_EQ(value(2, 2), 2.5f);
    for (int k = 3; k <= 7; ++k) EXPECT_EQ(value(k, 2), -1.0f) << k;
    EXPECT_EQ(value(3, 3), -1.0f);  // stored -1 is the null value before any scaling
    // A real value of -1.00, stored -100, is a value: held apart from the null, as read as the
    // display copy has it, so that nothing takes it for no data, and calibrated (5 + 2x) as -1.
    EXPECT_NE(value(4, 3), loadedLogStore().LoadedNullValue);
    EXPECT_NE(loadedLogStore().logDataDisplay(1, 4, 3), loadedLogStore().LoadedNullValue);
    EXPECT_FLOAT_EQ(value(4, 3), -1.0f);
    EXPECT_EQ(value(4, 3, 2), 3.0f);
    EXPECT_EQ(value(3, 3, 2), -1.0f);  // and the null stays null
    EXPECT_EQ(value(5, 3), -1.0f);     // a current stored as -1 is null
    EXPECT_EQ(loadedLogStore().ScanFilePos(3), 26188 + 3 * 40 + 9);
    // Ranges leave the nulls out, and take the real -1.00 in.
    const RunFileReaderState& fi = runFileReader();
    EXPECT_FLOAT_EQ(fi.FileRawMin(3), 2.5f);
    EXPECT_FLOAT_EQ(fi.FileRawMax(3), 4.5f);
    EXPECT_FLOAT_EQ(fi.FileRawMin(4), -1.0f);
    EXPECT_FLOAT_EQ(fi.FileRawMax(4), 5.5f);
    EXPECT_FLOAT_EQ(fi.FileRawMin(5), 80.0f);
    EXPECT_FLOAT_EQ(fi.FileCalMin(4), -1.0f);  // the current values take the nulls in
    EXPECT_FLOAT_EQ(fi.FileCalMax(4), 16.0f);
    EXPECT_EQ(loadedLogStore().LoadedNullValue, -1.0f);
}

// A calibrated value that lands on the null is a value too: held apart from it, so that a
// calibrated track draws it, while a stored null stays the null as calibrated.
TEST_F(RunFileReaderTest, ACalibratedValueOfTheNullsNumberIsHeldAsAValue) {
    EquipmentState& eq = equipmentState();
    eq.CurrentCalibration.FitOrder(1, 2) = 1;
    eq.CurrentCalibration.Coefficients(1, 2, 1) = 5.0;
    eq.CurrentCalibration.Coefficients(1, 2, 2) = 2.0;
    const QString path = fileWithScans({
        scanBytes(1000, 1000, {150, 350, -300}, 80),  // -3.00 calibrates to 5 + 2 x -3 = -1
        scanBytes(2000, 1000, {150, 350, -1}, 80),    // no data
    });
    ASSERT_TRUE(load(path));
    const float null = loadedLogStore().LoadedNullValue;
    EXPECT_EQ(value(4, 1), -3.0f);
    EXPECT_NE(value(4, 1, 2), null);
    EXPECT_NE(loadedLogStore().logDataDisplay(2, 4, 1), null);
    EXPECT_FLOAT_EQ(value(4, 1, 2), -1.0f);
    EXPECT_EQ(value(4, 2, 2), null);
}

// A depth from 2000 of the file's unit on is a scan's, to the deepest a writer stores; only the
// Long's top marks a scan as no scan. Feet or metres, each is read back at its depth.
TEST_F(RunFileReaderTest, EveryDepthAWriterStoresIsReadAndOnlyTheLongsTopIsNoScan) {
    const qint32 depths[] = {1999999,    2000000,     2010013, 2147483646,
                             2147483647, -2147483646, 0,       2400000};
    std::vector<QByteArray> records;
    for (const qint32 d : depths) records.push_back(scanBytes(d, 1000, {100, 200, 300}, 80));
    const QString path = fileWithScans(records);
    ASSERT_TRUE(load(path));
    const std::vector<double> read = {1999.999,     2000.0, 2010.013, 2147483.646,
                                      -2147483.646, 0.0,    2400.0};
    EXPECT_EQ(scans, qint32(read.size()));
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(value(1, int(i) + 1), float(read[i]));
        EXPECT_FLOAT_EQ(value(3, int(i) + 1), 2.0f);
    }
    // The scan after the one marked as no scan is found where it lies in the file.
    EXPECT_EQ(loadedLogStore().ScanFilePos(5), 26188 + 5 * 40 + 9);
}

// Every Long around a run's null and around the null in hundredths, whatever the null (-1 as every
// run records it, 0 of a colleague's file, -9999 of a conversion, a positive one): the store holds
// no data exactly where the rule says (the Long is the null, or its scan has no time step), and
// every other Long as a value that the editor saves back as the same Long; the speed, a negative
// one read as 0, is never no data.
TEST_F(RunFileReaderTest, AroundTheNullEachLongIsReadByTheRuleAndSavedBackAsItWas) {
    for (const qint16 null : {qint16(-1), qint16(0), qint16(-9999), qint16(7)}) {
        SCOPED_TRACE(testing::Message() << "null " << null);
        std::vector<qint32> longs;
        for (int k = -120; k <= 120; ++k) {
            longs.push_back(null + k);
            longs.push_back(null * 100 + k);
        }
        const auto step = [](size_t i) { return i % 7 == 3 ? 0 : 1000; };
        const auto current = [&](size_t i) { return qint16(std::clamp(longs[i], -32768, 32767)); };
        std::vector<QByteArray> records;
        for (size_t i = 0; i < longs.size(); ++i)
            records.push_back(
                scanBytes(1000 * qint32(i + 1), step(i), {longs[i], longs[i], 100}, current(i)));
        const QString path = fileWithScans(records);
        QByteArray bytes = fileBytes(path);
        RunHoleHeader hole = holeOf(path);
        hole.NullValue = null;
        bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, hole.toBytes());
        platform::replaceFileAtomically(path, bytes);
        ASSERT_TRUE(load(path));
        const LoadedLogStore& st = loadedLogStore();
        ASSERT_EQ(st.LoadedNullValue, float(null));
        int wrong = 0;
        for (size_t i = 0; i < longs.size(); ++i) {
            const int scan = int(i) + 1;
            const bool noData = step(i) == 0 || longs[i] == null;
            const float read = value(3, scan);
            if ((read == st.LoadedNullValue) != noData || value(3, scan, 2) != read) ++wrong;
            if (!noData && storedChannelValue(read, 2.31f, st.LoadedNullValue, null) != longs[i])
                ++wrong;
            // The speed.
            if (value(2, scan) == st.LoadedNullValue ||
                std::round(double(value(2, scan)) * 100) != double(std::max(longs[i], 0)))
                ++wrong;
            // The tool current, a trailer value, by the same rule.
            const bool noCurrent = step(i) == 0 || current(i) == null;
            if ((value(5, scan) == st.LoadedNullValue) != noCurrent) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        QFile::remove(path);
    }
}

TEST_F(RunFileReaderTest, MergedBlankScansReadBackAsNull) {
    recordRun("Hole7_GAMMA_01.trv", {1.0f});
    MergeInputs m;
    m.mergeMINdepth = "10";
    m.mergeMAXdepth = "10.1";
    m.mergeinterval = "5";
    m.MergeRunCount = 1;
    m.MergeRunFile = {projectFile("Hole7_GAMMA_01.trv")};
    m.MergeRunSelected = {1};
    m.MergeRunChannels = {3};
    m.MergeRunLogs = {"S2"};
    const QString merged = projectFile("Hole7_mergedlog_01.trv");
    ASSERT_TRUE(merge_setupfileheader(m, merged));
    ASSERT_TRUE(setupblankmergedata(m, merged));
    ASSERT_TRUE(load(merged));
    EXPECT_EQ(scans, 3);
    EXPECT_EQ(value(1, 3), 10.1f);
    EXPECT_EQ(value(2, 3), 1.0f);
    EXPECT_EQ(value(3, 3), -1.0f);
    EXPECT_EQ(value(3, 3, 2), -1.0f);
}

TEST_F(RunFileReaderTest, AnUpwardRunIsTurnedOverWithItsTimesAndPositions) {
    const QString path = fileWithScans({
        scanBytes(100000, 1000, {100, 100, 100}),
        scanBytes(55000, 2000, {100, 200, 100}),
        scanBytes(10000, 3000, {100, 300, 100}),
    });
    ASSERT_TRUE(load(path));
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(value(1, 1), 10.0f);
    EXPECT_EQ(value(3, 1), 3.0f);
    EXPECT_EQ(value(3, 1, 2), 3.0f);
    EXPECT_EQ(value(1, 3), 100.0f);
    EXPECT_EQ(runFileReader().FileFirstDepth, 100.0f);
    EXPECT_EQ(runFileReader().FileLastDepth, 10.0f);
    EXPECT_EQ(st.ScanFilePos(1), 26188 + 2 * 40 + 9);
    EXPECT_EQ(st.ScanTimeSteps(1), 3000);
    EXPECT_FLOAT_EQ(st.ScanTimes(1), 0.5f);
    EXPECT_EQ(st.ScanTimeSteps(3), 1000);
    EXPECT_FLOAT_EQ(st.ScanTimes(3), 0.0f);
}

TEST_F(RunFileReaderTest, ScanTimesAreSummedInDoublePrecision) {
    // 0.0001 s and then 0.0003 s: added as singles the sum comes out one bit above the double
    // sum held as a single.
    const QString path =
        fileWithScans({scanBytes(1000, 5, {100, 100, 100}), scanBytes(2000, 1, {100, 100, 100}),
                       scanBytes(3000, 3, {100, 100, 100})});
    ASSERT_TRUE(load(path));
    const LoadedLogStore& st = loadedLogStore();
    const float second = float(1 * 0.0001);
    EXPECT_EQ(st.ScanTimes(2), second);
    EXPECT_EQ(st.ScanTimes(3), float(double(second) + 3 * 0.0001));
    EXPECT_NE(st.ScanTimes(3), second + float(3 * 0.0001));
    EXPECT_EQ(st.FileTimeEnd, st.ScanTimes(3));
}

TEST_F(RunFileReaderTest, ARunWithoutScansAndAHeaderOnlyOpen) {
    const QString path = fileWithScans({});
    ASSERT_TRUE(load(path));
    EXPECT_EQ(scans, 0);
    EXPECT_EQ(runFileReader().FileFirstDepth, 0.0f);
    EXPECT_EQ(runFileReader().FileLastDepth, 0.0f);
    EXPECT_EQ(loadedLogStore().ChanCount, runFileReader().FileLogCount);

    loadedLogStore().ScanCount = 42;
    ASSERT_TRUE(load(path, 0));
    EXPECT_EQ(scans, -1);  // a header-only open leaves the counts alone
    EXPECT_EQ(loadedLogStore().ScanCount, 42);
}

TEST_F(RunFileReaderTest, ATruncatedLastScanIsIgnored) {
    QByteArray cut = scanBytes(3000, 1000, {100, 100, 100}).left(25);
    const QString path = fileWithScans(
        {scanBytes(1000, 1000, {100, 100, 100}), scanBytes(2000, 1000, {100, 100, 100}), cut});
    ASSERT_TRUE(load(path));
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(runFileReader().FileLastDepth, 2.0f);
}

TEST_F(RunFileReaderTest, FilesThatCannotBeLoadedAreRefusedWithNothingRead) {
    const QString good = recordRun("BH-7_GAMMA_01.trv", {1.0f, 2.0f});
    ASSERT_TRUE(load(good));
    const RunFileHeader before = runFileRecords().FileHeaderRec;

    platform::BinaryFile shortFile(projectFile("short.trv"), platform::BinaryFile::Create);
    shortFile.write(0, fileBytes(good).left(26000));
    shortFile.close();
    msgbox.expect(vbOK, "short.trv cannot be read: it is 26000 bytes long, shorter than the 26188");
    EXPECT_FALSE(load(projectFile("short.trv")));

    QByteArray wide = fileBytes(good);
    RunToolRecord tool = toolOf(good);
    tool.Channels = 17;
    wide.replace(runfile::ToolRecordOffset, runfile::ToolRecordSize, tool.toBytes());
    platform::BinaryFile wideFile(projectFile("wide.trv"), platform::BinaryFile::Create);
    wideFile.write(0, wide);
    wideFile.close();
    msgbox.expect(vbOK, "wide.trv cannot be read: its Channels is 17 (1 to 16 are read)");
    EXPECT_FALSE(load(projectFile("wide.trv")));

    EXPECT_TRUE(runFileRecords().FileHeaderRec == before);
    EXPECT_EQ(runFileReader().FileName, "BH-7_GAMMA_01.trv");
    EXPECT_EQ(loadedLogStore().ScanCount, 2);
    EXPECT_EQ(scans, -1);
}

TEST_F(RunFileReaderTest, EightyThousandScansRoundTripAndNoMore) {
    giveTool("K120", 15);
    std::vector<float> depths(80000);
    for (int i = 0; i < 80000; ++i) depths[size_t(i)] = 1.0f + 0.01f * float(i);
    const QString path = recordRun("BH-7_GAMMA_01.trv", depths);
    ASSERT_TRUE(load(path));
    EXPECT_EQ(scans, 80000);
    EXPECT_EQ(loadedLogStore().ChanCount, 20);
    EXPECT_FLOAT_EQ(value(1, 80000), depths.back());
    EXPECT_FLOAT_EQ(value(17, 80000), 15 * 1.5f + 79999);
    EXPECT_EQ(value(18, 80000), 80.0f);
    EXPECT_EQ(value(20, 80000), 7.0f);

    {
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        f.append(fileBytes(path).right(92));
    }
    ASSERT_TRUE(load(path));
    EXPECT_EQ(scans, 80000);
    const QString log = platform::fromFileText(platform::readWholeFile(eventLogFilePath(Now())));
    EXPECT_TRUE(log.contains("Scan Tarvik data values - too many data points for array"));
}

namespace {

quint32 bitsOf(float x) {
    return std::bit_cast<quint32>(x);
}

// What loading gives, one scan at a time, straight from the file's bytes and the per-file
// variables: the logs' values as read and current values, the scan tables and the ranges.
struct OneScanAtATime {
    std::vector<std::vector<float>> asRead, current;  // [k][n - 1]
    std::vector<qint32> filePos, steps;
    std::vector<float> times;
    std::array<float, 21> rawMin, rawMax, calMin, calMax;
    std::array<bool, 21> rawBegun{};

    OneScanAtATime(const QByteArray& file, int channels) {
        const RunFileReaderState& fi = runFileReader();
        const int logs = channels + 4;
        const int size = 4 * channels + 28;
        const qint32 nullValue = qint32(fi.FileNullValue);
        asRead.resize(size_t(logs + 1));
        current.resize(size_t(logs + 1));
        calMin.fill(std::numeric_limits<float>::infinity());
        calMax.fill(-std::numeric_limits<float>::infinity());
        float time = 0;
        for (qsizetype at = 26188; at + size <= file.size(); at += size) {
            const char* p = file.constData() + at;
            const qint32 depth = qFromLittleEndian<qint32>(p);
            if (depth == 2147483647) continue;
            const qint32 step = qFromLittleEndian<qint32>(p + 4);
            const bool stored = filePos.size() < 80000;
            if (stored) {
                if (!filePos.empty()) time = float(double(time) + double(step) * 0.0001);
                filePos.push_back(qint32(at + 9));
                steps.push_back(step);
                times.push_back(time);
            }
            for (int k = 1; k <= logs; ++k) {
                float x;
                bool isNull = false;
                if (k == 1) {
                    x = float(double(depth) * 0.001);
                } else if (k == 2) {
                    x = float(double(std::max(qFromLittleEndian<qint32>(p + 8), 0)) * 0.01);
                } else {
                    const qint32 stored = k <= channels + 1
                                              ? qFromLittleEndian<qint32>(p + 4 * k)
                                              : qFromLittleEndian<qint16>(p + 8 + 4 * channels +
                                                                          2 * (k - channels - 2));
                    isNull = step <= 0 || stored == nullValue;
                    x = isNull              ? fi.FileNullValue
                        : k <= channels + 1 ? float(stored) / 100.0f
                                            : float(stored);
                }
                // A value is calibrated as it is, and held apart from the null: a real -1.00 as
                // the Single just beyond it.
                const float exact = x;
                if (!isNull && x == fi.FileNullValue)
                    x = std::nextafter(x, -std::numeric_limits<float>::infinity());
                float now = x;
                if (k >= 3 && fi.FileLogCalibrated(k)) {
                    const auto& c = fi.FileCalCoef(k);
                    double sum = c(fi.FileCalOrder(k) + 1);
                    for (int j = fi.FileCalOrder(k); j >= 1; --j) sum = sum * double(exact) + c(j);
                    now = isNull ? fi.FileNullValue : float(sum);
                    if (!isNull && now == fi.FileNullValue)
                        now = std::nextafter(now, -std::numeric_limits<float>::infinity());
                }
                if (!isNull) {
                    const size_t kk = size_t(k);
                    rawMin[kk] = rawBegun[kk] ? std::min(rawMin[kk], x) : x;
                    rawMax[kk] = rawBegun[kk] ? std::max(rawMax[kk], x) : x;
                    rawBegun[kk] = true;
                }
                if (!stored) continue;
                asRead[size_t(k)].push_back(x);
                current[size_t(k)].push_back(now);
                calMin[size_t(k)] = std::min(calMin[size_t(k)], now);
                calMax[size_t(k)] = std::max(calMax[size_t(k)], now);
            }
        }
        if (!asRead[1].empty() && asRead[1].front() > asRead[1].back()) {
            for (int k = 1; k <= logs; ++k) {
                std::reverse(asRead[size_t(k)].begin(), asRead[size_t(k)].end());
                std::reverse(current[size_t(k)].begin(), current[size_t(k)].end());
            }
            std::reverse(filePos.begin(), filePos.end());
            std::reverse(steps.begin(), steps.end());
            std::reverse(times.begin(), times.end());
        }
    }
};

}  // namespace

// A load, several scans decoded side by side, gives exactly what decoding one scan at a time
// gives: chunks and blocks of scans end mid-way, scans are left out, values are null, huge, -0
// after calibration, and the run is turned over.
TEST_F(RunFileReaderTest, DecodingScansSideBySideGivesWhatOneScanAtATimeGives) {
    const int sensors = 15;
    giveTool("K120", sensors);
    EquipmentState& eq = equipmentState();
    const int orders[sensors] = {0, 1, 2, 3, 5, 0, 3, 1, 7, 0, 2, 3, 1, 0, 1};
    for (int s = 1; s <= sensors; ++s) {
        eq.CurrentCalibration.FitOrder(1, s) = qint16(orders[s - 1]);
        for (int k = 1; k <= 8; ++k)
            eq.CurrentCalibration.Coefficients(1, s, k) = (k % 2 ? 0.3 : -1.7) / (k + s);
    }
    // Sensor 8 changes nothing; sensor 15 turns every value into a 0 or a -0.
    eq.CurrentCalibration.Coefficients(1, 8, 1) = 0.0;
    eq.CurrentCalibration.Coefficients(1, 8, 2) = 1.0;
    eq.CurrentCalibration.Coefficients(1, 15, 1) = -0.0;
    eq.CurrentCalibration.Coefficients(1, 15, 2) = -0.0;

    std::mt19937 random(7);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const auto scans = [&](int count) {
        QByteArray bytes;
        for (int n = 0; n < count; ++n) {
            std::vector<qint32> values(size_t(sensors + 1));
            values[0] = pick(-300, 5000);  // the speed
            for (int s = 1; s < sensors; ++s) {
                const int kind = pick(0, 19);
                values[size_t(s)] = kind == 0   ? -1                 // stored null
                                    : kind == 1 ? -100               // a real -1.00
                                    : kind == 2 ? pick(-1, 1) << 28  // beyond a single's integers
                                    : kind == 3 ? 0
                                                : pick(-20000, 900000);
            }
            // Sensor 15 reads -0 first (scan 2), 0 in every fourth scan.
            values[size_t(sensors)] = n == 0 ? -1 : n % 4 == 0 ? -500 : 700;
            // From 2100 m up; some no scans.
            const qint32 depth = n % 397 == 5 ? 2147483647 : 2100000 - 20 * n;
            const qint32 step = n % 211 == 3 ? 0 : 900 + pick(0, 200);
            bytes += scanBytes(depth, step, values, qint16(pick(-2, 300)),
                               qint16(pick(-32768, 32767)), qint16(pick(-1, 3)));
        }
        return bytes;
    };

    for (int count : {2600, 80300}) {
        const QString path = fileWithScans({scans(count)});
        const QByteArray file = fileBytes(path);
        {
            RunFileReaderState& fi = runFileReader();
            fi.FileRawMin.v.fill(12345.0f);  // a range that never begins keeps what it had
            fi.FileRawMax.v.fill(12345.0f);
            ASSERT_TRUE(load(path));
            const OneScanAtATime expected(file, sensors + 1);
            const LoadedLogStore& st = loadedLogStore();
            ASSERT_EQ(st.ScanCount, qint32(expected.steps.size()));
            for (int k = 1; k <= sensors + 5; ++k) {
                SCOPED_TRACE(testing::Message() << count << " scans, log " << k);
                const size_t kk = size_t(k);
                int wrong = 0;
                for (int i = 1; i <= st.ScanCount; ++i) {
                    const size_t at = size_t(i - 1);
                    wrong += bitsOf(st.logData(1, k, i)) != bitsOf(expected.asRead[kk][at]);
                    wrong += bitsOf(st.logData(2, k, i)) != bitsOf(expected.current[kk][at]);
                    wrong += bitsOf(st.logDataDisplay(1, k, i)) != bitsOf(expected.asRead[kk][at]);
                    wrong += bitsOf(st.logDataDisplay(2, k, i)) != bitsOf(expected.current[kk][at]);
                }
                EXPECT_EQ(wrong, 0);
                EXPECT_EQ(bitsOf(fi.FileRawMin(kk)),
                          bitsOf(expected.rawBegun[kk] ? expected.rawMin[kk] : 12345.0f));
                EXPECT_EQ(bitsOf(fi.FileRawMax(kk)),
                          bitsOf(expected.rawBegun[kk] ? expected.rawMax[kk] : 12345.0f));
                EXPECT_EQ(bitsOf(fi.FileCalMin(kk)), bitsOf(expected.calMin[kk]));
                EXPECT_EQ(bitsOf(fi.FileCalMax(kk)), bitsOf(expected.calMax[kk]));
            }
            for (int i = 1; i <= st.ScanCount; ++i) {
                const size_t at = size_t(i - 1);
                ASSERT_EQ(st.ScanFilePos(i), expected.filePos[at]) << i;
                ASSERT_EQ(st.ScanTimeSteps(i), expected.steps[at]) << i;
                ASSERT_EQ(bitsOf(st.ScanTimes(i)), bitsOf(expected.times[at])) << i;
            }
        }
        QFile::remove(path);
    }
}

TEST_F(RunFileReaderTest, ASonicFileGivesItsDepthsAndTimeSpanFromTheHeaderOpen) {
    giveTool("K318", 6);
    runState().SonicSampleCount = 1000;
    const QString path = projectFile("BH-7_SONIC_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));
    for (int i = 0; i < 3; ++i) {
        linkState().CurrentDepth = 50.0f - float(i);
        decodedScan().RunTime = 12345 * (i + 1);
        Vek_SaveSonicScan();
    }
    ASSERT_TRUE(load(path, 0));
    EXPECT_EQ(runFileReader().FileFirstDepth, 50.0f);
    EXPECT_EQ(runFileReader().FileLastDepth, 48.0f);
    EXPECT_FLOAT_EQ(runFileReader().FileTimeSpan, 3.7035f);
}

class LithologyTest : public RunFileTest {
  protected:
    void writeLithology(const QString& hole, int records, int extraBytes = 0) {
        QByteArray b;
        for (int i = 1; i <= records; ++i) {
            RecordWriter w(100);
            w.f32(0, float(i * 10));
            w.f32(4, float(i * 10 + 10));
            w.text(8, 30, "Formation " + QString::number(i));
            b += w.bytes();
        }
        b += QByteArray(extraBytes, 'x');
        platform::BinaryFile f(projectFile(hole + "_lithology.trv"), platform::BinaryFile::Create);
        f.write(0, b);
    }
};

TEST_F(LithologyTest, TheHoleComesFromTheProgramMode) {
    writeLithology("BH-7", 3, 60);  // a partial record at the end is not read
    writeLithology("BH-9", 60);
    struct Case {
        ProgramMode mode;
        const char* reviewFile;
        const char* printHole;
        const char* setupHole;
        int count;
    };
    const Case cases[] = {
        {ProgramMode::Review, "BH-7_GAMMA_01.trv", "", "", 3},
        {ProgramMode::Review, "BH7GAMMA.trv", "", "BH-7", 0},  // no "_": no hole named
        {ProgramMode::Print, "", " BH-9 ", "", 50},
        {ProgramMode::Acquire, "", "", "BH-7 ", 3},
        {ProgramMode::Acquire, "", "", "BH-8", 0},
    };
    for (const Case& c : cases) {
        appState().ProgramMode = c.mode;
        loadedLogStore().ReviewFile = c.reviewFile;
        printState().PrintHole = c.printHole;
        setupModel().HoleID.setText(c.setupHole);
        loadTarviklithology();
        const LoadedLogStore& st = loadedLogStore();
        EXPECT_EQ(st.LithCount, c.count) << int(c.mode) << c.reviewFile;
        EXPECT_EQ(st.DisplayLithCount, c.count ? 75 : 0);
        EXPECT_EQ(liveDisplayTable().AcqLithWidth, c.count ? 75 : 0);
    }
    // A reviewed file whose hole part would lead out of the project folder reads nothing.
    writeLithology("Out", 3);
    appState().ProgramMode = ProgramMode::Review;
    loadedLogStore().ReviewFile = "../" + QDir(projectDir()).dirName() + "/Out_G.trv";
    msgbox.expect(vbOK, "cannot be used as a file name");
    loadTarviklithology();
    EXPECT_EQ(loadedLogStore().LithCount, 0);
    EXPECT_EQ(loadedLogStore().DisplayLithCount, 0);

    loadedLogStore().ReviewFile = "BH-7_GAMMA_01.trv";
    loadTarviklithology();
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(st.LithTop(3), 30.0f);
    EXPECT_EQ(st.LithBottom(3), 40.0f);
    EXPECT_EQ(st.LithName(3), "Formation 3" + QString(19, ' '));
}

// A hole's lithology file that cannot be read (a FIFO, which would hold the picture until
// something wrote to it; a file closed to the user) gives the hole no lithology: the runs of the
// hole are shown and printed without it, and nothing faults. A link to a readable file is read.
TEST_F(LithologyTest, ALithologyFileThatCannotBeReadGivesNoLithologyAndIsNeverWaitedOn) {
    writeLithology("BH-3", 2);
    ASSERT_TRUE(QFile::setPermissions(projectFile("BH-3_lithology.trv"), {}));
    testing_support::WatchedFifo fifo(projectFile("BH-4_lithology.trv"));
    ASSERT_TRUE(fifo.made());
    writeLithology("BH-6", 4);
    ASSERT_TRUE(QFile::link(projectFile("BH-6_lithology.trv"), projectFile("BH-5_lithology.trv")));
    testing_support::PlainUserRights user;
    appState().ProgramMode = ProgramMode::Review;
    const struct {
        const char* reviewFile;
        int count;
    } cases[] = {{"BH-3_GAMMA_01.trv", 0}, {"BH-4_GAMMA_01.trv", 0}, {"BH-5_GAMMA_01.trv", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reviewFile);
        if (!user.held() && QString(c.reviewFile).startsWith("BH-3")) continue;
        loadedLogStore().LithCount = 9;  // left by the hole shown before
        loadedLogStore().ReviewFile = c.reviewFile;
        EXPECT_NO_THROW(loadTarviklithology());
        EXPECT_EQ(loadedLogStore().LithCount, c.count);
        EXPECT_EQ(liveDisplayTable().AcqLithWidth, c.count ? 75 : 0);
    }
    QFile::setPermissions(projectFile("BH-3_lithology.trv"), QFileDevice::ReadOwner);
    EXPECT_FALSE(fifo.opened());
}
