#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "core/EventLog.h"
#include "display/DisplayFrame.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "runs/LiveRingUpdates.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

using namespace platform;

class DisplayFrameTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        pictlog.resize(1000, 700);
        recorder = std::make_shared<DrawingRecorder>();
        pictlog.hdc().setRecorder(recorder, "pictlog");
    }
    // One live frame with a text in it, as a live display draws it.
    void drawLiveFrame() {
        DisplayFrame frame(pictlog, liveFrameLook());
        if (!frame) return;
        frame.text(4, 4, "Depth");
    }
    std::vector<DrawCall> calls(const QString& op) const { return recorder->calls(op); }

    PictureBox pictlog;
    std::shared_ptr<DrawingRecorder> recorder;
};

TEST_F(DisplayFrameTest, ALiveFrameIsFilledByItsBackgroundAndCopiedOnce) {
    struct Case {
        int back;
        int thickness;
        COLORREF fill;
        int weight;
    };
    const Case cases[] = {
        {1, 1, RGB(255, 255, 255), 400}, {0, 2, RGB(255, 255, 255), 600},
        {4, 1, RGB(255, 255, 255), 400}, {2, 3, RGB(0, 0, 0), 600},
        {3, 1, RGB(0, 0, 255), 400},
    };
    for (const Case& c : cases) {
        recorder->clear();
        liveDisplayTable().AcqBackColour = qint16(c.back);
        liveDisplayTable().AcqLineThickness = qint16(c.thickness);
        drawLiveFrame();

        const auto bitmaps = calls("CreateCompatibleBitmap");
        ASSERT_EQ(bitmaps.size(), 1u) << c.back;
        EXPECT_EQ(bitmaps[0].args, (std::vector<int>{1000, 770}));
        const QString memory = bitmaps[0].text;

        const auto fills = calls("FillRect");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].surface, memory);
        EXPECT_EQ(fills[0].args, (std::vector<int>{0, 0, 1000, 700}));
        EXPECT_EQ(fills[0].colours, (std::vector<COLORREF>{c.fill})) << c.back;

        const auto texts = calls("TextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.lf.lfHeight, -11);
        EXPECT_EQ(texts[0].font.lf.lfWeight, c.weight) << c.thickness;
        EXPECT_EQ(texts[0].font.lf.lfFaceName, "Arial");
        EXPECT_EQ(texts[0].textColour, RGB(0, 0, 0));
        EXPECT_EQ(texts[0].bkMode, TRANSPARENT);

        const auto blits = calls("BitBlt");
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].toString(), "BitBlt(0, 0, 1000, 700, " + memory + ", 0, 0)");
        EXPECT_EQ(blits[0].surface, "pictlog");
    }
    // What the frame drew reached the picture.
    EXPECT_EQ(fromQRgb(pictlog.Image().pixel(500, 699)), RGB(0, 0, 255));
}

TEST_F(DisplayFrameTest, AFaultInsideADisplayReleasesTheFrameWithoutTheCopy) {
    const QRgb before = pictlog.Image().pixel(5, 5);
    EXPECT_THROW(
        {
            DisplayFrame frame(pictlog, FrameLook{RGB(0, 0, 0), 400});
            frame.fill(0, 0, 10, 10, RGB(255, 0, 0));
            throw std::runtime_error("fault while drawing");
        },
        std::runtime_error);
    EXPECT_TRUE(calls("BitBlt").empty());
    EXPECT_EQ(pictlog.Image().pixel(5, 5), before);

    // An early way out without a fault shows what was drawn.
    {
        DisplayFrame frame(pictlog, FrameLook{RGB(0, 0, 0), 0});
        frame.fill(0, 0, 10, 10, RGB(255, 0, 0));
    }
    EXPECT_EQ(calls("BitBlt").size(), 1u);
    EXPECT_EQ(fromQRgb(pictlog.Image().pixel(5, 5)), RGB(255, 0, 0));
}

TEST_F(DisplayFrameTest, WithoutABitmapThePictureStaysAndTheOperatorIsToldOutsideARunOnly) {
    pictlog.hdc().FillRect(0, 0, 1000, 700, CreateSolidBrush(RGB(10, 20, 30)));
    recorder->clear();
    const QImage before = pictlog.Image();
    Canvas::setMemoryLimitForTests(1000 * 700);  // the 1000 x 770 bitmap is too large

    for (int call = 1; call <= 2; ++call) {
        msgbox.expect(vbOK, "Problem creating Bitmap ");
        drawLiveFrame();
        EXPECT_EQ(msgbox.pending(), 0);
    }
    ASSERT_EQ(msgbox.shown().size(), 2u);
    EXPECT_EQ(msgbox.at(0).prompt, "Problem creating Bitmap ");
    EXPECT_EQ(msgbox.at(0).buttons, vbOKOnly);
    EXPECT_EQ(msgbox.at(0).title, programTitle());

    // During a run: no box, one red event line however many scans are drawn, again next run.
    const platform::ListRows& events = eventLogLines();
    const int linesBefore = events.count();
    runState().LoggingActive = true;
    for (int scan = 1; scan <= 3; ++scan) drawLiveFrame();
    ASSERT_EQ(events.count(), linesBefore + 1);
    EXPECT_EQ(events.at(linesBefore).display.right(24), "Problem creating Bitmap ");
    EXPECT_EQ(events.at(linesBefore).key, eventLogColourCode("RED"));
    ringReset();  // the next run
    drawLiveFrame();
    EXPECT_EQ(events.count(), linesBefore + 2);

    EXPECT_EQ(msgbox.shown().size(), 2u);
    EXPECT_TRUE(calls("BitBlt").empty());
    EXPECT_TRUE(calls("FillRect").empty());
    EXPECT_EQ(pictlog.Image(), before);
}

// Whole pixels as the displays take them: the nearest, halves to the even number.
int nearestEven(double v) {
    return int(std::nearbyint(v));
}

// A centred text in a span from L, W wide, its width cx: the live displays place it at
// L + R((W - cx) / 2), the review and edit displays at R((W - cx) / 2 + L). Over spans on odd and
// even pixels with odd and even free widths the two agree except where both are odd.
TEST_F(DisplayFrameTest, CentredTextsOverOddAndEvenSpans) {
    FrameLook live = liveFrameLook();
    FrameLook review = live;
    review.centring = FrameLook::Centring::WholeSum;
    struct Case {
        int left, width;
        int live, review;  // where "Depth" (29 pixels wide) stands
    } const cases[] = {
        {200, 60, 216, 216},  // even edge, free width 31: 15.5 -> 16
        {201, 60, 217, 216},  // odd edge, free width 31: 201 + 16, or 216.5 -> 216
        {202, 60, 218, 218}, {203, 60, 219, 218},  // 203 + 16, or 218.5 -> 218
        {200, 61, 216, 216},                       // free width 32: no half
        {201, 61, 217, 217}, {201, 58, 215, 216},  // free width 29: 14.5 -> 14; 215.5 -> 216
        {344, 58, 358, 358}, {345, 58, 359, 360},
    };
    for (const FrameLook* look : {&live, &review}) {
        DisplayFrame frame(pictlog, *look);
        ASSERT_TRUE(frame);
        const int cx = frame.textSize("Depth").cx;
        ASSERT_EQ(cx, 29);
        for (const Case& c : cases) {
            const double half = (c.width - cx) * 0.5;
            const bool sum = look == &review;
            const int formula = sum ? nearestEven(half + c.left) : c.left + nearestEven(half);
            EXPECT_EQ(formula, sum ? c.review : c.live) << c.left << " " << c.width;
            EXPECT_EQ(frame.centredX(c.left, c.width, "Depth"), formula)
                << (sum ? "review " : "live ") << c.left << " " << c.width;
        }
    }
}
