#pragma once
// The details of the file on the review display, in a fixed-pitch text box the toolbar fills.

#include "platform/Controls.h"
#include "platform/Forms.h"

class frmDetails : public platform::Form, public platform::DefaultInstance<frmDetails> {
    Q_OBJECT
  public:
    frmDetails();

    void cmdclose_Click();

    platform::Label Label1{"Current displayed file details"};
    platform::TextBox logdetails;
    platform::CommandButton cmdclose{"Close"};
};
