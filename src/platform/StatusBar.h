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

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QString panelPicture(int panel) const;
    void setPanelPicture(int panel, const QString& name);
    // The picture the panel shows (null when it shows none).
    QPixmap panelPixmap(int panel) const;
    // The panels' fair width in pixels (each panel's share of the bar). A panel whose text and
    // picture need more takes it from panels that need less, so no text is cut while the bar
    // as a whole can hold them; short of room, the texts close up their runs of blanks, and
    // beyond that the longest texts give way first, shortened in their
    // middle so that their beginning and end (a tool's code and serial number) stay in view.
    void setPanelWidths(int width);
    // Short of room, panel `panel` gives way before the others: it alone is shortened (in its
    // middle) while it keeps at least half a fair width, and the others stay whole.
    void setPanelGivesWayFirst(int panel);
    // Steady: while on, no panel narrows below the widest it has needed since (its texts change
    // every few seconds during a run, and the panels would jump left and right). Off, each
    // panel needs what its text needs again.
    void setSteady(bool steady);
    // A panel's width now.
    int panelWidth(int panel) const;
    // The width panel `panel` needs to show its picture and text whole.
    int neededWidth(int panel) const;

  private:
    struct Panel {
        QLabel* icon;
        QLabel* text;
        QFrame* box;
        QString picture;
        QString full;  // the panel's text; shown shortened in the middle when it cannot fit
    };
    Panel& panel(int index);
    const Panel& panel(int index) const;
    void fitPanels();
    int neededWidth(const Panel& p, const QString& text) const;
    std::vector<Panel> panels_;
    int fairWidth_ = 0;
    int givesWayFirst_ = 0;  // none
    bool steady_ = false;
    std::vector<int> steadyNeed_;         // the widest each panel has needed while steady
    std::vector<int> steadyCompactNeed_;  // the same for texts closed up for room
    std::function<QPixmap(const QString&)> lookup_;
};

}  // namespace platform
