#pragma once
// The upgrade of a calibration file of the older layout (version below 200) to the current one,
// shown at start-up. Nothing else may write the calibration file before it is upgraded, so the
// start-up waits for this window, and the window closes only by its OK, which converts the file.

#include "platform/Controls.h"
#include "platform/Forms.h"

class QProgressBar;

class frmOLDCalibrations : public platform::Form,
                           public platform::DefaultInstance<frmOLDCalibrations> {
    Q_OBJECT
  public:
    frmOLDCalibrations();

    void Form_Load() override;
    void Form_Activate() override {}
    void comOK_Click();

    // The window's close control and the Escape key do nothing: OK is the only way on.
    void reject() override {}

    platform::Label Label1{"Calibration file requires an UPGRADE"};
    platform::Label lbfilename;
    platform::Label lbdirectory;
    platform::Label Label2{
        "must be UPGRADED so that it is compatible with this current version of"};
    platform::Label label10{"Tarvik software.         NOTE : No calibration data will be lost."};
    platform::Label Label4{
        "When you click OK, your calibrations file will be automatically upgraded."};
    platform::Label lbversion;
    platform::Label Label3{"Progress"};
    QProgressBar* progcalib = nullptr;  // 0 to 100
    platform::CommandButton comOK{"OK"};

  protected:
    void closeEvent(QCloseEvent* event) override;
};
