#pragma once
// What the two LAS export windows share of their views: the status line an export prints its
// progress into, the presses on a list's rows, and controls placed in pixels.

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QStringList>

#include <functional>

#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "printing/LasExport.h"

// The status line `lbexport`: what it shows is also kept, a line each with its place
// ("3,1:File exported OK").
class StatusLine : public LasExportStatus {
  public:
    StatusLine(platform::PictureBox& box, QStringList& shown) : box_(box), shown_(shown) {}
    void clear() override {
        box_.Cls();
        shown_.clear();
    }
    void printAt(int x, int y, const QString& text) override {
        box_.setCurrentX(x);
        box_.setCurrentY(y);
        box_.Print(text);
        shown_ << QString("%1,%2:%3").arg(x).arg(y).arg(text);
    }

  private:
    platform::PictureBox& box_;
    QStringList& shown_;
};

// Hands a list's mouse presses on its rows to the window: the row (from 0), the x position in
// pixels from where the row's text starts and the button (vbLeftButton, vbRightButton), each as an
// event of its own - where a row was pressed (its tick or its filter column), which the list's own
// Click does not say.
class ListPresses : public QObject {
  public:
    ListPresses(platform::SBList* list, std::function<void(int row, int x, int button)> pressed)
        : QObject(list), list_(list), pressed_(std::move(pressed)) {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const int row = list_->indexAt(at).row();
        const int button = mouse->button() == Qt::LeftButton    ? vbLeftButton
                           : mouse->button() == Qt::RightButton ? vbRightButton
                                                                : 0;
        // Columns are placed from where a row's text starts (after its picture).
        const int x = at.x() - (list_->columnLeft(0) - list_->viewport()->geometry().left());
        if (row >= 0) platform::handleEvent([&] { pressed_(row, x, button); });
        return true;
    }

  private:
    platform::SBList* list_;
    std::function<void(int, int, int)> pressed_;
};

// A control's widget at a place in pixels.
template <class W, class C>
W* placed(C& control, QWidget* parent, const char* name, int x, int y, int w, int h) {
    W* widget = platform::boundWidget<W>(control, parent, name);
    widget->setGeometry(x, y, w, h);
    return widget;
}
