#include "app/CloseProgram.h"

#include "app/Taskbar.h"
#include "core/EventLog.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"

void closeprogram() {
    // VekPort keeps the last port a box search tried (1 after a demo), so a port that review mode
    // already closed is still reported closed here; 0 means no search or demo ever ran.
    const qint32 port = linkState().VekPort;
    if (port < 1) {
        logstatus("Port COM" + CStr(int(port)) + " already closed", false, "BLK");
    } else {
        ComClose(port);
        logstatus("Port COM" + CStr(int(port)) + " closed", false, "BLK");
    }
    logstatus("Tarvik program closed", false, "BLK");

    // The main screen covered the desktop's taskbar at start-up; it is shown again before the end.
    showtaskbar();

    platform::EndProgram(0);
}
