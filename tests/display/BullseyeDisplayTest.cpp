// The bullseye of a reviewed deviation run and the live one, on the recording canvas (800 x 529,
// ring size 0.5, window 0 to 20 m, "North" unless a case says otherwise) and as pictures.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>

#include "../datafiles/DeviationRunFixture.h"
#include "display/BullseyeDisplay.h"
#include "display/BullseyeGeometry.h"
#include "display/ReviewDisplayTable.h"
#include "platform/DrawingRecorder.h"
#include "platform/PictureBox.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

using namespace platform;

namespace {

class FakeBullseyeScreen : public BullseyeScreen {
  public:
    PictureBox picture;
    QString circle = "0.5", start = "0", end = "20", direction = "North";
    std::vector<int> hiddenMoves;
    bool scrollOff = false;
    int shown = 0;
    int yields = 0;
    PictureBox& pictlog() override { return picture; }
    QString circleSizeText() override { return circle; }
    QString startDepthText() override { return start; }
    QString endDepthText() override { return end; }
    QString directionText() override { return direction; }
    void hideMoveLog(int index) override { hiddenMoves.push_back(index); }
    void disableScroll() override { scrollOff = true; }
    void showBullseyeFrame() override { ++shown; }
    void yield() override { ++yields; }
};

const COLORREF Black = QBColor(0);
const COLORREF Grey = QBColor(7);

std::pair<float, float> eastHalfNorth(int) {
    return {1.0f, 0.5f};
}

}  // namespace

class BullseyeDisplayTest : public DeviationRunTest {
  protected:
    void SetUp() override {
        DeviationRunTest::SetUp();
        screen.picture.resize(800, 529);
        recorder = std::make_shared<DrawingRecorder>();
        screen.picture.hdc().setRecorder(recorder, "pictlog");
        appState().ProgramMode = ProgramMode::Review;
        displayState().BullseyeCircleSize = 0.5f;
        displayState().BullseyeStartDepth = 0;
        displayState().BullseyeEndDepth = 20;
    }
    void TearDown() override {
        liveDisplayTable() = LiveDisplayTable{};
        DeviationRunTest::TearDown();
    }
    // A deviation run reviewed: scans at the depths, each with the offsets given.
    void review(const std::vector<float>& depths,
                const std::function<std::pair<float, float>(int)>& offsets = eastHalfNorth) {
        loadRun(recordDeviationRun(QString("BH-7_DEVIATION_%1.trv").arg(++runs, 2, 10, QChar('0')),
                                   depths, offsets));
    }
    void drawReview() {
        recorder->clear();
        drawbullseyereviewlogs(screen);
    }
    // The live trace of the points given (depth, east, north) with the six deviation logs.
    void drawLive(const std::vector<std::array<float, 3>>& points, int logs = 6) {
        depth.clear();
        east.clear();
        north.clear();
        for (const auto& p : points) {
            depth.push_back(p[0]);
            east.push_back(p[1]);
            north.push_back(p[2]);
        }
        LiveDisplayTable& t = liveDisplayTable();
        t.AcqLogCount = qint16(logs);
        for (int e = 1; e <= 6; ++e) {
            t.AcqLogName(e) = QString("Log%1   ").arg(e);
            t.AcqLogChannel(e) = qint16(6 + e);
        }
        recorder->clear();
        drawbullseyelogs(screen, {qint32(points.size()), east.data(), north.data(), depth.data()});
    }
    QStringList calls(const QString& op, COLORREF pen = CLR_INVALID, int width = 0) const {
        QStringList out;
        for (const DrawCall& c : recorder->calls(op))
            if (c.surface != "pictlog" &&
                (pen == CLR_INVALID || (c.pen.colour == pen && c.pen.width == width)))
                out << c.toString();
        return out;
    }
    // The strokes of one pen, "MoveToEx(x, y)" and "LineTo(x, y)" in order.
    QStringList strokes(COLORREF colour, int width) const {
        QStringList out;
        for (const DrawCall& c : recorder->calls())
            if ((c.op == "MoveToEx" || c.op == "LineTo") && c.pen.colour == colour &&
                c.pen.width == width && c.surface != "pictlog")
                out << c.toString();
        return out;
    }
    const DrawCall* textCall(const QString& text) const {
        for (const DrawCall& c : recorder->calls())
            if (c.op == "TextOut" && c.text == text) return &c;
        return nullptr;
    }
    // The width of a drawn text in the font it was drawn with.
    static int widthOf(const DrawCall& c) {
        Canvas measure(10, 10);
        measure.SelectObject(c.font);
        return measure.GetTextExtentPoint32(c.text).cx;
    }
    // A text's left edge and top, and the x of its middle.
    void expectText(const QString& text, int top, int middle) const {
        const DrawCall* c = textCall(text);
        ASSERT_TRUE(c) << text.toStdString();
        EXPECT_EQ(c->args[1], top) << text.toStdString();
        const int width = widthOf(*c);
        EXPECT_LE(std::abs(c->args[0] + width / 2 - middle), 1) << text.toStdString();
    }
    QImage saved(const QString& name) {
        const QString path = artefactFolder() + "/bullseye-" + name + ".png";
        EXPECT_TRUE(screen.picture.SavePicture(path));
        return QImage(path);
    }

    FakeBullseyeScreen screen;
    std::shared_ptr<DrawingRecorder> recorder;
    std::vector<float> depth, east, north;
    int runs = 0;
};

TEST_F(BullseyeDisplayTest, ReviewPlanViewRingsAxesTextsArrowAndTrace) {
    review({10});
    reviewDisplayTable().DisplayLogCount = 3;
    drawReview();
    EXPECT_EQ(firstOf(calls("Ellipse", Black, 1)), "Ellipse(30, 64, 370, 404)");
    const QStringList rings = calls("Ellipse", Grey, 1);
    ASSERT_GE(rings.size(), 4);
    EXPECT_EQ(rings.mid(0, 4),
              (QStringList{"Ellipse(64, 98, 336, 370)", "Ellipse(98, 132, 302, 336)",
                           "Ellipse(132, 166, 268, 302)", "Ellipse(166, 200, 234, 268)"}));
    EXPECT_EQ(strokes(Grey, 1).mid(0, 4), (QStringList{"MoveToEx(3, 234)", "LineTo(397, 234)",
                                                       "MoveToEx(200, 34)", "LineTo(200, 431)"}));
    expectText("Magnetic North", 12, 200);
    expectText("Ring size 0.5 metres", 439, 200);
    EXPECT_EQ(textCall("Magnetic North")->font.lf.lfWeight, 600);
    EXPECT_FALSE(textCall("Magnetic North")->font.lf.lfItalic);
    const auto polygon = recorder->calls("Polygon");
    ASSERT_EQ(polygon.size(), 1u);
    EXPECT_EQ(polygon[0].toString(), "Polygon(195, 37, 200, 26, 205, 37, 200, 34, 195, 37)");
    EXPECT_EQ(polygon[0].brush, CreateSolidBrush(QBColor(1)));
    EXPECT_EQ(polygon[0].pen.colour, Black);
    EXPECT_TRUE(calls("Ellipse").contains("Ellipse(195, 229, 205, 239)"));
    EXPECT_EQ(strokes(QBColor(12), 2).mid(0, 1), QStringList{"MoveToEx(268, 200)"});
    // The track buttons hidden, the scroll bar off, the panel shown, after one yield.
    EXPECT_EQ(screen.hiddenMoves, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(screen.scrollOff);
    EXPECT_EQ(screen.shown, 1);
    EXPECT_EQ(screen.yields, 1);
}

TEST_F(BullseyeDisplayTest, ReviewPlanTraceJoinsTheGoodScansAndIgnoresTheDirection) {
    // The first scan and the third have a null offset: the trace starts at the second scan and
    // joins it to the fourth.
    review({5, 6, 7, 8}, [](int i) {
        return i == 0   ? std::pair{NullOffset, 0.5f}
               : i == 2 ? std::pair{2.0f, NullOffset}
                        : std::pair{0.5f * float(i), -0.5f};
    });
    screen.circle = "12";
    drawReview();
    // 12 m a ring: scan 2 at 0.5 m east, scan 4 at 1.5 m east, both 0.5 m south.
    const QStringList plan = {"MoveToEx(201, 235)", "LineTo(204, 235)"};
    EXPECT_EQ(strokes(QBColor(12), 2).mid(0, 2), plan);
    expectText("Ring size 12.0 metres", 439, 200);
    screen.direction = "East";
    drawReview();
    EXPECT_EQ(strokes(QBColor(12), 2).mid(0, 2), plan);
    // A negative ring size mirrors the plan through the collar.
    screen.circle = "-0.5";
    drawReview();
    EXPECT_EQ(strokes(QBColor(12), 2).mid(0, 2),
              (QStringList{"MoveToEx(166, 200)", "LineTo(98, 200)"}));
    EXPECT_TRUE(textCall("Ring size -0.5 metres"));
}

TEST_F(BullseyeDisplayTest, ReviewPerspectiveViewDiscsLabelsAndPasses) {
    // The first scan is never inside a window that starts above it: the scan at 10 m is.
    review({5, 10});
    drawReview();
    const QStringList black = calls("Ellipse", Black, 1);
    EXPECT_TRUE(black.contains("Ellipse(440, 16, 740, 90)"));
    EXPECT_TRUE(black.contains("Ellipse(440, 386, 740, 460)"));
    expectText("North", 0, 590);
    const DrawCall* west = textCall("West");
    ASSERT_TRUE(west);
    EXPECT_EQ(west->args[0] + widthOf(*west), 436);
    EXPECT_EQ(west->args[1], 47);
    const DrawCall* eastLabel = textCall("East");
    ASSERT_TRUE(eastLabel);
    EXPECT_EQ(eastLabel->toString(), "TextOut(744, 47, \"East\")");
    EXPECT_FALSE(eastLabel->font.lf.lfItalic);
    // The scan at 10 m, 1 m east and 0.5 m north: drop line, radius line, both traces.
    const QStringList grey = strokes(Grey, 1);
    EXPECT_EQ(grey.mid(grey.size() - 4), (QStringList{"MoveToEx(650, 46)", "LineTo(650, 230)",
                                                      "MoveToEx(650, 230)", "LineTo(590, 238)"}));
    EXPECT_EQ(strokes(QBColor(13), 3), (QStringList{"MoveToEx(650, 230)", "LineTo(650, 230)"}));

    // Far side east: the labels turn, and 10 m east lies above the top disc.
    review({5, 10}, [](int) { return std::pair{10.0f, 0.0f}; });
    screen.direction = "East";
    drawReview();
    EXPECT_TRUE(textCall("North") && textCall("South"));
    EXPECT_EQ(strokes(QBColor(12), 2).mid(2),
              (QStringList{"MoveToEx(590, -97)", "LineTo(590, -97)"}));

    // A direction that is none of the four: the labels repeat it and no pass is drawn.
    screen.direction = "north";
    drawReview();
    EXPECT_EQ(recorder->calls("TextOut").size(), 5u);
    for (const char* label : {"Magnetic North", "Ring size 0.5 metres"})
        EXPECT_TRUE(textCall(label));
    EXPECT_TRUE(strokes(QBColor(13), 3).isEmpty());
}

TEST_F(BullseyeDisplayTest, ReviewWindowIsThinnedAndSkipsNullScans) {
    std::vector<float> depths;
    for (int m = 5; m <= 104; ++m) depths.push_back(float(m));
    review(depths, [](int i) {
        return i == 10 ? std::pair{NullOffset, 0.0f} : std::pair{0.1f, 0.1f};
    });
    screen.start = "10";
    screen.end = "20";
    drawReview();
    // Scans 7 to 16 (11 to 20 m), less the null scan 11: nine points of the path.
    EXPECT_EQ(strokes(QBColor(13), 3).size(), 10);
    screen.start = "0";
    screen.end = "100";
    drawReview();
    // Scans 2 to 96 every second: 48 points.
    EXPECT_EQ(strokes(QBColor(13), 3).size(), 49);
}

TEST_F(BullseyeDisplayTest, OnlyADeviationRunsFileHasAPath) {
    // A run of another tool with the same channels: rings and texts, no trace and no pass.
    loadRun(recordDeviationRun("BH-7_GAMMA_01.trv", {5, 6, 7}, eastHalfNorth, "K120", 12));
    drawReview();
    EXPECT_TRUE(strokes(QBColor(12), 2).isEmpty());
    EXPECT_TRUE(strokes(QBColor(13), 3).isEmpty());
    EXPECT_TRUE(textCall("Magnetic North"));
    EXPECT_EQ(screen.shown, 1);
}

TEST_F(BullseyeDisplayTest, EveryRunOfTheDeviationToolOffersThePlanViewEmptyWithoutAPath) {
    const struct {
        const char* tool;
        int sensors;
        bool offered, path;
    } cases[] = {
        {"K305", 12, true, true},
        {"K305", 4, true, false},  // no offset logs: the plan is drawn empty
        {"K120", 12, false, false},
    };
    for (const auto& c : cases) {
        loadRun(
            recordDeviationRun(QString("BH-7_%1_%2.trv").arg(c.tool).arg(++runs, 2, 10, QChar('0')),
                               {5, 6, 7}, eastHalfNorth, c.tool, c.sensors));
        EXPECT_EQ(reviewOffersBullseye(), c.offered) << c.tool << " " << c.sensors;
        EXPECT_EQ(reviewHoldsDeviationPath(), c.path) << c.tool << " " << c.sensors;
        drawReview();
        EXPECT_EQ(strokes(QBColor(12), 2).isEmpty(), !c.path) << c.tool << " " << c.sensors;
        EXPECT_TRUE(textCall("Magnetic North"));
    }
    // A LAS file offers none, whatever run was reviewed before.
    loadedLogStore().FileOrigin = LoadedFileOrigin::LAS;
    EXPECT_FALSE(reviewOffersBullseye());
}

TEST_F(BullseyeDisplayTest, UndefinedScalesNeitherFaultNorStopTheDrawing) {
    review({5, 10, 15});
    struct Case {
        QString circle, start, end;
        bool trace;
    } const cases[] = {
        {"0", "0", "20", false},           {"", "0", "20", false},  {"abc", "0", "20", false},
        {"0.0000000001", "0", "20", true}, {"0.5", "5", "5", true},
    };
    for (const Case& c : cases) {
        screen.circle = c.circle;
        screen.start = c.start;
        screen.end = c.end;
        const int before = screen.shown;
        drawReview();
        EXPECT_EQ(screen.shown, before + 1) << c.circle.toStdString();
        EXPECT_TRUE(textCall("Magnetic North"));
        if (!c.trace) {
            EXPECT_TRUE(textCall("Ring size 0.0 metres"));
        }
        EXPECT_EQ(!strokes(QBColor(12), 2).isEmpty(), c.trace) << c.circle.toStdString();
        for (const DrawCall& call : recorder->calls())
            for (int a : call.args) EXPECT_LE(std::abs(qint64(a)), qint64(1) << 30);
    }
    // A window of no length puts every depth on the top disc.
    EXPECT_EQ(strokes(QBColor(13), 3).mid(0, 1), QStringList{"MoveToEx(650, 46)"});
    // No scans at all.
    loadedLogStore().ScanCount = 0;
    drawReview();
    EXPECT_TRUE(strokes(QBColor(12), 2).isEmpty());
}

TEST_F(BullseyeDisplayTest, LivePictureHeaderPlanAndPerspective) {
    LiveRings& rings = liveRings();
    rings.RingIndexFiltered = 0;
    drawLive({{10, 1, 0.5f}});
    // Before any slot: every value reads 0.
    EXPECT_TRUE(textCall("0.000"));
    rings.RingIndexFiltered = 5;
    for (int e = 1; e <= 6; ++e) LiveRings::cell(rings.LiveCalibrated, 8 + e, 5) = 12.5f * float(e);
    drawLive({{10, 1, 0.5f}});
    const QStringList names = {"TextOut(10, 10, \"Log1\")",  "TextOut(10, 26, \"Log2\")",
                               "TextOut(10, 42, \"Log3\")",  "TextOut(130, 10, \"Log4\")",
                               "TextOut(130, 26, \"Log5\")", "TextOut(130, 42, \"Log6\")"};
    const auto texts = recorder->calls("TextOut");
    ASSERT_GE(texts.size(), 12u);
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(texts[size_t(e)].toString(), names[e]);
        EXPECT_EQ(texts[size_t(e)].font.lf.lfWeight, 600);
        EXPECT_EQ(texts[size_t(6 + e)].font.lf.lfWeight, 400);
    }
    EXPECT_EQ(texts[6].toString(), "TextOut(80, 10, \"12.500\")");
    EXPECT_EQ(texts[11].toString(), "TextOut(200, 42, \"75.000\")");
    for (const char* e :
         {"Ellipse(5, 69, 395, 459)", "Ellipse(420, 10, 760, 96)", "Ellipse(420, 354, 760, 440)"})
        EXPECT_TRUE(calls("Ellipse", Black, 1).contains(e)) << e;
    expectText("Ring size 0.5 metres", 472, 200);
    EXPECT_EQ(strokes(QBColor(12), 2).mid(0, 2),
              (QStringList{"MoveToEx(200, 264)", "LineTo(278, 225)"}));
    expectText("Depth range 0.0 to 20.0 metres", 444, 590);
    EXPECT_EQ(strokes(QBColor(2), 1),
              (QStringList{"MoveToEx(589, 53)", "LineTo(589, 397)", "MoveToEx(590, 53)",
                           "LineTo(590, 397)", "MoveToEx(591, 53)", "LineTo(591, 397)"}));
    for (const char* label : {"North", "West", "East"})
        EXPECT_TRUE(textCall(label)->font.lf.lfItalic);
    EXPECT_FALSE(textCall("Magnetic North")->font.lf.lfItalic);
    EXPECT_TRUE(screen.scrollOff);
    EXPECT_EQ(screen.shown, 2);
    EXPECT_EQ(screen.yields, 0);
}

TEST_F(BullseyeDisplayTest, LiveHeaderLeavesEntriesBeyondTheLogsBlank) {
    liveRings().RingIndexFiltered = 1;
    drawLive({}, 2);
    QStringList header;
    for (const DrawCall& c : recorder->calls("TextOut")) {
        if (c.text == "Magnetic North") break;  // the header comes first
        header << c.text;
    }
    EXPECT_EQ(header, (QStringList{"Log1", "Log2", "0.000", "0.000"}));
    // Without live logs nothing is drawn.
    drawLive({{10, 1, 1}}, 0);
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_EQ(screen.shown, 1);
}

TEST_F(BullseyeDisplayTest, LiveTraceOfFiveThousandPointsIsDrawnWhole) {
    std::vector<std::array<float, 3>> points;
    for (int k = 0; k < 5000; ++k) points.push_back({0.5f * float(k), 0.001f * float(k), 0.0f});
    displayState().BullseyeStartDepth = 0;
    displayState().BullseyeEndDepth = 3000;
    drawLive(points);
    EXPECT_EQ(strokes(QBColor(12), 2).size(), 5001 + 5001);  // plan, then the top-disc trace
    EXPECT_EQ(strokes(QBColor(13), 3).size(), 5001);
    // A ring size of 0 leaves rings and texts without a trace.
    displayState().BullseyeCircleSize = 0;
    drawLive(points);
    EXPECT_TRUE(strokes(QBColor(12), 2).isEmpty());
    EXPECT_TRUE(textCall("Ring size 0.0 metres"));
}

TEST_F(BullseyeDisplayTest, PicturesOfTheReviewAndTheLiveBullseye) {
    screen.picture.resize(1024, 768);
    std::vector<float> depths;
    for (int i = 0; i < 60; ++i) depths.push_back(2.0f + 0.5f * float(i));
    review(depths, [](int i) { return std::pair{0.04f * float(i), 0.025f * float(i)}; });
    drawReview();
    const QImage shot = saved("review");
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    const BullseyeLayout l = bullseyeReviewLayout(1024, 768);
    // The collar's dot blue, the outer ring black on its left, the plan trace red, white corners.
    EXPECT_EQ(fromQRgb(shot.pixel(l.Cx - 3, l.Cy + 2)), QBColor(1));
    EXPECT_EQ(fromQRgb(shot.pixel(int(l.Cx - 5 * l.u), l.Cy + 10)), Black);
    EXPECT_EQ(fromQRgb(shot.pixel(1020, 760)), RGB(255, 255, 255));
    int red = 0;
    for (int x = l.Cx; x < l.Cx + 200; ++x)
        for (int y = l.Cy - 200; y < l.Cy; ++y) red += fromQRgb(shot.pixel(x, y)) == QBColor(12);
    EXPECT_GT(red, 50);

    std::vector<std::array<float, 3>> points;
    for (int k = 0; k < 40; ++k)
        points.push_back({0.5f * float(k), -0.03f * float(k), 0.05f * float(k)});
    liveRings().RingIndexFiltered = 1;
    drawLive(points);
    const QImage live = saved("live");
    const BullseyeLayout ll = bullseyeLiveLayout(1024, 768);
    EXPECT_EQ(fromQRgb(live.pixel(ll.Px, (ll.Ty + ll.By) / 2)), QBColor(2));
    int magenta = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 512; x < 1024; ++x) magenta += fromQRgb(live.pixel(x, y)) == QBColor(13);
    EXPECT_GT(magenta, 100);
}

// A picture that records nothing keeps the live bullseye between scans and adds each new point's
// lines alone: every frame is the full redraw of the recording picture, pixel for pixel, as the
// trace grows by one point and by many, wanders across the values, the rings and the cylinder and
// far off the picture, as the ring size, the direction, the depth window and the values change,
// and as a new run starts a shorter trace and then a longer one.
TEST_F(BullseyeDisplayTest, AKeptLiveFrameIsTheFullRedraw) {
    FakeBullseyeScreen plain;
    struct Step {
        const char* what;
        int points;  // the trace's length for the frame
        float ring = 0.5f, from = 0, to = 20;
        const char* direction = "North";
        int run = 0;  // a new run's trace differs from the first point on
    };
    const Step steps[] = {
        {"first frame", 30},
        {"nothing new", 30},
        {"one point", 31},
        {"many points, past the window", 120},
        {"the window holds them all", 120, 0.5f, 0, 80},
        {"one more in the window", 121, 0.5f, 0, 80},
        {"far off the picture", 125, 0.5f, 0, 80},
        {"back again", 140, 0.5f, 0, 80},
        {"ring size", 140, 1.5f, 0, 80},
        {"direction", 141, 1.5f, 0, 80, "East"},
        {"window follows", 142, 1.5f, 50.5f, 70.5f, "East"},
        {"all deeper than the end", 150, 1.5f, 0, 10, "East"},
        {"and one more", 151, 1.5f, 0, 10, "East"},
        {"no ring size", 152, 0, 0, 10, "East"},
        {"a new run, shorter", 12, 0.5f, 0, 20, "North", 1},
        {"its next points", 16, 0.5f, 0, 20, "North", 1},
        {"another run, longer", 200, 0.5f, 0, 200, "West", 2},
    };
    for (const QSize size : {QSize(1024, 768), QSize(800, 529)}) {
        screen.picture.resize(size.width(), size.height());
        plain.picture.resize(size.width(), size.height());
        int n = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            std::vector<std::array<float, 3>> points;
            for (int k = 0; k < s.points; ++k) {
                const float t = float(k + 7 * s.run);
                const float far = (k >= 121 && k < 125) ? 4e6f * float(k - 122) : 1.0f;
                points.push_back({0.5f * float(k),
                                  far * (2.5f * std::sin(0.11f * t) + 0.02f * t - 1.0f),
                                  far * (2.2f * std::cos(0.07f * t) + 0.8f)});
            }
            displayState().BullseyeCircleSize = s.ring;
            displayState().BullseyeStartDepth = s.from;
            displayState().BullseyeEndDepth = s.to;
            screen.direction = plain.direction = s.direction;
            liveRings().RingIndexFiltered = 1;
            LiveRings::cell(liveRings().LiveCalibrated, 9, 1) = 0.25f * float(++n);
            drawLive(points);
            drawbullseyelogs(plain,
                             {qint32(points.size()), east.data(), north.data(), depth.data()});
            ASSERT_TRUE(screen.picture.Image() == plain.picture.Image());
        }
    }
}
