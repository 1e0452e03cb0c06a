// The two-panel print of a deviation run as the engineer makes it on the real main screen,
// headless: the run plotted from the file manager, "MB-Print", a double click on page style "2",
// the bullseye preview and back, and Print to the PDF printer, read back as a reader sees it.

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <cmath>

#include "../datafiles/DeviationRunFixture.h"
#include "../printing/frmPrintDriving.h"
#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "platform/ControlBar.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "printing/frmPrint.h"
#include "review/frmFile.h"
#include "state/PrintState.h"
#include "support/IntroScreenTestView.h"
#include "support/PdfText.h"

using testing_support::PdfWord;

namespace {

class TwoPanelPrintEndToEndTest : public DeviationRunTest {
  protected:
    void SetUp() override {
        DeviationRunTest::SetUp();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
    }
    void TearDown() override {
        platform::setScreenFacts(std::nullopt);
        DeviationRunTest::TearDown();
    }
};

double centre(const PdfWord& w) {
    return (w.xMin + w.xMax) / 2;
}

// The words of one line of page `page`: those whose tops lie within 0.5 mm of `word`'s, left to
// right.
QString lineOf(const std::vector<PdfWord>& words, const PdfWord& word) {
    QStringList line;
    for (const PdfWord& w : words)
        if (w.page == word.page && std::abs(w.yMin - word.yMin) < 0.5 && w.xMin >= word.xMin)
            line << w.text;
    return line.join(' ');
}

}  // namespace

TEST_F(TwoPanelPrintEndToEndTest, PlotADeviationRunPreviewItsBullseyeAndPrintTwoPanelsToPdf) {
    // 1 to 20.5 m; the hole drifts east and south, 1.95 m east and 3.90 m south at the end.
    std::vector<float> depths;
    for (int i = 0; i < 40; ++i) depths.push_back(1.0f + 0.5f * float(i));
    const QString run = recordDeviationRun("BH-7_DEVIATION_01.trv", depths, [](int i) {
        return std::pair{0.05f * float(i), -0.1f * float(i)};
    });
    Main();
    IntroScreen& screen = IntroScreen::instance();
    appState().ProjectRoot = platform::projectsRoot(root());
    appState().Current_project = "Proj";
    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH-7_DEVIATION_01.trv")) f.filelist->setListIndex(row);
        f.complot->click();
    });
    controls(screen).controlbar.click("MB-Open");
    ASSERT_EQ(modal.pending(), 0);
    ASSERT_TRUE(loadedLogStore().FileLoaded);

    bool shown = false;
    modal.expect("frmPrint", [&](QDialog& d) {
        shown = true;
        auto& w = static_cast<frmPrint&>(d);
        w.resize(1024, 768);
        w.TbPrint->setCurrentIndex(1);  // "Style"
        w.picstyle[0]->SavePicture(artefactFolder() + "/two_panel_print_sample_1.png");
        w.picstyle[1]->SavePicture(artefactFolder() + "/two_panel_print_sample_2.png");
        w.picstyle[1]->DblClick();
        EXPECT_EQ(printState().PrintStyle, 1);
        EXPECT_TRUE(w.lbstyle[1]->font().bold());
        w.picpage->SavePicture(artefactFolder() + "/two_panel_print_picpage.png");
        w.grab().save(artefactFolder() + "/two_panel_print_window.png");

        w.TbPrint->setCurrentIndex(7);  // "Other": the deviation frame, the bullseye ticked
        EXPECT_FALSE(w.frame_deviation->isHidden());
        EXPECT_TRUE(w.includebullseye->isChecked());
        EXPECT_TRUE(w.includebullseye->isEnabled());
        const QImage logs = w.picpage->Image();
        w.combullseye->click();
        EXPECT_EQ(w.combullseye->text(), "Back to logs");
        EXPECT_TRUE(appState().ShowMagnetics);
        EXPECT_NE(w.picpage->Image(), logs);
        w.picpage->SavePicture(artefactFolder() + "/two_panel_print_picpage_bullseye.png");
        w.combullseye->click();
        EXPECT_EQ(w.combullseye->text(), "Preview");
        EXPECT_EQ(w.picpage->Image(), logs) << "back to the same page of logs";

        w.TbPrint->setCurrentIndex(0);  // "Printers": the PDF printer chosen
        platform::SBList* printers = w.lists["prlist"];
        for (int k = 0; k < printers->ListCount(); ++k)
            if (printers->PlainText(k) == "PDF file") clickRow(printers, k);
        w.comselectprinter->click();
        EXPECT_EQ(w.frprdefault->title(), "PDF file");
        w.comprint->click();
        w.comexit->click();
    });
    controls(screen).controlbar.click("MB-Print");
    ASSERT_TRUE(shown);
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_FALSE(frmPrint::isLoaded());

    const QString pdf = root() + "/Printouts/Tarvik - BH-7_DEVIATION_01.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QFile::remove(artefactFolder() + "/two_panel_print.pdf");
    QFile::copy(pdf, artefactFolder() + "/two_panel_print.pdf");
    const int pages = testing_support::pdfInfo(pdf, "Pages").toInt();
    for (int p = 1; p <= pages; ++p)
        testing_support::pdfPageToPng(
            pdf, p, 60, artefactFolder() + QString("/two_panel_print_page%1.png").arg(p));

    // The full header of four logs ends the bullseye plan on the second sheet, 110 mm down; the
    // log then runs from there at 1:100, below the four headings of the fuller panel.
    const PrintState& ps = printState();
    ASSERT_EQ(ps.PlotLogCount, 4);
    ASSERT_EQ(ps.HeaderExtraHeight, 0.0f);
    const double H = (double(ps.PrintRangeEnd) - ps.PrintRangeStart) / (ps.PrintVertScale / 1000.0);
    const int NP = int(std::floor((H + 110 + 8 * 3) / 287 + 1));
    EXPECT_EQ(pages, 1 + NP);

    const std::vector<PdfWord> words = testing_support::pdfWords(pdf);
    // The bullseye on the first sheet: "User NORTH" centred on the page (5 mm margin).
    bool userNorth = false;
    for (const PdfWord& user : testing_support::pdfWordsNamed(words, "User")) {
        if (lineOf(words, user) != "User NORTH") continue;
        userNorth = true;
        EXPECT_EQ(user.page, 1);
        for (const PdfWord& north : testing_support::pdfWordsNamed(words, "NORTH")) {
            if (north.page == 1 && std::abs(north.yMin - user.yMin) < 0.5) {
                EXPECT_NEAR((user.xMin + north.xMax) / 2, 105, 0.5);
            }
        }
    }
    EXPECT_TRUE(userNorth);
    // Ring labels for rings of 10 m: 2.0 ... 10.0, each 1 mm right of its ring.
    for (int c = 1; c <= 5; ++c) {
        const auto label = testing_support::pdfWordsNamed(words, Format(c * 2.0, "##0.0"));
        ASSERT_FALSE(label.empty()) << c;
        EXPECT_NEAR(label[0].xMin, 5 + 100 + 15 * c + 1, 0.5) << c;
    }
    const auto end = testing_support::pdfWordsNamed(words, "End");
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(lineOf(words, end[0]),
              "End of logging run is 1.95 metres EAST and 3.90 metres SOUTH of start.");

    // The headings over both panels on the second sheet: log 1 over panel 1 (4 cm), the others
    // over panel 2 (10 cm); the depth values centred in the track between them.
    auto heading = [&](int i) -> PdfWord {
        const QString first = ps.PlotLogName(i).trimmed().section(' ', 0, 0);
        for (const PdfWord& w : testing_support::pdfWordsNamed(words, first))
            if (w.page == 2) return w;
        ADD_FAILURE() << "no heading " << first.toStdString();
        return {};
    };
    ASSERT_EQ(ps.PlotLogPanel(1), 1);
    ASSERT_EQ(ps.PlotLogPanel(2), 2);
    const double X1 = centre(heading(1)) - 5 - 20;
    const double X2 = centre(heading(2)) - 5 - ps.PlotLogRight(2) * 10 / 2;
    EXPECT_GT(X2, X1 + 40);
    int values = 0;
    for (const PdfWord& w : words) {
        if (w.page < 2 || !QRegularExpression("^\\d+\\.\\d\\d$").match(w.text).hasMatch()) continue;
        if (w.yMin < 110) continue;  // the bullseye's and header's numbers stand above the log
        ++values;
        EXPECT_NEAR(centre(w) - 5, (X1 + 40 + X2) / 2, 0.5) << w.text.toStdString();
    }
    EXPECT_GT(values, 3);
}
