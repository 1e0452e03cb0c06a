#pragma once
// The box's line as vek-sim writes it to the pseudo-terminal. The model hands over, ms by ms, the
// bytes that have reached the host's end by then; the pacer says when each may be written. A real
// line cannot deliver a frame before the one ahead of it has gone out, so a write never starts
// before the last one's bytes would have left at the box's baud rate. That time is the line's own,
// counted from when each write was due, not from when it was made: a box's line never falls
// behind the box's clock. After a late wake-up (a loaded machine) what the line would have
// delivered meanwhile may go at once, as it would be waiting in the host's buffer; paced from the
// late write instead, the line would fall further behind with every late wake-up, until the box
// went on sending for seconds after it was told to stop.

#include <QByteArray>
#include <QtGlobal>

#include <deque>

namespace veksim {

class LinePacer {
  public:
    // `nsPerByte`: the line time of one byte (ten bits at the box's baud rate).
    explicit LinePacer(double nsPerByte) : nsPerByte_(nsPerByte) {}

    // Bytes that have reached the host's end at `dueNs`, in order.
    void add(qint64 dueNs, QByteArray bytes);
    bool empty() const { return waiting_.empty(); }
    // When the first bytes still waiting may be written (only while some wait).
    qint64 nextWriteNs() const;
    // The first bytes still waiting, when they may be written at `nowNs`; else empty.
    QByteArray take(qint64 nowNs);

  private:
    struct Due {
        qint64 atNs;
        QByteArray bytes;
    };
    double nsPerByte_;
    qint64 lineFreeNs_ = 0;  // when the last write's bytes have left the box, on its clock
    std::deque<Due> waiting_;
};

}  // namespace veksim
