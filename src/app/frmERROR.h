#pragma once
// The error window: where and what the trapped fault was, and where its report was written.

#include <QLabel>
#include <QPushButton>

#include "core/ErrorExit.h"
#include "platform/Forms.h"

class frmERROR : public platform::Form, public platform::DefaultInstance<frmERROR> {
    Q_OBJECT
  public:
    frmERROR();

    // Takes the fault being handled into the error context, shows it and appends its report to
    // the errors file. Sets no routine or window context of its own, so the fault's stays intact.
    void Form_Load() override;
    void cmdclose_Click();

    QLabel* Image1;
    QLabel* Image2;
    QLabel* lbform;
    QLabel* lbroutine;
    QLabel* lberrornumber;
    QLabel* lbdescription;
    QLabel* lblevel;
    QLabel* picinfo;
    QPushButton* cmdclose;
};

// The error exit's window and close-down, as the shell installs them.
ErrorExitWindow errorExitWindow();
