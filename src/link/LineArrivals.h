#pragma once
// When the bytes a stream holds came off the box's line. A frame is taken only once what follows
// it shows it whole (the next frame's start, or Stop, however long after): what the program's
// state showed when its last byte came is what the frame carries.

#include <QtGlobal>

#include <cstddef>
#include <deque>

class LineArrivals {
  public:
    // A look at `tick` read `count` bytes (none: nothing is noted).
    void read(size_t count, quint32 tick);
    // `count` bytes taken or dropped from the front of what is held.
    void dropped(size_t count);
    // Everything read so far let go.
    void droppedAll();
    // When the look that read the byte `k` (from 0) of what is held found it; `otherwise` when
    // no look read it.
    quint32 arrivalOf(size_t k, quint32 otherwise) const;

  private:
    // The bytes read and those let go from the front since the stream began, and for each look
    // that found bytes, how many had been read by its end and when it found them.
    quint64 readCount_ = 0;
    quint64 droppedCount_ = 0;
    struct Arrival {
        quint64 readBefore;
        quint32 tick;
    };
    std::deque<Arrival> arrivals_;
};
