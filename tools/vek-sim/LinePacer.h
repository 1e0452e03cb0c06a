#pragma once
// The box's line as vek-sim writes it to the pseudo-terminal. The model hands over, ms by ms, the
// bytes that have reached the host's end by then; their time on the line is already counted on
// the box's clock, where a chunk goes out only after the one ahead of it has left. The pacer holds
// each until that time and no longer: counted again from there, a frame's line time would hold
// back whatever the box sent behind it (at 9600 baud the status reply after a sonic stream came a
// frame's 3 s late, after the program had given up on it). After a late wake-up (a loaded
// machine) what the line would have delivered meanwhile goes at once, as it would be waiting in
// the host's buffer; paced from the late write instead, the line would fall further behind with
// every late wake-up, until the box went on sending for seconds after it was told to stop.

#include <QByteArray>
#include <QtGlobal>

#include <deque>

namespace veksim {

class LinePacer {
  public:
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
    std::deque<Due> waiting_;
};

}  // namespace veksim
