// Track moves, even spacing, the colour strip and the file details text.

#include <gtest/gtest.h>

#include <limits>

#include "core/AppState.h"
#include "display/LogDetails.h"
#include "display/ReviewLayout.h"
#include "display/ReviewTestSupport.h"
#include "display/ReviewTracks.h"
#include "platform/Controls.h"
#include "platform/Format.h"
#include "setup/LogReviewControls.h"
#include "setup/LogReviewTab.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

// Reorders, spaces, colours and describes the review display's tracks, and checks each result in
// the shared table, the setup controls, the picture or the text. The move and spacing tests start
// from fourTracks(), which fills the shared review table; the functions under test rewrite that
// table in place. The strip test passes its sizes in directly, and the details test sets the
// loaded-log store's fields by hand before it asks for the text.
class ReviewTracksTest : public TarvikTest {
  protected:
    // Builds the settings from the track number k, so a swap that leaves one of them behind shows
    // up when whole tracks are compared. All four tracks start at pixel 0 and overlap, so the
    // spacing tests pass only if the left edges are really rewritten.
    void fourTracks() {
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 4;
        for (int k = 1; k <= 4; ++k) {
            ReviewTrack& r = t.Track(k);
            r = trackFor(k, "Log" + QString::number(k), 0, 100 * k, 0, 150, k + 1);
            r.DispLabel = "units" + QString::number(k);
            r.DispFilter = qint16(k);
            r.DispPlotType = qint16(k % 4);
            r.ChanCalLeftSet = float(k);
        }
        // Set after the loop, which gives every track a left value of 0. The move test looks for
        // this value as the text 0.5 in the first row.
        t.Track(2).DispLeftValue = 0.5f;
    }
};

}  // namespace

TEST_F(ReviewTracksTest, MovingTrackTwoLeftSwapsEverySettingAndTheRows) {
    fourTracks();
    // Copies rather than references, because the move rewrites the table in place and both old
    // tracks are needed afterwards.
    const ReviewTrack one = reviewDisplayTable().Track(1);
    const ReviewTrack two = reviewDisplayTable().Track(2);
    Movelogposition(2, -1);
    const ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(t.Track(1), two);
    EXPECT_EQ(t.Track(2), one);
    EXPECT_EQ(t.Track(1).DispLabel, "units2");
    const LogReviewControls& c = logReviewControls();
    ASSERT_EQ(c.logdisplay_list.ListCount(), 4);
    EXPECT_EQ(c.logdisplay_list.List(0), "Log2");
    EXPECT_EQ(c.logdisplay_list.List(1), "Log1");
    EXPECT_EQ(c.logdisplay_list.ListIndex(), 0);
    EXPECT_EQ(c.logdisp_LHSvalue[0].Text(), "0.5");
    EXPECT_EQ(c.logdisp_RHSvalue[0].Text(), "150");
    // Track colours count from 1 and QBColor from 0: track 2 was given colour 3, so once it is in
    // the first row it shows QBColor(2).
    EXPECT_EQ(c.logdisp_colour[0], QBColor(2));
    EXPECT_EQ(c.logdisp_colour[1], QBColor(1));
}

// Track 1 has no neighbour on its left and track 4 none on its right, so both moves must be
// refused. The list staying empty shows that a refused move does not fill the controls either.
TEST_F(ReviewTracksTest, ImpossibleMovesChangeNothing) {
    fourTracks();
    const ReviewDisplayTable before = reviewDisplayTable();
    Movelogposition(1, -1);
    Movelogposition(4, +1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(reviewDisplayTable().Track(k), before.Track(k));
    EXPECT_EQ(logReviewControls().logdisplay_list.ListCount(), 0);
}

TEST_F(ReviewTracksTest, EvenSpacingOfFourTracksOn800Pixels) {
    fourTracks();
    reviewDisplayTable().DepthTrackWidth = 60;
    spaceTracks(800);
    // The depth column takes 60 of the 800 pixels, which leaves 740 / 4 = 185 for each track. A
    // track spans 184 of them, so one pixel stays free before the next start.
    const int starts[] = {0, 185, 370, 555};
    for (int k = 1; k <= 4; ++k) {
        const ReviewTrack& r = reviewDisplayTable().Track(k);
        EXPECT_EQ(r.DispLeftPixel, starts[k - 1]);
        EXPECT_EQ(r.DispRightPixel - r.DispLeftPixel, 184);
    }
}

TEST_F(ReviewTracksTest, EquispaceSizesTheDepthColumnAndRedraws) {
    fourTracks();
    loadSyntheticFile({10, 350}, {{{1, 2}, {}}, {{1, 2}, {}}, {{1, 2}, {}}, {{1, 2}, {}}});
    TestReviewScreen screen(800, 529);
    equispace_currentlogs(screen);
    // Measures the deepest depth, 350, with two decimals in the font expected for the labels, so
    // the test does not depend on fixed glyph widths. The depth column must be twice that width.
    Canvas probe(1, 1);
    probe.SelectObject(CreateFontIndirect(logFontForPoints("Arial", 8, false)));
    const int label = probe.GetTextExtentPoint32("350.00").cx;
    EXPECT_EQ(reviewDisplayTable().DepthTrackWidth, 2 * label);
    EXPECT_EQ(reviewDisplayTable().Track(2).DispLeftPixel, (800 - 2 * label) / 4);
    EXPECT_EQ(screen.toolsOn, 1);  // redrawn against depth
    EXPECT_EQ(reviewLayout().DispTrackWidth(1), (800 - 2 * label) / 4 - 1);

    // With no tracks there is nothing to divide the width by: the splash comes back and the tool
    // count stays at 1, so no second redraw took place.
    reviewDisplayTable().DisplayLogCount = 0;
    screen.splash = false;
    equispace_currentlogs(screen);
    EXPECT_TRUE(screen.splash);
    EXPECT_EQ(screen.toolsOn, 1);
}

TEST_F(ReviewTracksTest, ColourStripCellsAndPick) {
    // The sizes are given at 15 units to a pixel, and the cells come back in those same units. The
    // first two cells start 241 units apart, a little over 16 pixels.
    const std::vector<QRect> cells = colourStripCells(245 * 15, 20 * 15, 15);
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[0].left(), 15);
    EXPECT_EQ(cells[0].right(), 211);
    EXPECT_EQ(cells[1].left(), 256);
    EXPECT_EQ(cells[0].top(), 15);
    EXPECT_EQ(cells[0].bottom(), 300 - 90);
    // The strip's last pixel picks 15, never 16 (white on white).
    EXPECT_EQ(colourPicked(0, 245), 1);
    // Fifteen colours over 245 pixels give about 16.3 pixels each, so pixel 17 already belongs to
    // the second colour. Picks count from 1.
    EXPECT_EQ(colourPicked(17, 245), 2);
    EXPECT_EQ(colourPicked(244, 245), 15);
    EXPECT_EQ(colourPicked(245, 245), 15);

    Canvas strip(245, 20);
    logdisp_colourpaint(strip, 245 * 15, 20 * 15, 15);
    // The canvas is read in pixels, not units. Pixel 5 is unit 75, inside the first cell's 15 to
    // 211, and pixel 21 is unit 315, past the second cell's start at 256.
    EXPECT_EQ(strip.GetPixel(5, 5), QBColor(0));
    EXPECT_EQ(strip.GetPixel(16 + 5, 5), QBColor(1));
    EXPECT_EQ(strip.GetPixel(16 * 14 + 5, 5), QBColor(14));
}

TEST_F(ReviewTracksTest, DetailsText) {
    LoadedLogStore& st = loadedLogStore();
    st.FileOrigin = LoadedFileOrigin::Tarvik;
    st.FileVersion = "2.01";
    st.ReviewFile = "BH-7_GAMMA_01.trv";
    st.FileSize = 1234567;
    st.FileUnits = DepthUnits::Metres;
    st.FileCasingText = "12";
    st.FileStep = 0.5f;
    st.FileDepthMin = 100;
    st.FileDepthMax = 350.5f;
    st.ChanCount = 3;
    st.ChanTitle(1) = "A title much longer than thirty characters";
    st.ChanUnits(1) = "counts per second";
    st.ChanRawMax(1) = 123456.789f;
    st.ChanTitle(2) = "Res";
    st.ChanUnits(2) = "ohm-m";
    st.ChanRawMax(2) = 40;
    st.ScanCount = 5001;
    TextBox box;
    int changes = 0;
    box.onChange = [&] { ++changes; };
    ShowLogDetails(box);
    const QStringList lines = box.Text().split("\r\n");
    // The last line is ended too, so the split yields an empty thirteenth entry.
    ASSERT_EQ(lines.size(), 13);  // 12 lines, each ended
    EXPECT_EQ(lines[0], " Log type is Tarvik Version 2.01");
    EXPECT_EQ(lines[2], " File size 1,234,567 bytes");
    EXPECT_EQ(lines[3], " File units METRES ");
    EXPECT_EQ(lines[5], " Start depth 100  End 350.5  Step 0.5");
    EXPECT_EQ(lines[7], " Log Name . . . . . . . . . . . UNITS . . . Max Value");
    // Channel 1 is on row 8 and channel 2 on row 9. Their columns are fixed: the title has 30
    // characters from position 2, the units 10 from 33 and the maximum 10 from 45. Longer text is
    // cut and shorter text padded, so the columns stay aligned.
    EXPECT_EQ(lines[8].mid(2, 30), "A title much longer than thirt");
    EXPECT_EQ(lines[8].mid(33, 10), "counts per");
    EXPECT_EQ(lines[8].mid(45), "123456.8  ");
    EXPECT_EQ(lines[9].mid(33, 5), "ohm-m");
    EXPECT_EQ(lines[9].mid(45).trimmed(), "40");
    EXPECT_EQ(lines[11], " Number data scans on file 5001");
    EXPECT_GE(changes, 12);  // line by line

    struct Case {
        QString units;
        float step;
        QString line3;
        QString stepText;
    };
    // A lower-case m is not taken for metres. Steps of 0 and below count as irregular, while a NaN
    // compares false with every number and so needs wording of its own.
    for (const Case& c : {Case{"m", 0, " File units ??? ", "Step - Irregular"},
                          Case{"F", -1, " File units FEET ", "Step - Irregular"},
                          Case{"M", std::numeric_limits<float>::quiet_NaN(), " File units METRES ",
                               "Step not a number"}}) {
        st.FileUnits = depthUnitsOfLetter(c.units);
        st.FileStep = c.step;
        st.FileSize = 0;
        const QStringList l = logDetailsText().split("\r\n");
        ASSERT_GE(l.size(), 6);
        EXPECT_EQ(l[3], c.line3);
        EXPECT_TRUE(l[5].endsWith("  " + c.stepText));
        EXPECT_EQ(l[2], " File size 0 bytes");
    }
    // A cut maximum: 10 characters.
    st.ChanRawMax(2) = 1.23456789e-5f;
    EXPECT_EQ(itemOf(logDetailsText().split("\r\n"), 9).mid(45).size(), 10);
}
