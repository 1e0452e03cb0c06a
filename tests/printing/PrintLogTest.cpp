#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "PrintedRunFile.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "link/LinkScreen.h"
#include "platform/BinaryFile.h"
#include "platform/Canvas.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "printing/LogHeading.h"
#include "printing/PageNumbers.h"
#include "printing/PlotLogs.h"
#include "printing/PrintEntry.h"
#include "printing/PrintLog.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"
#include "support/PdfText.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

struct HeadingLayoutCase;

class PrintLogTest : public TarvikTest {
  protected:
    PrintState& ps = printState();
    PrintWindowModel& w = printWindow();

    void SetUp() override {
        TarvikTest::SetUp();
        AppState& app = appState();
        app.ProjectRoot = projectsRoot(root());
        app.Current_project = "Proj";
        QDir().mkpath(app.ProjectRoot + "Proj");
        ps.PrintFileName = app.ProjectRoot + "Proj/BH1_K101_01.trv";
        // The printed file, whose size and scans the full header shows.
        writePrintedRunFile(ps.PrintFileName);
        ps.PrintHole = "BH1";
        // 0 to 100 m every 10 cm; two logs.
        LoadedLogStore& store = loadedLogStore();
        store.ScanCount = 1001;
        for (int n = 1; n <= 1001; ++n) {
            store.setLogData(1, 1, n, float(n - 1) * 0.1f);
            store.setLogData(2, 2, n, float(n % 100));
            store.setLogData(2, 3, n, float((n * 7) % 50));
        }
        ps.PrintRangeStart = 0;
        ps.PrintRangeEnd = 100;
        ps.PrintVertUnits = PrintUnits::Cms;
        ps.PrintHorizUnits = PrintUnits::Cms;
        ps.PrintVertScale = 200;
        ps.PrintPanelWidth1 = 16;
        ps.PrintMajorHorizDivn = 2, ps.PrintMinorHorizDivn = 0.4f;
        ps.PrintMajorVertDivn = 2, ps.PrintMinorVertDivn = 0.4f;
        ps.PrintVertAnnotation = 1;
        ps.PrintGridStyle = 1;
        ps.PrintFineGrid = true;
        ps.PrintPageNumbers = true;
        setLineColours();
        ps.PlotLogCount = 2;
        const char* names[] = {"Gamma", "Resistivity"};
        for (int i = 1; i <= 2; ++i) {
            ps.PlotLogName(i) = names[i - 1];
            ps.PlotLogUnits(i) = i == 1 ? "API" : "counts/sec";
            ps.PlotLogChannel(i) = qint16(i);
            ps.PlotLogCalibrated(i) = true;
            ps.PlotLogOffset(i) = "0";
            ps.PlotLogLeft(i) = float(8 * (i - 1));
            ps.PlotLogRight(i) = float(8 * i);
            ps.PlotLogLHS(i) = 0;
            ps.PlotLogRHS(i) = 100;
            ps.PlotLogStyle(i) = 1;
            ps.PlotLogWidth(i) = i;
            ps.PlotLogColour(i) = i;
            ps.PlotLogWrap(i) = 1;
            ps.PlotLogFilter(i) = "None";
        }
        w.optsmallheader = 1;
    }
    // Plot log i named "L<i>", black and solid on the track from left to right (horizontal
    // units), scaled from lhs to rhs.
    void headingLog(int i, const QString& units, float left, float right, float lhs, float rhs) {
        ps.PlotLogName(i) = QString("L%1").arg(i);
        ps.PlotLogUnits(i) = units;
        ps.PlotLogChannel(i) = 1;
        ps.PlotLogOffset(i) = "0";
        ps.PlotLogLeft(i) = left, ps.PlotLogRight(i) = right;
        ps.PlotLogLHS(i) = lhs, ps.PlotLogRHS(i) = rhs;
        ps.PlotLogStyle(i) = 1, ps.PlotLogWidth(i) = 1, ps.PlotLogColour(i) = 1;
        ps.PlotLogWrap(i) = 1, ps.PlotLogFilter(i) = "None";
    }
    // The loaded run file a merged file of logs `names`, the j-th from run `runs[j - 1]` and
    // channel j + 1 (after the speed); with no runs, a file of one run (its logs as they are).
    static void mergedFile(const QStringList& names, const QStringList& runs) {
        RunFileRecords& r = runFileRecords();
        r.HoleHeaderRec.HoleID = "BH1";
        r.HoleHeaderRec.FileKind =
            runFileKindField(runs.isEmpty() ? RunFileKind::Original : RunFileKind::Merged);
        r.HistoryRec.EntryCount = qint16(runs.size());
        if (runs.isEmpty()) return;
        LoadedLogStore& store = loadedLogStore();
        store.ChanCount = qint16(names.size() + 2);
        store.ChanName(1) = "Speed";
        for (qsizetype j = 1; j <= names.size(); ++j) {
            store.ChanName(size_t(j + 1)) = names[j - 1];
            if (j <= runs.size())
                r.HistoryRec.Entries[size_t(j - 1)].EntryText =
                    "MERGE  " + names[j - 1] + " BH1_" + runs[j - 1];
        }
    }
    // The print window's grid for a layout and its logs on their tracks; the logs' whole names.
    QStringList layOut(const HeadingLayoutCase& l);
    // The texts of plot log i's heading among a page's: its name, units, left value and right
    // value, which each heading writes in turn after the header (whose names line may show the
    // name alone on a line of its own).
    static std::vector<DrawCall> headingTexts(const std::vector<DrawCall>& page, int i) {
        const auto last = std::find_if(page.rbegin(), page.rend(), [&](const DrawCall& c) {
            return c.text == QString("L%1").arg(i);
        });
        const auto at = last == page.rend() ? page.end() : std::prev(last.base());
        EXPECT_TRUE(at != page.end() && page.end() - at >= 4) << i;
        if (at == page.end() || page.end() - at < 4) return {};
        return std::vector<DrawCall>(at, at + 4);
    }
    // The test printer at 10 pixels per mm.
    std::shared_ptr<TestPrinterRecord> testPrinter(int colorMode = 2) {
        TestPrinterSetup wanted;
        wanted.dpiX = wanted.dpiY = 254;
        wanted.ColorMode = colorMode;
        return installTestPrinter(wanted);
    }
    static std::vector<DrawCall> texts(const TestPrinterRecord& r, const QString& page) {
        std::vector<DrawCall> found;
        for (const DrawCall& c : r.drawing->calls("TextOut"))
            if (c.surface == page) found.push_back(c);
        return found;
    }
    static const DrawCall* text(const TestPrinterRecord& r, const QString& t) {
        for (const DrawCall& c : r.drawing->calls())
            if (c.op == "TextOut" && c.text == t) return &c;
        return nullptr;
    }
    static int widthOf(const DrawCall& c) {
        Canvas measure(0, 0);
        measure.SelectObject(c.font);
        return measure.GetTextExtentPoint32(c.text).cx;
    }
    // The hole's lithology file holding the formations (top, bottom) named "Sand", its column
    // 2 cm wide on the print of 0 to 100 m.
    void printLithology(const std::vector<std::pair<float, float>>& formations) {
        appState().ProgramMode = ProgramMode::Print;
        QFile lith(appState().ProjectRoot + "Proj/BH1_lithology.trv");
        ASSERT_TRUE(lith.open(QIODevice::WriteOnly));
        for (auto [top, bottom] : formations) {
            QByteArray rec(100, ' ');
            memcpy(rec.data(), &top, 4);
            memcpy(rec.data() + 4, &bottom, 4);
            rec.replace(8, 4, "Sand");
            lith.write(rec);
        }
        lith.close();
        w.optlithology = 1;
        w.lithologywidth = "2";
        w.printstartvalue = "0";
        w.printendvalue = "100";
    }
    // The y of the first heading: the first move of page 1 below everything the header drew.
    static int firstHeadingY(const TestPrinterRecord& r) {
        int lowest = -1;
        for (const DrawCall& c : r.drawing->calls()) {
            if (c.surface != "page1" || c.args.size() < 2) continue;
            if (c.op == "MoveToEx" && lowest >= 0 && c.args[1] > lowest) return c.args[1];
            const int bottom = c.op == "StretchDIBits" ? c.args[1] + c.args[3] : c.args[1];
            lowest = std::max(lowest, bottom);
        }
        return -1;
    }
};

}  // namespace

TEST_F(PrintLogTest, TheHeadingsStandBelowTheHeaderItsGapAndTenMillimetres) {
    struct Case {
        int printPage, smallHeader, headingY;
    };
    for (const Case& c : {Case{1, 0, 390}, Case{0, 1, 440}, Case{0, 0, 1810}}) {
        auto record = testPrinter();
        w.optprintpage = c.printPage;
        w.optsmallheader = c.smallHeader;
        ASSERT_TRUE(printlog_1());
        EXPECT_EQ(firstHeadingY(*record), c.headingY) << c.printPage << c.smallHeader;
    }
    // Names wider than 107 mm in 12-point bold make the full header 5 mm taller.
    ps.PlotLogName(1) = "NATURAL GAMMA RAY COUNT RATE";
    ps.PlotLogName(2) = "SHORT NORMAL RESISTIVITY";
    auto record = testPrinter();
    ASSERT_TRUE(printlog_1());
    EXPECT_EQ(ps.HeaderExtraHeight, 5.0f);
    EXPECT_EQ(firstHeadingY(*record), 1860);
}

TEST_F(PrintLogTest, ASmallHeaderOfManyLinesOfNamesKeepsItsHeadingsBelowItsFrame) {
    // A merged file's names with their runs soon fill three lines and more of the small header,
    // each 5 mm more of its frame: the headings follow it down, 10 mm below its foot as below a
    // frame of one line (the frame's top and the gap below it are alike: 5 mm on the compressed
    // page, 10 mm else), and the first heading's name stands clear of the frame (10 pixels a
    // millimetre).
    struct Case {
        int printPage;  // the compressed page: frame from 5 mm, gap 5; else from 10 mm, gap 10
        int logs;
        float extra;  // the frame's height past 24 mm
    };
    for (const Case& c : {Case{0, 2, 0}, Case{0, 4, 5}, Case{0, 8, 10}, Case{0, 14, 20},
                          Case{1, 2, 0}, Case{1, 8, 10}}) {
        ps.PlotLogCount = qint16(c.logs);
        for (int i = 1; i <= c.logs; ++i) {
            headingLog(i, "API", 0, 16, 0, 100);
            ps.PlotLogName(i) = QString("GAMMA %1 (GAM_0%1)").arg(i);
        }
        w.optprintpage = c.printPage;
        auto record = testPrinter();
        ASSERT_TRUE(printlog_1());
        const std::string name = std::to_string(c.printPage) + ", " + std::to_string(c.logs);
        ASSERT_EQ(ps.HeaderExtraHeight, c.extra) << name;
        const int top = c.printPage == 1 ? 50 : 100;
        const int foot = top + 240 + int(10 * c.extra);
        EXPECT_TRUE(record->drawing->lines("page1").contains(QString("LineTo(1900, %1)").arg(foot)))
            << name;
        EXPECT_EQ(firstHeadingY(*record), foot + 100) << name;
        // The first heading's name (the header writes the names in lines of several).
        const std::vector<DrawCall> page1 = texts(*record, "page1");
        const auto first = std::find_if(page1.begin(), page1.end(), [](const DrawCall& t) {
            return t.text == "GAMMA 1 (GAM_01)";
        });
        ASSERT_TRUE(first != page1.end()) << name;
        EXPECT_GT(first->args[1], foot + 20) << name;
    }
}

// The log is as long on the paper as its range at the vertical scale: 1:200 puts 50 m on 25 cm,
// 8 feet to the inch puts 80 ft on 10 inches (254 mm), 500 seconds to the centimetre puts 12,500 s
// on 25 cm. The panel's lines run that long, and the last page ends where it does.
TEST_F(PrintLogTest, TheLogIsAsLongOnThePaperAsItsRangeAtTheScale) {
    struct Case {
        PrintUnits units;
        float scale, end, majorDivision;
        int panelPixels;
    };
    for (const Case& c :
         {Case{PrintUnits::Cms, 200, 50, 2, 2500}, Case{PrintUnits::Inches, 8, 80, 1, 2540},
          Case{PrintUnits::Seconds, 500, 12500, 2, 2500}}) {
        const std::string units = printUnitsText(c.units).toStdString();
        ps.PrintVertUnits = c.units;
        ps.PrintVertScale = c.scale;
        ps.PrintRangeEnd = c.end;
        ps.PrintMajorVertDivn = c.majorDivision;
        ps.PrintMinorVertDivn = c.majorDivision / 5;
        auto record = testPrinter();
        ASSERT_TRUE(printlog_1()) << units;
        // The longest line down the page: the panel's edges and its grid's lines from the
        // panel's top to its foot.
        int longest = 0, top = 0;
        const QStringList lines = record->drawing->lines("page1");
        const QRegularExpression point("\\((-?\\d+), (-?\\d+)\\)");
        for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
            const auto from = point.match(lines[k]), to = point.match(lines[k + 1]);
            if (!lines[k].startsWith("MoveToEx") || !lines[k + 1].startsWith("LineTo") ||
                from.captured(1) != to.captured(1))
                continue;
            const int y1 = from.captured(2).toInt(), y2 = to.captured(2).toInt();
            if (y2 - y1 > longest) longest = y2 - y1, top = y1;
        }
        EXPECT_EQ(longest, c.panelPixels) << units;
        // The small header's strip, its gap and the two headings 11 mm apart: the panel's top
        // 66 mm down.
        EXPECT_EQ(top, 660) << units;
        // The strip runs on to a second page, which ends the printout.
        EXPECT_EQ(record->calls.count("StartPage"), 2) << units;
    }
}

TEST_F(PrintLogTest, ALogOfExactlyTheLongestPrintoutIsMeasuredAsNoLonger) {
    // Ranges at decimal scales (1:n, centimetres) whose exact length is the longest printout, and
    // one a few millimetres longer.
    struct Case {
        float scale, end;
        bool longer;
    };
    for (const Case& c : {Case{18.9f, 18900, false}, Case{35, 35000, false}, Case{0.7f, 700, false},
                          Case{18.9f, 18900.1f, true}}) {
        ps.PrintVertUnits = PrintUnits::Cms;
        ps.PrintVertScale = c.scale;
        ps.PrintRangeStart = 0;
        ps.PrintRangeEnd = c.end;
        if (!c.longer) {
            EXPECT_EQ(printedLengthMm(), kMostPrintedMm) << c.scale;
        }
        EXPECT_EQ(printedLengthMm() > kMostPrintedMm, c.longer) << c.scale << " " << c.end;
    }
}

TEST_F(PrintLogTest, HeadingsShowNameUnitsAndEndValuesInTheShortNumberForm) {
    ps.PlotLogLHS(1) = 0.5f;
    ps.PlotLogRHS(1) = -2;
    ps.PlotLogRHS(2) = 100;
    auto record = testPrinter();
    ASSERT_TRUE(printlog_1());
    EXPECT_EQ(record->calls,
              QStringList({"CreateDC", "StartDoc Tarvik - BH1_K101_01", "StartPage", "EndPage",
                           "StartPage", "EndPage", "EndDoc", "DeleteDC"}));
    for (const char* t :
         {" .5", "-2", " 100", "CPS", "API", "Gamma", "Resistivity", "Depth", "(m)"})
        EXPECT_TRUE(text(*record, t)) << t;
    // "Page 1" ends 2 mm inside the page's right edge; the file's name starts 2 mm in.
    const DrawCall* page1 = text(*record, "Page 1");
    ASSERT_TRUE(page1);
    EXPECT_EQ(page1->surface, "page1");
    EXPECT_EQ(page1->args[0] + widthOf(*page1), 1980);
    EXPECT_EQ(page1->args[1], 2840);
    const DrawCall* name = text(*record, "BH1_K101_01");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->args[0], 20);
}

TEST_F(PrintLogTest, ANarrowHeadingTakesASmallerTypeThenMoreLinesAndKeepsEveryTextWhole) {
    // Headings on tracks of 6, 2 and 0.8 cm: the units always shown whole (they were left out
    // wherever they would touch a value), between the values in one line in the largest type
    // that holds all three a blank apart, down to 6 points; else the values in one line and the
    // units centred below them; else each on a line of its own (the values ran together at 4
    // points: "-32768" and "32767" on a 0.8 cm track). Type heights at 254 dpi: 35 pixels for
    // 10 points, 28 for 8, 25 for 7, 21 for 6.
    struct Case {
        const char* units;
        float left, right, lhs, rhs;
        int lines, height;
    } logs[] = {
        {"counts/sec", 0, 2, 0, 200, 1, 35},      {"mA", 2, 4, 1, 250, 1, 35},
        {"Ohm-m", 6, 8, 3, 1000, 1, 25},          {"counts/sec", 10, 16, 5, 200, 1, 35},
        {"mV", 0, 2, -32768, 32767, 1, 21},       {"mV", 2, 4, 0, 100000, 1, 28},
        {"mV", 4, 6, -200000, 0, 1, 28},          {"mV", 6, 8, -5, 5, 1, 35},
        {"mV", 8, 10, -327680, 327670, 2, 25},    {"mV", 10, 12, -3276800, 3276700, 2, 21},
        {"mV", 12, 14, -1234.5f, 1234.5f, 1, 21}, {"mV", 14, 16, -1000, 10000, 1, 21},
        {"mV", 0, 0.8f, -32768, 32767, 3, 21},    {"g/cc", 0.8f, 1.6f, 0, 3, 2, 35},
    };
    const int n = int(std::size(logs));
    ps.PlotLogCount = qint16(n);
    for (int i = 1; i <= n; ++i) {
        const Case& l = logs[i - 1];
        headingLog(i, l.units, l.left, l.right, l.lhs, l.rhs);
    }
    auto record = testPrinter();
    ASSERT_TRUE(printlog_1());
    const std::vector<DrawCall> page = texts(*record, "page1");
    for (int i = 1; i <= n; ++i) {
        const Case& l = logs[i - 1];
        const std::vector<DrawCall> heading = headingTexts(page, i);
        ASSERT_EQ(heading.size(), 4u) << i;
        const DrawCall &units = heading[1], &lhs = heading[2], &rhs = heading[3];
        EXPECT_EQ(units.text, l.units == QString("counts/sec") ? "CPS" : l.units) << i;
        EXPECT_EQ(lhs.text, Str(l.lhs)) << i;
        EXPECT_EQ(rhs.text, Str(l.rhs)) << i;
        for (const DrawCall* t : {&units, &lhs, &rhs})
            EXPECT_EQ(t->font.lf.lfHeight, -l.height) << i << " " << t->text.toStdString();
        // A short name keeps the heading's own type whatever its values take.
        EXPECT_EQ(heading[0].font.lf.lfHeight, -35) << i;
        const int lines = rhs.args[1] > lhs.args[1] ? 3 : units.args[1] > lhs.args[1] ? 2 : 1;
        EXPECT_EQ(lines, l.lines) << i;
        // The left value from the track's left end, the right value ending a millimetre short
        // of its right end (10 pixels a millimetre, a pixel's rounding either way).
        const int x1 = lhs.args[0], x2 = x1 + int(std::lround(100 * (l.right - l.left)));
        EXPECT_NEAR(rhs.args[0] + widthOf(rhs), x2 - 10, 1) << i;
        // One line: the left value, a blank's width at least, the units, a blank, the right
        // value. More: the units centred below the values' line.
        DrawCall blank = lhs;
        blank.text = " ";
        const int gap = widthOf(blank);
        if (lines == 1) {
            EXPECT_LE(lhs.args[0] + widthOf(lhs) + gap, units.args[0] + 1) << i;
            EXPECT_LE(units.args[0] + widthOf(units) + gap, rhs.args[0] + 1) << i;
        } else {
            EXPECT_NEAR(units.args[0] + widthOf(units) / 2.0, (x1 + x2) / 2.0, 1) << i;
            EXPECT_GE(units.args[1], rhs.args[1] + l.height) << i;
        }
        if (lines < 3) {
            EXPECT_LE(lhs.args[0] + widthOf(lhs) + gap, rhs.args[0] + 1) << i;
        }
    }
}

TEST_F(PrintLogTest, AHeadingsScaleTicksStandEveryMinorDivisionAndNoneBeyondItsEnd) {
    // Seven logs sharing a 10 cm panel: 14.29 mm tracks, 3.57 minor divisions of 4 mm. The
    // ticks stand at 0, 4, 8 and 12 mm; 16 mm would lie past the line's end. A 16 mm track, four
    // whole divisions, has its fifth tick on its end.
    ps.PlotLogCount = 1;
    ps.PrintMinorHorizDivn = 0.4f;
    for (auto [right, expected] : {std::pair{1.0f / 0.7f, 4}, std::pair{1.6f, 5}}) {
        ps.PlotLogLeft(1) = 0;
        ps.PlotLogRight(1) = right;
        auto record = testPrinter();
        ASSERT_TRUE(printlog_1());
        const int y = firstHeadingY(*record);
        // The ticks: 1 mm upright lines centred on the heading's line.
        std::vector<int> ticks;
        const auto calls = record->drawing->calls();
        for (size_t k = 1; k < calls.size(); ++k)
            if (calls[k].op == "LineTo" && calls[k - 1].op == "MoveToEx" &&
                calls[k].surface == "page1" && calls[k - 1].args[1] == y - 5 &&
                calls[k].args[1] == y + 5 && calls[k].args[0] == calls[k - 1].args[0])
                ticks.push_back(calls[k].args[0]);
        ASSERT_EQ(int(ticks.size()), expected) << right;
        for (int x : ticks) EXPECT_LE(x - ticks.front(), int(right * 100 + 0.5)) << right;
    }
}

TEST_F(PrintLogTest, OnAMonochromePrinterTheLithologyBoxesAreGrey) {
    printLithology({{10.0f, 20.0f}, {20.0f, 30.0f}});
    auto record = testPrinter(1);
    ASSERT_TRUE(printlog_1());
    std::vector<COLORREF> fills;
    for (const DrawCall& c : record->drawing->calls("FillRect"))
        if (c.surface == "page1") fills.push_back(c.colours.at(0));
    EXPECT_EQ(fills, std::vector<COLORREF>({RGB(230, 230, 230), RGB(200, 200, 200)}));
}

TEST_F(PrintLogTest, AFormationIsBoxedAsEnteredWithinTheRangeAndNoneWithoutADepth) {
    // The range is 0 to 100 m at 1:200, the panel's top at 66 mm (10 pixels a millimetre), over
    // two pages. A formation entered from its bottom up (40 to 35 m) is boxed between its depths
    // as entered; one turning back from a depth no page holds (a damaged file) is boxed within
    // the range; one with a depth that is no number is left out, box and name.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    printLithology({{4e36f, 10.0f},
                    {1e15f, 20.0f},
                    {50.0f, -9e20f},
                    {40.0f, 35.0f},
                    {nan, 60.0f},
                    {20.0f, 30.0f},
                    {70.0f, nan}});
    auto record = testPrinter();
    ASSERT_TRUE(printlog_1());
    std::map<QString, std::vector<std::pair<int, int>>> rows;
    for (const DrawCall& c : record->drawing->calls("FillRect")) {
        const int shift = c.surface == "page2" ? 2870 : 0;
        rows[c.surface].push_back({c.args[1] + shift, c.args[3] + shift});
    }
    const std::vector<std::pair<int, int>> expected = {
        {5660, 1160}, {5660, 1660}, {3160, 660}, {2660, 2410}, {1660, 2160}};
    EXPECT_EQ(rows["page1"], expected);
    EXPECT_EQ(rows["page2"], expected);
    int names = 0;
    for (const DrawCall& c : record->drawing->calls("TextOut")) names += c.text == "Sand" ? 1 : 0;
    EXPECT_EQ(names, 10);
}

TEST_F(PrintLogTest, APrinterThatCannotStartOrRefusesAPageIsReportedNeverPrinted) {
    TestPrinterSetup wanted;
    wanted.failCreateDC = true;
    installTestPrinter(wanted);
    msgbox.expect(vbOK, "Problem setting up print image using current Windows driver");
    EXPECT_FALSE(printlog_1());
    EXPECT_EQ(msgbox.last().title, "Printer access error");

    wanted.failCreateDC = false;
    wanted.failEndPage = true;
    auto record = installTestPrinter(wanted);
    msgbox.expect(vbOK, "refused page 1");
    EXPECT_FALSE(printlog_1());
    EXPECT_FALSE(record->calls.contains("EndDoc"));
}

TEST_F(PrintLogTest, APdfFileThatCannotBeWrittenIsNamedAndNothingIsReportedPrinted) {
    // A file stands where the printouts folder should be.
    QFile blocker(root() + "/Printouts");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString pdf = QDir::toNativeSeparators(root() + "/Printouts/Tarvik - BH1_K101_01.pdf");
    msgbox.expect(vbOK, "The log was not printed: " + pdf + " could not be written.");
    EXPECT_FALSE(printlog_1());
    ASSERT_FALSE(msgbox.shown().empty());
    EXPECT_EQ(msgbox.last().title, "Printer access error");
}

TEST_F(PrintLogTest, ThePdfPrinterWritesTheStripOnTwoPagesReadBackWhereItWasDrawn) {
    ASSERT_EQ(currentPrinter().DeviceName, "PDF file");
    ASSERT_TRUE(printlog_1());
    const QString pdf = root() + "/Printouts/Tarvik - BH1_K101_01.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(linkScreen().StatusText, "Log printed to " + QDir::toNativeSeparators(pdf));
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Title"), "Tarvik - BH1_K101_01");
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Pages"), "2");
    const auto words = testing_support::pdfWords(pdf);
    auto pageOf = [&](const QString& t) {
        const auto found = testing_support::pdfWordsNamed(words, t);
        return found.size() == 1 ? found[0].page : -1;
    };
    EXPECT_EQ(pageOf("0.00"), 1);
    EXPECT_EQ(pageOf("40.00"), 1);
    EXPECT_EQ(pageOf("48.00"), 2);
    EXPECT_EQ(pageOf("100.00"), 2);
    // "0.00" stands on the panel's top edge, 44 + 22 mm down the page (5 mm margin), its right
    // edge 3 mm left of the panel.
    const auto zero = testing_support::pdfWordsNamed(words, "0.00");
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_NEAR((zero[0].yMin + zero[0].yMax) / 2, 5 + 66, 0.5);
    const auto page = testing_support::pdfWordsNamed(words, "Page");
    ASSERT_EQ(page.size(), 2u);
    const QString folder = artefactFolder();
    QFile::remove(folder + "/print_log_single_panel.pdf");
    QFile::copy(pdf, folder + "/print_log_single_panel.pdf");
    EXPECT_TRUE(
        testing_support::pdfPageToPng(pdf, 1, 60, folder + "/print_log_single_panel_page1.png"));
}

TEST_F(PrintLogTest, AHeaderAndHeadingsThatRunPastTheFirstPageGoOnOnTheNext) {
    w.optsmallheader = 0;
    // Two logs: the full header fits on page 1, and page 2 repeats none of it.
    auto record = testPrinter();
    ASSERT_TRUE(printlog_1());
    for (const DrawCall& c : record->drawing->calls("TextOut"))
        EXPECT_FALSE(c.surface == "page2" && c.text == "Comments");

    // Twenty logs whose names take five lines (four past the first, 20 mm): the frame reaches
    // 335 mm, past the 287 mm page.
    ps.PlotLogCount = 20;
    for (int i = 1; i <= 20; ++i) {
        ps.PlotLogName(i) = QString("RESISTIVITY %1").arg(i);
        ps.PlotLogChannel(i) = 2;
        ps.PlotLogLeft(i) = 0;
        ps.PlotLogRight(i) = 8;
        ps.PlotLogRHS(i) = 100;
        ps.PlotLogStyle(i) = ps.PlotLogWidth(i) = ps.PlotLogColour(i) = ps.PlotLogWrap(i) = 1;
        ps.PlotLogFilter(i) = "None";
    }
    record = testPrinter();
    ASSERT_TRUE(printlog_1());
    ASSERT_EQ(ps.HeaderExtraHeight, 20.0f);
    const QStringList page2 = record->drawing->lines("page2");
    // The frame's foot at 335 - 287 = 48 mm on page 2; the comments above it.
    EXPECT_TRUE(page2.contains("LineTo(1900, 480)"));
    EXPECT_TRUE(page2.contains("LineTo(100, 480)"));
    bool comments = false, firstHeading = false;
    for (const DrawCall& c : record->drawing->calls("TextOut")) {
        if (c.surface != "page2") continue;
        comments = comments || c.text == "Comments";
        // The first heading's line 10 mm below the header and its 10 mm gap: at 345 - 287 =
        // 58 mm, its name just above it.
        firstHeading =
            firstHeading || (c.text == "RESISTIVITY 1" && c.args[1] < 570 && c.args[1] > 510);
    }
    EXPECT_TRUE(comments);
    EXPECT_TRUE(firstHeading);
}

TEST_F(PrintLogTest, NoHeadingIsSplitBetweenPagesAndTheHeadingsStandTogether) {
    // The full header grows 8 mm a log and the headings 11 mm a log (two panels: the larger
    // stack), so from a few logs on the headings reach the foot of the 287 mm page. Each text
    // of the printout, headings and track captions included, lies wholly on a page or wholly off
    // it; a page that shows a heading shows all of it, and all the headings stand on the page of
    // the track captions, never some at the foot of one sheet and the rest on the next.
    w.optsmallheader = 0;
    ps.PrintRangeEnd = 20;  // 100 mm of log
    int moved = 0;
    for (int style : {0, 1})
        for (int N = 1; N <= 15; ++N) {
            const std::string layout =
                (style == 0 ? "one panel, " : "two panels, ") + std::to_string(N) + " logs";
            ps.PrintStyle = qint16(style);
            ps.PrintPanelWidth1 = style == 0 ? 16 : 4;
            ps.PrintPanelWidth2 = 10;
            ps.PlotLogCount = qint16(N);
            for (int i = 1; i <= N; ++i) {
                ps.PlotLogName(i) = QString("Trace %1").arg(i);
                ps.PlotLogUnits(i) = "API";
                ps.PlotLogChannel(i) = 2;
                ps.PlotLogCalibrated(i) = true;
                ps.PlotLogOffset(i) = "0";
                ps.PlotLogPanel(i) = qint16(style == 0 || i == 1 ? 1 : 2);
                ps.PlotLogLeft(i) = 0, ps.PlotLogRight(i) = style == 0 || i == 1 ? 4 : 10;
                ps.PlotLogLHS(i) = 0, ps.PlotLogRHS(i) = 100;
                ps.PlotLogStyle(i) = ps.PlotLogWidth(i) = ps.PlotLogColour(i) = 1;
                ps.PlotLogWrap(i) = 1, ps.PlotLogFilter(i) = "None";
            }
            auto record = testPrinter();
            ASSERT_TRUE(style == 0 ? printlog_1() : printlog_2()) << layout;
            std::map<QString, int> wholeOnPages;
            std::map<QString, int> unitsOnPage;  // each heading's units, "API"
            QString captionPage;
            const std::vector<DrawCall> written = record->drawing->calls("TextOut");
            const DrawCall* lastHeading = nullptr;
            for (const DrawCall& c : written) {
                // The depth values along the grid are no headings.
                if (QRegularExpression("^\\d+\\.\\d\\d$").match(c.text).hasMatch()) continue;
                Canvas measure(0, 0);
                measure.SelectObject(c.font);
                const int top = c.args[1], bottom = top + measure.GetTextExtentPoint32(c.text).cy;
                EXPECT_FALSE((top < 2870 && bottom > 2870) || (top < 0 && bottom > 0))
                    << layout << ": \"" << c.text.toStdString() << "\" on "
                    << c.surface.toStdString() << " from " << top << " to " << bottom;
                if (top >= 0 && bottom <= 2870) {
                    ++wholeOnPages[c.text];
                    if (c.text == "API") ++unitsOnPage[c.surface];
                    if (c.text == "Depth") captionPage = c.surface;
                    // The header's log table names the logs first; the heading comes after.
                    if (c.text == QString("Trace %1").arg(N)) lastHeading = &c;
                }
            }
            for (const char* t : {"Depth", "(m)"}) EXPECT_EQ(wholeOnPages[t], 1) << layout << t;
            EXPECT_EQ(unitsOnPage, (std::map<QString, int>{{captionPage, N}})) << layout;
            ASSERT_TRUE(lastHeading) << layout;
            moved += lastHeading->surface != "page1" ? 1 : 0;
        }
    // Some layouts had their last headings moved to the next page.
    EXPECT_GT(moved, 0);
}

namespace {

// A rectangle of device pixels, right and bottom outside it.
struct PixelBox {
    int left, top, right, bottom;
    bool meets(const PixelBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

PixelBox textBox(const DrawCall& c) {
    Canvas measure(0, 0);
    measure.SelectObject(c.font);
    const SIZE size = measure.GetTextExtentPoint32(c.text);
    return {c.args[0], c.args[1], c.args[0] + size.cx, c.args[1] + size.cy};
}

// What one page of a printout draws above its panels and below the header's foot (pixels): the
// headings' texts and their lines (sample lines and ticks) as the pixels they cover, and the
// panels' top (the top of the first upright line longer than 2 cm; the page's foot line where the
// panels do not start on the page).
struct HeadingBlock {
    std::vector<std::pair<QString, PixelBox>> texts;
    std::vector<PixelBox> lines;
    int panelTop = 0;
};
HeadingBlock headingBlock(const TestPrinterRecord& r, const QString& page, int headerFoot) {
    HeadingBlock b;
    b.panelTop = 2830;
    const std::vector<DrawCall> calls = r.drawing->calls();
    int x = 0, y = 0;
    for (const DrawCall& c : calls) {
        if (c.surface != page) continue;
        if (c.op == "LineTo" && c.args[0] == x && c.args[1] - y > 200 && y >= 0)
            b.panelTop = std::min(b.panelTop, y);
        if (c.op == "MoveToEx" || c.op == "LineTo") x = c.args[0], y = c.args[1];
    }
    const QRegularExpression depthValue("^\\d+\\.\\d\\d$");
    for (const DrawCall& c : calls) {
        if (c.surface != page) continue;
        if (c.op == "TextOut" && !c.text.isEmpty() && c.args[1] > headerFoot &&
            c.args[1] < b.panelTop && !depthValue.match(c.text).hasMatch())
            b.texts.push_back({c.text, textBox(c)});
        if (c.op == "LineTo" && std::min(y, c.args[1]) > headerFoot &&
            std::max(y, c.args[1]) < b.panelTop) {
            // The pen's pixels about its line.
            const int half = std::max(1, c.pen.width) / 2;
            b.lines.push_back({std::min(x, c.args[0]) - half, std::min(y, c.args[1]) - half,
                               std::max(x, c.args[0]) + half + 1,
                               std::max(y, c.args[1]) + half + 1});
        }
        if (c.op == "MoveToEx" || c.op == "LineTo") x = c.args[0], y = c.args[1];
    }
    return b;
}

// The texts page 1 wrote for the headings, in order (each log's name, units, left and right
// value): those written last before the track captions.
std::vector<DrawCall> headingCalls(const TestPrinterRecord& r, int logs) {
    std::vector<DrawCall> page1;
    for (const DrawCall& c : r.drawing->calls("TextOut"))
        if (c.surface == "page1") page1.push_back(c);
    const auto caption = std::find_if(page1.begin(), page1.end(), [](const DrawCall& c) {
        return c.font.lf.lfWeight == 700 && (c.text == "Depth" || c.text == "Time");
    });
    if (caption - page1.begin() < 4 * logs) return {};
    return std::vector<DrawCall>(caption - 4 * logs, caption);
}

// Whether `shown` shows the log named `whole`: the whole name, or a cut of it: its beginning
// alone, its name's beginning with its run whole ("GA (GAM_02)"), or its beginning and its end
// with the mark of a cut between them.
bool showsName(const QString& shown, const QString& whole) {
    if (shown.isEmpty()) return false;
    const qsizetype cut = shown.indexOf(QChar(0x2026));
    if (cut >= 0)
        return whole.startsWith(shown.left(cut)) && whole.endsWith(shown.mid(cut + 1)) &&
               whole.size() > shown.size() - 1;
    if (whole.startsWith(shown)) return true;
    const qsizetype run = shown.indexOf(" (");
    return run > 0 && whole.startsWith(shown.left(run)) && whole.endsWith(shown.mid(run));
}

}  // namespace

namespace {

// Logs to head: names, units and scale ends (taken in turn), and a merged file's runs.
struct HeadedLogs {
    const char* what;
    QStringList names, units;
    std::vector<std::pair<float, float>> ends;
    QStringList runs;  // each log's run; none: a file of one run
};
const HeadedLogs& mixedLogs() {
    static const HeadedLogs l{"logs",
                              {"LF QUADRATURE", "Gamma", "RESISTIVITY", "HF IN-PHASE", "Density",
                               "SP", "NEUTRON POROSITY", "Temperature", "Current"},
                              {"mV", "API", "Ohm-m", "counts/sec"},
                              {{-100, 100}, {0, 150}, {-32768, 32767}, {0.5f, -2}},
                              {}};
    return l;
}
// An ELK run's eight logs as recorded (four in counts) and the tool current.
const HeadedLogs& elkLogs() {
    static const HeadedLogs l{
        "ELK logs",
        {"LF IN-PHASE", "LF QUADRATURE", "HF IN-PHASE", "HF QUADRATURE", "LF QUAD. COMPONENT",
         "HF QUAD. COMPONENT", "RESISTIVITY", "LOG PERMEABILITY", "CURRENT"},
        {"counts/sec", "counts/sec", "counts/sec", "counts/sec", "mV", "mV", "ohm-m", "log(m2)",
         "mA"},
        {{-32768, 32767},
         {-32768, 32767},
         {-32768, 32767},
         {-32768, 32767},
         {-5, 5},
         {-5, 5},
         {0, 1000},
         {-20, -10},
         {0, 140}},
        {}};
    return l;
}
// GAMMA and DENSITY of three runs merged into one file.
const HeadedLogs& mergedLogs() {
    static const HeadedLogs l{"merged logs",
                              {"GAMMA", "DENSITY", "GAMMA", "DENSITY", "GAMMA", "DENSITY"},
                              {"API", "g/cc"},
                              {{0, 150}, {1.5f, 3}},
                              {"GAM_01", "GAM_01", "GAM_02", "GAM_02", "GAM_03", "GAM_03"}};
    return l;
}
// The twenty sensors of a mode of a tool of two modes of twenty.
const HeadedLogs& sensorLogs() {
    static const HeadedLogs l = [] {
        HeadedLogs s{"sensors", {}, {"g/cc"}, {{0, 3}, {1.25f, 2.75f}}, {}};
        for (int k = 1; k <= 20; ++k) s.names << QString("NEAR DENSITY %1").arg(k);
        return s;
    }();
    return l;
}

// A printout's layout of `count` of the logs.
struct HeadingLayoutCase {
    const HeadedLogs* logs;
    bool twoPanels;
    PrintUnits units;
    int count;
    bool shared = false;  // each panel's logs across the whole panel
    float narrow = 0;     // a panel 1 this wide (cm), its logs across it; 0: the default panels
    std::string name() const {
        return std::string(twoPanels ? "two panels, " : "one panel, ") +
               printUnitsText(units).toStdString() + ", " + std::to_string(count) + " " +
               logs->what + (shared ? " sharing" : "") + (narrow > 0 ? ", narrow panel" : "");
    }
};

}  // namespace

// The print window's grid for the layout's style and units, and its logs each on the track the
// window gives it; the logs' whole names (with their runs).
QStringList PrintLogTest::layOut(const HeadingLayoutCase& l) {
    const HeadedLogs& logs = *l.logs;
    ps.PrintRangeEnd = 20;
    ps.PrintStyle = l.twoPanels ? 1 : 0;
    ps.PrintHorizUnits = ps.PrintVertUnits = l.units;
    const DefaultGridBoxes d = defaultGridBoxes(l.units, l.units, l.twoPanels);
    w.widthpanel1 = l.narrow > 0 ? QString::number(l.narrow) : d.widthpanel1;
    w.widthpanel2 = d.widthpanel2;
    w.majorhorizdivn = d.majorhorizdivn;
    ps.PrintPanelWidth1 = float(Val(w.widthpanel1));
    ps.PrintPanelWidth2 = float(Val(d.widthpanel2));
    ps.PrintMajorHorizDivn = float(Val(d.majorhorizdivn));
    ps.PrintMinorHorizDivn = float(Val(d.minorhorizdivn));
    ps.PrintVertScale = float(Val(d.vertical->scale));
    ps.PrintMajorVertDivn = float(Val(d.vertical->major));
    ps.PrintMinorVertDivn = float(Val(d.vertical->minor));
    ps.PrintTrackWidth = -1;
    ps.PlotLogCount = qint16(l.count);
    mergedFile(logs.names.mid(0, l.count), logs.runs.mid(0, l.count));
    const std::vector<DefaultTrack> tracks = defaultLayout(l.count, l.twoPanels);
    QStringList whole;
    for (int i = 1; i <= l.count; ++i) {
        const auto [lhs, rhs] = logs.ends[size_t(i - 1) % logs.ends.size()];
        headingLog(i, logs.units[(i - 1) % logs.units.size()], tracks[size_t(i - 1)].left,
                   tracks[size_t(i - 1)].right, lhs, rhs);
        ps.PlotLogName(i) = logs.names[i - 1];
        whole << (logs.runs.isEmpty() ? logs.names[i - 1]
                                      : logs.names[i - 1] + " (" + logs.runs[i - 1] + ")");
        // Channel i + 1: the merged file's i-th log.
        if (!logs.runs.isEmpty()) ps.PlotLogChannel(i) = qint16(i + 1);
        ps.PlotLogPanel(i) = qint16(tracks[size_t(i - 1)].panel);
        if (l.narrow > 0) ps.PlotLogPanel(i) = qint16(i <= 2 ? 1 : 2);
        if (l.shared) {
            if (l.twoPanels && l.narrow == 0) ps.PlotLogPanel(i) = qint16(i % 2 == 1 ? 1 : 2);
            ps.PlotLogLeft(i) = 0;
            ps.PlotLogRight(i) =
                ps.PlotLogPanel(i) == 1 ? ps.PrintPanelWidth1 : ps.PrintPanelWidth2;
        }
    }
    return whole;
}

TEST_F(PrintLogTest, EveryHeadingShowsItsNameUnitsAndScaleAndNoneOverAnother) {
    // Prints of one to nine logs, an ELK run, a merged file of three runs and the twenty logs of
    // a mode of a tool of twenty sensors, on one panel and on two, in centimetres and inches:
    // each log on the track the window gives it by default (2 cm tracks for eight logs on one
    // panel, 0.8 cm for twenty, a 0.53 cm share of panel 2 for nineteen), or all the logs of a
    // panel across the whole panel, or two logs on a 4 cm panel. Every heading shows its name
    // (whole, or cut so that no two logs' names read alike), its units and both its scale values
    // as they are, each in a type of 6 points at least (21 pixels at 254 dpi); no text of a
    // heading meets another text, a tick or a line, and none reaches the panels.
    std::vector<HeadingLayoutCase> layouts;
    for (bool twoPanels : {false, true})
        for (PrintUnits u : {PrintUnits::Cms, PrintUnits::Inches}) {
            for (int n = 1; n <= 9; ++n)
                for (bool shared : {false, true})
                    layouts.push_back({&mixedLogs(), twoPanels, u, n, shared});
            layouts.push_back({&elkLogs(), twoPanels, u, 9});
            layouts.push_back({&elkLogs(), twoPanels, u, 8});
            layouts.push_back({&mergedLogs(), twoPanels, u, 6});
            layouts.push_back({&sensorLogs(), twoPanels, u, 20});
        }
    layouts.push_back({&mixedLogs(), true, PrintUnits::Cms, 3, true, 4});
    layouts.push_back({&mixedLogs(), false, PrintUnits::Cms, 2, true, 4});
    int checked = 0;
    for (const HeadingLayoutCase& l : layouts) {
        const std::string name = l.name();
        const QStringList whole = layOut(l);
        auto record = testPrinter();
        ASSERT_TRUE(l.twoPanels ? printlog_2() : printlog_1()) << name;

        // Each heading whole: its name, its units and its two scale values.
        const std::vector<DrawCall> headings = headingCalls(*record, l.count);
        ASSERT_EQ(int(headings.size()), 4 * l.count) << name;
        QStringList names;
        for (int i = 1; i <= l.count; ++i) {
            const DrawCall* h = &headings[size_t(4 * (i - 1))];
            const QString units = ps.PlotLogUnits(i) == "counts/sec" ? "CPS" : ps.PlotLogUnits(i);
            EXPECT_TRUE(showsName(h[0].text, whole[i - 1]))
                << name << ": \"" << h[0].text.toStdString() << "\" for "
                << whole[i - 1].toStdString();
            EXPECT_EQ(h[1].text, units) << name << ", log " << i;
            EXPECT_EQ(h[2].text, Str(ps.PlotLogLHS(i))) << name << ", log " << i;
            EXPECT_EQ(h[3].text, Str(ps.PlotLogRHS(i))) << name << ", log " << i;
            for (int k = 0; k < 4; ++k)
                EXPECT_LE(h[k].font.lf.lfHeight, -21)
                    << name << ": \"" << h[k].text.toStdString() << "\" in too small a type";
            names << h[0].text;
        }
        // Logs of different names never read alike.
        for (int i = 0; i < l.count; ++i)
            for (int j = i + 1; j < l.count; ++j)
                if (whole[i] != whole[j]) {
                    EXPECT_NE(names[i], names[j]) << name << ": " << whole[i].toStdString()
                                                  << " and " << whole[j].toStdString();
                }

        // Nothing over anything, on every page that shows a heading: below the small header's
        // frame on the first, 34 mm down and 5 mm more for each further line of names (10
        // pixels a millimetre).
        const int sheets = int(record->calls.count("StartPage"));
        for (int p = 1; p <= sheets; ++p) {
            const HeadingBlock b =
                headingBlock(*record, QString("page%1").arg(p),
                             p == 1 ? int(10 * (34 + ps.HeaderExtraHeight)) + 1 : 0);
            for (size_t k = 0; k < b.texts.size(); ++k) {
                const auto& [text, box] = b.texts[k];
                EXPECT_LE(box.bottom, b.panelTop) << name << ": \"" << text.toStdString() << "\"";
                for (size_t j = k + 1; j < b.texts.size(); ++j)
                    EXPECT_FALSE(box.meets(b.texts[j].second))
                        << name << ", page " << p << ": \"" << text.toStdString() << "\" and \""
                        << b.texts[j].first.toStdString() << "\"";
                for (const PixelBox& line : b.lines)
                    EXPECT_FALSE(box.meets(line))
                        << name << ", page " << p << ": \"" << text.toStdString()
                        << "\" on the line (" << line.left << ", " << line.top << ") to ("
                        << line.right << ", " << line.bottom << ")";
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 90);
}

TEST_F(PrintLogTest, HeadingsPrintedToPdfReadWordByWordWithNoWordOverAnother) {
    // Printed on the PDF printer and read back as a reader's program reads them: an ELK run on two
    // panels and on one in inches, the merged file of three runs, the twenty sensors on one panel
    // (0.8 cm tracks) and on two in inches, nine logs on one panel. No word of the headings and
    // captions meets another; the pages are kept as pictures to look at.
    const std::vector<HeadingLayoutCase> layouts = {
        {&elkLogs(), true, PrintUnits::Cms, 9},        {&elkLogs(), false, PrintUnits::Inches, 8},
        {&mergedLogs(), true, PrintUnits::Cms, 6},     {&sensorLogs(), false, PrintUnits::Cms, 20},
        {&sensorLogs(), true, PrintUnits::Inches, 20}, {&mixedLogs(), false, PrintUnits::Cms, 9},
    };
    ASSERT_EQ(currentPrinter().DeviceName, "PDF file");
    const QString pdf = root() + "/Printouts/Tarvik - BH1_K101_01.pdf";
    const QRegularExpression depthValue("^\\d+\\.\\d\\d$");
    int k = 0;
    for (const HeadingLayoutCase& l : layouts) {
        ++k;
        layOut(l);
        // A printout of the name already there would be written beside it.
        QFile::remove(pdf);
        ASSERT_TRUE(l.twoPanels ? printlog_2() : printlog_1()) << l.name();
        const auto words = testing_support::pdfWords(pdf);
        ASSERT_FALSE(words.empty()) << l.name();
        const int pages = testing_support::pdfInfo(pdf, "Pages").toInt();
        for (int page = 1; page <= pages; ++page) {
            // Between the small header's frame (5 mm margin, 34 mm and 5 a further line of names)
            // and the panels' top, where the first depth value stands centred on it.
            const double from = page == 1 ? 5 + 34 + double(ps.HeaderExtraHeight) : 0;
            double to = 1000;
            for (const auto& w : words)
                if (w.page == page && depthValue.match(w.text).hasMatch())
                    to = std::min(to, (w.yMin + w.yMax) / 2);
            std::vector<testing_support::PdfWord> block;
            for (const auto& w : words)
                if (w.page == page && w.yMin > from && w.yMax < to) block.push_back(w);
            for (size_t a = 0; a < block.size(); ++a)
                for (size_t b = a + 1; b < block.size(); ++b) {
                    const auto &p = block[a], &q = block[b];
                    const bool meet = p.xMin < q.xMax - 0.05 && q.xMin < p.xMax - 0.05 &&
                                      p.yMin < q.yMax - 0.05 && q.yMin < p.yMax - 0.05;
                    EXPECT_FALSE(meet) << l.name() << ", page " << page << ": "
                                       << p.text.toStdString() << " and " << q.text.toStdString();
                }
            const QString png =
                artefactFolder() + QString("/print_headings_%1_page%2.png").arg(k).arg(page);
            QFile::remove(png);
            EXPECT_TRUE(testing_support::pdfPageToPng(pdf, page, 150, png));
        }
        const QString kept = artefactFolder() + QString("/print_headings_%1.pdf").arg(k);
        QFile::remove(kept);
        QFile::copy(pdf, kept);
    }
}

TEST_F(PrintLogTest, AHeaderWithoutLogsKeepsNoRoomForTheLastPrintoutsSecondNameLine) {
    ps.HeaderExtraHeight = 5;  // the last printout's names took two lines
    w.optNOTprintlogs = 1;
    auto record = testPrinter();
    ASSERT_TRUE(printlog_1());
    EXPECT_EQ(ps.HeaderExtraHeight, 0.0f);
    // The strip's frame is 24 mm high: from 10 to 34 mm.
    EXPECT_TRUE(record->drawing->lines("page1").contains("LineTo(1900, 340)"));
}

namespace {

// Whether the page holds the line from (x1, y1) to (x2, y2) in pixels.
bool hasLine(const TestPrinterRecord& r, const QString& page, int x1, int y1, int x2, int y2) {
    const QStringList lines = r.drawing->lines(page);
    const QString from = QString("MoveToEx(%1, %2)").arg(x1).arg(y1),
                  to = QString("LineTo(%1, %2)").arg(x2).arg(y2);
    for (qsizetype k = 0; k + 1 < lines.size(); ++k)
        if (lines[k] == from && lines[k + 1] == to) return true;
    return false;
}

}  // namespace

TEST(TwoPanelLayoutTest, PanelsTrackAndMarginAcrossThePage) {
    struct Case {
        float U, L, width1, width2, track;
        int logs1, logs2;
        TwoPanelLayout want;
    };
    const float R = 14.0f;
    for (const Case& c : {
             // Panels 6 cm, track 2 cm on a 200 mm page: centred. Headings 11 mm apart.
             Case{10, 0, 6, 6, 2, 3, 1, {60, 60, 20, 30, 30, 110, 33}},
             // Automatic track (0 or -1): the widest depth value and 6 mm.
             Case{10, 0, 6, 6, -1, 2, 0, {60, 60, R + 6, 30, 30, 110, 22}},
             Case{10, 0, 6, 6, 0, 0, 2, {60, 60, R + 6, 30, 30, 110, 22}},
             // The lithology column stands between the track and panel 2.
             Case{10, 20, 6, 6, 2, 1, 1, {60, 60, 20, 20, 20, 120, 11}},
             // A row wider than the page less 8 mm keeps a 4 mm margin.
             Case{10, 0, 10, 10, 2, 1, 1, {100, 100, 20, 4, 4, 124, 11}},
         }) {
        // The heading block: 11 mm a row, as many rows as the panel with more logs.
        const TwoPanelLayout t =
            twoPanelLayout(200, c.U, R, c.L, c.width1, c.width2, c.track,
                           kHeadingPitchMm * float(std::max(c.logs1, c.logs2)));
        EXPECT_FLOAT_EQ(t.W1, c.want.W1);
        EXPECT_FLOAT_EQ(t.W2, c.want.W2);
        EXPECT_FLOAT_EQ(t.T, c.want.T);
        EXPECT_FLOAT_EQ(t.M, c.want.M);
        EXPECT_FLOAT_EQ(t.X1, c.want.X1);
        EXPECT_FLOAT_EQ(t.X2, c.want.X2);
        EXPECT_FLOAT_EQ(t.B, c.want.B);
    }
    // 1.5 inches of track.
    EXPECT_FLOAT_EQ(twoPanelLayout(200, 25.4f, R, 0, 2, 2, 1.5f, kHeadingPitchMm).T, 38.1f);
    // The margin is rounded to a tenth of a millimetre.
    EXPECT_FLOAT_EQ(twoPanelLayout(200, 10, R, 0, 6.03f, 6, 2, kHeadingPitchMm).M, 29.8f);
}

TEST_F(PrintLogTest, TwoPanelsStackTheirHeadingsApartWithTheDepthTrackBetween) {
    // Print, two panels of 6 cm with a manual 2 cm track: panel 1 from 30 mm, the track from 90
    // to 110, panel 2 from 110. Small header: A 44; three logs in panel 1, so B 33.
    ps.PrintPanelWidth1 = ps.PrintPanelWidth2 = 6;
    ps.PlotLogCount = 4;
    for (int i = 1; i <= 4; ++i) {
        ps.PlotLogName(i) = QString("L%1").arg(i);
        ps.PlotLogUnits(i) = QString("U%1").arg(i);
        ps.PlotLogChannel(i) = 2;
        ps.PlotLogCalibrated(i) = true;
        ps.PlotLogOffset(i) = "0";
        ps.PlotLogLeft(i) = 0, ps.PlotLogRight(i) = 6;
        ps.PlotLogRHS(i) = 100;
        ps.PlotLogStyle(i) = ps.PlotLogWidth(i) = ps.PlotLogColour(i) = ps.PlotLogWrap(i) = 1;
        ps.PlotLogFilter(i) = "None";
        ps.PlotLogPanel(i) = 1;
    }
    ps.PlotLogColour(4) = 2;
    ps.PrintStyle = 1;
    w.frdepthtrackVisible = true;
    w.opttrackauto = false;
    w.depthtrackwidth = "2";
    // Panels 0, 2 and 3 are all panel 2.
    for (qint16 panel : {0, 2, 3}) {
        ps.PlotLogPanel(4) = panel;
        auto record = testPrinter();
        ASSERT_TRUE(comprint_Click());
        // Each heading's units 1 mm below its line and centred over its log's track.
        auto heading = [&](const QString& units) {
            const DrawCall* c = text(*record, units);
            return c ? std::pair{c->args[0] + widthOf(*c) / 2, c->args[1] - 10} : std::pair{-1, -1};
        };
        EXPECT_EQ(heading("U1"), std::pair(600, 660)) << panel;
        EXPECT_EQ(heading("U2"), std::pair(600, 550)) << panel;
        EXPECT_EQ(heading("U3"), std::pair(600, 440)) << panel;
        EXPECT_EQ(heading("U4"), std::pair(1400, 660)) << panel;
        // The captions and the depth values centred in the track; a tick on each panel's edge
        // facing it.
        for (const char* t : {"Depth", "(m)", "0.00"}) {
            const DrawCall* c = text(*record, t);
            ASSERT_TRUE(c) << t;
            EXPECT_LE(std::abs(c->args[0] + widthOf(*c) / 2 - 1000), 1) << t;
        }
        EXPECT_TRUE(hasLine(*record, "page1", 1100, 770, 1090, 770));
        EXPECT_TRUE(hasLine(*record, "page1", 900, 770, 910, 770));
        // Panel 2's trace, red, inside panel 2.
        int red = 0;
        for (const DrawCall& c : record->drawing->calls("LineTo"))
            if (c.surface == "page1" && c.pen.colour == ps.LineColour(2)) {
                ++red;
                EXPECT_GE(c.args[0], 1100);
                EXPECT_LE(c.args[0], 1700);
            }
        EXPECT_GT(red, 100);
    }
}

TEST_F(PrintLogTest, APanelWithoutLogsKeepsItsGridValuesAndTicksAndAnUnknownWrapStaysInItsPanel) {
    // Both logs in panel 1 (6 cm), panel 2 of 4 cm, a 2 cm track: panel 1 from 40 mm, the track
    // from 100 to 120, panel 2 from 120 to 160; B 22, so the panels' top at 66 mm.
    ps.PrintPanelWidth1 = 6;
    ps.PrintPanelWidth2 = 4;
    ps.PrintTrackWidth = 2;
    for (int i = 1; i <= 2; ++i)
        ps.PlotLogPanel(i) = 1, ps.PlotLogLeft(i) = 0, ps.PlotLogRight(i) = 6;
    auto record = testPrinter();
    ASSERT_TRUE(printlog_2());
    // Panel 2's left edge runs the strip's 500 mm; its first minor line across it.
    EXPECT_TRUE(hasLine(*record, "page1", 1200, 660, 1200, 5660));
    const DrawCall* zero = text(*record, "0.00");
    ASSERT_TRUE(zero);
    EXPECT_LE(std::abs(zero->args[0] + widthOf(*zero) / 2 - 1100), 1);
    EXPECT_TRUE(hasLine(*record, "page1", 1200, 660, 1190, 660));
    EXPECT_TRUE(hasLine(*record, "page1", 1000, 660, 1010, 660));
    for (const char* units : {"API", "CPS"}) {
        const DrawCall* c = text(*record, units);
        ASSERT_TRUE(c);
        EXPECT_LT(c->args[0], 1000) << units;
    }

    // The second log in panel 2 with a wrap code the lists do not offer, far past its right-hand
    // value: held between panel 2's edges.
    ps.PlotLogPanel(2) = 2;
    ps.PlotLogWrap(2) = 7;
    ps.PlotLogRHS(2) = 20;
    record = testPrinter();
    ASSERT_TRUE(printlog_2());
    int atEdge = 0;
    for (const DrawCall& c : record->drawing->calls("LineTo"))
        if (c.surface == "page1" && c.pen.colour == ps.LineColour(2)) {
            EXPECT_GE(c.args[0], 1200);
            EXPECT_LE(c.args[0], 1600);
            atEdge += c.args[0] == 1600 ? 1 : 0;
        }
    EXPECT_GT(atEdge, 10);
}

TEST_F(PrintLogTest, EveryGridDashAndHeadingTickIsDrawnWhereThePageCanShowIt) {
    // Panel 2 a metre wide, the second log's track across it, dashed minor lines, 500 mm of log
    // over two pages: a dash a millimetre along each row and down each column, a tick every
    // 4 mm along the heading. None of them is drawn farther than 5 mm off the 200 x 287 mm page
    // (10 pixels a millimetre), where a metre of row held a thousand dashes each.
    ps.PrintPanelWidth1 = 4;
    ps.PrintPanelWidth2 = 100;
    ps.PrintTrackWidth = -1;
    ps.PrintFineGrid = false;
    ps.PlotLogPanel(1) = 1, ps.PlotLogLeft(1) = 0, ps.PlotLogRight(1) = 4;
    ps.PlotLogPanel(2) = 2, ps.PlotLogLeft(2) = 0, ps.PlotLogRight(2) = 100;
    ps.PlotLogRHS(2) = 1000;  // the trace stays on the page
    ps.PlotLogColour(1) = 3;  // the traces in colour
    auto record = testPrinter();
    ASSERT_TRUE(printlog_2());
    std::map<QString, int> shortLines;
    const auto& calls = record->drawing->calls();
    for (size_t i = 1; i < calls.size(); ++i) {
        const DrawCall& from = calls[i - 1];
        const DrawCall& to = calls[i];
        // The grid and the headings' ticks are black; a dash or a tick is shorter than 2 mm.
        if (to.op != "LineTo" || from.op != "MoveToEx" || to.pen.colour != RGB(0, 0, 0) ||
            std::abs(to.args[0] - from.args[0]) + std::abs(to.args[1] - from.args[1]) >= 20)
            continue;
        ++shortLines[to.surface];
        const bool off =
            std::max(from.args[0], to.args[0]) < -50 || std::min(from.args[0], to.args[0]) > 2050 ||
            std::max(from.args[1], to.args[1]) < -50 || std::min(from.args[1], to.args[1]) > 2920;
        EXPECT_FALSE(off) << to.surface.toStdString() << " " << from.toString().toStdString() << " "
                          << to.toString().toStdString();
        if (off) break;
    }
    EXPECT_EQ(shortLines.size(), 2u);  // dashes on every page
}

TEST_F(PrintLogTest, ABullseyeBelowAFullHeaderGoesOnToTheSecondSheetWhereTheLogBegins) {
    // Full header with four logs: A = 145 + 32 + 10 + 10 = 197; the block's 200 mm run past the
    // 287 mm page, so it is drawn at 197 and again at 197 - 287 = -90, and the log starts at 110
    // on the second sheet, which the page numbers count as page 1.
    w.optsmallheader = 0;
    w.includebullseye = 1;
    ps.PlotLogCount = 4;
    for (int i = 3; i <= 4; ++i) {
        ps.PlotLogName(i) = QString("L%1").arg(i);
        ps.PlotLogUnits(i) = "API";
        ps.PlotLogChannel(i) = 2;
        ps.PlotLogCalibrated(i) = true;
        ps.PlotLogOffset(i) = "0";
        ps.PlotLogLeft(i) = 0, ps.PlotLogRight(i) = 8, ps.PlotLogRHS(i) = 100;
        ps.PlotLogStyle(i) = ps.PlotLogWidth(i) = ps.PlotLogColour(i) = ps.PlotLogWrap(i) = 1;
        ps.PlotLogFilter(i) = "None";
    }
    ps.PlotLogUnits(1) = "U1";
    auto record = testPrinter();
    ASSERT_TRUE(printlog_1());
    const DrawCall* north1 = text(*record, "User NORTH");
    ASSERT_TRUE(north1);
    EXPECT_EQ(north1->surface, "page1");
    EXPECT_EQ(north1->args[1], 1970);
    bool north2 = false;
    for (const DrawCall& c : texts(*record, "page2"))
        north2 = north2 || (c.text == "User NORTH" && c.args[1] == -900);
    EXPECT_TRUE(north2);
    const DrawCall* firstHeading = text(*record, "U1");
    ASSERT_TRUE(firstHeading);
    EXPECT_EQ(firstHeading->surface, "page2");
    EXPECT_EQ(firstHeading->args[1], 1110);
    const DrawCall* page1 = text(*record, "Page 1");
    ASSERT_TRUE(page1);
    EXPECT_EQ(page1->surface, "page2");
    // The header's sheet, then NP = Int((500 + 110 + 44) / 287 + 1) = 3 pages.
    EXPECT_EQ(record->calls.count("StartPage"), 4);

    // A printer that will not end the first sheet: the printout stops there, never reported as
    // printed.
    TestPrinterSetup failing;
    failing.failEndPage = true;
    record = installTestPrinter(failing);
    msgbox.expect(vbOK, "refused page");
    EXPECT_FALSE(printlog_1());
    EXPECT_EQ(msgbox.last().title, "Printer access error");
    EXPECT_FALSE(record->calls.contains("EndDoc"));
}

TEST_F(PrintLogTest, TwoPanelsPutTheLithologyColumnBetweenTheTrackAndPanelTwo) {
    printLithology({{10.0f, 20.0f}});
    // Panels 6 cm, track 2 cm, column 2 cm: margin 20, track 80 to 100, panel 2 from 120 mm.
    ps.PrintPanelWidth1 = ps.PrintPanelWidth2 = 6;
    ps.PrintTrackWidth = 2;
    ps.PlotLogPanel(1) = 1, ps.PlotLogPanel(2) = 2;
    for (int i = 1; i <= 2; ++i) ps.PlotLogLeft(i) = 0, ps.PlotLogRight(i) = 6;
    auto record = testPrinter();
    ASSERT_TRUE(printlog_2());
    // The panels' top at 44 + 11 = 55 mm; 10 m down at 1:200 is 50 mm below it.
    const auto fills = record->drawing->calls("FillRect");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].toString().left(26), "FillRect(1000, 1050, 1180,");
    const DrawCall* zero = text(*record, "0.00");
    ASSERT_TRUE(zero);
    EXPECT_LE(std::abs(zero->args[0] + widthOf(*zero) / 2 - 900), 1);
    EXPECT_TRUE(hasLine(*record, "page1", 1200, 550, 1190, 550));
}
