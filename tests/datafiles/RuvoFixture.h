#pragma once
// A Ruvo file of the earlier program built record by record: three header records (the hole, more
// of it, a tool with two channels) and data records of two words.

#include <QByteArray>

inline const char EntryEnd = char(28);
inline const char TextEnd = char(30);

inline QByteArray record(QByteArray text) {
    text += TextEnd;
    return text.leftJustified(254, ' ', true);
}
inline QByteArray entry(const char* key, const QByteArray& value) {
    return QByteArray("....") + QByteArray(key).leftJustified(8, ' ') + "=" + value + EntryEnd;
}
inline QByteArray field(const QByteArray& text, int width) {
    return text.leftJustified(width, ' ', true);
}

// Three header records (W = 2 words): the hole, more of it, and a tool with two channels.
inline QByteArray ruvoHeader(const QByteArray& param = "PARAMS") {
    QByteArray first = QByteArray("RUVOFILE ") + char('0' + 3) + char(32 + 2);
    first += entry("HOLE NO.", "DH-12") + entry("COMPANY ", "Ruvo Mining") +
             entry("DATE    ", "12-05-91");
    QByteArray second = QByteArray("H") + entry("CASE-DTH", "12.5m") + entry("UNKNOWN ", "x") +
                        entry("AREA    ", "West");
    QByteArray tool = QByteArray("T") + field("GAM1", 4) + field("Gamma probe", 20) + "-" + "3" +
                      field("S123", 4) + field("", 11) + field("SP5", 3) + param + EntryEnd;
    tool += QByteArray("[") + field("NATURAL GAMMA", 20) + field("12", 4) + field("CH01", 6) +
            field("B  ", 3) + EntryEnd;
    tool += QByteArray("#") + field("API", 6) + field("2", 8) + field("5", 8) +
            "1.0  2.0  3.0  4.0  " + EntryEnd;
    tool += QByteArray("[") + field("caliper arm", 20) + field("30", 4) + field("CH02", 6) +
            field("F12", 3) + EntryEnd;
    tool += QByteArray("#") + field("mm", 6) + field("1", 8) + field("0", 8) +
            "0    0    0    0    " + EntryEnd;
    return record(first) + record(second) + record(tool);
}

inline QByteArray dataRecord(qint32 depth, int timeStep, int w1, int w2) {
    const quint32 d = quint32(depth) & 0xFFFFFF;
    QByteArray r;
    r += char(d >> 16);
    r += char(d >> 8);
    r += char(d);
    r += char(timeStep >> 8);
    r += char(timeStep);
    r += char(w1 >> 8);
    r += char(w1);
    r += char(w2 >> 8);
    r += char(w2);
    return r;
}
