// The monitor trace: the run list and the other holes of a project folder, the sensors of a chosen
// run, and the loading and smoothing of a sensor's log, on run files written in the test's root.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "equipment/MonitorTrace.h"
#include "platform/Paths.h"
#include "platform/RecordCodec.h"
#include "support/TarvikTest.h"

namespace {

// One scan as writeRun lays it down: the depth, the time step, then a 32-bit value for each
// channel. The step comes last here and has a default (5000, which is 0.5 s), so a test can write
// {depth, {values}} and add a third item only when the step matters.
struct Scan {
    qint32 depth;                  // stored, thousandths
    std::vector<qint32> channels;  // channel 1 (the speed) first
    qint32 step = 5000;            // time step, 0.0001 s
};

// Describes a run file for writeRun. The defaults give a metric version 2.31 run of three channels
// and no scans, so a test sets only the fields it is about.
struct RunLayout {
    explicit RunLayout(const QString& fileName) : name(fileName) {}
    QString name;
    int channels = 3;
    qint16 versionMajor = 2;
    qint16 versionMinor = 31;
    bool sonic = false;
    QString depthUnits = "Metres";
    qint16 nullValue = -1;
    QString fileKind;  // the hole header's FileKind; blank when empty
    std::vector<Scan> scans;
    // A fixed time instead of the present one, because the run list shows and sorts by the file's
    // modification time.
    QDateTime modified = QDateTime(QDate(2026, 3, 3), QTime(10, 0));
};

// Keeps the percentages in the order they arrive and ignores the other calls. The screen is
// registered by plain pointer, so a test must unregister it before the object goes out of scope.
class ProgressScreen : public RunFileScreen {
  public:
    std::vector<int> progress;
    void setLastValidDepth(const QString&) override {}
    void setScansOnFile(const QString&) override {}
    void setStatusPanel(const QString&) override {}
    void setProgress(int percent) override { progress.push_back(percent); }
    void setBusyPointer(bool) override {}
    void clearReviewDisplay() override {}
};

// Gives each test a project folder under the test's root and helpers that write run files into it.
// The tests then set MonitorFile in the shared trace state, call LoadMonitorData with a channel
// and a smoothing length, and read the trace back through traceDepths and traceValues.
class MonitorTraceTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        folder_ = platform::joinPath(root(), "Proj");
        QDir().mkpath(folder_);
    }

    QString path(const QString& name) const { return platform::joinPath(folder_, name); }

    // A run file of the layout's channels: channel c is named "SENSOR c", units "U c", offset
    // 150 cm for channel 2 and 0 for the others, scale 0 to 100 x c.
    QString writeRun(const RunLayout& layout) {
        // The header is built in the program's own shared records, which are cleared first so that
        // nothing from an earlier run gets into this file.
        RunFileRecords& rec = runFileRecords();
        rec = RunFileRecords{};
        rec.FileHeaderRec.Signature = "TARVIK";
        rec.FileHeaderRec.VersionMajor = layout.versionMajor;
        rec.FileHeaderRec.VersionMinor = layout.versionMinor;
        rec.FileHeaderRec.DataStart = qint16(runfile::DataStart);
        // Three channels make a scan of 40 bytes: depth at 0, step at 4, channels at 8, 12 and 16.
        // The last 20 bytes are not set here.
        const int scanSize = 4 * layout.channels + 28;
        rec.FileHeaderRec.ScanLength = scanSize;
        rec.HoleHeaderRec.NullValue = layout.nullValue;
        rec.HoleHeaderRec.FileKind = layout.fileKind;
        rec.HoleHeaderRec.DepthUnits = layout.depthUnits;
        // Marks the run as a sonic one with waveforms, the kind the run list test expects to be
        // left out.
        if (layout.sonic) {
            rec.HoleHeaderRec.ToolType = "SONIC";
            rec.HoleHeaderRec.WaveformCount = 2;
        }
        rec.RunToolRec.Channels = qint16(layout.channels);
        for (int c = 1; c <= layout.channels; ++c) {
            rec.RunToolRec.ChannelName[c - 1] = "SENSOR " + QString::number(c);
            rec.RunToolRec.ChannelUnits[c - 1] = "U " + QString::number(c);
            rec.RunToolRec.SensorOffset[c - 1] = c == 2 ? 150.0f : 0.0f;
            rec.RunToolRec.CpsMax[c - 1] = float(100 * c);
        }
        QByteArray bytes = runHeaderBytes();
        for (const Scan& s : layout.scans) {
            RecordWriter w(scanSize);
            w.i32(0, s.depth);
            w.i32(4, s.step);
            for (size_t k = 0; k < s.channels.size(); ++k) w.i32(8 + 4 * int(k), s.channels[k]);
            bytes += w.bytes();
        }
        const QString p = path(layout.name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Done after the file is closed, since writing to it would set a new modification time.
        touch(layout.name, layout.modified);
        // Cleared again so that a later read has to fill the records from the file and cannot pass
        // on what was left here.
        rec = RunFileRecords{};
        return p;
    }

    // Sets a file's modification time. A file that exists keeps its contents; one that does not is
    // made with a single byte, enough for tests that go by file names but not a readable run.
    void touch(const QString& name, const QDateTime& when) {
        QFile f(path(name));
        if (!f.exists()) {
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
        }
        // QFile sets times only on an open file, and ReadWrite opens it without cutting it to
        // nothing as WriteOnly would.
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
    }

    // A run of channel 2 values (stored) at the given stored depths.
    QString writeValues(const QString& name, const std::vector<qint32>& depths,
                        const std::vector<qint32>& values, qint16 minor = 31) {
        RunLayout layout(name);
        layout.versionMinor = minor;
        // A minor of 99 selects version 1.99, whose values are stored unscaled; any other minor
        // belongs to version 2.
        layout.versionMajor = minor == 99 ? 1 : 2;
        // Channels 1 and 3 get the constants 100 and 7, so a load of the wrong channel shows up in
        // the values. There must be at least as many values as depths.
        for (size_t i = 0; i < depths.size(); ++i)
            layout.scans.push_back({depths[i], {100, values[i], 7}});
        return writeRun(layout);
    }

    // Trace points count from 1; row 1 holds the depth and row 2 the value. Points beyond
    // MonitorCount are left out, as they may be left from an earlier load.
    std::vector<float> traceValues() const {
        const MonitorTraceState& m = monitorTraceState();
        std::vector<float> v;
        for (int i = 1; i <= m.MonitorCount; ++i) v.push_back(m.MonitorTrace(2, i));
        return v;
    }
    std::vector<float> traceDepths() const {
        const MonitorTraceState& m = monitorTraceState();
        std::vector<float> v;
        for (int i = 1; i <= m.MonitorCount; ++i) v.push_back(m.MonitorTrace(1, i));
        return v;
    }

    QString folder_;
};

}  // namespace

// Five of the seven files must drop out or be told apart: notes, hole details and lithology by
// their names, BH10 although it begins with BH1, and the sonic run by its header. The blanks
// around the hole name must not matter.
TEST_F(MonitorTraceTest, RunListHoldsTheHolesOwnRunsNewestFirst) {
    writeRun(RunLayout("BH1_GAMMA_01.trv"));
    RunLayout newer("BH1_GAMMA_02.trv");
    newer.modified = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
    writeRun(newer);
    touch("BH1_notes.trv", QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    touch("BH1_holedetails.trv", QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    touch("BH1_lithology.trv", QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    writeRun(RunLayout("BH10_GAMMA_01.trv"));
    RunLayout sonic("BH1_SONIC_01.trv");
    sonic.sonic = true;
    writeRun(sonic);

    const std::vector<MonitorRunEntry> runs = monitorRunEntries(folder_, " BH1 ");
    ASSERT_EQ(runs.size(), 2u);
    // The row shows tool, run and date, then 28 blanks, then the whole file name between > and <,
    // from which monitorRunFileName gets it back.
    EXPECT_EQ(runs[0].text, "GAMMA  02.trv  Wed, 04-Mar" + QString(28, ' ') + ">BH1_GAMMA_02.trv<");
    // The key is 99999999999999 less the modification time written as yyyymmddhhmmss:
    // 99999999999999 - 20260304093000 = 79739695906999. A newer file thus has a smaller key, and
    // ascending order puts it first.
    EXPECT_EQ(runs[0].key, "79739695906999");
    EXPECT_EQ(runs[1].key, "79739696899999");
    EXPECT_EQ(monitorRunFileName(runs[0].text), "BH1_GAMMA_02.trv");
    EXPECT_EQ(monitorRunFileName(runs[1].text), "BH1_GAMMA_01.trv");
}

// The files hold one byte each, so the list has to come from the names alone. BH2 has two runs but
// appears once, BH4 has only a lithology file, and a name without an underscore gives no hole.
TEST_F(MonitorTraceTest, OtherHolesAreListedOnceEachWithoutTheCurrentHole) {
    for (const char* name : {"BH1_GAMMA_01.trv", "BH2_GAMMA_01.trv", "BH2_GAMMA_02.trv",
                             "BH3_DEN_01.trv", "BH4_lithology.trv", "nounderscore.trv"})
        touch(name, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    EXPECT_EQ(monitorOtherHoles(folder_, "BH1 "), QStringList({"BH2", "BH3"}));
}

// The monitor's other holes follow the one rule of a hole in every window: its letters in any
// case, so "bh2" and "BH2" are one hole and "bh1" is the current hole BH1.
TEST_F(MonitorTraceTest, AnOtherHoleIsOneWhateverTheCaseOfItsLetters) {
    // The two spellings of hole 2 also differ in run number, so both files exist even where the
    // file system ignores case.
    for (const char* name : {"BH1_GAMMA_01.trv", "bh2_GAMMA_01.trv", "BH2_GAMMA_02.trv"})
        touch(name, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    EXPECT_EQ(monitorOtherHoles(folder_, "bh1"), QStringList({"bh2"}));
}

TEST_F(MonitorTraceTest, ChosenRunOffersItsSensorsAndDepthRange) {
    RunLayout layout("BH1_GAMMA_01.trv");
    layout.scans = {{10000, {100, 1, 2}}, {11000, {100, 1, 2}}, {12500, {100, 1, 2}}};
    const QString run = writeRun(layout);

    const MonitorRunSensors got = readMonitorRunSensors(run);
    // Three channels are in the file but two are offered: channel 1, the speed, is not a sensor to
    // trace.
    ASSERT_EQ(got.sensors.size(), 2u);
    // Names come padded to 20 characters, and the units below to 16.
    EXPECT_EQ(got.sensors[0].name, "SENSOR 2" + QString(12, ' '));
    EXPECT_EQ(got.sensors[0].channel, 2);
    EXPECT_EQ(got.sensors[1].channel, 3);
    // These are the stored depths of the first and last scan divided by 1000; the sensor's offset
    // is not added here, unlike in the trace.
    EXPECT_EQ(got.depthRange, "File start depth  10.00  end depth  12.50");
    EXPECT_EQ(runFileRecords().RunToolRec.Channels, 3) << "the shared header holds this run";

    getMonitorSensorValues(run, 2);
    const MonitorTraceState& m = monitorTraceState();
    EXPECT_EQ(m.MonitorSensorName, "SENSOR 2" + QString(12, ' '));
    EXPECT_EQ(m.MonitorSensorUnits, "U 2" + QString(13, ' '));
    // The offset stays in centimetres in the state; the loaded depths carry it as 1.5 m.
    EXPECT_EQ(m.MonitorOffset, 150.0f);
    EXPECT_EQ(m.MonitorLeft, 0.0f);
    EXPECT_EQ(m.MonitorRight, 200.0f);
}

TEST_F(MonitorTraceTest, RunWithoutScansListsItsSensorsAndLoadsNoPoints) {
    const QString run = writeRun(RunLayout("BH1_GAMMA_01.trv"));
    const MonitorRunSensors got = readMonitorRunSensors(run);
    EXPECT_EQ(got.sensors.size(), 2u);
    EXPECT_EQ(got.depthRange, "No scans on this data file !");

    MonitorTraceState& m = monitorTraceState();
    // A count left over from an earlier trace, so that the 0 below proves the load reset it.
    m.MonitorCount = 5;
    m.MonitorFile = run;
    LoadMonitorData(2, 1);
    EXPECT_EQ(m.MonitorCount, 0);
}

TEST_F(MonitorTraceTest, TraceRunsDownwardsFromTheSensorsPlaceWithValuesAsReadersGiveThem) {
    struct Case {
        const char* what;
        std::vector<qint32> depths;
        std::vector<qint32> stored;
        qint16 minor;
        std::vector<float> depthsWanted;
        std::vector<float> valuesWanted;
    };
    const std::vector<Case> cases = {
        {"logged down, stored x 100",
         {10000, 11000, 12000},
         {1050, -1, 300},
         31,
         {11.5f, 12.5f, 13.5f},
         {10.5f, -1.0f, 3.0f}},
        {"logged up is turned over",
         {12000, 11000, 10000},
         {100, 200, 300},
         31,
         {11.5f, 12.5f, 13.5f},
         {3.0f, 2.0f, 1.0f}},
        {"version 1.99 stores values as they are",
         {10000, 11000},
         {1050, 20},
         99,
         {11.5f, 12.5f},
         {1050.0f, 20.0f}},
        {"a scan marked as no scan is skipped",
         {10000, 2147483647, 12000},
         {100, 999, 300},
         31,
         {11.5f, 13.5f},
         {1.0f, 3.0f}},
        {"a scan from 2000 of the file's unit on is a scan",
         {1999000, 2000000, 2010000},
         {100, 200, 300},
         31,
         {2000.5f, 2001.5f, 2011.5f},
         {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorTraceState& m = monitorTraceState();
        m.MonitorFile = writeValues("BH1_GAMMA_01.trv", c.depths, c.stored, c.minor);
        LoadMonitorData(2, 1);
        // Exact comparison works because the wanted numbers are whole or end in .5, which a float
        // holds without rounding.
        EXPECT_EQ(traceDepths(), c.depthsWanted);
        EXPECT_EQ(traceValues(), c.valuesWanted);
    }
}

TEST_F(MonitorTraceTest, ARunLoggedInFeetIsTracedInMetres) {
    RunLayout layout("BH1_GAMMA_01.trv");
    layout.depthUnits = "Feet";
    // 10 m and 20 m, stored in thousandths of a foot; the sensor sits 1.5 m up the tool.
    layout.scans = {{32808, {100, 100, 7}}, {65617, {100, 200, 7}}};
    monitorTraceState().MonitorFile = writeRun(layout);
    LoadMonitorData(2, 1);
    const std::vector<float> depths = traceDepths();
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_NEAR(depths[0], 11.5, 0.001);
    EXPECT_NEAR(depths[1], 21.5, 0.001);
}

// Points without a full window keep their value. With length 3 the second point is (10 + 20 + 60)
// / 3 = 30. One gap makes every window that holds it a gap, and lengths 0 and 1, or one longer
// than the trace, change nothing.
TEST_F(MonitorTraceTest, SmoothingIsACentredMeanThatCarriesGaps) {
    struct Case {
        std::vector<float> values;
        int length;
        std::vector<float> wanted;
    };
    const std::vector<Case> cases = {
        {{10, 20, 60, 20, 10}, 3, {10, 30, 100.0f / 3, 30, 10}},
        {{10, 20, 60, 20, 10}, 1, {10, 20, 60, 20, 10}},
        {{10, 20, 60, 20, 10}, 0, {10, 20, 60, 20, 10}},
        {{10, -1, 60, 20, 10}, 3, {10, -1, -1, 30, 10}},
        {{10, 20, 60, 20, 10}, 7, {10, 20, 60, 20, 10}},
        {{1, 2, 3, 4, 5, 6, 7}, 7, {1, 2, 3, 4, 5, 6, 7}},
        {{7, 0, 0, 0, 0, 0, 0, 7}, 7, {7, 0, 0, 1, 1, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        std::vector<float> v = c.values;
        // Works in place, yet each mean is taken from the unsmoothed values: the third point of
        // the first case is (20 + 60 + 20) / 3, not a mean that includes the 30 just found before
        // it.
        smoothMonitorValues(v, c.length);
        ASSERT_EQ(v.size(), c.wanted.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_FLOAT_EQ(v[i], c.wanted[i]) << "length " << c.length << " point " << i;
    }
}

// A value of -1 is a value, not the trace's mark of a point without data: a stored -100 (-1.00)
// is drawn and smoothed like any value, and a mean that comes to -1 is no gap; the file's null
// (-1) is the gap.
TEST_F(MonitorTraceTest, AValueOfMinusOneIsNoGap) {
    MonitorTraceState& m = monitorTraceState();
    m.MonitorFile = writeValues("BH1_GAMMA_01.trv", {10000, 11000, 12000, 13000, 14000, 15000},
                                {200, -100, 50, 50, -1, 50});
    LoadMonitorData(2, 1);
    std::vector<float> v = traceValues();
    ASSERT_EQ(v.size(), 6u);
    // The two checks together ask for a value that is not exactly -1, the gap mark, but lies
    // within the few float steps that EXPECT_FLOAT_EQ allows.
    EXPECT_NE(v[1], -1.0f);
    EXPECT_FLOAT_EQ(v[1], -1.0f);
    EXPECT_EQ(v[4], -1.0f);
    LoadMonitorData(2, 3);
    v = traceValues();
    ASSERT_EQ(v.size(), 6u);
    // The second point is (2 - 1 + 0.5) / 3 = 0.5 and the third (-1 + 0.5 + 0.5) / 3 = 0. The
    // fourth and fifth have the null in their window and become gaps; the ends stay as they were.
    const float wanted[] = {2.0f, 0.5f, 0.0f, -1.0f, -1.0f, 0.5f};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(v[i], wanted[i], 1e-6) << i;
    EXPECT_NE(v[1], -1.0f);

    // The middle mean is (-2 - 1.5 + 0.5) / 3 = -1, so smoothing itself must also keep its result
    // off the gap mark.
    std::vector<float> means = {-2.0f, -1.5f, 0.5f};
    smoothMonitorValues(means, 3);
    EXPECT_NE(means[1], -1.0f);
    EXPECT_FLOAT_EQ(means[1], -1.0f);
}

// A point is without data (-1) where the run has none by the one rule every reader of the file
// keeps: its null, an earlier Ruvo conversion's no data, and every sensor of a scan whose time step
// is not above 0, whatever it holds; where the run has a value, the trace has it.
TEST_F(MonitorTraceTest, APointIsWithoutDataWhereTheRunHasNone) {
    // Only the middle of three scans varies. The last two rows store the same -999900 and differ
    // only in the header: in a converted run it is no data, in a recorded one it is -999900 / 100
    // = -9999.
    const struct {
        const char* what;
        qint32 step;   // of the middle scan
        qint32 value;  // its sensor's Long
        bool converted;
        float traced;
    } cases[] = {
        {"a value", 5000, 200, false, 2.0f},
        {"the null", 5000, -1, false, MonitorNoData},
        {"a time step of 0", 0, 200, false, MonitorNoData},
        {"a time step below 0", -3, 200, false, MonitorNoData},
        {"an earlier conversion's no data", 5000, -999900, true, MonitorNoData},
        {"that number in a recorded run", 5000, -999900, false, -9999.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunLayout layout("BH1_GAMMA_01.trv");
        layout.scans = {
            {10000, {100, 100, 7}}, {11000, {100, c.value, 7}, c.step}, {12000, {100, 300, 7}}};
        // Null value and file kind are set together, as the header of such a conversion has both.
        if (c.converted) {
            layout.nullValue = -9999;
            layout.fileKind = "OLD RUVO";
        }
        MonitorTraceState& m = monitorTraceState();
        m.MonitorFile = writeRun(layout);
        LoadMonitorData(2, 1);
        const std::vector<float> v = traceValues();
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0], 1.0f);
        EXPECT_EQ(v[1], c.traced);
        EXPECT_EQ(v[2], 3.0f);
        // Smoothed, a point without data makes a gap of every window it is in; a value is meant.
        LoadMonitorData(2, 3);
        const float smoothed = traceValues()[1];
        if (c.traced == MonitorNoData) {
            EXPECT_EQ(smoothed, MonitorNoData);
        } else {
            // The neighbours are 1 and 3, so the mean is (1 + value + 3) / 3: 2 for the plain
            // value.
            EXPECT_FLOAT_EQ(smoothed, (4.0f + c.traced) / 3);
        }
    }
}

TEST_F(MonitorTraceTest, LoadedTraceIsSmoothedAfterItIsTurnedOver) {
    // Downwards the values read 10, 20, 60, 20, 5. The ends differ, so a trace left in file order
    // would show 5 first. The fourth point is (60 + 20 + 5) / 3.
    MonitorTraceState& m = monitorTraceState();
    // Logged upwards: in file order the values are 5, 20, 60, 20, 10.
    m.MonitorFile = writeValues("BH1_GAMMA_01.trv", {14000, 13000, 12000, 11000, 10000},
                                {500, 2000, 6000, 2000, 1000});
    LoadMonitorData(2, 3);
    const std::vector<float> v = traceValues();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_FLOAT_EQ(v[0], 10);
    EXPECT_FLOAT_EQ(v[1], 30);
    EXPECT_FLOAT_EQ(v[2], 100.0f / 3);
    EXPECT_FLOAT_EQ(v[3], 85.0f / 3);
    EXPECT_FLOAT_EQ(v[4], 5);
}

TEST_F(MonitorTraceTest, PartialLastScanIsNotReadAndTheTraceHoldsAtMostItsPoints) {
    MonitorTraceState& m = monitorTraceState();
    const QString run = writeValues("BH1_GAMMA_01.trv", {10000, 11000}, {100, 200});
    {
        // Ten bytes are less than the 40 of a whole scan. The block closes the file, so the bytes
        // are on file before the load.
        QFile f(run);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(10, '\x7f'));
    }
    m.MonitorFile = run;
    LoadMonitorData(2, 1);
    EXPECT_EQ(m.MonitorCount, 2);

    // Five scans more than the trace holds. The first MaxPoints are kept, so the last point is
    // scan MaxPoints - 1, counted from 0, at 10 thousandths a scan: 199.99 m plus the 1.5 m
    // offset.
    const int many = MonitorPoints::MaxPoints + 5;
    std::vector<qint32> depths(many), values(many, 100);
    for (int i = 0; i < many; ++i) depths[size_t(i)] = 10 * i;
    m.MonitorFile = writeValues("BH1_GAMMA_02.trv", depths, values);
    LoadMonitorData(2, 1);
    EXPECT_EQ(m.MonitorCount, MonitorPoints::MaxPoints);
    EXPECT_FLOAT_EQ(m.MonitorTrace(1, MonitorPoints::MaxPoints), 199.99f + 1.5f);
}

// Unlike a run without scans, which empties the trace, a blank file name or a file that is not
// there leaves count and values untouched.
TEST_F(MonitorTraceTest, NoChosenOrVanishedFileLeavesTheTrace) {
    MonitorTraceState& m = monitorTraceState();
    m.MonitorFile = writeValues("BH1_GAMMA_01.trv", {10000, 11000}, {100, 200});
    LoadMonitorData(2, 1);
    ASSERT_EQ(m.MonitorCount, 2);

    m.MonitorFile.clear();
    LoadMonitorData(2, 1);
    EXPECT_EQ(m.MonitorCount, 2);
    m.MonitorFile = path("BH1_GAMMA_09.trv");
    LoadMonitorData(2, 1);
    EXPECT_EQ(m.MonitorCount, 2);
    EXPECT_EQ(traceValues(), std::vector<float>({1.0f, 2.0f}));
}

TEST_F(MonitorTraceTest, LoadingShowsItsProgressEveryHundredScans) {
    ProgressScreen screen;
    setRunFileScreen(&screen);
    // With 250 scans, the reports at 100 and 200 scans are 40 and 80 percent; the closing 0 sets
    // the display back.
    std::vector<qint32> depths(250), values(250, 100);
    for (int i = 0; i < 250; ++i) depths[size_t(i)] = 1000 * i;
    monitorTraceState().MonitorFile = writeValues("BH1_GAMMA_01.trv", depths, values);
    const qint64 before = clock().elapsedMs();
    LoadMonitorData(2, 1);
    // Unregistered before the checks, since the screen is a local object and the shared pointer
    // must not outlive it.
    setRunFileScreen(nullptr);
    EXPECT_EQ(screen.progress, std::vector<int>({0, 40, 80, 0}));
    // The load must also take up at least 50 ms on the test's clock.
    EXPECT_GE(clock().elapsedMs() - before, 50);
}
