#pragma once
// The caliper-arm window: the operator opens and closes the arm of a caliper tool, watching the
// tool current while it moves, then returns to the main screen with OK (which lets a logging run
// start again). The arm's state is the link's, so it outlives the window.

#include <QLabel>
#include <QPushButton>

#include "link/MotorRun.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"

class frmCaliperControl : public platform::Form,
                          public platform::DefaultInstance<frmCaliperControl>,
                          public MotorRunView {
    Q_OBJECT
  public:
    frmCaliperControl();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void cmdopen_Click();
    void cmdclose_Click();
    void comshutdown_Click();
    void list_current_Click();
    void comOK_Click();

    bool runUnderWay() const { return running_; }

    // The run's view of the window.
    void showStatus(const QString& text) override;
    void showPicture(int frame) override;
    void showCaption(const QString& text) override;
    platform::PictureBox& currentGraph() override { return *currentgraph; }
    double maximumCurrent() override;
    void streamStarted() override;
    void runEnded(MotorAction action, bool confirmed) override;

    platform::CommandButton cmdopen{"OPEN the caliper"};
    platform::CommandButton cmdclose{"CLOSE the caliper"};
    platform::CommandButton comshutdown{"TURN OFF caliper power"};
    platform::CommandButton comOK{"OK"};
    platform::Label lbstatus{"Caliper is currently CLOSED "};
    // While the arm moves: how the operator tells that it has reached the end of its travel.
    // The run has no current threshold of its own; the operator ends it.
    platform::Label lbendstop{""};
    QLabel* imgstatus;
    platform::PictureBox* currentgraph;
    platform::Label lbtime{"Graph of tool current"};
    platform::PictureBox* probecurrent;
    QLabel* Label1;
    platform::ComboBox list_current{platform::ComboBox::DropdownList,
                                    {"40", "60", "80", "100", "150", "200"}};
    QLabel* Label2;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void move(MotorAction action);
    bool running_ = false;
};
