#include "link/LineArrivals.h"

void LineArrivals::read(size_t count, quint32 tick) {
    if (count == 0) return;
    readCount_ += count;
    arrivals_.push_back({readCount_, tick});
}

void LineArrivals::dropped(size_t count) {
    droppedCount_ += count;
    while (!arrivals_.empty() && arrivals_.front().readBefore <= droppedCount_)
        arrivals_.pop_front();
}

void LineArrivals::droppedAll() {
    droppedCount_ = readCount_;
    arrivals_.clear();
}

quint32 LineArrivals::arrivalOf(size_t k, quint32 otherwise) const {
    // The first look whose bytes reach past the byte's place in the stream brought it.
    const quint64 place = droppedCount_ + k;
    for (const Arrival& a : arrivals_)
        if (a.readBefore > place) return a.tick;
    return otherwise;
}
