#include <gtest/gtest.h>

#include <tuple>

#include "datafiles/RunFileRecords.h"
#include "platform/Numbers.h"
#include "printing/PrintLog.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"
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
        for (int k = 1; k <= ps.PlotLogCount; ++k)
            t.emplace_back(ps.PlotLogLeft(k), ps.PlotLogRight(k));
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
    EXPECT_EQ(w.lbdepthrange.Caption,
              "Depth range  0.0  to  300.0 metres.  Total time 0.0 seconds");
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

TEST_F(PrintRangeTest, ThePlotLengthIsTheFigureAPrintoutsRefusalTells) {
    // 10.0 to 1010.2 m at 1:1 (the Singles' ends 1000.2000122 m apart) is 100020 cm. The window
    // shows each length as it always did: 0.7 m at 1:40 (the Single 0.69999999 m) is 1.7 cm.
    file(0, 5000);
    for (const auto& [scale, start, end, shown] :
         {std::tuple{"1", 10.0f, 1010.2f, "Plot length will be 100020.0 cms"},
          std::tuple{"100", 0.0f, 20.0f, "Plot length will be 20.0 cms"},
          std::tuple{"40", 0.0f, 0.7f, "Plot length will be 1.7 cms"}}) {
        w.vertscale = scale;
        ps.PrintVertScale = float(Val(scale));
        ps.PrintRangeStart = start;
        ps.PrintMajorSpan = end;
        w.endindex = "1";
        UpdateDepthTimeRange(2);
        EXPECT_EQ(w.lbprintlength.Caption, shown);
        EXPECT_EQ(printedLengthFigure(printedRange(ps.PrintRangeStart, ps.PrintRangeEnd),
                                      ps.PrintVertScale, PrintUnits::Cms) +
                      " cms",
                  QString(shown).mid(20));
    }
}

TEST_F(PrintRangeTest, InchesWarnAbove80InchesOfPaper) {
    file(0, 700, 3, 1);
    EXPECT_EQ(w.vertscale, "8");
    EXPECT_FLOAT_EQ(ps.PrintMajorSpan, 8.0f);
    setRange(0, 81);  // 0 to 648 ft at 8 ft/inch: 81 inches
    EXPECT_EQ(w.lbprintlength.Caption, "Plot length will be 81.0 inches");
    EXPECT_TRUE(ps.PrintLengthWarning);
    EXPECT_EQ(ps.PrintLengthUnits, PrintUnits::Inches);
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

TEST_F(PrintRangeTest, EveryDefaultTrackLiesInsideItsPanelInEveryLayout) {
    using Tracks = std::vector<std::pair<float, float>>;
    // `logs` tracks sharing a panel `width` wide equally.
    auto shared = [](float width, int logs) {
        Tracks t;
        for (int k = 1; k <= logs; ++k) t.emplace_back(width * (k - 1) / logs, width * k / logs);
        return t;
    };
    // Two panels: log 1 fills panel 1, the others follow in panel 2.
    auto two = [](float panel1, Tracks panel2) {
        panel2.insert(panel2.begin(), {0, panel1});
        return panel2;
    };
    const struct {
        int style, horiz, logs;  // horiz: 0 cms, 1 inches
        Tracks tracks;
    } cases[] = {
        // One panel of 16 cm, 8 divisions of 2 cm. 8 / 3 = 2.67 would round to 3 divisions and
        // put the third track at 12-18 cm, 8 / 5 = 1.6 to 2 and the fifth at 16-20 cm: rounded
        // down instead, to 2 and 1.
        {0, 0, 1, {{0, 16}}},
        {0, 0, 2, {{0, 8}, {8, 16}}},
        {0, 0, 3, {{0, 4}, {4, 8}, {8, 12}}},
        {0, 0, 4, {{0, 4}, {4, 8}, {8, 12}, {12, 16}}},
        {0, 0, 5, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}}},
        {0, 0, 6, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 12}}},
        {0, 0, 7, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 12}, {12, 14}}},
        {0, 0, 8, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 12}, {12, 14}, {14, 16}}},
        // One panel of 6 inches, 6 divisions: 6 / 4 = 1.5 rounds to 2 (8 inches), so 1; seven
        // and eight logs have less than a division each and share the panel.
        {0, 1, 1, {{0, 6}}},
        {0, 1, 2, {{0, 3}, {3, 6}}},
        {0, 1, 3, {{0, 2}, {2, 4}, {4, 6}}},
        {0, 1, 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {0, 1, 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {0, 1, 6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {0, 1, 7, shared(6, 7)},
        {0, 1, 8, shared(6, 8)},
        // Two panels in cm: panel 1 of 4 cm, panel 2 of 10 cm in 5 divisions; 5 / 2 = 2.5 rounds
        // to the even 2, 5 / 3 = 1.67 to 2 (12 cm), so 1.
        {1, 0, 1, {{0, 4}}},
        {1, 0, 2, two(4, {{0, 10}})},
        {1, 0, 3, two(4, {{0, 4}, {4, 8}})},
        {1, 0, 4, two(4, {{0, 2}, {2, 4}, {4, 6}})},
        {1, 0, 5, two(4, {{0, 2}, {2, 4}, {4, 6}, {6, 8}})},
        {1, 0, 6, two(4, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}})},
        {1, 0, 7, two(4, shared(10, 6))},
        {1, 0, 8, two(4, shared(10, 7))},
        // Two panels in inches: panel 1 of 2 inches, panel 2 of 4 inches in 4 divisions.
        {1, 1, 1, {{0, 2}}},
        {1, 1, 2, two(2, {{0, 4}})},
        {1, 1, 3, two(2, {{0, 2}, {2, 4}})},
        {1, 1, 4, two(2, {{0, 1}, {1, 2}, {2, 3}})},
        {1, 1, 5, two(2, {{0, 1}, {1, 2}, {2, 3}, {3, 4}})},
        {1, 1, 6, two(2, shared(4, 5))},
        {1, 1, 7, two(2, shared(4, 6))},
        {1, 1, 8, two(2, shared(4, 7))},
        // Twenty logs on 8 divisions: each its twentieth of the panel, none without a width.
        {0, 0, 20, shared(16, 20)},
        {0, 0, 0, {}},  // no plot log: no layout, no failure
    };
    for (const auto& c : cases) {
        ps.PrintStyle = qint16(c.style);
        file(0, 100, c.logs, 0, c.horiz);
        const std::string layout = (c.style == 0 ? "single panel, " : "two panels, ") +
                                   std::string(c.horiz == 0 ? "cms, " : "inches, ") +
                                   std::to_string(c.logs) + " logs";
        const Tracks t = tracks();
        ASSERT_EQ(t.size(), c.tracks.size()) << layout;
        for (int k = 1; k <= c.logs; ++k) {
            const bool panel1 = c.style == 0 || k == 1;
            EXPECT_EQ(ps.PlotLogPanel(k), panel1 ? 1 : 2) << layout << ", log " << k;
            const float width = float(Val(panel1 ? w.widthpanel1 : w.widthpanel2));
            const auto [left, right] = t[size_t(k - 1)];
            EXPECT_NEAR(left, c.tracks[size_t(k - 1)].first, 1e-5) << layout << ", log " << k;
            EXPECT_NEAR(right, c.tracks[size_t(k - 1)].second, 1e-5) << layout << ", log " << k;
            EXPECT_TRUE(left >= 0 && left < right && right <= width)
                << layout << ", log " << k << ": " << left << " to " << right << " on a panel "
                << width << " wide";
            EXPECT_EQ(ps.PlotLogFilter(k), "None");
            EXPECT_EQ(ps.PlotLogWrap(k), 1);
        }
    }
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
    // Six plot logs: 49 mm and six headings of 11 mm leave 155 mm of the 270 for the trace. At
    // 1:700 the range takes 8 divisions of 14 m, 160 mm; at 1:720 it takes 7 of 14.4 m, 140 mm.
    file(0, 100, 6);
    w.optprintpage = 1;
    optprintpage_Click(270);
    EXPECT_FLOAT_EQ(ps.PrintVertScale, 720);
    EXPECT_EQ(w.vertscale, "720");
    EXPECT_EQ(w.printendvalue, "100.8");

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
