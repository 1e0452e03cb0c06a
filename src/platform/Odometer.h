#pragma once
// The odometer display of the main screen: a row of digit wheels showing a number with two
// decimals. The program sets the value, the colour of the wheels' digits, the background around
// them and two roll settings (27 and 28: how fast the wheels roll between values); this odometer
// shows each new value at once and only keeps the roll settings. Each wheel is a cell in the
// digit colour with its numeral in black, so the digits read on any background.

#include <QWidget>

#include <functional>

#include "platform/GdiObjects.h"

namespace platform {

class Odometer : public QWidget {
    Q_OBJECT
  public:
    explicit Odometer(QWidget* parent = nullptr);

    double Value() const { return value_; }
    void setValue(double value);
    COLORREF DigitColour() const { return digitColour_; }
    void setDigitColour(COLORREF colour);
    COLORREF BackColour() const { return backColour_; }
    void setBackColour(COLORREF colour);
    // Roll settings 27 and 28.
    int Roll27() const { return roll27_; }
    int Roll28() const { return roll28_; }
    void setRollSettings(int roll27, int roll28);

    // The text the wheels show: the value with two decimals, at least one whole digit.
    QString text() const;

    std::function<void()> DblClick;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    double value_ = 0;
    COLORREF digitColour_ = RGB(255, 255, 255);
    COLORREF backColour_ = RGB(255, 255, 255);
    int roll27_ = 100;
    int roll28_ = 5;
};

}  // namespace platform
