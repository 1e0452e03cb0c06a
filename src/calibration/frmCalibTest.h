#pragma once
// The calibration and test workbench window, "  Test or calibrate current tool": a view bound to
// the workbench's controls and handlers (CalibTestControls.h). While it is loaded it shows the
// bench tool's current and voltage on its own gauges. Its close box and Escape close it as Close
// does, and not while Close is disabled (the tool is being powered down).

#include <QLabel>

#include <map>
#include <vector>

#include "calibration/CalibTestControls.h"
#include "platform/DetailsPanel.h"
#include "platform/Forms.h"

class QCloseEvent;
class QLayout;

namespace platform {
class PictureBox;
class SBList;
}  // namespace platform

class frmCalibTest : public platform::Form,
                     public CalibTestControls,
                     public platform::DefaultInstance<frmCalibTest> {
    Q_OBJECT
  public:
    frmCalibTest();
    ~frmCalibTest() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

    platform::PictureBox* probecurrentPicture = nullptr;
    platform::PictureBox* probevoltagePicture = nullptr;
    platform::PictureBox* picpolyPicture = nullptr;
    platform::PictureBox* pictoolsensorPicture = nullptr;
    platform::PictureBox* pictlogPicture = nullptr;
    platform::PictureBox* pictthreshPicture = nullptr;
    platform::PictureBox* picprogcalPicture = nullptr;
    QLabel* Status_Data = nullptr;
    QLabel* Status_Vek = nullptr;
    std::vector<platform::SBList*> caliblistViews;
    platform::SBList* calibhistoryView = nullptr;
    platform::SBList* histsensorsView = nullptr;
    platform::SBList* histusersView = nullptr;
    DetailsPanel historyDetails;
    QLabel* imgprint = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void buildView();
    void addGridView(int k);
    void showHistory();
    // Places what the workbench moves (the window's height, Close, the notice).
    void placeControls();
    QLayout* gridsLayout_ = nullptr;
    // Raises the panels that lie over the grids above a grid made later.
    std::function<void()> raiseGridOverlays_;
    QWidget* frwhoopsWidget_ = nullptr;
    QWidget* cmdcloseWidget_ = nullptr;
    // The panels that hold the pointer while shown, by the frame the workbench knows them as.
    std::map<const platform::Frame*, QWidget*> panelWidgets_;
};
