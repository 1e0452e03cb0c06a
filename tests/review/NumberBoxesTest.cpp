// Every number box of the review's windows on a recorded run file - the log editor, Caliper
// functions and ELK Parameters - typed into and applied as the operator does, each window shown as
// the file manager shows it: a text no value of the box can be is refused naming the box, and the
// file and the stored settings stay as they were; a sound number gives the value it always gave.

#include "ReviewFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "display/EditDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/EquipmentState.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/Settings.h"
#include "review/FileManagerHooks.h"
#include "review/LogEditor.h"
#include "review/frmCaliperFunctions.h"
#include "review/frmELK.h"
#include "review/frmEdit.h"
#include "support/NumberBoxCases.h"

namespace {

// Base for the test below: the file manager's hooks are replaced by small stand-alone answers, so
// the log editor can be opened from a button click without the rest of the program. The helpers
// cut a number box's check into parts that a table row can carry: how text is typed into the box,
// and what a picture has drawn. The windows under test are shared instances, which is why they are
// unloaded between tests.
class ReviewNumberBoxes : public ReviewTest {
  protected:
    void SetUp() override {
        ReviewTest::SetUp();
        FileManagerHooks& h = fileManagerHooks();
        // Fixed measures in place of real fonts keep the drawing the same on each machine: a text
        // of 5 characters counts as 30 wide in a picture of 1000.
        h.pictureWidth = [] { return 1000; };
        h.pictureTextWidth = [](const QString& t) { return 6 * int(t.size()); };
        h.showLithology = [] { return false; };
        h.showReviewLists = [](const ReviewLists&) {};
        // The editor is shown modally and unloaded once it closes, so comedit_Click returns after
        // the test's modal handler has run to its end.
        h.frmEdit = [] {
            frmEdit::instance().showModal();
            frmEdit::unload();
        };
    }
    // The Caliper and ELK windows go before the base class takes down what it set up. Being shared
    // instances, they would otherwise carry typed texts into the next test.
    void TearDown() override {
        frmCaliperFunctions::unload();
        frmELK::unload();
        ReviewTest::TearDown();
    }
    // Depths start at 10 and step by 0.05: 200 scans reach 19.95, 100 reach 14.95 and 20 reach
    // 10.95. The depth range used for the Caliper window, 11 to 14, therefore lies inside its run.
    static std::vector<float> depths(int scans) {
        std::vector<float> d;
        for (int i = 0; i < scans; ++i) d.push_back(10.0f + 0.05f * float(i));
        return d;
    }
    // Two overloads give both kinds of text box the same typing step. The closure holds a pointer
    // or a reference to the box, not a copy, so it must not be called after the window is
    // unloaded.
    std::function<void(const QString&)> into(QLineEdit* box) {
        return [box](const QString& text) { box->setText(text); };
    }
    static std::function<void(const QString&)> into(platform::TextBox& box) {
        return [&box](const QString& text) { box.setText(text); };
    }
    // Texts come back in the order they were drawn, and those of other surfaces sharing the
    // recorder are left out.
    QStringList shownOn(const QString& surface) const {
        QStringList out;
        for (const platform::DrawCall& c : recorder->calls("TextOut"))
            if (c.surface == surface) out << c.text;
        return out;
    }
    std::shared_ptr<platform::DrawingRecorder> recorder =
        std::make_shared<platform::DrawingRecorder>();
};

}  // namespace

TEST_F(ReviewNumberBoxes, EveryBoxRefusesWhatItCannotTakeAndTakesASoundNumberAsBefore) {
    // ---- Edit a Log, opened from the file manager.
    giveTool("K305", 3);
    const QString edited = recordRun("BH-7_K305_01.trv", depths(200));
    QByteArray opened;
    modal.expect("frmEdit", [&](QDialog& d) {
        frmEdit& w = static_cast<frmEdit&>(d);
        // Both limits are set and plotted before a row types into one of them, so the other limit
        // has a known value in the result: 500 typed as MAX reads "0 500", and -50 typed as MIN
        // reads "-50 1000". The closure keeps the character pointers, which is sound for the
        // string literals passed here.
        auto scale = [&](const char* min, const char* max) {
            return [&w, min, max] {
                w.tbMain.setTab(1);
                w.countscaleMIN.setText(min);
                w.countscaleMAX.setText(max);
                w.comreplot.Click();
            };
        };
        // The scale is read from the display table's track and not from the text boxes, so a text
        // that was typed but refused cannot pass for an applied one.
        auto shownScale = [] {
            const ReviewTrack& t = reviewDisplayTable().Track(1);
            return CStr(t.DispLeftValue) + " " + CStr(t.DispRightValue);
        };
        // Undoing first takes away the value an earlier row stored, so a refused text is judged
        // against the recorded one. The edit is then aimed at scan 5, the same scan
        // valueOfScanFive reads.
        auto scanFive = [&w] {
            w.tbMain.setTab(1);
            w.comundochanges.Click();
            editDisplay().EditScan = 5;
        };
        auto valueOfScanFive = [] {
            return CStr(loadedLogStore().logData(2, editDisplay().EditChannel + 1, 5));
        };
        // The skip is set to -7 as a marker. A search that starts moves it to 0, the result the
        // two spike rows expect of a sound factor; a refused factor leaves -7 standing.
        auto spikes = [](platform::OptionButton& method) {
            return [&method] {
                method.setValue(true);
                logEditorState().EditSpikeScan = 0;
                logEditorState().EditSpikeSkip = -7;
            };
        };
        auto searchedFrom = [] { return CStr(int(logEditorState().EditSpikeSkip)); };
        // Shifts applied as the history's undo applies them, without their question.
        auto shiftTab = [&] {
            w.tbMain.setTab(1);
            w.comundochanges.Click();
            w.tbMain.setTab(2);
            logEditorState().EditRecordHistory = false;
            // With both shifts at 0, a changed file can be put down to the one box the row types
            // into.
            w.bulkshift.setText("0");
            w.sensorshift.setText("0");
            // Taken anew at each setup, because a sound shift changes the file on disk and the
            // next comparison has to start from that state.
            opened = fileBytes(edited);
        };
        // This tells whether the file's bytes differ from those at setup, not by how much the
        // depths moved.
        auto file = [&] { return fileBytes(edited) == opened ? "as it was" : "changed"; };
        // Both boxes start at 0, so the pair read back shows which one was applied: "3.5 0" for
        // the fluid level and "0 96" for the hole diameter.
        auto header = [&w] {
            w.tbMain.setTab(0);
            w.FluidLevel.setText("0");
            w.HoleDiameter.setText("0");
        };
        // Both values are read back from the run file itself, so a row passes when the update has
        // reached the disk.
        auto hole = [&] {
            const RunHoleHeader h = holeOf(edited);
            return CStr(h.FluidLevel) + " " + CStr(h.HoleDiameter);
        };
        // A row names the window, the box and the words of its refusal, then gives a sound text
        // with the result expected of it, followed by the setup, the typing, the applying click
        // and the reader of that result. The lists at the end add texts for the one box; rows that
        // need none stop at the reader.
        const NumberBox boxes[] = {
            {"Edit a Log > Trace data",
             "Scale MAX",
             "for the scale MAX.",
             "500",
             "0 500",
             scale("0", "1000"),
             into(w.countscaleMAX),
             [&w] { w.comreplot.Click(); },
             shownScale,
             {"2E9"}},
            {"Edit a Log > Trace data", "Scale MIN", "for the scale MIN.", "-50", "-50 1000",
             scale("0", "1000"), into(w.countscaleMIN), [&w] { w.comreplot.Click(); }, shownScale},
            {"Edit a Log > Trace data",
             "New value",
             "for the new value.",
             "777",
             "777",
             scanFive,
             into(w.newvalue),
             [&w] { w.changecounts.Click(); },
             valueOfScanFive,
             {"3E7", ""}},
            // An empty factor, read as 0, flagged every value a spike.
            {"Edit a Log > Options",
             "factor of adjacent samples",
             "for the factor of adjacent samples.",
             "3",
             "0",
             spikes(w.optspikeadjacent),
             into(w.adjfactor),
             [&w] { w.comspike.Click(); },
             searchedFrom,
             {"", " "}},
            {"Edit a Log > Options",
             "factor of the trace's average",
             "for the factor of the trace's average.",
             "3",
             "0",
             spikes(w.optspikeavg),
             into(w.avgfactor),
             [&w] { w.comspike.Click(); },
             searchedFrom,
             {""}},
            {"Edit a Log > Depth shift",
             "Bulk shift",
             "for the bulk shift.",
             "25",
             "changed",
             shiftTab,
             into(w.bulkshift),
             [&w] { w.comapplybulk.Click(); },
             file,
             {"2E7", ""}},
            {"Edit a Log > Depth shift",
             "Individual sensor shift",
             "for the sensor shift.",
             "5",
             "changed",
             shiftTab,
             into(w.sensorshift),
             [&w] { w.comapplysensor.Click(); },
             file,
             {""}},
            {"Edit a Log > Header", "Fluid level", "for the fluid level.", "3.5", "3.5 0", header,
             into(w.FluidLevel), [&w] { w.comupdateheader.Click(); }, hole},
            {"Edit a Log > Header", "Hole diameter", "for the hole diameter.", "96", "0 96", header,
             into(w.HoleDiameter), [&w] { w.comupdateheader.Click(); }, hole},
        };
        for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
        // shiftTab switched the history off in the editor's shared state, which lives on after
        // this window, so it is switched on again here.
        logEditorState().EditRecordHistory = true;
        w.comundochanges.Click();
        w.cmdclose.Click();
    });
    fileManagerOn("BH-7_K305_01.trv").comedit_Click();
    // The checks above run inside the modal handler. Were the editor not opened, none of them
    // would run and the test would still pass but for this line.
    EXPECT_EQ(modal.pending(), 0);

    // ---- Caliper functions, on a run of a caliper tool.
    giveTool("K160", 2);
    equipmentState().CurrentToolRec.SensorName(1, 2) = "CALIPER";
    const QString caliper = recordRun("BH-7_K160_01.trv", depths(100));
    int loads = 0;
    // The hook counts its calls, and that count stands for a calculation that got as far as
    // reading the run: a sound depth must give "read 1".
    fileManagerHooks().clearlogdisplay = [&] { ++loads; };
    fileManagerState().CaliperFileName = caliper;
    fileManagerState().CaliperFileTitle = "File : BH-7_K160_01.trv";
    frmCaliperFunctions& c = frmCaliperFunctions::instance();
    // This window draws its refusal in picvol, so the recorder is attached there before the window
    // is shown.
    c.picvol->hdc().setRecorder(recorder, "picvol");
    modal.expect("frmCaliperFunctions", [&](QDialog&) {
        // Each row replaces one end of 11 to 14 and keeps the start above the end in the run,
        // giving 12 to 14 or 11 to 13.5. Clearing the drawings and the count keeps an earlier
        // row's refusal or reading out of this one.
        auto range = [&] {
            c.startdepth->setText("11");
            c.enddepth->setText("14");
            recorder->clear();
            loads = 0;
        };
        auto calculated = [&] { return "read " + CStr(loads); };
        // The drawn lines count as a refusal when the error heading is among them; otherwise the
        // text is empty, as after a calculation that went through.
        auto refusalShown = [&] {
            const QStringList lines = shownOn("picvol");
            return lines.contains(" Input data error...") ? lines.join("\n") : QString();
        };
        const NumberBox boxes[] = {
            {"Caliper functions",
             "Start depth",
             "for the start depth.",
             "12",
             "read 1",
             range,
             into(c.startdepth),
             [&] { c.comcalc->click(); },
             calculated,
             {},
             {},
             refusalShown},
            {"Caliper functions",
             "End depth",
             "for the end depth.",
             "13.5",
             "read 1",
             range,
             into(c.enddepth),
             [&] { c.comcalc->click(); },
             calculated,
             {},
             {},
             refusalShown},
        };
        for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
        c.cmdclose->click();
    });
    c.showModal();

    // ---- ELK Parameters, on a run of the ELK tool.
    giveTool("K327", 9);
    frmELK& e = frmELK::instance();
    e.ELKFileName = recordRun("BH-7_K327_01.trv", depths(20));
    modal.expect("frmELK", [&](QDialog&) {
        // The fallback "none" tells a setting that was not stored from one stored as an empty
        // text. The key is held as a pointer, so it has to be a literal or outlive the closure.
        auto stored = [](const char* key) {
            return [key] { return GetSetting("Tarvik", "ELK tool", key, "none"); };
        };
        // No setup is needed, as each result is read from the settings store. A sound number is
        // stored as it was typed: "6E+26" comes back as "6E+26".
        const NumberBox boxes[] = {
            {"ELK Parameters",
             "Sonde low frequency",
             "for the sonde low frequency.",
             "900",
             "900",
             [] {},
             into(&e.box("freq1")),
             [&] { e.comprocess->click(); },
             stored("Low frequency"),
             {"2E15"}},
            {"ELK Parameters", "Pore fluid modulus", "for the pore fluid modulus.", "2.5E+09",
             "2.5E+09", [] {}, into(&e.box("Kf")), [&] { e.comprocess->click(); },
             stored("Pore fluid modulus")},
            // Ions a cubic metre run to some 1E+27: such a count is taken.
            {"ELK Parameters",
             "Ionic concentration",
             "for the ionic concentration.",
             "6E+26",
             "6E+26",
             [] {},
             into(&e.box("Ionic")),
             [&] { e.comprocess->click(); },
             stored("Ionic concentration"),
             {"2E30"},
             {"99999999999999999999"}},
            {"ELK Parameters",
             "Points to average for conductivity readings",
             "for the points to average for conductivity readings.",
             "7",
             "7",
             [] {},
             into(&e.box("numavgcond")),
             [&] { e.comprocess->click(); },
             stored("Pts avg conductivity sum"),
             {"0", "40000"}},
        };
        for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
        e.cmdclose->click();
    });
    e.showModal();
}
