#pragma once
// The About window: the program's name and version, who supports it, and a button that starts the
// machine's system-information program.

#include <QStringList>

#include "platform/Controls.h"
#include "platform/Forms.h"

class frmAbout : public platform::Form, public platform::DefaultInstance<frmAbout> {
    Q_OBJECT
  public:
    frmAbout();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdSysInfo_Click();
    // Starts the system-information program; says so when there is none. Handles its own faults.
    void StartSysInfo();

    platform::Label lblTitle{"Tarvik"};
    platform::Label lblVersion;
    platform::Label lblDescription;
    platform::Label Label1;
    platform::Label Label2;
    platform::Label Label3;
    platform::CommandButton cmdOK{"OK"};
    platform::CommandButton cmdSysInfo{"&System Info..."};
};

// The system-information programs tried, in order: a name is looked for on the search path, a
// full path is started as it stands. Tests replace the list.
QStringList& sysInfoPrograms();
