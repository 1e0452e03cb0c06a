// A house style carried from one run to the next on the real main screen, headless: the engineer
// lays out the print of one run, saves it as a template, plots another run, loads the template into
// it and prints it to the PDF printer under the full header.

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "../printing/frmPrintDriving.h"
#include "ReviewShellTest.h"
#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "platform/ControlBar.h"
#include "platform/Printer.h"
#include "platform/SBList.h"
#include "printing/frmPrint.h"
#include "printing/frmPrintTemplate.h"
#include "review/frmFile.h"
#include "state/PrintState.h"
#include "support/IntroScreenTestView.h"
#include "support/PdfText.h"

namespace {

class PrintTemplateEndToEndTest : public ReviewShellTest {
  protected:
    // "MB-Open", the run chosen, Plot.
    void plot(IntroScreen& screen, const QString& name) {
        modal.expect("frmFile", [&](QDialog& d) {
            auto& f = static_cast<frmFile&>(d);
            for (int row = 0; row < f.entryCount(); ++row)
                if (f.entry(row).path.endsWith(name)) f.filelist->setListIndex(row);
            f.complot->click();
        });
        controls(screen).controlbar.click("MB-Open");
        ASSERT_EQ(modal.pending(), 0);
        ASSERT_TRUE(loadedLogStore().ReviewFilePath.endsWith(name));
    }
};

int rowNamed(platform::SBList* list, const QString& text) {
    for (int k = 0; k < list->ListCount(); ++k)
        if (list->PlainText(k) == text) return k;
    return -1;
}

}  // namespace

TEST_F(PrintTemplateEndToEndTest, ATemplateSavedFromOneRunLaysOutThePrintOfTheNext) {
    std::vector<float> depths;
    for (int n = 0; n <= 100; ++n) depths.push_back(float(n) * 0.5f);
    recordNamedRun("BH1_K120_01.trv", {"Gamma", "Density"}, depths);
    recordNamedRun("BH1_K120_02.trv", {"Gamma", "Density"}, depths);
    Main();
    IntroScreen& screen = IntroScreen::instance();
    appState().ProjectRoot = platform::projectsRoot(root());
    appState().Current_project = "Proj";

    plot(screen, "BH1_K120_01.trv");
    modal.expect("frmPrint", [&](QDialog& d) {
        auto& w = static_cast<frmPrint&>(d);
        platform::SBList* printers = w.lists["prlist"];
        clickRow(printers, rowNamed(printers, "PDF file"));
        printers->onDblClick();
        EXPECT_EQ(w.frprdefault->title(), "PDF file");
        w.TbPrint->setCurrentIndex(7);  // "Other"
        w.optsmallheader->click();
        type(w.boxes["comment(0)"], "Logged for the client");
        type(w.boxes["comment(1)"], "Casing to 12 m");
        w.TbPrint->setCurrentIndex(2);  // "Grid "
        type(w.boxes["vertscale"], "200");
        w.comupdategrid->click();
        w.comsavesettings->click();
        w.comexit->click();
    });
    modal.expect("frmPrintTemplate", [](QDialog& d) {
        auto& t = static_cast<frmPrintTemplate&>(d);
        for (QChar c : QString("house")) t.txname.KeyPress(c.unicode());
        t.comsave.Click();
    });
    controls(screen).controlbar.click("MB-Print");
    ASSERT_EQ(modal.pending(), 0);
    EXPECT_EQ(QFileInfo(platform::programFolder() + "/house.tpr").size(), 2000);

    plot(screen, "BH1_K120_02.trv");
    modal.expect("frmPrint", [&](QDialog& d) {
        auto& w = static_cast<frmPrint&>(d);
        EXPECT_EQ(w.lbprintwhen->text(), "NOTE : File has never been printed before.");
        w.comloadsettings->click();
        EXPECT_EQ(w.lbprintused->text(), "Printer used : Loaded template");
        EXPECT_TRUE(w.optsmallheader->isChecked());
        EXPECT_EQ(w.boxes["vertscale"]->text(), "200");
        // This run is printed under the full header, with its own comments.
        w.TbPrint->setCurrentIndex(7);
        w.optsmallheader->click();
        type(w.boxes["comment(0)"], "Second run of the day");
        type(w.boxes["comment(1)"], "Fluid level steady");
        w.comprint->click();
        w.comexit->click();
    });
    modal.expect("frmPrintTemplate", [](QDialog& d) {
        auto& t = static_cast<frmPrintTemplate&>(d);
        t.listtemplate->setListIndex(0);
        t.comload.Click();
    });
    controls(screen).controlbar.click("MB-Print");
    ASSERT_EQ(modal.pending(), 0);

    const QString pdf = root() + "/Printouts/Tarvik - BH1_K120_02.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QFile::remove(artefactFolder() + "/print_template_second_run.pdf");
    QFile::copy(pdf, artefactFolder() + "/print_template_second_run.pdf");
    EXPECT_TRUE(testing_support::pdfPageToPng(
        pdf, 1, 80, artefactFolder() + "/print_template_second_run_page1.png"));
    std::vector<testing_support::PdfWord> page1;
    for (const auto& word : testing_support::pdfWords(pdf))
        if (word.page == 1) page1.push_back(word);
    // The PDF page has 5 mm margins around the printable area the header is laid out in.
    // The hole line stands centred in the title band, between the program's logo (20 mm high,
    // 2 mm after it) and the 22 mm kept on the right where no company logo is.
    const auto holeWords = testing_support::pdfWordsNamed(page1, "Hole");
    ASSERT_FALSE(holeWords.empty());
    double left = 1e9, right = -1e9;
    for (const auto& word : page1)
        if (std::abs(word.yMin - holeWords[0].yMin) < 0.1)
            left = std::min(left, word.xMin), right = std::max(right, word.xMax);
    const double logo = 20.0 * 267 / 251 + 2.0;
    EXPECT_NEAR((left + right) / 2, 5.0 + (logo + 200.0 - 22.0) / 2, 0.5);
    const auto company = testing_support::pdfWordsNamed(page1, "Company");
    ASSERT_EQ(company.size(), 1u);
    EXPECT_NEAR(company[0].yMin, 37.0 + 5.0, 0.5);
    for (const char* word : {"Tool", "Channel", "Calibration", "Comments", "Second", "steady"})
        EXPECT_FALSE(testing_support::pdfWordsNamed(page1, word).empty()) << word;
}
