#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "HeaderTexts.h"
#include "LiveDisplayFixture.h"
#include "display/DisplayFrame.h"
#include "display/TrackScales.h"
#include "runs/LiveRingUpdates.h"

class LiveDepthDisplayTest : public LiveDisplayTest {};

TEST(TrackScalesTest, KeysScaleLinesAndTexts) {
    const WindowKeys a = windowKeys(12.345f, 200, 629);
    EXPECT_EQ(a.topKey, 12345);
    EXPECT_EQ(a.firstGridKey, 14000);
    EXPECT_EQ(a.y0, 37);
    const WindowKeys b = windowKeys(-1.0f, 200, 629);
    EXPECT_EQ(b.firstGridKey, 2000);
    EXPECT_EQ(b.y0, 44);
    EXPECT_EQ(b.bottomKey, -1000 + 600 * 200);

    struct Lines {
        float left, right;
        int width;
        std::vector<int> xs;
    };
    const Lines lines[] = {
        {0, 100, 102, {0, 19, 39, 59, 79, 99}},
        {5, 5, 12, {0, 1, 3, 5, 7, 9}},  // equal ends: range 1, step 0.2
        {700, 0, 702, {0, 199, 399, 599}},
        {0, 1.5f, 152, {0, 39, 79, 119}},  // 7.5 steps of 0.2: step 0.4
    };
    for (const Lines& l : lines) EXPECT_EQ(scaleLineOffsets(l.left, l.right, l.width), l.xs);

    struct Text {
        float v;
        const char* box;
        const char* scale;
    };
    const Text values[] = {
        {9.9994f, "9.999", "10.0"},  {9.9996f, "10.000", "10.0"}, {12.5f, "12.50", "13"},
        {1234.4f, "1,234", "1,234"}, {-3.2f, "-3.200", "-3.2"},   {0.0f, "0.000", "0"},
        {-20.0f, "-20.00", "-20.0"},
    };
    for (const Text& t : values) {
        EXPECT_EQ(valueBoxText(t.v), t.box) << t.v;
        EXPECT_EQ(scaleValueText(t.v), t.scale) << t.v;
    }
    struct Scale {
        const char* text;
        int s;
    };
    const Scale scales[] = {{"1:200", 200}, {"1:1", 1},  {"1:1000", 1000}, {"", 50},
                            {"1:0", 50},    {"1:x", 50}, {"1:0.4", 50},    {"1:-200", 50}};
    for (const Scale& s : scales) EXPECT_EQ(logScaleNumber(s.text), s.s) << s.text;
}

TEST_F(LiveDepthDisplayTest, TheWindowKeepsTheShareAheadOfTheTool) {
    struct Case {
        bool up;
        float depth;
        int line;
    };
    const Case cases[] = {{false, 500, 509}, {true, 500, 149}, {false, 10, 84}};
    setUp();
    for (const Case& c : cases) {
        equipmentState().LogDirection = c.up ? LogDirection::Up : LogDirection::Down;
        draw(c.depth);
        EXPECT_EQ(strokes(QBColor(2), 2), (QStringList{QString("MoveToEx(0, %1)").arg(c.line),
                                                       QString("LineTo(1024, %1)").arg(c.line)}))
            << c.up << c.depth;
    }
    EXPECT_EQ(screen.y1, 30);
    EXPECT_EQ(screen.y2, 629);
    EXPECT_TRUE(screen.scrollOff);
    EXPECT_EQ(screen.hidden, 3);
}

TEST_F(LiveDepthDisplayTest, GridLinesAndDepthLabelsFallOnWholeKeys) {
    setUp();
    draw(108.345f);  // top 12.345
    const LiveDisplayTable& t = liveDisplayTable();
    const int L = t.AcqTrackLeft(3), W = t.AcqTrackWidth(3);  // log 2
    const QStringList minor = strokes(face(), 1);
    EXPECT_TRUE(minor.contains(QString("LineTo(%1, 37)").arg(L + W - 1)));
    EXPECT_FALSE(minor.contains(QString("LineTo(%1, 27)").arg(L + W - 1)));
    EXPECT_TRUE(strokes(shadow(), 1).contains(QString("LineTo(%1, 67)").arg(L + W - 1)));
    const DrawCall* label = textCall("20.00");
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->args[1], 67);  // centred on its line
    EXPECT_GT(label->args[1], 67 - 10);

    draw(10);  // top -1: no line at key 0 (row 34), the first at key 2000
    const QStringList nearTop = strokes(face(), 1);
    EXPECT_TRUE(nearTop.contains(QString("LineTo(%1, 44)").arg(L + W - 1)));
    EXPECT_FALSE(nearTop.contains(QString("LineTo(%1, 34)").arg(L + W - 1)));
    EXPECT_EQ(textCall("0.00"), nullptr);
    EXPECT_NE(textCall("10.00"), nullptr);
}

TEST_F(LiveDepthDisplayTest, ClippedCurvesStopAtTheTrackEdges) {
    struct Case {
        float left, right;
        std::vector<float> values;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {0, 100, {50, 150, -20}, {50, 99, 0}}, {100, 0, {25}, {75}},  // backward scale
    };
    for (const Case& c : cases) {
        ringReset();
        oneTrack(100, c.left, c.right, 0);
        float depth = 450;
        for (float v : c.values) scan(depth++, {v, 1, 1});
        draw(500);
        EXPECT_EQ(curveXs(), c.xs) << c.left;
    }
}

TEST_F(LiveDepthDisplayTest, WrappedCurvesComeBackIntoTheTrack) {
    struct Case {
        const char* name;
        std::vector<float> values;
        QStringList strokes;
    };
    // Scans at 450, 451 ... m lie on rows 259, 264 ...
    const Case cases[] = {
        {"across and back",
         {90, 105, 110, 95},
         {"MoveToEx(90, 259)", "LineTo(0, 259)", "LineTo(5, 264)", "LineTo(10, 269)",
          "LineTo(100, 269)", "LineTo(95, 274)"}},
        {"leaving to the left",
         {10, -5},
         {"MoveToEx(10, 259)", "LineTo(100, 259)", "LineTo(95, 264)"}},
        {"two turns at once",
         {90, 105, 210},
         {"MoveToEx(90, 259)", "LineTo(0, 259)", "LineTo(5, 264)", "LineTo(0, 264)",
          "LineTo(10, 269)"}},
        {"first point beyond the bound", {150}, {"MoveToEx(50, 259)"}},
    };
    for (const Case& c : cases) {
        ringReset();
        oneTrack(101, 0, 101, 2);
        float depth = 450;
        for (float v : c.values) scan(depth++, {v, 1, 1});
        draw(500);
        EXPECT_EQ(strokes(Blue, 1), c.strokes) << c.name;
    }
}

TEST_F(LiveDepthDisplayTest, ALogSitsAtTheDepthOfTheSensorItShows) {
    // Log 1 shows sensor 3, which hangs 1 m (5 rows at 1:200) below the tool's top. A tool whose
    // offsets are not yet corrected for its bridle counts them from the bridle's top: the sensor
    // stands the bridle's length higher than its offset says.
    struct Case {
        int offsetsCorrected;
        float bridle;  // cm
        QStringList strokes;
    } cases[] = {
        {-1, 0, {"MoveToEx(30, 264)", "LineTo(40, 269)"}},
        {0, 0, {"MoveToEx(30, 264)", "LineTo(40, 269)"}},
        {-1, 40, {"MoveToEx(30, 264)", "LineTo(40, 269)"}},  // corrected: the bridle is in them
        {0, 40, {"MoveToEx(30, 262)", "LineTo(40, 267)"}},   // 60 cm below: 3 rows
        {0, 100, {"MoveToEx(30, 259)", "LineTo(40, 264)"}},  // at the reference itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offsetsCorrected) + " bridle " + std::to_string(c.bridle));
        ringReset();
        oneTrack(100, 0, 100, 0);
        liveDisplayTable().AcqLogChannel(1) = 3;
        ToolRecord& tool = equipmentState().CurrentToolRec;
        tool.SensorOffset(1, 3) = 100;
        tool.OffsetsCorrected = qint16(c.offsetsCorrected);
        tool.BridleLength = c.bridle;
        scan(450, {10, 20, 30});
        scan(451, {10, 20, 40});
        draw(500);
        EXPECT_EQ(strokes(Blue, 1), c.strokes);
    }
}

TEST_F(LiveDepthDisplayTest, WildReadingsStayWithinTheirBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int plotType;
        int low, high;  // where every point must land
    };
    const Case cases[] = {{0, 0, 100}, {1, 0, 1024}, {2, 0, 100}, {3, 0, 1024}};
    for (const Case& c : cases) {
        ringReset();
        oneTrack(101, 0, 101, c.plotType);
        // Readings no run file holds: straight into the rings.
        float depth = 450;
        for (float v : {50.0f, 1e30f, nan, -1e30f, inf, -inf, 60.0f}) {
            linkState().CurrentDepth = depth++;
            decodedScan().ScanCalibrated(1) = v;
            ringAddScan();
        }
        draw(500);
        const std::vector<int> xs = curveXs();
        ASSERT_FALSE(xs.empty()) << c.plotType;
        for (int x : xs) {
            EXPECT_GE(x, c.low) << "plot type " << c.plotType;
            EXPECT_LE(x, c.high) << "plot type " << c.plotType;
        }
    }
}

TEST_F(LiveDepthDisplayTest, TwentyLogsBesideTheMarkerAndLithologyTracksAreAllLaidOut) {
    writeFormations("F");
    giveTool("K120", 20);
    setup.ShowLithology = true;
    setup.ShowMagneticMarker = true;
    setUp();
    draw(10);
    const LiveDisplayTable& t = liveDisplayTable();
    ASSERT_EQ(t.AcqLogCount, 20);
    EXPECT_EQ(t.AcqMarkerTrack, 3);
    EXPECT_EQ(t.AcqLithTrack, 4);
    const int logWidth = t.AcqLogEndOffset(20) - t.AcqLogStartOffset(20);
    EXPECT_EQ(t.AcqTrackWidth(23), logWidth);
    EXPECT_EQ(t.AcqTrackLeft(23), t.AcqTrackLeft(22) + t.AcqTrackWidth(22));
    EXPECT_LE(t.AcqTrackLeft(23) + t.AcqTrackWidth(23), 1024);
    // The last log's header is drawn in its own track.
    EXPECT_EQ(lastOf(recorder->calls("TextOut")).text, "2,000");
}

TEST_F(LiveDepthDisplayTest, EveryHeaderOfATwentySensorToolShowsItsNameUnitsAndScaleApart) {
    // A tool of twenty sensors named alike but for their number, uncalibrated (units "CPS", scale
    // 0 to 100 x the sensor's number), on the 1024-pixel picture, and the same with the marker and
    // lithology tracks: each log's header shows its name (cut only so far as no two read alike),
    // its units and both scale values, each whole, in a type 8 pixels high at least, within its
    // track and the strip, none over another or the swatch.
    for (bool more : {false, true}) {
        writeFormations("F");
        giveTool("K120", 20);
        ToolRecord& tool = equipmentState().CurrentToolRec;
        for (int s = 1; s <= 20; ++s) tool.SensorName(1, s) = QString("NEAR DENSITY %1").arg(s);
        setup.ShowLithology = setup.ShowMagneticMarker = more;
        setUp();
        draw(10);
        const std::string layout = more ? "with marker and lithology" : "logs alone";
        const LiveDisplayTable& t = liveDisplayTable();
        ASSERT_EQ(t.AcqLogCount, 20);
        QStringList names;
        int k = 0;
        for (int pos = 1; pos <= (more ? 23 : 21); ++pos) {
            if (pos == t.AcqDepthTrack || pos == t.AcqMarkerTrack || pos == t.AcqLithTrack)
                continue;
            ++k;
            const int L = t.AcqTrackLeft(pos), W = t.AcqTrackWidth(pos);
            QString name;
            const QStringList problems = header_texts::headingProblems(
                header_texts::headerTexts(*recorder, L, W), L, W, QString("NEAR DENSITY %1").arg(k),
                {"CPS", "0", scaleValueText(100.0f * k)}, kLeastHeaderTextPixels, name);
            EXPECT_TRUE(problems.isEmpty()) << layout << ", log " << k << " in " << W
                                            << " pixels: " << problems.join("; ").toStdString();
            names << name;
        }
        ASSERT_EQ(k, 20) << layout;
        EXPECT_EQ(names.removeDuplicates(), 0) << layout << ": " << names.join(" | ").toStdString();
        if (more) savedScene("twenty-sensors");
    }
}

TEST_F(LiveDepthDisplayTest, ValueBoxesShowTheLastValueAndTheSmoothing) {
    oneTrack(100, 0, 100, 0);
    liveDisplayTable().AcqLogFilter(1) = 7;
    scan(450, {9.9996f, 1234.4f, -3.2f});
    draw(500);
    for (const char* text : {"10.000", "1,234", "-3.200"})
        EXPECT_NE(textCall(text), nullptr) << text;
    const auto boxes = recorder->calls("Rectangle");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].pen.colour, Orange);
    EXPECT_EQ(boxes[0].pen.width, 2);
    EXPECT_EQ(boxes[0].brush.colour, RGB(255, 255, 255));
    const int cy = textCall("10.000")->args[1];
    EXPECT_EQ(boxes[0].args, (std::vector<int>{40, cy - 1, 99, 508}));
    EXPECT_EQ(boxes[1].pen.colour, RGB(0, 0, 0));

    // A track of no width gets neither curve nor box.
    liveDisplayTable().AcqLogEndOffset(1) = 0;
    draw(500);
    EXPECT_EQ(recorder->calls("Rectangle").size(), 2u);
    EXPECT_TRUE(curveXs().empty());
}

TEST_F(LiveDepthDisplayTest, HeadersCutLongTitlesAndNameTheUnits) {
    settings().DepthUnits = DepthUnits::Feet;
    setUp();
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogTitle(1) = "A very long sensor title here!";
    t.AcqLogStartOffset(1) = 0;
    t.AcqLogEndOffset(1) = 60;
    t.AcqLogName(2) = "depth   ";
    draw(500);
    const QStringList all = texts();
    EXPECT_TRUE(all.contains("Feet"));
    EXPECT_TRUE(all.contains("Depth"));
    QString cut;
    int x = -1;
    for (const DrawCall& c : recorder->calls("TextOut"))
        if (c.text.endsWith("..")) {
            cut = c.text;
            x = c.args[0];
        }
    EXPECT_EQ(x, 14);
    EXPECT_TRUE(cut.startsWith("A very"));
    EXPECT_LT(cut.size(), 30);
    // The log named depth shows no scale values: the others each show two.
    const int logs = int(all.count("0")) + int(all.count("300"));
    EXPECT_EQ(logs, 3);
}

TEST_F(LiveDepthDisplayTest, FormationsFillTheLithologyTrack) {
    writeFormations("Formation ");
    setup.ShowLithology = true;
    setUp();
    draw(10);
    const LiveDisplayTable& t = liveDisplayTable();
    ASSERT_EQ(t.AcqLithTrack, 3);
    const int L = t.AcqTrackLeft(3);
    QStringList fills;
    for (const DrawCall& c : recorder->calls("FillRect"))
        if (c.colours[0] == RGB(215, 150, 255) || c.colours[0] == RGB(255, 255, 150))
            fills << c.toString();
    EXPECT_EQ(
        fills,
        (QStringList{QString("FillRect(%1, 34, %2, 59, RGB(255, 255, 150))").arg(L).arg(L + 75),
                     QString("FillRect(%1, 59, %2, 94, RGB(215, 150, 255))").arg(L).arg(L + 75)}));
    const DrawCall* name = nullptr;
    for (const DrawCall& c : recorder->calls("TextOut"))
        if (c.text.startsWith("Forma") && c.args[1] == 61) name = &c;
    EXPECT_NE(name, nullptr) << texts().join("|").toStdString();
}

TEST_F(LiveDepthDisplayTest, AFormationIsDrawnAsEnteredWithinTheWindowAndNoneWithoutADepth) {
    // At 10 m the window runs from -1 m down, 5 rows a metre, to the picture's foot at row 629.
    // Each formation alone in the hole's file. One entered from 8 to 3 m is named at its start,
    // as entered, over no box; one with a depth that is no number (a damaged file) is left out;
    // a depth no row can hold (a damaged file) stands at the window's edge.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float top, bottom;
        bool boxed, named;
    };
    for (const Case& c :
         {Case{3, 8, true, true}, Case{8, 3, false, true}, Case{nan, 5, false, false},
          Case{3, nan, false, false}, Case{110, -9e20f, false, true}, Case{4e36f, 12, false, true},
          Case{-9e20f, 4e36f, true, true}}) {
        RecordWriter w(100);
        w.f32(0, c.top);
        w.f32(4, c.bottom);
        w.text(8, 30, "F1");
        platform::BinaryFile(projectFile("BH-7_lithology.trv"), platform::BinaryFile::Create)
            .write(0, w.bytes());
        setup.ShowLithology = true;
        setUp();
        draw(10);
        int boxes = 0;
        for (const DrawCall& f : recorder->calls("FillRect")) {
            if (f.colours[0] != RGB(215, 150, 255)) continue;
            boxes += f.args[1] < f.args[3] ? 1 : 0;
            for (int row : {f.args[1], f.args[3]}) {
                EXPECT_GE(row, 29) << c.top << " " << c.bottom;
                EXPECT_LE(row, 629) << c.top << " " << c.bottom;
            }
        }
        EXPECT_EQ(boxes, c.boxed ? 1 : 0) << c.top << " " << c.bottom;
        const DrawCall* name = textCall("F1");
        EXPECT_EQ(name != nullptr, c.named) << c.top << " " << c.bottom;
        if (name) {
            EXPECT_LE(name->args[1], 631) << c.top << " " << c.bottom;
        }
    }
}

TEST_F(LiveDepthDisplayTest, CasingAndToolSketch) {
    setup.CasingDepth = "50";
    setUp();
    draw(116);  // window from 20
    const LiveDisplayTable& t = liveDisplayTable();
    const int Ld = t.AcqTrackLeft(2), Wd = t.AcqTrackWidth(2);
    EXPECT_EQ(strokes(QBColor(4), 3), (QStringList{QString("MoveToEx(%1, 29)").arg(Ld + 1),
                                                   QString("LineTo(%1, 179)").arg(Ld + 1),
                                                   QString("MoveToEx(%1, 29)").arg(Ld + Wd - 3),
                                                   QString("LineTo(%1, 179)").arg(Ld + Wd - 3),
                                                   QString("LineTo(%1, 179)").arg(Ld + 1)}));
    // The shoe is at a labelled depth: "CASING" stands above the figure, not over it.
    const DrawCall* casing = textCall("CASING");
    const DrawCall* figure = textCall("50.00");
    ASSERT_NE(casing, nullptr);
    ASSERT_NE(figure, nullptr);
    const int half = 179 - figure->args[1];  // the figure is centred on its line
    EXPECT_LE(casing->args[1] + 2 * half - 1, figure->args[1]);
    EXPECT_GE(casing->args[1], 29);

    ToolRecord& tool = equipmentState().CurrentToolRec;
    tool.ToolLength = 200;
    tool.BridleLength = 0;
    tool.OffsetsCorrected = 0;
    tool.SensorOffset(1, 1) = 150;
    draw(116);  // 1:200: body 10 pixels, no sensor marks
    EXPECT_TRUE(strokes(QBColor(13), 1).isEmpty());
    EXPECT_TRUE(strokes(Orange, 1).isEmpty());

    screen.scale = "1:50";
    draw(116);  // 20 pixels per metre: body 40 pixels, each sensor marked
    const QStringList marks = strokes(QBColor(13), 1);
    EXPECT_EQ(marks.size(), 3 * 2 * 3);
    EXPECT_TRUE(marks.join(" ").contains(", 541)")) << marks.join(" ").toStdString();  // 539 + 2
}

TEST_F(LiveDepthDisplayTest, NoSensorsDrawsNothing) {
    giveTool("K120", 0);
    setUp();
    draw(500);
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_EQ(screen.hidden, 1);
    EXPECT_EQ(screen.y1, -1);
}

TEST_F(LiveDepthDisplayTest, SceneAt500Metres) {
    setUp();
    for (int i = 0; i < 2000; ++i) {
        const float d = 480.0f + float(i) * 0.01f;
        scan(d, {50, float(100 + i % 200), float(50 + i % 250)});
    }
    draw(500);
    const QImage image = savedScene("500m");
    const LiveDisplayTable& t = liveDisplayTable();
    for (int pos : {1, 3, 4}) {
        const int L = t.AcqTrackLeft(pos), W = t.AcqTrackWidth(pos);
        const int k = pos == 1 ? 1 : pos - 1;
        EXPECT_EQ(pixel(image, L + 25, 20), face()) << pos;
        EXPECT_EQ(pixel(image, L + 7, 7), QBColor(k - 1)) << pos;  // swatch
        EXPECT_EQ(pixel(image, L + 5, 39), face()) << pos;
        EXPECT_EQ(pixel(image, L + 5, 49), face()) << pos;
        EXPECT_EQ(pixel(image, L + 5, 59), shadow()) << pos;
        EXPECT_EQ(pixel(image, L + 5, 109), shadow()) << pos;
        EXPECT_EQ(pixel(image, L + 5, 44), RGB(255, 255, 255)) << pos;
        EXPECT_EQ(pixel(image, L + W - 1, 300), RGB(0, 0, 0)) << pos;         // separator
        EXPECT_EQ(pixel(image, L + W - 55, 500), RGB(255, 255, 255)) << pos;  // value box inside
        EXPECT_TRUE(pixel(image, L + W - 60, 500) == RGB(0, 0, 0) ||
                    pixel(image, L + W - 61, 500) == RGB(0, 0, 0))
            << pos;  // its outline
        EXPECT_EQ(pixel(image, L + 5, 509), QBColor(2)) << pos;
        EXPECT_EQ(pixel(image, L + 5, 609), QBColor(12)) << pos;
    }
    const int L = t.AcqTrackLeft(1), W = t.AcqTrackWidth(1);
    const int xm = int(std::nearbyint(L + W * 0.5));  // log 1 reads 50 of 0 to 100
    EXPECT_EQ(pixel(image, xm, 459), RGB(0, 0, 0));
    EXPECT_EQ(pixel(image, xm, 420), RGB(0, 0, 0));
    EXPECT_NE(pixel(image, xm, 400), RGB(0, 0, 0));
    EXPECT_NE(pixel(image, xm, 520), RGB(0, 0, 0));
}

TEST_F(LiveDepthDisplayTest, SceneAt10MetresWithMarkerLithologyAndMonitor) {
    writeFormations("F");
    setup.ShowLithology = true;
    setup.ShowMagneticMarker = true;
    monitorTraceState().MonitorTrackWidth = 256;  // 25 % of 1024
    monitorTraceState().MonitorFile = "/data/Proj/BH-6_GAMMA_01.trv";
    monitorTraceState().MonitorHole = "BH-6";
    setUp();
    for (int i = 0; i < 500; ++i) scan(5.0f + float(i) * 0.01f, {50, 100, 150});
    draw(10);
    // The monitor track's header names the hole of the earlier run, not its file's path.
    EXPECT_TRUE(texts().contains("Hole : BH-6")) << texts().join("|").toStdString();
    const QImage image = savedScene("10m");
    const LiveDisplayTable& t = liveDisplayTable();
    ASSERT_EQ(t.AcqMarkerTrack, 3);
    ASSERT_EQ(t.AcqLithTrack, 4);
    const int Ll = t.AcqTrackLeft(4);
    EXPECT_EQ(pixel(image, Ll + 2, 34), RGB(255, 255, 150));
    EXPECT_EQ(pixel(image, Ll + 2, 58), RGB(255, 255, 150));
    EXPECT_EQ(pixel(image, Ll + 2, 59), RGB(215, 150, 255));
    EXPECT_EQ(pixel(image, Ll + 2, 93), RGB(215, 150, 255));
    const int Lg = t.AcqTrackLeft(5);
    EXPECT_EQ(pixel(image, Lg + 5, 84), QBColor(2));
    EXPECT_EQ(pixel(image, Lg + 5, 34), RGB(255, 255, 255));
    EXPECT_EQ(pixel(image, Lg + 5, 44), face());
    EXPECT_EQ(pixel(image, 255, 300), RGB(0, 0, 0));
    EXPECT_EQ(t.AcqTrackLeft(1), 256);
}

// The header texts of the live depth window stand where the frame's rule puts a centred text:
// x = L + R((W - cx) / 2), the half of the free width rounded (halves to even) and added to the
// track's edge. With monitor, marker and lithology tracks some spans start on an odd pixel with an
// odd free width, where rounding the whole sum would put the text one pixel off.
TEST_F(LiveDepthDisplayTest, HeaderTextsStandWhereTheCentringRulePutsThem) {
    writeFormations("F");
    setup.ShowLithology = true;
    setup.ShowMagneticMarker = true;
    const int Wm = 257;  // the tracks start on an odd pixel
    monitorTraceState().MonitorTrackWidth = Wm;
    monitorTraceState().MonitorFile = "/data/Proj/BH-6_GAMMA_01.trv";
    monitorTraceState().MonitorHole = "BH-6";
    monitorTraceState().MonitorSensorName = "Gamma";
    monitorTraceState().MonitorSensorUnits = "API";
    setUp();
    for (int i = 0; i < 500; ++i) scan(5.0f + float(i) * 0.01f, {50, 100, 150});
    draw(10);
    const LiveDisplayTable& t = liveDisplayTable();
    PictureBox scratch;
    scratch.resize(100, 100);
    DisplayFrame measure(scratch, liveFrameLook());
    ASSERT_TRUE(measure);
    struct Span {
        int column;  // 0: the monitor track
        QStringList texts;
    };
    const std::vector<Span> spans = {{0, {"Hole : BH-6", "Gamma (API)"}},
                                     {t.AcqDepthTrack, {"Depth", "Metres"}},
                                     {t.AcqMarkerTrack, {"Mag", "marker"}},
                                     {t.AcqLithTrack, {"Lithology", "section"}}};
    int oddSpans = 0;
    for (const Span& s : spans) {
        const int L = s.column == 0 ? 0 : t.AcqTrackLeft(s.column);
        const int W = s.column == 0 ? Wm : t.AcqTrackWidth(s.column);
        for (const QString& text : s.texts) {
            const DrawCall* call = textCall(text);
            ASSERT_NE(call, nullptr) << text.toStdString();
            const int free = W - measure.textSize(text).cx;
            if (L % 2 == 1 && free % 2 == 1) ++oddSpans;
            EXPECT_EQ(call->args[0], L + int(std::nearbyint(free * 0.5)))
                << text.toStdString() << " in " << L << " + " << W;
        }
    }
    EXPECT_GT(oddSpans, 0) << "no span where the two roundings part";
}

TEST_F(LiveDepthDisplayTest, SceneOfCasingAndTheToolUnderItsBridle) {
    setup.CasingDepth = "50";
    setUp();
    draw(116);
    QImage image = savedScene("casing");
    const LiveDisplayTable& t = liveDisplayTable();
    const int Ld = t.AcqTrackLeft(2), Wd = t.AcqTrackWidth(2);
    EXPECT_EQ(pixel(image, Ld + 1, 100), QBColor(4));
    EXPECT_EQ(pixel(image, Ld + Wd - 3, 100), QBColor(4));
    EXPECT_EQ(pixel(image, Ld + Wd / 2, 179), QBColor(4));
    EXPECT_NE(pixel(image, Ld + Wd / 2, 190), QBColor(4));

    ToolRecord& tool = equipmentState().CurrentToolRec;
    tool.ToolLength = 200;
    tool.BridleLength = 100;
    tool.OffsetsCorrected = -1;
    tool.BridleElectrode = 0;
    tool.SensorCount(1) = 2;
    tool.SensorOffset(1, 1) = 150;
    tool.SensorOffset(1, 2) = 250;
    screen.scale = "1:50";
    draw(116);
    image = savedScene("tool");
    const int tick = int(std::nearbyint((Wd * 0.5 - 4) * 0.5));
    const int xc = int(std::nearbyint(Ld + tick * 0.5));
    EXPECT_EQ(pixel(image, xc, 550), RGB(0, 0, 0));
    EXPECT_EQ(pixel(image, xc + 2, 550), face());
    EXPECT_EQ(pixel(image, xc + 2, 569), RGB(0, 0, 0));
    EXPECT_EQ(pixel(image, xc + 2, 515), Orange);
    EXPECT_EQ(pixel(image, xc + 2, 525), Orange);
    EXPECT_EQ(pixel(image, xc + 2, 539), QBColor(13));
    EXPECT_EQ(pixel(image, xc + 2, 559), QBColor(13));
    EXPECT_NE(pixel(image, Ld + 1, 100), QBColor(4));
}

// A frame that starts from the kept layer and draws each curve as one path (a picture that
// records nothing) is the frame a full redraw gives (the recording picture always draws in full,
// a line at a time), pixel for pixel, as the window stays, moves by a row, by half its height
// and by all of it, changes its scale, as a curve wraps, with pens of one and two pixels.
TEST_F(LiveDepthDisplayTest, AFrameFromTheKeptLayerIsTheFullRedraw) {
    writeFormations("F");
    setup.ShowLithology = true;
    setup.ShowMagneticMarker = true;
    setUp();
    liveDisplayTable().AcqLogPlotType(2) = 2;  // wrapped
    FakeLiveScreen plain;
    plain.picture.resize(1024, 629);
    // Scans 10 cm apart: at 1:200 a row is 2 scans and the window 1200.
    struct Step {
        const char* what;
        int scans;  // scans added before the frame
        const char* scale;
        int pen = 1;
    };
    const Step steps[] = {
        {"first frame", 300, "1:200"},
        {"no move", 0, "1:200"},
        {"one row", 2, "1:200"},
        {"half a window", 600, "1:200"},
        {"a whole window", 1200, "1:200"},
        {"scale change", 0, "1:500"},
        {"no move at the new scale", 0, "1:500"},
        {"a few rows", 40, "1:500"},
        {"wide pens", 0, "1:500", 2},
        {"wide pens, a row on", 1, "1:500", 2},
    };
    int i = 0;
    QImage previous;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int n = 0; n < s.scans; ++n, ++i)
            scan(100.0f + 0.1f * float(i), {50, float((i * 37) % 2000), float(50 + i % 250)});
        screen.scale = plain.scale = s.scale;
        liveDisplayTable().AcqLineThickness = qint16(s.pen);
        draw(linkState().CurrentDepth);
        drawacquiredepthlogs(plain);
        const QImage full = screen.picture.Image();
        ASSERT_TRUE(full == plain.picture.Image());
        // The frames differ where the window moved: the comparison sees the layer.
        if ((s.scans > 0 || s.pen > 1) && !previous.isNull()) {
            EXPECT_FALSE(full == previous);
        }
        previous = full;
    }
    // The window moved by a twentieth of a row at a time: the grid's lines and the formation's
    // lower edge change rows at different frames, and each frame is still the full redraw.
    screen.scale = plain.scale = "1:200";
    liveDisplayTable().AcqLineThickness = 1;
    const float depth = linkState().CurrentDepth;
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        draw(depth + 0.01f * float(n));
        drawacquiredepthlogs(plain);
        ASSERT_TRUE(screen.picture.Image() == plain.picture.Image());
    }
}

// A run 1 cm a scan puts tens of points on each row of the picture. A picture that records
// nothing draws each row's run of points as the span they reach; the frame is still the full
// redraw, pixel for pixel, at every scale, for curves kept in their track or in the picture,
// wrapped in either, with null and wild readings, logging down and up, pens of one and two
// pixels, with the marker and the monitor trace (an earlier run at 1 cm) drawn the same way, and
// the headings put back from the kept strip until one of them changes.
TEST_F(LiveDepthDisplayTest, CurvesDrawnARowAtATimeAreTheFullRedraw) {
    setupModel().ShowMagneticMarker.setValue(1);
    MonitorTraceState& m = monitorTraceState();
    m.MonitorTrackWidth = 200;
    m.MonitorLeft = 0;
    m.MonitorRight = 100;
    m.MonitorCount = 6000;
    for (int j = 1; j <= m.MonitorCount; ++j) {
        m.MonitorTrace(1, j) = 0.01f * float(j);
        m.MonitorTrace(2, j) = 50.0f + 40.0f * std::sin(0.05f * float(j)) + float(j % 7) - 3.0f;
    }
    setUp();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 2200; ++i) {
        // Wandering within a row, a jump now and then, a null reading, a wild one.
        const float wander =
            50.0f + 45.0f * std::sin(0.013f * float(i)) + float((i * 7) % 5) - 2.0f;
        const float jumpy = i % 61 == 0 ? 9000.0f : float((i / 17 * 37) % 300) - 100.0f;
        decodedScan().ScanAux = 0;
        scan(5.0f + 0.01f * float(i), {wander, jumpy, i % 400 < 200 ? wander * 3.0f : -wander});
    }
    // Null readings, as the rings may hold them.
    LiveRings& rings = liveRings();
    for (int slot = 1; slot <= LiveRings::UsedSlots; slot += 53)
        for (int row = 3; row <= 5; ++row)
            LiveRings::cell(rings.LiveCalFiltered, row, slot) =
                LiveRings::cell(rings.LiveRawFiltered, row, slot) = nan;
    FakeLiveScreen plain;
    plain.picture.resize(1024, 629);
    struct Case {
        const char* scale;
        std::array<int, 3> types;
        bool up;
        int pen;
    };
    const Case cases[] = {
        {"1:20", {0, 2, 3}, false, 1},   {"1:50", {1, 3, 2}, false, 1},
        {"1:200", {0, 2, 2}, false, 1},  {"1:200", {2, 0, 1}, true, 2},
        {"1:500", {3, 1, 0}, false, 2},  {"1:1000", {0, 2, 3}, true, 1},
        {"1:1000", {1, 3, 2}, false, 2}, {"1:50", {2, 2, 0}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scale << " types " << c.types[0] << c.types[1] << c.types[2]
                     << (c.up ? " up" : " down") << " pen " << c.pen);
        LiveDisplayTable& t = liveDisplayTable();
        for (int k = 1; k <= 3; ++k) t.AcqLogPlotType(k) = qint16(c.types[size_t(k - 1)]);
        t.AcqLineThickness = qint16(c.pen);
        equipmentState().LogDirection = c.up ? LogDirection::Up : LogDirection::Down;
        screen.scale = plain.scale = c.scale;
        for (const float depth : {22.0f, 22.07f}) {
            draw(depth);
            drawacquiredepthlogs(plain);
            ASSERT_TRUE(screen.picture.Image() == plain.picture.Image()) << depth;
        }
    }
    // The headings are kept too: a new title, units, sensor name or hole shows at once; a new
    // scale places every reading afresh.
    const std::function<void()> changes[] = {
        [] { liveDisplayTable().AcqLogTitle(2) = "Neutron"; },
        [] { liveDisplayTable().AcqLogUnits(1) = "API"; },
        [] { monitorTraceState().MonitorSensorName = "Gamma"; },
        [] { monitorTraceState().MonitorHole = "BH-9"; },
        [] { liveDisplayTable().AcqLogColour(3) = 5; },
        [] { liveDisplayTable().AcqLogRight(3) = 250; },
        [] { liveDisplayTable().AcqLogLeft(3) = -30; },
        [] { monitorTraceState().MonitorRight = 70; },
    };
    for (const auto& change : changes) {
        change();
        draw(22.0f);
        drawacquiredepthlogs(plain);
        ASSERT_TRUE(screen.picture.Image() == plain.picture.Image());
    }
}
