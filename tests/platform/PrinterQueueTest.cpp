// Printing to a print queue of the system, on a print server of the test's own: a private cupsd
// at the tests' print socket, with one raw queue whose small backend copies each job to a file.

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cmath>

#include "platform/Printer.h"
#include "support/PdfText.h"
#include "support/PrintServer.h"
#include "support/TarvikTest.h"

using namespace platform;
using testing_support::PrintServer;
using testing_support::waitFor;

namespace {

class PrinterQueueTest : public TarvikTest {};

}  // namespace

TEST_F(PrinterQueueTest, AQueueOfThePrintServerIsListedChosenAndPrintsAPage) {
    PrintServer server;
    const QString failure = server.start("TarvikQueue");
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const auto list = installedPrinters();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(firstOf(list).DeviceName, "TarvikQueue");
    EXPECT_EQ(lastOf(list).DeviceName, "PDF file");
    // The page size and resolution come from the queue, so only loose lower bounds are checked
    // here and the drawing below is scaled from the queue's own values.
    EXPECT_GT(firstOf(list).pageWidthMm, 100.0);
    EXPECT_GT(firstOf(list).dpiX, 0);

    ASSERT_TRUE(setCurrentPrinter("TarvikQueue"));
    const PrinterInfo queue = currentPrinter();
    ASSERT_EQ(queue.DeviceName, "TarvikQueue");
    auto job = CreateDC(queue);
    ASSERT_TRUE(job);
    ASSERT_TRUE(job->StartDoc("Tarvik - BH1_K101_01"));
    ASSERT_TRUE(job->StartPage());
    LOGFONT lf;
    // Ten points are 200 twips, divided by the twips of one pixel: at 600 dpi, 200 / 2.4 rounds to
    // 83. The minus sign asks for a character height rather than a line cell height.
    lf.lfHeight = -int(std::lround(10 * 20 / queue.TwipsPerPixelY()));
    lf.lfFaceName = "Arial";
    job->canvas().SetBkMode(TRANSPARENT);
    job->canvas().SelectObject(CreateFontIndirect(lf));
    // The text is placed 20 mm across and 30 mm down, turned into the queue's pixels and cut to
    // whole ones.
    job->canvas().TextOut(int(20 * queue.dpiX / 25.4), int(30 * queue.dpiY / 25.4), "Queued");
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc());
    EXPECT_TRUE(job->outputFile().isEmpty()) << "a queue's job goes to the queue, not to a file";
    job.reset();

    // EndDoc returns before the backend has necessarily run, so the test polls for the copied
    // file; looking once would fail on a slow machine.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(server.jobFile()); }, 60000))
        << "the job never reached the queue's backend";
    EXPECT_EQ(testing_support::pdfInfo(server.jobFile(), "Pages"), "1");
    const auto words =
        testing_support::pdfWordsNamed(testing_support::pdfWords(server.jobFile()), "Queued");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].page, 1);
}
