/*
 * Drives print jobs through the whole sequence of CreateDC, StartDoc, StartPage, drawing on the
 * canvas, EndPage and EndDoc, and checks both the results and what is left on disk. One group of
 * tests uses the PDF printer: it reads the written files back for their text, positions and page
 * count, and looks in the Printouts folder after jobs that end, fail or are abandoned. The other
 * installs a test printer, which records the calls and can be told to refuse some of them. A job
 * must be ended with at least one finished page to count as printed, and dropping it earlier must
 * leave no PDF.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>

#include "platform/Printer.h"
#include "support/FailingDisk.h"
#include "support/PdfText.h"
#include "support/TarvikTest.h"

using namespace platform;
using testing_support::pdfInfo;
using testing_support::pdfWords;
using testing_support::pdfWordsNamed;

namespace {
class PrinterTest : public TarvikTest {};

// Gives Arial with a character height in device pixels; the negative lfHeight is what selects
// character height instead of cell height. Callers work out the pixels for the printer's
// resolution, as 10 points at 600 dpi are 10 * 600 / 72, about 83.
Font arialPixels(int height) {
    LOGFONT lf;
    lf.lfHeight = -height;
    lf.lfWeight = 400;
    lf.lfFaceName = "Arial";
    return CreateFontIndirect(lf);
}
}  // namespace

TEST_F(PrinterTest, WithNoPrintServerThePdfPrinterIsListedLastAndInUse) {
    const auto list = installedPrinters();
    ASSERT_FALSE(list.empty());
    const PrinterInfo& pdf = list.back();
    EXPECT_EQ(pdf.DeviceName, "PDF file");
    EXPECT_TRUE(pdf.isPdf);
    EXPECT_EQ(pdf.ColorMode, 2);
    EXPECT_EQ(pdf.PrintQuality, 600);
    // The printable area, not the paper: A4 is 210 x 297 mm, less 5 mm on each side.
    EXPECT_DOUBLE_EQ(pdf.pageWidthMm, 200.0);
    EXPECT_DOUBLE_EQ(pdf.pageHeightMm, 287.0);
    // An inch has 1440 twips, so 600 dpi gives 1440 / 600 = 2.4.
    EXPECT_DOUBLE_EQ(pdf.TwipsPerPixelX(), 2.4);
    // The same area in twips: 200 / 25.4 * 1440 = 11338.58 across and 287 / 25.4 * 1440 = 16270.87
    // down.
    EXPECT_NEAR(pdf.ScaleWidthTwips(), 11338.58, 0.01);
    EXPECT_NEAR(pdf.ScaleHeightTwips(), 16270.87, 0.01);
    EXPECT_EQ(currentPrinter().DeviceName, "PDF file");
    // An unknown name is refused and must leave the printer in use as it was, which the next line
    // checks.
    EXPECT_FALSE(setCurrentPrinter("No such printer"));
    EXPECT_EQ(currentPrinter().DeviceName, "PDF file");
}

TEST_F(PrinterTest, APdfJobWritesItsPagesUnderPrintoutsWithTextWhereItWasDrawn) {
    const PrinterInfo pdf = currentPrinter();
    auto job = CreateDC(pdf);
    ASSERT_TRUE(job);
    ASSERT_TRUE(job->StartDoc("Tarvik - BH1_K101_01"));
    const double px = 600 / 25.4;  // device pixels per mm
    for (int page = 1; page <= 2; ++page) {
        ASSERT_TRUE(job->StartPage());
        Canvas& c = job->canvas();
        c.SetBkMode(TRANSPARENT);
        c.SelectObject(arialPixels(83));  // 10 points at 600 dpi
        // Millimetres times 23.62 pixels, rounded: 20 mm is pixel 472 and 30 mm is pixel 709. Each
        // page gets a different word so that the page a word landed on can be told from the file.
        c.TextOut(int(std::lround(20 * px)), int(std::lround(30 * px)),
                  page == 1 ? "Depth" : "Second");
        c.SelectObject(CreatePen(PS_SOLID, 2, RGB(0, 0, 0)));
        c.MoveToEx(0, int(std::lround(100 * px)));
        // The line runs over the full printable width, 200 mm or 4724 pixels.
        c.LineTo(int(std::lround(200 * px)), int(std::lround(100 * px)));
        ASSERT_TRUE(job->EndPage());
    }
    ASSERT_TRUE(job->EndDoc());
    const QString file = root() + "/Printouts/Tarvik - BH1_K101_01.pdf";
    EXPECT_EQ(job->outputFile(), file);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(pdfInfo(file, "Title"), "Tarvik - BH1_K101_01");
    EXPECT_EQ(pdfInfo(file, "Pages"), "2");
    // The PDF must carry the full paper size, although drawing is measured from the printable
    // area's corner.
    EXPECT_TRUE(pdfInfo(file, "Page size").contains("(A4)"))
        << pdfInfo(file, "Page size").toStdString();
    const auto words = pdfWords(file);
    const auto depth = pdfWordsNamed(words, "Depth");
    ASSERT_EQ(depth.size(), 1u);
    EXPECT_EQ(depth[0].page, 1);
    // The printable area starts 5 mm in from the paper's corner.
    EXPECT_NEAR(depth[0].xMin, 25.0, 0.5);
    // Drawn 30 mm down, plus the 5 mm margin, gives 35. The half millimetre allows for rounding
    // and for the space between the text's origin and its measured box.
    EXPECT_NEAR(depth[0].yMin, 35.0, 0.5);
    const auto second = pdfWordsNamed(words, "Second");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].page, 2);
}

TEST_F(PrinterTest, ADocumentNameCannotPlaceThePdfOutsidePrintouts) {
    auto job = CreateDC(currentPrinter());
    ASSERT_TRUE(job);
    ASSERT_TRUE(job->StartDoc("Tarvik - ../../x/y"));
    ASSERT_TRUE(job->StartPage());
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc());
    // Each slash becomes an underscore while the dots stay, so "../../x/y" turns into ".._.._x_y".
    // Without a separator the dots are just part of a file name and cannot climb out of the
    // folder.
    EXPECT_EQ(job->outputFile(), root() + "/Printouts/Tarvik - .._.._x_y.pdf");
    EXPECT_TRUE(QFileInfo::exists(job->outputFile()));
}

TEST_F(PrinterTest, APdfNeverReplacesAnEarlierOneButTakesTheNextFreeName) {
    const QString folder = root() + "/Printouts/";
    // Prints one page with the text given; returns the file written.
    auto print = [&](const QString& text, const std::function<void()>& beforeEnd = {}) {
        auto job = CreateDC(currentPrinter());
        // EXPECT is used rather than ASSERT because this lambda returns a value, and a fatal
        // assertion can only return from a void function.
        EXPECT_TRUE(job->StartDoc("Tarvik - BH1"));
        EXPECT_TRUE(job->StartPage());
        job->canvas().SelectObject(arialPixels(83));
        job->canvas().TextOut(100, 100, text);
        EXPECT_TRUE(job->EndPage());
        // The hook runs when the pages are finished but EndDoc has not yet given the file its
        // name, which is the moment another file could take that name.
        if (beforeEnd) beforeEnd();
        EXPECT_TRUE(job->EndDoc());
        return job->outputFile();
    };
    EXPECT_EQ(print("First"), folder + "Tarvik - BH1.pdf");
    EXPECT_EQ(print("Second"), folder + "Tarvik - BH1 (2).pdf");
    // A file that takes the name while the pages are drawn keeps it.
    const QString taken = folder + "Tarvik - BH1 (3).pdf";
    // When StartDoc runs, (3) is still free; the hook then creates it. The result must be (4), so
    // a name found free at the start cannot be relied on and has to be settled again at the end.
    EXPECT_EQ(print("Fourth",
                    [&] {
                        QFile f(taken);
                        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    }),
              folder + "Tarvik - BH1 (4).pdf");
    // The file made by the hook was empty and must still be, which shows that the job wrote
    // nothing into it.
    EXPECT_EQ(QFileInfo(taken).size(), 0);
    const std::pair<const char*, const char*> files[] = {{"Tarvik - BH1.pdf", "First"},
                                                         {"Tarvik - BH1 (2).pdf", "Second"},
                                                         {"Tarvik - BH1 (4).pdf", "Fourth"}};
    for (const auto& [name, text] : files) {
        const auto words = pdfWords(folder + name);
        ASSERT_EQ(words.size(), 1u) << name;
        EXPECT_EQ(words[0].text, text) << name;
    }
    // Three printouts and the hook's file, and no working file left behind by the jobs.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
}

TEST_F(PrinterTest, APdfDocumentThatCannotBeWrittenIsRefusedAtItsStart) {
    // A file where the printouts folder should be.
    QFile blocker(root() + "/Printouts");
    // An ordinary file with the folder's name makes it impossible to create the folder, so the job
    // has nowhere to write.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto job = CreateDC(currentPrinter());
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->StartDoc("Tarvik - BH1"));
    // After a refused StartDoc there is no document, so starting a page and ending the document
    // must fail too instead of appearing to work.
    EXPECT_FALSE(job->StartPage());
    EXPECT_FALSE(job->EndDoc());
}

TEST_F(PrinterTest, APdfThatDoesNotEndWellLeavesNoFileAndTheEarlierPrintoutWhole) {
    const QString file = root() + "/Printouts/Tarvik - BH1.pdf";
    // The job is local to the lambda, so with end false it is destroyed with a finished page but
    // no EndDoc, which is how a document is abandoned.
    auto printOnePage = [&](bool end) {
        auto job = CreateDC(currentPrinter());
        EXPECT_TRUE(job->StartDoc("Tarvik - BH1"));
        EXPECT_TRUE(job->StartPage());
        job->canvas().TextOut(100, 100, "Earlier");
        EXPECT_TRUE(job->EndPage());
        if (end) {
            EXPECT_TRUE(job->EndDoc());
        }
    };
    // Abandoned after its first page: no file.
    printOnePage(false);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(root() + "/Printouts").entryList(QDir::Files).isEmpty());
    // A good printout, then one refused at its end (no page): the good one stays as it was.
    printOnePage(true);
    ASSERT_TRUE(QFileInfo::exists(file));
    // The bytes are kept before the failing job runs, so that the comparison below notices a
    // changed file and not only a missing one.
    const QByteArray earlier = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    auto empty = CreateDC(currentPrinter());
    ASSERT_TRUE(empty->StartDoc("Tarvik - BH1"));
    EXPECT_FALSE(empty->EndDoc());
    // The job is destroyed before the folder is listed, so whatever it removes on its way out is
    // already gone.
    empty.reset();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), earlier);
    EXPECT_EQ(QDir(root() + "/Printouts").entryList(QDir::Files), QStringList{"Tarvik - BH1.pdf"});
}

// A disk that takes only part of the PDF (here a limit on the size of any file this user may
// write, which the PDF writer itself meets): the writer says nothing of it, so the job checks the
// file it wrote is whole before it takes the printout's name. EndDoc refuses, saying why; the
// earlier printout of that name stays whole and nothing else is left; with room the same
// document is printed.
TEST_F(PrinterTest, APdfTheDiskCutsShortIsRefusedWithTheReasonAndLeavesNothing) {
    const QString folder = root() + "/Printouts/";
    // The number of lines sets the size of the PDF. Rows repeat after 120, so the lowest starts at
    // 100 + 45 * 119 = 5455 pixels, still on a page of about 6780, however many lines are asked
    // for.
    auto print = [&](int lines) {
        auto job = CreateDC(currentPrinter());
        EXPECT_TRUE(job->StartDoc("Tarvik - BH1"));
        EXPECT_TRUE(job->StartPage());
        job->canvas().SelectObject(arialPixels(40));
        for (int i = 0; i < lines; ++i)
            job->canvas().TextOut(100, 100 + 45 * (i % 120), "Line " + QString::number(i));
        EXPECT_TRUE(job->EndPage());
        // EndDoc has to run before the reason is read. As two arguments of make_pair their order
        // would be unspecified, so the result is stored first.
        const bool ended = job->EndDoc();
        return std::make_pair(ended, job->outputRefused());
    };
    ASSERT_TRUE(print(1).first);
    const QString earlier = folder + "Tarvik - BH1.pdf";
    const QByteArray earlierBytes = platform::readWholeFile(earlier);
    const auto before = testing_support::folderSnapshot(folder);
    {
        // The limit leaves room for a one-line PDF but not for 3000 lines. It holds only inside
        // this block, so the checks and the second print below run without it.
        testing_support::FileSizeLimit limit(earlierBytes.size() + 2000);
        const auto [ended, why] = print(3000);
        EXPECT_FALSE(ended);
        EXPECT_EQ(why, "the file would be larger than this user may write");
    }
    // The snapshot taken before the failed job must match exactly: the earlier printout is
    // unchanged and no partial file remains.
    EXPECT_EQ(testing_support::folderSnapshot(folder), before)
        << testing_support::namesOf(testing_support::folderSnapshot(folder)).toStdString();
    const auto [ended, why] = print(3000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(why, "");
    // The same document comes out larger than the limit was, which proves that the limit really
    // cut the refused one short. It is named (2) because the first printout still holds the plain
    // name.
    EXPECT_GT(QFileInfo(folder + "Tarvik - BH1 (2).pdf").size(), earlierBytes.size() + 2000);
}

// The pages are drawn into a file of the job's own: a user's file of the name the job would have
// taken for it is neither emptied nor removed, whether the document ends well or is abandoned.
TEST_F(PrinterTest, AUsersFileNamedLikeThePartFileIsLeftAsItIs) {
    const QString folder = root() + "/Printouts/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString users = folder + "Tarvik - BH1.pdf.part";
    {
        QFile f(users);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own notes");
    }
    // The abandoned job goes first and must leave no PDF; the ended one then gets the plain name,
    // as the list of files at the end requires.
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "ended" : "abandoned");
        auto job = CreateDC(currentPrinter());
        ASSERT_TRUE(job->StartDoc("Tarvik - BH1"));
        ASSERT_TRUE(job->StartPage());
        job->canvas().TextOut(100, 100, "Pages");
        ASSERT_TRUE(job->EndPage());
        if (end) {
            EXPECT_TRUE(job->EndDoc());
        }
        // The job is destroyed before the user's file is read, so its cleanup is covered by the
        // check as well as its writing.
        job.reset();
        QFile f(users);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "the user's own notes");
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"Tarvik - BH1.pdf", "Tarvik - BH1.pdf.part"}));
}

TEST_F(PrinterTest, ADocumentWithoutPagesOrWithAPageLeftOpenIsNotReportedAsPrinted) {
    auto job = CreateDC(currentPrinter());
    ASSERT_TRUE(job->StartDoc("Tarvik - empty"));
    EXPECT_FALSE(job->EndPage()) << "no page is open";
    EXPECT_FALSE(job->EndDoc());

    auto open = CreateDC(currentPrinter());
    ASSERT_TRUE(open->StartDoc("Tarvik - open"));
    ASSERT_TRUE(open->StartPage());
    EXPECT_FALSE(open->StartPage()) << "a page starts only after the last one ended";
    // The open page is not closed on the caller's behalf: without EndPage the document counts as
    // failed.
    EXPECT_FALSE(open->EndDoc());
}

TEST_F(PrinterTest, TheTestPrinterIsInUseAndRecordsTheJobsCallsPageByPage) {
    TestPrinterSetup wanted;
    wanted.ColorMode = 1;
    wanted.dpiX = wanted.dpiY = 300;
    wanted.pageWidthMm = 100;
    wanted.pageHeightMm = 50;
    auto record = installTestPrinter(wanted);
    const PrinterInfo p = currentPrinter();
    EXPECT_EQ(p.DeviceName, "Test printer");
    EXPECT_EQ(firstOf(installedPrinters()).DeviceName, "Test printer");
    EXPECT_EQ(lastOf(installedPrinters()).DeviceName, "PDF file");
    EXPECT_EQ(p.ColorMode, 1);
    // 1440 / 300 = 4.8 twips to a pixel.
    EXPECT_DOUBLE_EQ(p.TwipsPerPixelY(), 4.8);
    {
        // The job lives in its own block so that it is destroyed before the record is compared;
        // its destruction adds the final DeleteDC.
        auto job = CreateDC(p);
        ASSERT_TRUE(job);
        // Text may be measured before the document starts. The call must not show up among the
        // drawing of page1, whose list below has only the two line calls.
        job->canvas().GetTextExtentPoint32("before the document");
        ASSERT_TRUE(job->StartDoc("Tarvik - F"));
        ASSERT_TRUE(job->StartPage());
        job->canvas().MoveToEx(1, 2);
        job->canvas().LineTo(3, 4);
        ASSERT_TRUE(job->EndPage());
        ASSERT_TRUE(job->StartPage());
        job->canvas().TextOut(5, 6, "two");
        ASSERT_TRUE(job->EndPage());
        ASSERT_TRUE(job->EndDoc());
    }
    EXPECT_EQ(record->calls, QStringList({"CreateDC", "StartDoc Tarvik - F", "StartPage", "EndPage",
                                          "StartPage", "EndPage", "EndDoc", "DeleteDC"}));
    EXPECT_EQ(record->drawing->lines("page1"), QStringList({"MoveToEx(1, 2)", "LineTo(3, 4)"}));
    EXPECT_EQ(record->drawing->lines("page2"), QStringList({"TextOut(5, 6, \"two\")"}));
    // Choosing another printer leaves the test printer listed.
    EXPECT_TRUE(setCurrentPrinter("PDF file"));
    EXPECT_EQ(currentPrinter().DeviceName, "PDF file");
}

TEST_F(PrinterTest, TheTestPrinterRefusesWhatItIsToldToRefuse) {
    TestPrinterSetup wanted;
    wanted.failCreateDC = true;
    auto record = installTestPrinter(wanted);
    // A refused CreateDC gives an empty job, and the record notes the failed attempt instead of a
    // plain CreateDC.
    EXPECT_FALSE(CreateDC(currentPrinter()));
    EXPECT_EQ(record->calls, QStringList({"CreateDC failed"}));

    wanted.failCreateDC = false;
    wanted.failEndPage = true;
    wanted.keepPixels = true;
    wanted.pageWidthMm = 20;
    wanted.pageHeightMm = 10;
    // Installing again gives a fresh record for the changed setup, so the failed attempt above is
    // not in it.
    record = installTestPrinter(wanted);
    auto job = CreateDC(currentPrinter());
    ASSERT_TRUE(job->StartDoc("d"));
    ASSERT_TRUE(job->StartPage());
    job->canvas().SetPixel(3, 3, RGB(255, 0, 0));
    EXPECT_FALSE(job->EndPage());
    ASSERT_EQ(record->pages.size(), 1u);
    // The page is 20 x 10 mm at the setup's default of 100 dpi: 78.74 and 39.37 pixels, rounded to
    // 79 and 39. The picture is kept even though EndPage reported failure.
    EXPECT_EQ(record->pages[0].size(), QSize(79, 39));
    EXPECT_EQ(record->pages[0].pixel(3, 3), qRgb(255, 0, 0));
}
