#pragma once
// A status bar of panels along the bottom of a window, each with a text and a small picture
// (named after the image it was taken from). Panels are numbered from 1.

#include <QFrame>
#include <QPixmap>
#include <QString>

#include <functional>
#include <vector>

class QLabel;

namespace platform {

class StatusBar : public QFrame {
    Q_OBJECT
  public:
    // `picture` turns a picture name into the pixmap shown.
    StatusBar(int panels, std::function<QPixmap(const QString& name)> picture,
              QWidget* parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QString panelPicture(int panel) const;
    void setPanelPicture(int panel, const QString& name);
    // Panel widths in pixels, left to right.
    void setPanelWidths(int width);

  private:
    struct Panel {
        QLabel* icon;
        QLabel* text;
        QFrame* box;
        QString picture;
    };
    Panel& panel(int index);
    const Panel& panel(int index) const;
    std::vector<Panel> panels_;
    std::function<QPixmap(const QString&)> lookup_;
};

}  // namespace platform
