/*
 * Turns a hole's formations from file records into list entries and back, and reports what a file
 * holds that the list cannot show. Reading gives records, formationList checks each with
 * depthProblem before making its entry, and formationRecord rebuilds a record from an entry's data
 * text. fileDamage counts what is lost on the way and damageText words it for the operator.
 */
#include "setup/Lithology.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/BinaryFile.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

namespace lithology {

// From 12.5 to 20 named SAND gives the display "12.5 - 20.0" padded to 17 characters and then the
// name, the data "12.5,20.0,SAND" and the key 125. A range longer than 17 characters is cut so
// that the names stay aligned. The key must fit an int, so depths go through depthProblem first.
FormationEntry formationEntry(double start, double end, const QString& name) {
    FormationEntry e;
    const QString range = Format(float(start), "###0.0") + " - " + Format(float(end), "###0.0");
    e.display = range.leftJustified(17, ' ', true) + name;
    e.data = Format(float(start), "###.0") + "," + Format(float(end), "###.0") + "," + name;
    e.key = int(CLng(float(start) * 10.0));
    return e;
}

FormationEntry formationEntry(const LithologyRecord& r) {
    return formationEntry(r.TopDepth, r.BottomDepth, r.FormationName.str());
}

std::optional<QString> depthProblem(double start, double end) {
    // Depths are kept as floats, so infinities, NaN and anything beyond a float's range are
    // refused before the conversion below.
    const double most = std::numeric_limits<float>::max();
    for (double d : {start, end}) {
        if (!std::isfinite(d) || std::fabs(d) > most)
            return QString("A depth of that size cannot be kept. Please enter a smaller depth.");
    }
    // Only the start depth makes the key, in tenths, so only it has this tighter limit, about 214
    // million. It is measured after conversion to float, as formationEntry does it.
    if (std::fabs(double(float(start)) * 10.0) > double(std::numeric_limits<qint32>::max()))
        return QString(
            "A start depth of that size cannot be listed. Please enter a smaller "
            "depth.");
    return std::nullopt;
}

FormationList formationList(const std::vector<LithologyRecord>& records) {
    FormationList list;
    // Entries keep the records' order; a refused record is counted, not shown.
    for (const LithologyRecord& r : records) {
        if (depthProblem(r.TopDepth, r.BottomDepth))
            ++list.leftOut;
        else
            list.entries.push_back(formationEntry(r));
    }
    return list;
}

FileDamage fileDamage(const QString& path) {
    FileDamage d;
    if (path.isEmpty() || !QFileInfo::exists(path)) return d;
    const QByteArray bytes = platform::readWholeFile(path);
    // Whole records and the remainder are counted apart: three records followed by 7 bytes give 3
    // and a cutBytes of 7.
    const qsizetype records = bytes.size() / LithologyRecord::Size;
    d.cutBytes = int(bytes.size() % LithologyRecord::Size);
    d.beyond = int(std::max<qsizetype>(records - LithologyRecord::MaxFormations, 0));
    d.leftOut = formationList(lithologyRecords(bytes)).leftOut;
    return d;
}

// The first sentence names the file and later ones say "It". The closing sentence is added
// whatever the counts, so call this only for a file with some damage.
QString damageText(const QString& fileName, const FileDamage& damage) {
    QStringList said;
    const QString file = "The lithology file " + fileName;
    if (damage.leftOut == 1)
        said << file + " holds 1 formation whose depths cannot be shown; the list leaves it out.";
    else if (damage.leftOut > 1)
        said << file + " holds " + QString::number(damage.leftOut) +
                    " formations whose depths cannot be shown; the list leaves them out.";
    if (damage.beyond > 0)
        said << (said.isEmpty() ? file : QStringLiteral("It")) + " holds " +
                    QString::number(LithologyRecord::MaxFormations + damage.beyond) +
                    " formations; the list keeps the first " +
                    QString::number(LithologyRecord::MaxFormations) + ".";
    if (damage.cutBytes > 0)
        said << (said.isEmpty() ? file : QStringLiteral("It")) + " ends in " +
                    QString::number(damage.cutBytes) +
                    " bytes of a formation cut short, which the list leaves out.";
    said << "Saving the list keeps this file beside it under another name and writes the list in "
            "its place.";
    return said.join(' ');
}

// The first two commas or semicolons end the depths and the rest is the name, separators included:
// "12.5,20.0,SAND, FINE" gives the name "SAND, FINE". With fewer than two separators the name
// stays empty, and a depth with no text becomes 0.
LithologyRecord formationRecord(const QString& data) {
    LithologyRecord r;
    int separators = 0;
    int at = 0;
    QString fields[2];
    // The loop stops just past the second separator, so `at` is where the name begins and
    // `separators` never indexes beyond the two fields.
    for (; at < data.size() && separators < 2; ++at) {
        const QChar c = data[at];
        if (c == ',' || c == ';') {
            ++separators;
        } else {
            fields[separators] += c;
        }
    }
    r.TopDepth = float(Val(fields[0]));
    r.BottomDepth = float(Val(fields[1]));
    r.FormationName = separators == 2 ? data.mid(at) : QString();
    return r;
}

QString fullListText() {
    return QString::number(LithologyRecord::MaxFormations) +
           " formations are the most a hole's lithology keeps. Remove an entry before adding "
           "another.";
}

std::vector<LithologyRecord> readLithology(const QString& path) {
    // A hole without a file has an empty list, which is no error; a file that is there but cannot
    // be read raises its fault to the caller.
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    return lithologyRecords(platform::readWholeFile(path));
}

}  // namespace lithology
