// The instruments of the gauges view on the recording canvas, and the view itself.
#include <QImage>

#include <memory>

#include "LiveDisplayFixture.h"
#include "display/Gauges.h"
#include "display/GaugesView.h"
#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"
#include "runs/LiveRingUpdates.h"
#include "state/LiveRings.h"

namespace {

// A fresh canvas wired to its own recorder, so a test that makes a new one reads the calls of a
// single gauge, counted from zero. The gauge functions write the height and weight into the
// caller's font, which is why the font is a member here and only its face name is set.
struct Drawn {
    std::shared_ptr<DrawingRecorder> recorder = std::make_shared<DrawingRecorder>();
    Canvas dc{600, 600};
    LOGFONT font;
    Drawn() {
        dc.setRecorder(recorder, "gauge");
        font.lfFaceName = "Arial";
    }
    // The texts in the order they were drawn. The tests rely on that order: the scale labels
    // first, then the title, the value and, if shown, the second value.
    QStringList texts() const {
        QStringList out;
        for (const DrawCall& c : recorder->calls("TextOut")) out << c.text;
        return out;
    }
    QStringList lines(const QString& op) const {
        QStringList out;
        for (const DrawCall& c : recorder->calls(op)) out << c.toString();
        return out;
    }
};

// A dial of radius 120 at (300, 300), or a bar of length 200 with its foot at (300, 400).
void dial(Drawn& d, int start, int end, float value, bool calibrated = true, bool show = false,
          float second = 0, const QString& units = "g/cc") {
    drawdialgauge(d.dc, 300, 300, 120.0f, start, end, value, second, show, d.font, "Density", units,
                  calibrated);
}
void bar(Drawn& d, int start, int end, float value, bool calibrated = true, bool show = false,
         float second = 0, const QString& units = "g/cc") {
    drawbargauge(d.dc, 300, 400, 200.0f, start, end, value, second, show, d.font, "Temp", units,
                 calibrated);
}

}  // namespace

class GaugesTest : public TarvikTest {
  protected:
    // The gauges choose their type height from the screen's width in pixels, held as twips: 1024 *
    // 15 twips at 15 twips a pixel is 1024 pixels. Both values are set after the base's SetUp so
    // that they stand whatever it prepares.
    void SetUp() override {
        TarvikTest::SetUp();
        appState().TwipsPerPixelX = 15;
        appState().ScreenWidth = 1024 * 15;
    }
};

TEST_F(GaugesTest, DialZonesAndRimOnTheCircle) {
    Drawn d;
    // The last four numbers of an arc are the points its start and end rays pass through. Each
    // zone starts at the point where the one before it ends, so the coloured ring has no gap. The
    // rim runs from (180, 420) to (420, 420), 45 degrees either side of straight down, which
    // leaves the quarter below the centre open.
    dial(d, 0, 1000, 500);
    // L, T, R, B = 180, 180, 420, 420: the zones on the circle of radius 110, the rim on 120.
    EXPECT_EQ(d.lines("Arc"), (QStringList{"Arc(190, 190, 410, 410, 170, 415, 170, 170)",
                                           "Arc(190, 190, 410, 410, 170, 170, 410, 170)",
                                           "Arc(190, 190, 410, 410, 410, 170, 410, 405)",
                                           "Arc(180, 180, 420, 420, 180, 420, 420, 420)"}));
    const auto arcs = d.recorder->calls("Arc");
    ASSERT_GE(arcs.size(), 4u);
    EXPECT_EQ(arcs[0].pen, CreatePen(PS_SOLID, 20, QBColor(12)));
    EXPECT_EQ(arcs[1].pen, CreatePen(PS_SOLID, 20, RGB(250, 200, 50)));
    EXPECT_EQ(arcs[2].pen, CreatePen(PS_SOLID, 20, QBColor(10)));
    EXPECT_EQ(arcs[3].pen, CreatePen(PS_SOLID, 3, QBColor(0)));
    // The direction decides which part of the circle lies between the two rays: drawn the other
    // way, the rim would be the open quarter at the foot and not the three quarters above it.
    for (const DrawCall& c : arcs) EXPECT_EQ(c.arcDirection, AD_CLOCKWISE);
}

// Eleven labels stand at tenths of the scale. The dial writes whole numbers with halves rounded
// up: on 0 to 5 the steps are 0, 0.5, 1, 1.5, 2, 2.5 and so on, shown as 0, 1, 1, 2, 2, 3. The bar
// writes one decimal; an empty bar list means the bar is not checked for that scale.
TEST_F(GaugesTest, TickLabelsOfDialAndBar) {
    struct Case {
        int start, end;
        QStringList dial, bar;
    } const cases[] = {
        {0,
         1000,
         {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"},
         {"0.0", "100.0", "200.0", "300.0", "400.0", "500.0", "600.0", "700.0", "800.0", "900.0",
          "1000.0"}},
        {0, 5, {"0", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5"}, {}},
    };
    for (const Case& c : cases) {
        Drawn d;
        dial(d, c.start, c.end, 0);
        EXPECT_EQ(d.texts().mid(0, 11), c.dial);
        if (c.bar.isEmpty()) continue;
        Drawn b;
        bar(b, c.start, c.end, 0);
        QStringList left;
        // The bar writes each label twice, so 11 labels make 22 texts. The loop below indexes up
        // to 21, hence an assertion that ends the test rather than an expectation.
        ASSERT_GE(b.texts().size(), 22);
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(b.texts()[2 * k], b.texts()[2 * k + 1]);  // both sides of the tube
            left << b.texts()[2 * k];
        }
        EXPECT_EQ(left, c.bar);
    }
}

// The needle sweeps 270 degrees, from 45 at the start of the scale to 315 at its end: 50 on 0 to
// 100 gives 45 + 270 * 0.5 = 180, straight up. With a length of 120 the tip at 45 degrees is 120 *
// 0.7071 = 85 pixels left of and below the centre, (215, 385). The column of 200 pixels stands on
// row 400, so the same 50 ends at 400 - 100 = 300.
TEST_F(GaugesTest, NeedleAndColumnAreHeldToTheScale) {
    struct Case {
        int start, end;
        float value;
        double angle;
        const char* tip;     // the needle's first point
        const char* column;  // the column's end
    } const cases[] = {
        {0, 100, -5, 45, "215,385", "LineTo(300, 400)"},    // below: a stub to the foot
        {0, 100, 500, 315, "385,385", "LineTo(300, 200)"},  // above: full
        {0, 100, 50, 180, "300,180", "LineTo(300, 300)"},
        {7, 7, 7, 45, "215,385", "LineTo(300, 400)"},  // equal ends: no fault
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(dialNeedleAngle(c.value, c.start, c.end), c.angle) << c.value;
        Drawn d;
        dial(d, c.start, c.end, c.value);
        const auto polygon = d.recorder->calls("Polygon");
        ASSERT_EQ(polygon.size(), 1u);
        EXPECT_EQ(QString("%1,%2").arg(polygon[0].args[0]).arg(polygon[0].args[1]), c.tip);
        EXPECT_EQ(polygon[0].brush, CreateSolidBrush(QBColor(11)));
        Drawn b;
        bar(b, c.start, c.end, c.value);
        const auto lineTos = b.recorder->calls("LineTo");
        // The column is the last line the bar draws, after its other strokes, so the last LineTo
        // is its end.
        const DrawCall column = lastOf(lineTos);
        EXPECT_EQ(column.pen, CreatePen(PS_SOLID, 4, QBColor(12)));
        EXPECT_EQ(column.toString(), c.column) << c.value;
    }
}

// Uncalibrated readings are counts, so the given units give way to CPS and the second value is
// dropped even when it is asked for. The second line needs both flags. Empty units still leave the
// blank after the number.
TEST_F(GaugesTest, ValueLinesAndTheSecondValue) {
    struct Case {
        bool calibrated, show;
        const char* units;
        QStringList dial, bar;  // the texts after the labels
    } const cases[] = {
        {false, true, "g/cc", {"Density", "12.50 CPS"}, {"Temp", "12.50 CPS"}},
        {true, false, "g/cc", {"Density", "12.50 g/cc"}, {"Temp", "12.50 g/cc"}},
        {true,
         true,
         "g/cc",
         {"Density", "12.50 g/cc", "Compensated 3.20 g/cc"},
         {"Temp", "12.50 g/cc", "Differential 3.20 g/cc"}},
        {true,
         true,
         "",
         {"Density", "12.50 ", "Compensated 3.20 "},
         {"Temp", "12.50 ", "Differential 3.20 "}},
    };
    for (const Case& c : cases) {
        Drawn d;
        dial(d, 0, 100, 12.5f, c.calibrated, c.show, 3.2f, c.units);
        // Skips the labels to reach the title and values: 11 texts on the dial, 22 on the bar.
        EXPECT_EQ(d.texts().mid(11), c.dial);
        Drawn b;
        bar(b, 0, 100, 12.5f, c.calibrated, c.show, 3.2f, c.units);
        EXPECT_EQ(b.texts().mid(22), c.bar);
    }
}

TEST_F(GaugesTest, FontFollowsTheScreenAndEveryObjectIsPutBack) {
    for (int screen : {800, 1024}) {
        appState().ScreenWidth = screen * 15;
        for (bool isDial : {true, false}) {
            Drawn d;
            // A height neither screen width gives, so the check below fails if the gauge leaves
            // the caller's font as it was.
            d.font.lfHeight = 5;
            // The pen, brush and font selected before the call must be selected again after it, as
            // a GDI object still selected into a device context cannot be deleted and the next
            // drawing would inherit it.
            const Pen pen = d.dc.currentPen();
            const Brush brush = d.dc.currentBrush();
            const Font font = d.dc.currentFont();
            isDial ? dial(d, 0, 100, 50) : bar(d, 0, 100, 50);
            // A negative height asks for the height of the characters themselves, without the
            // internal leading of the cell.
            const int height = screen == 800 ? -11 : -13;
            EXPECT_EQ(d.font.lfHeight, height);
            EXPECT_EQ(d.font.lfWeight, 600);
            for (const DrawCall& c : d.recorder->calls("TextOut"))
                EXPECT_EQ(c.font.lf.lfHeight, height);
            EXPECT_EQ(d.dc.currentPen(), pen);
            EXPECT_EQ(d.dc.currentBrush(), brush);
            EXPECT_EQ(d.dc.currentFont(), font);
        }
    }
}

// Five logs, log k showing sensor k, calibrated, in cps on a scale of 0 to 100. A test changes
// just the entries it is about.
class GaugesViewTest : public LiveDisplayTest {
  protected:
    void SetUp() override {
        LiveDisplayTest::SetUp();
        giveTool("K286", 5);
        decodedScan().ScanChannels = 5;
        ringReset();
        // This is the fixture's own setUp, not the framework's SetUp. It comes after the tool and
        // the channel count are given, and before the loop, so that the loop's log settings are
        // the ones in force when a test draws.
        setUp();
        LiveDisplayTable& t = liveDisplayTable();
        for (int k = 1; k <= 5; ++k) {
            t.AcqLogChannel(k) = qint16(k);
            t.AcqLogShowCalibrated(k) = true;
            t.AcqLogLeft(k) = 0;
            t.AcqLogRight(k) = 100;
            t.AcqLogUnits(k) = "cps";
        }
    }
    void draw() {
        // Cleared before each draw, so the texts and calls read afterwards belong to the latest
        // frame alone.
        recorder->clear();
        drawgaugeslogs(screen);
    }
    QStringList allTexts() const { return texts(); }
};

// Positions are fractions of the picture rounded to whole pixels, while sizes keep their fraction:
// the first dial's centre is 0.2 * 1024 = 204.8, held as 205, and 0.4 * 768 = 307.2, held as 307.
// The entries are not in log order: the bar, last in the list, shows log 2.
TEST_F(GaugesViewTest, LayoutAtThePictureSize) {
    const auto g = gaugesLayout(1024, 768);
    EXPECT_TRUE(g[0].dial);
    EXPECT_EQ(g[0].log, 1);
    EXPECT_EQ(g[0].x, 205);  // 204.8
    EXPECT_EQ(g[0].y, 307);  // 307.2
    EXPECT_FLOAT_EQ(g[0].size, 122.88f);
    EXPECT_EQ(g[0].secondLog, 4);
    EXPECT_EQ(g[1].log, 3);
    EXPECT_EQ(g[1].x, 819);
    EXPECT_EQ(g[1].y, 192);
    EXPECT_EQ(g[2].log, 4);
    EXPECT_EQ(g[2].y, 576);
    EXPECT_FALSE(g[3].dial);
    EXPECT_EQ(g[3].log, 2);
    EXPECT_EQ(g[3].x, 512);
    EXPECT_EQ(g[3].y, 538);  // 537.6
    EXPECT_FLOAT_EQ(g[3].size, 460.8f);
    EXPECT_EQ(g[3].secondLog, 5);
}

// Scale ends no int holds (typed in the scale frame, or from the database) are held at a
// billion: the faces draw, with the ends' labels of the same sign.
TEST_F(GaugesViewTest, ScaleEndsBeyondAnIntAreHeld) {
    LiveDisplayTable& t = liveDisplayTable();
    for (int k = 1; k <= 5; ++k) {
        t.AcqLogLeft(k) = -1e12f;
        t.AcqLogRight(k) = 1e12f;
    }
    draw();
    // Converting a float beyond the range of int is undefined in C++ and often yields -2147483648
    // for either end, so those digits in a label betray an unheld conversion.
    for (const QString& text : texts())
        EXPECT_FALSE(text.contains("2147483")) << text.toStdString();
    // Without any text the loop above would pass having checked nothing.
    EXPECT_FALSE(texts().isEmpty());
}

TEST_F(GaugesViewTest, BeforeTheFirstScanEveryValueIsZero) {
    draw();
    const QStringList t = texts();
    // The count matches whole texts, so it covers the main values of the three dials and the bar;
    // the Compensated and Differential lines are separate texts.
    EXPECT_EQ(t.count("0.00 cps"), 4);
    EXPECT_TRUE(t.contains("Compensated 0.00 cps"));
    EXPECT_TRUE(t.contains("Differential 0.00 cps"));
    EXPECT_TRUE(screen.scrollOff);
    // The pale yellow panel.
    bool panel = false;
    for (const DrawCall& c : recorder->calls("FillRect"))
        panel = panel || (c.colours.size() == 1 && c.colours[0] == RGB(250, 250, 170));
    EXPECT_TRUE(panel);
}

TEST_F(GaugesViewTest, NewestUnsmoothedValuesAndTheCalibratedSecondValue) {
    DecodedScan& d = decodedScan();
    for (int s = 1; s <= 5; ++s) {
        // Raw and calibrated values differ for each sensor, so a text tells both which log it came
        // from and which kind was read: 10.00 is sensor 1 raw, 2.50 is sensor 2 calibrated.
        d.ScanRaw(s) = float(10 * s);
        d.ScanCalibrated(s) = float(s) + 0.5f;
    }
    ringAddScan();
    LiveRings& rings = liveRings();
    // The slot the scan just added went into. The value 99 is planted there because a gauge
    // reading the smoothed rings for the newest scan would show it.
    const int slot = rings.RingIndexFiltered;
    ASSERT_GT(slot, 0);
    // The smoothed rings are never read.
    for (int row = 3; row <= 7; ++row) {
        LiveRings::cell(rings.LiveCalFiltered, row, slot) = 99;
        LiveRings::cell(rings.LiveRawFiltered, row, slot) = 99;
    }
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogShowCalibrated(1) = false;  // counts per second: no third line
    t.AcqLogShowCalibrated(4) = false;  // but log 4's calibrated value is still the bar's second
    draw();
    const QStringList texts = allTexts();
    EXPECT_TRUE(texts.contains("10.00 CPS"));
    EXPECT_FALSE(texts.filter("Compensated").size());
    EXPECT_TRUE(texts.contains("2.50 cps"));               // log 2 on the bar
    EXPECT_TRUE(texts.contains("Differential 5.50 cps"));  // log 5, calibrated
    EXPECT_TRUE(texts.contains("40.00 CPS"));              // log 4 on its own dial
}

TEST_F(GaugesViewTest, AFrameFromTheKeptFacesIsTheFullDraw) {
    // The recording picture draws every frame in full; the plain one starts from its kept faces.
    // In the short picture the upper right dial's texts reach the lower dial's labels, which the
    // full draw paints over them.
    struct Size {
        int width, height;
    } const sizes[] = {{1024, 768}, {1024, 420}, {520, 700}};
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogName(3) = "A LONG NAME FOR THE UPPER RIGHT DIAL";
    DecodedScan& d = decodedScan();
    int scan = 0;
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        FakeLiveScreen plain;
        plain.picture.resize(size.width, size.height);
        screen.picture.resize(size.width, size.height);
        for (int frame = 0; frame < 4; ++frame, ++scan) {
            // The labels are part of the kept faces, so a changed scale end must make them be
            // drawn anew. At the first size this takes the bar from 100 to 250 after three frames
            // on the old scale.
            if (frame == 3) t.AcqLogRight(2) = 250;  // a new scale on the bar
            for (int s = 1; s <= 5; ++s) {
                // Readings run from 0 to 119, so some pass the scale's end at 100. The factor on
                // the calibrated ones makes the texts vary in length, from 0 on the first scan to
                // 37 * 1234.5 = 45676.5 for sensor 1 on the second; remains of a longer text from
                // the frame before would show in the comparison.
                d.ScanRaw(s) = float((scan * 37 * s) % 120);
                d.ScanCalibrated(s) = d.ScanRaw(s) * 1234.5f;
            }
            ringAddScan();
            draw();
            drawgaugeslogs(plain);
            ASSERT_TRUE(screen.picture.Image() == plain.picture.Image()) << "frame " << frame;
        }
    }
}

TEST_F(GaugesViewTest, NoLiveLogsLeavesPictureAndScrollBarAlone) {
    // With no logs the view must return before it touches anything, the scroll bar included.
    liveDisplayTable().AcqLogCount = 0;
    draw();
    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_FALSE(screen.scrollOff);
}

TEST_F(GaugesViewTest, PicturesOfAGaugesViewAndATimeDisplay) {
    screen.picture.resize(1024, 768);
    setUp();
    LiveDisplayTable& t = liveDisplayTable();
    for (int k = 1; k <= 5; ++k) {
        t.AcqLogChannel(k) = qint16(k);
        t.AcqLogShowCalibrated(k) = k != 3;
        t.AcqLogLeft(k) = 0;
        t.AcqLogRight(k) = float(100 * k);
    }
    DecodedScan& d = decodedScan();
    for (int i = 0; i < 400; ++i) {
        d.RunTime = 2500 * i;
        for (int s = 1; s <= 5; ++s) {
            // Each sensor's raw readings fill its own scale, 0 to 100 * s: at i = 50, sensor 3
            // gives 1050 % 300 = 150, the middle of 0 to 300. The calibrated ones reach half the
            // scale at most.
            d.ScanRaw(s) = float((i * s * 7) % (100 * s));
            d.ScanCalibrated(s) = d.ScanRaw(s) * 0.5f;
        }
        ringAddScan();
    }
    draw();
    const QString gauges = artefactFolder() + "/gauges-K286.png";
    ASSERT_TRUE(screen.picture.SavePicture(gauges));
    // Read back from the saved file, so the check covers the saving as well as the drawing. The
    // pixel near the corner lies outside the gauges and shows the panel's colour.
    const QImage g(gauges);
    EXPECT_EQ(g.size(), QSize(1024, 768));
    EXPECT_EQ(fromQRgb(g.pixel(2, 2)), RGB(250, 250, 170));

    // The time display draws from the same rings, filled above with a run time that grows by 2500
    // a scan.
    settings().LoggingMethod = SamplingMethod::Time;
    recorder->clear();
    drawacquiretimelogs(screen);
    const QString time = artefactFolder() + "/live-time.png";
    ASSERT_TRUE(screen.picture.SavePicture(time));
    EXPECT_EQ(QImage(time).size(), QSize(1024, 768));
}
