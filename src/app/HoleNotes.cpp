/*
 * Reads and saves the text file of notes that belongs to a hole, and copies that text into a run
 * file's notes record. The copy goes through the shared run-file records, which then hold that
 * run's header records.
 */
#include "app/HoleNotes.h"

#include <QFileInfo>

#include "app/FileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Paths.h"

QString notesFilePath(const QString& hole) {
    return platform::joinPath(projectFolder(true), hole.trimmed() + "_notes.trv");
}

void readnotestext(const QString& hole, QString& text) {
    // Cleared first, so a hole without notes does not keep the caller's earlier text.
    text = QString();
    const QString path = notesFilePath(hole);
    if (QFileInfo::exists(path)) text = platform::fromFileText(platform::readWholeFile(path));
}

void savenotestext(QString& boxText, const QString& holeListText) {
    platform::enterRoutine("Utilities_savenotestext");
    const QString path = platform::joinPath(projectFolder(), holeListText.trimmed() + "_notes.trv");
    // Changes the caller's text too; an empty text becomes a single line end.
    if (!boxText.endsWith(QLatin1Char('\n'))) boxText += "\r\n";
    platform::replaceFileAtomically(path, platform::toFileText(boxText));
}

void updatefilenotestext(const QString& hole, const QString& runFile) {
    platform::enterRoutine("Utilities_updatefilenotestext");
    QString text;
    readnotestext(hole, text);
    if (!QFileInfo::exists(runFile)) return;

    platform::BinaryFile f(runFile, platform::BinaryFile::ReadWrite);
    readRunHeaderRecords(f, 7);
    RunFileRecords& rec = runFileRecords();
    rec.NotesRec.NotesText = text;
    // Only the notes record is written, at its fixed offset; the scans and other records stay as
    // they were.
    f.write(runfile::NotesOffset, rec.NotesRec.toBytes());
    f.close();
}
