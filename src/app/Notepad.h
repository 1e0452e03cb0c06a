#pragma once
// The notepad's rules, apart from its panel: which holes it offers, the date line of each day's
// entry, how full the notes are (3900 characters count as full) and what a typed key does as
// the notes fill.

#include <QDate>
#include <QString>
#include <QStringList>

constexpr int NotesFullLength = 3900;
constexpr int NotesHardLimit = 3910;
// Added once the notes pass their capacity.
inline const QString NotepadFullLine = QStringLiteral("\r\n NOTEPAD FULL \r\n");

// The holes of a project folder that have notes ("<hole>_notes.trv", that ending in small
// letters, a readable file; each hole once, in capitals, in name order), with the current hole:
// the entry of the same hole (`sameHole`) is chosen, or the current hole is added and chosen when
// none is and it is not empty. A hole the operator chose in the list (`operatorsHole`, not empty)
// is chosen instead while it is listed. chosen is -1 when nothing is chosen.
QStringList notesHoleList(const QString& folder, const QString& currentHole, int& chosen,
                          const QString& operatorsHole = QString());

// Today's date line, "ddd, dd-mmm-yyyy".
QString notesDateText(const QDate& day);
// Appends CR LF, the date line and two CR LF when the text does not hold the day's line yet.
void addDateLine(QString& text, const QDate& day);

// Usage in per cent, to one decimal, at most 100; and its gauge text ("##0.0 %").
double notesUsage(qsizetype length);
QString notesUsageText(double usage);

// What a typed character does to notes of this length: goes in, is replaced by the full line,
// or is dropped.
enum class NotesKey { Take, MarkFull, Drop };
NotesKey notesKeyAction(qsizetype length);
