#include "datafiles/CompanionRecords.h"

#include <vector>

#include "platform/RecordCodec.h"

namespace {

// Each record's fields are listed once; the same list reads and writes them.
struct Put {
    RecordWriter& w;
    template <int N>
    void operator()(int off, const FixedText<N>& t) {
        w.text(off, N, t.str());
    }
    void operator()(int off, float v) { w.f32(off, v); }
};
struct Get {
    const RecordReader& r;
    template <int N>
    void operator()(int off, FixedText<N>& t) {
        t = r.text(off, N);
    }
    void operator()(int off, float& v) { v = r.f32(off); }
};

template <class IO, class R>
void holeDetailsFields(IO&& io, R& r) {
    io(0, r.Company);
    io(30, r.Area);
    io(60, r.Operator);
    io(90, r.DrillerDepth);
    io(94, r.Contractor);
    io(124, r.Prospect);
    io(154, r.HoleCoordinates);
    io(184, r.HoleDiameter);
    io(188, r.PermanentDatum);
    io(192, r.CollarElevation);
    io(196, r.CasingType);
    io(216, r.CasingDepth);
    io(220, r.CasingDiameter);
    io(224, r.CasingThickness);
    io(228, r.FluidType);
    io(248, r.FluidLevel);
    io(252, r.HoleAzimuth);
    io(256, r.HoleInclination);
}

template <class IO, class R>
void lithologyFields(IO&& io, R& r) {
    io(0, r.TopDepth);
    io(4, r.BottomDepth);
    io(8, r.FormationName);
}

// A short record (a cut file) reads as if zero-filled.
template <class R, class Fields>
R decode(const QByteArray& bytes, Fields fields) {
    const RecordReader r(RecordWriter(bytes, R::Size).bytes());
    R rec;
    fields(Get{r}, rec);
    return rec;
}

template <class R, class Fields>
QByteArray encode(const R& rec, Fields fields) {
    RecordWriter w(R::Size);
    fields(Put{w}, rec);
    return w.bytes();
}

}  // namespace

HoleDetailsRecord HoleDetailsRecord::fromBytes(const QByteArray& bytes) {
    return decode<HoleDetailsRecord>(bytes, [](auto&& io, auto& r) { holeDetailsFields(io, r); });
}

QByteArray HoleDetailsRecord::toBytes() const {
    return encode(*this, [](auto&& io, auto& r) { holeDetailsFields(io, r); });
}

LithologyRecord LithologyRecord::fromBytes(const QByteArray& bytes) {
    return decode<LithologyRecord>(bytes, [](auto&& io, auto& r) { lithologyFields(io, r); });
}

QByteArray LithologyRecord::toBytes() const {
    return encode(*this, [](auto&& io, auto& r) { lithologyFields(io, r); });
}

std::vector<LithologyRecord> lithologyRecords(const QByteArray& fileBytes) {
    std::vector<LithologyRecord> list;
    const qsizetype count =
        std::min<qsizetype>(fileBytes.size() / LithologyRecord::Size, LithologyRecord::MaxFormations);
    for (qsizetype i = 0; i < count; ++i)
        list.push_back(LithologyRecord::fromBytes(
            fileBytes.mid(i * LithologyRecord::Size, LithologyRecord::Size)));
    return list;
}
