#pragma once
// The event-log window: every event line since start-up, with its bold and colour marks, shown
// from the event log's lines (`eventLogLines`), to which its list is bound. It is made when first
// shown and stays loaded to the end of the program; the toolbar and some faulty runs show it
// modally, and its Close button hides it again.

#include <QPushButton>

#include "platform/Forms.h"
#include "platform/SBList.h"

class frmEventLog : public platform::Form, public platform::DefaultInstance<frmEventLog> {
    Q_OBJECT
  public:
    frmEventLog();

    void Form_Load() override;
    void Form_Activate() override;
    void cmdclose_Click();

    platform::SBList* eventlog;
    QPushButton* cmdclose;
};
