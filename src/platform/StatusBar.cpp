#include "platform/StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/ErrorTrap.h"

namespace platform {

StatusBar::StatusBar(int panels, std::function<QPixmap(const QString& name)> picture,
                     QWidget* parent)
    : QFrame(parent), lookup_(std::move(picture)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int i = 0; i < panels; ++i) {
        Panel p;
        p.box = new QFrame(this);
        p.box->setFrameShape(QFrame::Panel);
        p.box->setFrameShadow(QFrame::Sunken);
        auto* inner = new QHBoxLayout(p.box);
        inner->setContentsMargins(4, 0, 4, 0);
        inner->setSpacing(4);
        p.icon = new QLabel(p.box);
        p.icon->setObjectName(QString("panel%1picture").arg(i + 1));
        p.text = new QLabel(p.box);
        p.text->setObjectName(QString("panel%1text").arg(i + 1));
        inner->addWidget(p.icon);
        inner->addWidget(p.text, 1);
        row->addWidget(p.box, 1);
        panels_.push_back(p);
    }
}

StatusBar::Panel& StatusBar::panel(int index) {
    if (index < 1 || index > int(panels_.size())) raiseFault(errSubscript);
    return panels_[index - 1];
}

const StatusBar::Panel& StatusBar::panel(int index) const {
    if (index < 1 || index > int(panels_.size())) raiseFault(errSubscript);
    return panels_[index - 1];
}

QString StatusBar::panelText(int index) const {
    return panel(index).text->text();
}

void StatusBar::setPanelText(int index, const QString& text) {
    panel(index).text->setText(text);
}

QString StatusBar::panelPicture(int index) const {
    return panel(index).picture;
}

void StatusBar::setPanelPicture(int index, const QString& name) {
    Panel& p = panel(index);
    p.picture = name;
    p.icon->setPixmap(name.isEmpty() || !lookup_ ? QPixmap() : lookup_(name));
    p.icon->setVisible(!name.isEmpty());
}

void StatusBar::setPanelWidths(int width) {
    for (Panel& p : panels_) p.box->setFixedWidth(width);
}

}  // namespace platform
