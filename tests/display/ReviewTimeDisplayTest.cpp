// The review display against time on a recording surface: its scroll steps, time grid, column
// layout with the empty lithology column, the vertical grid of a track, its title cut, and what
// it leaves alone without a file or a track.

#include <gtest/gtest.h>

#include <vector>

#include "HeaderTexts.h"
#include "core/AppState.h"
#include "display/ReviewDrawing.h"
#include "display/ReviewLayout.h"
#include "display/ReviewTestSupport.h"
#include "display/ReviewTimeDisplay.h"
#include "display/TrackScales.h"
#include "platform/Palette.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

class ReviewTimeDisplayTest : public TarvikTest {
  protected:
    // A file of 734.5 s, a scan every half second, three logs; tracks 200 pixels wide.
    void SetUp() override {
        TarvikTest::SetUp();
        std::vector<float> depths, times, a, b, c;
        for (int i = 0; i <= 1469; ++i) {
            times.push_back(0.5f * float(i));
            depths.push_back(10.0f + 0.01f * float(i));
            a.push_back(float(i % 150));
            b.push_back(5.0f);
            c.push_back(7.0f);
        }
        loadSyntheticFile(depths, {{a, {}}, {b, {}}, {c, {}}}, times);
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 3;
        t.DepthTrackWidth = 60;
        t.Track(1) = trackFor(1, "Gamma", 0, 200, 0, 150, 5);
        t.Track(2) = trackFor(2, "Res", 200, 400, 0, 10, 3);
        t.Track(3) = trackFor(3, "Temp", 400, 600, 0, 10, 7);
        screen.scale = "1:100";
    }
    std::vector<int> gridColumnsIn(int left) const {
        std::vector<int> xs;
        for (const DrawCall& c : screen.recorder->calls())
            if (c.op == "LineTo" && c.pen.colour == GetSysColor(COLOR_BTNFACE) &&
                c.args[1] == 529 && c.args[0] >= left && c.args[0] < left + 200)
                xs.push_back(c.args[0] - left);
        return xs;
    }
    const DrawCall* textCall(const QString& text) const {
        for (const DrawCall& c : screen.recorder->calls())
            if (c.op == "TextOut" && c.text == text) return &c;
        return nullptr;
    }
    TestReviewScreen screen{900, 529};
};

}  // namespace

TEST_F(ReviewTimeDisplayTest, ScrollStepsGridAndTrackDivisions) {
    screen.max = 5000;  // left by the depth display
    drawreviewtimelogs(screen);
    EXPECT_TRUE(screen.scrollEnabled);
    EXPECT_EQ(screen.max, 15);
    EXPECT_EQ(screen.large, 1);
    EXPECT_EQ(screen.small, 1);
    bool row39 = false, row29 = false;
    for (const DrawCall& c : screen.recorder->calls()) {
        if (c.op != "LineTo" || c.pen.colour != GetSysColor(COLOR_BTNFACE)) continue;
        if (c.args[1] == 39 && c.args[0] == 199) row39 = true;
        if (c.args[1] == 29 && c.args[0] == 199) row29 = true;
    }
    EXPECT_TRUE(row39);
    EXPECT_FALSE(row29);
    EXPECT_EQ(gridColumnsIn(0), (std::vector<int>{0, 52, 105, 157}));
    EXPECT_NE(textCall("5.00"), nullptr);  // the first major line: 5 s, 50 pixels down
    EXPECT_NE(textCall("Seconds"), nullptr);
    EXPECT_NE(textCall("Time"), nullptr);
}

TEST_F(ReviewTimeDisplayTest, EmptyLithologyColumnBesideTheTimeColumn) {
    loadedLogStore().DisplayLithCount = 75;
    drawreviewtimelogs(screen);
    const ReviewLayout& l = reviewLayout();
    EXPECT_EQ(l.DepthTrackPos, 2);
    EXPECT_EQ(l.LithTrackPos, 3);
    EXPECT_EQ(l.ColumnCount, 5);
    EXPECT_EQ(review::logInColumn(1), 1);
    EXPECT_EQ(review::logInColumn(4), 2);
    EXPECT_EQ(review::logInColumn(5), 3);
    EXPECT_EQ(l.DispTrackLeft(3), 260);
    EXPECT_EQ(l.DispTrackLeft(4), 335);
    ASSERT_NE(textCall("Lithology"), nullptr);
    ASSERT_NE(textCall("section"), nullptr);
    EXPECT_GE(textCall("Lithology")->args[0], 260);
    EXPECT_LT(textCall("Lithology")->args[0], 335);
    for (const DrawCall& c : screen.recorder->calls()) {
        if (c.op != "FillRect") continue;
        EXPECT_NE(c.colours.at(0), RGB(215, 150, 255)) << c.toString().toStdString();
    }
    // Time lines cross the lithology column.
    bool crossed = false;
    for (const DrawCall& c : screen.recorder->calls())
        if (c.op == "LineTo" && c.args[1] == 39 && c.args[0] == 260 + 75 - 1) crossed = true;
    EXPECT_TRUE(crossed);
}

TEST_F(ReviewTimeDisplayTest, ALongTitleIsCutClearOfItsMoveButtons) {
    // A title no type down to the least holds whole in its 100-pixel track: its longest beginning,
    // with "..", right of the swatch, clear of the move buttons over the title row's right end (it
    // was cut to one character past 0.7 of the track, under the buttons).
    reviewDisplayTable().Track(2).DispTitle = "Resistivity of the formation water";
    reviewDisplayTable().Track(2).DispRightPixel = 300;  // 100 pixels wide
    drawreviewtimelogs(screen);
    const std::vector<header_texts::HeaderText> column =
        header_texts::headerTexts(*screen.recorder, 260, 100);
    QString name;
    const QStringList problems = header_texts::headingProblems(
        column, 260, 100, "Resistivity of the formation water", {}, kLeastHeaderTextPixels, name);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    EXPECT_TRUE(name.startsWith("Resistivity") && name.endsWith("..")) << name.toStdString();
    for (const header_texts::HeaderText& t : column)
        if (t.text == name) {
            EXPECT_EQ(t.left, 260 + 14);
            EXPECT_LE(t.right, 260 + 100 - 32 - 2);
            // No longer beginning would stand clear of the buttons.
            const QString title = "Resistivity of the formation water";
            qsizetype kept = name.size() - 2;
            if (title[kept] == ' ') ++kept;
            const QString longer = title.left(kept + 1) + "..";
            platform::Canvas measure(0, 0);
            platform::LOGFONT lf;
            lf.lfHeight = -t.pixels;
            lf.lfFaceName = "Arial";
            measure.SelectObject(platform::CreateFontIndirect(lf));
            EXPECT_GT(t.left + measure.GetTextExtentPoint32(longer).cx, 260 + 100 - 32 - 4);
        }
}

TEST_F(ReviewTimeDisplayTest, HitClearedAfterEveryCallAndNothingWithoutAFileOrTrack) {
    reviewLayout().TrackHit = 2;
    drawreviewtimelogs(screen);
    EXPECT_EQ(reviewLayout().TrackHit, 0);
    EXPECT_EQ(screen.toolsOn, 1);
    EXPECT_TRUE(screen.printOn);

    for (int which = 0; which < 2; ++which) {
        if (which == 0)
            loadedLogStore().FileLoaded = false;
        else {
            loadedLogStore().FileLoaded = true;
            reviewDisplayTable().DisplayLogCount = 0;
        }
        reviewLayout().TrackHit = 2;
        screen.recorder->clear();
        screen.large = -1;
        screen.splash = true;
        drawreviewtimelogs(screen);
        EXPECT_TRUE(screen.recorder->calls().empty());
        EXPECT_EQ(reviewLayout().TrackHit, 2);
        EXPECT_EQ(screen.large, -1);
        EXPECT_TRUE(screen.splash);
        EXPECT_EQ(screen.toolsOn, 1);
    }
}

// Times far beyond a Long of milliseconds (a damaged file's time steps sum to years) draw as the
// display can key them, not a fault that ends the program.
TEST_F(ReviewTimeDisplayTest, TimesBeyondALongOfMillisecondsAreHeldInRange) {
    std::vector<float> depths{10.0f, 10.1f, 10.2f}, times{0.0f, 1e7f, 3e10f}, a{1, 2, 3};
    loadSyntheticFile(depths, {{a, {}}}, times);
    reviewDisplayTable().DisplayLogCount = 1;
    for (const int value : {0, 1000000}) {
        screen.value = value;
        screen.recorder->clear();
        drawreviewtimelogs(screen);
        EXPECT_TRUE(screen.scrollEnabled);
        // The frame's surface is a tenth taller than the picture: rows stay within four of its
        // heights of it.
        for (const DrawCall& c : screen.recorder->calls("LineTo"))
            EXPECT_LE(std::abs(c.args[1]), 5 * 582);
    }
}
