// The log editor as the operator uses it: from the file manager's Edit, a value changed and
// saved on the trace, a bulk shift applied and undone from the history, the hole renamed, and
// Close - the file then holds what was set. Unsaved values are never dropped unasked.

#include "review/frmEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include "ReviewFixture.h"
#include "core/FeetAndMetres.h"
#include "datafiles/LoadedLogStore.h"
#include "display/EditDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "platform/ErrorTrap.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "review/FileDetails.h"
#include "review/FileManagerHooks.h"
#include "review/LogEditor.h"
#include "review/ReviewPlot.h"
#include "review/frmFile.h"

namespace {

class frmEditTest : public ReviewTest {
  protected:
    void SetUp() override {
        ReviewTest::SetUp();
        giveTool("K305", 3);
        std::vector<float> depths;
        for (int i = 0; i < 200; ++i) depths.push_back(10.0f + 0.05f * float(i));
        path = recordRun("BH-7_K305_01.trv", depths);
        FileManagerHooks& h = fileManagerHooks();
        h.pictureWidth = [] { return 1000; };
        h.pictureTextWidth = [](const QString& t) { return 6 * int(t.size()); };
        h.showLithology = [] { return false; };
        h.showReviewLists = [this](const ReviewLists& l) { offered = l.logavailable_list; };
        h.frmEdit = [] {
            frmEdit::instance().showModal();
            frmEdit::unload();
        };
    }
    // Opens the editor from the file manager on the file, with `act` as the operator.
    void editFromFileManager(const std::function<void(frmEdit&)>& act) {
        frmFile& f = fileManagerOn("BH-7_K305_01.trv");
        modal.expect("frmEdit", [&](QDialog& d) { act(static_cast<frmEdit&>(d)); });
        f.comedit_Click();
    }
    QString path;
    QStringList offered;
};

// A run logged in feet lists each scan at its depth in feet plus the sensor's offset in feet, where
// the review and the printout place the log (S1 is 10 cm below the tool's reference: 0.328 ft);
// a click picks the scan shown nearest, and the statistics' depths are those the list shows.
TEST_F(frmEditTest, ARunInFeetListsItsScansWithTheOffsetInFeet) {
    settings().DepthUnits = DepthUnits::Feet;
    std::vector<float> depths;  // 33.808 ft on, every half foot
    for (int i = 0; i < 40; ++i) depths.push_back(float((33.808 + 0.5 * i) * MetresPerFoot));
    recordRun("BH-8_K305_01.trv", depths);
    frmFile& f = fileManagerOn("BH-8_K305_01.trv");
    modal.expect("frmEdit", [&](QDialog& d) {
        auto& w = static_cast<frmEdit&>(d);
        w.tbMain.setTab(1);
        const EditDisplayState& ed = editDisplay();
        // A click at 34.7 ft: the second scan, shown at 34.636 ft, is the nearest.
        w.pictlog_MouseDown(1, 0, 100, (34.7 - ed.EditWindowTop) * ed.EditPixelsPerUnit + 29);
        EXPECT_EQ(ed.EditScan, 2);
        EXPECT_TRUE(w.datavalues->PlainText(1).startsWith("34.64    "))
            << w.datavalues->PlainText(1).toStdString();
        w.tbMain.setTab(6);
        EXPECT_EQ(w.lbmindepth.Caption(), "at depth 34.14");
        EXPECT_EQ(w.lbmaxdepth.Caption(), "at depth 53.64");
        w.cmdclose.Click();
    });
    f.comedit_Click();
    EXPECT_EQ(modal.pending(), 0);
}

TEST_F(frmEditTest, AnOperatorsEditsEndInTheFile) {
    const std::vector<qint32> depths = scanColumn(path, 0);
    qint32 edited = 0;
    editFromFileManager([&](frmEdit& w) {
        EXPECT_EQ(w.windowTitle(), "  Edit a Log");
        EXPECT_EQ(w.lbfname.Caption(), "File : BH-7_K305_01");
        EXPECT_EQ(w.sensornames.ListCount(), 3);  // "Speed" in no list
        EXPECT_EQ(w.shiftsensors.ListCount(), 3);
        EXPECT_EQ(offered.size(), 7);  // every log but the depth
        EXPECT_EQ(w.lbprevscans.Caption(), "No scans previously changed.");
        EXPECT_EQ(editDisplay().EditScan, 0);
        EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 1);  // one track, whatever the logs

        // Trace data: a click picks a scan, a value is changed and saved.
        w.tbMain.setTab(1);
        EXPECT_GT(w.datavalues->ListCount(), 0);
        w.pictlog_MouseDown(1, 0, 100, 200);
        edited = editDisplay().EditScan;
        ASSERT_GT(edited, 0);
        w.newvalue.setText("777");
        w.changecounts.Click();
        EXPECT_TRUE(w.comsave.Enabled());
        w.comsave.Click();
        EXPECT_FALSE(w.comsave.Enabled());
        EXPECT_EQ(w.lbprevscans.Caption(), "1 scan previously changed.");

        // Depth shift of 25 cm, then its undo from the history.
        w.tbMain.setTab(2);
        w.bulkshift.setText("25");
        msgbox.expect(vbOK, "shift all depths on file by 25 cms");
        w.comapplybulk.Click();
        EXPECT_EQ(w.bulkshift.Text(), "0");
        EXPECT_EQ(firstOf(scanColumn(path, 0)), depths[0] + 250);
        w.tbMain.setTab(5);
        ASSERT_EQ(w.edithist->ListCount(), 1);
        EXPECT_TRUE(w.edithist->PlainText(0).contains("Shifted ALL channels DOWN by 25 cms"));
        w.edithist->setListIndex(0);
        EXPECT_TRUE(w.comundoedit.Enabled());
        msgbox.expect(vbOK, "UNDO the previous change");
        w.comundoedit.Click();
        ASSERT_EQ(w.edithist->ListCount(), 2);
        EXPECT_TRUE(w.edithist->PlainText(0).contains("Shifted ALL channels DOWN by 25 cms"));
        EXPECT_TRUE(w.edithist->PlainText(1).contains("Undid the shift of "));
        EXPECT_FALSE(w.picnoedit.Visible());

        // The hole renamed: the file follows.
        w.tbMain.setTab(0);
        // Selected whole (Ctrl+A, a triple click), the name is replaced by what is typed over it,
        // where "bh2" made "BH-7BH2", a hole the Update would have renamed the file to.
        ASSERT_EQ(w.holename.Text(), "BH-7");
        w.holename.setSelection(0, 4);
        for (char c : QByteArray("bh2")) w.holename.KeyPress(c);
        EXPECT_EQ(w.holename.Text(), "BH2");
        msgbox.expect(vbOK, "New file name will be BH2_K305_01.trv");
        w.comupdateheader.Click();
        EXPECT_EQ(w.lbfname.Caption(), "File : BH2_K305_01");
        w.cmdclose.Click();
    });
    EXPECT_FALSE(frmEdit::isLoaded());
    const QString renamed = projectFile("BH2_K305_01.trv");
    ASSERT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(scanColumn(renamed, 0), depths);
    EXPECT_EQ(toolOf(renamed).EditedScans[1], 1);
    EXPECT_EQ(holeOf(renamed).HoleID.trimmed(), "BH2");
    // The changed value is where the operator put it (the file runs downwards: scan n is n).
    EXPECT_EQ(scanColumn(renamed, 4 + 4 * 2)[size_t(edited - 1)], 77700);
}

TEST_F(frmEditTest, UnsavedValuesAreNeverDroppedUnasked) {
    editFromFileManager([&](frmEdit& w) {
        w.tbMain.setTab(1);
        editDisplay().EditScan = 5;
        w.newvalue.setText("55");
        w.changecounts.Click();
        // Another sensor: Cancel stays on the first with its value.
        msgbox.expect(vbCancel, "Save the changes to S1?");
        w.sensornames.setListIndex(1);
        EXPECT_EQ(w.sensornames.ListIndex(), 0);
        EXPECT_EQ(unsavedEdits(2), 1);
        // No drops it.
        msgbox.expect(vbNo, "Save the changes to S1?");
        w.sensornames.setListIndex(1);
        EXPECT_EQ(w.sensornames.ListIndex(), 1);
        EXPECT_EQ(unsavedEdits(2), 0);
        EXPECT_EQ(editDisplay().EditChannel, 3);

        // A value that is not a number is refused.
        w.newvalue.setText("abc");
        msgbox.expect(vbOK, "Please enter a number from -21474836 to 21474834 for the new value.");
        w.changecounts.Click();
        EXPECT_EQ(unsavedEdits(3), 0);

        // Close asks too; Yes saves.
        w.newvalue.setText("66");
        w.changecounts.Click();
        msgbox.expect(vbYes, "Save the changes to S2?");
        w.cmdclose.Click();
    });
    EXPECT_FALSE(frmEdit::isLoaded());
    EXPECT_EQ(toolOf(path).EditedScans[2], 1);
}

// The error window's "Form : " line names the editor for a fault at any time while it is shown,
// not only in its activation; once it is gone, the unload's "??".
TEST_F(frmEditTest, AFaultWhileTheEditorIsShownIsReportedAsTheEditors) {
    QStringList reported;
    platform::errorContext().ErrorTrapping = true;
    platform::setErrorExitHandler([&](const platform::RuntimeFault&) {
        const platform::ErrorContext& c = platform::errorContext();
        reported << c.FormContext + " / " + c.RoutineName;
        throw platform::ProgramEnded(1);
    });
    editFromFileManager([&](frmEdit& w) {
        w.tbMain.setTab(1);
        EXPECT_EQ(platform::errorContext().FormContext, "Edit");
        // A trapped routine of the editor meets a failure it does not expect.
        EXPECT_EQ(expectProgramEnd([&] {
                      platform::handleEvent([&] {
                          const platform::RoutineScope routine("comsave_click");
                          platform::raiseFault(platform::errDeviceIO);
                      });
                  }),
                  1);
        platform::resumeRoutine();
        w.cmdclose.Click();
    });
    EXPECT_EQ(reported, QStringList{"Edit / comsave_click"});
    EXPECT_EQ(platform::errorContext().FormContext, "??");
    platform::errorContext().ErrorTrapping = false;
}

TEST_F(frmEditTest, EscapeAsksLikeClose) {
    editFromFileManager([&](frmEdit& w) {
        w.tbMain.setTab(1);
        editDisplay().EditScan = 5;
        w.newvalue.setText("55");
        w.changecounts.Click();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        msgbox.expect(vbCancel, "Save the changes to S1?");
        QCoreApplication::sendEvent(&w, &escape);
        EXPECT_TRUE(frmEdit::isLoaded());
        EXPECT_EQ(unsavedEdits(2), 1);
        msgbox.expect(vbYes, "Save the changes to S1?");
        QCoreApplication::sendEvent(&w, &escape);
    });
    EXPECT_FALSE(frmEdit::isLoaded());
    EXPECT_EQ(toolOf(path).EditedScans[1], 1);
}

TEST_F(frmEditTest, AValueTheFileCannotHoldIsTurnedAway) {
    editFromFileManager([&](frmEdit& w) {
        w.tbMain.setTab(1);
        editDisplay().EditScan = 5;
        // Stored times 100, 3e7 would pass a Long; 3e9 would not even fit the proposal's sum.
        for (const char* typed : {"3e7", "3e9"}) {
            w.newvalue.setText(typed);
            msgbox.expect(vbOK, "Please enter a number of at most 21474834 for the new value.");
            w.changecounts.Click();
            EXPECT_EQ(unsavedEdits(2), 0) << typed;
        }
        // The neighbour's value still makes a proposal.
        w.changescan.DownClick();
        EXPECT_EQ(editDisplay().EditScan, 6);
        w.cmdclose.Click();
    });
    EXPECT_FALSE(frmEdit::isLoaded());
}

// An empty shift is refused before the operator is asked to shift the file by it; a pasted
// "2,5", which the keys would have typed as 25, is refused as it comes.
TEST_F(frmEditTest, AnEmptyShiftIsRefusedBeforeTheQuestion) {
    const QByteArray before = fileBytes(path);
    editFromFileManager([&](frmEdit& w) {
        w.tbMain.setTab(2);
        msgbox.expect(vbOK, "Please enter a number from -10000000 to 10000000 for the bulk shift.");
        w.bulkshift.operatorEdit("02,5");
        EXPECT_EQ(w.bulkshift.Text(), "0");
        msgbox.expect(vbOK, "for the factor of adjacent samples.");
        w.adjfactor.operatorEdit("3.5");
        EXPECT_EQ(w.adjfactor.Text(), "3");
        ASSERT_TRUE(logEditorState().EditRecordHistory);
        w.bulkshift.setText("");
        msgbox.expect(vbOK, "Please enter a number from -10000000 to 10000000 for the bulk shift.");
        w.comapplybulk.Click();
        w.shiftsensors.setListIndex(0);
        w.sensorshift.setText(" ");
        msgbox.expect(vbOK,
                      "Please enter a number from -10000000 to 10000000 for the sensor shift.");
        w.comapplysensor.Click();
        EXPECT_EQ(msgbox.shown().size(), 4u) << msgbox.transcript().toStdString();
        w.cmdclose.Click();
    });
    EXPECT_EQ(fileBytes(path), before);
}

// The New value box takes what the file's format stores, and a value it takes is saved: a file of
// version 1.99 or older keeps a value whole in its Long, a later one times 100.
TEST_F(frmEditTest, TheNewValueTakesWhatTheFilesFormatStores) {
    const struct {
        int minor;  // of version 1 or 2
        const char* typed;
        qint32 stored;        // in the file after SAVE changes
        const char* refusal;  // empty: taken
    } cases[] = {
        {231, "21474834", 2147483392, ""},  // the nearest Single, times 100
        {231, "-21474836", -2147483647 - 1, ""},
        {231, "21474836", 0, "Please enter a number of at most 21474834 for the new value."},
        {231, "-21474838", 0, "Please enter a number of at least -21474836 for the new value."},
        {99, "21474837", 21474836, ""},  // the nearest Single, halves to even
        {99, "30000000", 30000000, ""},
        {99, "2147483520", 2147483520, ""},
        {99, "-2147483648", -2147483647 - 1, ""},
        {99, "2147483647", 0, "Please enter a number of at most 2147483520 for the new value."},
        {99, "abc", 0, "Please enter a number from -2147483648 to 2147483520 for the new value."},
    };
    const QByteArray recorded = fileBytes(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        writeBytes(path, recorded);
        setVersion(path, c.minor == 99 ? 1 : 2, c.minor == 99 ? 99 : 31);
        const qint32 before = scanColumn(path, 4 + 4 * 2)[4];
        editFromFileManager([&](frmEdit& w) {
            w.tbMain.setTab(1);
            editDisplay().EditScan = 5;
            w.newvalue.setText(c.typed);
            if (*c.refusal) msgbox.expect(vbOK, c.refusal);
            w.changecounts.Click();
            EXPECT_EQ(msgbox.pending(), 0);
            EXPECT_EQ(unsavedEdits(2), *c.refusal ? 0 : 1);
            if (!*c.refusal) w.comsave.Click();
            w.cmdclose.Click();
        });
        EXPECT_EQ(scanColumn(path, 4 + 4 * 2)[4], *c.refusal ? before : c.stored);
    }
}

// A typed value of the null's number (-1, the null of every recorded run) is a value like any
// other: saved apart from the null, as -100 (-1.00) in a file of hundredths, and typed over a
// -1.00 already there it is no change at all. Only the run's own no data is saved as the null.
TEST_F(frmEditTest, ATypedMinusOneIsSavedAsAValueNotAsTheNull) {
    const struct {
        int minor;            // of version 1 or 2
        qint32 storedBefore;  // scan 5's Long of the first sensor
        const char* typed;
        int unsaved;    // edits the typed value makes
        qint32 stored;  // the Long after SAVE changes
    } cases[] = {
        {231, 550, "-1", 1, -100},
        {231, 550, "-1.00", 1, -100},
        {231, 550, "-0.01", 1, 0},   // one apart from the null, towards zero
        {231, -100, "-1", 0, -100},  // retyped over a -1.00: no change
        {231, -100, "-1.0", 0, -100},
        {231, -100, "-2", 1, -200},  // and another value over it is one
        {99, 550, "-1", 1, -2},      // a file of whole numbers: on the side the value is held
        {231, -1, "-1", 1, -100},    // over the run's no data, a value
    };
    const QByteArray recorded = fileBytes(path);
    const RunFileHeader h = headerOf(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " over " << c.storedBefore << " (version "
                                        << (c.minor == 99 ? "1.99)" : "2.31)"));
        QByteArray bytes = recorded;
        putScanLongAt(bytes, h.DataStart + 4 * qint64(h.ScanLength) + 4 + 4 * 2, c.storedBefore);
        writeBytes(path, bytes);
        setVersion(path, c.minor == 99 ? 1 : 2, c.minor == 99 ? 99 : 31);
        ASSERT_EQ(scanColumn(path, 4 + 4 * 2)[4], c.storedBefore);
        editFromFileManager([&](frmEdit& w) {
            w.tbMain.setTab(1);
            editDisplay().EditScan = 5;
            w.newvalue.setText(c.typed);
            w.changecounts.Click();
            EXPECT_EQ(unsavedEdits(2), c.unsaved);
            // What the store holds is no data only where the run has none.
            EXPECT_NE(loadedLogStore().logData(2, 3, 5), loadedLogStore().LoadedNullValue);
            if (c.unsaved > 0) w.comsave.Click();
            w.cmdclose.Click();
        });
        EXPECT_EQ(scanColumn(path, 4 + 4 * 2)[4], c.stored);
    }
    EXPECT_EQ(msgbox.pending(), 0);
}

TEST_F(frmEditTest, ZoomAndStepsAreHeld) {
    editFromFileManager([&](frmEdit& w) {
        w.tbMain.setTab(1);
        std::vector<int> zooms;
        for (int i = 0; i < 4; ++i) {
            w.zoomup.Click();
            zooms.push_back(editDisplay().EditZoom);
        }
        EXPECT_EQ(zooms, (std::vector<int>{20, 10, 5, 5}));
        editDisplay().EditZoom = 40;
        zooms.clear();
        for (int i = 0; i < 4; ++i) {
            w.zoomdown.Click();
            zooms.push_back(editDisplay().EditZoom);
        }
        EXPECT_EQ(zooms, (std::vector<int>{80, 160, 320, 320}));
        editDisplay().EditScan = 1;
        w.changescan.UpClick();
        EXPECT_EQ(editDisplay().EditScan, 1);
        editDisplay().EditScan = loadedLogStore().ScanCount;
        w.changescan.DownClick();
        EXPECT_EQ(editDisplay().EditScan, loadedLogStore().ScanCount);
        // The spike search on a trace without spikes: the box and a beep.
        w.comspike.Click();
        w.tbMain.setTab(6);
        EXPECT_TRUE(w.lbaverage.Caption().startsWith("Average value = "));
        // The 20th shift is applied but not listed, and the history says so.
        w.tbMain.setTab(2);
        for (int i = 1; i <= 20; ++i) {
            w.bulkshift.setText("1");
            msgbox.expect(vbOK, "shift all depths");
            w.comapplybulk.Click();
        }
        msgbox.expect(vbOK, "NOTE : Additional edits have been done but buffer full hence");
        w.tbMain.setTab(5);
        EXPECT_EQ(w.edithist->ListCount(), 19);
        w.tbMain.setTab(4);
        EXPECT_FALSE(w.comremovecalib.Enabled());
        EXPECT_FALSE(w.comchangecalib.Enabled());
        EXPECT_TRUE(w.picnodata.Visible());
        w.cmdclose.Click();
    });
}

}  // namespace

namespace {

// A history whose counts cannot be true is told once when the history tab shows it, the entries
// it holds listed; the file keeps every byte.
TEST_F(frmEditTest, AHistoryWhoseCountsCannotBeTrueIsToldWhenShown) {
    const struct {
        qint16 entries, edits;
        const char* told;
    } cases[] = {{999, 999, "its edit history counts 999 entries, where it holds 0 to 50."},
                 {50, -5, "its edit history counts -5 edits, where no count is below 0."}};
    for (const auto& c : cases) {
        RunHistoryRecord history;
        for (HistoryEntry& e : history.Entries) e.EntryText = "BULKSHIFT,0.1";
        history.EntryCount = c.entries;
        history.EditEntries = c.edits;
        {
            platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
            f.write(runfile::HistoryOffset, history.toBytes());
        }
        const QByteArray before = fileBytes(path);
        editFromFileManager([&](frmEdit& w) {
            msgbox.expect(vbOK, QString("The edit history kept in BH-7_K305_01.trv cannot all be "
                                        "used: ") +
                                    c.told);
            w.tbMain.setTab(5);
            EXPECT_EQ(msgbox.pending(), 0) << c.told;
            EXPECT_EQ(w.edithist->ListCount(), 50) << c.told;
            // Shown again, as after an undo it refused, it is not told again.
            w.tbMain.setTab(0);
            w.tbMain.setTab(5);
            EXPECT_EQ(w.edithist->ListCount(), 50) << c.told;
            w.cmdclose.Click();
        });
        EXPECT_EQ(fileBytes(path), before) << c.told;
    }
}

// A current value no Long holds (a calibration from the file can make one) is shown whole in the
// statistics, not a fault that ends the program.
TEST_F(frmEditTest, StatisticsShowValuesBeyondALong) {
    editFromFileManager([&](frmEdit& w) {
        const int e = editDisplay().EditChannel;
        ASSERT_GT(e, 0);
        LoadedLogStore& st = loadedLogStore();
        st.setLogData(2, e + 1, 3, 1e30f);
        st.setLogData(2, e + 1, 4, -3e9f);
        w.showstatistics();
        EXPECT_EQ(w.lbmaxvalue.Caption(), "Max value = 1.00000001504747E+30");
        EXPECT_EQ(w.lbminvalue.Caption(), "Min value = -3000000000");
        msgbox.expect(vbNo, "Save the changes");
        w.cmdclose.Click();
    });
}

TEST_F(frmEditTest, AFileWithOnlyTheSpeedShowsNoTrace) {
    giveTool("K120", 0);
    const QString speedOnly = recordRun("BH-7_K120_01.trv", {1, 2, 3});
    fileManagerState().EditFileName = speedOnly;
    modal.expect("frmEdit", [&](QDialog& d) {
        auto& w = static_cast<frmEdit&>(d);
        EXPECT_EQ(w.sensornames.ListCount(), 0);
        EXPECT_EQ(w.histsensors.ListCount(), 0);
        EXPECT_EQ(w.shiftsensors.ListCount(), 0);
        w.tbMain.setTab(1);
        EXPECT_EQ(w.datavalues->ListCount(), 0);
        w.tbMain.setTab(6);
        w.cmdclose.Click();
    });
    fileManagerHooks().frmEdit();
}

}  // namespace
