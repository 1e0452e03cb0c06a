/*
 * Releases queued chunks in the order they were added, one per take(); add() drops empty ones, so
 * an empty result means nothing is due.
 */
#include "LinePacer.h"

#include <utility>

namespace veksim {

void LinePacer::add(qint64 dueNs, QByteArray bytes) {
    if (!bytes.isEmpty()) waiting_.push_back({dueNs, std::move(bytes)});
}

qint64 LinePacer::nextWriteNs() const {
    return waiting_.empty() ? 0 : waiting_.front().atNs;
}

QByteArray LinePacer::take(qint64 nowNs) {
    if (waiting_.empty() || nowNs < waiting_.front().atNs) return {};
    QByteArray out = std::move(waiting_.front().bytes);
    waiting_.pop_front();
    return out;
}

}  // namespace veksim
