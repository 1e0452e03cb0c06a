#pragma once
// The hole notes kept in the project folder, one text file per hole: the hole id followed by
// "_notes.trv", single-byte text with CR LF line ends, nothing else in the file. The notepad of the
// main screen shows and saves them; run files keep a copy in their notes record.

#include <QString>

#include <optional>

// The notes file of a hole of the current project (hole and project name trimmed), built the same
// way for saving and reading; nothing, after a message, for a name the name check refuses.
std::optional<QString> notesFilePath(const QString& hole);

// The notes text of a hole of the current project; empty when the hole has no notes file or its
// name is refused.
void readnotestext(const QString& hole, QString& text);

// Why a typed notes text cannot be kept in the single-byte notes file ("" when it can): it holds
// characters beyond those of Western Europe (Latin-1).
QString notesTextProblem(const QString& text);

// Writes the notepad's text as the notes file of the hole named by the hole list's text. A text
// that does not end in a line feed gets CR LF added (the notepad shows it too). The file is
// replaced whole through a temporary file, so an interruption never leaves half the notes.
// Returns false, after a message and with nothing written, for a refused hole id or project name
// and for a text the file cannot hold (notesTextProblem): nothing is saved as "?"; and for a notes
// file marked read-only, which keeps its notes and its mark.
bool savenotestext(QString& boxText, const QString& holeListText);

// Whether a text reads as a date or a time: the notepad's day headings ("Mon, 16-Mar-2026" from
// its fifth character on, "16-Mar-2026") and times ("14:30"). The file details view and the
// printed notes set such lines in bold by this one rule.
bool readsAsDateOrTime(const QString& text);
