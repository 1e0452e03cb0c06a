/*
 * Drives an odometer display through its value, colours, roll settings and double-click handler.
 * Text and settings are read back directly, colours from a grabbed image of the widget.
 */
#include "platform/Odometer.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "support/TarvikTest.h"

using namespace platform;

class OdometerTest : public TarvikTest {};

TEST_F(OdometerTest, ShowsTheValueInItsColoursAndTellsOfADoubleClick) {
    Odometer odometer;
    odometer.resize(150, 30);
    // Two decimals are shown even for a whole number: 41 reads 41.00.
    const std::pair<double, const char*> texts[] = {{0, "0.00"}, {1.23, "1.23"}, {41, "41.00"}};
    for (const auto& [value, text] : texts) {
        odometer.setValue(value);
        EXPECT_EQ(odometer.text(), QString(text));
    }
    odometer.setDigitColour(RGB(255, 0, 0));
    odometer.setBackColour(RGB(0, 255, 255));
    odometer.setRollSettings(20, 1);
    EXPECT_EQ(odometer.Roll27(), 20);
    EXPECT_EQ(odometer.Roll28(), 1);

    const QImage shot = odometer.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(0, 255, 255));  // the background at the edge
    // Measured from the right edge, where the last wheel stands.
    EXPECT_EQ(shot.pixelColor(shot.width() - 8, 6), QColor(255, 0, 0));  // the last wheel

    int clicks = 0;
    odometer.DblClick = [&] { ++clicks; };
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the count is ready on the next line.
    QCoreApplication::sendEvent(&odometer, &press);
    EXPECT_EQ(clicks, 1);
}
