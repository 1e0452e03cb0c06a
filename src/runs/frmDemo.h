#pragma once
// The demonstration window: the project's depth-logged run files to replay, the logs, scan count
// and depth range of the one chosen, the playback speed and automatic repeat. Start makes the
// file's hole, box, winch, tool and calibrations the current ones and switches the program to
// demonstration mode, from where the main screen's Start replays the file with no box.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "platform/Controls.h"
#include "platform/Forms.h"

namespace platform {
class SBList;
}

class frmDemo : public platform::Form, public platform::DefaultInstance<frmDemo> {
    Q_OBJECT
  public:
    frmDemo();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    void getprojectfiles();
    void filelist_Click();
    void comstartdemo_Click();
    void comcancel_Click();

    QTabWidget* SSTab1;
    platform::SBList* filelist;
    platform::SBList* loglist;
    QLabel* imginfo;
    QLabel* lbfilesize;
    QCheckBox* autorepeat;
    platform::ComboBox speedfactor{platform::ComboBox::DropdownList,
                                   {"1.0", "1.5", "2.0", "3.0", "4.0"}};
    QPushButton* comstartdemo;
    QPushButton* comcancel;

  private:
    // The chosen entry's file, empty when none is chosen.
    QString chosenFile() const;
};
