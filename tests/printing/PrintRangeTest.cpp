#include <gtest/gtest.h>

#include "datafiles/RunFileRecords.h"
#include "printing/PrintRange.h"
#include "state/PrintState.h"
#include "printing/PrintWindowModel.h"
#include "support/TarvikTest.h"

namespace {

class PrintRangeTest : public TarvikTest {
  protected:
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();

    // A metre file from first to last, `logs` plot logs listed, units chosen by list position.
    void file(float first, float last, int logs = 3, int vert = 0, int horiz = 0) {
        ps.PrintDepthStart = first;
        ps.PrintDepthEnd = last;
        ps.PlotLogCount = qint16(logs);
        w.listlogreqd.Clear();
        for (int k = 1; k <= logs; ++k) w.listlogreqd.AddItem(QString("Log %1 (cps)").arg(k), k);
        w.vertunits.ListIndex = vert;
        w.horizunits.ListIndex = horiz;
        SetDefaultValues(horizUnitsShown(), vertUnitsShown());
    }
    void setRange(int start, int end) {
        w.startindex = QString::number(start);
        UpdateDepthTimeRange(1);
        w.endindex = QString::number(end);
        UpdateDepthTimeRange(2);
    }
    std::vector<std::pair<float, float>> tracks() const {
        std::vector<std::pair<float, float>> t;
        for (int k = 1; k <= ps.PlotLogCount; ++k) t.emplace_back(ps.PlotLogLeft(k), ps.PlotLogRight(k));
        return t;
    }
};

}  // namespace

TEST_F(PrintRangeTest, TheRangeIsWholeMajorDivisionsAndItsLengthWarnsAbove200Cm) {
    file(0, 300);
    EXPECT_FLOAT_EQ(ps.PrintMajorSpan, 2.0f);
    setRange(5, 55);
    EXPECT_EQ(w.printstartvalue, "10.0");
    EXPECT_EQ(w.lbprintlength.Caption, "Plot length will be 100.0 cms");
    EXPECT_FALSE(ps.PrintLengthWarning);
    EXPECT_EQ(w.lbprintlength.colour, 0);
    setRange(5, 110);
    EXPECT_EQ(w.lbprintlength.Caption, "Plot length will be 210.0 cms");
    EXPECT_TRUE(ps.PrintLengthWarning);
    EXPECT_EQ(w.lbprintlength.colour, 12);
    EXPECT_TRUE(w.lbprintlength.bold);
    EXPECT_EQ(w.lbdepthrange.Caption, "Depth range  0.0  to  300.0 metres.  Total time 0.0 seconds");
    // Exactly 200 cm gives no warning; 200.1 does.
    for (auto [end, warns] : {std::pair{200.0f, false}, std::pair{200.1f, true}}) {
        w.vertscale = "100";
        ps.PrintRangeStart = 0;
        ps.PrintMajorSpan = end;
        w.endindex = "1";
        UpdateDepthTimeRange(2);
        EXPECT_EQ(ps.PrintLengthWarning, warns) << end;
    }
}

TEST_F(PrintRangeTest, InchesWarnAbove80InchesOfPaper) {
    file(0, 700, 3, 1);
    EXPECT_EQ(w.vertscale, "8");
    EXPECT_FLOAT_EQ(ps.PrintMajorSpan, 8.0f);
    setRange(0, 81);  // 0 to 648 ft at 8 ft/inch: 81 inches
    EXPECT_EQ(w.lbprintlength.Caption, "Plot length will be 81.0 inches");
    EXPECT_TRUE(ps.PrintLengthWarning);
    EXPECT_EQ(ps.PrintLengthUnits, "inches");
    EXPECT_EQ(w.lbdepth.Caption, "feet");
}

TEST_F(PrintRangeTest, TheWholeFileRangeStartsOnOrAboveTheFirstDataAndEndsOnOrBelowTheLast) {
    file(6.65f, 176.85f);
    EXPECT_EQ(w.startindex, "3");
    EXPECT_EQ(w.endindex, "89");
    EXPECT_EQ(w.printstartvalue, "6.0");
    EXPECT_EQ(w.printendvalue, "178.0");
    EXPECT_EQ(w.lbdepth.Caption, "metres");
    // The same file in feet printed in metres: the same indexes.
    runFileRecords().HoleHeaderRec.DepthUnits = "Feet";
    ps.PrintDepthStart = 21.8f;
    ps.PrintDepthEnd = 580.2f;
    InitialiseStartEndValues();
    EXPECT_EQ(w.startindex, "3");
    EXPECT_EQ(w.endindex, "89");
}

TEST_F(PrintRangeTest, AStoredRangeComesBackInWholeDivisionsOfTheCurrentScale) {
    file(0, 300);
    ps.PrintRangeStart = 10;
    ps.PrintRangeEnd = 100;
    SetStartEndValues();
    EXPECT_EQ(w.startindex, "5");
    EXPECT_EQ(w.endindex, "50");
    w.majorvertdivn = "4.0";
    ps.PrintMajorSpan = 4;
    ps.PrintRangeStart = 10;
    ps.PrintRangeEnd = 100;
    SetStartEndValues();
    EXPECT_EQ(w.printstartvalue, "8.0");  // 2.5 divisions round to 2
    EXPECT_EQ(w.printendvalue, "100.0");
}

TEST_F(PrintRangeTest, DefaultTracksShareThePanelsInWholeMajorDivisions) {
    // 8 divisions of the 16 cm panel for 3 logs: 2 each, the last track ending inside the panel
    // (3 each would put the third at 12-18 cm, past the panel and off the paper).
    file(0, 100, 3);
    EXPECT_EQ(tracks(), (std::vector<std::pair<float, float>>{{0, 4}, {4, 8}, {8, 12}}));
    EXPECT_EQ(ps.PlotLogFilter(3), "None");
    EXPECT_EQ(ps.PlotLogWrap(3), 1);

    ps.PrintStyle = 1;
    file(0, 100, 4, 0, 1);
    EXPECT_EQ(tracks(), (std::vector<std::pair<float, float>>{{0, 2}, {0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(ps.PlotLogPanel(1), 1);
    EXPECT_EQ(ps.PlotLogPanel(4), 2);
    // Two panels in cm: panel 2's 5 divisions shared by 3 logs stay within its 10 cm.
    file(0, 100, 4);
    EXPECT_EQ(tracks(), (std::vector<std::pair<float, float>>{{0, 4}, {0, 2}, {2, 4}, {4, 6}}));

    file(0, 100, 0);  // no plot log: no layout, no failure
    EXPECT_TRUE(tracks().empty());
}

TEST_F(PrintRangeTest, EqualScaleEndsAreMadeOneApartAndNoSelectionChangesNothing) {
    file(0, 100, 2);
    UpdateRangeList();
    ASSERT_EQ(w.listrange.ListCount(), 2);
    EXPECT_EQ(w.listrange.DisplayText(0), "Log 1 (cps) \\t   0\\t   0");
    w.LHSvalue = "5";
    w.RHSvalue = "5";
    comupdaterange_Click();  // none selected
    EXPECT_EQ(ps.PlotLogLHS(1), 0.0f);
    w.listrange.ListIndex = 1;
    comupdaterange_Click();
    EXPECT_EQ(ps.PlotLogLHS(2), 5.0f);
    EXPECT_EQ(ps.PlotLogRHS(2), 6.0f);
    EXPECT_EQ(w.listrange.ListIndex, 1);
    EXPECT_EQ(w.listrange.DisplayText(1), "Log 2 (cps) \\t   5\\t   6");
}

TEST_F(PrintRangeTest, TheCompressedPageTakesTheFirstScaleOfTwentiesThatFitsUpTo2000) {
    file(0, 100, 6);
    w.optprintpage = 1;
    optprintpage_Click(270);
    EXPECT_FLOAT_EQ(ps.PrintVertScale, 640);
    EXPECT_EQ(w.vertscale, "640");
    EXPECT_EQ(w.printendvalue, "102.4");

    file(0, 3000, 6);
    optprintpage_Click(270);
    EXPECT_FLOAT_EQ(ps.PrintVertScale, 2000);
}

TEST_F(PrintRangeTest, TheCompressedPageMeasuresInTheChosenUnits) {
    // 0 to 1000 ft in feet per inch, one-inch major divisions, no plot log: 221 mm of trace fit
    // (270 - 49). At 120 ft/inch the range is 9 divisions, 1080 ft, 228.6 mm: too long; at 140 it
    // is 8 divisions, 1120 ft, 203.2 mm.
    runFileRecords().HoleHeaderRec.DepthUnits = "Feet";
    file(0, 1000, 0, 1);
    w.optprintpage = 1;
    optprintpage_Click(270);
    EXPECT_FLOAT_EQ(ps.PrintVertScale, 140);
    EXPECT_EQ(w.printendvalue, "1120.0");
    EXPECT_FALSE(ps.PrintLengthWarning);
}
