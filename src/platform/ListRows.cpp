#include "platform/ListRows.h"

#include <QPainter>

namespace platform {

QImage tickPicture(bool ticked) {
    static const QImage empty = [] {
        QImage box(16, 16, QImage::Format_ARGB32);
        box.fill(Qt::transparent);
        QPainter p(&box);
        p.fillRect(1, 1, 13, 13, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(1, 1, 13, 13);
        return box;
    }();
    static const QImage tick = [] {
        QImage box = empty;
        QPainter p(&box);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({{4, 8}, {7, 11}, {12, 4}}));
        return box;
    }();
    return ticked ? tick : empty;
}

int ListRows::add(ListRow row) {
    rows_.push_back(std::move(row));
    const int index = count() - 1;
    tell(Change::Added, index);
    return index;
}

void ListRows::remove(int index) {
    if (index < 0 || index >= count()) return;
    rows_.erase(rows_.begin() + index);
    tell(Change::Removed, index);
}

void ListRows::clear() {
    rows_.clear();
    tell(Change::Cleared, -1);
}

const ListRow& ListRows::at(int index) const {
    static const ListRow none;
    return (index >= 0 && index < count()) ? rows_[size_t(index)] : none;
}

int ListRows::listen(Listener listener) {
    // Ids are unique across all rows, so a view that outlives a reset of its rows never stops
    // another view's listening.
    static int nextId = 1;
    const int id = nextId++;
    listeners_[id] = std::move(listener);
    return id;
}

void ListRows::stopListening(int id) {
    listeners_.erase(id);
}

void ListRows::tell(Change change, int index) {
    // A listener may stop listening while it is told; tell a copy.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(change, index);
}

}  // namespace platform
