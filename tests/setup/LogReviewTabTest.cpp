// The setup window's "Log review" tab, driven through its procedures and controls with no
// window: the working list, adds, removals, moves, the marker, OK's commit and Cancel's restore.

#include <gtest/gtest.h>

#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "setup/LogReviewControls.h"
#include "setup/LogReviewTab.h"
#include "state/LiveDisplayTable.h"
#include "support/TarvikTest.h"

using platform::QBColor;

namespace {

// Two, four and five tracks divide the 740 pixels exactly (370, 185 and 148 each). Six take 123
// each and leave 2 pixels over.
const ReviewTrackArea kArea{800, false};  // 800 - a 60-pixel depth column: 740 to share

// Most tests call displayAndActivate to put tracks in the review table and load the tab, then edit
// through the tab's own procedures. Those edits go to WorkList and the boxes of each place, and
// the table keeps its old content meanwhile. log_savesettings then carries the working list and
// the boxes into the table, while log_saveORIGsettings puts back the state of the activation.
// Places and channels count from 1, but list rows and control arrays count from 0.
class LogReviewTabTest : public TarvikTest {
  protected:
    // A run file of eight channels "C1".."C8" (titles "Title 1".., units "u1"..). Odd channels
    // have a calibration and show it; channel c's count pair is (c, 10c), its calibrated pair
    // (-c, 100c), its recorded extremes (c + 0.5, 20c) as read and (-2c, 200c) calibrated.
    void SetUp() override {
        TarvikTest::SetUp();
        LoadedLogStore& st = loadedLogStore();
        st.FileOrigin = LoadedFileOrigin::Tarvik;
        st.ChanCount = 9;  // the depth with eight logs
        for (int c = 1; c <= 8; ++c) {
            const size_t k = size_t(c);
            // The stored name carries trailing blanks and the available list does not, so an add
            // has to find its channel despite them.
            st.ChanName(k) = QString("C%1  ").arg(c);
            st.ChanTitle(k) = QString("Title %1").arg(c);
            st.ChanUnits(k) = QString("u%1").arg(c);
            st.ChanCalibrated(k) = st.ChanShowCalibrated(k) = c % 2 == 1;
            st.ChanUncalLeft(k) = float(c);
            st.ChanUncalRight(k) = float(10 * c);
            // Every pair of a channel is different, so a value tells its source. Channel 5 has
            // counts 5 to 50, calibrated -5 to 500, and extremes 5.5 to 100 as read and -10 to
            // 1000 calibrated.
            st.ChanCalLeft(k) = float(-c);
            st.ChanCalRight(k) = float(100 * c);
            st.ChanRawMin(k) = float(c) + 0.5f;
            st.ChanRawMax(k) = float(20 * c);
            st.ChanCalMin(k) = float(-2 * c);
            st.ChanCalMax(k) = float(200 * c);
            // Channel c stands in row c - 1, which is how the tests choose a channel to add.
            logReviewControls().logavailable_list.AddItem(QString("C%1").arg(c));
        }
        // This is the same 60 pixels that kArea's 740 leaves out.
        reviewDisplayTable().DepthTrackWidth = 60;
    }

    // The table shows channels 1..n (colours 2, 3, .., plot type k % 4), listed as Plot leaves
    // them; then the window activates.
    void displayAndActivate(int n) {
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = qint16(n);
        LogReviewControls& c = logReviewControls();
        for (int k = 1; k <= n; ++k) {
            ReviewTrack& tr = t.Track(k);
            tr.DispName = QString("C%1").arg(k);
            tr.DispTitle = QString("Title %1").arg(k);
            tr.DispUnits = tr.DispLabel = QString("u%1").arg(k);
            tr.DispChannel = qint16(k);
            // Colours count from 1 and QBColor from 0, so track k's box must show QBColor(k).
            tr.DispColour = k + 1;
            tr.DispLeftValue = float(k);
            tr.DispRightValue = float(10 * k);
            tr.DispPlotType = qint16(k % 4);
            // Slots of 100 pixels match no equal share of 740 for up to six tracks, so a fresh
            // layout can be told from the original one.
            tr.DispLeftPixel = (k - 1) * 100;
            tr.DispRightPixel = tr.DispLeftPixel + 99;
            // The titles have to be listed before the tab loads, because the list's length says
            // how many working entries are in use.
            c.logdisplay_list.AddItem(tr.DispTitle);
        }
        loadReviewTab();
    }

    static QStringList listed() {
        QStringList out;
        const platform::ComboBox& l = logReviewControls().logdisplay_list;
        for (int i = 0; i < l.ListCount(); ++i) out << l.List(i);
        return out;
    }
    // Only as many entries as the list has rows are read. WorkList can still hold an old entry
    // past that point, as it does after the only log is removed.
    static QStringList workTitles() {
        QStringList out;
        for (int i = 1; i <= logReviewControls().logdisplay_list.ListCount(); ++i)
            out << logReviewControls().WorkList(i).DispTitle;
        return out;
    }
    // The result has one flag for each of the six places, whether or not a log stands there.
    static std::vector<bool> colourBoxesShown() {
        std::vector<bool> out;
        for (const auto& b : logReviewControls().logdisp_colour) out.push_back(b.Visible());
        return out;
    }
    // With nothing selected, a ListIndex of -1 would give place 0.
    static int selectedPlace() { return logReviewControls().logdisplay_list.ListIndex() + 1; }
    // Exactly the selected place's range and plot-type boxes are visible.
    static int placeShowingBoxes() {
        // The result stays 0 when no place shows its boxes. The three controls of a place must
        // agree, and a second visible place fails the test from inside this helper.
        int shown = 0;
        const LogReviewControls& c = logReviewControls();
        for (int r = 0; r < LogReviewControls::Places; ++r) {
            const bool on = c.logdisp_LHSvalue[size_t(r)].Visible();
            EXPECT_EQ(on, c.logdisp_RHSvalue[size_t(r)].Visible());
            EXPECT_EQ(on, c.logdisp_plottype[size_t(r)]->Visible());
            if (on) {
                EXPECT_EQ(shown, 0) << "two places show their boxes";
                shown = r + 1;
            }
        }
        return shown;
    }
};

}  // namespace

TEST_F(LogReviewTabTest, ActivationTakesTheTableIntoTheBoxesAndSelectsTheFirstLog) {
    displayAndActivate(3);
    const LogReviewControls& c = logReviewControls();
    EXPECT_EQ(workTitles(), QStringList({"Title 1", "Title 2", "Title 3"}));
    EXPECT_EQ(c.OrigCount, 3);
    EXPECT_EQ(c.logdisp_colour[1], QBColor(2));
    EXPECT_EQ(c.logdisp_LHSvalue[2].Text(), "3");
    EXPECT_EQ(c.logdisp_RHSvalue[2].Text(), "30");
    EXPECT_EQ(c.logdisp_plottype[2]->ListIndex(), 3);
    EXPECT_EQ(colourBoxesShown(), std::vector<bool>({true, true, true, false, false, false}));
    EXPECT_EQ(selectedPlace(), 1);
    EXPECT_EQ(placeShowingBoxes(), 1);
    EXPECT_EQ(c.setup_flash.Row(), 0);
    // The limit is one more than the number of logs: 4 for three of them.
    EXPECT_EQ(c.logdisp_depthspin.Max(), 4);
    EXPECT_EQ(c.logdisp_movelog.Value(), 5000);
    EXPECT_TRUE(c.logdisp_removelog.Enabled());
    EXPECT_EQ(c.logavailable_list.ListIndex(), 0);
    EXPECT_TRUE(c.logdisp_addlog.Enabled());
}

TEST_F(LogReviewTabTest, ANewLogIsBlackPlotTypeZeroWithItsOwnPairAndTheTracksShareTheWidth) {
    displayAndActivate(4);
    // Channel 5 is calibrated: its calibrated pair; channel 6 is not: its count pair.
    for (const auto& [channel, left, right] : {std::tuple{5, "-5", "500"}, {6, "6", "60"}}) {
        SCOPED_TRACE(channel);
        logReviewControls().logavailable_list.setListIndex(channel - 1);
        logdisp_addlog_Click(kArea);
        const int place = logReviewControls().logdisplay_list.ListCount();
        const ReviewTrack& e = logReviewControls().WorkList(place);
        EXPECT_EQ(selectedPlace(), place);
        EXPECT_EQ(placeShowingBoxes(), place);
        // Colour 1 is black, since the box shows QBColor(0).
        EXPECT_EQ(e.DispColour, 1);
        EXPECT_EQ(e.DispPlotType, 0);
        EXPECT_EQ(e.DispUnits, QString("u%1").arg(channel));
        EXPECT_EQ(e.DispLabel, e.DispUnits);
        EXPECT_EQ(logReviewControls().logdisp_colour[size_t(place - 1)], QBColor(0));
        EXPECT_EQ(logReviewControls().logdisp_LHSvalue[size_t(place - 1)].Text(), left);
        EXPECT_EQ(logReviewControls().logdisp_RHSvalue[size_t(place - 1)].Text(), right);
        EXPECT_EQ(logReviewControls().logdisp_plottype[size_t(place - 1)]->ListIndex(), 0);
        EXPECT_EQ(logReviewControls().logdisp_depthspin.Max(), place + 1);
        // Equal tracks: 740 \ place, each one pixel narrower.
        const int w = 740 / place;
        // With five logs each track is 148 wide and the last covers 592 to 739. With six each is
        // 123 wide and the last ends at 737, so pixels 738 and 739 stay free.
        for (int i = 1; i <= place; ++i) {
            EXPECT_EQ(logReviewControls().WorkList(i).DispLeftPixel, (i - 1) * w);
            EXPECT_EQ(logReviewControls().WorkList(i).DispRightPixel, i * w - 1);
        }
    }
    // The table is untouched until OK.
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 4);
    // The old slots of 100 pixels are still in the table, although the working list has been laid
    // out twice.
    EXPECT_EQ(reviewDisplayTable().Track(1).DispLeftPixel, 0);
    EXPECT_EQ(reviewDisplayTable().Track(2).DispLeftPixel, 100);
}

TEST_F(LogReviewTabTest, TheSeventhLogIsRefusedWithItsMessage) {
    displayAndActivate(6);
    // A copy of the whole list, so the comparison below would also catch a refusal that had first
    // laid out the tracks again.
    const auto before = logReviewControls().WorkList;
    msgbox.expect(vbOK, "Maximum number of logs already displayed");
    // Row 6 is channel 7, which is not displayed yet, so the refusal comes from the count and not
    // from a repeated log.
    logReviewControls().logavailable_list.setListIndex(6);
    logdisp_addlog_Click(kArea);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(listed().size(), 6);
    EXPECT_EQ(logReviewControls().WorkList, before);
}

TEST_F(LogReviewTabTest, AnEntryWithNoChannelOfThatNameAddsNothing) {
    displayAndActivate(2);
    logReviewControls().logavailable_list.AddItem("Nothing like it");
    // SetUp filled rows 0 to 7, so the entry just added is row 8.
    logReviewControls().logavailable_list.setListIndex(8);
    logdisp_addlog_Click(kArea);
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(LogReviewTabTest, RemovingTheFirstOfThreeMovesTheOthersUpWithEverySetting) {
    displayAndActivate(3);
    LogReviewControls& c = logReviewControls();
    // The entries are copied before the removal, because the places they stand in are then
    // overwritten.
    const ReviewTrack second = c.WorkList(2);
    const ReviewTrack third = c.WorkList(3);
    removelog_from_display(1, kArea);
    EXPECT_EQ(listed(), QStringList({"Title 2", "Title 3"}));
    // The expected entry is the old one with only its pixels changed: 0 to 369 at place 1 and 370
    // to 739 at place 2. Comparing whole entries shows up any other setting lost on the way.
    auto laidOut = [](ReviewTrack t, int place) {
        t.DispLeftPixel = (place - 1) * 370;
        t.DispRightPixel = t.DispLeftPixel + 369;
        return t;
    };
    EXPECT_EQ(c.WorkList(1), laidOut(second, 1));
    EXPECT_EQ(c.WorkList(2), laidOut(third, 2));
    // This is the colour of the former second log, whose DispColour is 3.
    EXPECT_EQ(c.logdisp_colour[0], QBColor(2));
    EXPECT_EQ(c.logdisp_LHSvalue[1].Text(), "3");
    EXPECT_EQ(c.logdisp_plottype[0]->ListIndex(), 2);
    EXPECT_EQ(colourBoxesShown(), std::vector<bool>({true, true, false, false, false, false}));
    EXPECT_EQ(selectedPlace(), 1);
    EXPECT_EQ(placeShowingBoxes(), 1);
    EXPECT_EQ(c.logdisp_depthspin.Max(), 3);
}

TEST_F(LogReviewTabTest, RemovingTheOnlyLogStopsTheMarkerAndKeepsTheLayout) {
    displayAndActivate(1);
    LogReviewControls& c = logReviewControls();
    platform::TabStrip subTabs{{"Selection", "Range", "Filtering", "Advanced options"}};
    prepareReviewTab(subTabs, false);
    // The test stops here if the timer never started, since finding it off later would then prove
    // nothing.
    ASSERT_TRUE(c.setup_timer1.Enabled());
    const ReviewTrack only = c.WorkList(1);
    logdisp_removelog_Click(kArea);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(c.logdisp_removelog.Enabled());
    EXPECT_FALSE(c.setup_timer1.Enabled());
    EXPECT_FALSE(c.setup_flash.Visible());
    // The limit keeps its value for one log and does not fall to 1.
    EXPECT_EQ(c.logdisp_depthspin.Max(), 2);
    // The entry stays in WorkList behind the empty list, with its pixels as they were.
    EXPECT_EQ(c.WorkList(1), only);
    EXPECT_EQ(colourBoxesShown(), std::vector<bool>(6, false));
}

TEST_F(LogReviewTabTest, MovingLogTwoOfFourDownExchangesThemAndKeepsItSelected) {
    displayAndActivate(4);
    LogReviewControls& c = logReviewControls();
    const ReviewTrack second = c.WorkList(2);
    const ReviewTrack third = c.WorkList(3);
    c.logdisplay_list.setListIndex(1);
    logdisp_movelog_DownClick();
    EXPECT_EQ(listed(), QStringList({"Title 1", "Title 3", "Title 2", "Title 4"}));
    // The entries change places whole, so no setting of either log stays behind at its old place.
    EXPECT_EQ(c.WorkList(2), third);
    EXPECT_EQ(c.WorkList(3), second);
    EXPECT_EQ(c.logdisp_colour[1], QBColor(3));
    EXPECT_EQ(c.logdisp_colour[2], QBColor(2));
    EXPECT_EQ(c.logdisp_RHSvalue[2].Text(), "20");
    EXPECT_EQ(c.logdisp_plottype[2]->ListIndex(), 2);
    // The selection follows the log that moved, so a further click would move the same log on.
    EXPECT_EQ(selectedPlace(), 3);
    EXPECT_EQ(placeShowingBoxes(), 3);
    EXPECT_EQ(c.setup_flash.Row(), 2);
}

TEST_F(LogReviewTabTest, MovingPastEitherEndChangesNothing) {
    displayAndActivate(4);
    LogReviewControls& c = logReviewControls();
    const auto before = c.WorkList;
    // Activation selected the first log, so there is no place above it to move to.
    logdisp_movelog_UpClick();  // the first log up
    c.logdisplay_list.setListIndex(3);
    logdisp_movelog_DownClick();  // the last log down
    EXPECT_EQ(c.WorkList, before);
    EXPECT_EQ(listed(), QStringList({"Title 1", "Title 2", "Title 3", "Title 4"}));
}

TEST_F(LogReviewTabTest, TheMarkerStandsBesideTheSelectedRowAndBlinksEveryHalfSecond) {
    displayAndActivate(3);
    LogReviewControls& c = logReviewControls();
    // Box 2 belongs to place 3. Clicking a colour box selects its log, and the marker goes to the
    // same row.
    logdisp_colour_Click(2);
    EXPECT_EQ(selectedPlace(), 3);
    EXPECT_EQ(c.setup_flash.Row(), 2);
    logdisp_colour_Click(4);  // no log there
    EXPECT_EQ(selectedPlace(), 3);
    platform::TabStrip subTabs{{"Selection", "Range", "Filtering", "Advanced options"}};
    prepareReviewTab(subTabs, false);
    // The phase is read and not assumed: the test needs only that half a second flips it and the
    // next half second flips it back.
    const bool shown = c.setup_flash.Visible();
    clock().advance(500);
    EXPECT_NE(c.setup_flash.Visible(), shown);
    clock().advance(500);
    EXPECT_EQ(c.setup_flash.Visible(), shown);
    stopReviewMarker();
    EXPECT_FALSE(c.setup_timer1.Enabled());
    EXPECT_FALSE(c.setup_flash.Visible());
}

TEST_F(LogReviewTabTest, TheTabShowsTheLogsAvailableOnlyWhenThereAreAny) {
    platform::TabStrip subTabs{{"Selection", "Range", "Filtering", "Advanced options"}};
    LogReviewControls& c = logReviewControls();
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        // The list is cleared for good, so the round with logs available has to come first.
        if (!available) c.logavailable_list.Clear();
        prepareReviewTab(subTabs, true);
        EXPECT_EQ(c.frame_logsavailable.Visible(), available);
        EXPECT_EQ(c.msg_nologs.Visible(), !available);
        EXPECT_EQ(subTabs.Enabled(), available);
        EXPECT_EQ(c.comadvanced.Enabled(), available);
        // The available list does not matter to the marker: without a displayed log its timer
        // stays off in both rounds.
        EXPECT_FALSE(c.setup_timer1.Enabled());  // nothing displayed
    }
}

TEST_F(LogReviewTabTest, AColourPickRecoloursTheSelectedLogAndNeverGivesWhite) {
    displayAndActivate(2);
    LogReviewControls& c = logReviewControls();
    c.logdisplay_list.setListIndex(1);
    // A band 150 wide: x 0 gives 1, x 10 gives 2, x 149 gives 15, the last pixel too.
    for (const auto& [x, colour] : {std::pair{0.0, 1}, {10.0, 2}, {149.0, 15}, {150.0, 15}}) {
        SCOPED_TRACE(x);
        logdisp_colourbox_MouseDown(vbLeftButton, x, 150);
        EXPECT_EQ(c.WorkList(2).DispColour, colour);
        EXPECT_EQ(c.logdisp_colour[1], QBColor(colour - 1));
    }
    logdisp_colourbox_MouseDown(vbRightButton, 0, 150);
    // The 15 is left from the last pick. At x 0 a left click would have given 1.
    EXPECT_EQ(c.WorkList(2).DispColour, 15);
    EXPECT_EQ(reviewDisplayTable().Track(2).DispColour, 3);  // the display waits for OK
}

TEST_F(LogReviewTabTest, OkCommitsTheWorkingListWithTheBoxesAndTheBackground) {
    displayAndActivate(3);
    LogReviewControls& c = logReviewControls();
    c.logavailable_list.setListIndex(4);
    logdisp_addlog_Click(kArea);
    c.logdisp_LHSvalue[3].setText("12.5");
    // A zero typed as the right end is a value like any other and reaches the table as 0.
    c.logdisp_RHSvalue[3].setText("0");
    c.logdisp_plottype[3]->setListIndex(2);
    c.logdisp_backcolour[1].setValue(true);
    ReviewTrack kept;
    kept.DispName = "kept";
    // Place 5 lies beyond the four logs committed. Its marked entry shows that OK writes only the
    // places in use.
    const ReviewTrack beyond = reviewDisplayTable().Track(5) = kept;
    log_savesettings();
    const ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(t.DisplayLogCount, 4);
    // The name is the one stored with the channel, blanks included, and not the text of the
    // available list.
    EXPECT_EQ(t.Track(4).DispName, "C5  ");
    EXPECT_EQ(t.Track(4).DispLeftValue, 12.5f);
    EXPECT_EQ(t.Track(4).DispRightValue, 0.0f);
    EXPECT_EQ(t.Track(4).DispPlotType, 2);
    EXPECT_EQ(t.Track(1).DispLeftPixel, 0);
    // Four tracks share 740 pixels at 185 each, so the second starts at 185 and the last ends at
    // 739.
    EXPECT_EQ(t.Track(2).DispLeftPixel, 185);
    EXPECT_EQ(t.Track(4).DispRightPixel, 739);
    EXPECT_EQ(t.Track(5), beyond);
    EXPECT_EQ(t.ReviewBackColour, 2);
    // OK gives the chosen background to the live display as well as to the review table. Option 1
    // is stored as 2.
    EXPECT_EQ(liveDisplayTable().AcqBackColour, 2);
}

TEST_F(LogReviewTabTest, OkWithAnEmptyListShowsNoLogsAndKeepsThePositions) {
    displayAndActivate(2);
    const auto before = reviewDisplayTable().Track;
    logdisp_removelog_Click(kArea);
    // The first removal leaves a log selected, so a second click can empty the list.
    logdisp_removelog_Click(kArea);
    log_savesettings();
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 0);
    // Removing the first log laid the other out anew in the working list, but with no logs to
    // commit none of that reaches the table.
    EXPECT_EQ(reviewDisplayTable().Track, before);
}

TEST_F(LogReviewTabTest, AutoScaleGivesEachTrackTheExtremesOfWhatItShows) {
    displayAndActivate(2);
    LogReviewControls& c = logReviewControls();
    // Place 1 (channel 1) shows calibrated values, place 2 (channel 2) counts.
    c.WorkList(1).DispCalibrated = true;
    c.WorkList(2).DispCalibrated = false;
    c.logdisp_autoscale.setValue(1);
    // The box has to be set before this call, as the same procedure handles both switching on and
    // switching off.
    logdisp_autoscale_Click();
    EXPECT_FALSE(c.frame_logrange1.Enabled());
    EXPECT_EQ(c.Lb_range.Caption(),
              "NOTE : Currently in AUTO scale mode - values cannot be changed");
    log_savesettings();
    const ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(t.Track(1).DispLeftValue, -2.0f);
    EXPECT_EQ(t.Track(1).DispRightValue, 200.0f);
    // Channel 2's extremes as read are 2 + 0.5 and 20 x 2, which replace its range of 2 to 20.
    EXPECT_EQ(t.Track(2).DispLeftValue, 2.5f);
    EXPECT_EQ(t.Track(2).DispRightValue, 40.0f);
    EXPECT_EQ(c.logdisp_LHSvalue[1].Text(), "2.5");
    c.logdisp_autoscale.setValue(0);
    logdisp_autoscale_Click();
    EXPECT_TRUE(c.frame_logrange1.Enabled());
    EXPECT_EQ(c.Lb_range.Caption(), "Adjust log range values by changing values below.");
}

TEST_F(LogReviewTabTest, CancelAfterEveryKindOfEditPutsTheTableAndTheTabBack) {
    reviewDisplayTable().ReviewBackColour = 3;
    // The live background (2) differs from the review one (3), so restoring both from a single
    // saved value would fail below.
    liveDisplayTable().AcqBackColour = 2;
    logReviewControls().logdisp_backcolour[2].setValue(true);
    displayAndActivate(3);
    // The table is copied by value, so the edits that follow cannot alter what Cancel is compared
    // with.
    const auto table = reviewDisplayTable();
    const auto live = liveDisplayTable().AcqBackColour;
    LogReviewControls& c = logReviewControls();
    // Add, remove, move, recolour, retype, another plot type, another background.
    c.logavailable_list.setListIndex(6);
    logdisp_addlog_Click(kArea);
    // Place 1 goes while the log just added is at the end of the list, so the entries Cancel must
    // bring back have all shifted.
    removelog_from_display(1, kArea);
    c.logdisplay_list.setListIndex(0);
    logdisp_movelog_DownClick();
    logdisp_colourbox_MouseDown(vbLeftButton, 100, 150);
    c.logdisp_LHSvalue[0].setText("999");
    c.logdisp_plottype[1]->setListIndex(1);
    c.logdisp_backcolour[0].setValue(true);
    log_saveORIGsettings();
    EXPECT_EQ(reviewDisplayTable().Track, table.Track);
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 3);
    EXPECT_EQ(listed(), QStringList({"Title 1", "Title 2", "Title 3"}));
    // Cancel has to refill the boxes too. Otherwise the retyped 999 and the changed plot type
    // would still stand in the tab.
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const ReviewTrack& k = table.Track(r + 1);
        EXPECT_EQ(c.logdisp_colour[size_t(r)], QBColor(k.DispColour - 1));
        EXPECT_EQ(c.logdisp_LHSvalue[size_t(r)].Text(), CStr(k.DispLeftValue));
        EXPECT_EQ(c.logdisp_RHSvalue[size_t(r)].Text(), CStr(k.DispRightValue));
        EXPECT_EQ(c.logdisp_plottype[size_t(r)]->ListIndex(), k.DispPlotType);
    }
    EXPECT_EQ(colourBoxesShown(), std::vector<bool>({true, true, true, false, false, false}));
    // The background of the activation, not white.
    EXPECT_EQ(reviewDisplayTable().ReviewBackColour, 3);
    EXPECT_EQ(liveDisplayTable().AcqBackColour, live);
    EXPECT_TRUE(c.logdisp_backcolour[2].Value());
}

TEST_F(LogReviewTabTest, CurrentVoltageAndMarkerChannelsAreOfferedOnRequest) {
    LogReviewControls& c = logReviewControls();
    // SetUp's eight channels go, so the list compared below holds only what this test puts in it.
    c.logavailable_list.Clear();
    c.logavailable_list.AddItem("Gamma");
    auto available = [&] {
        QStringList out;
        for (int i = 0; i < c.logavailable_list.ListCount(); ++i)
            out << c.logavailable_list.List(i);
        return out;
    };
    c.optshowcurrentvoltage.setValue(1);
    optshowcurrentvoltage_Click();
    c.optshowmagmarker.setValue(1);
    optshowmagmarker_Click();
    // The entries are appended in the order they were asked for, after the channels already
    // listed.
    EXPECT_EQ(available(), QStringList({"Gamma", "Current", "Voltage", "Magnetic Marker"}));
    c.optshowcurrentvoltage.setValue(0);
    optshowcurrentvoltage_Click();
    // The repeated call must take nothing else away: "Gamma" and the marker entry are still listed
    // at this point.
    optshowcurrentvoltage_Click();  // the two entries already gone: nothing
    c.optshowmagmarker.setValue(0);
    optshowmagmarker_Click();
    EXPECT_EQ(available(), QStringList({"Gamma"}));
}
