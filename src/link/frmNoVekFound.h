#pragma once
// The window acquire mode shows when the search finds no box: what to check, and "Retry" or
// "Close".

#include <QLabel>
#include <QPushButton>

#include "platform/Forms.h"

class frmNoVekFound : public platform::Form, public platform::DefaultInstance<frmNoVekFound> {
    Q_OBJECT
  public:
    frmNoVekFound();

    void Form_Load() override;
    void comretry_Click();
    void comclose_Click();

    // Whether the window was left with "Retry".
    bool retryChosen() const { return retry_; }

    QLabel* imgwarning;
    QLabel* lbtitle;
    QLabel* lbcheck;
    QLabel* lbpower;
    QLabel* lbcable;
    QLabel* lbsearch;
    QPushButton* comretry;
    QPushButton* comclose;

  private:
    bool retry_ = false;
};
