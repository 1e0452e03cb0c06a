// The printed calibration sheet: its axes, equation and table as plain functions, its page on the
// test printer in millimetres, and a sheet on "PDF file" read back as a reader sees it.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "../equipment/EquipmentFixtures.h"
#include "calibration/CalibrationSheet.h"
#include "equipment/CalibrationFile.h"
#include "platform/DrawingRecorder.h"
#include "platform/Printer.h"
#include "platform/SystemInfo.h"
#include "printing/ProgramLogo.h"
#include "support/LoggedLines.h"
#include "support/PdfText.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

// A calibration of `points` points, the counts and values given, linear unless coefficients are.
CalibrationRecord sheetRecord(std::vector<std::pair<float, float>> countsAndValues,
                              std::vector<double> coefficients = {0.0012345, 2.0, 0.0}) {
    CalibrationRecord r = fixtures::calibration("K210", "D-77", "SS DENSITY", "g/cc", 1.0);
    r.Description = "Density - gamma - gamma";
    r.CalUser = "Ann";
    r.CalPlace = "Bench 2";
    r.CalPoints = qint16(countsAndValues.size());
    for (int i = 1; i <= r.CalPoints; ++i) {
        r.PointCounts(i) = countsAndValues[size_t(i - 1)].first;
        r.PointValues(i) = countsAndValues[size_t(i - 1)].second;
    }
    // The constant comes first, so the order is one less than the number of coefficients. The
    // three by default give order 2 with a square term of zero, which the printed equation still
    // shows.
    r.FitOrder = qint16(coefficients.size() - 1);
    for (int j = 1; j <= int(coefficients.size()); ++j)
        r.Coefficients(j) = coefficients[size_t(j - 1)];
    r.CountMin = 0;
    r.CountMax = 1000;
    r.LatestFlag = 0;
    // Starts unprinted, so that a mark written by printing shows as a change in the file's bytes.
    r.PrintedFlag = 0;
    return r;
}

// Point i has 100 * i counts and the value i / 10: point 20 is 2000 counts and 2.0. Each row of
// the table can thus be found by its count.
std::vector<std::pair<float, float>> manyPoints(int n) {
    std::vector<std::pair<float, float>> p;
    for (int i = 1; i <= n; ++i) p.push_back({float(100 * i), float(i) / 10});
    return p;
}

// Writes calibration files of known records, prints one by its number and checks what came out.
// With a test printer installed, the page is a list of drawing calls in pixels at 100 dpi; without
// one, the sheet goes to a PDF that is read back. The raw bytes of the calibration file, taken
// before and after, show whether printing changed anything but the printed mark.
class CalibrationSheetTest : public TarvikTest {
  protected:
    QByteArray calibrationBytes() const { return fixtures::fileBytes(calibrationFilePath()); }
    // The print function takes the record number by reference and can change it, so it is given a
    // local copy.
    bool printed(int record) {
        int n = record;
        return printselectedcalibration(programLogo(), n);
    }
    // Device pixels of the test printer (100 dpi) for millimetres.
    static int px(double mm) { return int(std::lround(mm / 25.4 * 100)); }
    // Compares the whole text. Table entries carry a leading space (" 1000") and axis labels do
    // not ("1000"), so one is not taken for the other.
    bool wrote(const std::shared_ptr<TestPrinterRecord>& rec, const QString& text) const {
        for (const auto& c : rec->drawing->calls("TextOut"))
            if (c.text == text) return true;
        return false;
    }
    bool lineFrom(const std::shared_ptr<TestPrinterRecord>& rec, int x, int y) const {
        for (const auto& c : rec->drawing->calls("MoveToEx"))
            if (c.args == std::vector<int>{x, y}) return true;
        return false;
    }
};

// The top is the first step strictly above the largest count: 900 gives 1000, but 1000 itself
// gives 2000. The axis takes the upper half only if the smallest count is above the middle, so
// 1100 to 1900 gives 1000 to 2000, while 50 of 100 keeps the start at 0. The steps end at 20000:
// 25000 counts still give 0 to 20000, and 30000 alone the upper half of that.
TEST(CalibrationSheetAxes, CountAxisTakesTheStepAboveTheLargestCountOrItsUpperHalf) {
    struct Case {
        double smallest, largest, start, span;
    } cases[] = {{10, 900, 0, 1000}, {10, 1000, 0, 2000},          {1100, 1900, 1000, 1000},
                 {50, 99, 0, 100},   {30000, 30000, 10000, 10000}, {0, 25000, 0, 20000}};
    for (const Case& c : cases) {
        const SheetCountAxis a = sheetCountAxis(c.smallest, c.largest);
        EXPECT_EQ(a.start, c.start) << c.largest;
        EXPECT_EQ(a.span, c.span) << c.largest;
    }
}

TEST(CalibrationSheetAxes, ValueAxisTopBottomAndLabels) {
    // The second argument is the largest value, and the top is a step above it: 2.3 gives 5, 7
    // gives 10 and 0.3 gives 0.5.
    EXPECT_EQ(sheetValueAxis(0.5, 2.3).top, 5);
    EXPECT_EQ(sheetValueAxis(0.5, 7).top, 10);
    EXPECT_EQ(sheetValueAxis(0.05, 0.3).top, 0.5);
    EXPECT_EQ(sheetValueAxis(0, 0).top, 5);  // no values: as for a largest value of 1
    EXPECT_EQ(sheetValueAxis(0.5, 2.3).bottom, 0);
    EXPECT_EQ(sheetValueAxis(3, 4.5).bottom, 2.5);  // every value in the upper half of the axis
    // Every value above half the largest, but not all above half the top: the axis keeps 0, so
    // that the points of a density calibration lie on the plot.
    EXPECT_EQ(sheetValueAxis(1.5, 2.3).bottom, 0);
    EXPECT_EQ(sheetValueAxis(1.7, 2.65).bottom, 0);
    // The second argument is the top of the axis. Labels drop the zero before the point, also
    // after a minus sign, but a plain 0 keeps its digit.
    EXPECT_EQ(sheetValueLabel(1.0, 5), "1");
    EXPECT_EQ(sheetValueLabel(2.5, 5), "2.5");
    EXPECT_EQ(sheetValueLabel(6, 10), "6");
    EXPECT_EQ(sheetValueLabel(0.1, 0.5), ".1");
    EXPECT_EQ(sheetValueLabel(0.25, 0.5), ".25");
    EXPECT_EQ(sheetValueLabel(0, 0.5), "0");
    EXPECT_EQ(sheetValueLabel(-0.25, 0.5), "-.25");
}

TEST(CalibrationSheetText, TheEquationSignsItsTermsAndBreaksAfterTheCubic) {
    // A positive constant has no sign and no space after "=", while a negative one is written " -
    // ". A coefficient of zero takes the minus sign, as the square term here shows.
    CalibrationRecord r = sheetRecord({}, {0.0012345, 2.0, 0.0});
    EXPECT_EQ(sheetEquationLines(r),
              QStringList{"Y =1.2345E-03  +  2.0000E+00 X  -  0.0000E+00 X**2"});
    r = sheetRecord({}, {-1.5, -2.0});
    EXPECT_EQ(sheetEquationLines(r), QStringList{"Y = - 1.5000E+00  -  2.0000E+00 X"});
    // Six coefficients make order 5. The first line ends with the cubic term, and the second has
    // single spaces around its signs where the first has double ones.
    r = sheetRecord({}, {1, 2, 3, 4, -5, 6});
    const QStringList lines = sheetEquationLines(r);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("  +  4.0000E+00 X**3")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], " - 5.0000E+00 X**4 + 6.0000E+00 X**5");
    // A column holds nine rows until two columns of nine are full at 18 points; 19 or 20 points
    // need ten rows.
    EXPECT_EQ(sheetPointsPerColumn(9), 9);
    EXPECT_EQ(sheetPointsPerColumn(18), 9);
    EXPECT_EQ(sheetPointsPerColumn(19), 10);
    EXPECT_EQ(sheetPointsPerColumn(20), 10);
}

TEST_F(CalibrationSheetTest, OnTheTestPrinterThePageIsLaidOutInMillimetres) {
    fixtures::writeCalibrations({sheetRecord({{200, 0.5}, {1000, 2.3}})});
    const auto rec = installTestPrinter();
    ASSERT_TRUE(printed(1));
    // The whole list is compared, so the order counts as well: one document of one page, closed
    // before the device is deleted. The document title carries the record number.
    EXPECT_EQ(rec->calls, (QStringList{"CreateDC", "StartDoc Tarvik - Calibration 1", "StartPage",
                                       "EndPage", "EndDoc", "DeleteDC"}));
    bool frame = false;
    // Rectangle leaves out its right and bottom edges, hence the 1 added to each. In pixels the
    // frame runs from 79, 59 to 748, 1071, and the call receives 749 and 1072.
    for (const auto& c : rec->drawing->calls("Rectangle"))
        frame = frame || c.args == std::vector<int>{px(20), px(15), px(190) + 1, px(272) + 1};
    EXPECT_TRUE(frame);
    // The count grid: x 55 to 165 by 22 mm, a count of 1000 giving 0 to 2000.
    for (int i = 0; i <= 5; ++i) {
        bool found = false;
        for (const auto& c : rec->drawing->calls("MoveToEx"))
            found = found || c.args[0] == px(55 + 22 * i);
        EXPECT_TRUE(found) << i;
    }
    // The largest value, 2.3, puts the top of the value axis at 5, and the largest count, 1000,
    // puts the count axis at 2000 in steps of 400. The last four texts are the table's counts and
    // values.
    for (const char* t : {"0", "400", "2000", "Counts/sec", "5", "3", "g/cc",
                          "EQUATION : ", "Tool : Density - gamma - gamma", "Sensor : SS DENSITY",
                          "Type : K210, Serial number : D-77", "Calibration information : Factory",
                          " .5", " 2.3", " 200", " 1000"})
        EXPECT_TRUE(wrote(rec, t)) << t;
}

TEST_F(CalibrationSheetTest, AxesFollowTheCountsAndValuesOnThePage) {
    fixtures::writeCalibrations(
        {sheetRecord({{1100, 7}, {1900, 6}}), sheetRecord({{100, 0.3}, {300, 0.05}})});
    auto rec = installTestPrinter();
    ASSERT_TRUE(printed(1));
    for (const char* t : {"1000", "1200", "1800", "2000", "10", "6"})
        EXPECT_TRUE(wrote(rec, t)) << t;
    // Counts of 1100 to 1900 give an axis from 1000 to 2000 in steps of 200. An axis from 0 to
    // 2000 would have had a label at 400.
    EXPECT_FALSE(wrote(rec, "400"));
    // A new test printer brings an empty record, so texts of the first sheet cannot satisfy the
    // checks on the second.
    rec = installTestPrinter();
    ASSERT_TRUE(printed(2));
    for (const char* t : {".1", ".2", ".5", "0"}) EXPECT_TRUE(wrote(rec, t)) << t;
}

TEST_F(CalibrationSheetTest, APdfSheetReadsBackWhereItWasDrawnAndMarksTheLastRecordPrinted) {
    ASSERT_EQ(currentPrinter().DeviceName, "PDF file");
    fixtures::writeCalibrations(
        {sheetRecord({{200, 0.5}, {1000, 2.3}}), sheetRecord(manyPoints(9))});
    const QByteArray before = calibrationBytes();
    // Minus one asks for the last record of the file; the call puts the number it printed, 2, back
    // into the variable.
    int number = -1;
    ASSERT_TRUE(printselectedcalibration(programLogo(), number));
    EXPECT_EQ(number, 2);
    // Only the printed flag of record 2 changed.
    QByteArray expected = before;
    // The file is a 128-byte header followed by records of 600 bytes, so record 2 starts at byte
    // 728 and its flag, 556 further on, at 1284. Two bytes of 0xff are -1 as a 16-bit integer.
    expected[128 + 600 + 556] = char(0xff);
    expected[128 + 600 + 557] = char(0xff);
    EXPECT_EQ(calibrationBytes(), expected);
    // The list counts from 0, so item 1 is record 2.
    EXPECT_EQ(itemOf(fixtures::readCalibrations(), 1).PrintedFlag, -1);

    const QString pdf = root() + "/Printouts/Tarvik - Calibration 2.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The event log says where the sheet went.
    ASSERT_FALSE(testing_support::loggedTexts().isEmpty());
    EXPECT_EQ(lastOf(testing_support::loggedTexts()),
              "Calibration sheet printed to " + QDir::toNativeSeparators(pdf));
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Title"), "Tarvik - Calibration 2");
    const auto words = testing_support::pdfWords(pdf);
    QString equation;
    bool inEquation = false;
    // The PDF gives back single words, so the equation is put together from "Y" up to "X**2" with
    // one space between words. The double spaces around the signs on the sheet are therefore
    // single in the text compared.
    for (const auto& w : words) {
        if (w.text == "Y") inEquation = true;
        if (inEquation) equation += (equation.isEmpty() ? "" : " ") + w.text;
        if (inEquation && w.text == "X**2") break;
    }
    EXPECT_EQ(equation, "Y =1.2345E-03 + 2.0000E+00 X - 0.0000E+00 X**2");
    // "EQUATION" at x 27 mm of the printable area (5 mm margin on the page).
    const auto title = testing_support::pdfWordsNamed(words, "EQUATION");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].xMin, 5 + 27, 0.5);
    const auto tool = testing_support::pdfWordsNamed(words, "Tool");
    ASSERT_EQ(tool.size(), 1u);
    EXPECT_NEAR(tool[0].xMin, 5 + 32 + 26.0 * 267 / 251, 0.5);
    // Nine points: one column, its header once beside the graph's title.
    EXPECT_EQ(testing_support::pdfWordsNamed(words, "Counts/sec").size(), 2u);
    const QString folder = artefactFolder();
    EXPECT_TRUE(testing_support::pdfPageToPng(pdf, 1, 60, folder + "/calibration-sheet.png"));
}

TEST_F(CalibrationSheetTest, TenPointsTakeTwoColumnsAndTwentyTenAColumn) {
    fixtures::writeCalibrations({sheetRecord(manyPoints(10)), sheetRecord(manyPoints(20))});
    auto rec = installTestPrinter();
    ASSERT_TRUE(printed(1));
    int headers = 0;
    for (const auto& c : rec->drawing->calls("TextOut")) headers += c.text == "Counts/sec";
    // One is the title of the graph's count axis and two head the columns: nine points fill the
    // first column and the tenth starts the second.
    EXPECT_EQ(headers, 3);
    rec = installTestPrinter();
    ASSERT_TRUE(printed(2));
    // Point 20 (2.0 at 2000 counts) is listed, tenth row of the second column, 85 mm along.
    int x20 = -1, x11 = -2, y20 = -1, y10 = -2;
    for (const auto& c : rec->drawing->calls("TextOut")) {
        if (c.text == " 2000") x20 = c.args[0], y20 = c.args[1];
        if (c.text == " 1100") x11 = c.args[0];
        if (c.text == " 1000") y10 = c.args[1];
    }
    // The four positions start at different negative numbers, so a text that was never written
    // fails the comparison instead of matching another missing one.
    EXPECT_EQ(x20, x11);
    EXPECT_EQ(y20, y10);
    // The second column lies 85 mm to the right of the first; 27 + 85 + 40 = 152 mm is pixel 598.
    EXPECT_EQ(x20, px(27 + 85 + 40));
}

// The sheet is printed first; a calibration file that cannot take the mark is said so, and the
// printout goes on: no error exit.
TEST_F(CalibrationSheetTest, ASheetOnAReadOnlyCalibrationFileIsPrintedAndSaysItIsUnmarked) {
    fixtures::writeCalibrations({sheetRecord({{200, 0.5}, {1000, 2.3}})});
    const QByteArray before = calibrationBytes();
    platform::setReadOnly(calibrationFilePath(), true);
    auto rec = installTestPrinter();
    msgbox.expect(vbOK,
                  "The calibration sheet has been printed, but it could not be marked as "
                  "printed in the calibration file " +
                      QDir::toNativeSeparators(calibrationFilePath()) + " (it is read-only).");
    // Success means that the sheet was printed. Failing to mark the record brings a message but
    // does not change the result.
    EXPECT_TRUE(printed(1));
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(rec->calls.filter("EndDoc").size(), 1);
    // The attribute is taken off again once the sheet is done; the bytes must still equal those
    // read before it was set.
    platform::setReadOnly(calibrationFilePath(), false);
    EXPECT_EQ(calibrationBytes(), before);
}

TEST_F(CalibrationSheetTest, NothingIsPrintedNorMarkedWithoutTheFileTheRecordOrThePrinter) {
    // No calibration file has been written yet, so this first call meets a missing file. The
    // refusal comes before the printer is touched, as the empty call list shows.
    auto rec = installTestPrinter();
    msgbox.expect(vbOK, "could not be found: nothing has been printed.");
    EXPECT_FALSE(printed(1));
    EXPECT_TRUE(rec->calls.isEmpty());

    fixtures::writeCalibrations({sheetRecord({{200, 0.5}, {1000, 2.3}})});
    const QByteArray before = calibrationBytes();
    msgbox.expect(vbOK, "Calibration 3 is not in the calibration file: nothing has been printed.");
    // The file holds one record, so number 3 is past its end.
    EXPECT_FALSE(printed(3));
    EXPECT_TRUE(rec->calls.isEmpty());

    TestPrinterSetup failing;
    // The printer fails only at the end of the document, when the page has already been drawn. The
    // record may therefore be marked only after EndDoc has succeeded; marking it earlier would
    // change the bytes compared below.
    failing.failEndDoc = true;
    rec = installTestPrinter(failing);
    msgbox.expect(
        vbOK,
        "The calibration sheet was not printed: the printer Test printer refused the document.");
    EXPECT_FALSE(printed(1));
    EXPECT_EQ(calibrationBytes(), before);
    // Checked once at the end: none of the three expected messages may be left over.
    EXPECT_EQ(msgbox.pending(), 0);
}

// A calibration file whose version is no version number is damaged: no sheet is printed from it,
// nor is a mark written into it, and no history printout lists its records.
TEST_F(CalibrationSheetTest, NothingIsPrintedNorMarkedFromADamagedCalibrationFile) {
    fixtures::writeCalibrations({sheetRecord({{200, 0.5}, {1000, 2.3}})});
    {
        // The version stands at the very start of the file. "nan" is a hard case because common
        // number parsers accept it as a floating-point value, so a check that the text merely
        // converts would let it through. The inner block closes the file before its bytes are read
        // again.
        platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadWrite);
        f.write(0, QByteArray("nan       "));
    }
    const QByteArray before = calibrationBytes();
    auto rec = installTestPrinter();
    msgbox.expect(vbOK, "The calibration file " + calibrationFilePath() +
                            " cannot be used: its version \"nan\" is not a version number. "
                            "Nothing has been printed.");
    EXPECT_FALSE(printed(1));
    EXPECT_TRUE(rec->calls.isEmpty());
    msgbox.expect(vbOK, "The calibration file Corvan-Calibrations.dat cannot be used");
    // Starts as true so that the false checked below must have been set by the call, even though
    // it returns no records.
    bool more = true;
    EXPECT_TRUE(calibrationRecordsOf("K210", "D-77", "", 1000, more).empty());
    EXPECT_FALSE(more);
    // Covers both calls: neither the refused sheet nor the refused history listing may write to
    // the file.
    EXPECT_EQ(calibrationBytes(), before);
}

TEST_F(CalibrationSheetTest, AHistoryPrintoutListsAtMostFiveHundredRecords) {
    // Of the 503 records, 501 share tool, serial number and sensor, one is another sensor of the
    // same tool, and the last belongs to serial number D-78.
    std::vector<CalibrationRecord> records(501, sheetRecord({{200, 0.5}, {1000, 2.3}}));
    records.push_back(fixtures::calibration("K210", "D-77", "GAMMA", "API", 1.0));
    records.push_back(fixtures::calibration("K210", "D-78", "SS DENSITY", "g/cc", 1.0));
    fixtures::writeCalibrations(records);
    bool more = false;
    // The sensor is matched whatever its case. With 501 matches and a limit of 500, the list is
    // cut and `more` reports that there were others.
    EXPECT_EQ(calibrationRecordsOf("K210", "D-77", "ss density", 500, more).size(), 500u);
    EXPECT_TRUE(more);
    // An empty sensor name takes every sensor of the tool: 501 + 1 = 502, below the limit of 1000,
    // so `more` is set back to false.
    const auto all = calibrationRecordsOf("K210", "D-77", "", 1000, more);
    EXPECT_EQ(all.size(), 502u);
    EXPECT_FALSE(more);
    // The list holds record numbers counted from 1, in file order. The last is the GAMMA record,
    // 502; record 503 has another serial number and is left out.
    EXPECT_EQ(lastOf(all), 502);
}

}  // namespace
