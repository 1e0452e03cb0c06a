#pragma once
// The exit confirmation: "Are you sure you wish to EXIT ??" pulsing and beeping until the
// operator answers. Its answer is `ConfirmExit` when it closes: False, exit confirmed; True,
// declined.

#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

class frmExit : public platform::Form, public platform::DefaultInstance<frmExit> {
    Q_OBJECT
  public:
    frmExit();

    void Form_Load() override;
    void comyes_Click();
    void comno_Click();
    void flash1_Timer();

    platform::Label lbexit{"Are you sure you wish to EXIT ??"};
    platform::CommandButton comyes{"YES"};
    platform::CommandButton comno{"NO"};
    platform::Timer flash1;

    // Escape answers "NO".
    void reject() override;
};
