/*
 * Reports the computer, the box and the tool, line by line, to the caller's log, with the start,
 * the tool's line and the end also going to the status log. The box must be located before the
 * tool can be powered, and the tool powered before its version can be asked for.
 */
#include "setup/FirmwareCheck.h"

#include "core/AppState.h"
#include "core/EventLog.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/SystemInfo.h"
#include "setup/SystemTest.h"
#include "state/LinkState.h"

QString toolPowerCommand(bool fortyVolts) {
    return fortyVolts ? "P1+A,A40" : "P1+A,A24";
}

QString toolFirmwareLine(const QString& version) {
    // Trimming serves the test only; a version that is present is shown as it was received.
    if (version.trimmed().isEmpty())
        return "Could NOT get tool firmware version - may be pulse type tool";
    return "Tool firmware version : " + version;
}

void checkFirmware(bool fortyVolts, const std::function<void(const QString&)>& log) {
    logstatus("...Checking Firmware versions", false, "BLK");
    log(platform::operatingSystemText());
    log(memoryLine(platform::totalMemoryBytes()));

    Vek_Locate();
    LinkState& link = linkState();
    // With no box found, the tool steps and the port closing are skipped, but the check still ends
    // with its completion line.
    if (link.VekModel != VekBoxModel::None) {
        log(vekModelName(link) + " located on COM" + QString::number(link.VekPort));
        log("Vek firmware version : " + link.VekFirmwareVersion);
        Vek_Command(toolPowerCommand(fortyVolts));
        Vek_Command("!30,30");
        Vek_ToolFirmwareVersion(link.ToolFirmwareVersion);
        const QString line = toolFirmwareLine(link.ToolFirmwareVersion);
        log(line);
        logstatus(line, false, "BLK");
        // The tool is not left powered once its version is read.
        Vek_PowerOFF_Reset();
        const ProgramMode mode = appState().ProgramMode;
        if (mode != ProgramMode::Acquire && mode != ProgramMode::CalibTest) ComClose(link.VekPort);
    }
    Wait(50);
    logstatus("...Firmware check complete", false, "BLK");
}
