// The batch wizard as the engineer goes through it: a tool, its files, a log, every second step,
// "Export all files", Close.

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtEndian>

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

// A run file the reader refuses beside good ones: the tools page counts only the good ones and
// says, under the list, which file was left out and why; the wizard goes through with the others
// and no box stops it.
TEST_F(BatchWizardTest, TheToolsPageSaysWhichRunFileIsLeftOutAndWhy) {
    recordRun("BH1_GAMMA_02.trv", {10.0f, 10.05f, 10.1f});
    recordRun("BH1_GAMMA_03.trv", {20.0f, 20.05f, 20.1f});
    // First in the folder: the file a user would choose first.
    QByteArray bytes = fileBytes(projectFile("BH1_GAMMA_02.trv"));
    qToLittleEndian<float>(20000.0f, bytes.data() + runfile::ToolRecordOffset + 818 + 4);
    QFile refused(projectFile("BH1_GAMMA_01.trv"));
    ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
    refused.write(bytes);
    refused.close();

    frmBatchProcessing& w = openWizard();
    w.show();
    w.Form_Activate();
    EXPECT_TRUE(w.leftOutBox->isVisible());
    EXPECT_EQ(w.lbleftout->text(),
              "NOTE : 1 run file is left out:\nThe run file BH1_GAMMA_01.trv cannot be read: its "
              "log S1 has a sensor offset of 20000 cm (-10000 to 10000 cm are read).");
    // The list and the note share the page, one above the other.
    EXPECT_LT(w.toollist->geometry().bottom(), w.leftOutBox->geometry().top());
    EXPECT_LE(w.leftOutBox->geometry().bottom(), w.pages->height());
    ASSERT_EQ(w.toollist->ListCount(), 1);
    EXPECT_TRUE(w.toollist->PlainText(0).endsWith("\t 2"));
    w.grab().save(artefactFolder() + "/frmBatchProcessing-left-out.png");

    w.toollist->setListIndex(0);
    w.comnext.Click();
    EXPECT_EQ(w.filesIN->ListCount(), 2);
    w.comaddall.Click();
    w.comnext.Click();
    ASSERT_GT(w.listlogs->ListCount(), 0);
    w.listlogs->setCurrentRow(0);
    w.listlogs_Click();
    w.comnext.Click();
    w.comexport.Click();
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();
    EXPECT_TRUE(w.proclist->PlainText(0).contains("Done"));
    EXPECT_TRUE(w.proclist->PlainText(1).contains("Done"));
    EXPECT_FALSE(w.lbreject->isVisible());

    // Once the file is gone, the next activation lists every file again and shows no note.
    ASSERT_TRUE(QFile::remove(projectFile("BH1_GAMMA_01.trv")));
    w.Form_Activate();
    EXPECT_TRUE(w.leftOutBox->isHidden());
    EXPECT_EQ(w.toollist->height(), 210);
}
