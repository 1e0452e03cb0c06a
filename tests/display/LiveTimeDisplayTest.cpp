// The live display of a run sampled by time: its window following the run's time, the time grid
// and labels, and where it departs from the depth display it shares its drawing with.
#include "LiveDisplayFixture.h"
#include "display/TrackScales.h"
#include "runs/LiveRingUpdates.h"

class LiveTimeDisplayTest : public LiveDisplayTest {
  protected:
    void SetUp() override {
        LiveDisplayTest::SetUp();
        settings().LoggingMethod = SamplingMethod::Time;
        setUp();
    }
    // One scan at a run time (0.0001 s) with its channel values.
    void scanAt(qint32 runTime, std::array<float, 3> values) {
        DecodedScan& d = decodedScan();
        d.RunTime = runTime;
        for (int s = 1; s <= 3; ++s) {
            d.ScanRaw(s) = values[size_t(s - 1)];
            d.ScanCalibrated(s) = values[size_t(s - 1)];
        }
        ringAddScan();
    }
    void drawAt(qint32 runTime) {
        decodedScan().RunTime = runTime;
        recorder->clear();
        drawacquiretimelogs(screen);
    }
    // The y of the lines drawn with a pen, each "MoveToEx(x, y)" / "LineTo(x, y)" given.
    bool drawsLine(COLORREF colour, int width, const QString& call) const {
        return strokes(colour, width).contains(call);
    }
    int lightRedTexts() const {
        int n = 0;
        for (const DrawCall& c : recorder->calls("TextOut"))
            if (c.textColour == QBColor(12)) ++n;
        return n;
    }
};

TEST_F(LiveTimeDisplayTest, TheWindowFollowsTheRunTime) {
    struct Case {
        const char* scale;
        double percent;
        qint32 runTime;
        int S;
        qint64 top, bottom, first;
        int y0;
        double nowY;
    } cases[] = {
        {"1:200", 20, 3000000, 400, 108000, 348000, 112000, 39, 509},
        {"1:200", 20, 0, 400, 0, 240000, 4000, 39, 29},  // the start: the line on row 29
        {"1:200", 100, 3000000, 400, 300000, 540000, 304000, 39, 29},
        {"1:200", 0, 3000000, 400, 60000, 300000, 64000, 39, 629},
        {"1:1", 20, 0, 2, 0, 1200, 20, 39, 29},
        // No number of at least 1: drawn at 1:50, as the depth display.
        {"abc", 20, 0, 100, 0, 60000, 1000, 39, 29},
        {"1:0", 20, 0, 100, 0, 60000, 1000, 39, 29},
    };
    for (const Case& c : cases) {
        const LiveTimeWindow w = liveTimeWindow(c.scale, 629, c.percent, c.runTime);
        EXPECT_EQ(w.scale, c.S) << c.scale;
        EXPECT_EQ(w.keys.topKey, c.top) << c.scale << " " << c.percent;
        EXPECT_EQ(w.keys.bottomKey, c.bottom) << c.scale << " " << c.percent;
        EXPECT_EQ(w.keys.firstGridKey, c.first) << c.scale;
        EXPECT_EQ(w.keys.y0, c.y0) << c.scale;
        EXPECT_DOUBLE_EQ(w.nowY, c.nowY) << c.scale << " " << c.percent;
    }
}

TEST_F(LiveTimeDisplayTest, GridLabelsSecondsAndTheTimeLineRunsAcross) {
    scanAt(2990000, {10, 20, 30});
    drawAt(3000000);
    const QStringList t = texts();
    EXPECT_TRUE(t.contains("120.0"));
    EXPECT_TRUE(t.contains("140.0"));
    EXPECT_FALSE(t.contains("100.0"));
    const DrawCall* label = textCall("120.0");
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->args[1], 59 - 6, 3);  // centred on row 59
    EXPECT_TRUE(drawsLine(QBColor(2), 2, "MoveToEx(0, 509)"));
    EXPECT_TRUE(drawsLine(QBColor(2), 2, "LineTo(1024, 509)"));
    // The first grid row is 39: no minor line above it.
    bool at39 = false;
    for (const DrawCall& c : recorder->calls("LineTo"))
        if (c.pen.colour == face() && c.surface != "pictlog" && c.args[1] > 30 && c.args[1] < 39)
            ADD_FAILURE() << c.toString().toStdString();
        else if (c.pen.colour == face() && c.args[1] == 39)
            at39 = true;
    EXPECT_TRUE(at39);

    drawAt(0);
    EXPECT_TRUE(drawsLine(QBColor(2), 2, "MoveToEx(0, 29)"));
    EXPECT_NEAR(textCall("20.0")->args[1], 79 - 6, 3);

    screen.scale = "1:1";
    drawAt(0);
    EXPECT_TRUE(texts().contains("0.1"));
    EXPECT_TRUE(texts().contains("0.2"));
}

TEST_F(LiveTimeDisplayTest, CurvesArePlacedByTimeAndValueBoxesStandOnNow) {
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogColour(1) = 10;
    t.AcqLogFilter(1) = 7;
    t.AcqLogFilter(2) = 0;
    // Depths that would place the points elsewhere: time alone counts.
    for (int n = 0; n < 5; ++n) {
        linkState().CurrentDepth = 100.0f - n;
        scanAt(qint32(n) * 100000, {float(n), 20, 30});
    }
    screen.percent = "0";
    // Time only grows in the ring: the points are taken from the first scan on whichever way
    // the winch runs.
    for (bool winchUp : {true, false}) {
        equipmentState().LogDirection = winchUp ? LogDirection::Up : LogDirection::Down;
        drawAt(400000);
        // Top 0, S 400: 10 s is 25 rows.
        QStringList ys;
        for (const DrawCall& c : recorder->calls())
            if ((c.op == "MoveToEx" || c.op == "LineTo") && c.pen.colour == Blue)
                ys << QString::number(c.args[1]);
        EXPECT_EQ(ys, (QStringList{"29", "54", "79", "104", "129"})) << winchUp;
    }
    // The value boxes rest on the row of now (129): the orange one for filter 7, black for 0.
    int orange = 0, black = 0;
    for (const DrawCall& c : recorder->calls("Rectangle")) {
        EXPECT_EQ(c.args[3], 128) << c.toString().toStdString();
        if (c.pen.colour == Orange && c.pen.width == 2) ++orange;
        if (c.pen.colour == QBColor(0) && c.pen.width == 2) ++black;
    }
    EXPECT_EQ(orange, 1);
    EXPECT_EQ(black, 2);
}

TEST_F(LiveTimeDisplayTest, EmptyRingDrawsZerosAndEveryFrameElement) {
    drawAt(0);
    EXPECT_EQ(texts().count("0.000"), 3);
    EXPECT_TRUE(texts().contains("Time"));
    EXPECT_TRUE(texts().contains("Seconds"));
    EXPECT_TRUE(drawsLine(QBColor(2), 2, "MoveToEx(0, 29)"));
    EXPECT_EQ(lightRedTexts(), 6);  // both scale ends of the three logs
    liveDisplayTable().AcqLogName(2) = " depth ";
    drawAt(0);
    EXPECT_EQ(lightRedTexts(), 4);
}

TEST_F(LiveTimeDisplayTest, TimeTrackFirstOrLastAndNoOtherColumns) {
    LiveDisplayTable& t = liveDisplayTable();
    // What a depth display left for the mouse handler does not survive.
    t.AcqLithWidth = 40;
    t.AcqMarkerWidth = 30;
    t.AcqLithTrack = 3;
    t.AcqMarkerTrack = 2;
    const int logs = t.AcqLogCount;
    const int logWidth = t.AcqLogEndOffset(1) - t.AcqLogStartOffset(1);
    for (int position : {1, logs + 1}) {
        t.AcqDepthTrack = qint16(position);
        drawAt(0);
        EXPECT_EQ(t.AcqLithTrack, 0);
        EXPECT_EQ(t.AcqMarkerTrack, 0);
        EXPECT_EQ(t.AcqTrackWidth(position), t.AcqDepthTrackWidth);
        const int timeLeft = position == 1 ? 0 : logs * logWidth;
        EXPECT_EQ(t.AcqTrackLeft(position), timeLeft);
        const DrawCall* title = textCall("Time");
        ASSERT_NE(title, nullptr);
        EXPECT_GE(title->args[0], timeLeft);
        EXPECT_LT(title->args[0], timeLeft + t.AcqDepthTrackWidth);
    }
}

TEST_F(LiveTimeDisplayTest, MonitorColumnStaysEmpty) {
    monitorTraceState().MonitorTrackWidth = 60;
    monitorTraceState().MonitorFile = "BH-6";
    drawAt(0);
    EXPECT_EQ(liveDisplayTable().AcqTrackLeft(1), 60);
    for (const DrawCall& c : recorder->calls("LineTo"))
        if (c.pen.colour == face() && c.surface != "pictlog" && c.args[1] > 30) {
            EXPECT_GE(c.args[0], 60) << c.toString().toStdString();
        }
    for (const QString& text : texts()) EXPECT_FALSE(text.startsWith("Hole")) << text.toStdString();
    // The time line runs across the whole picture.
    EXPECT_TRUE(drawsLine(QBColor(2), 2, "MoveToEx(0, 29)"));
}

TEST_F(LiveTimeDisplayTest, NoLiveLogsLeavesThePictureAlone) {
    liveDisplayTable().AcqLogCount = 0;
    screen.hidden = 0;
    drawAt(0);
    EXPECT_EQ(screen.hidden, 1);
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_FALSE(screen.scrollOff);
}

// A picture that records nothing draws its frames from the kept grid layer and headings, and
// each row's run of points as one span; every frame is the full redraw a recording picture
// gives, pixel for pixel, as the time runs on, at scales of many points and of few to a row,
// for curves kept in the track or the picture and wrapped, pens of one and two pixels.
TEST_F(LiveTimeDisplayTest, FramesFromKeptPartsAreTheFullRedraw) {
    FakeLiveScreen plain;
    plain.picture.resize(1024, 629);
    struct Case {
        const char* scale;
        std::array<int, 3> types;
        int pen;
    };
    const Case cases[] = {
        {"1:2", {0, 2, 3}, 1}, {"1:20", {1, 3, 2}, 2}, {"1:200", {2, 0, 1}, 1},
        {"1:1", {3, 1, 0}, 2}, {"1:20", {0, 2, 2}, 1},
    };
    qint32 time = 0;
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " types " << c.types[0] << c.types[1]
                                        << c.types[2] << " pen " << c.pen);
        LiveDisplayTable& t = liveDisplayTable();
        for (int k = 1; k <= 3; ++k) t.AcqLogPlotType(k) = qint16(c.types[size_t(k - 1)]);
        t.AcqLineThickness = qint16(c.pen);
        screen.scale = plain.scale = c.scale;
        for (int frame = 0; frame < 3; ++frame) {
            // Scans 20 ms apart, wandering, now and then far off the scale.
            for (int n = 0; n < 700; ++n, ++i) {
                time += 200;
                const float wander = 50.0f + 45.0f * std::sin(0.011f * float(i)) + float(i % 5);
                scanAt(time, {wander, i % 97 == 0 ? 4000.0f : float((i / 13 * 41) % 300) - 100.0f,
                              -wander * 2.0f});
            }
            drawAt(time);
            drawacquiretimelogs(plain);
            ASSERT_TRUE(screen.picture.Image() == plain.picture.Image()) << frame;
        }
    }
}
