#pragma once
// The sonic tool's sampling, chosen just before a sonic run: samples per waveform, the software
// gain of both receivers and the seconds between shots. OK writes them for the run; closing the
// window any other way keeps the values in force.

#include <QLabel>
#include <QPushButton>

#include "platform/Controls.h"
#include "platform/Forms.h"

class frmSonicSetup : public platform::Form, public platform::DefaultInstance<frmSonicSetup> {
    Q_OBJECT
  public:
    frmSonicSetup();

    void Form_Load() override;
    void cmdOK_Click();

    QLabel* Label1;
    QLabel* Image1;
    platform::ComboBox numsamples{platform::ComboBox::DropdownList, {"1000", "1250", "1500"}};
    platform::ComboBox softwaregain{platform::ComboBox::DropdownList, {"3", "5", "10"}};
    platform::ComboBox firingrate{platform::ComboBox::DropdownList, {"1.0", "1.5", "2.0"}};
    QPushButton* cmdOK;
};
