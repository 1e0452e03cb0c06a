#include "app/Notepad.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

#include "platform/Format.h"
#include "platform/Numbers.h"

QStringList notesHoleList(const QString& folder, const QString& currentHole, int& chosen,
                          const QString& operatorsHole) {
    QStringList holes;
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.TRV")});
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const qsizetype at = name.indexOf(QLatin1String("_notes.trv"));
        if (at >= 0) holes << name.left(at).toUpper();
    }
    const QString current = currentHole.trimmed();
    chosen = -1;
    for (int i = 0; i < holes.size(); ++i)
        if (holes[i].trimmed() == current) chosen = i;
    if (chosen < 0 && !current.isEmpty()) {
        holes << current;
        chosen = int(holes.size()) - 1;
    }
    if (!operatorsHole.isEmpty() && holes.contains(operatorsHole))
        chosen = int(holes.indexOf(operatorsHole));
    return holes;
}

QString notesDateText(const QDate& day) {
    return Format(QDateTime(day, QTime(0, 0)), "ddd, dd-mmm-yyyy");
}

void addDateLine(QString& text, const QDate& day) {
    const QString line = notesDateText(day);
    if (!text.contains(line)) text += "\r\n" + line + "\r\n\r\n";
}

double notesUsage(qsizetype length) {
    const double usage = roundHalfEven(double(length) * 100.0 / NotesFullLength * 10.0) / 10.0;
    return std::min(usage, 100.0);
}

QString notesUsageText(double usage) {
    return Format(usage, "##0.0") + " %";
}

NotesKey notesKeyAction(qsizetype length) {
    if (length > NotesHardLimit) return NotesKey::Drop;
    if (length > NotesFullLength) return NotesKey::MarkFull;
    return NotesKey::Take;
}
