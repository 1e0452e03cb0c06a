// The bullseye plan of a printout on the test printer (10 pixels a millimetre, a 200 x 287 mm
// page), from deviation runs recorded and loaded as a review loads them.
#include <gtest/gtest.h>

#include <QFile>

#include "../datafiles/DeviationRunFixture.h"
#include "datafiles/DeviationPath.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Canvas.h"
#include "platform/Printer.h"
#include "printing/PlotLogs.h"
#include "printing/PrintBullseye.h"
#include "printing/PrintEntry.h"
#include "printing/PrintLog.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"
#include "support/PdfText.h"
#include "support/ScreenRecorders.h"

using namespace platform;

namespace {

class PrintBullseyeTest : public DeviationRunTest {
  protected:
    PrintWindowModel& w = printWindow();
    std::shared_ptr<TestPrinterRecord> record;
    std::unique_ptr<PrintJob> job;
    LOGFONT lf;
    int runs = 0;

    // The main screen's repaints as the print entry reads the file and the window loads.
    QStringList screenCalls;
    void SetUp() override {
        DeviationRunTest::SetUp();
        testing_support::recordPrintEntryScreenHooks(screenCalls);
        w.deviation_circlesize = "10.0";
        lf.lfFaceName = "Arial";
    }
    // A run down from 10 m whose last scan ends 3.25 m west and 12 m south of the collar.
    void recordRun(const std::vector<float>& depths = {10, 11, 12, 13}) {
        const int last = int(depths.size()) - 1;
        loadRun(recordDeviationRun(
            QString("BH-7_DEVIATION_%1.trv").arg(++runs, 2, 10, QChar('0')), depths, [&](int i) {
                return i == last ? std::pair{-3.25f, -12.0f} : std::pair{float(i), float(i) * 0.5f};
            }));
    }
    // Draws the block at ytop on a new document's first page; returns the ytop given back.
    float print(float ytop) {
        TestPrinterSetup wanted;
        wanted.dpiX = wanted.dpiY = 254;
        record = installTestPrinter(wanted);
        job = CreateDC(currentPrinter());
        EXPECT_TRUE(job && job->StartDoc("Tarvik - bullseye") && job->StartPage());
        EXPECT_TRUE(printbullseye(*job, lf, ytop));
        return ytop;
    }
    const DrawCall* text(const QString& t, const QString& page = "page1") const {
        for (const DrawCall& c : record->drawing->calls())
            if (c.op == "TextOut" && c.text == t && c.surface == page) return &c;
        return nullptr;
    }
    static int widthOf(const DrawCall& c) {
        Canvas measure(10, 10);
        measure.SelectObject(c.font);
        return measure.GetTextExtentPoint32(c.text).cx;
    }
    // The path's strokes: the calls drawn with the pen of that width.
    QStringList path(int penWidth) const {
        QStringList out;
        for (const DrawCall& c : record->drawing->calls())
            if ((c.op == "MoveToEx" || c.op == "LineTo") && c.pen.width == penWidth)
                out << c.toString();
        return out;
    }
};

}  // namespace

TEST_F(PrintBullseyeTest, BelowASmallHeaderTheBlockTakesOnePassWithItsRingsTextsAndPath) {
    recordRun();
    EXPECT_EQ(print(44), 244.0f);
    EXPECT_EQ(record->calls, QStringList({"CreateDC", "StartDoc Tarvik - bullseye", "StartPage"}));
    // Centre (100, 129): rings of 15 to 75 mm, outermost first.
    const auto rings = record->drawing->calls("Ellipse");
    ASSERT_EQ(rings.size(), 5u);
    EXPECT_EQ(rings[0].toString(), "Ellipse(250, 540, 1750, 2040)");
    EXPECT_EQ(rings[4].toString(), "Ellipse(850, 1140, 1150, 1440)");
    EXPECT_EQ(rings[0].pen.width, 2);
    // Ring c labelled c x 2 m, from cx + 15c + 1, its bottom 0.7 mm above the axis.
    const char* labels[] = {"2.0", "4.0", "6.0", "8.0", "10.0"};
    for (int c = 1; c <= 5; ++c) {
        const DrawCall* label = text(labels[c - 1]);
        ASSERT_TRUE(label) << labels[c - 1];
        EXPECT_EQ(label->args[0], 1000 + 150 * c + 10);
        Canvas measure(10, 10);
        measure.SelectObject(label->font);
        EXPECT_EQ(label->args[1] + measure.GetTextExtentPoint32(label->text).cy, 1283);
        EXPECT_EQ(label->font.lf.lfWeight, 400);
    }
    const DrawCall* north = text("User NORTH");
    ASSERT_TRUE(north);
    EXPECT_EQ(north->args[1], 440);
    EXPECT_LE(std::abs(north->args[0] + widthOf(*north) / 2 - 1000), 1);
    EXPECT_EQ(north->font.lf.lfWeight, 700);
    const QStringList lines = record->drawing->lines("page1");
    // The axes 2 mm past the outer ring, and the arrow's apex 3 mm above the vertical axis.
    EXPECT_TRUE(lines.contains("LineTo(1770, 1290)"));
    EXPECT_TRUE(lines.contains("LineTo(1000, 2060)"));
    EXPECT_TRUE(lines.contains("LineTo(1000, 490)"));
    const DrawCall* declination = text("Magnetic declination 0 degrees");
    ASSERT_TRUE(declination);
    EXPECT_EQ(declination->args, std::vector<int>({250, 2090}));
    const DrawCall* end =
        text("End of logging run is 3.25 metres WEST and 12.00 metres SOUTH of start.");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->args, std::vector<int>({250, 2160}));
    // The path at 7.5 mm a metre from the collar, in a pen twice the rings'.
    EXPECT_EQ(path(4),
              QStringList({"MoveToEx(1000, 1290)", "LineTo(1000, 1290)", "LineTo(1075, 1252)",
                           "LineTo(1150, 1215)", "LineTo(756, 2190)"}));
    // The font record is left at 10-point bold.
    EXPECT_EQ(lf.lfWeight, 700);

    w.optthinlines = 1;
    print(44);
    EXPECT_EQ(firstOf(record->drawing->calls("Ellipse")).pen.width, 1);
    EXPECT_EQ(path(2).size(), 5);
}

TEST_F(PrintBullseyeTest, ABlockRunningPastThePageGoesOnAtTheTopOfTheNext) {
    recordRun();
    // Its foot exactly on the page's foot: one page.
    EXPECT_EQ(print(87), 287.0f);
    EXPECT_FALSE(text("User NORTH", "page2"));
    // One millimetre more: drawn again one page higher on the next page.
    EXPECT_EQ(print(88), 1.0f);
    EXPECT_EQ(record->calls, QStringList({"CreateDC", "StartDoc Tarvik - bullseye", "StartPage",
                                          "EndPage", "StartPage"}));
    ASSERT_TRUE(text("User NORTH", "page1"));
    EXPECT_EQ(text("User NORTH", "page1")->args[1], 880);
    ASSERT_TRUE(text("User NORTH", "page2"));
    EXPECT_EQ(text("User NORTH", "page2")->args[1], -1990);
}

TEST_F(PrintBullseyeTest, TheEndOfRunSentenceNamesTheDirectionsAndTheRunsLastScan) {
    EXPECT_EQ(endOfRunText(0, 0),
              "End of logging run is 0.00 metres EAST and 0.00 metres NORTH of start.");
    EXPECT_EQ(endOfRunText(25, -10),
              "End of logging run is 25.00 metres EAST and 10.00 metres SOUTH of start.");
    // Logged upwards: scan 1 ends the run; the store holds it turned over, so that is the scan
    // recorded last.
    recordRun({13, 12, 11, 10});
    EXPECT_EQ(endOfRunScan(), 1);
    print(44);
    EXPECT_TRUE(text("End of logging run is 3.25 metres WEST and 12.00 metres SOUTH of start."));
    // No depth change: scan 1 too.
    recordRun({10, 10});
    EXPECT_EQ(endOfRunScan(), 1);
    print(44);
    EXPECT_TRUE(text("End of logging run is 0.00 metres EAST and 0.00 metres NORTH of start."));
    runFileRecords().HoleHeaderRec.Declination = -2.5f;
    print(44);
    EXPECT_TRUE(text("Magnetic declination -2.5 degrees"));
}

TEST_F(PrintBullseyeTest, ARingSizeOfNothingDrawsRingsAxesAndTextsWithoutThePath) {
    recordRun();
    for (const char* size : {"0", "", "abc"}) {
        w.deviation_circlesize = size;
        EXPECT_EQ(print(44), 244.0f) << size;
        EXPECT_EQ(record->drawing->calls("Ellipse").size(), 5u) << size;
        EXPECT_TRUE(text("0.0")) << size;
        EXPECT_TRUE(text("User NORTH")) << size;
        EXPECT_TRUE(text("End of logging run is 3.25 metres WEST and 12.00 metres SOUTH of start."))
            << size;
        EXPECT_TRUE(path(4).isEmpty()) << size;
    }
}

TEST_F(PrintBullseyeTest, ScansWithoutAPlaceAreLeftOutAndTheEndIsTheLastGoodScan) {
    // The first and the last scan have no north: the path starts at scan 2 and ends at scan 3.
    loadRun(recordDeviationRun("BH-7_DEVIATION_01.trv", {10, 11, 12, 13}, [](int i) {
        return i == 0 || i == 3 ? std::pair{1.0f, NullOffset} : std::pair{float(i), 2.0f};
    }));
    EXPECT_EQ(endOfRunScan(), 3);
    print(44);
    EXPECT_EQ(path(4),
              QStringList({"MoveToEx(1075, 1140)", "LineTo(1075, 1140)", "LineTo(1150, 1140)"}));
    EXPECT_TRUE(text("End of logging run is 2.00 metres EAST and 2.00 metres NORTH of start."));

    // More scans than a 16-bit count holds: every one is on the path.
    LoadedLogStore& store = loadedLogStore();
    store.ScanCount = 40000;
    for (qint32 s = 1; s <= store.ScanCount; ++s) {
        store.setLogData(1, 1, s, 10.0f + float(s) * 0.01f);
        store.setLogData(2, DeviationEastLog, s, float(s % 7));
        store.setLogData(2, DeviationNorthLog, s, 1.0f);
    }
    print(44);
    EXPECT_EQ(path(4).size(), 40001);

    // No scans: no path and no end-of-run line.
    store.ScanCount = 0;
    print(44);
    EXPECT_TRUE(path(4).isEmpty());
    EXPECT_TRUE(text("Magnetic declination 0 degrees"));
    for (const DrawCall& c : record->drawing->calls("TextOut"))
        EXPECT_FALSE(c.text.startsWith("End of logging run"));
}

TEST_F(PrintBullseyeTest, AFileOfAnotherToolHasNoPath) {
    loadRun(recordDeviationRun(
        "BH-7_GAMMA_01.trv", {10, 11, 12},
        [](int i) {
            return std::pair{float(i), 1.0f};
        },
        "K120", 12));
    EXPECT_EQ(endOfRunScan(), 0);
    print(44);
    EXPECT_EQ(record->drawing->calls("Ellipse").size(), 5u);
    EXPECT_TRUE(path(4).isEmpty());
}

TEST_F(PrintBullseyeTest, ARunPrintedFromTheFileManagerHasItsPathWhateverWasReviewedBefore) {
    const QString file = recordDeviationRun("BH-7_DEVIATION_01.trv", {10, 11, 12}, [](int i) {
        return std::pair{float(i), 1.0f};
    });
    // The last file plotted was a LAS file.
    loadedLogStore().FileOrigin = LoadedFileOrigin::LAS;
    printEntryHooks().showPrintWindow = [] {};
    doprintlog(file);
    EXPECT_EQ(endOfRunScan(), 3);
    print(44);
    EXPECT_EQ(path(4).size(), 4);
}

TEST_F(PrintBullseyeTest, ATwoPanelPrintoutOfADeviationRunReadsBackFromItsPdf) {
    // 10 to 15 m at 1:200 under the small header: the plan from 44 mm, the two panels (6 cm each,
    // a 2 cm track from 90 to 110 mm) below it at 252 mm; one page.
    std::vector<float> depths;
    for (int k = 0; k <= 50; ++k) depths.push_back(10.0f + 0.1f * float(k));
    const QString file = recordDeviationRun("BH-7_DEVIATION_01.trv", depths, [](int i) {
        return std::pair{0.1f * float(i), -0.05f * float(i)};
    });
    loadRun(file);
    PrintState& ps = printState();
    ps.PrintFileName = file;
    ps.PrintHole = "BH-7";
    ps.PrintRangeStart = 10, ps.PrintRangeEnd = 15;
    ps.PrintVertUnits = ps.PrintHorizUnits = PrintUnits::Cms;
    ps.PrintVertScale = 200;
    ps.PrintPanelWidth1 = ps.PrintPanelWidth2 = 6;
    ps.PrintTrackWidth = 2;
    ps.PrintMajorHorizDivn = 2, ps.PrintMinorHorizDivn = 0.4f;
    ps.PrintMajorVertDivn = 1, ps.PrintMinorVertDivn = 0.2f;
    ps.PrintVertAnnotation = 1;
    ps.PrintGridStyle = 2;
    ps.PrintPageNumbers = true;
    setLineColours();
    ps.PlotLogCount = 2;
    for (int i = 1; i <= 2; ++i) {
        ps.PlotLogName(i) = i == 1 ? "Gamma" : "Density";
        ps.PlotLogUnits(i) = "cps";
        ps.PlotLogChannel(i) = qint16(i);
        ps.PlotLogCalibrated(i) = false;
        ps.PlotLogOffset(i) = "0";
        ps.PlotLogPanel(i) = qint16(i);
        ps.PlotLogLeft(i) = 0, ps.PlotLogRight(i) = 6;
        ps.PlotLogLHS(i) = 0, ps.PlotLogRHS(i) = 5;
        ps.PlotLogStyle(i) = ps.PlotLogWidth(i) = 1;
        ps.PlotLogColour(i) = qint16(i + 1);
        ps.PlotLogWrap(i) = 1;
        ps.PlotLogFilter(i) = "None";
    }
    w.optsmallheader = 1;
    w.includebullseye = 1;
    ASSERT_TRUE(printlog_2());
    const QString found = root() + "/Printouts/Tarvik - BH-7_DEVIATION_01.pdf";
    ASSERT_TRUE(QFile::exists(found));
    EXPECT_EQ(testing_support::pdfInfo(found, "Pages"), "1");
    const auto words = testing_support::pdfWords(found);
    auto one = [&](const QString& t) {
        const auto named = testing_support::pdfWordsNamed(words, t);
        EXPECT_EQ(named.size(), 1u) << t.toStdString();
        return named.empty() ? testing_support::PdfWord{} : named[0];
    };
    // Everything 5 mm in from the paper's edges.
    EXPECT_NEAR((one("User").xMin + one("NORTH").xMax) / 2, 105, 0.5);
    EXPECT_NEAR(one("User").yMin, 5 + 44, 1.0);
    for (const char* label : {"2.0", "4.0", "6.0", "8.0", "10.0"})
        EXPECT_FALSE(testing_support::pdfWordsNamed(words, label).empty()) << label;
    EXPECT_NEAR(one("End").xMin, 5 + 25, 0.5);
    EXPECT_FALSE(testing_support::pdfWordsNamed(words, "EAST").empty());
    EXPECT_FALSE(testing_support::pdfWordsNamed(words, "SOUTH").empty());
    // The headings over their panels, the depth values in the track.
    EXPECT_NEAR((one("Gamma").xMin + one("Gamma").xMax) / 2, 5 + 60, 0.5);
    EXPECT_NEAR((one("Density").xMin + one("Density").xMax) / 2, 5 + 140, 0.5);
    EXPECT_NEAR((one("12.00").xMin + one("12.00").xMax) / 2, 5 + 100, 0.5);
    EXPECT_NEAR((one("Depth").xMin + one("Depth").xMax) / 2, 5 + 100, 0.5);
    const QString folder = artefactFolder();
    QFile::remove(folder + "/print_two_panels_bullseye.pdf");
    QFile::copy(found, folder + "/print_two_panels_bullseye.pdf");
    EXPECT_TRUE(
        testing_support::pdfPageToPng(found, 1, 80, folder + "/print_two_panels_bullseye.png"));
}

TEST_F(PrintBullseyeTest, APrinterRefusingThePageBreakStopsThePrintout) {
    recordRun();
    TestPrinterSetup wanted;
    wanted.failEndPage = true;
    record = installTestPrinter(wanted);
    job = CreateDC(currentPrinter());
    ASSERT_TRUE(job && job->StartDoc("Tarvik - bullseye") && job->StartPage());
    float top = 100;
    EXPECT_FALSE(printbullseye(*job, lf, top));
    EXPECT_EQ(top, 100.0f);
    EXPECT_FALSE(record->calls.contains("EndDoc"));
}
