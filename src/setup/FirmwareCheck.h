#pragma once
// The setup window's firmware check: the computer's operating system and memory, then the box
// searched for, the tool powered, and the firmware versions of box and tool, each line to `log`
// as it is found. The tool is powered down again before the check ends. The port is closed
// afterwards in review mode only: in acquire and calibrate/test modes the box stays ready for
// the run panel.

#include <QString>

#include <functional>

// The tool's supply during the check: "P1+A,A24" or "P1+A,A40".
QString toolPowerCommand(bool fortyVolts);
// The tool's line: its version, or the note that a pulse-type tool gives none.
QString toolFirmwareLine(const QString& version);

void checkFirmware(bool fortyVolts, const std::function<void(const QString&)>& log);
