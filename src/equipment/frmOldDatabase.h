#pragma once
// The notice that the user's tools-and-winches database is older than the factory database
// allows: OK takes it out of use (its bytes kept beside it, KeptFiles.h), reads the database
// versions again and opens the setup window, where the operator builds the user database again
// from the factory one. Escape or the window's close control leave the database as it is. The
// setup window shows this window, modally, when it finds the user database outdated.

#include "platform/Controls.h"
#include "platform/Forms.h"

class frmOldDatabase : public platform::Form, public platform::DefaultInstance<frmOldDatabase> {
    Q_OBJECT
  public:
    frmOldDatabase();

    void Form_Load() override;
    void comOK_Click();
    // Escape and the close control: the notice goes, the database stays.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

    platform::Label Label1{"User Tools-Winches Database is out of date"};
    platform::Label lbfilename;
    platform::Label lbdirectory;
    platform::Label Label2{
        "is out of date and must be DELETED so that it is compatible with the latest"};
    platform::Label label10{"version of the Corvan Tools and Winches database."};
    platform::Label lbversion;
    platform::Label Label4{
        "When you click OK, your user database file will be automatically deleted."};
    platform::Label Label6{"Please then re-select your tools and winches from the database."};
    platform::CommandButton comOK{"OK"};
};
