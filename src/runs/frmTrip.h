#pragma once
// The small window shown while the operator trips the tool out of the hole after a run: the main
// screen's depth timer keeps the depth and speed current until Close. Its close box and Escape
// act as Close, so the depth timer never runs on behind a closed window.

#include <QLabel>
#include <QPushButton>

#include "platform/Forms.h"

class frmTrip : public platform::Form, public platform::DefaultInstance<frmTrip> {
    Q_OBJECT
  public:
    frmTrip();

    void cmdclose_Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cmdclose;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};
