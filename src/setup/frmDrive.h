#pragma once
// The drive message: a drive chosen for projects has no projects root yet. OK makes it, CANCEL
// leaves the drive as it is.

#include <QLabel>
#include <QPushButton>

#include "platform/Forms.h"

class frmDrive : public platform::Form, public platform::DefaultInstance<frmDrive> {
    Q_OBJECT
  public:
    frmDrive();

    void Form_Load() override;
    void comOK_Click();
    void comcancel_Click();

    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* lbproject;
    QPushButton* comok;
    QPushButton* comcancel;
};
