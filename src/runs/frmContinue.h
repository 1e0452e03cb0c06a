#pragma once
// The window that follows a run that ended normally: the operator chooses what comes next (trip
// the tool out of the hole, clear the screen, relog with the same tool, run another tool, or
// review the file just written). Each choice unloads the window first; the run is still on the
// call stack and gives back the menus when the choice returns. Its close box and Escape choose
// nothing.
//
// What the window asks of the main screen beyond the run panel goes through `afterRunHooks()`,
// which the shell installs; a missing one on a chosen path is a fault.

#include <QLabel>
#include <QPushButton>

#include "platform/Forms.h"
#include "runs/AfterRunHooks.h"

class frmContinue : public platform::Form, public platform::DefaultInstance<frmContinue> {
    Q_OBJECT
  public:
    frmContinue();

    void Form_Load() override;

    void comrunwinch_Click();
    void comclear_Click();
    void comrelog_Click();
    void comnewtool_Click();
    void comreview_Click();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* comrunwinch;
    QPushButton* comclear;
    QPushButton* comrelog;
    QPushButton* comnewtool;
    QPushButton* comreview;
    // Below the review choice when it is greyed for a file the run kept (a sonic run's, or one
    // with no scan): why it cannot be reviewed.
    QLabel* lbnoreview;
    // Under the heading when the run put no scan on file: that none was written.
    QLabel* lbnoscans;

  private:
    // Places the controls, the notes shown among them, and sizes the window to hold them.
    void layOut();
};

// Shows the after-run choice modally; whatever was chosen (or nothing, by the close box), the
// window is gone afterwards. The main and the sonic runs call this at their normal end.
void showAfterRunChoice();

// Whether the review choice can be offered: only when the run wrote a file that holds scans, and
// not after a run of the sonic tool, whose waveform scans the review cannot read.
bool afterRunReviewOffered(const QString& runFile, const QString& toolModel);
