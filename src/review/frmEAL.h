#pragma once
// The window a finished EAL run opens: the run file just recorded gets its output trace, the sum
// of the four inputs, when the operator chooses "Process now".

#include <QLabel>
#include <QPushButton>

#include "platform/Forms.h"

namespace platform {
class PictureBox;
}

class frmEAL : public platform::Form, public platform::DefaultInstance<frmEAL> {
    Q_OBJECT
  public:
    frmEAL();

    void Form_Load() override;
    void comprocess_Click();
    void comcancel_Click();

    // The run file to process, set by the opener.
    QString EALFileName;

    QLabel* Label1;
    QLabel* Label2;
    platform::PictureBox* picmessage;
    QPushButton* comprocess;
    QPushButton* comcancel;
};
