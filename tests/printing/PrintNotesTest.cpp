// A hole's notes printed on the test printer at 10 pixels per millimetre, 200 x 280 mm (56 lines
// a page): the pages and their totals, where lines break, day headings in bold, the header, and
// what the operator is told when the notes or the printer fail.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include "core/HoleNotes.h"
#include "link/LinkScreen.h"
#include "platform/BinaryFile.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "printing/PrintNotes.h"
#include "printing/ProgramLogo.h"
#include "state/PrintState.h"
#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

constexpr int W = 200, H = 280;

class PrintNotesTest : public TarvikTest {
  protected:
    PrintState& ps = printState();
    std::shared_ptr<TestPrinterRecord> printer;

    void SetUp() override {
        TarvikTest::SetUp();
        install({});
        clock().setNow(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        ps.PrintFileName = root() + "/BH1_notes.trv";
        QDir().mkpath(programFolder());
    }
    void install(TestPrinterSetup printerSetup) {
        printerSetup.dpiX = printerSetup.dpiY = 254;
        printerSetup.pageWidthMm = W;
        printerSetup.pageHeightMm = H;
        printer = installTestPrinter(printerSetup);
    }
    bool print(const QByteArray& text) {
        replaceFileAtomically(ps.PrintFileName, text);
        return printnotes();
    }
    int pages() const { return int(printer->calls.count("StartPage")); }
    // The body lines of a page (texts drawn from x = 30 mm), with their tops in tenths of a mm.
    std::vector<DrawCall> body(int page) const {
        std::vector<DrawCall> lines;
        for (const DrawCall& c : printer->drawing->calls("TextOut"))
            if (c.surface == "page" + QString::number(page) && c.args[0] == 300) lines.push_back(c);
        return lines;
    }
    QStringList bodyTexts(int page) const {
        QStringList texts;
        for (const DrawCall& c : body(page)) texts << c.text;
        return texts;
    }
    const DrawCall* text(int page, const QString& start) const {
        for (const DrawCall& c : printer->drawing->calls())
            if (c.surface == "page" + QString::number(page) && c.op == "TextOut" &&
                c.text.startsWith(start))
                return &c;
        return nullptr;
    }
    static QByteArray lines(int n) {
        QByteArray t;
        for (int i = 1; i <= n; ++i) t += "Line " + QByteArray::number(i) + "\r\n";
        return t;
    }
    // The width in mm of a text in the body font.
    static double widthMm(const QString& text) {
        Canvas measure(0, 0);
        LOGFONT lf;
        lf.lfFaceName = "Arial";
        lf.lfHeight = -35;  // 10 points at 254 dpi
        lf.lfWeight = 400;
        measure.SelectObject(CreateFontIndirect(lf));
        return measure.GetTextExtentPoint32(text).cx / 10.0;
    }
};

TEST_F(PrintNotesTest, PagesHoldFiftySixLinesAndEveryHeaderGivesTheTotal) {
    struct Case {
        QByteArray text;
        int pages;
    } cases[] = {
        {lines(120), 3},
        {"", 1},
        {"\r\n", 1},
        {lines(56), 1},
        {lines(57), 2},
        {lines(112), 2},
        // Written elsewhere: no final line end.
        {lines(112).chopped(2), 2},
    };
    for (const Case& c : cases) {
        printer->calls.clear();
        *printer->drawing = DrawingRecorder();
        ASSERT_TRUE(print(c.text));
        ASSERT_EQ(pages(), c.pages) << c.text.size();
        for (int p = 1; p <= c.pages; ++p) {
            const QString of = "Page " + QString::number(p) + " of " + QString::number(c.pages);
            ASSERT_TRUE(text(p, "Printed on")) << p;
            EXPECT_TRUE(text(p, "Printed on")->text.endsWith(of))
                << text(p, "Printed on")->text.toStdString();
        }
    }
    *printer->drawing = DrawingRecorder();
    print(lines(120));
    ASSERT_EQ(body(1).size(), 56u);
    EXPECT_EQ(firstOf(body(1)).args[1], 380);
    EXPECT_EQ(lastOf(body(1)).args[1], 2580);
    EXPECT_EQ(firstOf(body(2)).text, "Line 57");
    EXPECT_EQ(firstOf(body(2)).args[1], 380);
    EXPECT_EQ(lastOf(body(3)).text, "Line 120");
    EXPECT_EQ(firstOf(printer->calls), "CreateDC");
    EXPECT_TRUE(printer->calls.contains("StartDoc Tarvik - BH1_notes"));
    EXPECT_EQ(printer->calls.mid(printer->calls.size() - 3),
              (QStringList{"EndPage", "EndDoc", "DeleteDC"}));
    EXPECT_EQ(ps.PrintPageWidth, 200.0f);
}

TEST_F(PrintNotesTest, LinesEndAtCrLfLfOrALoneCrAndShortLastLinesPrint) {
    struct Case {
        QByteArray text;
        QStringList lines;
        std::vector<int> tops;  // tenths of a mm
    } cases[] = {
        {"Dry\r\n\r\nWet at 12 m\r\n", {"Dry", "", "Wet at 12 m"}, {380, 420, 460}},
        {"a\nb\nc", {"a", "b", "c"}, {}},
        {"a\rb\r", {"a", "b"}, {}},
        {"Dry\r\nx", {"Dry", "x"}, {}},
        {"Dry\r\nab", {"Dry", "ab"}, {}},
        // A last line with no line end that fits is not broken at its blanks.
        {"Water struck at twelve metres", {"Water struck at twelve metres"}, {}},
    };
    for (const Case& c : cases) {
        *printer->drawing = DrawingRecorder();
        ASSERT_TRUE(print(c.text));
        EXPECT_EQ(bodyTexts(1), c.lines) << c.text.toStdString();
        for (size_t i = 0; i < c.tops.size(); ++i) EXPECT_EQ(body(1)[i].args[1], c.tops[i]);
    }
}

TEST_F(PrintNotesTest, ALongParagraphBreaksAfterItsLastBlankAndALongWordOnePastTheWidth) {
    QByteArray words;
    for (int i = 0; i < 40; ++i) words += "gamma ";
    const QByteArray word(300, 'x');
    ASSERT_TRUE(print(words + "\r\n" + word + "\r\n"));
    const QStringList got = bodyTexts(1);
    ASSERT_GE(got.size(), 4);
    // Each broken line keeps its blank, fits the 150 mm, and the next begins with the next word.
    QString joined;
    for (int i = 0; got[i].startsWith("gamma"); ++i) {
        joined += got[i];
        if (got[i + 1].startsWith("gamma")) {
            EXPECT_TRUE(got[i].endsWith(' '));
            EXPECT_GE(widthMm(got[i] + "gamma"), 150.0);
            EXPECT_LT(widthMm(got[i].chopped(1)), 150.0 + 1);
        }
    }
    EXPECT_EQ(joined, QString::fromLatin1(words));
    // The word is cut where the shortest run reaching 150 mm ends, plus one character.
    const QString first = got[got.indexOf(QRegularExpression("^x+$"))];
    EXPECT_GE(widthMm(first.chopped(1)), 150.0);
    EXPECT_LT(widthMm(first.chopped(2)), 150.0);
}

TEST_F(PrintNotesTest, DayHeadingsPrintBold) {
    ASSERT_TRUE(
        print("\r\nMon, 16-Mar-2026\r\n\r\nabcd\r\nWet at 12 m\r\n16-Mar-2026 was wet\r\n"));
    const std::vector<DrawCall> got = body(1);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[1].text, "Mon, 16-Mar-2026");
    EXPECT_EQ(got[1].font.lf.lfWeight, 700);
    EXPECT_EQ(got[1].font.lf.lfHeight, -35);
    for (int i : {3, 4, 5}) EXPECT_EQ(got[i].font.lf.lfWeight, 400) << got[i].text.toStdString();
    EXPECT_TRUE(readsAsDateOrTime(QString("Mon, 16-Mar-2026").mid(4)));
    EXPECT_FALSE(readsAsDateOrTime(QString("abcd").mid(4)));
}

TEST_F(PrintNotesTest, TheHeaderFramesThePageAndCentresItsTitlesBetweenTheLogos) {
    const qint64 before = clock().elapsedMs();
    ASSERT_TRUE(print(lines(60)));
    EXPECT_GE(clock().elapsedMs() - before, 2 * 250) << "the logo's pause, on every page";
    const QStringList page1 = printer->drawing->lines("page1");
    for (const char* call :
         {"MoveToEx(200, 100)", "LineTo(1900, 100)", "LineTo(1900, 2700)", "LineTo(200, 2700)",
          "LineTo(200, 100)", "MoveToEx(190, 1400)", "LineTo(210, 1400)", "MoveToEx(20, 1400)",
          "LineTo(40, 1400)", "MoveToEx(200, 340)", "LineTo(1900, 340)"})
        EXPECT_TRUE(page1.contains(call)) << call;
    const QImage logo = programLogo();
    const double logoW = 20.0 * logo.width() / logo.height();
    const std::vector<DrawCall> blits = printer->drawing->calls("StretchBlt");
    ASSERT_EQ(blits.size(), 2u) << "one logo a page";
    EXPECT_EQ(blits[0].args,
              (std::vector<int>{220, 120, int(std::lround(logoW * 10)), 200, 0, 0, 267, 251}));
    // No company logo: the titles are centred as beside a 20 mm logo.
    const DrawCall* notes = text(1, "NOTES");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->args[1], 110);
    EXPECT_EQ(notes->font.lf.lfWeight, 700);
    EXPECT_EQ(notes->font.lf.lfHeight, -71);  // 20 points
    Canvas measure(0, 0);
    measure.SelectObject(notes->font);
    const double t = measure.GetTextExtentPoint32("NOTES").cx / 10.0;
    const double Lw = logoW + 2, Rw = 22;
    EXPECT_NEAR(notes->args[0], (20 + Lw + (W - 30 - Lw - Rw - t) / 2) * 10, 1);
    EXPECT_NEAR(notes->args[0] / 10.0 + t / 2, 105.6, 0.1);
    const DrawCall* hole = text(1, "Hole : BH1");
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->args[1], 190);
    const DrawCall* printed = text(1, "Printed on");
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->text, "Printed on Monday, 16-Mar-2026  09:00 am   Page 1 of 2");
    EXPECT_EQ(printed->font.lf.lfWeight, 700);
    EXPECT_EQ(printed->font.lf.lfHeight, -35);
    Canvas m(0, 0);
    m.SelectObject(hole->font);
    EXPECT_EQ(printed->args[1], 190 + m.GetTextExtentPoint32(hole->text).cy + 10);
}

TEST_F(PrintNotesTest, AWideCompanyLogoIsCentredInTheBandAndAHoleNameStopsAtItsUnderscore) {
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(joinPath(programFolder(), "complogo.bmp")));
    ps.PrintFileName = root() + "/BH_2_notes.trv";
    ASSERT_TRUE(print("Wet\r\n"));
    const std::vector<DrawCall> blits = printer->drawing->calls("StretchBlt");
    ASSERT_EQ(blits.size(), 2u);
    // 40 mm wide, 13.3 mm high, 3.3 mm down the band; its right edge 12 mm from the page's.
    EXPECT_EQ(blits[1].args, (std::vector<int>{1480, 153, 400, 133, 0, 0, 300, 100}));
    EXPECT_EQ(ps.PrintHole, "BH");
    EXPECT_TRUE(text(1, "Hole : BH"));
    EXPECT_TRUE(printer->calls.contains("StartDoc Tarvik - BH_2_notes"));
}

TEST_F(PrintNotesTest, UnreadableNotesAndARefusingPrinterAreToldAndNeverReportedPrinted) {
    // A missing file: a message naming it, and no job.
    msgbox.expect(vbOK, QDir::toNativeSeparators(root() + "/BH9_notes.trv"));
    ps.PrintFileName = root() + "/BH9_notes.trv";
    EXPECT_FALSE(printnotes());
    EXPECT_TRUE(printer->calls.isEmpty());
    ps.PrintFileName = root() + "/BH1_notes.trv";

    struct Case {
        TestPrinterSetup printerSetup;
        const char* says;
    } cases[] = {
        {{.failCreateDC = true}, "cannot be used"},
        {{.failStartDoc = true}, "refused the document"},
        {{.failEndPage = true}, "refused page 1"},
        {{.failEndDoc = true}, "refused the document"},
    };
    for (const Case& c : cases) {
        install(c.printerSetup);
        msgbox.expect(vbOK, c.says);
        EXPECT_FALSE(print(lines(80))) << c.says;
        EXPECT_EQ(msgbox.last().title, "Printer access error");
        EXPECT_FALSE(ps.PrintRunning);
    }
    // A Print that comes while the printout yields on its page is refused; the printout goes on.
    install({});
    std::vector<bool> nested;
    Timer click({}, 100);
    click.setOnTick([&] {
        click.setEnabled(false);
        nested.push_back(printnotes());
    });
    click.setEnabled(true);
    msgbox.expect(vbOK, "still running");
    EXPECT_TRUE(print(lines(3)));
    EXPECT_EQ(nested, std::vector<bool>{false});
    EXPECT_EQ(printer->calls.count("StartDoc Tarvik - BH1_notes"), 1);
}

TEST_F(PrintNotesTest, ALargeFileBeyondSixteenBitPositionsPrintsWhole) {
    QByteArray notes;
    for (int i = 1; i <= 1000; ++i)
        notes +=
            "Note " + QByteArray::number(i).rightJustified(4, '0') + QByteArray(29, '.') + "\r\n";
    ASSERT_EQ(notes.size(), 40000);
    ASSERT_TRUE(print(notes));
    EXPECT_EQ(pages(), 18);
    EXPECT_TRUE(lastOf(bodyTexts(18)).startsWith("Note 1000"));
    EXPECT_TRUE(text(18, "Printed on")->text.endsWith("Page 18 of 18"));
}

TEST_F(PrintNotesTest, ThePdfPrintersPageHoldsFiftyEightLines) {
    ASSERT_TRUE(setCurrentPrinter(kPdfPrinterName));
    const QString first = root() + "/Printouts/Tarvik - BH1_notes.pdf";
    const QString second = root() + "/Printouts/Tarvik - BH1_notes (2).pdf";
    ASSERT_TRUE(print(lines(58)));
    EXPECT_EQ(testing_support::pdfInfo(first, "Pages"), "1");
    EXPECT_EQ(linkScreen().StatusText, "Notes printed to " + QDir::toNativeSeparators(first));
    // The same notes printed again go to the next free name; the earlier printout stays.
    ASSERT_TRUE(print(lines(59)));
    EXPECT_EQ(testing_support::pdfInfo(first, "Pages"), "1");
    EXPECT_EQ(testing_support::pdfInfo(second, "Pages"), "2");
    EXPECT_EQ(linkScreen().StatusText, "Notes printed to " + QDir::toNativeSeparators(second));
}

// A disk that takes only part of the notes' PDF (here the size this user may write) ends
// nothing: the print says once which file was not written and why, no printout is left cut short
// under that name or any other, and the same notes print once there is room.
TEST_F(PrintNotesTest, APdfTheDiskCutsShortIsToldOnceAndLeavesNoPrintout) {
    ASSERT_TRUE(setCurrentPrinter(kPdfPrinterName));
    const QString printout = root() + "/Printouts/Tarvik - BH1_notes.pdf";
    replaceFileAtomically(ps.PrintFileName, lines(300));
    QDir().mkpath(root() + "/Printouts");
    {
        testing_support::FileSizeLimit limit(8000);
        msgbox.expect(vbOK, "The notes were not printed: " + QDir::toNativeSeparators(printout) +
                                " could not be written: the file would be larger than this user "
                                "may write.");
        bool printed = true;
        EXPECT_NO_THROW(printed = printnotes());
        EXPECT_FALSE(printed);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.transcript().toStdString();
    }
    EXPECT_TRUE(QDir(root() + "/Printouts").entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(printnotes());
    EXPECT_EQ(testing_support::pdfInfo(printout, "Pages"), "6");
}

}  // namespace
