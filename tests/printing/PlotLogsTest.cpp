/*
 * Checks how the print window chooses, adds, removes and sets up the logs to plot, by driving the
 * handlers behind its controls. A test first fills a channel table, then calls the functions that
 * load the lists, puts a selection or typed text into the window model and calls a click handler.
 * Results are read from the print state, the window lists, the logged lines and the message box.
 * Model, state and channel store are shared with the code under test, so the order matters:
 * channels, then lists, then selection, then click. List rows count from 0 while plot logs count
 * from 1, so row 1 of a required list is plot log 2.
 */
#include <gtest/gtest.h>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Printer.h"
#include "printing/PlotLogs.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

namespace {

// Binds the three shared objects that the handlers work on and supplies the channel table.
// Handlers take no arguments for these, so a value set through the references is what the next
// call sees.
class PlotLogsTest : public TarvikTest {
  protected:
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    LoadedLogStore& store = loadedLogStore();

    // The channel table of a run file of `sensors` sensors: speed, the sensors, current, voltage,
    // magnetic marker; ChanCount counts the depth log too. Sensor 2 has no calibration.
    void channels(int sensors) {
        // Three sensors give 8: channels 1 to 7 plus the depth log. Sensor s sits in channel s +
        // 1, after speed.
        store.ChanCount = qint16(sensors + 5);
        auto set = [&](int c, const QString& name, const QString& units, bool cal) {
            store.ChanName(c) = name;
            store.ChanUnits(c) = units;
            store.ChanCalibrated(c) = cal;
            // The calibrated ends depend on the channel number, so an expected value shows which
            // channel it came from: Sensor1 in channel 2 runs from 2 to 20. The uncalibrated scale
            // is 0 to 1000 for all channels.
            store.ChanCalLeft(c) = float(c);
            store.ChanCalRight(c) = float(c * 10);
            store.ChanUncalLeft(c) = 0;
            store.ChanUncalRight(c) = 1000;
            // The scale it is shown in: the calibrated one, else the count rate's.
            store.ChanScaleLeft(c) = cal ? store.ChanCalLeft(c) : 0;
            store.ChanScaleRight(c) = cal ? store.ChanCalRight(c) : 1000;
            store.ChanOffset(c) = 0.5f;
        };
        set(1, "Speed", "m/Min", false);
        for (int s = 1; s <= sensors; ++s) set(s + 1, QString("Sensor%1").arg(s), "API", s != 2);
        set(sensors + 2, "Current", "mA", true);
        set(sensors + 3, "Voltage", "V", true);
        set(sensors + 4, "Magnetic Marker", "mV", true);
    }
    // Collects the rows as displayed, in list order, so that one comparison covers count, text and
    // sequence.
    QStringList texts(const PrintList& l) const {
        QStringList t;
        for (int k = 0; k < l.ListCount(); ++k) t << l.DisplayText(k);
        return t;
    }
};

}  // namespace

// Follows one channel table through the available list, the initial plot logs and the diagnostic
// listing. With three sensors the initial logs are the sensors and the current, channels 2 to 5.
TEST_F(PlotLogsTest, TheLogsAvailableAndTheInitialPlotLogsComeFromTheChannels) {
    channels(3);
    ShowLogsAvailable();
    EXPECT_EQ(texts(w.listlogavail),
              QStringList({"Sensor1 (API)", "Sensor2 (counts/sec)", "Sensor3 (API)", "Current (mA)",
                           "Speed (m/Min)", "Voltage (V)", "Magnetic Marker (mV)"}));
    // The row data is the channel number, negated for an uncalibrated channel. Row 1 is Sensor2 in
    // channel 3, hence -3, and row 4 is speed in channel 1, hence -1. The sign carries over into
    // PlotLogChannel.
    EXPECT_EQ(w.listlogavail.ItemData(1), -3);
    EXPECT_EQ(w.listlogavail.ItemData(4), -1);
    ShowInitialPlotLogs();
    EXPECT_EQ(ps.PlotLogCount, 4);
    EXPECT_EQ(ps.PlotLogChannel(2), -3);
    EXPECT_FALSE(ps.PlotLogCalibrated(2));
    UpdatePlotLogs();  // the diagnostic listing: text, two blanks, channel
    // Just the last four lines are compared, so lines logged earlier do not matter.
    EXPECT_EQ(loggedTexts().mid(loggedTexts().size() - 4),
              QStringList({"Sensor1 (API)  2", "Sensor2 (counts/sec)  -3", "Sensor3 (API)  4",
                           "Current (mA)  5"}));
    EXPECT_EQ(lastOf(loggedLines()).colour, 0);
    // Log 2 is uncalibrated and takes the count scale's 1000, while log 1 is channel 2 and takes
    // its calibrated 2 * 10 = 20.
    EXPECT_EQ(ps.PlotLogRHS(2), 1000.0f);
    EXPECT_EQ(ps.PlotLogRHS(1), 20.0f);
    EXPECT_EQ(ps.PlotLogOffset(1), "0.5");
}

// The tool ID must be set before ShowInitialPlotLogs, which picks the channels from it. Thirteen
// sensors fill channels 2 to 14, so the four channels expected here all exist as calibrated
// sensors. The left end of 13 confirms that log 4 reads its scale from channel 13.
TEST_F(PlotLogsTest, ADeviationFileStartsWithChannelsEightNineTenAndThirteen) {
    channels(13);
    runFileRecords().RunToolRec.ToolID = "K305";
    ShowInitialPlotLogs();
    ASSERT_EQ(ps.PlotLogCount, 4);
    EXPECT_EQ(ps.PlotLogChannel(1), 8);
    EXPECT_EQ(ps.PlotLogChannel(2), 9);
    EXPECT_EQ(ps.PlotLogChannel(3), 10);
    EXPECT_EQ(ps.PlotLogChannel(4), 13);
    EXPECT_EQ(ps.PlotLogLHS(4), 13.0f);
}

TEST_F(PlotLogsTest, AnAddedLogStartsAtTheDefaultsAndSpeedIsPlottedAsReadInItsOwnUnits) {
    channels(3);
    ShowLogsAvailable();
    ShowInitialPlotLogs();
    w.listlogavail.ListIndex = 4;  // "Speed"
    listlogavail_Click();
    EXPECT_TRUE(w.comaddlogEnabled);
    comaddlog_Click();
    // The four initial logs stay and the new one is appended as number 5, on a track from 0 to 5.
    ASSERT_EQ(ps.PlotLogCount, 5);
    EXPECT_EQ(ps.PlotLogUnits(5), "m/Min");
    EXPECT_EQ(ps.PlotLogChannel(5), 1);
    EXPECT_FALSE(ps.PlotLogCalibrated(5));
    EXPECT_EQ(ps.PlotLogLeft(5), 0.0f);
    EXPECT_EQ(ps.PlotLogRight(5), 5.0f);
    EXPECT_EQ(ps.PlotLogStyle(5), 1);
    EXPECT_EQ(ps.PlotLogColour(5), 1);
    EXPECT_EQ(ps.PlotLogWrap(5), 1);
    EXPECT_EQ(ps.PlotLogFilter(5), "None");
    // The doubled backslash makes the expected text hold a backslash and the letter t, two
    // characters, not a tab.
    EXPECT_EQ(w.listposition.DisplayText(4), "Speed (m/Min) \\t    1\\t  0.0\\t  5.0");
    EXPECT_EQ(w.listfilter.DisplayText(4), "Speed (m/Min) \\t   None");
    EXPECT_EQ(w.listlogavail.ListIndex, 4) << "the same log can be added again";
    // The voltage and the marker keep their units and the scale they are shown in too; an
    // uncalibrated sensor is a counts log on the count rate's scale.
    const struct {
        int row;
        const char* units;
        float rhs;
    } added[] = {{5, "V", 60}, {6, "mV", 70}, {1, "CPS", 1000}};
    for (const auto& a : added) {
        w.listlogavail.ListIndex = a.row;
        comaddlog_Click();
        EXPECT_EQ(ps.PlotLogUnits(ps.PlotLogCount), a.units) << a.row;
        EXPECT_EQ(ps.PlotLogRHS(ps.PlotLogCount), a.rhs) << a.row;
        EXPECT_FALSE(ps.PlotLogCalibrated(ps.PlotLogCount)) << a.row;
    }
}

TEST_F(PlotLogsTest, ATwentyFirstLogIsRefused) {
    channels(3);
    ShowLogsAvailable();
    w.listlogavail.ListIndex = 0;
    // Adding keeps the selected row, so the same log can be added twenty times without selecting
    // it again.
    for (int k = 0; k < 20; ++k) comaddlog_Click();
    ASSERT_EQ(ps.PlotLogCount, 20);
    // The expected message is registered before the click that raises it. The refused add must
    // leave both the count and the required list at 20.
    msgbox.expect(vbOK, "at most 20 logs");
    comaddlog_Click();
    EXPECT_EQ(ps.PlotLogCount, 20);
    EXPECT_EQ(w.listlogreqd.ListCount(), 20);
}

TEST_F(PlotLogsTest, RemovingTheFirstOfThreeMovesTheOthersDownWithTheirSettings) {
    channels(3);
    ShowLogsAvailable();
    ShowInitialPlotLogs();
    // The initial four logs are cut to three in both places, because the list rows and the
    // numbered logs have to correspond. RemoveItem counts from 0, so row 3 is the fourth log.
    ps.PlotLogCount = 3;
    w.listlogreqd.RemoveItem(3);
    ps.PlotLogWrap(3) = 4;
    ps.PlotLogFilter(3) = "  7";
    w.listlogreqd.ListIndex = 0;
    listlogreqd_Click();
    comremovelog_Click();
    EXPECT_EQ(ps.PlotLogCount, 2);
    // Settings that belonged to log 3 are now found under log 2, so they travel with the log and
    // do not stay with the number. The remove button goes off again after the removal.
    EXPECT_EQ(ps.PlotLogWrap(2), 4);
    EXPECT_EQ(ps.PlotLogFilter(2), "  7");
    EXPECT_EQ(ps.PlotLogName(1), "Sensor2");
    EXPECT_FALSE(w.comremovelogEnabled);
    EXPECT_EQ(texts(w.listlogreqd), QStringList({"Sensor2 (counts/sec)", "Sensor3 (API)"}));
}

TEST_F(PlotLogsTest, FilterLengthsAreOddAndAtMost99) {
    channels(3);
    ShowInitialPlotLogs();
    UpdateFilterList();
    comupdatefilter_Click();  // none selected: nothing
    struct Case {
        QString typed, stored;
    };
    // An even length goes up to the next odd one, 4 to 5, and anything of 1 or less is stored as
    // None. A stored length has two blanks in front of it, whatever its number of digits.
    for (const Case& c : {Case{"4", "  5"}, Case{"5", "  5"}, Case{"1", "None"}, Case{"0", "None"},
                          Case{"-3", "None"}, Case{"99", "  99"}}) {
        w.listfilter.ListIndex = 0;
        w.filterlevel = c.typed;
        comupdatefilter_Click();
        EXPECT_EQ(ps.PlotLogFilter(1), c.stored) << c.typed.toStdString();
        EXPECT_EQ(w.listfilter.ListIndex, 0);
    }
    // Too large a number and text that is no number get different messages. Neither changes the
    // stored length, which is still the 99 of the last case.
    msgbox.expect(vbOK, "at most 99");
    w.filterlevel = "101";
    comupdatefilter_Click();
    msgbox.expect(vbOK, "from -99 to 99 for the filter length");
    w.filterlevel = "many";
    comupdatefilter_Click();
    EXPECT_EQ(ps.PlotLogFilter(1), "  99");
    w.listfilter.ListIndex = 0;
    listfilter_Click();
    // Selecting the row puts the length back into the box without its leading blanks.
    EXPECT_EQ(w.filterlevel, "99");
}

TEST_F(PlotLogsTest, AMonochromePrinterOffersBlackOnlyAndASelectedRedLogTurnsBlack) {
    LoadLineColours(-1);
    EXPECT_EQ(w.listcolour.ListCount(), 5);
    EXPECT_FALSE(w.listcolour.rows.at(0).picture.isNull()) << "each colour has its sample";
    platform::TestPrinterSetup mono;
    mono.ColorMode = 1;
    platform::installTestPrinter(mono);
    // The colour list is filled from the printer in force at the time of the call, so it has to be
    // loaded again after the mono printer is installed. Passing -1 leaves no row selected.
    LoadLineColours(-1);
    ASSERT_EQ(w.listcolour.ListCount(), 1);
    EXPECT_EQ(w.listcolour.DisplayText(0), "Black");
    EXPECT_EQ(w.listcolour.ListIndex, -1);
    channels(3);
    ShowInitialPlotLogs();
    SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
    UpdatePositionList();
    // Colour 2 has no row in a list that holds just black. Selecting the log is enough to change
    // it to 1, with no update click, and black then becomes the selected row.
    ps.PlotLogColour(1) = 2;
    w.listposition.ListIndex = 0;
    listposition_Click();
    EXPECT_EQ(ps.PlotLogColour(1), 1);
    EXPECT_EQ(w.listcolour.DisplayText(0), "\\BBlack");
    EXPECT_EQ(w.listcolour.ListIndex, 0);
}

TEST_F(PlotLogsTest, PositionUpdatesStoreTheChoicesOfTheSelectedLogOnly) {
    channels(3);
    ShowInitialPlotLogs();
    LoadLineStyles(-1), LoadLineWidth(-1), LoadLineColours(-1), LoadLineWrap(-1);
    SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
    UpdatePositionList();
    comupdateposns_Click();  // no selection: nothing
    EXPECT_EQ(ps.PlotLogStyle(1), 1);
    w.listposition.ListIndex = 1;
    listposition_Click();
    EXPECT_EQ(w.posnstartindex, "10");  // 4.0 cm in 0.4 cm steps
    EXPECT_EQ(w.posnend, "8.0");
    // Style and wrap are stored as row plus one: row 3 gives style 4 and row 2 gives wrap 3. Log 1
    // keeps style 1, as the selected row is log 2.
    w.listline.ListIndex = 3;
    w.listwrap.ListIndex = 2;
    w.posnend = "9.2";
    comupdateposns_Click();
    EXPECT_EQ(ps.PlotLogStyle(2), 4);
    EXPECT_EQ(ps.PlotLogWrap(2), 3);
    EXPECT_EQ(ps.PlotLogRight(2), 9.2f);
    EXPECT_EQ(ps.PlotLogStyle(1), 1);
    EXPECT_EQ(w.listposition.ListIndex, 1);
}

TEST_F(PlotLogsTest, APositionWhoseEndIsNotRightOfItsStartIsRefused) {
    // A track of no width, or one that ends before it starts, has no room for its heading and
    // printed its scale values reversed: refused, the log keeping its track and its choices.
    channels(3);
    ShowInitialPlotLogs();
    LoadLineStyles(-1), LoadLineWidth(-1), LoadLineColours(-1), LoadLineWrap(-1);
    SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
    UpdatePositionList();
    w.listposition.ListIndex = 1;
    listposition_Click();
    struct Case {
        const char *start, *end;
        bool taken;
    };
    for (const Case& c : {Case{"4.0", "4.0", false}, Case{"4.0", "3.6", false},
                          Case{"0.0", "0.0", false}, Case{"4.0", "4.4", true}}) {
        // Restored for every case, since an accepted one changes the log. The row is selected once
        // before the loop, so a refused update must leave it selected for the last case to take
        // effect.
        ps.PlotLogLeft(2) = 4, ps.PlotLogRight(2) = 8, ps.PlotLogStyle(2) = 1;
        w.posnstart = c.start, w.posnend = c.end;
        w.listline.ListIndex = 3;
        if (!c.taken)
            msgbox.expect(vbOK, "Please enter an end position right of the start position.");
        comupdateposns_Click();
        EXPECT_EQ(msgbox.pending(), 0) << c.start << " to " << c.end;
        EXPECT_EQ(ps.PlotLogRight(2), c.taken ? 4.4f : 8.0f) << c.start << " to " << c.end;
        // A refusal is complete: the line style chosen with the bad position is not stored either.
        EXPECT_EQ(ps.PlotLogStyle(2), c.taken ? 4 : 1) << c.start << " to " << c.end;
    }
}

TEST_F(PlotLogsTest, TheGridUpdateRefusesANumberAPageCannotUseNamingTheBoxAndTheLimit) {
    channels(3);
    ShowInitialPlotLogs();
    LoadGridLineStyles(-1);
    ps.PrintStyle = 1;
    struct Case {
        // A pointer to member lets one loop type into whichever box the case names.
        QString PrintWindowModel::*box;
        const char* typed;
        const char* refusal;  // none: taken
    };
    for (const Case& c : {
             // 1e-44 is above zero even in single precision, so a check for zero alone would let
             // it through. The limits themselves are allowed: 0.01 and 1000 are taken further
             // down.
             Case{&PrintWindowModel::minorvertdivn, "1e-44",
                  "Please enter a number of at least 0.01 for the minor vertical division."},
             Case{&PrintWindowModel::majorhorizdivn, "0.001",
                  "Please enter a number of at least 0.01 for the major horizontal division."},
             Case{&PrintWindowModel::widthpanel2, "1e9",
                  "Please enter a number of at most 1000 for the second panel width."},
             Case{&PrintWindowModel::vertscale, "0.000001",
                  "Please enter a number of at least 0.01 for the vertical scale."},
             Case{&PrintWindowModel::minorvertdivn, "0.01", nullptr},
             Case{&PrintWindowModel::widthpanel2, "1000", nullptr},
             Case{&PrintWindowModel::vertscale, "0.01", nullptr},
             Case{&PrintWindowModel::vertscale, "0.5", nullptr},
         }) {
        // Puts good values back into the boxes, so that the one typed next is the sole cause of a
        // refusal.
        SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
        w.*c.box = c.typed;
        // 77 is a marker that none of the cases types. It survives a refused update and is
        // overwritten by an accepted one, which shows whether anything was saved.
        ps.PrintVertScale = 77;
        if (c.refusal) msgbox.expect(vbOK, c.refusal);
        EXPECT_EQ(comupdategrid_Click(), !c.refusal) << c.typed;
        EXPECT_EQ(ps.PrintVertScale == 77.0f, bool(c.refusal)) << c.typed;
        EXPECT_EQ(msgbox.pending(), 0) << c.typed;
    }
}

TEST_F(PlotLogsTest, TheGridUpdateRefusesZeroOrNoNumberNamingTheBox) {
    channels(3);
    ShowInitialPlotLogs();
    SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
    LoadGridLineStyles(-1);
    for (auto [box, name] : {std::pair{&PrintWindowModel::vertscale, "vertical scale"},
                             std::pair{&PrintWindowModel::majorvertdivn, "major vertical division"},
                             std::pair{&PrintWindowModel::vertannotation, "depth annotation"},
                             std::pair{&PrintWindowModel::widthpanel1, "panel width"}}) {
        // Zero, an empty box and text are refused alike for each of the four boxes, and the
        // message has to name the box at fault.
        for (const char* bad : {"0", "", "x"}) {
            SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
            w.*box = bad;
            ps.PrintVertScale = 77;
            msgbox.expect(vbOK, name);
            EXPECT_FALSE(comupdategrid_Click()) << name << " " << bad;
            EXPECT_EQ(ps.PrintVertScale, 77.0f);
        }
    }
    // An annotation no Integer holds is refused too; kept by a save unrefused, it reads as the
    // annotation in force.
    SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
    w.vertannotation = "99999";
    msgbox.expect(vbOK, "at most 32767 for the depth annotation");
    EXPECT_FALSE(comupdategrid_Click());
    // The second argument is the annotation in force, returned when the text gives no usable
    // number: 99999 is over 32767, 1e400 overflows a double and 3,5 has a comma. A plain 5
    // replaces it.
    EXPECT_EQ(vertAnnotationOf("99999", 4), 4);
    EXPECT_EQ(vertAnnotationOf("1e400", 4), 4);
    EXPECT_EQ(vertAnnotationOf("3,5", 4), 4);
    EXPECT_EQ(vertAnnotationOf("5", 4), 5);
    SetDefaultValues(PrintUnits::Cms, PrintUnits::Cms);
    w.vertscale = "200";
    w.gridlistline.ListIndex = 2;
    // With the automatic track width off, the typed 2.5 is what gets stored.
    w.opttrackauto = false;
    w.depthtrackwidth = "2.5";
    ASSERT_TRUE(comupdategrid_Click());
    EXPECT_EQ(ps.PrintVertScale, 200.0f);
    EXPECT_FLOAT_EQ(ps.PrintMajorSpan, 4.0f);
    EXPECT_EQ(ps.PrintGridStyle, 3);
    EXPECT_EQ(ps.PrintTrackWidth, 2.5f);
}
