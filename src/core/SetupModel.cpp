/*
 * Keeps the setup's controls and the rules that tie them together. Depth units, direction and
 * warning distance go into `settings()` as soon as their handlers run, and the display choices and
 * search code into `appState()`, while the sampling method and step stay in the controls here.
 * Units and method together decide the step text, its caption and whether the inch list shows. The
 * model is made at the first call of `setupModel` and dropped by a platform reset.
 */
#include "core/SetupModel.h"

#include "core/AppState.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"

#include <memory>

namespace {
constexpr double kFeetPerMetre = 3.28084;
// The position is the option number, so the order must stay: option 1 gives 34, and 34 reads back
// as option 1. Zero cannot be a code, since it means no option. Both lookups count to 6 on their
// own.
const qint16 kSearchCodes[] = {12, 34, 1, 2, 3, 4};
}  // namespace

const QStringList& SetupModel::inchEntries() {
    static const QStringList entries = {"  1.2 inches ~  3 cms", "  2.0 inches ~  5 cms",
                                        "2.75 inches ~  7 cms", "  4.0 inches ~ 10 cms"};
    return entries;
}

// Runs parallel to `inchEntries`: index 2, 2.75 inches or 6.985 cm, gives "7". No selection (-1)
// falls to "10".
QString SetupModel::inchStep(int index) {
    static const QStringList steps = {"3", "5", "7", "10"};
    return (index >= 0 && index < steps.size()) ? steps[index] : QString("10");
}

qint16 SetupModel::searchCode(int index) {
    return (index >= 0 && index < 6) ? kSearchCodes[index] : qint16(0);
}

int SetupModel::searchOption(qint16 code) {
    for (int i = 0; i < 6; ++i)
        if (kSearchCodes[i] == code) return i;
    return -1;
}

SetupModel::SetupModel() {
    HoleID.setMaxLength(10);
    for (platform::TextBox* box :
         {&Company, &Area, &Operator, &Contractor, &Prospect, &HoleCoordinates})
        box->setMaxLength(30);
    // Set before the handlers are attached, so these first texts cannot run a handler that writes
    // to the settings.
    SamplingMethod.setText("TIME");
    setup_logdirection.setText("UP");
    // The inch list lies over the step box and shows only for feet with depth sampling.
    loginches.setVisible(false);

    optmetres.onClick = [this] { optmetres_Click(); };
    optfeet.onClick = [this] { optfeet_Click(); };
    platform::OptionButton::group({&optmetres, &optfeet});
    SamplingMethod.onClick = [this] { SamplingMethod_Click(); };
    setup_logdirection.onClick = [this] { setup_logdirection_Click(); };
    WarningDistance.onChange = [this] { WarningDistance_Change(); };
    loginches.onClick = [this] { loginches_Click(); };
    optdisplayTIME.onClick = [this] { optdisplayTIME_Click(); };
    optnosensoroffset.onClick = [this] { optnosensoroffset_Click(); };
    optVeksearch.onClick = [this](int Index) { optVeksearch_Click(Index); };

    // Logging today until the operator picks another day.
    setup_monthview = Now().date();
    showLoggingDate(setup_monthview);

    // The drives a project can live on: the data root first, then the writable volumes. The
    // store's load picks the stored one among them.
    for (const platform::DriveInfo& d : platform::drives()) filedrive.AddItem(d.path);
    if (filedrive.ListCount() > 0) filedrive.setListIndex(0);
}

namespace {
// A local static is ready whenever it is first asked for, and lets the reset reach the model
// without making one.
std::unique_ptr<SetupModel>& theModel() {
    static std::unique_ptr<SetupModel> model;
    return model;
}
}  // namespace

// A reference from before a reset is dangling afterwards, so ask again rather than keep it.
SetupModel& setupModel() {
    std::unique_ptr<SetupModel>& model = theModel();
    if (!model) {
        // Runs once for the whole process, so a model remade after a reset does not register a
        // second callback.
        static const bool registered = [] {
            // Nothing of a view runs during the resets: a setup window still bound to the old
            // settings is destroyed by its own reset with its signals blocked.
            platform::onReset([] { theModel().reset(); });
            return true;
        }();
        (void)registered;
        model = std::make_unique<SetupModel>();
    }
    return *model;
}

// Asks without making: calling `setupModel` to find out would itself build the model.
bool setupModelMade() {
    return theModel() != nullptr;
}

bool SetupModel::inchListWanted() const {
    return optfeet.Value() && samplingMethod() == "DEPTH";
}

void SetupModel::showLoggingDate(const QDate& day) {
    Loggingday.setCaption(Format(QDateTime(day, QTime(0, 0)), "dddd"));
    Loggingdate.setCaption(Format(QDateTime(day, QTime(0, 0)), "dd-mmm-yyyy"));
}

// Replaces a step already typed, since its number may belong to the other unit: "5" for depth,
// "0.5" for time.
void SetupModel::optmetres_Click() {
    settings().DepthUnits = DepthUnits::Metres;
    loginches.setVisible(false);
    settings().DepthUnitFactor = 1.0;
    SamplingStep.setText("5");
    if (samplingMethod() == "DEPTH") {
        lbintunits.setCaption("cms");
        SamplingStep.setText("5");
    } else {
        SamplingStep.setText("0.5");
        lbintunits.setCaption("seconds");
    }
}

void SetupModel::optfeet_Click() {
    settings().DepthUnits = DepthUnits::Feet;
    loginches.setListIndex(1);  // its Click puts "5" into the step box
    settings().DepthUnitFactor = kFeetPerMetre;
    if (samplingMethod() == "DEPTH") {
        lbintunits.setCaption("cms");
        loginches.setVisible(true);
    } else {
        loginches.setVisible(false);
        // Must come after the list selection above, which has just put "5" into the box.
        SamplingStep.setText("0.5");
        lbintunits.setCaption("seconds");
    }
}

// Any method but "TIME" counts as depth. The units come from `settings()`, as the unit buttons'
// handlers leave them.
void SetupModel::SamplingMethod_Click() {
    if (samplingMethod() == "TIME") {
        lbintunits.setCaption("seconds");
        SamplingStep.setText("0.5");
        loginches.setVisible(false);
    } else if (settings().DepthUnits == DepthUnits::Metres) {
        lbintunits.setCaption("cms");
        SamplingStep.setText("5.0");
    } else {
        loginches.setVisible(true);
        lbintunits.setCaption("cms");
        // Called directly because showing the list does not choose an entry; the step then matches
        // the entry already selected.
        loginches_Click();
    }
}

// A text that names no direction logs down.
void SetupModel::setup_logdirection_Click() {
    settings().LogDirection =
        logDirectionOfField(setup_logdirection.Text()).value_or(LogDirection::Down);
}

void SetupModel::WarningDistance_Change() {
    settings().WarningDistance = Val(WarningDistance.Text());
}

void SetupModel::loginches_Click() {
    SamplingStep.setText(inchStep(loginches.ListIndex()));
}

void SetupModel::optdisplayTIME_Click() {
    appState().LogsAgainstTime = optdisplayTIME.ticked();
}

// The tick means no offset, so the flag is its opposite.
void SetupModel::optnosensoroffset_Click() {
    appState().ApplySensorOffset = !optnosensoroffset.ticked();
}

// An index outside 0 to 5 leaves the current code in force.
void SetupModel::optVeksearch_Click(int Index) {
    const qint16 code = searchCode(Index);
    if (code != 0) appState().VekComms = code;
}
