// The pre-run equipment window's texts and decisions as plain functions: summary lines,
// calibration state, calibration listing, what Yes sets on the run panel.

#include <gtest/gtest.h>

#include "equipment/EquipmentSummary.h"
#include "equipment/SensorCalibrationTable.h"
#include "equipment/ToolDatabaseRecords.h"

namespace {

// The method must be a text that samplingMethodOfField recognises, because its result is unwrapped
// with value(). The step is kept as text, and inches is the number of a choice rather than a
// length.
PreRunSetup setupOf(const QString& method, const QString& step, int inches) {
    PreRunSetup s;
    s.HoleID = "BH1";
    s.logdirection = LogDirection::Up;
    s.WinchID = "Winch one  SN-W1";
    s.ToolID = "Gamma  SN-7";
    s.SamplingMethod = samplingMethodOfField(method).value();
    s.SamplingStep = step;
    s.loginches = inches;
    return s;
}

// A calibration table of one mode whose sensors have the given sources.
SensorCalibrationTable tableOf(const QStringList& sources) {
    // Sets only mode 1's sensor count and sources; a test that needs names, fits or points adds
    // them afterwards. The list counts from 0 and the table from 1, hence the shift by one.
    SensorCalibrationTable t;
    t.SensorCount(1) = qint16(sources.size());
    for (int s = 1; s <= sources.size(); ++s) t.CalSource(1, s) = sources[s - 1];
    return t;
}

// Drops weight, size and colour, so that a listing can be compared by its wording alone.
QStringList texts(const QList<DetailLine>& lines) {
    QStringList out;
    for (const DetailLine& l : lines) out << l.text;
    return out;
}

}  // namespace

// In metres the step text is used as it stands. In feet the step is ignored for DEPTH, and
// loginches 0 to 3 picks 1.2, 2, 2.75 or 4 inches. TIME uses the step in seconds whatever the
// units and the inch choice.
TEST(EquipmentSummary, SamplingCaptionsOfWindowAndMainScreen) {
    struct Case {
        QString method;
        DepthUnits units;
        QString step;
        int inches;
        // Holds no value when feet are in use but no inch interval is chosen (-1); the main screen
        // caption is then empty instead.
        std::optional<QString> summary;
        QString mainScreen;
    };
    // The two captions write the same interval differently: choice 1 is "2 inches" in the window
    // but "2.0 ins" on the main screen, while 2.75 keeps both decimals in each.
    const std::vector<Case> cases = {
        {"DEPTH", DepthUnits::Metres, "5", -1, "Logging by DEPTH at interval of 5 cms",
         "Log by DEPTH, 5 cms"},
        {"DEPTH", DepthUnits::Feet, "5", 0, "Logging by DEPTH at interval of 1.2 inches",
         "Log by DEPTH, 1.2 ins"},
        {"DEPTH", DepthUnits::Feet, "5", 1, "Logging by DEPTH at interval of 2 inches",
         "Log by DEPTH, 2.0 ins"},
        {"DEPTH", DepthUnits::Feet, "5", 2, "Logging by DEPTH at interval of 2.75 inches",
         "Log by DEPTH, 2.75 ins"},
        {"DEPTH", DepthUnits::Feet, "5", 3, "Logging by DEPTH at interval of 4 inches",
         "Log by DEPTH, 4.0 ins"},
        {"DEPTH", DepthUnits::Feet, "5", -1, std::nullopt, ""},
        {"TIME", DepthUnits::Feet, "0.5", 1, "Logging by TIME at interval of 0.5 secs",
         "Log by TIME, 0.5 secs"},
    };
    for (const Case& c : cases) {
        const PreRunSetup s = setupOf(c.method, c.step, c.inches);
        // The method and the inch choice are printed on failure because the cases share one loop
        // and the line number alone would not tell them apart.
        EXPECT_EQ(samplingLine(s, c.units), c.summary) << c.method.toStdString() << c.inches;
        EXPECT_EQ(loggingMethodCaption(s, samplingMethodOfField(c.method).value(), c.units),
                  c.mainScreen);
    }
}

// Whether a Synthetic source counts depends on the tool code. For K289, K286 and K293 the two
// Synthetic sensors are left out, so six sensors of a K289 give a total of 4. For K120 a Synthetic
// sensor stays in the total but is not calibrated, giving 1 of 2.
TEST(EquipmentSummary, CalibrationStateCountsOnlyRealSensors) {
    struct Case {
        const char* tool;
        QStringList sources;
        int total;
        int calibrated;
        QString caption;
        int colour;
    };
    // The full caption needs at least one sensor and all counted ones calibrated. An empty table,
    // 0 of 0, is reported as not calibrated, although its two counts are equal.
    const QString full = "Tool is FULLY calibrated";
    const QString partial = "NOTE : Tool is only PARTIALLY calibrated";
    const QString none = "NOTE : Tool has NOT been calibrated";
    const std::vector<Case> cases = {
        {"K289", {"Factory", "Field", "Factory", "Field", "Synthetic", "Synthetic"}, 4, 4, full, 0},
        {"K289",
         {"Factory", "Field", "None", "Field", "Synthetic", "Synthetic"},
         4,
         3,
         partial,
         12},
        {"K286", {"Factory", "Field", "Factory", "Synthetic", "Synthetic"}, 3, 3, full, 0},
        {"K293", {"Factory", "Factory", "Synthetic", "Synthetic"}, 2, 2, full, 0},
        {"K120", {"Factory", "Synthetic"}, 2, 1, partial, 12},
        {"K120", {"None", "None"}, 2, 0, none, 12},
        {"K120", {}, 0, 0, none, 12},
    };
    for (const Case& c : cases) {
        // The table holds nothing but sources and their count, so the result can rest only on
        // these and the tool code.
        const CalibrationState st = calibrationStateOf(tableOf(c.sources), c.tool);
        EXPECT_EQ(st.SensorsTotal, c.total) << c.tool;
        EXPECT_EQ(st.SensorsCalibrated, c.calibrated) << c.tool;
        EXPECT_EQ(st.caption, c.caption) << c.tool;
        EXPECT_EQ(st.colour, c.colour) << c.tool;
    }
}

TEST(EquipmentSummary, SummaryLinesAndMissingEquipment) {
    WinchRecord winch;
    // The blanks around the description are there to be trimmed; the expected line has none of
    // them.
    winch.Description = "  Slimline 500 ";
    winch.SerialNumber = "W-12";
    ToolRecord tool;
    tool.Description = "Gamma tool";
    tool.SerialNumber = "77";
    // The serial number is padded to 20 characters: W-12 takes 4 and gets 16 spaces, and 77 below
    // takes 2 and gets 18.
    EXPECT_EQ(winchLine(winch), "Winch : Slimline 500  SN-W-12" + QString(16, ' '));
    EXPECT_EQ(toolLine(tool), "Tool : Gamma tool  SN-77" + QString(18, ' '));
    EXPECT_EQ(unitsLine(DepthUnits::Metres), "Depth units : METRES");
    EXPECT_EQ(holeLine("BH1"), "HOLE : BH1");
    EXPECT_EQ(directionLine(LogDirection::Down), "Logging direction : DOWN");

    // One complete set first, then four calls that each spoil a single item, so each condition is
    // shown to be enough by itself. A hole or project of blanks only counts as missing.
    EXPECT_FALSE(equipmentMissing(winch, tool, "BH1", "Proj"));
    EXPECT_TRUE(equipmentMissing(WinchRecord{}, tool, "BH1", "Proj"));
    EXPECT_TRUE(equipmentMissing(winch, ToolRecord{}, "BH1", "Proj"));
    EXPECT_TRUE(equipmentMissing(winch, tool, "  ", "Proj"));
    EXPECT_TRUE(equipmentMissing(winch, tool, "BH1", " "));
}

TEST(EquipmentSummary, ModeOptionsNameTheirSensors) {
    ToolRecord tool;
    tool.SensorCount(1) = 1;
    tool.SensorName(1, 1) = "GAMMA";
    tool.SensorCount(2) = 3;
    tool.SensorName(2, 1) = "NEAR";
    // Stored with blanks on both sides to show that names are trimmed before they are joined with
    // a comma and a space.
    tool.SensorName(2, 2) = " FAR ";
    tool.SensorName(2, 3) = "GAMMA";
    EXPECT_EQ(modeOptionCaption(tool, 1), "GAMMA");
    EXPECT_EQ(modeOptionCaption(tool, 2), "NEAR, FAR, GAMMA");
}

// The listing has two sections: a summary of all sensors, then polynomials and points. SP is not
// calibrated, so it appears in the first only, with its name padded to 20 characters.
TEST(EquipmentSummary, ListingOfASingleModeTool) {
    SensorCalibrationTable t = tableOf({"Factory", "None"});
    t.Description = "Gamma tool";
    t.SensorName(1, 1) = "GAMMA";
    t.SensorName(1, 2) = "SP";
    t.CalUser(1, 1) = "J. Smith";
    t.CalPlace(1, 1) = "Bench";
    t.CalDate(1, 1) = "01-Mar-2026";
    t.CalTime(1, 1) = "10:11:12";
    t.CalType(1, 1) = "Linear fit";
    // An order of 1 means two coefficients are listed, the constant and the slope.
    t.FitOrder(1, 1) = 1;
    t.Coefficients(1, 1, 1) = -2.5;
    t.Coefficients(1, 1, 2) = 0.5;
    // The count limits are put through the fit to get the real value range: -2.5 + 0.5 * 10 = 2.50
    // and -2.5 + 0.5 * 5000 = 2,497.50.
    t.CountMin(1, 1) = 10;
    t.CountMax(1, 1) = 5000;
    t.CalPoints(1, 1) = 2;
    t.PointValues(1, 1, 1) = 0;
    t.PointCounts(1, 1, 1) = 5;
    // Point values are listed with two decimals and no thousands separator, unlike the range above
    // them: this one appears as 1234.50, right-aligned with 0.00.
    t.PointValues(1, 1, 2) = 1234.5f;
    t.PointCounts(1, 1, 2) = 2474;

    const QList<DetailLine> lines = calibrationListing(t, false);
    EXPECT_EQ(texts(lines), QStringList({" TOOL : Gamma tool",
                                         " Sensor calibration details : ",
                                         " ",
                                         " GAMMA  (Factory calibration)",
                                         "   User : J. Smith, Bench",
                                         "   Date - time : 01-Mar-2026, 10:11:12",
                                         " SP" + QString(18, ' ') + "  (NOT calibrated)",
                                         " ",
                                         " Polynomial and data point information",
                                         " ",
                                         " GAMMA  (Factory calibration)",
                                         "  Type of calibration : Linear fit",
                                         "    Coefficient 1  -2.5000E+00",
                                         "    Coefficient 2  5.0000E-01",
                                         "    Valid count range from 10 to 5000",
                                         "    Valid real value range from 2.50 to 2,497.50",
                                         "  Original calibration point data",
                                         "    Real value      Vek Counts/sec",
                                         "        0.00           5",
                                         "     1234.50           2474"}));
    // The comparison above does not stop the test when it fails, so the size is asserted before
    // lines up to index 8 are read. Indexes 0 and 8 are headings and index 4 is an ordinary detail
    // line.
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0].bold, "B");
    EXPECT_EQ(lines[0].size, 10);
    EXPECT_EQ(lines[0].colour, "GRN");
    EXPECT_EQ(lines[8].colour, "GRN");
    EXPECT_EQ(lines[4].bold, "N");
    EXPECT_EQ(lines[4].colour, "BLK");
}

// The modes differ in sensor count, 3 and 5, and in calibration, so output that mixed them up
// would change the counts checked below.
TEST(EquipmentSummary, ListingOfADualModeToolCoversBothModes) {
    SensorCalibrationTable t;
    t.SensorCount(1) = 3;
    t.SensorCount(2) = 5;
    for (int m = 1; m <= 2; ++m) {
        for (int s = 1; s <= t.SensorCount(m); ++s) {
            t.SensorName(m, s) = "S" + QString::number(m) + QString::number(s);
            t.CalSource(m, s) = m == 2 ? "Field" : "None";
            // The order follows the sensor number, so sensor 5 of mode 2 has a 5th-order fit and
            // six coefficients to list.
            t.FitOrder(m, s) = qint16(s);
        }
    }
    const QStringList got = texts(calibrationListing(t, true));
    ASSERT_GE(got.size(), 4);
    EXPECT_EQ(got[3], " NOTE : This is a dual mode tool");
    EXPECT_EQ(got.count(" Tool MODE 1"), 1);
    EXPECT_EQ(got.count(" Tool MODE 2"), 1);
    EXPECT_EQ(got.count(" " + QString(40, '=')), 2);
    // Mode 1 has no calibration: no polynomial section; mode 2 lists its five sensors in both.
    EXPECT_EQ(got.count(" Polynomial and data point information"), 1);
    EXPECT_EQ(got.count(" S25  (Field calibration)"), 2);
    // The last occurrence is the one in the polynomial section; the first belongs to the summary.
    const int fifth = int(got.lastIndexOf(" S25  (Field calibration)"));
    // The loop reads up to index fifth + 7. It begins at fifth + 2, because the line straight
    // after the sensor name gives the type of calibration.
    ASSERT_GT(got.size(), fifth + 7);
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(got[fifth + 1 + k].startsWith("    Coefficient " + QString::number(k) + "  "));
}

// Three tools cover the panel's variants: K135 swaps the logging controls for the water sampler
// button, a tool with CaliperArm set gains the caliper control, and K120 gets the plain logging
// panel.
TEST(EquipmentSummary, RunPanelForTheTool) {
    ToolRecord sampler;
    sampler.ToolID = "K135";
    ToolRecord caliper;
    caliper.ToolID = "K270";
    caliper.CaliperArm = -1;
    ToolRecord gamma;
    gamma.ToolID = "K120";

    // The inch choice of -1 does no harm here, since the units are metres in every call. The copy
    // made from this setup differs in direction only.
    const PreRunSetup up = setupOf("DEPTH", "5", -1);
    PreRunSetup down = up;
    down.logdirection = LogDirection::Down;

    const RunPanelSettings s = runPanelFor(sampler, up, SamplingMethod::Depth, DepthUnits::Metres);
    // The flags are joined with "or", so a single visible control fails the check, though the
    // message does not say which one.
    EXPECT_FALSE(s.comstoploggingVisible || s.comstartloggingVisible || s.comrunwinchVisible ||
                 s.lbstopwinchVisible || s.picstopwinchVisible || s.directionVisible);
    EXPECT_TRUE(s.comwatersamplerVisible);
    EXPECT_EQ(s.comwatersamplerLeft, 60);
    EXPECT_EQ(s.comwatersamplerTop, 240);
    EXPECT_EQ(s.LoggingframeHeight, 1000);

    const RunPanelSettings g = runPanelFor(gamma, down, SamplingMethod::Depth, DepthUnits::Metres);
    EXPECT_TRUE(g.comstoploggingVisible && g.comstartloggingVisible && g.comrunwinchVisible &&
                g.comrunwinchEnabled && g.directionVisible && g.comstartloggingEnabled);
    EXPECT_FALSE(g.comstoploggingEnabled || g.comwatersamplerVisible || g.lbstopwinchVisible ||
                 g.picstopwinchVisible || g.comcalipercontrolVisible || g.comcalipercontrolEnabled);
    EXPECT_EQ(g.LoggingframeHeight, 2655);
    EXPECT_EQ(g.direction, LogDirection::Down);
    // The status texts come from the setup, as the gamma record has only a code, and each gets one
    // space at its end.
    EXPECT_EQ(g.StatusPanel2, "Winch one  SN-W1 ");
    EXPECT_EQ(g.StatusPanel3, "Gamma  SN-7 ");
    EXPECT_EQ(g.Logging_method, "Log by DEPTH, 5 cms");
    EXPECT_EQ(g.holename, "BH1");

    // With a caliper tool the direction decides what is enabled. Logging up enables the caliper
    // control and holds back the start button; logging down leaves the control visible but
    // disabled.
    const RunPanelSettings cu = runPanelFor(caliper, up, SamplingMethod::Depth, DepthUnits::Metres);
    EXPECT_TRUE(cu.comcalipercontrolVisible && cu.comcalipercontrolEnabled &&
                cu.direction == LogDirection::Up);
    EXPECT_FALSE(cu.comstartloggingEnabled);
    const RunPanelSettings cd =
        runPanelFor(caliper, down, SamplingMethod::Depth, DepthUnits::Metres);
    EXPECT_TRUE(cd.comcalipercontrolVisible);
    EXPECT_FALSE(cd.comcalipercontrolEnabled);
}

// The first argument is a percentage held as text. The two half cases work together: rounding
// halves up would turn 80.5 into 81, and cutting off the fraction would turn 241.5 into 241, so
// only rounding to even passes both.
TEST(EquipmentSummary, MonitorTrackTakesItsShareOfTheLogPicture) {
    EXPECT_EQ(monitorTrackWidth("20", 800), 160);
    EXPECT_EQ(monitorTrackWidth("10", 805), 80);   // 80.5, halves to even
    EXPECT_EQ(monitorTrackWidth("30", 805), 242);  // 241.5
    EXPECT_EQ(monitorTrackWidth("50", 0), 0);
}
