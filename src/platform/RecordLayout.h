#pragma once
// One codec for every fixed-size record of the program's binary files. A record type lists each
// of its fields once, at its byte offset, and the same list serves writing, reading and the check
// that every byte of the record belongs to exactly one field:
//
//   struct Example {
//       static constexpr int Size = 16;
//       FixedText<6> Name;
//       qint16 Count = 0;
//       std::array<float, 2> Values{};
//       template <class IO, class R>   // R is Example or const Example
//       static void fields(IO& io, R& r) {
//           io(0, r.Name);             // a text, number or nested record
//           io(6, r.Count);
//           io.array(8, r.Values);     // elements one after the other
//       }
//   };
//
// A record whose length follows what it holds (a scan of so many channels or samples) gives an
// `int size() const` in place of `Size`; its fields name their offsets from the held counts, and
// it is read into a record already sized (its arrays as long as the file's).
//
// Fields: FixedText<N>, qint16, qint32, float, double, quint8, and nested records (any type with
// Size and fields). io.array takes a std::array or a one-based array (its `v` in storage order);
// io.grid a square array of arrays stored with the outer index varying fastest; io.bytes a raw
// QByteArray kept byte for byte; io.spare bytes the record does not hold, written as zero.

#include <QByteArray>

#include <type_traits>
#include <vector>

#include "platform/ErrorTrap.h"
#include "platform/FixedText.h"
#include "platform/RecordCodec.h"

namespace record {

template <class T>
constexpr int widthOf() {
    if constexpr (requires { T::width; })
        return T::width;  // FixedText
    else if constexpr (requires { T::Size; })
        return T::Size;  // a nested record
    else
        return int(sizeof(T));
}

// The elements of an array field in storage order.
template <class A>
auto& elementsOf(A& a) {
    if constexpr (requires { a.v; })
        return a.v;
    else
        return a;
}

// Bytes of a record: its fixed Size, or the size of this one.
template <class R>
int sizeOf(const R& record) {
    if constexpr (requires { R::Size; })
        return R::Size;
    else
        return record.size();
}

// Arrays and grids, in terms of the visitor's own field call.
template <class Self>
class Fields {
  public:
    template <class A>
    void array(int off, A& a) {
        auto& e = elementsOf(a);
        using T = std::remove_cvref_t<decltype(e[0])>;
        for (size_t i = 0; i < e.size(); ++i) self()(off + int(i) * widthOf<T>(), e[i]);
    }
    // Element [a][b] at off + width * (a + n * b): the first index varies fastest.
    template <class G>
    void grid(int off, G& g) {
        using T = std::remove_cvref_t<decltype(g[0][0])>;
        const int n = int(g.size());
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < int(g[size_t(a)].size()); ++b)
                self()(off + widthOf<T>() * (a + n * b), g[size_t(a)][size_t(b)]);
    }

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Writer : public Fields<Writer> {
  public:
    Writer(RecordWriter& w, int base) : w_(w), base_(base) {}
    template <int N>
    void operator()(int off, const FixedText<N>& t) {
        w_.text(base_ + off, N, t.str());
    }
    void operator()(int off, quint8 v) { w_.i8(base_ + off, v); }
    void operator()(int off, qint16 v) { w_.i16(base_ + off, v); }
    void operator()(int off, qint32 v) { w_.i32(base_ + off, v); }
    void operator()(int off, float v) { w_.f32(base_ + off, v); }
    void operator()(int off, double v) { w_.f64(base_ + off, v); }
    template <class R>
    requires requires { R::Size; }
    void operator()(int off, const R& nested) {
        Writer inner(w_, base_ + off);
        R::fields(inner, nested);
    }
    void bytes(int off, int width, const QByteArray& b) { w_.raw(base_ + off, b.left(width)); }
    void spare(int /*off*/, int /*width*/) {}

  private:
    RecordWriter& w_;
    int base_;
};

class Reader : public Fields<Reader> {
  public:
    Reader(const RecordReader& r, int base) : r_(r), base_(base) {}
    template <int N>
    void operator()(int off, FixedText<N>& t) {
        t = r_.text(base_ + off, N);
    }
    void operator()(int off, quint8& v) { v = r_.u8(base_ + off); }
    void operator()(int off, qint16& v) { v = r_.i16(base_ + off); }
    void operator()(int off, qint32& v) { v = r_.i32(base_ + off); }
    void operator()(int off, float& v) { v = r_.f32(base_ + off); }
    void operator()(int off, double& v) { v = r_.f64(base_ + off); }
    template <class R>
    requires requires { R::Size; }
    void operator()(int off, R& nested) {
        Reader inner(r_, base_ + off);
        R::fields(inner, nested);
    }
    void bytes(int off, int width, QByteArray& b) { b = r_.raw(base_ + off, width); }
    void spare(int /*off*/, int /*width*/) {}

  private:
    const RecordReader& r_;
    int base_;
};

// Counts, for each byte of a record, the fields that claim it (nested records field by field).
class Coverage : public Fields<Coverage> {
  public:
    Coverage(std::vector<int>& counts, int base) : counts_(counts), base_(base) {}
    template <class T>
    void operator()(int off, const T& field) {
        if constexpr (requires { T::Size; }) {
            Coverage inner(counts_, base_ + off);
            T::fields(inner, field);
        } else {
            mark(off, widthOf<T>());
        }
    }
    void bytes(int off, int width, const QByteArray&) { mark(off, width); }
    void spare(int off, int width) { mark(off, width); }

  private:
    // The last entry of counts takes the bytes claimed outside the record.
    void mark(int off, int width) {
        const int size = int(counts_.size()) - 1;
        for (int i = base_ + off; i < base_ + off + width; ++i)
            ++counts_[size_t(i >= 0 && i < size ? i : size)];
    }
    std::vector<int>& counts_;
    int base_;
};

// Finds the offset of one field of a record (a leaf field or an array element) by its address.
template <class F>
class Locator : public Fields<Locator<F>> {
  public:
    Locator(const F* target, int base, int& found) : target_(target), base_(base), found_(found) {}
    template <class T>
    void operator()(int off, const T& field) {
        if constexpr (std::is_same_v<T, F>) {
            if (&field == target_) found_ = base_ + off;
        }
        if constexpr (requires { T::Size; }) {
            Locator inner(target_, base_ + off, found_);
            T::fields(inner, field);
        }
    }
    void bytes(int off, int, const QByteArray& b) {
        if constexpr (std::is_same_v<F, QByteArray>) {
            if (&b == target_) found_ = base_ + off;
        }
    }
    void spare(int, int) {}

  private:
    const F* target_;
    int base_;
    int& found_;
};

// The byte offset of `field`, a field of `record`, from the record's field list: for changing one
// field of a stored record in place without naming its offset a second time. A field the list
// does not hold is a fault of the caller (errSubscript).
template <class R, class F>
int offsetOf(const R& record, const F& field) {
    int found = -1;
    Locator<F> io(&field, 0, found);
    R::fields(io, record);
    if (found < 0) platform::raiseFault(platform::errSubscript);
    return found;
}

template <class R>
QByteArray encode(const R& record) {
    RecordWriter w(sizeOf(record));
    Writer io(w, 0);
    R::fields(io, record);
    return w.bytes();
}

// Bytes fewer than the record's size are a fault of the caller (errSubscript), never a read past
// the data.
template <class R>
void decode(const QByteArray& bytes, R& record) {
    const RecordReader r(bytes);
    Reader io(r, 0);
    R::fields(io, record);
}

// For files whose last record may be cut short (a damaged file): the missing bytes read as zero.
template <class R>
R decodePadded(const QByteArray& bytes) {
    R record;
    decode(RecordWriter(bytes, R::Size).bytes(), record);
    return record;
}

// How many fields claim each byte of a record, plus one extra entry at the end counting bytes
// claimed outside the record. A sound layout has 1 everywhere and 0 at the end.
template <class R>
std::vector<int> coverage(const R& record) {
    std::vector<int> counts(size_t(sizeOf(record)) + 1, 0);
    Coverage io(counts, 0);
    R::fields(io, record);
    return counts;
}
template <class R>
std::vector<int> coverage() {
    return coverage(R{});
}

}  // namespace record
