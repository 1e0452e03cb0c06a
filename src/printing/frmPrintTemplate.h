#pragma once
// The print template window ("  Printing templates"): in Save mode the operator names a new
// template or picks one to update with the print window's settings; in Load mode picks one to
// copy into the printed file. Either mode can remove a template.

#include "platform/Controls.h"
#include "platform/Forms.h"

namespace platform {
class SBList;
}

class frmPrintTemplate : public platform::Form, public platform::DefaultInstance<frmPrintTemplate> {
    Q_OBJECT
  public:
    frmPrintTemplate();

    void Form_Load() override;
    void Form_Activate() override;
    void listtemplate_Click();
    void txname_KeyPress(int& KeyAscii);
    void comsave_Click();
    void comload_Click();
    void comdelete_Click();
    void comcancel_Click();

    platform::Frame frload{"Load existing template"};
    platform::CommandButton comload{"Load the settings"};
    platform::Label Label1{"  Click on a name in the template list and then click Load button"};
    platform::Frame frsave{"Save or update a template"};
    platform::Label Label2{"Template name"};
    platform::TextBox txname;
    platform::CommandButton comsave{"Save the settings"};
    platform::Label Label3{"  Click on an existing template name to update"};
    platform::Frame Frame2{"Current templates"};
    platform::SBList* listtemplate = nullptr;
    platform::CommandButton comdelete{"Remove template"};
    platform::CommandButton comcancel{"Cancel"};

  private:
    void fillList();
    // The name chosen in the list, trimmed; empty when none is chosen.
    QString chosenName() const;
    QWidget* txnameWidget_ = nullptr;
};
