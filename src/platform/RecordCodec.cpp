/*
 * Packs numbers and text into a byte buffer at given offsets and unpacks them again. Each writer
 * and reader method first passes its offset and width through checkField, then moves the bytes, so
 * the copying code below does no bounds checks of its own. Floating-point values travel as the
 * unsigned integer with the same bits.
 */
#include "platform/RecordCodec.h"

#include <bit>
#include <cstring>

#include "platform/ErrorTrap.h"

namespace {

// The lowest byte goes first whatever the machine's own byte order: 0x1234 at offset 4 puts 0x34
// in byte 4 and 0x12 in byte 5.
template <class U>
void putLittle(QByteArray& bytes, int offset, U value) {
    for (int i = 0; i < int(sizeof(U)); ++i) bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

template <class U>
U getLittle(const QByteArray& bytes, int offset) {
    U value = 0;
    // The quint8 cast matters where char is signed: a byte of 0xFF would otherwise widen to -1 and
    // set all the higher bits.
    for (int i = 0; i < int(sizeof(U)); ++i) value |= U(quint8(bytes[offset + i])) << (8 * i);
    return value;
}

void checkField(int offset, int width, int size) {
    // The sum is taken in 64 bits so that a huge offset cannot wrap round and pass. In a 16-byte
    // record a 4-byte field fits at offset 12, but at 14 it would end at 18 and raises the fault.
    if (offset < 0 || width < 0 || qint64(offset) + width > size)
        platform::raiseFault(platform::errSubscript);
}

}  // namespace

QByteArray fixedText(const QString& text, int width) {
    if (width <= 0) return {};
    // Cutting comes before padding: at width 4, "ABCDEF" becomes "ABCD" and "AB" gains two blanks.
    QByteArray bytes = text.left(width).toLatin1();  // unrepresentable characters become "?"
    if (bytes.size() < width) bytes.append(width - bytes.size(), ' ');
    return bytes;
}

RecordWriter::RecordWriter(int size) : bytes_(qMax(size, 0), '\0') {}

RecordWriter::RecordWriter(const QByteArray& existing, int size) : bytes_(existing) {
    // Ten bytes resized to 16 gain six zeros at the end, which is how record::decodePadded fills a
    // short record.
    const int wanted = qMax(size, 0);
    if (bytes_.size() > wanted)
        bytes_.truncate(wanted);
    else if (bytes_.size() < wanted)
        bytes_.append(wanted - bytes_.size(), '\0');
}

void RecordWriter::check(int offset, int width) const {
    checkField(offset, width, size());
}

void RecordWriter::i8(int offset, quint8 value) {
    check(offset, 1);
    bytes_[offset] = char(value);
}

void RecordWriter::i16(int offset, qint16 value) {
    check(offset, 2);
    putLittle<quint16>(bytes_, offset, quint16(value));
}

void RecordWriter::i32(int offset, qint32 value) {
    check(offset, 4);
    putLittle<quint32>(bytes_, offset, quint32(value));
}

void RecordWriter::f32(int offset, float value) {
    check(offset, 4);
    // The bits are kept, not the value converted: 1.0f is 0x3F800000, stored as 00 00 80 3F.
    putLittle<quint32>(bytes_, offset, std::bit_cast<quint32>(value));
}

void RecordWriter::f64(int offset, double value) {
    check(offset, 8);
    putLittle<quint64>(bytes_, offset, std::bit_cast<quint64>(value));
}

void RecordWriter::text(int offset, int width, const QString& value) {
    check(offset, width);
    const QByteArray field = fixedText(value, width);
    // fixedText returns exactly width bytes, so the copy fills the whole field and leaves no old
    // text behind.
    std::memcpy(bytes_.data() + offset, field.constData(), size_t(width));
}

void RecordWriter::raw(int offset, const QByteArray& bytes) {
    // The width is that of the bytes given; nothing is padded, so the rest of a longer field keeps
    // its contents.
    check(offset, int(bytes.size()));
    std::memcpy(bytes_.data() + offset, bytes.constData(), size_t(bytes.size()));
}

void RecordReader::check(int offset, int width) const {
    checkField(offset, width, size());
}

quint8 RecordReader::u8(int offset) const {
    check(offset, 1);
    return quint8(bytes_[offset]);
}

qint16 RecordReader::i16(int offset) const {
    check(offset, 2);
    // Reading unsigned first and casting last restores the sign: FE FF gives 0xFFFE, which is -2.
    return qint16(getLittle<quint16>(bytes_, offset));
}

qint32 RecordReader::i32(int offset) const {
    check(offset, 4);
    return qint32(getLittle<quint32>(bytes_, offset));
}

float RecordReader::f32(int offset) const {
    check(offset, 4);
    return std::bit_cast<float>(getLittle<quint32>(bytes_, offset));
}

double RecordReader::f64(int offset) const {
    check(offset, 8);
    return std::bit_cast<double>(getLittle<quint64>(bytes_, offset));
}

QString RecordReader::text(int offset, int width) const {
    check(offset, width);
    // The explicit length keeps a NUL inside the field from ending the text.
    return QString::fromLatin1(bytes_.constData() + offset, width);
}

QByteArray RecordReader::raw(int offset, int width) const {
    check(offset, width);
    return bytes_.mid(offset, width);
}
