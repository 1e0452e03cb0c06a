#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "runs/RunFileWriter.h"
#include "platform/BinaryFile.h"
#include "platform/Printer.h"
#include "platform/SBList.h"
#include "state/PrintState.h"
#include "printing/PrintSettings.h"
#include "printing/PrintWindowModel.h"
#include "printing/frmPrint.h"
#include "support/TarvikTest.h"

namespace {

class frmPrintTest : public TarvikTest {
  protected:
    // A run file never printed, loaded with a speed log and two sensors.
    void SetUp() override {
        TarvikTest::SetUp();
        ClearPrintSettingsRecord();
        PrintState& ps = printState();
        ps.PrintFileName = root() + "/BH1_K101_01.trv";
        platform::BinaryFile f(ps.PrintFileName, platform::BinaryFile::Create);
        f.write(0, runHeaderBytes() + QByteArray(100, '\0'));
        LoadedLogStore& store = loadedLogStore();
        store.ChanCount = 7;
        const char* names[] = {"Speed", "Gamma", "Density", "Current", "Voltage", "Magnetic Marker"};
        for (int c = 1; c <= 6; ++c) {
            store.ChanName(c) = names[c - 1];
            store.ChanUnits(c) = c == 1 ? "m/Min" : "API";
            store.ChanCalibrated(c) = c != 1;
            store.ChanCalRight(c) = 100;
            store.ChanUncalRight(c) = 1000;
        }
        store.ScanCount = 101;
        for (int n = 1; n <= 101; ++n) {
            store.setLogData(1, 1, n, float(n - 1));
            store.setLogData(2, 3, n, float(n % 40));
        }
        ps.PrintDepthStart = 0;
        ps.PrintDepthEnd = 100;
        record = platform::installTestPrinter();
    }
    std::shared_ptr<platform::TestPrinterRecord> record;
};

void clickRow(platform::SBList* list, int row) {
    list->setListIndex(row);
    list->onClick();
}

void type(QLineEdit* box, const QString& text) {
    box->setText(text);
    Q_EMIT box->textEdited(text);
}

}  // namespace

TEST_F(frmPrintTest, TheOperatorSetsUpAndPrintsALogAndClosesTheWindow) {
    frmPrint& w = frmPrint::instance();
    EXPECT_EQ(w.windowTitle(), "  Print a log");
    EXPECT_EQ(appState().ProgramMode, "PRINT");
    ASSERT_EQ(w.TbPrint->count(), 5);
    EXPECT_EQ(w.TbPrint->tabText(0), "Grid ");
    EXPECT_EQ(w.TbPrint->tabText(1), "Logs ");
    EXPECT_EQ(w.TbPrint->tabText(4), "Filter");
    EXPECT_EQ(w.boxes["vertscale"]->text(), "100");
    EXPECT_EQ(w.lists["listlogreqd"]->ListCount(), 3);  // the two sensors and the current

    type(w.boxes["vertscale"], "200");
    w.comupdategrid->click();
    EXPECT_EQ(printState().PrintVertScale, 200.0f);

    EXPECT_FALSE(w.comaddlog->isEnabled());
    clickRow(w.lists["listlogavail"], 3);  // "Speed"
    EXPECT_TRUE(w.comaddlog->isEnabled());
    w.comaddlog->click();
    EXPECT_EQ(printState().PlotLogCount, 4);
    EXPECT_EQ(w.lists["listposition"]->ListCount(), 4);
    clickRow(w.lists["listlogreqd"], 0);
    w.comremovelog->click();
    EXPECT_EQ(printState().PlotLogCount, 3);
    EXPECT_EQ(printState().PlotLogName(1), "Density");

    w.TbPrint->setCurrentIndex(4);  // "Filter": its first log is selected
    EXPECT_EQ(w.lists["listfilter"]->ListIndex(), 0);
    clickRow(w.lists["listfilter"], 0);
    type(w.boxes["filterlevel"], "5");
    w.comupdatefilter->click();
    EXPECT_EQ(printState().PlotLogFilter(1), "  5");

    w.TbPrint->setCurrentIndex(2);  // "Position"
    clickRow(w.lists["listposition"], 0);
    clickRow(w.lists["listwidth"], 1);  // "Thick"
    w.comupdateposns->click();
    EXPECT_EQ(printState().PlotLogWidth(1), 2);

    w.resize(1024, 768);
    w.grab().save(artefactFolder() + "/frmPrint_position.png");

    w.comprint->click();
    EXPECT_TRUE(record->calls.contains("EndDoc"));
    platform::BinaryFile f(printState().PrintFileName, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 6);
    const PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
    EXPECT_EQ(rec.PrinterName.trimmed(), "Test printer");
    EXPECT_EQ(rec.vertscale, 200.0f);
    EXPECT_EQ(rec.LogCount, 3);
    EXPECT_EQ(rec.Logs[0].Filter.trimmed(), "5");
    EXPECT_EQ(rec.Logs[0].LineWidth, 2);

    w.comexit->click();
    EXPECT_FALSE(frmPrint::isLoaded());
    EXPECT_EQ(appState().ProgramMode, "REVIEW");
}

TEST_F(frmPrintTest, UnitLabelsSpinButtonsPointersAndTheDepthTrackFollowTheSettings) {
    frmPrint& w = frmPrint::instance();
    w.resize(1024, 768);
    w.show();
    EXPECT_EQ(w.labels["lbhorizunit(0)"]->text(), "cms");
    EXPECT_TRUE(w.lb1to->isVisibleTo(&w));
    clickRow(w.lists["horizunits"], 1);  // "inches"
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(w.labels[QString("lbhorizunit(%1)").arg(k)]->text(), "inches");
    EXPECT_EQ(w.labels["lbplotstart"]->text(), "Start (inches)");
    EXPECT_EQ(w.labels["lbplotend"]->text(), "End (inches)");
    EXPECT_EQ(printState().PrintHorizUnits, "inches");
    clickRow(w.lists["vertunits"], 1);  // "inches": feet per inch, paper divisions in inches
    EXPECT_EQ(w.labels["lbvertunit(0)"]->text(), "inches");
    EXPECT_TRUE(w.lbftinch->isVisibleTo(&w));
    EXPECT_FALSE(w.lb1to->isVisibleTo(&w));
    clickRow(w.lists["vertunits"], 2);  // "seconds": paper divisions in cms
    EXPECT_EQ(w.labels["lbvertunit(1)"]->text(), "cms");
    EXPECT_TRUE(w.lbsecscm->isVisibleTo(&w));
    EXPECT_FALSE(w.lbftinch->isVisibleTo(&w));

    // One panel: no depth track, no second panel, the panel spin stops at 1.
    EXPECT_FALSE(w.frdepthtrack->isVisibleTo(&w));
    EXPECT_FALSE(w.boxes["widthpanel2"]->isVisibleTo(&w));
    w.TbPrint->setCurrentIndex(2);  // "Position"
    clickRow(w.lists["listposition"], 1);
    const int start = w.boxes["posnstartindex"]->text().toInt();
    w.spins["posnstartindex"].first->click();
    EXPECT_EQ(w.boxes["posnstartindex"]->text(), QString::number(start + 1));
    EXPECT_NEAR(w.boxes["posnstart"]->text().toDouble(), printState().PrintPositionStep * (start + 1), 0.05);
    for (int k = 0; k < start + 3; ++k) w.spins["posnstartindex"].second->click();
    EXPECT_EQ(w.boxes["posnstartindex"]->text(), "0");
    w.spins["panelnumber"].first->click();
    EXPECT_EQ(w.boxes["panelnumber"]->text(), "1");

    printState().PrintStyle = 1;
    SetCurrentStyle();
    w.refresh();
    w.TbPrint->setCurrentIndex(0);
    EXPECT_TRUE(w.frdepthtrack->isVisibleTo(&w));
    w.grab().save(artefactFolder() + "/frmPrint_grid_two_panels.png");
    EXPECT_TRUE(w.boxes["widthpanel2"]->isVisibleTo(&w));
    w.TbPrint->setCurrentIndex(2);
    w.spins["panelnumber"].first->click();
    EXPECT_EQ(w.boxes["panelnumber"]->text(), "2");
    w.TbPrint->setCurrentIndex(0);
    w.opttrackmanual->click();
    EXPECT_TRUE(w.boxes["depthtrackwidth"]->isEnabled());
    w.TbPrint->setCurrentIndex(2);

    // The pointer stands beside the chosen row: the list's top + row x (height / rows).
    platform::SBList* colours = w.lists["listcolour"];
    ASSERT_GT(colours->count(), 2);
    clickRow(colours, 2);
    const QRect r = colours->geometry();
    EXPECT_EQ(w.pointers["pointcolour"]->y(), r.top() + qRound(2.0 * r.height() / colours->count()));
    EXPECT_GT(w.pointers["pointcolour"]->x(), r.right());
    w.grab().save(artefactFolder() + "/frmPrint_position_two_panels.png");
}
