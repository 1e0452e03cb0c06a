#include "core/RegistrySettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "core/EventLog.h"
#include "core/KeptFiles.h"
#include "core/Settings.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"

namespace {

const QString kApp = "Tarvik";

struct RegistrySettingsState {
    // The operator's hole while a demonstration shows another: "Section/Key" to the stored text.
    std::map<QString, QString> heldHole;
    // The keys whose stored values the program could not take (it took their defaults): a save
    // that would change one of them on file keeps the file beside it first.
    std::vector<std::pair<QString, QString>> refused;
    // What was told of them ("Section/Key" and the value), each once.
    QSet<QString> told;
    // The store's file could not be read: told once.
    bool readProblemTold = false;
    // The last save was refused: a spell of refused saves, told at its first.
    bool saveRefused = false;
};
RegistrySettingsState& registryState() {
    return platform::ownedState<RegistrySettingsState>();
}

// A save that failed. A spell of refused saves (a full disk, a settings file that cannot be read)
// is told at its first, in the event log and a message, and its end in the event log; the
// settings stay to be saved again. A save at exit, the last, is told whatever came before it: what
// it could not save is lost.
void tellSettingsNotSaved(const QString& path, const QString& cause, SettingsSave when) {
    RegistrySettingsState& state = registryState();
    const bool told = state.saveRefused;
    state.saveRefused = true;
    if (told && when == SettingsSave::WhileRunning) return;
    const QString shown = QDir::toNativeSeparators(path);
    logstatus("The settings could not be saved in " + shown + ": " + cause, false, "RED");
    MsgBox("The settings could not be saved in the file\r\n\r\n" + shown + "\r\n\r\n" +
               cause.left(1).toUpper() + cause.mid(1) + ".\r\n\r\n" +
               (when == SettingsSave::AtExit
                    ? "The file is left as it was; the settings changed since it was last saved "
                      "are not kept."
                    : "The file is left as it was; the program keeps the settings and saves "
                      "them again at the next save."),
           vbOKOnly + vbExclamation, "Warning");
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
std::vector<StoredValue> valuesToStore();

// What a demonstration takes over of the hole being logged.
bool heldDuringDemo(const StoredValue& v) {
    static const QStringList keys = {
        "Hole/HoleID",           "Hole/DrillerDepth",        "Hole/CasingDepth",
        "WinchTool/DepthUnits",  "WinchTool/SamplingMethod", "WinchTool/SamplingInterval",
        "WinchTool/LogDirection"};
    return keys.contains(QString(v.section) + "/" + v.key);
}

// The 17 hole-detail values, in the order they are loaded and saved, named like the setup's boxes.
// A number among them is kept in the run file as a Single.
struct HoleField {
    const char* key;
    QString HoleSettings::*text;
    bool number = false;
};
const HoleField kHoleFields[] = {
    {"Company", &HoleSettings::Company},
    {"Area", &HoleSettings::Area},
    {"Operator", &HoleSettings::Operator},
    {"DrillerDepth", &HoleSettings::DrillerDepth, true},
    {"Contractor", &HoleSettings::Contractor},
    {"Prospect", &HoleSettings::Prospect},
    {"HoleID", &HoleSettings::HoleID},
    {"HoleCoordinates", &HoleSettings::HoleCoordinates},
    {"HoleDiameter", &HoleSettings::HoleDiameter, true},
    {"PermanentDatum", &HoleSettings::PermanentDatum, true},
    {"CollarElevation", &HoleSettings::CollarElevation, true},
    {"CasingType", &HoleSettings::CasingType},
    {"CasingDepth", &HoleSettings::CasingDepth, true},
    {"CasingDiameter", &HoleSettings::CasingDiameter, true},
    {"CasingThickness", &HoleSettings::CasingThickness, true},
    {"FluidType", &HoleSettings::FluidType},
    {"FluidLevel", &HoleSettings::FluidLevel, true},
};

const qint16 kSearchCodes[] = {12, 34, 1, 2, 3, 4};

// A stored value the program cannot use: it says so in the event log and goes on with the key's
// default.
QString unreadable(const char* section, const char* key, const QString& value,
                   const QString& dflt) {
    RegistrySettingsState& state = registryState();
    const std::pair<QString, QString> name{section, key};
    if (std::find(state.refused.begin(), state.refused.end(), name) == state.refused.end())
        state.refused.push_back(name);
    const QString told = QString(section) + "/" + key + "\n" + value;
    if (state.told.contains(told)) return dflt;
    state.told.insert(told);
    logstatus(QString("Setting %1/%2 could not be used (\"%3\") - default \"%4\" taken")
                  .arg(section, key, value, dflt),
              true, "RED");
    return dflt;
}

// Which numbers a stored text must hold: the number it begins with is kept as a Double, or as a
// Single.
enum class NumberKind { Double, Single };

// A stored number's text, as stored when its number can be kept as the key's value; else (a
// number beyond the value's range, which no conversion of it survives, or a text that holds no
// number at all, such as "nan" or "inf", which would be read as 0) the key's default. A blank
// text is a value not known, as the hole's boxes leave it.
QString storedNumber(const QString& section, const QString& key, const QString& dflt,
                     NumberKind kind) {
    const QString text = GetSetting(kApp, section, key, dflt);
    const bool number = text.trimmed().isEmpty() || leadingNumber(text).has_value();
    const bool held =
        kind == NumberKind::Single ? singleValue(text).has_value() : doubleValue(text).has_value();
    if (number && held) return text;
    return unreadable(qPrintable(section), qPrintable(key), text, dflt);
}

// The stored sampling step: as stored when the setup's box takes it for the stored method, else
// the step the setup gives that method. A step the box command cannot carry failed every later
// run (a time step of 1000000 s went out as "TT1E+08"), one of no time or no depth ("0", "-0.5",
// "nan", "3,5") went out as "TT0", "TT-50" or "TD+0", one off the box's grain as another step
// ("TT1.5" refused, "TD+1" for 0.3 cm), and a depth step of a metre or more recorded nothing. The
// box is not known yet: a depth step is taken in quarters, as fine as any box counts, and Start
// refuses one the box found cannot be told. No step stored is that step as well: the time step's
// "0.5" read by depth is 0.5 cm, ten times finer than the setup's.
QString storedStep(SamplingMethod method) {
    const bool byTime = method == SamplingMethod::Time;
    const char* dflt = byTime ? "0.5" : "5";
    const QString text = GetSetting(kApp, "WinchTool", "SamplingInterval", dflt);
    if (usableBoxNumber(byTime ? BoxNumber::TimeStep : BoxNumber::DepthStep, text)) return text;
    return unreadable("WinchTool", "SamplingInterval", text, dflt);
}

// The stored depth scale factor the setup shows for the current winch: as stored when the setup's
// box takes it, else the key's default ("1E400" and "-1E39" were taken and shown as they stood).
QString storedFactor() {
    const QString text = GetSetting(kApp, "WinchTool", "WinchScaleFactor", "1.0");
    if (usableBoxNumber(BoxNumber::DepthFactor, text)) return text;
    return unreadable("WinchTool", "WinchScaleFactor", text, "1.0");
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
    // "nan" and "inf" read as numbers, but no switch is either.
    if (ok && std::isfinite(v)) return v != 0.0;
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
    if (!h.setCurrentToolWinch.installed() || !h.currentTool.installed() ||
        !h.currentWinch.installed())
        platform::raiseFault(platform::errInvalidCall,
                             "The settings store has no handler for the current tool and winch");
    return h;
}
}  // namespace

qint16 searchCode(int option) {
    return (option >= 0 && option < 6) ? kSearchCodes[option] : qint16(0);
}

int searchOption(qint16 code) {
    for (int i = 0; i < 6; ++i)
        if (kSearchCodes[i] == code) return i;
    return -1;
}

void loadregsettings() {
    const platform::RoutineScope routineScope("Utilities_loadregsettings");
    AppState& app = appState();
    Settings& now = settings();
    RegistrySettingsState& state = registryState();
    const QString readProblem = platform::settingsReadProblem();
    if (!readProblem.isEmpty() && !state.readProblemTold) {
        state.readProblemTold = true;
        const QString shown = QDir::toNativeSeparators(platform::settingsFilePath());
        logstatus("The settings file " + shown + " could not be read: " + readProblem +
                      ". The settings start from their defaults.",
                  false, "RED");
        MsgBox("The settings file could not be read:\r\n\r\n" + shown + "\r\n\r\n" +
                   readProblem.left(1).toUpper() + readProblem.mid(1) +
                   ".\r\n\r\nThe settings start from their defaults, and the file is left as it "
                   "is.",
               vbOKOnly + vbExclamation, "Warning");
    }

    // Project: the projects root lies on the stored drive when it is still among the drives a
    // project can live on, else on the first of them.
    const QString drive = get("Project", "Project_drive", "");
    const std::vector<platform::DriveInfo> drives = platform::drives();
    QString onDrive = drives.empty() ? QString() : drives.front().path;
    for (const platform::DriveInfo& d : drives)
        if (!drive.isEmpty() && d.path.trimmed() == drive.trimmed()) onDrive = d.path;
    app.Project_drive = drive.trimmed();
    app.ProjectRoot = platform::projectsRoot(onDrive.trimmed());
    app.Current_project = storedName("Project", "Current_project", "");

    // Hole. The hole id names the hole's files: the stored default blank must not lead them.
    for (const HoleField& f : kHoleFields) {
        if (f.text == &HoleSettings::HoleID)
            now.Hole.*f.text = storedName("Hole", f.key, " ").trimmed();
        else if (f.number)
            now.Hole.*f.text = storedNumber("Hole", f.key, " ", NumberKind::Single);
        else
            now.Hole.*f.text = get("Hole", f.key, " ");
    }
    app.CurrentHole = now.Hole.HoleID;

    // WinchTool
    const QString tool = get("WinchTool", "CurrentTool", "");
    const QString winch = get("WinchTool", "CurrentWinch", "");
    equipmentPart().setCurrentToolWinch(tool, winch);
    now.DepthUnits =
        *depthUnitsOfField(storedChoice("WinchTool", "DepthUnits", "Metres", {"Metres", "Feet"}));
    now.DepthUnitFactor = now.DepthUnits == DepthUnits::Feet ? FeetPerMetre : 1.0;
    now.LogInches = storedWhole("WinchTool", "LogInches", "1", -1, 3);
    now.SamplingMethodShown = *samplingMethodOfField(
        storedChoice("WinchTool", "SamplingMethod", "TIME", {"DEPTH", "TIME"}));
    now.SamplingStep = storedStep(now.SamplingMethodShown);
    // Depth sampling in feet always starts on the 2 inch step, whatever step was stored.
    if (now.DepthUnits == DepthUnits::Feet && now.SamplingMethodShown == SamplingMethod::Depth) {
        now.LogInches = 1;
        now.SamplingStep = "5";
    }
    // The next run samples as the stored setup says from the start, as the setup window's OK
    // leaves it: a run started without a visit to the setup window would otherwise sample by
    // time while its run panel and its file's header say depth.
    now.LoggingMethod = now.SamplingMethodShown;
    now.SamplingInterval = float(Val(now.SamplingStep));
    now.WinchScaleFactor = storedFactor();
    now.LogDirection =
        *logDirectionOfField(storedChoice("WinchTool", "LogDirection", "DOWN", {"UP", "DOWN"}));
    now.AllowLogging = storedWhole("WinchTool", "AllowLogging", "1", 0, 1) != 0;
    now.ShowMagneticMarker = storedWhole("WinchTool", "Magnetic Marker", "0", 0, 1) != 0;
    platform::setStep(1);

    // Setup. A code no search option stands for is kept as it stands: the setup window shows the
    // first option, the search looks where that option does, and a save writes the code back
    // unchanged (choosing an option replaces it).
    app.VekSearch = storedFlag("Setup", "Search", true);
    app.VekComms = storedWhole("Setup", "VekComms", "12", -32768, 32767);
}

bool saveSettingsFile(SettingsSave when) {
    RegistrySettingsState& state = registryState();
    const QString path = platform::settingsFilePath();
    // What the program could not take of the file is the person's: a save that replaces it keeps
    // the file beside first, once, and without that copy does not happen.
    const bool replacesRefused =
        std::any_of(state.refused.begin(), state.refused.end(), [](const auto& name) {
            return platform::settingChangesOnFile(kApp, name.first, name.second);
        });
    if (replacesRefused && QFileInfo(path).isFile()) {
        try {
            keepFileBeside(path, KeepHow::Copy, "replaced", "The settings file",
                           " before the settings saved replace what could not be used of it");
            state.refused.clear();
        } catch (const platform::RuntimeFault& fault) {
            platform::resumeRoutine();
            tellSettingsNotSaved(
                path, "it could not be kept beside it first (" + fault.description() + ")", when);
            return false;
        }
    }
    const QString problem = platform::syncSettings();
    if (!problem.isEmpty()) {
        tellSettingsNotSaved(path, problem, when);
        return false;
    }
    if (state.saveRefused) {
        state.saveRefused = false;
        logstatus("The settings are saved in " + QDir::toNativeSeparators(path) + " again.", false,
                  "BLK");
    }
    return true;
}

void saveregsettings(SettingsSave when) {
    const platform::RoutineScope routineScope("Utilities_saveregsettings");
    const std::map<QString, QString>& held = registryState().heldHole;
    for (const StoredValue& v : valuesToStore()) {
        const auto h = held.find(QString(v.section) + "/" + v.key);
        put(v.section, v.key, h != held.end() ? h->second : v.value);
    }
    saveSettingsFile(when);
}

void holdHoleSettings() {
    std::map<QString, QString>& held = registryState().heldHole;
    if (!held.empty()) return;
    for (const StoredValue& v : valuesToStore())
        if (heldDuringDemo(v)) held[QString(v.section) + "/" + v.key] = v.value;
}

void releaseHoleSettings() {
    registryState().heldHole.clear();
}

namespace {
std::vector<StoredValue> valuesToStore() {
    const AppState& app = appState();
    const Settings& now = settings();
    std::vector<StoredValue> out = {
        {"Project", "Project_drive", app.Project_drive},
        {"Project", "Current_project", app.Current_project},
    };
    for (const HoleField& f : kHoleFields) out.push_back({"Hole", f.key, now.Hole.*f.text});
    const StoredSettingsHooks& equipment = equipmentPart();
    out.insert(out.end(),
               {
                   {"WinchTool", "CurrentTool", equipment.currentTool()},
                   {"WinchTool", "CurrentWinch", equipment.currentWinch()},
                   {"WinchTool", "DepthUnits", depthUnitsField(now.DepthUnits)},
                   {"WinchTool", "SamplingMethod", samplingMethodField(now.SamplingMethodShown)},
                   {"WinchTool", "SamplingInterval", now.SamplingStep},
                   {"WinchTool", "WinchScaleFactor", now.WinchScaleFactor},
                   {"WinchTool", "LogDirection", logDirectionField(now.LogDirection)},
                   {"WinchTool", "AllowLogging", now.AllowLogging ? "1" : "0"},
                   {"WinchTool", "Magnetic Marker", now.ShowMagneticMarker ? "1" : "0"},
                   {"Setup", "Search", app.VekSearch ? "True" : "False"},
                   {"Setup", "VekComms", CStr(int(app.VekComms))},
               });
    return out;
}
}  // namespace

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
    for (const ElkField& f : kElkFields)
        (boxes.*f.box).setText(storedNumberText("ELK tool", f.key, f.dflt));
}

QString storedNumberText(const QString& section, const QString& key, const QString& dflt) {
    return storedNumber(section, key, dflt, NumberKind::Double);
}

void saveelksettings(const ElkSettingsBoxes& boxes) {
    for (const ElkField& f : kElkFields) put("ELK tool", f.key, (boxes.*f.box).Text());
    saveSettingsFile();
}
