#include "setup/Lithology.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

#include "platform/BinaryFile.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

namespace lithology {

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
    const double most = std::numeric_limits<float>::max();
    for (double d : {start, end}) {
        if (!std::isfinite(d) || std::fabs(d) > most)
            return QString("A depth of that size cannot be kept. Please enter a smaller depth.");
    }
    if (std::fabs(double(float(start)) * 10.0) > double(std::numeric_limits<qint32>::max()))
        return QString(
            "A start depth of that size cannot be listed. Please enter a smaller "
            "depth.");
    return std::nullopt;
}

FormationList formationList(const std::vector<LithologyRecord>& records) {
    FormationList list;
    for (const LithologyRecord& r : records) {
        if (depthProblem(r.TopDepth, r.BottomDepth))
            ++list.leftOut;
        else
            list.entries.push_back(formationEntry(r));
    }
    return list;
}

QString leftOutText(const QString& fileName, int leftOut) {
    const bool one = leftOut == 1;
    return "The lithology file " + fileName + " holds " + QString::number(leftOut) +
           (one ? " formation whose depths cannot be shown; the list leaves it out. Saving the "
                  "list replaces the file without it."
                : " formations whose depths cannot be shown; the list leaves them out. Saving "
                  "the list replaces the file without them.");
}

LithologyRecord formationRecord(const QString& data) {
    LithologyRecord r;
    int separators = 0;
    int at = 0;
    QString fields[2];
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
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    return lithologyRecords(platform::readWholeFile(path));
}

}  // namespace lithology
