#pragma once
// What the workbench's sensor lists hold for a mode of the current tool: the test and threshold
// lists with the caption of the mode's option, and the calibration list, which offers each
// ungrouped sensor of the mode and then, as one entry, the mode's calibration group (sensors read
// together and calibrated together), with its hidden companions: the units and channel numbers of
// each entry, and the names of the group's members.

#include <QString>
#include <QStringList>

#include <vector>

#include "equipment/ToolDatabaseRecords.h"
#include "platform/ListRows.h"
#include "platform/OneBased.h"

struct CalibSensorLists {
    // `sensornamescal`: sensor names as stored (20 characters), then the group's name (30).
    QStringList names;
    // `sensornamescalunits`, one row per entry: the units as stored (16 characters), the channel
    // numbers as text (" 3, 4, 5"), and the number of channels.
    std::vector<platform::ListRow> units;
    // `sensornamescalmulti`: the group members' names as stored, in slot order.
    QStringList members;
};

// The calibration lists of mode `mode` (1 or 2).
CalibSensorLists calibSensorLists(const ToolRecord& tool, int mode);
// The members of the mode's calibration group: one points grid each.
int calibGroupMemberCount(const ToolRecord& tool, int mode);

struct TestSensorNames {
    QStringList names;  // as stored, for the test and threshold lists
    QString caption;    // trimmed names, ", " between: the caption of the mode's option
};
// The sensors of a mode for the test and threshold lists. With `formatTypes` (the current mode's
// sensor formats) the sensors of format type 4, which give no value, are left out of the lists,
// as the window's loading does; the mode switch lists every sensor. The caption names every
// sensor of the mode either way: it tells the operator what the mode is, and the two modes'
// options name theirs alike.
TestSensorNames testSensorNames(const ToolRecord& tool, int mode,
                                const OneBased<qint16, 20>* formatTypes = nullptr);

// The entry names the workbench treats apart, whatever their case ("GAMMA" in the database): a
// gamma sensor is calibrated from two readings at one setting, a caliper has its arm control.
bool isGammaEntry(const QString& entry);
bool isCaliperEntry(const QString& entry);
