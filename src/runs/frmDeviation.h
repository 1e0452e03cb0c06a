#pragma once
// The window shown before a run of the deviation and magnetics tool: the operator enters the local
// magnetic declination, which the scan decoding adds to the azimuths for corrected eastings and
// northings and which the run file's hole header keeps. It is unloaded after each use, so every
// deviation run starts from "0.0".

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Controls.h"
#include "platform/Forms.h"

class frmDeviation : public platform::Form, public platform::DefaultInstance<frmDeviation> {
    Q_OBJECT
  public:
    frmDeviation();

    void Form_Activate() override;
    void declination_KeyPress(int& KeyAscii);
    void comcontinue_Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Image1;
    platform::TextBox declination{"0.0"};
    QLineEdit* declinationBox;
    QPushButton* comcontinue;
};
