// The log editor's trace display: its window and scroll steps, grid and scale lines, trace,
// header, cursor, data-values rows and proposal, drawn on a recording surface.

#include <QDir>

#include "datafiles/LoadedLogStore.h"
#include "display/EditDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewTestSupport.h"
#include "display/TrackScales.h"
#include "platform/Numbers.h"

#include <cmath>
#include "support/TarvikTest.h"

namespace {

class TestEditScreen : public EditScreen {
  public:
    TestEditScreen(int width, int height) : picture(width, height) {
        picture.setRecorder(recorder, "pictlog");
    }
    platform::Canvas& pictureSurface() override { return picture; }
    int pictureScaleWidth() const override { return picture.width(); }
    int pictureScaleHeight() const override { return picture.height(); }
    void yield() override { ++yields; }
    // The calls drawn on the frame's memory surface.
    QStringList frameCalls() const {
        QStringList out;
        for (const platform::DrawCall& c : recorder->calls())
            if (c.surface != "pictlog") out << c.toString();
        return out;
    }
    std::vector<platform::DrawCall> frame(const QString& op) const {
        std::vector<platform::DrawCall> out;
        for (const platform::DrawCall& c : recorder->calls(op))
            if (c.surface != "pictlog") out.push_back(c);
        return out;
    }
    std::shared_ptr<platform::DrawingRecorder> recorder =
        std::make_shared<platform::DrawingRecorder>();
    platform::Canvas picture;
    int yields = 0;
};

class EditDisplayTest : public TarvikTest {
  protected:
    // A file of the given depths with one sensor "GAMMA" (channel 1, store log 2) shown on a
    // trace column of `trackWidth` pixels beside a depth column of 60.
    void load(const std::vector<float>& depths, const std::vector<float>& values,
              int trackWidth = 243, float nullValue = -1.0f) {
        loadSyntheticFile(depths, {{values, {}}}, {}, nullValue);
        LoadedLogStore& st = loadedLogStore();
        st.ChanCount = 1;
        st.ChanName(1) = "GAMMA";
        st.ChanOffset(1) = 0;
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.Track(1) = trackFor(1, "GAMMA", 0, trackWidth, 0, 1000, 1);
        t.Track(1).DispUnits = "CPS";
        t.DepthTrackWidth = 60;
        EditDisplayControls& c = editDisplay().controls;
        c.countscaleMIN = "0";
        c.countscaleMAX = "1000";
    }
    static std::vector<float> steps(int n, float from, float step) {
        std::vector<float> d;
        for (int i = 0; i < n; ++i) d.push_back(from + step * float(i));
        return d;
    }
};

TEST_F(EditDisplayTest, WindowAndScrollSteps) {
    EXPECT_FLOAT_EQ(editWindowLength(405, 40), 15.04f);
    EditScrollSteps s = editScrollSteps(734.5f, 15.04f, 1000);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.largeChange, 20);  // 734 \ 15 = 48 pages
    EXPECT_EQ(s.smallChange, 4);
    s = editScrollSteps(10.0f, 15.04f, 1000);
    EXPECT_FALSE(s.enabled);
    s = editScrollSteps(30000.0f, editWindowLength(405, 5), 1000);
    EXPECT_EQ(s.largeChange, 1);
    EXPECT_EQ(s.smallChange, 1);
    // A window rounding to nothing counts as one unit.
    EXPECT_TRUE(editScrollSteps(100.0f, editWindowLength(100, 5), 1000).enabled);
    EXPECT_FLOAT_EQ(editTopDepth(0, 0, 10, 110, 500, 1000, 15), 60.0f);
    EXPECT_FLOAT_EQ(editTopDepth(7, 50, 10, 110, 500, 1000, 15), 42.5f);
}

TEST_F(EditDisplayTest, AFileWithinOneWindowDisablesTheScrollBar) {
    load(steps(40, 0, 0.1f), std::vector<float>(40, 500));
    EditDisplayControls& c = editDisplay().controls;
    c.scrollValue = 300;
    c.scrollEnabled = true;
    editDisplay().EditZoom = 0;
    TestEditScreen screen(303, 405);
    draw_editlogs(screen);
    EXPECT_FALSE(c.scrollEnabled);
    EXPECT_EQ(c.scrollValue, 0);
    EXPECT_FLOAT_EQ(editDisplay().EditPixelsPerUnit, 25.0f);  // zoom 0 draws at 40
    EXPECT_EQ(editDisplay().EditZoom, 0);
    EXPECT_FLOAT_EQ(editDisplay().EditWindowTop, 0.0f);
    EXPECT_EQ(screen.yields, 1);
}

TEST_F(EditDisplayTest, GridScaleLinesAndHeader) {
    // Top key 0, a multiple of 10 x Z: the first minor line 10 pixels below row 29.
    load(steps(400, 0, 0.1f), std::vector<float>(400, 500));
    TestEditScreen screen(303, 405);
    draw_editlogs(screen);
    const QStringList calls = screen.frameCalls();
    EXPECT_TRUE(calls.contains("MoveToEx(60, 39)")) << calls.join("\n").toStdString();
    for (int x : {0, 47, 95, 144, 192, 240})
        EXPECT_TRUE(calls.contains(QString("MoveToEx(%1, 30)").arg(60 + x))) << x;
    EXPECT_EQ(scaleLineOffsets(0, 1000, 243), (std::vector<int>{0, 47, 95, 144, 192, 240}));
    for (const auto& [v, text] : std::vector<std::pair<float, QString>>{
             {0, "0"}, {5, "5.0"}, {10, "10"}, {1500, "1,500"}, {-20, "-20.0"}})
        EXPECT_EQ(scaleValueText(v), text);
    EXPECT_TRUE(calls.filter("\"Metres\"").size() == 1);
    loadedLogStore().FileUnits = DepthUnits::Feet;
    screen.recorder->clear();
    draw_editlogs(screen);
    EXPECT_EQ(screen.frameCalls().filter("\"Feet\"").size(), 1);
    // A unit the file's reader could not tell is said to be unknown, not metres.
    loadedLogStore().FileUnits = std::nullopt;
    screen.recorder->clear();
    draw_editlogs(screen);
    EXPECT_EQ(screen.frameCalls().filter("\"???\"").size(), 1);
    EXPECT_TRUE(screen.frameCalls().filter("\"Metres\"").isEmpty());
}

TEST_F(EditDisplayTest, ANullBreaksTheTraceAndADotRestartsIt) {
    std::vector<float> v(400, 0);
    v[5] = -1;  // scan 6
    load(steps(400, 0, 0.1f), v);
    editDisplay().EditScan = 20;
    TestEditScreen screen(303, 405);
    draw_editlogs(screen);
    // Scan 7 at 0.6: the trace starts again there with a dot.
    const qint32 topKey = CLng(double(editDisplay().EditWindowTop) * 1000);
    const double y7 = (double(0.6f) - topKey * 0.001) * 25 + 29;
    const QString dot = QString("(%1, %2)").arg(60).arg(int(roundHalfEven(y7)));
    const QStringList calls = screen.frameCalls();
    const int move = int(calls.indexOf("MoveToEx" + dot));
    ASSERT_GE(move, 0) << calls.join("\n").toStdString();
    EXPECT_EQ(calls[move + 1], "LineTo" + dot);
}

// A current value far beyond the scale (a calibration can give 1e30) puts the cursor square far
// off the picture, held where it can still be drawn; a spike mark there draws too.
TEST_F(EditDisplayTest, ACursorValueFarOffTheScaleIsHeldNearThePicture) {
    std::vector<float> v(400, 10);
    v[19] = 1e30f;
    v[20] = -1e30f;
    load(steps(400, 0, 0.1f), v);
    for (const int scan : {20, 21}) {
        editDisplay().EditScan = scan;
        TestEditScreen screen(303, 405);
        draw_editlogs(screen);
        EXPECT_EQ(editDisplay().EditCursorX, scan == 20 ? 303.0f * 5 : -303.0f * 4);
        markEditSpike(screen);
    }
}

TEST_F(EditDisplayTest, TheCursorNearTheMiddleAndItsRows) {
    // 400 high at Z 40: the target is 200 / 25 = 8 below the top, between the scans at 7.75
    // and 8.25 (with the sensor's offset): the shallower wins.
    load(steps(200, 0.0f, 0.5f), steps(200, 100, 1));
    loadedLogStore().ChanOffset(1) = 0.25f;  // the sensor's depths lie 0.25 below the scans'
    editDisplay().EditScan = 0;
    TestEditScreen screen(303, 400);
    draw_editlogs(screen);
    EXPECT_EQ(editDisplay().EditScan, 16);
    const EditDisplayControls& c = editDisplay().controls;
    EXPECT_EQ(c.datavalues.size(), 15);
    EXPECT_EQ(c.paintedRow, 7);
    EXPECT_EQ(itemOf(c.datavalues, 7), "7.75    115");
    EXPECT_EQ(c.newvalue, " 115");  // (114 + 116) \ 2
    // The cursor line across both columns in the cursor colour, 2 pixels wide.
    const auto lines = screen.frame("LineTo");
    bool cursorLine = false;
    for (const auto& l : lines)
        if (l.args == std::vector<int>{300, 223} && l.pen.width == 2) cursorLine = true;
    EXPECT_TRUE(cursorLine) << screen.frameCalls().join("\n").toStdString();
}

TEST_F(EditDisplayTest, RowsAtTheEndsAndTheProposal) {
    const std::vector<float> d = {1, 2, 3, 4, 5};
    const std::vector<float> v = {10, 101, 30, 40, 50};
    EditRows r = editDataRows(d.data(), v.data(), 5, 3, 0, -1);
    EXPECT_EQ(r.rows.size(), 5);
    EXPECT_EQ(r.painted, 2);
    r = editDataRows(d.data(), v.data(), 5, 1, 0, -1);
    EXPECT_EQ(r.painted, 0);
    EXPECT_EQ(r.proposal, " 101");  // beside the file's start: the other neighbour
    std::vector<float> longer(20, 7);
    std::vector<float> depths = steps(20, 1, 1);
    r = editDataRows(depths.data(), longer.data(), 20, 1, 0, -1);
    EXPECT_EQ(r.rows.size(), 8);
    EXPECT_EQ(editRowText(1234.5f, 57), "1,234.50    57");
    const float a = 10.5f, b = 11.5f, m3 = -3, m4 = -4, null = -1;
    EXPECT_EQ(editProposal(&a, &b, 0, -1), " 11");
    EXPECT_EQ(editProposal(&m3, &m4, 0, 99), "-3");
    EXPECT_EQ(editProposal(&null, &b, 0, -1), " 12");  // beside a null: the other neighbour
    EXPECT_EQ(editProposal(nullptr, nullptr, 42.4f, -1), " 42");
    // Calibrated neighbours beyond a Long are proposed whole, not a fault; a mean cut to zero is 0.
    const float big = 3e9f, huge = 1e30f, m1 = -1, zero = 0;
    EXPECT_EQ(editProposal(&big, &big, 0, -1), " 3000000000");
    EXPECT_EQ(editProposal(&huge, nullptr, 0, -1), " 1.00000001504747E+30");
    EXPECT_EQ(editProposal(&m1, &zero, 0, -1), " 0");
    EXPECT_EQ(nearestScan(d.data(), 1, 5, 0, 2.5f), 2);
}

TEST_F(EditDisplayTest, NothingWithoutATrackOrScans) {
    load(steps(10, 0, 1), std::vector<float>(10, 1));
    reviewDisplayTable().DisplayLogCount = 0;
    editDisplay().EditWindowTop = 77;
    TestEditScreen screen(303, 405);
    draw_editlogs(screen);
    EXPECT_TRUE(screen.recorder->calls().empty());
    EXPECT_FLOAT_EQ(editDisplay().EditWindowTop, 77);
}

TEST_F(EditDisplayTest, APictureOfAKnownTraceWithItsCursorAndASpike) {
    std::vector<float> v;
    for (int i = 0; i < 600; ++i) v.push_back(300 + 150 * std::sin(i * 0.07f) + (i % 7) * 12);
    v[320] = 950;
    v[200] = -1;
    load(steps(600, 20.0f, 0.05f), v);
    reviewDisplayTable().Track(1).DispColour = 10;
    editDisplay().EditScan = 321;
    TestEditScreen screen(420, 560);
    draw_editlogs(screen);
    markEditSpike(screen);
    const QString path = artefactFolder() + "/edit-display-spike.png";
    EXPECT_TRUE(screen.picture.saveAsPng(path)) << path.toStdString();
    // The spike's mark is drawn on the picture itself, beside the cursor point.
    const int x = int(roundHalfEven(editDisplay().EditCursorX));
    const int y = int(roundHalfEven(editDisplay().EditCursorY));
    EXPECT_EQ(screen.picture.GetPixel(x - 2, y - 2), platform::RGB(255, 0, 0));
    bool text = false;
    for (const auto& c : screen.recorder->calls("TextOut"))
        if (c.surface == "pictlog" && c.text == "SPIKE ?") text = true;
    EXPECT_TRUE(text);
    screen.recorder->clear();
    showNoEditSpikes(screen);
    const QStringList onPicture = screen.recorder->lines("pictlog");
    EXPECT_TRUE(onPicture.filter("No spikes found on this trace").size() == 1);
    const int x0 = int(roundHalfEven(420 / 2.0 - 50));
    EXPECT_TRUE(onPicture.contains(
        QString("Rectangle(%1, %2, %3, %4)").arg(x0).arg(y + 10).arg(x0 + 174).arg(y + 45)))
        << onPicture.join("\n").toStdString();
}

}  // namespace
