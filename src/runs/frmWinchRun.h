#pragma once
// The winch-run window: while the operator drives the tool to where logging is to start, it shows
// the distance still to go to the driller's depth (TD), a progress bar and the time left, allows
// for the tool's length, swaps the logging direction, and offers Ready once the winch stands.
// The main screen's depth timer keeps it current through `ShowDistanceLeft`, also after Ready has
// unloaded it: the next tick then loads a fresh, hidden instance, never a freed one.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "runs/RunStatusDisplays.h"

class frmWinchRun : public platform::Form, public platform::DefaultInstance<frmWinchRun> {
    Q_OBJECT
  public:
    frmWinchRun();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void chktoollength_Click();
    void comswap_Click();
    void comready_Click();

    // The controls `ShowDistanceLeft` writes.
    WinchRunControls controls();

    platform::CheckBox chktoollength{"Allow for length of tool in determing depth to TD", 1};
    QLabel* Label2;
    platform::TextBox distanceleft;
    QLabel* lbunits;
    platform::PictureBox* pictogo;
    platform::CommandButton comswap{"Swap logging direction"};
    platform::CommandButton comready{"Ready to start logging"};
};

// The distance to go when the window activates, as `WinchRunDistance` takes it: TD less the
// tool's depth (displayed unit), less the tool's length when that is allowed for, to two decimals.
float winchRunDistanceFrom(double distanceToTD, bool allowForToolLength, float toolLengthCm,
                           double depthUnitFactor);
