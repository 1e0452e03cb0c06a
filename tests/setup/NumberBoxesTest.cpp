// Every number box of the setup windows, typed into and applied as the operator does: a text no
// value of the box can be is refused naming the box, and the value in force stays; a sound number
// gives the value it always gave.

#include <gtest/gtest.h>

#include "ToolFixtures.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/Numbers.h"
#include "setup/LogParams.h"
#include "setup/LogReviewControls.h"
#include "setup/LogReviewTab.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "support/NumberBoxCases.h"
#include "support/ScreenRecorders.h"
#include "support/TarvikTest.h"

using namespace fixtures;

namespace {

// Gives each test a stored tool and winch for the setup window to load, and builds the table rows
// that type into that window. The typing and applying lambdas of a row share the member typed,
// because the text can't be entered until the window is showing.
class SetupNumberBoxes : public TarvikTest {
  protected:
    // The base class is set up first. The equipment and the hooks then have to be in place before
    // a test body touches the setup window, whose lists are read from the written databases.
    void SetUp() override {
        TarvikTest::SetUp();
        installStoredEquipment();
        testing_support::recordSetupHooks(calls);
        logPictureHooks().redraw = [](LogRedraw) {};
        // The factory and user databases hold the same winch, W500. The user's copy carries W-1,
        // and the sensor offset row later reads its result back from the user database.
        writeFactory({singleModeTool("")}, {winch("W500", "Minilog 500 m winch", "", 1.0, 500)});
        writeUser({singleModeTool("T-1")}, {winch("W500", "Minilog 500 m winch", "W-1", 1.0, 500)});
    }

    // A box of the setup window, typed into key by key (its Change runs on each) while the window
    // shows, then OK.
    NumberBox setupBox(const char* page, const char* name, platform::TextBox SetupModel::*box,
                       const QString& sound, const QString& soundValue,
                       std::function<void()> inForce, std::function<QString()> value,
                       QStringList alsoRefused = {}) {
        // The fields are positional: window, box name, the words a refusal must contain, a sound
        // text, the value it gives, then the lambdas that set the starting value, type, apply and
        // read back, and last the extra texts to refuse. "Hole diameter" thus expects "for the
        // hole diameter." in the refusal.
        return {"Setup > " + QString(page),
                name,
                "for the " + QString(name).toLower() + ".",
                sound,
                soundValue,
                inForce,
                [this](const QString& text) { typed = text; },
                [this, box] {
                    // The handler is registered before showModal, since a modal window holds the
                    // caller until something closes it.
                    modal.expect("frmSetup", [this, box](QDialog&) {
                        platform::TextBox& b = setupModel().*box;
                        // Emptying the box first removes what the window showed on opening. With
                        // an empty typed text no key follows, so the box stays blank; that is how
                        // the Casing depth row applies "" and the Depth column row has it refused.
                        b.setText("");
                        for (QChar c : typed) b.KeyPress(c.unicode());
                        frmSetup::instance().cmdclose.Click();
                    });
                    frmSetup::instance().showModal();
                },
                value,
                alsoRefused};
    }
    // Written by a row's typing lambda and read later inside the modal handler. The rows capture
    // the fixture by pointer, so they see the latest text and must not outlive the test.
    QString typed;
    QStringList calls;
};

// Takes a pointer to member so that the rows for the hole texts can share one reader; the settings
// are looked up at the moment of the call.
QString holeText(QString HoleSettings::*field) {
    return settings().Hole.*field;
}

}  // namespace

TEST_F(SetupNumberBoxes, EveryBoxRefusesWhatItCannotTakeAndTakesASoundNumberAsBefore) {
    // Sets the shown and the logging method together, and the step both as text and as number, so
    // the starting state agrees with itself before a text is tried.
    auto timeSampling = [] {
        settings().SamplingMethodShown = settings().LoggingMethod = SamplingMethod::Time;
        settings().SamplingStep = "0.5";
        settings().SamplingInterval = 0.5f;
    };
    auto depthSampling = [] {
        settings().SamplingMethodShown = settings().LoggingMethod = SamplingMethod::Depth;
        settings().SamplingStep = "5";
        settings().SamplingInterval = 5.0f;
    };
    // Joins text, number and method into one string, for example "2.25 2.25 TIME". A refusal that
    // changed just one of the three would still show up as a difference.
    auto step = [] {
        return settings().SamplingStep + " " + CStr(settings().SamplingInterval) + " " +
               samplingMethodField(settings().LoggingMethod);
    };
    // The tool parameters page on the first sensor of the user's tool.
    auto offsetPage = [] {
        frmSetup& w = frmSetup::instance();
        // The order matters: the tool list is filled before a tool is picked from it, and the tool
        // is picked before its sensor.
        loadusertoollist(w.usertoollist, setupModel().ToolID);
        setupModel().WTTab.setTab(3);
        w.paramtoollist.setListIndex(0);
        w.sensorlist.setListIndex(0);
        // An index of -1 would mean that no sensor could be selected, and the update button would
        // then have nothing to act on. The assertion leaves this lambda, not the whole test.
        ASSERT_GE(w.sensorlist.ListIndex(), 0);
    };
    // Track 1 of the review shows channel 2 on a calibrated scale of 0 to 150.
    auto reviewTrack = [] {
        LoadedLogStore& st = loadedLogStore();
        st.FileOrigin = LoadedFileOrigin::Tarvik;
        // Three channels, so that channel 2 of the track below lies within the log.
        st.ChanCount = 3;
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.SelectedLog = 1;
        ReviewTrack& g = t.Track(1);
        g.DispName = "GAM";
        g.DispChannel = 2;
        g.DispCalibrated = g.DispHasCalibration = true;
        // The calibration limits and the displayed limits start equal, at 0 and 150, so the range
        // read back is "0 150" until an edit is applied.
        g.ChanCalLeftSet = g.DispLeftValue = 0;
        g.ChanCalRightSet = g.DispRightValue = 150;
        LogReviewControls& c = logReviewControls();
        c.logdisplay_list.Clear();
        c.logdisplay_list.AddItem("Gamma");
        // Automatic scaling is switched off, as these rows are about limits entered by hand.
        c.logdisp_autoscale.setValue(0);
        // Comes last because the tab takes its contents from the store, the table and the list
        // prepared above.
        loadReviewTab();
    };
    // Both ends are read back although a row edits one. "-2.5 150" and "0 140.5" therefore also
    // prove that the opposite end was left alone.
    auto reviewRange = [] {
        const ReviewTrack& g = reviewDisplayTable().Track(1);
        return CStr(g.DispLeftValue) + " " + CStr(g.DispRightValue);
    };
    // Declared ahead of the table because the lambdas of the last row hold it by reference and run
    // in the loop at the end.
    LogParamsControls params;

    // A row names the place where its value really lives: most read the settings, the depth offset
    // reads its own box, the two review rows ask the model for the number in force, and the sensor
    // offset is read back from the user database. The extra refused texts are mainly sound numbers
    // outside the box's range or too fine for it. For time sampling 0.015 falls between hundredths
    // and is refused, while 2.25 is taken.
    const NumberBox boxes[] = {
        setupBox(
            "Winch-Tool", "Warning distance", &SetupModel::WarningDistance, "4.5", "4.5",
            [] { settings().WarningDistance = 3.0; },
            [] { return CStr(settings().WarningDistance); }, {"1E6"}),
        setupBox("Winch-Tool (time sampling)", "Sampling interval", &SetupModel::SamplingStep,
                 "2.25", "2.25 2.25 TIME", timeSampling, step,
                 {"1000000", "0", "0.001", "-1", "0.015", "0.025"}),
        // A Vek2Plus counts whole centimetres, a Vek4 quarters (and no box finer, so a step is
        // taken as fine as that while the box is not known); a depth run records only moves
        // under a metre.
        setupBox("Winch-Tool (depth sampling, Vek2Plus)", "Sampling interval",
                 &SetupModel::SamplingStep, "10", "10 10 DEPTH",
                 [depthSampling] {
                     // The box model is part of the starting state, since it decides which depth
                     // steps are allowed. Here 2.5 fails for not being a whole centimetre and 100
                     // for being a full metre.
                     depthSampling();
                     linkState().VekModel = VekBoxModel::Vek2Plus;
                 },
                 step, {"0.5", "0.25", "20000", "2.5", "100"}),
        setupBox("Winch-Tool (depth sampling, Vek4)", "Sampling interval",
                 &SetupModel::SamplingStep, "0.25", "0.25 0.25 DEPTH",
                 [depthSampling] {
                     // With a Vek4 the step 0.25 is accepted, though the Vek2Plus row refuses it;
                     // 0.2 and 0.3 fall between quarters.
                     depthSampling();
                     linkState().VekModel = VekBoxModel::Vek4;
                 },
                 step, {"0.2", "0", "-0.25", "20000", "0.3", "100"}),
        setupBox("Winch-Tool (depth sampling, no box known)", "Sampling interval",
                 &SetupModel::SamplingStep, "0.75", "0.75 0.75 DEPTH",
                 [depthSampling] {
                     depthSampling();
                     // The model is cleared explicitly, as the row before left a Vek4 in the
                     // shared link state. 99.9 is under a metre, so it is refused for not being a
                     // whole number of quarters.
                     linkState().VekModel = VekBoxModel::None;
                 },
                 step, {"0.2", "20000", "0.3", "99.9"}),
        setupBox(
            "Winch-Tool", "Selected winch's depth scale factor", &SetupModel::winchscalefactor,
            "1.03", "1.03", [] { settings().WinchScaleFactor = "1"; },  // the winch's own
            [] { return settings().WinchScaleFactor; }, {"101", "-100.5"}),
        setupBox(
            "Winch-Tool", "Depth % offset", &SetupModel::PercentDepthOffset, "25", "25",
            [] { setupModel().PercentDepthOffset.setText("40"); },
            [] { return setupModel().PercentDepthOffset.Text(); }, {"101", "-5"}),
        setupBox(
            "Log review", "Depth column position", &SetupModel::logdisp_depthchannel, "3", "3",
            [] { setupModel().logdisp_depthchannel.setText("2"); },
            [] { return setupModel().numberInForce(setupModel().logdisp_depthchannel); },
            {"99999", "8", "0", ""}),
        setupBox(
            "Log review", "Line thickness", &SetupModel::logdisp_linethick, "4", "4",
            [] { setupModel().logdisp_linethick.setText("1"); },
            [] { return setupModel().numberInForce(setupModel().logdisp_linethick); },
            {"99999", "101", "-1"}),
        setupBox(
            "Hole", "Drillers hole depth", &SetupModel::DrillerDepth, "250.5", "250.5",
            [] { settings().Hole.DrillerDepth = "100"; },
            [] { return holeText(&HoleSettings::DrillerDepth); }),
        setupBox(
            "Hole", "Hole diameter", &SetupModel::HoleDiameter, "96", "96",
            [] { settings().Hole.HoleDiameter = "76"; },
            [] { return holeText(&HoleSettings::HoleDiameter); }),
        setupBox(
            "Hole", "Casing depth", &SetupModel::CasingDepth, "", "",
            [] { settings().Hole.CasingDepth = "12"; },
            [] { return holeText(&HoleSettings::CasingDepth); }),
        {"Setup > Tool parameters",
         "Sensor offset",
         "for the sensor offset.",
         "-12.5",
         "-12.5",
         offsetPage,
         [](const QString& text) { frmSetup::instance().newvalue.setText(text); },
         [] { frmSetup::instance().comupdateoffset.Click(); },
         [] { return CStr(readToolDatabase(userDatabasePath()).tools[0].SensorOffset(1, 1)); },
         {"10000.5", "-1E+20"}},
        {"Setup > Log review > Range", "LHS value of log 1", "for the LHS value of log 1.", "-2.5",
         "-2.5 150", reviewTrack, [this](const QString& text) { typed = text; },
         [this] {
             // The window's showing fills the boxes from the table: the text is typed after it.
             modal.expect("frmSetup", [this](QDialog&) {
                 logReviewControls().logdisp_LHSvalue[0].setText(typed);
                 frmSetup::instance().cmdclose.Click();
             });
             frmSetup::instance().showModal();
         },
         reviewRange},
        {"Log characteristics", "RHS value", "for the RHS value.", "140.5", "0 140.5",
         [&] {
             // The table is restored first, then the window's boxes are loaded from it, then the
             // window is activated; loading earlier would show the range left by the previous row.
             reviewTrack();
             loadLogParams(params);
             activateLogParams(params);
         },
         [&](const QString& text) { params.logdisp_RHSvalue.setText(text); },
         [&] { params.comapply.Click(); }, reviewRange},
    };
    // The rows run in order against the same settings, so each depends on its own starting lambda
    // to undo what earlier rows applied.
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
}
