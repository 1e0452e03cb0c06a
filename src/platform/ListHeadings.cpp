/*
 * Keeps caption labels over a list's columns by recomputing every position from the list's current
 * geometry whenever a caption is added, the columns change, or the headings are resized or shown.
 * The list is held by reference, so it must still exist at each of these moments.
 */
#include "platform/ListHeadings.h"

#include <QLabel>

#include "platform/Events.h"
#include "platform/SBList.h"

namespace platform {

ListHeadings::ListHeadings(SBList& list, QWidget* parent) : QWidget(parent), list_(list) {
    onEvent(&list, &SBList::columnsChanged, this, [this] { place(); });
}

QLabel* ListHeadings::add(int column, const QString& caption, int line, int shift) {
    auto* label = new QLabel(caption, this);
    captions_.push_back({label, column, line, shift});
    lines_ = std::max(lines_, line + 1);
    setFixedHeight(lines_ * fontMetrics().height() + 2);
    place();
    return label;
}

void ListHeadings::place() {
    // The list and the headings share a parent's layout column, but may be inset differently.
    const int listLeft =
        list_.mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int lineHeight = fontMetrics().height();
    for (const Caption& c : captions_) {
        c.label->adjustSize();
        c.label->move(listLeft + list_.columnLeft(c.column) + c.shift, c.line * lineHeight);
    }
}

void ListHeadings::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ListHeadings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place();
}

}  // namespace platform
