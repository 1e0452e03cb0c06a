/*
 * Checks how the global live display table is filled from the current tool, its calibration, the
 * settings and the picture. The fixture puts the global state in a known condition, a test then
 * alters the tool, calibration, settings or table, calls setupacquirelogparameters and reads the
 * result back from liveDisplayTable(). The changeacquirelogparameters tests run that setup first,
 * because the second call works on a table already filled. Since this state is shared by the whole
 * process, values planted before a call show whether the call overwrites them or leaves them
 * alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../datafiles/RunFileFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LiveDisplaySetup.h"
#include "equipment/MonitorTrace.h"
#include "platform/PictureBox.h"
#include "platform/RecordCodec.h"
#include "setup/SetupModel.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"

class LiveDisplaySetupTest : public RunFileTest {
  protected:
    // The base SetUp runs first and the settings of these tests go on top. MonitorTrackWidth is
    // zeroed here because one test sets it to 250 and TearDown doesn't put it back; a leftover
    // width would narrow the log tracks.
    void SetUp() override {
        RunFileTest::SetUp();
        pictlog.resize(1000, 629);
        settings().LoggingMethod = SamplingMethod::Depth;
        settings().DepthUnits = DepthUnits::Metres;
        appState().ProgramMode = ProgramMode::Acquire;
        setupModel().HoleID.setText("BH-7");
        // The first text carries a unit so that a test can see it read as 120.5, and the second
        // ends in a blank so that a test can see it kept unchanged. Both column boxes start
        // unticked.
        setup = {"120.5 m", "12 ", false, false};
        monitorTraceState().MonitorTrackWidth = 0;
    }
    // The table outlives the fixture, so it is replaced by a fresh one; otherwise planted scales
    // and offsets would reach the next test.
    void TearDown() override {
        liveDisplayTable() = LiveDisplayTable{};
        RunFileTest::TearDown();
    }
    // A fit order of 1 makes sensor s count as calibrated. Nothing here sets it back, so a loop
    // that needs an uncalibrated sensor depends on giveTool starting each case afresh.
    static void calibrate(int s) { equipmentState().CurrentCalibration.FitOrder(1, s) = 1; }
    // Gives the channel of each log in track order, reading the table's 1-based entries up to
    // AcqLogCount; entries beyond the count are ignored.
    static std::vector<int> channels() {
        std::vector<int> c;
        for (int i = 1; i <= liveDisplayTable().AcqLogCount; ++i)
            c.push_back(liveDisplayTable().AcqLogChannel(i));
        return c;
    }
    // Writes one 100-byte record: two floats, 0 and 5, at bytes 0 and 4, then a 30-character name
    // at byte 8. The file name must begin with the hole ID given in SetUp.
    void writeLithology() {
        RecordWriter w(100);
        w.f32(0, 0);
        w.f32(4, 5);
        w.text(8, 30, "Clay");
        platform::BinaryFile f(projectFile("BH-7_lithology.trv"), platform::BinaryFile::Create);
        f.write(0, w.bytes());
    }

    platform::PictureBox pictlog;
    LiveDisplayChoices setup;
};

// The listed codes have channel lists of their own, which need not match the sensor count: K273
// shows six channels with 3 sensors, K327 four with 9. K120 and the lower-case k305 simply get
// channels 1 to the sensor count. The trailing blanks of "K120  " do no harm.
TEST_F(LiveDisplaySetupTest, EachToolCodeChoosesItsChannelsAndDepthTrack) {
    struct Case {
        const char* code;
        int sensors;
        int depthTrack;
        std::vector<int> channels;
    };
    const Case cases[] = {
        {"K305", 14, 1, {7, 8, 9, 10, 11, 12}},
        {"K273", 3, 2, {5, 1, 2, 3, 4, 6}},
        {"K327", 9, 1, {1, 2, 3, 4}},
        {"K286", 6, 2, {1, 2, 3, 4, 5, 6}},
        {"K289", 7, 2, {1, 2, 3, 4, 5, 6, 7}},
        {"K293", 4, 2, {1, 2, 3, 4}},
        {"K120  ", 3, 2, {1, 2, 3}},
        {"k305", 2, 2, {1, 2}},  // the code is compared with its case
    };
    for (const Case& c : cases) {
        giveTool(c.code, c.sensors);
        calibrate(1);
        setupacquirelogparameters(pictlog, setup);
        const LiveDisplayTable& t = liveDisplayTable();
        EXPECT_EQ(t.AcqDepthTrack, c.depthTrack) << c.code;
        EXPECT_EQ(channels(), c.channels) << c.code;
        for (int i = 1; i <= t.AcqLogCount; ++i) {
            const int s = t.AcqLogChannel(i);
            // Colours go by position and names by channel: log 1 of K273 has colour 1 but the name
            // of sensor 5.
            EXPECT_EQ(t.AcqLogColour(i), i);
            EXPECT_EQ(t.AcqLogName(i), equipmentState().CurrentToolRec.SensorName(1, s).str());
            EXPECT_EQ(t.AcqLogTitle(i), t.AcqLogName(i));
        }
    }
}

TEST_F(LiveDisplaySetupTest, ALogTakesTheCalibratedScaleOnlyWhenItsSensorIsCalibrated) {
    giveTool("K120", 3);
    equipmentState().CurrentToolRec.SensorUnits(1, 2) = "API             ";
    calibrate(2);
    LiveDisplayTable& t = liveDisplayTable();
    // Stale filter and plot type values, planted so that the zeros expected below can only come
    // from the setup.
    t.AcqLogFilter(1) = 7;
    t.AcqLogPlotType(2) = 3;
    setupacquirelogparameters(pictlog, setup);
    EXPECT_EQ(t.AcqLogUnits(1), "CPS");
    EXPECT_EQ(t.AcqLogLeft(1), 0.0f);
    EXPECT_EQ(t.AcqLogRight(1), 100.0f);
    EXPECT_FALSE(t.AcqLogCalibrated(1));
    EXPECT_FALSE(t.AcqLogShowCalibrated(1));
    EXPECT_EQ(t.AcqLogUnits(2), "API             ");  // kept as stored, blanks and all
    EXPECT_EQ(t.AcqLogLeft(2), 1.0f);
    EXPECT_EQ(t.AcqLogRight(2), 100.0f);
    EXPECT_TRUE(t.AcqLogCalibrated(2));
    EXPECT_TRUE(t.AcqLogShowCalibrated(2));
    EXPECT_EQ(t.AcqLogFilter(1), 0);
    EXPECT_EQ(t.AcqLogPlotType(2), 0);
    EXPECT_EQ(t.AcqLineThickness, 1);
    EXPECT_EQ(t.AcqCasingDepthText, "12 ");
    EXPECT_EQ(displayState().TopDepthLimit, -1.0f);
    EXPECT_EQ(displayState().DrillerDepthValue, 120.5f);
}

// Log 3 needs both sensors calibrated and then takes sensor 1's units, "U1". Log 4 depends on
// sensor 2 alone, so in the third case it is flagged calibrated while log 3 falls back to "N/A" 0
// to 1000.
TEST_F(LiveDisplaySetupTest, TheDerivedPairFollowsTheCalibrationOfSensorsOneAndTwo) {
    struct Case {
        const char* name;
        bool first, second;
        const char* unitsP;
        float leftP, rightP;
        bool flagP;
        const char* unitsQ;
        float leftQ, rightQ;
        bool flagQ;
    };
    // K293's pair is logs 3 and 4; step 7 gives log 4 "CPS" 0..400 (sensor 4 uncalibrated).
    const Case cases[] = {
        {"both", true, true, "U1", 1, 50, true, "CPS", 0, 400, true},
        {"sensor 2 uncalibrated", true, false, "N/A", 0, 1000, false, "N/A", 0, 1000, false},
        {"sensor 1 uncalibrated", false, true, "N/A", 0, 1000, false, "CPS", 0, 400, true},
    };
    for (const Case& c : cases) {
        giveTool("K293", 5);
        equipmentState().CurrentToolRec.SensorUnits(1, 1) = "U1";
        if (c.first) calibrate(1);
        if (c.second) calibrate(2);
        setupacquirelogparameters(pictlog, setup);
        const LiveDisplayTable& t = liveDisplayTable();
        EXPECT_EQ(t.AcqLogUnits(3).trimmed(), c.unitsP) << c.name;
        EXPECT_EQ(t.AcqLogLeft(3), c.leftP) << c.name;
        EXPECT_EQ(t.AcqLogRight(3), c.rightP) << c.name;
        EXPECT_EQ(t.AcqLogCalibrated(3), c.flagP) << c.name;
        EXPECT_EQ(t.AcqLogShowCalibrated(3), c.flagP) << c.name;
        EXPECT_EQ(t.AcqLogName(3).trimmed(), "S3") << c.name;
        EXPECT_EQ(t.AcqLogUnits(4).trimmed(), c.unitsQ) << c.name;
        EXPECT_EQ(t.AcqLogLeft(4), c.leftQ) << c.name;
        EXPECT_EQ(t.AcqLogRight(4), c.rightQ) << c.name;
        EXPECT_EQ(t.AcqLogCalibrated(4), c.flagQ) << c.name;
        EXPECT_EQ(t.AcqLogShowCalibrated(4), c.flagQ) << c.name;
        // The fifth sensor gives a log just past the pair, whose units stay "CPS" in all three
        // cases.
        EXPECT_EQ(t.AcqLogUnits(5).trimmed(), "CPS") << c.name;
    }
}

TEST_F(LiveDisplaySetupTest, UnitsAndFactorComeFromTheDepthUnits) {
    struct Case {
        DepthUnits units;
        double factor;
    };
    // The feet factor is divided in single precision and then widened, because the comparison
    // below is exact; a division in double would give a slightly different number.
    const Case cases[] = {
        {DepthUnits::Feet, double(1.0f / 0.3048f)},
        {DepthUnits::Metres, 1.0},
    };
    for (const Case& c : cases) {
        settings().DepthUnits = c.units;
        // A wrong factor is planted each time, so the metres case can't pass on a 1.0 that was
        // already there.
        settings().DepthUnitFactor = 7.0;
        setupacquirelogparameters(pictlog, setup);
        EXPECT_EQ(int(liveDisplayTable().AcqUnits), int(c.units));
        EXPECT_EQ(settings().DepthUnitFactor, c.factor) << int(c.units);
    }
    EXPECT_NEAR(double(1.0f / 0.3048f), 3.28084, 1e-5);
}

TEST_F(LiveDisplaySetupTest, TheDepthTrackIsTwiceItsLabelInThePictureFont) {
    struct Case {
        const char* method;
        const char* label;
    };
    // A depth run measures the driller depth with two decimals, 120.5 giving "120.50"; a time run
    // measures a fixed label.
    const Case cases[] = {{"DEPTH", "120.50"}, {"TIME", "99999.9"}};
    for (const Case& c : cases) {
        settings().LoggingMethod = samplingMethodOfField(c.method).value();
        setupacquirelogparameters(pictlog, setup);
        EXPECT_EQ(pictlog.FontName(), "Arial");
        EXPECT_EQ(pictlog.FontSize(), 8.0);
        // Measured after the setup, which leaves the picture in Arial 8, so that both widths come
        // from the same font. The check that follows keeps a zero width from matching a zero
        // track.
        const double w = pictlog.TextWidth(c.label);
        ASSERT_GT(w, 10.0);
        EXPECT_EQ(liveDisplayTable().AcqDepthTrackWidth, 2 * qRound(w)) << c.method;
    }
}

TEST_F(LiveDisplaySetupTest, LithologyAndMarkerColumnsOnlyForDepthRunsWithTheirBoxTicked) {
    writeLithology();
    struct Case {
        const char* method;
        int lithBox;
        int markerBox;
        bool lithFile;
        int lithWidth;
        int markerWidth;
    };
    // Only a box value of 1 counts as ticked; 0 and 2 both leave the column out. The case without
    // a file must stay last, since it deletes the file the others use.
    const Case cases[] = {
        {"DEPTH", 1, 1, true, 75, 50}, {"DEPTH", 2, 2, true, 0, 0},  {"DEPTH", 0, 0, true, 0, 0},
        {"TIME", 1, 1, true, 0, 0},    {"DEPTH", 1, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        if (!c.lithFile) QFile::remove(projectFile("BH-7_lithology.trv"));
        settings().LoggingMethod = samplingMethodOfField(c.method).value();
        setup.ShowLithology = c.lithBox == 1;
        setup.ShowMagneticMarker = c.markerBox == 1;
        // Cleared before each setup, so that a count left by an earlier depth case can't be
        // mistaken for a read in the time case.
        loadedLogStore().LithCount = 0;
        setupacquirelogparameters(pictlog, setup);
        EXPECT_EQ(liveDisplayTable().AcqLithWidth, c.lithWidth) << c.method << c.lithBox;
        EXPECT_EQ(liveDisplayTable().AcqMarkerWidth, c.markerWidth) << c.method << c.markerBox;
        // A time run never reads the lithology file.
        if (QString(c.method) == "TIME") {
            EXPECT_EQ(loadedLogStore().LithCount, 0);
        }
    }
}

// With no lithology or marker column, 1000 - 250 - 80 leaves 670 pixels, or 134 for each of the 5
// logs. End offsets are inclusive, so log 1 covers 0 to 133 and log 2 starts at 134.
TEST_F(LiveDisplaySetupTest, TheLogTracksShareTheWidthLeftByTheFixedColumns) {
    giveTool("K120", 5);
    pictlog.resize(1000, 629);
    monitorTraceState().MonitorTrackWidth = 250;  // 25 % of 1000
    setupacquirelogparameters(pictlog, setup);
    LiveDisplayTable& t = liveDisplayTable();
    // Set after the setup, which works out its own width from the font. The next call must share
    // out the space using this 80, and its unknown set name leaves the channels as they were.
    t.AcqDepthTrackWidth = 80;
    changeacquirelogparameters("neither set", pictlog);
    EXPECT_EQ(channels(), (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<std::pair<int, int>> offsets;
    for (int i = 1; i <= 5; ++i) offsets.emplace_back(t.AcqLogStartOffset(i), t.AcqLogEndOffset(i));
    EXPECT_EQ(offsets, (std::vector<std::pair<int, int>>{
                           {0, 133}, {134, 267}, {268, 401}, {402, 535}, {536, 669}}));
}

TEST_F(LiveDisplaySetupTest, TheDeviationToolSwitchesBetweenItsTwoChannelSets) {
    giveTool("K305", 14);
    setupacquirelogparameters(pictlog, setup);
    LiveDisplayTable& t = liveDisplayTable();
    changeacquirelogparameters("MAGNETICS", pictlog);
    EXPECT_EQ(channels(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.AcqDepthTrack, 1);
    t.AcqLogLeft(2) = -5;  // the scale frame's change is overwritten by the next set
    changeacquirelogparameters("DEVIATION", pictlog);
    EXPECT_EQ(channels(), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(t.AcqLogLeft(2), 0.0f);
    t.AcqLogLeft(2) = -5;
    // The set name is compared with its case, so the lower-case name loads nothing and the planted
    // -5 survives.
    changeacquirelogparameters("deviation", pictlog);
    EXPECT_EQ(t.AcqLogLeft(2), -5.0f);
}

// With no sensors there is no track width to divide among logs, so the offsets are not written and
// the planted 11 remains.
TEST_F(LiveDisplaySetupTest, AModeWithoutSensorsHasNoLogsAndNoDivision) {
    giveTool("K120", 0);
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogStartOffset(1) = 11;
    setupacquirelogparameters(pictlog, setup);
    EXPECT_EQ(t.AcqLogCount, 0);
    EXPECT_EQ(t.AcqLogStartOffset(1), 11);
}
