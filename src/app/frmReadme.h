#pragma once
// The release-notes window: the notes of the running version, read afresh at every showing from
// "build" + version + ".txt" in the program folder.

#include <QString>

#include "platform/Controls.h"
#include "platform/Forms.h"

class frmReadme : public platform::Form, public platform::DefaultInstance<frmReadme> {
    Q_OBJECT
  public:
    frmReadme();

    void Form_Load() override;
    void Form_Activate() override;
    void cmdclose_Click();

    platform::TextBox list_release;
    platform::CommandButton cmdclose{"Close"};
};

// The release-notes file of the running version ("build2.05.txt" in the program folder).
QString releaseNotesPath();
