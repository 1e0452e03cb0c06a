// The print road on the real main screen, headless: a run file recorded by the run-file writer is
// plotted from the file manager, "MB-Print" opens the print window on it, the engineer lays the
// print out and prints it to the PDF printer, and Close returns to review.

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "../printing/frmPrintDriving.h"
#include "ReviewShellTest.h"
#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ControlBar.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "printing/frmPrint.h"
#include "review/frmFile.h"
#include "state/PrintState.h"
#include "support/IntroScreenTestView.h"
#include "support/PdfText.h"

namespace {

class PrintEndToEndTest : public ReviewShellTest {};

int rowNamed(platform::SBList* list, const QString& start) {
    for (int k = 0; k < list->ListCount(); ++k)
        if (list->PlainText(k).startsWith(start)) return k;
    return -1;
}

}  // namespace

TEST_F(PrintEndToEndTest, PlotPrintToPdfAndCloseFromTheMainScreen) {
    std::vector<float> depths;
    for (int n = 0; n <= 200; ++n) depths.push_back(float(n) * 0.5f);  // 0 to 100 m
    const QString run = recordNamedRun("BH1_K120_01.trv", {"Gamma", "Density"}, depths);
    Main();
    IntroScreen& screen = IntroScreen::instance();
    appState().ProjectRoot = platform::projectsRoot(root());
    appState().Current_project = "Proj";

    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH1_K120_01.trv")) f.filelist->setListIndex(row);
        f.complot->click();
    });
    controls(screen).controlbar.click("MB-Open");
    ASSERT_EQ(modal.pending(), 0);
    ASSERT_TRUE(loadedLogStore().FileLoaded);

    bool shown = false;
    modal.expect("frmPrint", [&](QDialog& d) {
        shown = true;
        auto& w = static_cast<frmPrint&>(d);
        EXPECT_EQ(appState().ProgramMode, ProgramMode::Print);
        EXPECT_EQ(printState().PrintFileName, run);
        type(w.boxes["vertscale"], "200");
        w.comupdategrid->click();

        // Add the speed log, then take the first log off again.
        platform::SBList* avail = w.lists["listlogavail"];
        clickRow(avail, rowNamed(avail, "Speed"));
        w.comaddlog->click();
        clickRow(w.lists["listlogreqd"], 0);
        w.comremovelog->click();
        ASSERT_EQ(printState().PlotLogName(1).trimmed(), "Density");

        ASSERT_EQ(w.TbPrint->tabText(4), "Position");
        w.TbPrint->setCurrentIndex(4);  // Thick for the first log
        clickRow(w.lists["listposition"], 0);
        clickRow(w.lists["listwidth"], 1);
        w.comupdateposns->click();

        w.TbPrint->setCurrentIndex(5);  // "Range": the first log's scale ends
        clickRow(w.lists["listrange"], 0);
        type(w.boxes["LHSvalue"], "5");
        type(w.boxes["RHSvalue"], "250");
        w.comupdaterange->click();

        w.TbPrint->setCurrentIndex(6);  // "Filter"
        clickRow(w.lists["listfilter"], 0);
        type(w.boxes["filterlevel"], "5");
        w.comupdatefilter->click();

        w.comprint->click();
        w.comexit->click();
    });
    controls(screen).controlbar.click("MB-Print");
    ASSERT_TRUE(shown);
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_FALSE(frmPrint::isLoaded());
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);

    // The printout: the full header's room, then 0 to 100 m at 1:200, 50 cm of log: three pages.
    const QString pdf = root() + "/Printouts/Tarvik - BH1_K120_01.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Title"), "Tarvik - BH1_K120_01");
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Pages"), "3");
    const auto words = testing_support::pdfWords(pdf);
    EXPECT_FALSE(testing_support::pdfWordsNamed(words, "100.00").empty());
    EXPECT_FALSE(testing_support::pdfWordsNamed(words, "250").empty())
        << "the first log's right end";
    QFile::remove(artefactFolder() + "/print_from_main_screen.pdf");
    QFile::copy(pdf, artefactFolder() + "/print_from_main_screen.pdf");
    testing_support::pdfPageToPng(pdf, 1, 60,
                                  artefactFolder() + "/print_from_main_screen_page1.png");

    // The file remembers the print.
    platform::BinaryFile f(run, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 6);
    const PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
    EXPECT_EQ(rec.PrinterName.trimmed(), "PDF file");
    EXPECT_EQ(rec.vertscale, 200.0f);
    ASSERT_EQ(rec.LogCount, 3);  // Density, Current, Speed
    EXPECT_EQ(rec.Logs[0].LogName.trimmed(), "Density");
    EXPECT_EQ(rec.Logs[0].LineWidth, 2);
    EXPECT_EQ(rec.Logs[0].LHS, 5.0f);
    EXPECT_EQ(rec.Logs[0].RHS, 250.0f);
    EXPECT_EQ(rec.Logs[0].Filter.trimmed(), "5");
    EXPECT_EQ(rec.Logs[2].LogName.trimmed(), "Speed");
}
