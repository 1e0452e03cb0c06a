#include "LinePacer.h"

#include <algorithm>
#include <utility>

namespace veksim {

void LinePacer::add(qint64 dueNs, QByteArray bytes) {
    if (!bytes.isEmpty()) waiting_.push_back({dueNs, std::move(bytes)});
}

qint64 LinePacer::nextWriteNs() const {
    return waiting_.empty() ? lineFreeNs_ : std::max(lineFreeNs_, waiting_.front().atNs);
}

QByteArray LinePacer::take(qint64 nowNs) {
    if (waiting_.empty()) return {};
    const qint64 starts = nextWriteNs();
    if (nowNs < starts) return {};
    QByteArray out = std::move(waiting_.front().bytes);
    waiting_.pop_front();
    lineFreeNs_ = starts + qint64(double(out.size()) * nsPerByte_);
    return out;
}

}  // namespace veksim
