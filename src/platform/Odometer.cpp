/*
 * Draws a number as a row of cells and reports a left double click through DblClick. The setters
 * for the value and the two colours store what they get and ask for a repaint only when it
 * differs, and paintEvent draws everything afresh from those fields and text().
 */
#include "platform/Odometer.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Odometer::Odometer(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(26);
}

void Odometer::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    update();
}

void Odometer::setDigitColour(COLORREF colour) {
    if (colour == digitColour_) return;
    digitColour_ = colour;
    update();
}

void Odometer::setBackColour(COLORREF colour) {
    if (colour == backColour_) return;
    backColour_ = colour;
    update();
}

void Odometer::setRollSettings(int roll27, int roll28) {
    // No repaint is asked for, as paintEvent reads neither setting.
    roll27_ = roll27;
    roll28_ = roll28;
}

QString Odometer::text() const {
    return QString::number(value_, 'f', 2);
}

QSize Odometer::sizeHint() const {
    return {150, 30};
}

void Odometer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(backColour_));
    const QString shown = text();
    // Seven wheels at least, right-aligned, the point between two of them.
    const int wheels = std::max<int>(7, int(shown.size()));
    const int margin = 3;
    // Cells share the width evenly: at 150 pixels, "1234.50" fills seven cells of about 20.6, and
    // a longer number narrows them.
    const double cell = double(width() - 2 * margin) / wheels;
    QFont font = p.font();
    font.setFamily("Liberation Sans");
    font.setBold(true);
    // The floor of 8 keeps the pixel size positive however low the widget is.
    font.setPixelSize(std::max(8, height() - 2 * margin - 4));
    p.setFont(font);
    // "12.50" has five characters, so first is 2 and two blank wheels stand before it.
    const int first = wheels - int(shown.size());
    for (int i = 0; i < wheels; ++i) {
        const QRectF wheel(margin + i * cell + 1, margin, cell - 2, height() - 2 * margin);
        const QChar c = i >= first ? shown[i - first] : QChar(' ');
        if (c == QLatin1Char('.')) {
            p.setPen(Qt::black);
            p.drawText(wheel, Qt::AlignCenter, c);
            continue;
        }
        p.fillRect(wheel, toQColor(digitColour_));
        p.setPen(QColor(64, 64, 64));
        p.drawRect(wheel);
        p.setPen(Qt::black);
        p.drawText(wheel, Qt::AlignCenter, c);
    }
}

void Odometer::mouseDoubleClickEvent(QMouseEvent* event) {
    // Calling an empty std::function throws, hence the test of DblClick.
    if (event->button() == Qt::LeftButton && DblClick) DblClick();
}

}  // namespace platform
