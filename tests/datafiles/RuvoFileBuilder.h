#pragma once
// Ruvo files of the earlier program built for tests: a header naming the hole and a tool "G101"
// with any channels, ordinary data records of any words, and sonic records.

#include <QByteArray>

#include <vector>

namespace ruvofile {

inline const char EntryEnd = char(28);
inline const char TextEnd = char(30);

inline QByteArray ruvoRecord(QByteArray text) {
    text += TextEnd;
    return text.leftJustified(254, ' ', true);
}
inline QByteArray fit(const QByteArray& text, int width) {
    return text.leftJustified(width, ' ', true);
}
inline QByteArray entry(const char* key, const QByteArray& value) {
    return QByteArray("....") + fit(key, 8) + "=" + value + EntryEnd;
}

struct RuvoChannel {
    QByteArray name;
    QByteArray code = "CH";
    QByteArray fields = "0    0    0    0    ";
    QByteArray units = "cps";
    QByteArray gain = "1";
    QByteArray offset = "0";
    QByteArray mode = "X";  // the channel mode: "X" keeps the raw word
};

// A Ruvo file's header: the hole, a tool "G101" and its channels, two to a tool record; each
// channel in its own mode ("X", the raw word as its value, unless told).
inline QByteArray ruvoFileHeader(const QByteArray& hole, const std::vector<RuvoChannel>& channels,
                                 int words) {
    std::vector<QByteArray> tools;
    QByteArray tool = QByteArray("T") + fit("G101", 4) + fit("Old gamma tool", 20) + "-" + "3" +
                      fit("S9", 4) + fit("", 11) + fit("SP5", 3) + "PARAMS" + EntryEnd;
    for (size_t i = 0; i < channels.size(); ++i) {
        if (i > 0 && i % 2 == 0) {
            tools.push_back(tool);
            tool = "T";
        }
        const RuvoChannel& c = channels[i];
        tool += "[" + fit(c.name, 20) + fit("0", 4) + fit(c.code, 6) + fit(c.mode, 3) + EntryEnd;
        tool += "#" + fit(c.units, 6) + fit(c.gain, 8) + fit(c.offset, 8) + fit(c.fields, 20) +
                EntryEnd;
    }
    tools.push_back(tool);
    const int n = 2 + int(tools.size());
    QByteArray first = QByteArray("RUVOFILE ") + char('0' + n) + char(32 + words);
    first += entry("HOLE NO.", hole) + entry("COMPANY ", "Ruvo Mining") +
             entry("DATE    ", "12-05-91") + entry("TIME    ", "14:30");
    QByteArray bytes = ruvoRecord(first) + ruvoRecord(QByteArray("H") + entry("AREA    ", "West"));
    for (const QByteArray& t : tools) bytes += ruvoRecord(t);
    return bytes;
}

inline QByteArray dataRecord(qint32 depth, int timeStep, const std::vector<int>& words) {
    const quint32 d = quint32(depth) & 0xFFFFFF;
    QByteArray r;
    for (int shift : {16, 8, 0}) r += char(d >> shift);
    r += char(timeStep >> 8);
    r += char(timeStep);
    for (int w : words) {
        r += char(w >> 8);
        r += char(w);
    }
    return r;
}

// A sonic data record: every sample group holds `group`, the depth and time step at 3000.
inline QByteArray sonicRecord(qint32 depth, int timeStep, QByteArray group) {
    QByteArray r;
    for (int block = 0; block < 46; ++block)
        for (int g = 0; g < 21; ++g) r += group;
    r = r.leftJustified(3000, '\0');
    r += dataRecord(depth, timeStep, {}).left(5);
    return r.leftJustified(3009, '\0');
}

}  // namespace ruvofile
