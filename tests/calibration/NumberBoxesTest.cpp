// Every number box of the calibration and test workbench, typed into and applied as the operator
// does, on the in-process box: a text no value of the box can be is refused naming the box, the
// value in force stays and no bench run starts with it; a sound number gives the value it always
// gave.

#include <QDir>

#include "CalibBenchFixture.h"
#include "calibration/CalibState.h"
#include "equipment/CalibrationFile.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "runs/BenchState.h"
#include "state/RunState.h"
#include "support/NumberBoxCases.h"

namespace {

// Supplies the pieces each row of the box table is built from: a function that brings up the tab,
// one that keeps the text, one that enters it and clicks, and one that reads the outcome. They
// meet in `typed`, which typing() sets and the entering functions read when they run. The
// functions capture `this`, so none may outlive the fixture.
class WorkbenchNumberBoxes : public CalibBenchFixture {
  protected:
    void SetUp() override {
        CalibBenchFixture::SetUp();
        // A test run that starts is stopped at its third scan.
        clock().addListener([this](qint64) {
            // The "run 3" expected of the first two rows rests on this stop, as testRun reads
            // BenchIndex once the run is over.
            if (runState().LoggingActive && benchState().BenchIndex >= 3) w->comstop.Click();
        });
    }
    // The window afresh on its calibrate tab, with `entry` chosen.
    void reopen(const QString& entry) {
        openBench();
        w->sensornamescal.setListIndex(entryOf(entry));
    }
    // The test tab, the first sensor on a graph.
    void testTab() {
        reopen("GAMMA");
        w->Tbtest.setTab(0);
        w->sensornames.setListIndex(0);
        w->showstyle.setListIndex(0);
        // testRun reports this index, so a count left by the row before would look like a run
        // started by a refused text.
        benchState().BenchIndex = 0;
    }
    // The fit tab of the density group, two points taken.
    void fitTab() {
        reopen("DENSITY");
        // Only the first pair names its type; the braces after it take that type. Each counts text
        // holds two numbers because the group has two sensors.
        for (const auto& [real, counts] : {std::pair{"2.65", "1200,850"}, {"2.0", "1500,990"}}) {
            type(w->realvalue, real);
            type(w->countsvalue, counts);
            w->comaccept.Click();
        }
        w->TbCalib.setTab(1);
        // The larger first count of the two points, 1500 against 1200, must already stand in the
        // box. A failure here leaves fitTab() only; the calling test goes on.
        ASSERT_EQ(w->maxvalidcounts.Text(), "1500");
    }
    // The operator's keys into a box, then a button.
    using Box = platform::TextBox CalibTestControls::*;
    using Button = platform::CommandButton CalibTestControls::*;
    // Takes pointers to members and resolves them through `w` when the function runs. The table is
    // built before the rows reopen the window, so a reference to a control taken at that time
    // could belong to an earlier window.
    std::function<void()> keysThen(Box box, Button button) {
        return [this, box, button] {
            ((*w).*box).setText("");
            // The box is emptied first because it can already hold a number, as the fit tab's MAX
            // box holds 1500.
            type((*w).*box, typed);
            ((*w).*button).Click();
        };
    }
    // A point typed key by key, its value then its counts, and accepted.
    std::function<void()> point(bool typedIsTheValue, const QString& other) {
        // The other box gets a sound text, so a refusal can only concern the box under test.
        // `other` is copied into the function, since the caller's string is a temporary that is
        // gone when the function runs.
        return [this, typedIsTheValue, other] {
            type(w->realvalue, typedIsTheValue ? typed : other);
            type(w->countsvalue, typedIsTheValue ? other : typed);
            w->comaccept.Click();
        };
    }
    // Only remembers the text. Nothing reaches a box until the row's entering function runs.
    std::function<void(const QString&)> typing() {
        return [this](const QString& text) { typed = text; };
    }
    QString lastPoint() const {
        // The row count leads the text, so a refused point shows in the count too: an empty grid
        // gives just "0", one accepted point "1" and then its display.
        const int n = w->grid(1).rows.count();
        return CStr(n) + (n > 0 ? w->grid(1).rows.at(n - 1).display : QString());
    }
    QString typed;
};

}  // namespace

TEST_F(WorkbenchNumberBoxes, EveryBoxRefusesWhatItCannotTakeAndTakesASoundNumberAsBefore) {
    QDir().mkpath(platform::programFolder());
    auto testRun = [] { return "run " + CStr(int(benchState().BenchIndex)); };
    auto reading = [this] {
        reopen("GAMMA");
        // Set after the window is open, to a number the row's sound text (100) does not give, so
        // an untouched value can be told from an accepted one.
        calibState().CalibRealValue = 7;
    };
    auto realValue = [] { return CStr(calibState().CalibRealValue); };
    auto pointOf = [this](const char* entry) { return [this, entry] { reopen(entry); }; };
    auto graph = [this] {
        const CalibGraphInputs in = w->graphInputs();
        // All four limits are read together, so a change to the wrong one shows. Typing 10 as the
        // real maximum must give "2.5 10 1200 1500", with the other three as they were.
        return in.realminvalue + " " + in.realmaxvalue + " " + in.minvalidcounts + " " +
               in.maxvalidcounts;
    };
    auto saved = [this] {
        // A sound save must empty the grid and leave a file: the two points of fitTab() become "0
        // grid rows, 1 file".
        return CStr(w->grid(1).rows.count()) + " grid rows, " + CStr(int(calibrationFileExists())) +
               " file";
    };
    // Each row runs from place, box and refusal wording through a sound text and its expected
    // outcome to the functions that open, keep, enter and read. Among the extra texts of the count
    // limits, -32769 and 32768 lie one step outside a signed 16-bit number.
    const NumberBox boxes[] = {
        {"Test or calibrate > Test",
         "Calibrated from",
         "for the calibrated from value.",
         "-5",
         "run 3",
         [this] { testTab(); },
         typing(),
         keysThen(&CalibTestControls::dataLHSvalue, &CalibTestControls::comstart),
         testRun,
         {"-2E9"}},
        {"Test or calibrate > Test", "to", "for the calibrated to value.", "500", "run 3",
         [this] { testTab(); }, typing(),
         keysThen(&CalibTestControls::dataRHSvalue, &CalibTestControls::comstart), testRun},
        {"Test or calibrate > Calibrate",
         "Real value, Start acquiring a data point",
         "for the real value.",
         "100",
         "100",
         reading,
         typing(),
         keysThen(&CalibTestControls::realvalue, &CalibTestControls::comstartcal),
         realValue,
         {"2E9"}},
        {"Test or calibrate > Calibrate (a sensor)", "Real value, Accept this point",
         "for the real value.", "2.5", "1 2.5 API -->  1200 cps", pointOf("GAMMA"), typing(),
         point(true, "1200"), [this] { return lastPoint(); }},
        {"Test or calibrate > Calibrate (a sensor)",
         "Counts",
         "for the counts.",
         "1200.5",
         "1 2.5 API -->  1200.5 cps",
         pointOf("GAMMA"),
         typing(),
         point(false, "2.5"),
         [this] { return lastPoint(); },
         {"30000000", "1200,850"}},
        {"Test or calibrate > Calibrate (a group of two)",
         "Counts",
         "the counts.",
         "1200,850",
         "1 2.5 g/cc -->  1200 cps",
         pointOf("DENSITY"),
         typing(),
         point(false, "2.5"),
         [this] { return lastPoint(); },
         {"1200,850,990", "1200,1E400"},
         {"3,5"}},
        {"Test or calibrate > Polynomial fit", "Real value maximum, Redraw",
         "for the real value maximum.", "10", "2.5 10 1200 1500", [this] { fitTab(); }, typing(),
         keysThen(&CalibTestControls::realmaxvalue, &CalibTestControls::comredraw), graph},
        {"Test or calibrate > Polynomial fit",
         "MIN valid counts, Redraw",
         "for the MIN valid counts.",
         "900",
         "2.5 5 900 1500",
         [this] { fitTab(); },
         typing(),
         keysThen(&CalibTestControls::minvalidcounts, &CalibTestControls::comredraw),
         graph,
         {"40000", "-32769"}},
        {"Test or calibrate > Polynomial fit", "MAX valid counts, Up", "for the MAX valid counts.",
         "1000", "2.5 5 1200 1020", [this] { fitTab(); }, typing(),
         [this] {
             // The up button is no CommandButton, so keysThen() cannot serve here. One click adds
             // 20 to the text in the box: 1000 becomes 1020.
             w->maxvalidcounts.setText(typed);
             w->updownMAX.UpClick();
         },
         graph},
        {"Test or calibrate > Polynomial fit",
         "MAX valid counts, Save this calibration",
         "for the MAX valid counts.",
         "1400",
         "0 grid rows, 1 file",
         [this] { fitTab(); },
         typing(),
         keysThen(&CalibTestControls::maxvalidcounts, &CalibTestControls::comsavecalib),
         saved,
         {"32768"}},
    };
    // The rows share one fixture, so each opening function has to reset whatever its reading
    // function looks at.
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
}
