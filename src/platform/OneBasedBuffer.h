#pragma once
// A 1-based array whose size is known only when it is made: the byte buffers of the box's frames
// (byte k of a frame at element k) and the channel values of a stored scan. Its size stays what
// it was made with. An index outside 1..size() is a subscript fault (errSubscript), never a read
// or write past the buffer.

#include <algorithm>
#include <vector>

#include "platform/OneBased.h"

template <class T>
class OneBasedBuffer {
  public:
    OneBasedBuffer() = default;
    // Elements 1..size, each `fill`.
    explicit OneBasedBuffer(int size, T fill = T{}) : v_(size_t(std::max(size, 0)), fill) {}

    T& operator()(int i) {
        platform::checkIndex(i, 1, size());
        return v_[size_t(i - 1)];
    }
    const T& operator()(int i) const {
        platform::checkIndex(i, 1, size());
        return v_[size_t(i - 1)];
    }

    // Element i, or 0 for an index outside the buffer. Only the scan decoders use it: a frame
    // shorter than its fields say decodes its missing bytes as 0.
    T byteOrZero(int i) const { return holds(i) ? v_[size_t(i - 1)] : T{}; }

    bool holds(int i) const { return i >= 1 && i <= size(); }
    int size() const { return int(v_.size()); }
    bool operator==(const OneBasedBuffer&) const = default;

  private:
    std::vector<T> v_;
};
