// The batch wizard as the engineer goes through it: a tool, its files, a log, every second step,
// "Export all files", Close.

#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>

#include "datafiles/RunFileFixture.h"
#include "platform/SBList.h"
#include "printing/BatchExport.h"
#include "printing/LasExport.h"
#include "printing/LasExportList.h"
#include "printing/frmBatchProcessing.h"

namespace {

// The main screen's splash panel, as the wizard hides it.
class BatchWizardTest : public RunFileTest {
  public:
    frmBatchProcessing& openWizard() {
        batchExportHooks().hideSplash = [this] { splashShown = false; };
        return frmBatchProcessing::instance();
    }
    bool splashShown = true;
};

}  // namespace

TEST_F(BatchWizardTest, TheBatchWizardExportsTheChosenFilesPageByPage) {
    recordRun("BH1_GAMMA_01.trv", {10.0f, 10.05f, 10.1f, 10.15f, 10.2f});
    recordRun("BH2_GAMMA_01.trv", {20.0f, 20.05f, 20.1f, 20.15f, 20.2f});
    frmBatchProcessing& w = openWizard();
    EXPECT_FALSE(splashShown);
    // Each page's step picture stands where the others' do and shows how far the wizard has come.
    QList<QImage> steps;
    for (int page = 0; page < w.pages->count(); ++page) {
        const auto* step = w.pages->widget(page)->findChild<QLabel*>("piclabel");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->geometry(), QRect(0, 4, 64, 13));
        const QImage picture = step->pixmap().toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_FALSE(steps.contains(picture)) << "page " << page;
        steps << picture;
    }
    w.Form_Activate();
    EXPECT_EQ(w.pages->currentIndex(), 0);
    EXPECT_FALSE(w.comback.Enabled());
    ASSERT_EQ(w.toollist->ListCount(), 1);
    w.toollist->setListIndex(0);
    EXPECT_TRUE(w.comnext.Enabled());

    w.comnext.Click();
    EXPECT_EQ(w.pages->currentIndex(), 1);
    EXPECT_EQ(w.lbtool.Caption(), "Tool : K120  Test tool K120  (SN42)");
    EXPECT_EQ(w.filesIN->ListCount(), 2);
    EXPECT_FALSE(w.comnext.Enabled());
    w.comaddall.Click();
    EXPECT_EQ(w.filesPROC->ListCount(), 2);
    EXPECT_FALSE(w.comadd.Enabled());
    EXPECT_TRUE(w.comnext.Enabled());

    w.comnext.Click();
    EXPECT_EQ(w.pages->currentIndex(), 2);
    EXPECT_EQ(w.datastep.Text(), "single");
    EXPECT_EQ(w.numdecplaces.Text(), "3");
    EXPECT_FALSE(w.comnext.Enabled());
    ASSERT_GT(w.listlogs->ListCount(), 0);
    EXPECT_EQ(lasLogRowText(1, true), "S1 \\t   CPS\\t   None");
    w.listlogs->setCurrentRow(0);
    w.listlogs_Click();
    EXPECT_TRUE(w.comnext.Enabled());
    w.datastep.setListIndex(1);

    w.comnext.Click();
    EXPECT_EQ(w.pages->currentIndex(), 3);
    EXPECT_EQ(lasExportSettings().ExportStep, 2);
    EXPECT_FALSE(w.comnext.Enabled());
    ASSERT_TRUE(w.comexport.Enabled());
    w.comexport.Click();
    EXPECT_FALSE(w.comexport.Enabled());
    EXPECT_TRUE(w.cmdclose.Enabled());
    EXPECT_TRUE(QFile::exists(projectFile("BH1_GAMMA_01.LAS")));
    EXPECT_TRUE(QFile::exists(projectFile("BH2_GAMMA_01.LAS")));
    EXPECT_TRUE(w.proclist->PlainText(0).contains("Done"));
    w.resize(w.size());
    w.show();
    w.grab().save(artefactFolder() + "/frmBatchProcessing-after-export.png");
    w.cmdclose.Click();
    EXPECT_FALSE(frmBatchProcessing::isLoaded());
}

TEST_F(BatchWizardTest, TheBatchWizardShowsTheFileBeingExportedAtTheTopOfItsList) {
    for (int n = 1; n <= 20; ++n)
        recordRun(QString("BH%1_GAMMA_01.trv").arg(n, 2, 10, QChar('0')), {10.0f, 10.05f, 10.1f});
    frmBatchProcessing& w = openWizard();
    w.Form_Activate();
    w.toollist->setListIndex(0);
    w.comnext.Click();
    w.comaddall.Click();
    w.comnext.Click();
    w.listlogs->setCurrentRow(0);
    w.listlogs_Click();
    w.comnext.Click();
    w.show();
    w.comexport.Click();
    // The last file could stand at the top only past the list's end: the list goes that far.
    EXPECT_GT(w.proclist->verticalScrollBar()->value(), 0);
    EXPECT_EQ(w.proclist->verticalScrollBar()->value(), w.proclist->verticalScrollBar()->maximum());
    EXPECT_TRUE(w.proclist->PlainText(19).contains("Done"));
}
