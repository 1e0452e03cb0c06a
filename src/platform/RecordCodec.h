#pragma once
// Fixed-size records of the program's binary files, field by field at byte offsets: little-endian,
// packed; Integer 16-bit, Long 32-bit, Single and Double IEEE; text fixed-width single-byte
// (Latin-1), padded with blanks and never terminated. Offsets outside the record are a
// programming fault (errSubscript), never a write past the buffer.

#include <QByteArray>
#include <QString>

#include <cstdint>

// Text cut or blank-padded to exactly width bytes, Latin-1 (characters outside become "?").
QByteArray fixedText(const QString& text, int width);

class RecordWriter {
  public:
    // A record of size zero bytes (spare fields a writer never sets stay zero).
    explicit RecordWriter(int size);
    // Starts from existing bytes (resized to size), to change some fields of a record read back.
    RecordWriter(const QByteArray& existing, int size);

    void i8(int offset, quint8 value);
    void i16(int offset, qint16 value);
    void i32(int offset, qint32 value);
    void f32(int offset, float value);
    void f64(int offset, double value);
    void text(int offset, int width, const QString& value);
    void raw(int offset, const QByteArray& bytes);

    const QByteArray& bytes() const { return bytes_; }
    int size() const { return int(bytes_.size()); }

  private:
    void check(int offset, int width) const;
    QByteArray bytes_;
};

class RecordReader {
  public:
    explicit RecordReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

    quint8 u8(int offset) const;
    qint16 i16(int offset) const;
    qint32 i32(int offset) const;
    float f32(int offset) const;
    double f64(int offset) const;
    // The field's text as stored (blanks and NULs kept), Latin-1.
    QString text(int offset, int width) const;
    QByteArray raw(int offset, int width) const;

    const QByteArray& bytes() const { return bytes_; }
    int size() const { return int(bytes_.size()); }

  private:
    void check(int offset, int width) const;
    QByteArray bytes_;
};
