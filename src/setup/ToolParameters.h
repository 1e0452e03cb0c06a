#pragma once
// The settings of one user tool that the setup window's "Tool parameters" page adjusts, apart
// from the window: what the page shows of a tool record (its sensor list, threshold levels,
// sensor texts, bridle note, caliper and temperature units), the steps of its spin buttons, and
// the changes its Update buttons make to the tool's record in the user database.
//
// Modes are 1 and 2, sensors 1 to 20. A flag is set when it holds True (-1).

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct ToolRecord;

// ---- What the page shows

// One entry of the page's sensor list: the name as stored, the offset as a plain number, and the
// key 100 x mode + sensor.
struct SensorItem {
    QString name;
    QString offsetText;
    int key = 0;
};
// The sensors of mode 1, then those of mode 2 for a dual-mode tool.
std::vector<SensorItem> sensorItems(const ToolRecord& tool);
// The mode and sensor a sensor-list key names.
int keyMode(int key);
int keySensor(int key);

// The level of a threshold command: the whole number it starts with, up to its first comma
// ("20,250" gives 20; a blank command 0).
int thresholdLevel(const QString& command);
// The trimmed sensor names of a mode, separated by ", ".
QString modeSensorText(const ToolRecord& tool, int mode);
// "NOTE : This tool uses a bridle of <length> cms" for a tool on a bridle, otherwise none.
std::optional<QString> bridleNote(const ToolRecord& tool);

// What a units sub-page shows: its label and the units option that is set.
struct UnitsChoice {
    QString caption;
    int option = 0;
};
// The trimmed units of the last sensor named "CALIPER" (mode 2 counts for a dual-mode tool);
// empty when there is none.
QString caliperUnits(const ToolRecord& tool);
UnitsChoice caliperChoice(const QString& units);
// The trimmed units of the last mode-1 sensor named "TEMPERATURE"; none when there is no such
// sensor (a "DIFFERENTIAL TEMP." sensor or a mode-2 one does not count).
std::optional<QString> temperatureUnits(const ToolRecord& tool);
UnitsChoice temperatureChoice(const QString& units);

// ---- Spin buttons

// The "Vek2Plus" power box: down switches the 40-volt command to the 24-volt one, up the other
// way; any other text stays.
QString vek2Spin(const QString& text, bool up);
// The "Vek4" power box "PAnn": the level steps by 5 within 20 to 95 (down is raised to 20, up
// lowered to 95). Only a trimmed text of exactly 4 characters without "E" changes.
QString vek4Spin(const QString& text, bool up);
// The required threshold level: steps by 5 within 5 to 50.
QString thresholdSpin(const QString& level, bool up);

// ---- Record changes of the Update buttons

// The offset of the sensor a key names, in cm.
void setSensorOffset(ToolRecord& tool, int key, float offset);
// The threshold command of a mode: the level, or "level,level" when the stored command holds a
// comma.
void setThresholdLevel(ToolRecord& tool, int mode, const QString& level);
// The power commands of a mode as typed: "Vek2Plus" bands 1 and 2, "Vek4" bands 1 to 4.
void setPowerCommands(ToolRecord& tool, int mode, const QStringList& vek2, const QStringList& vek4);
// The units of every "CALIPER" sensor from option 0 "mms", 1 "cms", 2 "inches"; another option
// (none set) changes nothing.
void setCaliperUnits(ToolRecord& tool, int option);
// The units of every "TEMPERATURE" and "DIFFERENTIAL TEMP." sensor from option 0 "Deg C",
// 1 "Deg F".
void setTemperatureUnits(ToolRecord& tool, int option);

// Reads the user tool at `position` (from 0, the order of the user database), changes it and
// replaces the user database. Returns false, with nothing written, when there is no user
// database or no tool at that position, or when that tool's record is damaged (the operator is
// told why).
bool changeUserTool(int position, const std::function<void(ToolRecord&)>& change);
