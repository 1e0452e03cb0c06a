#pragma once
// The hole notes kept in the project folder, one text file per hole: the hole id followed by
// "_notes.trv", single-byte text with CR LF line ends, nothing else in the file. The notepad of the
// main screen shows and saves them; run files keep a copy in their notes record.

#include <QString>

// The notes file of a hole of the current project (hole and project name trimmed).
QString notesFilePath(const QString& hole);

// The notes text of a hole of the current project; empty when the hole has no notes file.
void readnotestext(const QString& hole, QString& text);

// Writes the notepad's text as the notes file of the hole named by the hole list's text. A text
// that does not end in a line feed gets CR LF added (the notepad shows it too). The file is
// replaced whole through a temporary file, so an interruption never leaves half the notes.
void savenotestext(QString& boxText, const QString& holeListText);

// Copies a hole's notes into the notes record of an existing run file (cut or blank-padded to its
// 4000 characters); records 1 to 7 are read into the shared records on the way. A run file that
// is not there is left alone (no file is made).
void updatefilenotestext(const QString& hole, const QString& runFile);
