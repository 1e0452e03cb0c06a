#include "core/RegistrySettings.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/SharedState.h"
#include "core/SetupModel.h"

namespace {

const QString kApp = "Tarvik";

struct RegistrySettingsState {
    bool loaded = false;
    // The operator's hole while a demonstration shows another: "Section/Key" to the stored text.
    std::map<QString, QString> heldHole;
};
RegistrySettingsState& registryState() {
    return platform::ownedState<RegistrySettingsState>();
}

QString get(const char* section, const char* key, const QString& dflt) {
    return GetSetting(kApp, section, key, dflt);
}

void put(const char* section, const char* key, const QString& value) {
    SaveSetting(kApp, section, key, value);
}

// The values a save stores, in the order it stores them.
struct StoredValue {
    const char* section;
    const char* key;
    QString value;
};
std::vector<StoredValue> valuesToStore(const SetupModel& s);

// What a demonstration takes over of the hole being logged.
bool heldDuringDemo(const StoredValue& v) {
    static const QStringList keys = {
        "Hole/HoleID",           "Hole/DrillerDepth",        "Hole/CasingDepth",
        "WinchTool/DepthUnits",  "WinchTool/SamplingMethod", "WinchTool/SamplingInterval",
        "WinchTool/LogDirection"};
    return keys.contains(QString(v.section) + "/" + v.key);
}

// The 17 hole-detail values, in the order they are loaded and saved; each is named like the box
// it fills. Two are combo boxes with free text.
struct HoleField {
    const char* key;
    platform::TextBox SetupModel::*box = nullptr;
    platform::ComboBox SetupModel::*combo = nullptr;
};
const HoleField kHoleFields[] = {
    {"Company", &SetupModel::Company},
    {"Area", &SetupModel::Area},
    {"Operator", &SetupModel::Operator},
    {"DrillerDepth", &SetupModel::DrillerDepth},
    {"Contractor", &SetupModel::Contractor},
    {"Prospect", &SetupModel::Prospect},
    {"HoleID", &SetupModel::HoleID},
    {"HoleCoordinates", &SetupModel::HoleCoordinates},
    {"HoleDiameter", &SetupModel::HoleDiameter},
    {"PermanentDatum", &SetupModel::PermanentDatum},
    {"CollarElevation", &SetupModel::CollarElevation},
    {"CasingType", nullptr, &SetupModel::CasingType},
    {"CasingDepth", &SetupModel::CasingDepth},
    {"CasingDiameter", &SetupModel::CasingDiameter},
    {"CasingThickness", &SetupModel::CasingThickness},
    {"FluidType", nullptr, &SetupModel::FluidType},
    {"FluidLevel", &SetupModel::FluidLevel},
};

QString holeText(const SetupModel& s, const HoleField& f) {
    return f.box ? (s.*f.box).Text() : (s.*f.combo).Text();
}

void setHoleText(SetupModel& s, const HoleField& f, const QString& text) {
    if (f.box) {
        (s.*f.box).setText(text);
    } else {
        (s.*f.combo).setText(text);
    }
}

// A stored value the program cannot use: it says so in the event log and goes on with the key's
// default.
QString unreadable(const char* section, const char* key, const QString& value,
                   const QString& dflt) {
    logstatus(QString("Setting %1/%2 could not be used (\"%3\") - default \"%4\" taken")
                  .arg(section, key, value, dflt),
              true, "RED");
    return dflt;
}

// A stored whole number: the text as a number, rounded halves to even, within 16 bits.
std::optional<qint16> wholeNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return qint16(r);
}

// A stored whole number that must be one of the values a control takes.
qint16 storedWhole(const char* section, const char* key, const char* dflt, int lowest,
                   int highest) {
    const QString text = get(section, key, dflt);
    std::optional<qint16> v = wholeNumber(text);
    if (!v || *v < lowest || *v > highest)
        return *wholeNumber(unreadable(section, key, text, dflt));
    return *v;
}

// A stored text that must be one of a list's entries (outer blanks aside).
QString storedChoice(const char* section, const char* key, const char* dflt,
                     const QStringList& choices) {
    const QString text = get(section, key, dflt);
    if (choices.contains(text.trimmed())) return text.trimmed();
    return unreadable(section, key, text, dflt);
}

// A stored name that is joined to a folder path.
QString storedName(const char* section, const char* key, const char* dflt) {
    const QString text = get(section, key, dflt);
    if (platform::isSingleName(text)) return text;
    return unreadable(section, key, text, dflt);
}

// A stored flag: "True", "False" or a number (non-zero is True).
bool storedFlag(const char* section, const char* key, bool dflt) {
    const QString text = get(section, key, dflt ? "True" : "False");
    const QString t = text.trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) return v != 0.0;
    unreadable(section, key, text, dflt ? "True" : "False");
    return dflt;
}

}  // namespace

StoredSettingsHooks& storedSettingsHooks() {
    return platform::ownedState<StoredSettingsHooks>();
}

namespace {
// The equipment's part of the store; reading or writing the store without it would drop the
// current tool and winch unseen, so it is a fault of the program's wiring.
const StoredSettingsHooks& equipmentPart() {
    const StoredSettingsHooks& h = storedSettingsHooks();
    if (!h.setCurrentToolWinch || !h.currentTool || !h.currentWinch)
        platform::raiseFault(platform::errInvalidCall,
                             "The settings store has no handler for the current tool and winch");
    return h;
}
}  // namespace

bool regsettingsLoaded() {
    return registryState().loaded;
}

void loadregsettings() {
    loadregsettings(setupModel());
}
void saveregsettings() {
    saveregsettings(setupModel());
}
void clearholedetails() {
    clearholedetails(setupModel());
}

void loadregsettings(SetupModel& s) {
    const platform::RoutineScope routineScope("Utilities_loadregsettings");
    AppState& app = appState();

    // Project: the drive list keeps the selection its Load made unless an entry matches; the
    // projects root follows the list, not the stored text.
    const QString drive = get("Project", "Project_drive", "");
    if (!drive.isEmpty()) {
        const QString wanted = drive.trimmed();
        for (int i = 0; i < s.filedrive.ListCount(); ++i)
            if (s.filedrive.List(i).trimmed() == wanted) s.filedrive.setListIndex(i);
    }
    app.Project_drive = drive.trimmed();
    app.ProjectRoot = platform::projectsRoot(s.filedrive.Text().trimmed());
    app.Current_project = storedName("Project", "Current_project", "");

    // Hole
    for (const HoleField& f : kHoleFields) {
        // The hole id names the hole's files: the stored default blank must not lead them.
        const QString text = (f.box == &SetupModel::HoleID)
                                 ? storedName("Hole", f.key, " ").trimmed()
                                 : get("Hole", f.key, " ");
        setHoleText(s, f, text);
        if (f.box == &SetupModel::HoleID) app.CurrentHole = s.HoleID.Text();
    }

    // WinchTool
    const QString tool = get("WinchTool", "CurrentTool", "");
    const QString winch = get("WinchTool", "CurrentWinch", "");
    equipmentPart().setCurrentToolWinch(tool, winch);
    settings().DepthUnits =
        *depthUnitsOfField(storedChoice("WinchTool", "DepthUnits", "Metres", {"Metres", "Feet"}));
    if (settings().DepthUnits == DepthUnits::Metres) {
        s.optmetres.setValue(true);
    } else {
        s.optfeet.setValue(true);
    }
    s.loginches.setListIndex(
        storedWhole("WinchTool", "LogInches", "1", -1, s.loginches.ListCount() - 1));
    s.SamplingMethod.setText(
        storedChoice("WinchTool", "SamplingMethod", "TIME", {"DEPTH", "TIME"}));
    s.SamplingStep.setText(get("WinchTool", "SamplingInterval", "0.5"));
    if (s.samplingMethod() == "TIME") {
        s.lbintunits.setCaption("seconds");
    } else if (settings().DepthUnits == DepthUnits::Metres) {
        s.lbintunits.setCaption("cms");
        s.loginches.setVisible(false);
    } else {
        s.lbintunits.setCaption("cms");
        s.loginches.setVisible(true);
        s.loginches.setText(s.loginches.List(1));
        s.SamplingStep.setText("5");
    }
    // The next run samples as the stored setup says from the start, as the setup window's OK
    // leaves it: a run started without a visit to the setup window would otherwise sample by
    // time while its run panel and its file's header say depth.
    settings().LoggingMethod =
        samplingMethodOfField(s.SamplingMethod.Text()).value_or(SamplingMethod::Time);
    settings().SamplingInterval = float(Val(s.SamplingStep.Text()));
    s.winchscalefactor.setText(get("WinchTool", "WinchScaleFactor", "1.0"));
    s.setup_logdirection.setText(storedChoice("WinchTool", "LogDirection", "DOWN", {"UP", "DOWN"}));
    s.setup_allowlogging.setValue(storedWhole("WinchTool", "AllowLogging", "1", 0, 1));
    s.ShowMagneticMarker.setValue(storedWhole("WinchTool", "Magnetic Marker", "0", 0, 1));
    platform::setStep(1);

    // Setup
    app.VekSearch = storedFlag("Setup", "Search", true);
    const qint16 code = storedWhole("Setup", "VekComms", "12", -32768, 32767);
    app.VekComms = code;
    const int option = SetupModel::searchOption(code);
    // A code no option stands for selects the first option, and, as choosing that option does,
    // takes its code: the search and the next save use what the window shows.
    s.optVeksearch[option < 0 ? 0 : option].setValue(true);
    app.VekComms = SetupModel::searchCode(option < 0 ? 0 : option);
    registryState().loaded = true;
}

void saveregsettings(const SetupModel& s) {
    const platform::RoutineScope routineScope("Utilities_saveregsettings");
    const std::map<QString, QString>& held = registryState().heldHole;
    for (const StoredValue& v : valuesToStore(s)) {
        const auto h = held.find(QString(v.section) + "/" + v.key);
        put(v.section, v.key, h != held.end() ? h->second : v.value);
    }
    platform::syncSettings();
}

void holdHoleSettings() {
    std::map<QString, QString>& held = registryState().heldHole;
    if (!held.empty()) return;
    for (const StoredValue& v : valuesToStore(setupModel()))
        if (heldDuringDemo(v)) held[QString(v.section) + "/" + v.key] = v.value;
}

void releaseHoleSettings() {
    registryState().heldHole.clear();
}

namespace {
std::vector<StoredValue> valuesToStore(const SetupModel& s) {
    const AppState& app = appState();
    std::vector<StoredValue> out = {
        {"Project", "Project_drive", app.Project_drive},
        {"Project", "Current_project", app.Current_project},
    };
    for (const HoleField& f : kHoleFields) out.push_back({"Hole", f.key, holeText(s, f)});
    const StoredSettingsHooks& equipment = equipmentPart();
    out.insert(out.end(), {
                              {"WinchTool", "CurrentTool", equipment.currentTool()},
                              {"WinchTool", "CurrentWinch", equipment.currentWinch()},
                              {"WinchTool", "DepthUnits", depthUnitsField(settings().DepthUnits)},
                              {"WinchTool", "SamplingMethod", s.SamplingMethod.Text()},
                              {"WinchTool", "SamplingInterval", s.SamplingStep.Text()},
                              {"WinchTool", "WinchScaleFactor", s.winchscalefactor.Text()},
                              {"WinchTool", "LogDirection", s.setup_logdirection.Text()},
                              {"WinchTool", "AllowLogging", CStr(s.setup_allowlogging.Value())},
                              {"WinchTool", "Magnetic Marker", CStr(s.ShowMagneticMarker.Value())},
                              {"Setup", "Search", app.VekSearch ? "True" : "False"},
                              {"Setup", "VekComms", CStr(int(app.VekComms))},
                          });
    return out;
}
}  // namespace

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
}

// ---- ELK tool

namespace {
struct ElkField {
    const char* key;
    const char* dflt;
    platform::TextBox ElkSettingsBoxes::*box;
};
// The key "Input average porosity" belongs to `kinterface` and "Input average permeability" to
// `psiinterface`, with the defaults as listed: files written by earlier versions rely on it.
const ElkField kElkFields[] = {
    {"Low frequency", "844", &ElkSettingsBoxes::freq1},
    {"High frequency", "3000", &ElkSettingsBoxes::freq2},
    {"Phase low frequency", "-20", &ElkSettingsBoxes::phaselow},
    {"Phase high frequency", "25", &ElkSettingsBoxes::phasehigh},
    {"Source pressure", "8000000", &ElkSettingsBoxes::source},
    {"Gain low frequency", "8838", &ElkSettingsBoxes::gainlow},
    {"Gain high frequency", "9596", &ElkSettingsBoxes::gainhigh},
    {"Pore fluid viscosity", "0.001", &ElkSettingsBoxes::eta},
    {"Pore fluid modulus", "2.20E+09", &ElkSettingsBoxes::Kf},
    {"Permittivity of pore fluid", "7.611E-10", &ElkSettingsBoxes::epsilon},
    {"Zeta potential", "0.06", &ElkSettingsBoxes::zeta},
    {"Boltzmans constant", "1.38E-23", &ElkSettingsBoxes::Boltzman},
    {"Kelvin Temp", "283", &ElkSettingsBoxes::KelvinTemp},
    {"Ionic concentration", "2.00E+13", &ElkSettingsBoxes::Ionic},
    {"Charge on electron", "1.60E-19", &ElkSettingsBoxes::echarge},
    {"Tortuosity", "3", &ElkSettingsBoxes::tortuosity},
    {"Modulus of solid", "3.80E+10", &ElkSettingsBoxes::Ks},
    {"Modulus of matrix", "1.20E+10", &ElkSettingsBoxes::Km},
    {"Shear modulus", "9.00E+09", &ElkSettingsBoxes::shearG},
    {"Input average porosity", "1.0000E-14", &ElkSettingsBoxes::kinterface},
    {"Input average permeability", "0.3", &ElkSettingsBoxes::psiinterface},
    {"Shift applied to curve", "1", &ElkSettingsBoxes::corr},
    {"Pts avg component sum", "10", &ElkSettingsBoxes::numavg1},
    {"Pts avg conductivity sum", "13", &ElkSettingsBoxes::numavgcond},
};
}  // namespace

void loadelksettings(ElkSettingsBoxes& boxes) {
    for (const ElkField& f : kElkFields) (boxes.*f.box).setText(get("ELK tool", f.key, f.dflt));
}

void saveelksettings(const ElkSettingsBoxes& boxes) {
    for (const ElkField& f : kElkFields) put("ELK tool", f.key, (boxes.*f.box).Text());
    platform::syncSettings();
}
