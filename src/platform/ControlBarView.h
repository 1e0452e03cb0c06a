#pragma once
// Shows a ControlBar: its menu-bar band as a QMenuBar whose titles open the popup bands, and each
// row band as a QToolBar of buttons (picture above caption), combo boxes and separators. The view
// follows every change of the bar; what the operator does in it is passed to the bar (raising its
// events) at the edge of an event, so a fault in a handler takes the road of handleEvent.

#include <QIcon>
#include <QString>

#include <functional>

class QMenuBar;
class QToolBar;
class QWidget;

namespace platform {

class ControlBar;

struct ControlBarView {
    QMenuBar* menuBar = nullptr;
    QToolBar* toolRow = nullptr;
};

// Builds the view of `bar` inside `parent`: the menu bar of band `menuBandKey` and the tool row of
// band `rowBandKey`. `picture` turns a tool's picture name into an icon. Band heights and tool
// positions are written back to the bar in twips whenever the view lays itself out.
ControlBarView bindControlBar(ControlBar& bar, QWidget* parent, const QString& menuBandKey,
                              const QString& rowBandKey,
                              std::function<QIcon(const QString& name)> picture);

}  // namespace platform
