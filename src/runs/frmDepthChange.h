#pragma once
// The depth-change window: the operator presets the box's depth counter, so that all later winch
// movement counts from the new depth. Opened from the depth odometer while the winch stands, also
// inside a running logging loop; nothing goes to the box before Update.

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include <optional>

#include "platform/Controls.h"
#include "platform/Forms.h"

struct OdometerDisplay;

class frmDepthChange : public platform::Form, public platform::DefaultInstance<frmDepthChange> {
    Q_OBJECT
  public:
    frmDepthChange();

    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void comupdate_Click();
    void comcancel_Click();

    // Directly left of the main screen's side frame, level with its top (its screen origin in
    // pixels).
    void placeBeside(QPoint sideFrameOrigin);

    QLabel* Label2;
    platform::Label lbcurrentdepth;
    platform::TextBox newdepth;
    QLineEdit* newdepthBox;
    platform::CommandButton comupdate{"Update"};
    platform::CommandButton comcancel{"CANCEL"};

  private:
    void closeAndRedraw();
};

// The depth the odometer shows, with its sign: it shows magnitudes only, a depth above the zero
// point on the negative-depth cyan.
float odometerDepthOf(const OdometerDisplay& odometer);
// The preset in centimetres for a depth in the displayed unit (halves to even); none when no
// Long holds it.
std::optional<qint32> presetCentimetres(double depth, double depthUnitFactor);
// Why a preset may not be sent now (empty when it may): the box streams a run's scans, or a
// demo replay stands in for the box.
QString presetRefusal();
