/*
 * Reads and edits the parameters of one tool record: sensor offsets, threshold levels, power
 * commands, and caliper and temperature units. One group of functions turns a record into lists,
 * captions and option numbers, the spin functions step a text up or down, and the setters put the
 * chosen values back into a record held in memory. Nothing reaches the disk until changeUserTool,
 * which reads the user database, applies a caller's change to one record and writes the whole
 * database back.
 */
#include "setup/ToolParameters.h"

#include <cmath>
#include <limits>

#include "datafiles/CaliperUnits.h"
#include "equipment/ToolDatabaseFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldInteger.h"
#include "platform/Numbers.h"

namespace {
// Flags in the record are 16-bit numbers in which true is -1; the comparisons here take no other
// nonzero value as true.
constexpr qint16 True = -1;

// Sensor names are compared without regard to case or to blanks around them, so "Caliper " matches
// "CALIPER".
QString nameKey(const QString& name) {
    return name.trimmed().toUpper();
}

int modeCount(const ToolRecord& tool) {
    return tool.DualMode == True ? 2 : 1;
}
}  // namespace

// The key packs mode and sensor into one number: sensor 3 of mode 2 becomes 203, which keyMode and
// keySensor split into 2 and 3 again. This holds while a mode has fewer than 100 sensors.
std::vector<SensorItem> sensorItems(const ToolRecord& tool) {
    std::vector<SensorItem> items;
    for (int m = 1; m <= modeCount(tool); ++m) {
        for (int s = 1; s <= tool.SensorCount(m); ++s)
            items.push_back(
                {tool.SensorName(m, s).str(), CStr(tool.SensorOffset(m, s)), 100 * m + s});
    }
    return items;
}

int keyMode(int key) {
    return key / 100;
}

int keySensor(int key) {
    return key - 100 * keyMode(key);
}

// Only the part before the first comma counts, so "25,25" gives 25; a command without a comma is
// read whole.
int thresholdLevel(const QString& command) {
    const int comma = command.indexOf(QLatin1Char(','));
    // The command comes from the tools database as written: a level no Integer holds is held at
    // its end rather than a fault.
    return heldInteger(comma >= 0 ? command.left(comma) : command);
}

QString modeSensorText(const ToolRecord& tool, int mode) {
    QStringList names;
    for (int s = 1; s <= tool.SensorCount(mode); ++s) names << tool.SensorName(mode, s).trimmed();
    return names.join(", ");
}

std::optional<QString> bridleNote(const ToolRecord& tool) {
    if (tool.BridleFlag != True) return std::nullopt;
    return "NOTE : This tool uses a bridle of " + CStr(tool.BridleLength) + " cms";
}

// When several sensors are calipers, the last one found decides, with mode 2 looked at after mode
// 1. Without a caliper the text is empty.
QString caliperUnits(const ToolRecord& tool) {
    QString units;
    for (int m = 1; m <= modeCount(tool); ++m) {
        for (int s = 1; s <= tool.SensorCount(m); ++s)
            if (nameKey(tool.SensorName(m, s)) == "CALIPER")
                units = tool.SensorUnits(m, s).trimmed();
    }
    return units;
}

// The option number is the CaliperUnits value itself, which setCaliperUnits takes back. Units that
// are not recognised are quoted as they stand and select option 0.
UnitsChoice caliperChoice(const QString& units) {
    if (const std::optional<CaliperUnits> known = caliperUnitsOfField(units))
        return {"Current caliper units are " + caliperUnitsCaption(*known), int(*known)};
    return {"Current caliper units are " + units, 0};
}

// Looks at mode 1 alone and at the plain temperature sensor, whereas setTemperatureUnits also
// changes mode 2 and the differential sensor. No value means there is no such sensor, which
// differs from a sensor with blank units.
std::optional<QString> temperatureUnits(const ToolRecord& tool) {
    std::optional<QString> units;
    for (int s = 1; s <= tool.SensorCount(1); ++s)
        if (nameKey(tool.SensorName(1, s)) == "TEMPERATURE")
            units = tool.SensorUnits(1, s).trimmed();
    return units;
}

UnitsChoice temperatureChoice(const QString& units) {
    if (units == "Deg C") return {"Current temperature units are Degrees Centigrade", 0};
    if (units == "Deg F") return {"Current temperature units are Degrees Fahrenheit", 1};
    return {"Current temperature units are " + units, 0};
}

// A text containing the command to move away from is replaced whole; one already at the wanted
// end, or any other text, comes back unchanged.
QString vek2Spin(const QString& text, bool up) {
    const QString from = up ? "P1+A,A24" : "P1+A,A40";
    const QString to = up ? "P1+A,A40" : "P1+A,A24";
    return text.contains(from) ? to : text;
}

// Steps the two digits after the first two characters by 5: "PA40" goes up to "PA45", and "PA22"
// goes down to "PA20" because 20 is the floor. A text of another length, or with a capital E in
// it, is returned untouched.
QString vek4Spin(const QString& text, bool up) {
    const QString t = text.trimmed();
    if (t.size() != 4 || t.contains(QLatin1Char('E'))) return text;
    int n = CInt(Val(t.mid(2)));
    n = up ? qMin(n + 5, 95) : qMax(n - 5, 20);
    return "PA" + Format(n, "00");
}

// Steps by 5 from whatever the level is, without rounding to a multiple: 12 goes up to 17, 48
// stops at 50, and 7 goes down to 5.
QString thresholdSpin(const QString& level, bool up) {
    int n = CInt(Val(level));
    n = up ? qMin(n + 5, 50) : qMax(n - 5, 5);
    return CStr(n);
}

// The key must come from sensorItems for this same tool, as it is not checked here.
void setSensorOffset(ToolRecord& tool, int key, float offset) {
    tool.SensorOffset(keyMode(key), keySensor(key)) = offset;
}

// Keeps the form of the stored command: level 30 replaces "25,25" with "30,30" but "25" with "30".
void setThresholdLevel(ToolRecord& tool, int mode, const QString& level) {
    const QString l = level.trimmed();
    tool.ThresholdCommand(mode) =
        tool.ThresholdCommand(mode).str().contains(QLatin1Char(',')) ? l + "," + l : l;
}

void setPowerCommands(ToolRecord& tool, int mode, const QStringList& vek2,
                      const QStringList& vek4) {
    // Bands count from 1 and the lists from 0. A list that is too short gives empty text for the
    // missing bands, which clears their commands.
    for (int band = 1; band <= 2; ++band) tool.PowerCommandVek2(mode, band) = vek2.value(band - 1);
    for (int band = 1; band <= 4; ++band) tool.PowerCommandVek4(mode, band) = vek4.value(band - 1);
}

void setCaliperUnits(ToolRecord& tool, int option) {
    if (option < int(CaliperUnits::Millimetres) || option > int(CaliperUnits::Inches)) return;
    const QString units = caliperUnitsField(CaliperUnits(option));
    for (int m = 1; m <= modeCount(tool); ++m) {
        for (int s = 1; s <= tool.SensorCount(m); ++s)
            if (nameKey(tool.SensorName(m, s)) == "CALIPER") tool.SensorUnits(m, s) = units;
    }
}

void setTemperatureUnits(ToolRecord& tool, int option) {
    static const QStringList units = {"Deg C", "Deg F"};
    if (option < 0 || option >= units.size()) return;
    for (int m = 1; m <= modeCount(tool); ++m) {
        for (int s = 1; s <= tool.SensorCount(m); ++s) {
            const QString name = nameKey(tool.SensorName(m, s));
            if (name == "TEMPERATURE" || name == "DIFFERENTIAL TEMP.")
                tool.SensorUnits(m, s) = units[option];
        }
    }
}

// The position counts from 0 in the database as read now. Every check comes before the change is
// applied, so a refusal returns false with the change not run and nothing written; after that the
// result is that of the write.
bool changeUserTool(int position, const std::function<void(ToolRecord&)>& change) {
    const QString path = userDatabasePath();
    if (!toolDatabaseUsable(path)) return false;
    ToolDatabase db = readToolDatabase(path);
    if (position < 0 || position >= int(db.tools.size())) return false;
    if (!toolRecordTakes(path, db.tools[size_t(position)], "changed")) return false;
    change(db.tools[size_t(position)]);
    return writeToolDatabase(path, db);
}
