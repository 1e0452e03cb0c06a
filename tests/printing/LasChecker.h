/*
 * Splits the bytes of a LAS file into header lines by section and rows of numbers, then tests
 * them, noting problems as texts instead of stopping at the first. check is the entry: it runs
 * parse, which judges line ends, characters and section order, and adds its own findings to the
 * same list. Its lookups go through find, which gives pointers into the Parsed value, so that
 * value must outlive them and its sections must stay unchanged meanwhile.
 */
#pragma once
// A LAS 2.0 checker written from the standard's text alone, so that the export's tests never judge
// the writer by its own rules: what any LAS 2.0 reader may rely on in a file.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cmath>

namespace las_check {

// One header line: MNEM.UNIT  VALUE : DESCRIPTION (the value runs to the line's last colon).
struct HeaderLine {
    QString mnemonic, unit, value, description;
};

struct Parsed {
    QStringList problems;
    // A section without a readable header line has no entry here, so parse tests for missing
    // sections with its own order list.
    QMap<QString, QList<HeaderLine>> sections;  // "~V", "~W", "~C", "~P" lines in order
    QList<QList<double>> rows;                  // the ~A data, one list per line
};

// Cuts at the first dot and the last colon: "STRT.M 10.0 : START" gives STRT, M, 10.0 and START.
// On false, out is left untouched.
inline bool parseHeaderLine(const QString& line, HeaderLine& out) {
    const int dot = line.indexOf('.');
    if (dot < 0) return false;
    const int colon = line.lastIndexOf(':');
    // Also catches a line with no colon, where colon is -1 and dot is at least 0.
    if (colon < dot) return false;
    out.mnemonic = line.left(dot).trimmed();
    const int blank = line.indexOf(' ', dot);
    // With no blank between dot and colon the unit runs up to the colon and the value is empty, as
    // in "STRT.M:START".
    const int unitEnd = blank < 0 || blank > colon ? colon : blank;
    out.unit = line.mid(dot + 1, unitEnd - dot - 1);
    out.value = line.mid(unitEnd, colon - unitEnd).trimmed();
    out.description = line.mid(colon + 1).trimmed();
    return true;
}

inline Parsed parse(const QByteArray& bytes) {
    Parsed p;
    if (!bytes.endsWith("\r\n")) p.problems << "the last line does not end in CR LF";
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting after a final LF leaves an empty last piece, which would otherwise be reported as
    // a line without CR LF.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString section;
    QStringList order;
    int lineNo = 0;
    for (QByteArray raw : lines) {
        ++lineNo;
        if (!raw.endsWith('\r'))
            p.problems << QString("line %1 does not end in CR LF").arg(lineNo);
        else
            raw.chop(1);
        for (const char c : raw) {
            // Where char is signed, byte 233 would be reported as -23 without the cast.
            const int u = static_cast<unsigned char>(c);
            if (u < 32 || u > 126) {
                p.problems << QString("line %1 holds byte %2").arg(lineNo).arg(u);
                break;
            }
        }
        const QString line = QString::fromLatin1(raw);
        if (line.trimmed().isEmpty()) continue;
        if (line.startsWith('~')) {
            // Two characters make the key, so "~Curve" and "~C" are the same section.
            section = line.left(2).toUpper();
            if (order.contains(section)) p.problems << "section " + section + " twice";
            order << section;
            continue;
        }
        if (line.startsWith('#')) continue;
        if (section.isEmpty()) {
            p.problems << QString("line %1 stands before any section").arg(lineNo);
            continue;
        }
        if (section == "~A") {
            QList<double> row;
            for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
                bool ok = false;
                const double v = word.toDouble(&ok);
                if (!ok)
                    p.problems << QString("line %1: \"%2\" is not a number").arg(lineNo).arg(word);
                // A word that is no number still goes in, as 0, so the row keeps its count of
                // values for check.
                row << v;
            }
            p.rows << row;
            continue;
        }
        HeaderLine h;
        if (!parseHeaderLine(line, h)) {
            p.problems << QString("line %1 is no MNEM.UNIT VALUE : DESCRIPTION line").arg(lineNo);
            continue;
        }
        if (h.mnemonic.isEmpty() || h.mnemonic.contains(' ') || h.mnemonic.contains(':'))
            p.problems << QString("line %1: bad mnemonic \"%2\"").arg(lineNo).arg(h.mnemonic);
        if (h.unit.contains(':')) p.problems << QString("line %1: bad unit").arg(lineNo);
        p.sections[section] << h;
    }
    if (order.isEmpty() || order.first() != "~V") p.problems << "the first section is not ~V";
    if (order.isEmpty() || order.last() != "~A") p.problems << "the last section is not ~A";
    // ~V and ~A need no test here: their absence already fails the first and last section tests.
    for (const char* s : {"~W", "~C"})
        if (!order.contains(s)) p.problems << QString("no section ") + s;
    return p;
}

inline const HeaderLine* find(const Parsed& p, const QString& section, const QString& mnemonic) {
    const auto at = p.sections.constFind(section);
    if (at == p.sections.constEnd()) return nullptr;
    for (const HeaderLine& h : *at)
        if (h.mnemonic == mnemonic) return &h;
    return nullptr;
}
// The line points into the parsed file: a file parsed for the call alone is gone when it returns.
const HeaderLine* find(Parsed&&, const QString&, const QString&) = delete;

// Every problem of the file against LAS 2.0 (empty when it is a sound LAS 2.0 file).
inline QStringList check(const QByteArray& bytes) {
    Parsed p = parse(bytes);
    QStringList& problems = p.problems;
    const HeaderLine* vers = find(p, "~V", "VERS");
    // Compared as a number, so "2" passes like "2.0"; WRAP below must match as text.
    if (!vers || vers->value.toDouble() != 2.0) problems << "VERS is not 2.0";
    const HeaderLine* wrap = find(p, "~V", "WRAP");
    if (!wrap || wrap->value != "NO") problems << "WRAP is not NO";
    for (const char* key :
         {"STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "FLD", "LOC", "SRVC", "DATE", "UWI"})
        if (!find(p, "~W", key)) problems << QString("~W lacks ") + key;
    if (!find(p, "~W", "PROV") && !find(p, "~W", "CNTY") && !find(p, "~W", "STAT") &&
        !find(p, "~W", "CTRY"))
        problems << "~W lacks PROV, CNTY, STAT or CTRY";

    const QList<HeaderLine> curves = p.sections.value("~C");
    QSet<QString> seen;
    for (const HeaderLine& c : curves) {
        if (seen.contains(c.mnemonic.toUpper())) problems << "curve " + c.mnemonic + " twice";
        seen << c.mnemonic.toUpper();
    }
    // Everything below needs a first curve for the depth unit and the row width.
    if (curves.isEmpty()) return problems;

    const HeaderLine* strt = find(p, "~W", "STRT");
    const HeaderLine* stop = find(p, "~W", "STOP");
    const HeaderLine* step = find(p, "~W", "STEP");
    if (!strt || !stop || !step) return problems;
    const double start = strt->value.toDouble();
    const double end = stop->value.toDouble();
    const double dz = step->value.toDouble();
    if (strt->unit != curves.first().unit || step->unit != strt->unit || stop->unit != strt->unit)
        problems << "the depth units differ";
    // Decimal steps are rarely exact in binary: (10.3 - 10) / 0.1 comes out slightly off 3.
    const auto whole = [](double x) { return std::abs(x - std::round(x)) < 1e-6; };
    if (dz != 0.0 && !whole((end - start) / dz))
        problems << "STOP is not a whole number of steps from STRT";
    if (p.rows.isEmpty()) problems << "no data";
    for (int r = 0; r < p.rows.size(); ++r) {
        const QList<double>& row = p.rows[r];
        if (row.size() != curves.size()) {
            problems << QString("data line %1 has %2 values for %3 curves")
                            .arg(r + 1)
                            .arg(row.size())
                            .arg(curves.size());
            // Skipping the row also keeps row.first() below from meeting an empty list.
            continue;
        }
        // Rows count from 0: with STRT 10 and STEP 0.5 the third row, r = 2, must be at 11. The
        // tolerance uses the step's size, so a negative step works too.
        if (std::abs(row.first() - (start + r * dz)) > std::abs(dz) * 1e-6)
            problems << QString("data line %1 is not at STRT + %1 steps").arg(r);
    }
    // Exact comparison holds because both numbers are read from text the same way, so "12.50"
    // equals "12.5".
    if (!p.rows.isEmpty() && !p.rows.last().isEmpty() && p.rows.last().first() != end)
        problems << "STOP is not the last depth";
    return problems;
}

}  // namespace las_check
