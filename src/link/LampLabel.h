#pragma once
// A link lamp on a window: a small sunken label painted in its lamp's colour from a window's
// set of lamps, grey until the link first colours it.

#include <QLabel>

#include "link/LinkLamps.h"

class LampLabel : public QLabel {
  public:
    LampLabel(QWidget* parent, const LinkLamps& lamps, Lamp which);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const LinkLamps& lamps_;
    Lamp which_;
};

// A lamp of `lamps` named `name`, in its usual size (18 x 8 pixels).
QLabel* lampLabel(QWidget* parent, const char* name, const LinkLamps& lamps, Lamp which);
