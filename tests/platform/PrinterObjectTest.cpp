// The run time's printer object over the test printer: millimetres to the page's pixels, the
// text position after a printed line, and a printer that refuses the document.

#include <cmath>

#include "platform/DrawingRecorder.h"
#include "platform/GdiObjects.h"
#include "platform/PrinterObject.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

class PrinterObjectTest : public TarvikTest {};

TEST_F(PrinterObjectTest, DrawsInMillimetresOnOneNamedDocument) {
    const auto rec = installTestPrinter();  // 100 dpi, 200 x 287 mm
    PrinterObject printer("Tarvik - Calibration 7");
    EXPECT_EQ(printer.ScaleWidth(), 200);
    EXPECT_EQ(printer.ScaleHeight(), 287);
    EXPECT_DOUBLE_EQ(printer.TwipsPerPixelX(), 14.4);
    printer.setDrawWidth(3);
    printer.Line(25.4, 50.8, 127, 50.8);
    printer.Box(10, 10, 20, 20, RGB(255, 0, 0), true);
    printer.setFontName("Comic Sans MS");
    printer.setFontSize(16);
    printer.setCurrentX(50.8);
    printer.setCurrentY(25.4);
    printer.Print("Tool : K210");
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_NEAR(printer.CurrentY(), 25.4 + printer.TextHeight("Tool : K210"), 1e-9);
    EXPECT_GT(printer.TextHeight("X"), 16 * 25.4 / 72);  // a line is taller than the point size
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(rec->calls, (QStringList{"CreateDC", "StartDoc Tarvik - Calibration 7", "StartPage",
                                       "EndPage", "EndDoc"}));
    const auto lines = rec->drawing->calls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].args, (std::vector<int>{500, 200}));
    EXPECT_EQ(lines[0].pen.width, 3);
    const auto fills = rec->drawing->calls("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].args, (std::vector<int>{39, 39, 80, 80}));
    const auto texts = rec->drawing->calls("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].args, (std::vector<int>{200, 100}));
    EXPECT_EQ(texts[0].font.lf.lfFaceName, "Comic Sans MS");
    EXPECT_EQ(texts[0].font.lf.lfHeight, -22);  // 16 points at 100 dpi
    EXPECT_EQ(installedFaceFor("Comic Sans MS"), "Comic Neue");
}

TEST_F(PrinterObjectTest, MillimetresBecomePixelsByThePictureRule) {
    // As every picture places its points (heldPixel): the nearest pixel, halves to even; a point
    // no page reaches held a thousand million pixels out; no number at pixel 0.
    const auto rec = installTestPrinter();  // 100 dpi
    PrinterObject printer("Sheet");
    printer.Line(0.635, 1.651, 2.159, 3.175);  // 2.5, 6.5, 8.5 and 12.5 pixels
    printer.Line(std::nan(""), -1e30, 1e30, std::nan(""));
    ASSERT_TRUE(printer.EndDoc());
    const auto moves = rec->drawing->calls("MoveToEx");
    const auto lines = rec->drawing->calls("LineTo");
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(moves[0].args, (std::vector<int>{2, 6}));
    EXPECT_EQ(lines[0].args, (std::vector<int>{8, 12}));
    EXPECT_EQ(moves[1].args, (std::vector<int>{0, -1000000000}));
    EXPECT_EQ(lines[1].args, (std::vector<int>{1000000000, 0}));
}

TEST_F(PrinterObjectTest, ARefusedDocumentDrawsNothingAndEndsFalseSayingWhy) {
    TestPrinterSetup printerSetup;
    printerSetup.failStartDoc = true;
    const auto rec = installTestPrinter(printerSetup);
    PrinterObject printer("Sheet");
    printer.Line(0, 0, 10, 10);
    printer.Print("text");
    EXPECT_FALSE(printer.EndDoc());
    EXPECT_EQ(printer.failure(), "the printer Test printer refused the document");
    EXPECT_TRUE(rec->drawing->calls().empty());
    EXPECT_EQ(rec->calls.count("StartDoc Sheet"), 1);

    printerSetup.failStartDoc = false;
    printerSetup.failCreateDC = true;
    installTestPrinter(printerSetup);
    PrinterObject unreachable("Sheet");
    EXPECT_FALSE(unreachable.EndDoc());
    EXPECT_EQ(unreachable.failure(), "the printer Test printer could not be reached");
}

}  // namespace
