#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <limits>
#include <memory>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "printing/LogHeading.h"
#include "printing/PageNumbers.h"
#include "printing/PagePreview.h"
#include "printing/PlotLogs.h"
#include "printing/PreviewLayout.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"
#include "support/Bounded.h"
#include "support/TarvikTest.h"

using platform::COLORREF;
using platform::RGB;

namespace {

struct Segment {
    double x1, y1, x2, y2;
    COLORREF colour;
    int width;
};

struct Text {
    QString text;
    double x, y;
};

// A 216 x 279.4 mm page picture, 10 pixels to the millimetre, its drawing recorded; the window's
// boxes at a plain two-panel layout (6 cm panels, a 2.5 cm depth track, 1:100 from 100 to 150 m);
// a run file in metres with scans every 0.5 m from 0 to 200 m, log 2 of the store holding the
// depth / 2.
class PagePreviewTest : public TarvikTest {
  protected:
    platform::PictureBox page;
    std::shared_ptr<platform::DrawingRecorder> drawn =
        std::make_shared<platform::DrawingRecorder>();

    void SetUp() override {
        TarvikTest::SetUp();
        page.resize(2160, 2794);
        page.Scale(0, 0, 216, 279.4);
        page.hdc().setRecorder(drawn, "picpage");
        prepare();
    }
    void prepare() {
        printState() = PrintState();
        printWindow() = PrintWindowModel();
        PrintWindowModel& w = printWindow();
        w.widthpanel1 = w.widthpanel2 = "6";
        w.majorhorizdivn = "2";
        w.minorhorizdivn = "1";
        w.majorvertdivn = "2";
        w.minorvertdivn = "1";
        w.vertscale = "100";
        w.vertannotation = "1";
        w.printstartvalue = "100";
        w.printendvalue = "150";
        w.opttrackauto = false;
        w.depthtrackwidth = "2.5";
        runFileRecords().HoleHeaderRec.DepthUnits = "Metres";
        PrintState& ps = printState();
        ps.PrintVertUnits = ps.PrintHorizUnits = PrintUnits::Cms;
        ps.PrintVertScale = 100;
        ps.PrintRangeStart = 100;
        ps.PrintRangeEnd = 150;
        ps.PrintDepthEnd = 200;
        setLineColours();
        LoadedLogStore& store = loadedLogStore();
        store.ScanCount = 401;
        for (int n = 1; n <= 401; ++n) {
            store.setLogData(1, 1, n, float(n - 1) / 2);
            store.setLogData(2, 2, n, float(n - 1) / 4);
        }
    }
    // A plot log on store log 2, in `panel`, from `left` to `right` cm of it, scaled 0 to 100.
    int addLog(int panel, float left = 0, float right = 6, const QString& name = "Gamma") {
        PrintState& ps = printState();
        const int i = ++ps.PlotLogCount;
        ps.PlotLogName(i) = name;
        ps.PlotLogUnits(i) = "API";
        ps.PlotLogPanel(i) = qint16(panel);
        ps.PlotLogLeft(i) = left;
        ps.PlotLogRight(i) = right;
        ps.PlotLogLHS(i) = 0;
        ps.PlotLogRHS(i) = 100;
        ps.PlotLogChannel(i) = 1;
        ps.PlotLogCalibrated(i) = true;
        ps.PlotLogFilter(i) = "None";
        ps.PlotLogOffset(i) = "0";
        ps.PlotLogColour(i) = qint16(i <= 5 ? i : 1);
        ps.PlotLogWidth(i) = 2;  // thick: the trace's pen is 2 pixels, its legend's 1
        ps.PlotLogWrap(i) = 0;
        return i;
    }
    void twoPanels() { drawpreviewstyle(printWindow(), page); }
    void onePanel() { drawpreviewstyle_1(printWindow(), page); }

    // The lines drawn, in millimetres.
    std::vector<Segment> segments() const {
        std::vector<Segment> out;
        double x = 0, y = 0;
        for (const platform::DrawCall& c : drawn->calls()) {
            if (c.op == "MoveToEx") x = c.args[0] / 10.0, y = c.args[1] / 10.0;
            if (c.op != "LineTo") continue;
            out.push_back({x, y, c.args[0] / 10.0, c.args[1] / 10.0, c.pen.colour, c.pen.width});
            x = c.args[0] / 10.0, y = c.args[1] / 10.0;
        }
        return out;
    }
    std::vector<Segment> segments(COLORREF colour) const {
        std::vector<Segment> out;
        for (const Segment& s : segments())
            if (s.colour == colour) out.push_back(s);
        return out;
    }
    std::vector<Text> texts() const {
        std::vector<Text> out;
        for (const platform::DrawCall& c : drawn->calls("TextOut"))
            out.push_back({c.text, c.args[0] / 10.0, c.args[1] / 10.0});
        return out;
    }
    QStringList textList() const {
        QStringList out;
        for (const Text& t : texts()) out << t.text;
        return out;
    }
    // The trace segments: in a trace colour, 2 pixels wide.
    std::vector<Segment> traceSegments(COLORREF colour) const {
        std::vector<Segment> out;
        for (const Segment& s : segments(colour))
            if (s.width == 2) out.push_back(s);
        return out;
    }
    // The hole's lithology file: each formation's top and bottom (metres).
    void writeLithology(const std::vector<std::pair<float, float>>& formations) {
        AppState& app = appState();
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Proj";
        app.ProgramMode = ProgramMode::Print;
        QDir().mkpath(app.ProjectRoot + "Proj");
        printState().PrintHole = "BH1";
        QFile lith(app.ProjectRoot + "Proj/BH1_lithology.trv");
        ASSERT_TRUE(lith.open(QIODevice::WriteOnly));
        for (auto [top, bottom] : formations) {
            QByteArray rec(100, ' ');
            memcpy(rec.data(), &top, 4);
            memcpy(rec.data() + 4, &bottom, 4);
            lith.write(rec);
        }
    }
    static COLORREF colourOf(int i) {
        return printState().LineColour(printState().PlotLogColour(i));
    }
};

PreviewBoxes pageBoxes(double panel1, std::optional<double> panel2, int logs) {
    PreviewBoxes b;
    b.pageWidth = 216;
    b.pageHeight = 279.4;
    b.logCount = logs;
    b.vertUnits = b.horizUnits = PrintUnits::Cms;
    b.panel1 = panel1;
    b.panel2 = panel2;
    b.scale = 200;
    b.start = 100;
    b.end = 150;
    return b;
}

}  // namespace

TEST(PreviewLayoutTest, TwoPanelPageCentresItsPanelsAndTheTrackAndRaisesANarrowMarginToFive) {
    PreviewBoxes b = pageBoxes(6, 6, 3);
    b.trackWidth = 2.5;
    TwoPanelPreviewLayout l = twoPanelPreviewLayout(b, 99);
    // 10 mm and three headings 11 mm apart above the grids.
    EXPECT_DOUBLE_EQ(l.header, 43);
    EXPECT_DOUBLE_EQ(l.margin, 35.5);
    EXPECT_DOUBLE_EQ(l.x2, 120.5);
    EXPECT_FALSE(l.widened);
    // Sized to its labels: the widest label's width and 15.
    b.trackWidth.reset();
    EXPECT_DOUBLE_EQ(twoPanelPreviewLayout(b, 10).dtw, 25);
    EXPECT_DOUBLE_EQ(twoPanelPreviewLayout(b, 10).x2, 120.5);
    b.panel1 = b.panel2 = 10;
    l = twoPanelPreviewLayout(b, 10);
    EXPECT_DOUBLE_EQ(l.margin, 5);
    EXPECT_TRUE(l.widened);
    // 1:200 from 100 m: 0.2 m a millimetre, 50 m of log is 250 mm, held to the picture.
    ASSERT_TRUE(l.range);
    EXPECT_DOUBLE_EQ(l.range->perMm, 0.2);
    EXPECT_DOUBLE_EQ(l.H, 279.4);
    b.end = 120;
    EXPECT_DOUBLE_EQ(twoPanelPreviewLayout(b, 10).H, 143);
}

TEST(PreviewLayoutTest,
     SinglePanelPageCentresLabelsLithologyAndPanelAndStartsATooWidePanelAtTheLabels) {
    PreviewBoxes b = pageBoxes(10, std::nullopt, 3);
    b.lithology = 2;
    SinglePanelPreviewLayout l = singlePanelPreviewLayout(b, 10);
    EXPECT_DOUBLE_EQ(l.T, 43);
    EXPECT_DOUBLE_EQ(l.D, 15);
    EXPECT_DOUBLE_EQ(l.X, (216 - 100 - 20 - 15) * 0.5 + 15 + 20);
    EXPECT_FALSE(l.tooWide);
    b.panel1 = 30;
    l = singlePanelPreviewLayout(b, 10);
    EXPECT_DOUBLE_EQ(l.X, 15);
    EXPECT_TRUE(l.tooWide);
}

TEST(PreviewLayoutTest, TheRangeInFeetOnAFileInMetresIsTakenInMetresAndLabelledInFeet) {
    PreviewBoxes b = pageBoxes(6, 6, 1);
    b.vertUnits = PrintUnits::Inches;
    b.metresFile = true;
    b.scale = 20;  // feet an inch
    b.start = 300;
    b.end = 400;
    const TwoPanelPreviewLayout l = twoPanelPreviewLayout(b, 10);
    ASSERT_TRUE(l.range);
    EXPECT_NEAR(l.range->start, 91.44, 1e-9);
    EXPECT_NEAR(l.range->perMm, 20 * 0.3048 / 25.4, 1e-12);
    EXPECT_NEAR(l.range->label(PrintUnits::Inches, l.uf, 0, 1, 20), 300, 1e-9);
    EXPECT_NEAR(l.range->label(PrintUnits::Inches, l.uf, 2, 1, 20), 340, 1e-9);
}

TEST(PreviewLayoutTest, TheLargestLabelConvertsOnlyAFileInMetresToFeet) {
    EXPECT_DOUBLE_EQ(largestDepthLabel(PrintUnits::Cms, true, 304.8), 304.8);
    EXPECT_NEAR(largestDepthLabel(PrintUnits::Inches, true, 304.8), 1000, 1e-9);
    EXPECT_DOUBLE_EQ(largestDepthLabel(PrintUnits::Inches, false, 1000),
                     1000);  // a file in feet already is
    EXPECT_DOUBLE_EQ(largestDepthLabel(PrintUnits::Seconds, true, 304.8), 1000);
}

TEST(PreviewLayoutTest, GridRowsStopAtTheFootOrAtTheirBoundAndTheFloorIsTheNextPosition) {
    const GridRows rows = gridRows(34, 279.4, 10);
    EXPECT_EQ(rows.count, 25);
    EXPECT_DOUBLE_EQ(rows.floor, 284);
    // Half-millimetre rows down a 287 mm page: every one, the traces to the foot.
    const GridRows fine = gridRows(0, 287, 0.5);
    EXPECT_EQ(fine.count, 575);
    EXPECT_DOUBLE_EQ(fine.floor, 287.5);
    // A damaged step: the rows drawn are bounded, the floor is still below the foot.
    const GridRows damaged = gridRows(10, 250, 1e-6);
    EXPECT_EQ(damaged.count, kMaxGridLines);
    EXPECT_GT(damaged.floor, 250);
    EXPECT_LT(damaged.floor, 250.001);
    EXPECT_EQ(gridRows(0, 100, std::nullopt).count, 0);
    EXPECT_EQ(gridColumns(6, 0.5), 13);
    EXPECT_EQ(gridColumns(6, 0), 0);
    EXPECT_EQ(gridColumns(6, 1e-6), kMaxGridLines);  // a damaged division of a millionth
}

TEST(PreviewLayoutTest, AStepTooSmallToMoveOffTheTopIsNoGridWhateverTheHeight) {
    // 1.4e-45 is the Single of the bytes 01 00 00 00: top + n x step stays at the top.
    struct Case {
        double top, bottom, step;
    };
    for (const Case& c : {Case{50, 50, 1.4e-45}, Case{50, 40, 1e-44}, Case{34, 279.4, 1e-43}}) {
        const testing_support::BoundedOutcome out =
            testing_support::runBounded(testing_support::HangSeconds, [&] {
                const GridRows rows = gridRows(c.top, c.bottom, c.step);
                return rows.count == 0 && rows.floor == c.bottom ? 0 : 1;
            });
        EXPECT_TRUE(out.finished) << c.top << " " << c.bottom << " " << c.step;
        EXPECT_EQ(out.code, 0) << c.top << " " << c.bottom << " " << c.step;
    }
}

TEST_F(PagePreviewTest, TwoPanelLegendsStackPerPanelWithTheirNamesUnitsAndScaleEnds) {
    addLog(1, 0, 3, "Gamma");
    addLog(1, 3, 3.5, "A name far too wide for its track");
    const int third = addLog(2, 0, 6, "Density");
    PrintState& ps = printState();
    ps.PlotLogUnits(third) = "counts/sec";
    ps.PlotLogRHS(third) = -5;
    twoPanels();
    // The legends in rows as the printout's (11 mm apart, more where a heading takes more lines),
    // each panel's stacked upwards from the grids' top, which stands 10 mm and a row a log down:
    // panel 1's logs in the bottom and the top row, panel 2's in the bottom row; the margin 35.5,
    // panel 2 at 120.5.
    const HeadingType type = previewHeadingType(page);
    const PlotHeadings rows = plotHeadings(type, true);
    ASSERT_EQ(rows.lines.size(), 2u);
    const double header = 10 + rows.perLog, top = header - rows.height;
    EXPECT_GE(rows.lines[1], 11.0);
    auto legendAt = [&](int i, double x1, double x2, double y) {
        for (const Segment& s : segments(colourOf(i)))
            if (std::abs(s.x1 - x1) < 0.11 && std::abs(s.x2 - x2) < 0.11 &&
                std::abs(s.y1 - y) < 0.11 && s.y1 == s.y2)
                return true;
        return false;
    };
    EXPECT_TRUE(legendAt(1, 35.5, 65.5, top + rows.lines[1]));
    EXPECT_TRUE(legendAt(2, 65.5, 70.5, top));
    for (const Segment& s : segments(colourOf(1)))
        if (s.y1 < header - 0.1) {
            EXPECT_EQ(s.width, 1) << "legend lines stay 1 pixel";
        }
    EXPECT_TRUE(legendAt(3, 120.5, 180.5, top + rows.lines[1]));
    const QStringList t = textList();
    EXPECT_TRUE(t.contains("Gamma"));
    EXPECT_TRUE(t.contains("CPS"));
    EXPECT_TRUE(t.contains(" 0"));
    EXPECT_TRUE(t.contains("-5"));
    // The long name, the only one of its beginning, is cut to the longest beginning narrower, in
    // the legends' least type, than its 5 mm track less 0.3 mm at each end tick.
    const QString name = "A name far too wide for its track";
    const QStringList cut = t.filter(QRegularExpression("^A(?!PI)"));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(name.startsWith(cut[0]));
    EXPECT_LT(type.width(kLeastHeadingPoints, cut[0]), 4.4);
    EXPECT_GE(type.width(kLeastHeadingPoints, name.left(cut[0].size() + 2).trimmed()), 4.4);
}

TEST_F(PagePreviewTest, LegendsStandApartAsThePrintoutsHeadingsOnTheWindowsPicture) {
    // The window's picture: 300 pixels across a 200 x 287 mm page. One to eight logs in both
    // styles, each panel's logs across the whole panel or side by side on the tracks the window
    // gives them (16 cm panel; 4 and 10 cm panels): the legends stand as far apart as the printed
    // headings do (11 mm, more where a heading takes more lines), each shows its name, units and
    // two values, and no text of a legend meets another's, a tick or a line, nor reaches the grid.
    platform::PictureBox small;
    small.resize(300, 431);
    small.Scale(0, 0, 200, 287);
    auto recorded = std::make_shared<platform::DrawingRecorder>();
    small.hdc().setRecorder(recorded, "picpage");
    for (int style : {0, 1})
        for (bool sideBySide : {false, true})
            for (int n = 1; n <= 8; ++n) {
                prepare();
                PrintWindowModel& w = printWindow();
                if (sideBySide) w.widthpanel1 = style == 0 ? "16" : "4", w.widthpanel2 = "10";
                const std::vector<DefaultTrack> tracks = defaultLayout(n, style == 1);
                for (int i = 1; i <= n; ++i) {
                    const DefaultTrack t =
                        sideBySide ? tracks[size_t(i - 1)]
                                   : DefaultTrack{0, 6, style == 0 || i % 2 == 1 ? 1 : 2};
                    const int k = addLog(t.panel, t.left, t.right,
                                         i % 2 == 1 ? "LF QUADRATURE" : "Resistivity");
                    printState().PlotLogLHS(k) = i % 3 == 0 ? -32768 : -100;
                    printState().PlotLogRHS(k) = i % 3 == 0 ? 32767 : 100;
                }
                recorded->clear();
                style == 0 ? drawpreviewstyle_1(w, small) : drawpreviewstyle(w, small);
                const std::string layout =
                    std::string(style == 0 ? "one panel, " : "two panels, ") +
                    (sideBySide ? "side by side, " : "") + std::to_string(n);
                // The grids' top: 10 mm and the printout's rows, a row's room a log on two
                // panels, 11 mm at least (pixels, 1.5 a millimetre).
                const PlotHeadings rows = plotHeadings(previewHeadingType(small), style == 1);
                const double room = style == 1 ? rows.perLog : rows.height;
                EXPECT_GE(room, 11.0 * n) << layout;
                const int gridTop = int(std::lround((10.0 + room) * 1.5));
                struct Box {
                    int left, top, right, bottom;
                    bool meets(const Box& o) const {
                        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
                    }
                };
                std::vector<std::pair<QString, Box>> texts;
                std::vector<Box> lines;
                int x = 0, y = 0, legendLines = 0;
                for (const platform::DrawCall& c : recorded->calls()) {
                    // The depth labels aside.
                    if (c.op == "TextOut" && c.args[1] < gridTop && !c.text.contains('.')) {
                        // In the type it was written in.
                        platform::Canvas measure(0, 0);
                        measure.SelectObject(c.font);
                        const platform::SIZE size = measure.GetTextExtentPoint32(c.text);
                        texts.push_back(
                            {c.text,
                             {c.args[0], c.args[1], c.args[0] + size.cx, c.args[1] + size.cy}});
                    }
                    if (c.op == "LineTo" && std::max(y, c.args[1]) < gridTop) {
                        lines.push_back({std::min(x, c.args[0]), std::min(y, c.args[1]),
                                         std::max(x, c.args[0]) + 1, std::max(y, c.args[1]) + 1});
                        legendLines += y == c.args[1] ? 1 : 0;
                    }
                    if (c.op == "MoveToEx" || c.op == "LineTo") x = c.args[0], y = c.args[1];
                }
                EXPECT_EQ(legendLines, n) << layout;
                if (n == 8 && sideBySide) {
                    EXPECT_TRUE(small.SavePicture(
                        artefactFolder() + QString("/preview-legends-style%1.png").arg(style)));
                }
                // Each name, units and two values.
                EXPECT_EQ(int(texts.size()), 4 * n) << layout;
                for (size_t k = 0; k < texts.size(); ++k) {
                    const auto& [text, box] = texts[k];
                    EXPECT_LE(box.bottom, gridTop) << layout << ": " << text.toStdString();
                    for (size_t j = k + 1; j < texts.size(); ++j)
                        EXPECT_FALSE(box.meets(texts[j].second))
                            << layout << ": " << text.toStdString() << " (" << box.left << ", "
                            << box.top << ", " << box.right << ", " << box.bottom << ") and "
                            << texts[j].first.toStdString() << " (" << texts[j].second.left << ", "
                            << texts[j].second.top << ", " << texts[j].second.right << ", "
                            << texts[j].second.bottom << ")";
                    for (const Box& line : lines)
                        EXPECT_FALSE(box.meets(line))
                            << layout << ": " << text.toStdString() << " (" << box.left << ", "
                            << box.top << ", " << box.right << ", " << box.bottom << ") on ("
                            << line.left << ", " << line.top << ", " << line.right << ", "
                            << line.bottom << ")";
                }
            }
}

TEST_F(PagePreviewTest, ALegendShowsItsUnitsWholeOnEveryTrack) {
    // Tracks narrowing from 3 cm to 0.5 cm, in both styles: the units are shown whole on every
    // one, as the printout's headings show them, never cut to "CP" or "Oh" nor left out (they
    // were, wherever they did not fit between the scale values).
    for (const char* units : {"counts/sec", "Ohm-m", "mA"}) {
        const QString shown = units == QString("counts/sec") ? "CPS" : units;
        for (int style : {0, 1}) {
            for (int mm = 30; mm >= 5; --mm) {
                prepare();
                const int i = addLog(1, 0, float(mm) / 10);
                printState().PlotLogUnits(i) = units;
                printState().PlotLogRHS(i) = 1000;
                drawn->clear();
                style == 1 ? twoPanels() : onePanel();
                const QStringList t = textList();
                for (int n = 1; n < shown.size(); ++n)
                    EXPECT_FALSE(t.contains(shown.left(n)))
                        << units << " in " << mm << " mm, style " << style;
                EXPECT_EQ(t.count(shown), 1) << units << " in " << mm << " mm, style " << style;
            }
        }
    }
}

TEST_F(PagePreviewTest, DepthLabelsStandOnEveryAnnotatedMajorLineCentredInTheTrack) {
    addLog(1);
    printWindow().vertannotation = "2";
    twoPanels();
    QStringList labels;
    for (const Text& t : texts())
        if (t.text.contains('.')) labels << t.text;
    ASSERT_GE(labels.size(), 3);
    EXPECT_EQ(labels.mid(0, 3), QStringList({"100.00", "104.00", "108.00"}));
    // Centred in the depth track (95.5 to 120.5), top 3 above its line (header 21).
    const Text first = itemOf(texts(), size_t(textList().indexOf("100.00")));
    EXPECT_NEAR(first.x + page.TextWidth("100.00") / 2, 108, 0.15);
    EXPECT_NEAR(first.y, 18, 0.15);
}

TEST_F(PagePreviewTest, AMarginRaisedToFiveDrawsTheMajorLinesLightRed) {
    addLog(1);
    printWindow().widthpanel1 = printWindow().widthpanel2 = "10";
    twoPanels();
    const std::vector<Segment> red = segments(RGB(255, 0, 0));
    ASSERT_FALSE(red.empty());
    EXPECT_DOUBLE_EQ(firstOf(red).x1, 5);  // panel 1's first major line at the margin
    EXPECT_TRUE(segments(RGB(128, 128, 128)).empty());
}

TEST_F(PagePreviewTest, FormationsWhollyInsideTheRangeAreBoxedBesidePanelTwo) {
    addLog(1);
    writeLithology({{10, 20}, {40, 60}});
    PrintWindowModel& w = printWindow();
    w.printstartvalue = "0";
    w.printendvalue = "50";
    w.optlithology = 1;
    w.lithologywidth = "1";
    twoPanels();
    // Header 21, 0.1 m a millimetre: 10-20 m from 121 to 221 mm, beside panel 2 (x2 = 125.5).
    const auto fills = drawn->calls("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colours.at(0), RGB(255, 255, 150));
    EXPECT_EQ(fills[0].args, std::vector<int>({1155, 1210, 1236, 2211}));
    EXPECT_EQ(drawn->calls("Rectangle").size(), 1u);
}

TEST_F(PagePreviewTest, InchesOnAFileInMetresLabelFeetAndTraceFromTheDepthInMetres) {
    const int i = addLog(1, 0, 6);
    printState().PlotLogRHS(i) = 200;  // 0.3 mm a metre of depth (the log is depth / 2)
    PrintWindowModel& w = printWindow();
    w.vertunits.ListIndex = 1;  // "inches"
    w.horizunits.ListIndex = 0;
    w.vertscale = "20";
    w.majorvertdivn = "1";
    w.minorvertdivn = "0.2";
    w.printstartvalue = "300";
    w.printendvalue = "400";
    PrintState& ps = printState();
    ps.PrintVertUnits = PrintUnits::Inches;
    ps.PrintVertScale = 20;
    ps.PrintRangeStart = 300;
    ps.PrintRangeEnd = 400;
    twoPanels();
    EXPECT_EQ(textList().filter(".").value(0), "300.00");
    const std::vector<Segment> trace = traceSegments(colourOf(i));
    ASSERT_FALSE(trace.empty());
    // The first scan from 91.44 m, at 91.5 m: 0.06 m at 0.24 m a millimetre below the top, its
    // value 91.5 / 2 on a 0-200 scale over 60 mm from the margin.
    const double margin = twoPanelPreviewLayout(previewBoxes(w, 216, 279.4, 1, true), 0).margin;
    EXPECT_NEAR(firstOf(trace).x1, margin + 91.5 / 2 * 0.3, 0.11);
    EXPECT_NEAR(firstOf(trace).y1, 21.25, 0.11);
}

TEST_F(PagePreviewTest, SinglePanelBarsStackFromTheTopAndTheGridStartsBelowThem) {
    for (int k = 0; k < 3; ++k) addLog(1, float(2 * k), float(2 * k + 2));
    onePanel();
    for (int i = 1; i <= 3; ++i) {
        bool bar = false;
        for (const Segment& s : segments(colourOf(i)))
            bar = bar || (s.y1 == s.y2 && std::abs(s.y1 - (10 + 11 * (i - 1))) < 0.11 &&
                          s.x2 - s.x1 > 19.8);
        EXPECT_TRUE(bar) << "bar " << i;
    }
    // The grid's first line at 43: a minor line across the panel.
    bool top = false;
    for (const Segment& s : segments(RGB(192, 192, 192))) top = top || (s.y1 == 43 && s.y2 == 43);
    EXPECT_TRUE(top);
}

TEST_F(PagePreviewTest,
       SinglePanelLithologyMapsAsTheTracesAndLeavesOutAFormationReachingAboveTheRange) {
    for (int k = 0; k < 3; ++k) addLog(1, float(2 * k), float(2 * k + 2));
    writeLithology({{110, 120}, {95, 105}});
    PrintWindowModel& w = printWindow();
    w.vertscale = "200";
    w.optlithology = 1;
    w.lithologywidth = "1";
    onePanel();
    const auto fills = drawn->calls("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].args[1], 930);   // 43 + 10 m / 0.2
    EXPECT_EQ(fills[0].args[3], 1431);  // to 143 mm, the corner pixel included
}

TEST_F(PagePreviewTest, AFormationIsBoxedAsEnteredWithinThePictureAndNoneWithoutADepth) {
    // 1:200 from 100 m (0.2 m a millimetre), the grid from 43 mm down the 2794 pixels of the
    // picture; each formation alone in the hole's file, with the range ending at `end`. One
    // entered from its bottom up is boxed between its depths as entered; one reaching a depth no
    // page holds (a damaged file) stops at the grid's top or just past the picture's foot; one
    // with a depth that is no number has no box.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float top, bottom;
        const char* end;
        int from, to;  // the box's rows, the corner pixel included; 0 for none
    };
    for (const Case& c : {Case{110, 120, "150", 930, 1431}, Case{120, 110, "150", 930, 1431},
                          Case{4e36f, 120, "150", 1430, 2805}, Case{110, -9e20f, "150", 430, 931},
                          Case{nan, 120, "150", 0, 0}, Case{110, nan, "150", 0, 0},
                          Case{110, 4e36f, "1e37", 930, 2805}}) {
        prepare();
        for (int k = 0; k < 3; ++k) addLog(1, float(2 * k), float(2 * k + 2));
        writeLithology({{c.top, c.bottom}});
        PrintWindowModel& w = printWindow();
        w.vertscale = "200";
        w.printendvalue = c.end;
        w.optlithology = 1;
        w.lithologywidth = "1";
        drawn->clear();
        onePanel();
        const auto fills = drawn->calls("FillRect"), outlines = drawn->calls("Rectangle");
        const size_t boxes = c.from != 0 ? 1u : 0u;
        EXPECT_EQ(fills.size(), boxes) << c.top << " " << c.bottom;
        EXPECT_EQ(outlines.size(), boxes) << c.top << " " << c.bottom;
        for (const auto& calls : {fills, outlines})
            for (const platform::DrawCall& d : calls) {
                EXPECT_EQ(d.args[1], c.from) << c.top << " " << c.bottom;
                EXPECT_EQ(d.args[3], c.to) << c.top << " " << c.bottom;
            }
    }
}

TEST_F(PagePreviewTest, ATooWidePanelStartsAtTheLabelsWithLightRedEdges) {
    addLog(1);
    printWindow().widthpanel1 = "30";
    onePanel();
    const std::vector<Segment> red = segments(RGB(255, 0, 0));
    ASSERT_FALSE(red.empty());
    const double D = page.TextWidth("200.00") + 5;
    EXPECT_NEAR(firstOf(red).x1, D, 0.11);
    EXPECT_TRUE(segments(RGB(128, 128, 128)).empty());
}

TEST_F(PagePreviewTest, ALongRangeStopsTheGridAtThePictureAndTheTraceAtTheFloor) {
    const int i = addLog(1);
    printWindow().printstartvalue = "0";
    printWindow().printendvalue = "200";
    printState().PrintRangeStart = 0;
    printState().PrintRangeEnd = 200;
    onePanel();
    double gridFoot = 0, traceFoot = 0, traceTop = 1e9;
    for (const Segment& s : segments(RGB(128, 128, 128)))
        gridFoot = std::max({gridFoot, s.y1, s.y2});
    for (const Segment& s : traceSegments(colourOf(i))) {
        traceFoot = std::max({traceFoot, s.y1, s.y2});
        traceTop = std::min({traceTop, s.y1, s.y2});
    }
    EXPECT_NEAR(gridFoot, 279.4, 0.11);
    // Minor lines every 10 mm from 21: the floor is at 281, the first position past 279.4.
    EXPECT_LT(traceFoot, 281);
    EXPECT_GT(traceFoot, 280.5);
    // The trace starts on the grid top, moved to there, never drawn to it.
    EXPECT_NEAR(traceTop, 21, 0.11);
    for (const Segment& s : traceSegments(colourOf(i))) EXPECT_GT(s.y2, 21.05);
}

TEST_F(PagePreviewTest, ABoxWithoutANumberOrZeroLeavesOutWhatItDrivesAndNothingFaults) {
    struct Case {
        const char* box;
        const char* text;
        bool grid, labels, trace;
    };
    const int i = 1, flat = 2;
    // Panel 1's minor verticals: 7 lines (6 cm every 1 cm) a panel.
    auto greyLines = [&] {
        size_t n = 0;
        for (const Segment& s : segments(RGB(192, 192, 192))) n += s.x1 == s.x2 ? 1 : 0;
        return n;
    };
    const size_t baseline[2] = {7, 14};
    for (const Case& c :
         {Case{"vertscale", "0", true, false, false}, Case{"vertscale", "x", true, false, false},
          Case{"vertannotation", "0", true, false, true},
          Case{"majorvertdivn", "", true, false, true},
          Case{"printstartvalue", "none", true, false, false},
          Case{"widthpanel1", "0", false, true, true}}) {
        prepare();
        addLog(1);
        addLog(2);
        printState().PlotLogRHS(flat) = 0;  // LHS = RHS: no scale, no trace
        PrintWindowModel& w = printWindow();
        QString* box = c.box == QString("vertscale")         ? &w.vertscale
                       : c.box == QString("vertannotation")  ? &w.vertannotation
                       : c.box == QString("majorvertdivn")   ? &w.majorvertdivn
                       : c.box == QString("printstartvalue") ? &w.printstartvalue
                                                             : &w.widthpanel1;
        *box = c.text;
        for (int style : {1, 0}) {
            drawn->clear();
            if (style == 1)
                twoPanels();
            else
                onePanel();
            const QString what = QString("%1 '%2' style %3").arg(c.box, c.text).arg(style);
            EXPECT_EQ(greyLines() == baseline[style], c.grid) << what.toStdString();
            EXPECT_EQ(textList().filter(QRegularExpression("^\\d+\\.\\d\\d$")).isEmpty(), !c.labels)
                << what.toStdString();
            EXPECT_EQ(traceSegments(colourOf(i)).empty(), !c.trace) << what.toStdString();
            EXPECT_TRUE(traceSegments(colourOf(flat)).empty());
        }
    }
}
