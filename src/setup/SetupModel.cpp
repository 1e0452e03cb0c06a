/*
 * Holds the setup window's controls as a model and keeps them in step with the settings. The
 * constructor ties each control's handler to the settings, and showSettings carries values the
 * other way with showing_ raised, so that filling a control is not taken for the operator's input.
 * Number boxes pass through one table: a usable text is taken as it is typed, while an unusable
 * one stays in the box until it is refused or put back. The text put back comes from shown_, which
 * must be renewed whenever the program itself fills a number box. setupModel makes the model on
 * first use and again after a reset.
 */
#include "setup/SetupModel.h"

#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "core/Settings.h"
#include "equipment/EquipmentState.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"
#include "state/LinkState.h"

#include <algorithm>
#include <memory>

namespace {

// Each row names either a text box or a combo box, with nullptr for the other, and the settings
// text it belongs to. The constructor and showSettings both walk this table, so a new row is
// enough to carry a detail in both directions; a box that holds a number needs a row in
// kNumberBoxes as well.
const HoleDetailBox kHoleBoxes[] = {
    {&SetupModel::HoleID, nullptr, &HoleSettings::HoleID},
    {&SetupModel::Company, nullptr, &HoleSettings::Company},
    {&SetupModel::Area, nullptr, &HoleSettings::Area},
    {&SetupModel::Operator, nullptr, &HoleSettings::Operator},
    {&SetupModel::DrillerDepth, nullptr, &HoleSettings::DrillerDepth},
    {&SetupModel::Contractor, nullptr, &HoleSettings::Contractor},
    {&SetupModel::Prospect, nullptr, &HoleSettings::Prospect},
    {&SetupModel::HoleDiameter, nullptr, &HoleSettings::HoleDiameter},
    {&SetupModel::HoleCoordinates, nullptr, &HoleSettings::HoleCoordinates},
    {&SetupModel::CollarElevation, nullptr, &HoleSettings::CollarElevation},
    {&SetupModel::PermanentDatum, nullptr, &HoleSettings::PermanentDatum},
    {&SetupModel::HoleAzimuth, nullptr, &HoleSettings::HoleAzimuth},
    {&SetupModel::HoleInclination, nullptr, &HoleSettings::HoleInclination},
    {nullptr, &SetupModel::CasingType, &HoleSettings::CasingType},
    {&SetupModel::CasingDepth, nullptr, &HoleSettings::CasingDepth},
    {&SetupModel::CasingDiameter, nullptr, &HoleSettings::CasingDiameter},
    {&SetupModel::CasingThickness, nullptr, &HoleSettings::CasingThickness},
    {nullptr, &SetupModel::FluidType, &HoleSettings::FluidType},
    {&SetupModel::FluidLevel, nullptr, &HoleSettings::FluidLevel},
};

// The tab of the window and the page of the tab each number box lies on.
constexpr int kHoleTab = 1, kWinchToolTab = 2, kLogReviewTab = 4;
// The order decides which bad number is told first, since refuseUnusableNumber stops at the first
// it meets. The kind given for SamplingStep is not the last word: kindOf settles it from the
// sampling method in force.
const SetupNumberBox kNumberBoxes[] = {
    {&SetupModel::DrillerDepth, BoxNumber::HoleDepth, "the drillers hole depth", kHoleTab, 0},
    {&SetupModel::HoleDiameter, BoxNumber::HoleMeasure, "the hole diameter", kHoleTab, 1},
    {&SetupModel::CollarElevation, BoxNumber::HoleDepth, "the collar elevation", kHoleTab, 1},
    {&SetupModel::PermanentDatum, BoxNumber::HoleDepth, "the permanent datum", kHoleTab, 1},
    {&SetupModel::HoleAzimuth, BoxNumber::HoleMeasure, "the azimuth", kHoleTab, 1},
    {&SetupModel::HoleInclination, BoxNumber::HoleMeasure, "the inclination", kHoleTab, 1},
    {&SetupModel::CasingDepth, BoxNumber::HoleDepth, "the casing depth", kHoleTab, 2},
    {&SetupModel::CasingDiameter, BoxNumber::HoleMeasure, "the casing diameter", kHoleTab, 2},
    {&SetupModel::CasingThickness, BoxNumber::HoleMeasure, "the casing thickness", kHoleTab, 2},
    {&SetupModel::FluidLevel, BoxNumber::HoleDepth, "the fluid level", kHoleTab, 2},
    {&SetupModel::SamplingStep, BoxNumber::TimeStep, "the sampling interval", kWinchToolTab, 0},
    {&SetupModel::WarningDistance, BoxNumber::Distance, "the warning distance", kWinchToolTab, 0},
    {&SetupModel::PercentDepthOffset, BoxNumber::DepthPercent, "the depth % offset", kWinchToolTab,
     0},
    {&SetupModel::winchscalefactor, BoxNumber::DepthFactor,
     "the selected winch's depth scale factor", kWinchToolTab, 0},
    {&SetupModel::logdisp_depthchannel, BoxNumber::DepthColumn, "the depth column position",
     kLogReviewTab, 0},
    {&SetupModel::logdisp_linethick, BoxNumber::LineWidth, "the line thickness", kLogReviewTab, 0},
};

}  // namespace

std::span<const SetupNumberBox> setupNumberBoxes() {
    return kNumberBoxes;
}

std::span<const HoleDetailBox> holeDetailBoxes() {
    return kHoleBoxes;
}

// The entries stand in the same order as the steps of inchStep, and the settings store the index,
// so the two lists must change together.
const QStringList& SetupModel::inchEntries() {
    static const QStringList entries = {"  1.2 inches ~  3 cms", "  2.0 inches ~  5 cms",
                                        "2.75 inches ~  7 cms", "  4.0 inches ~ 10 cms"};
    return entries;
}

// Gives the step in centimetres for an entry of the inch list: index 2, "2.75 inches", gives "7".
// An index outside the list, such as -1 for no selection, gives "10".
QString SetupModel::inchStep(int index) {
    static const QStringList steps = {"3", "5", "7", "10"};
    return (index >= 0 && index < steps.size()) ? steps[index] : QString("10");
}

SetupModel::SetupModel() {
    HoleID.setMaxLength(10);
    for (platform::TextBox* box :
         {&Company, &Area, &Operator, &Contractor, &Prospect, &HoleCoordinates})
        box->setMaxLength(30);
    // The inch list lies over the step box and shows only for feet with depth sampling.
    loginches.setVisible(false);

    optmetres.onClick = [this] { optmetres_Click(); };
    optfeet.onClick = [this] { optfeet_Click(); };
    // Grouped, so that choosing one unit clears the other.
    platform::OptionButton::group({&optmetres, &optfeet});
    SamplingMethod.onClick = [this] { SamplingMethod_Click(); };
    setup_logdirection.onClick = [this] { setup_logdirection_Click(); };
    WarningDistance.onChange = [this] { WarningDistance_Change(); };
    loginches.onClick = [this] { loginches_Click(); };
    optdisplayTIME.onClick = [this] { optdisplayTIME_Click(); };
    optnosensoroffset.onClick = [this] { optnosensoroffset_Click(); };
    optVeksearch.onClick = [this](int Index) { optVeksearch_Click(Index); };

    // What the operator types goes into the settings at once.
    for (const HoleDetailBox& h : kHoleBoxes) {
        if (h.box) {
            // The handler is set first and then handed to keepNumbers, which wraps it if the box
            // holds a number and leaves it alone otherwise.
            platform::TextBox& box = this->*h.box;
            box.onChange = [this, &box, text = h.text] {
                if (!showing_) settings().Hole.*text = box.Text();
            };
            keepNumbers(box, box.onChange);
        } else {
            platform::ComboBox& combo = this->*h.combo;
            combo.onChange = [this, &combo, text = h.text] {
                if (!showing_) settings().Hole.*text = combo.Text();
            };
        }
    }
    // While the box holds a text that is no usable step, the settings keep the last usable one.
    keepNumbers(SamplingStep, [this] {
        if (!showing_) settings().SamplingStep = SamplingStep.Text();
    });
    keepNumbers(WarningDistance, WarningDistance.onChange);
    // With nothing to take, typing here stores nothing; the box is still checked through the
    // number table.
    keepNumbers(PercentDepthOffset, {});
    keepNumbers(winchscalefactor, [this] {
        if (!showing_) settings().WinchScaleFactor = winchscalefactor.Text();
    });
    setup_allowlogging.onClick = [this] {
        if (!showing_) settings().AllowLogging = setup_allowlogging.ticked();
    };
    ShowMagneticMarker.onClick = [this] {
        if (!showing_) settings().ShowMagneticMarker = ShowMagneticMarker.ticked();
    };
    // The drives a project can live on: the data root first, then the writable volumes.
    for (const platform::DriveInfo& d : platform::drives()) filedrive.AddItem(d.path);
    // A first choice is made here so that one stands even if the stored drive is not listed;
    // showSettings then moves to the stored drive when it finds it.
    if (filedrive.ListCount() > 0) filedrive.setListIndex(0);

    // Comes last, when the lists are filled and the handlers are in place.
    showSettings();
}

void SetupModel::keepNumbers(platform::TextBox& box, const std::function<void()>& take) {
    // Only a number box takes this: a hole box of text takes its text as it is.
    bool number = false;
    // Boxes are told apart by address, so the box must be this model's own member.
    for (const SetupNumberBox& n : kNumberBoxes) number = number || &(this->*n.box) == &box;
    if (!number) return;
    // take is captured by value, which matters because the caller may pass box.onChange itself:
    // the closure holds its copy before the assignment replaces the original. The kind is asked at
    // each change, so a switch between time and depth sampling alters what the step box accepts
    // without wiring it again.
    box.onChange = [this, &box, take] {
        if (take && usableBoxNumber(kindOf(box), box.Text())) take();
    };
}

BoxNumber SetupModel::kindOf(const platform::TextBox& box) const {
    // The step box is the one whose kind varies: a time step when sampling by time, otherwise a
    // depth step whose kind depends on the connected model.
    if (&box == &SamplingStep)
        return sampledBy() == ::SamplingMethod::Time ? BoxNumber::TimeStep
                                                     : depthStepNumber(linkState().VekModel);
    for (const SetupNumberBox& n : kNumberBoxes)
        if (&(this->*n.box) == &box) return n.kind;
    return BoxNumber::Depth;
}

// Checks the boxes of one tab, or of all tabs when tab is negative. The first unusable number is
// refused with a message, its box gets the last noted text back, and the box is returned so that
// the caller can lead the operator to it; nullptr means that none was refused. Later boxes are not
// looked at in that call.
platform::TextBox* SetupModel::refuseUnusableNumber(int tab) {
    for (const SetupNumberBox& n : kNumberBoxes) {
        if (tab >= 0 && n.tab != tab) continue;
        platform::TextBox& box = this->*n.box;
        // The winch's own factor, refused and shown for mending, is told at Start and mended
        // under the winch options; only a factor typed here is the operator's to correct.
        if (&box == &winchscalefactor && box.Text() == shown_.value(&box)) continue;
        if (boxNumber(kindOf(box), box.Text(), QLatin1String(n.name), "Error", vbCritical))
            continue;
        box.setText(shown_.value(&box));
        return &box;
    }
    return nullptr;
}

// The text to work with while a box may be half typed: its own if usable, else the noted one. A
// box that was never noted gives its own text, usable or not.
QString SetupModel::numberInForce(const platform::TextBox& box) const {
    return usableBoxNumber(kindOf(box), box.Text()) ? box.Text() : shown_.value(&box, box.Text());
}

// The silent counterpart of refuseUnusableNumber: every unusable box is restored, with no message
// and no stop at the first.
void SetupModel::putBackUnusableNumbers() {
    for (const SetupNumberBox& n : kNumberBoxes) {
        platform::TextBox& box = this->*n.box;
        if (!usableBoxNumber(kindOf(box), box.Text())) box.setText(shown_.value(&box));
    }
}

void SetupModel::showSettings() {
    // Setting a control can run its handler, and those handlers would write half-filled controls
    // back into the settings or replace the sampling step with a default. They return early while
    // this is raised.
    showing_ = true;
    const Settings& now = settings();
    for (const HoleDetailBox& h : kHoleBoxes) {
        if (h.box) {
            (this->*h.box).setText(now.Hole.*h.text);
        } else {
            (this->*h.combo).setText(now.Hole.*h.text);
        }
    }
    setup_monthview = now.Hole.loggingDay();
    Loggingday.setCaption(now.Hole.Loggingday());
    Loggingdate.setCaption(now.Hole.Loggingdate());

    if (now.DepthUnits == DepthUnits::Feet) {
        optfeet.setValue(true);
    } else {
        optmetres.setValue(true);
    }
    SamplingMethod.setText(samplingMethodField(now.SamplingMethodShown));
    loginches.setListIndex(now.LogInches);
    SamplingStep.setText(now.SamplingStep);
    lbintunits.setCaption(now.SamplingMethodShown == ::SamplingMethod::Time ? "seconds" : "cms");
    // Has to follow the unit options above, because inchListWanted reads optfeet.
    loginches.setVisible(inchListWanted());
    setup_logdirection.setText(logDirectionField(now.LogDirection));
    winchscalefactor.setText(now.WinchScaleFactor);
    setup_allowlogging.setValue(now.AllowLogging ? 1 : 0);
    ShowMagneticMarker.setValue(now.ShowMagneticMarker ? 1 : 0);

    const AppState& app = appState();
    const int drive = filedrive.indexOf(app.Project_drive.trimmed());
    // A stored drive that is no longer listed leaves the present choice as it is.
    if (drive >= 0 && drive != filedrive.ListIndex()) filedrive.setListIndex(drive);
    // A search code of no option shows the first, whose ports the search looks at.
    optVeksearch[std::max(searchOption(app.VekComms), 0)].setValue(true);
    // Noted once every box is filled, so that the fallback texts are those of the settings just
    // shown.
    noteShownNumbers();
    showing_ = false;
}

// Records the present text of each number box, keyed by the box's address, as the text to return
// to. Call it only when the boxes hold what the program put there, or an unusable text would
// become the fallback.
void SetupModel::noteShownNumbers() {
    for (const SetupNumberBox& n : kNumberBoxes) shown_[&(this->*n.box)] = (this->*n.box).Text();
}

// Copies the winch controls' state, as the equipment routines left it, into the model. The scale
// factor comes from the settings instead, and is noted in shown_ so that refuseUnusableNumber can
// tell it from one the operator typed.
void SetupModel::showWinchControls() {
    const SetupWinchControls& wc = equipmentState().WinchControls;
    lbscalefactor.setVisible(wc.lbscalefactorVisible);
    winchscalefactor.setVisible(wc.winchscalefactorVisible);
    winchscalefactor.setText(settings().WinchScaleFactor);
    shown_[&winchscalefactor] = winchscalefactor.Text();
    lbwinchname.setCaption(wc.lbwinchname);
    newcablelength.setText(wc.newcablelength);
    newscalefactor.setText(wc.newscalefactor);
    comupdatedepthscaling.setEnabled(wc.comupdatedepthscalingEnabled);
    comupdatewinch.setEnabled(wc.comupdatewinchEnabled);
}

// Runs without showing_ raised, so the emptied boxes pass through their handlers as if the
// operator had cleared them.
void clearholedetails(SetupModel& s) {
    for (platform::TextBox* box :
         {&s.HoleID, &s.Company, &s.Operator, &s.Area, &s.DrillerDepth, &s.Contractor, &s.Prospect,
          &s.HoleCoordinates, &s.HoleDiameter, &s.CollarElevation, &s.PermanentDatum}) {
        box->setText("");
    }
    s.CasingType.setText("");
    for (platform::TextBox* box : {&s.CasingDepth, &s.CasingDiameter, &s.CasingThickness})
        box->setText("");
    s.FluidType.setText("");
    s.FluidLevel.setText("");
    // Without this, a bad number typed later would bring back the previous hole's value.
    s.noteShownNumbers();
}

namespace {
// Kept apart from setupModel so that the reset handler can reach the pointer without making a
// model.
std::unique_ptr<SetupModel>& theModel() {
    static std::unique_ptr<SetupModel> model;
    return model;
}
}  // namespace

SetupModel& setupModel() {
    std::unique_ptr<SetupModel>& model = theModel();
    if (!model) {
        // A static initialiser runs once, so the handler is registered once however many models
        // are made after resets.
        static const bool registered = [] {
            // Nothing of a view runs during the resets: a setup window still bound to the old
            // settings is destroyed by its own reset with its signals blocked.
            platform::onReset([] { theModel().reset(); });
            return true;
        }();
        (void)registered;
        model = std::make_unique<SetupModel>();
        // The equipment routines leave the winch controls' values in the equipment's state.
        SetupWinchControls& wc = equipmentState().WinchControls;
        // The callback holds a bare pointer to this model, so each new model must install its own.
        wc.onChanged = [m = model.get()] { m->showWinchControls(); };
        // Changes made before this model existed reached no callback of its own; they are caught
        // up here.
        if (wc.everChanged) model->showWinchControls();
    }
    return *model;
}

// The step is kept in centimetres even for feet; the inch list is offered as another way to choose
// it, and has no meaning for a time step.
bool SetupModel::inchListWanted() const {
    return optfeet.Value() && sampledBy() == ::SamplingMethod::Depth;
}

// Stores the day first, since both captions are worked out from the stored settings.
void SetupModel::showLoggingDate(const QDate& day) {
    HoleSettings& hole = settings().Hole;
    hole.LoggingDay = day;
    Loggingday.setCaption(hole.Loggingday());
    Loggingdate.setCaption(hole.Loggingdate());
}

// A change of unit also resets the sampling step: 5 cms by depth, 0.5 seconds by time.
void SetupModel::optmetres_Click() {
    if (showing_) return;
    settings().DepthUnits = DepthUnits::Metres;
    loginches.setVisible(false);
    settings().DepthUnitFactor = 1.0;
    SamplingStep.setText("5");
    if (sampledBy() == ::SamplingMethod::Depth) {
        lbintunits.setCaption("cms");
        SamplingStep.setText("5");
    } else {
        SamplingStep.setText("0.5");
        lbintunits.setCaption("seconds");
    }
    // The step it puts in the box is the one OK falls back on.
    shown_[&SamplingStep] = SamplingStep.Text();
}

void SetupModel::optfeet_Click() {
    if (showing_) return;
    settings().DepthUnits = DepthUnits::Feet;
    loginches.setListIndex(1);  // its Click puts "5" into the step box
    settings().DepthUnitFactor = FeetPerMetre;
    if (sampledBy() == ::SamplingMethod::Depth) {
        lbintunits.setCaption("cms");
        loginches.setVisible(true);
    } else {
        loginches.setVisible(false);
        // Must follow the list selection above, whose click has just put the centimetre step in
        // the box.
        SamplingStep.setText("0.5");
        lbintunits.setCaption("seconds");
    }
    // The step it puts in the box is the one OK falls back on.
    shown_[&SamplingStep] = SamplingStep.Text();
}

void SetupModel::SamplingMethod_Click() {
    if (showing_) return;
    // Stored before the step is changed below, so the settings already name the method the new
    // step belongs to.
    settings().SamplingMethodShown = sampledBy();
    if (sampledBy() == ::SamplingMethod::Time) {
        lbintunits.setCaption("seconds");
        SamplingStep.setText("0.5");
        loginches.setVisible(false);
    } else if (settings().DepthUnits == DepthUnits::Metres) {
        lbintunits.setCaption("cms");
        SamplingStep.setText("5.0");
    } else {
        loginches.setVisible(true);
        lbintunits.setCaption("cms");
        // Called directly because the list's selection has not changed: the step comes back from
        // the entry already chosen, so entry 3 gives "10".
        loginches_Click();
    }
    // The step it puts in the box is the one OK falls back on.
    shown_[&SamplingStep] = SamplingStep.Text();
}

void SetupModel::setup_logdirection_Click() {
    if (showing_) return;
    // A text that names no direction counts as down.
    settings().LogDirection =
        logDirectionOfField(setup_logdirection.Text()).value_or(LogDirection::Down);
}

void SetupModel::WarningDistance_Change() {
    if (showing_) return;
    // On every keystroke: a text it cannot take ("1E4", on the way to "1E400") leaves the
    // distance in force; OK refuses it.
    if (const auto distance = usableBoxNumber(BoxNumber::Distance, WarningDistance.Text()))
        settings().WarningDistance = *distance;
}

void SetupModel::loginches_Click() {
    if (showing_) return;
    settings().LogInches = loginches.ListIndex();
    // Changing the text runs the step box's own handler, which carries the step into the settings.
    SamplingStep.setText(inchStep(loginches.ListIndex()));
    // The step it puts in the box is the one OK falls back on.
    shown_[&SamplingStep] = SamplingStep.Text();
}

void SetupModel::optdisplayTIME_Click() {
    if (showing_) return;
    appState().LogsAgainstTime = optdisplayTIME.ticked();
}

void SetupModel::optnosensoroffset_Click() {
    if (showing_) return;
    // The box is worded as a negative, so a tick turns the offset off.
    appState().ApplySensorOffset = !optnosensoroffset.ticked();
}

void SetupModel::optVeksearch_Click(int Index) {
    if (showing_) return;
    const qint16 code = searchCode(Index);
    // A code of 0 means the option has no search code, and the one in force stays.
    if (code != 0) appState().VekComms = code;
}
