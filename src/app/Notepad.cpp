/*
 * Holds the notepad's rules as functions of their arguments; only the hole list reads from disk.
 * Lengths count the characters of the whole text, date lines included if the caller passes its
 * full length.
 */
#include "app/Notepad.h"

#include <QDateTime>

#include <algorithm>

#include "core/FileHelpers.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

QStringList notesHoleList(const QString& folder, const QString& currentHole, int& chosen,
                          const QString& operatorsHole) {
    // The lookup below captures this list by reference, so it sees each hole as it is added, which
    // keeps duplicates out.
    QStringList holes;
    // The position of a hole in the list (the one hole rule: its letters in any case), or -1.
    const auto at = [&holes](const QString& hole) -> int {
        for (int i = 0; i < holes.size(); ++i)
            if (sameHole(holes[i], hole)) return i;
        return -1;
    };
    for (const QString& name : folderFiles(folder, QStringLiteral("*.TRV"))) {
        const qsizetype end = name.indexOf(QLatin1String("_notes.trv"));
        if (end >= 0 && at(name.left(end)) < 0) holes << holeKey(name.left(end));
    }
    const QString current = currentHole.trimmed();
    chosen = current.isEmpty() ? -1 : at(current);
    if (chosen < 0 && !current.isEmpty()) {
        holes << current;
        chosen = int(holes.size()) - 1;
    }
    // Checked last so that the operator's choice overrides the current hole, which still stays in
    // the list.
    if (!operatorsHole.isEmpty() && at(operatorsHole) >= 0) chosen = at(operatorsHole);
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
    // Scaling by 10 around the rounding keeps one decimal: 1000 characters are 25.641 per cent,
    // shown as 25.6.
    const double usage = roundHalfEven(double(length) * 100.0 / NotesFullLength * 10.0) / 10.0;
    return std::min(usage, 100.0);
}

QString notesUsageText(double usage) {
    return Format(usage, "##0.0") + " %";
}

NotesKey notesKeyAction(qsizetype length) {
    // The higher limit must be tested first: 3900 is still taken, 3901 to 3910 mark the notes
    // full, and 3911 upwards is dropped.
    if (length > NotesHardLimit) return NotesKey::Drop;
    if (length > NotesFullLength) return NotesKey::MarkFull;
    return NotesKey::Take;
}
