#include "link/LampLabel.h"

#include <QPainter>

LampLabel::LampLabel(QWidget* parent, const LinkLamps& lamps, Lamp which)
    : QLabel(parent), lamps_(lamps), which_(which) {}

void LampLabel::paintEvent(QPaintEvent* event) {
    const QColor colour = lamps_.colour(which_);
    if (colour.isValid()) QPainter(this).fillRect(rect(), colour);
    QLabel::paintEvent(event);
}

QLabel* lampLabel(QWidget* parent, const char* name, const LinkLamps& lamps, Lamp which) {
    auto* l = new LampLabel(parent, lamps, which);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Low enough for the lamp, its caption and the current gauge to stand one under the other in
    // the Vek2+ panel's height.
    l->setFixedSize(18, 8);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    l->setPalette(p);
    return l;
}
