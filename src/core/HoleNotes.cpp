#include "core/HoleNotes.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include "core/FileHelpers.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/SystemInfo.h"
#include "platform/WholeFile.h"

std::optional<QString> notesFilePath(const QString& hole) {
    return holeFilePath(hole, "_notes.trv");
}

void readnotestext(const QString& hole, QString& text) {
    text = QString();
    const std::optional<QString> path = notesFilePath(hole);
    // Only a notes file that can be read holds notes: a link, a FIFO or a file closed to the user
    // holds none (and is not saved over, below).
    if (path && platform::readableFile(*path))
        text = platform::fromFileText(platform::readWholeFile(*path));
}

QString notesTextProblem(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return "the notes hold \"" + QString(c) +
                   "\", a character the notes file cannot keep (only those of Western Europe)";
    return {};
}

bool savenotestext(QString& boxText, const QString& holeListText) {
    const platform::RoutineScope routineScope("Utilities_savenotestext");
    const QString problem = notesTextProblem(boxText);
    if (!problem.isEmpty()) {
        MsgBox("The notes are not saved: " + problem + ".", vbOKOnly + vbExclamation, "Notes");
        return false;
    }
    const std::optional<QString> path = notesFilePath(holeListText);
    if (!path) return false;
    // A notes file marked read-only keeps its notes, as the hole's other files do.
    if (QFileInfo::exists(*path) && platform::isReadOnly(*path)) {
        MsgBox("The notes are not saved: the notes file " + QDir::toNativeSeparators(*path) +
                   " is read-only.",
               vbOKOnly + vbExclamation, "Notes");
        return false;
    }
    if (platform::nameTaken(*path) && !platform::readableFile(*path)) {
        MsgBox("The notes are not saved: the notes file " + QDir::toNativeSeparators(*path) +
                   " is " + platform::entryProblem(*path) + ".",
               vbOKOnly + vbExclamation, "Notes");
        return false;
    }
    if (!folderTakesNewFile(QFileInfo(*path).path(),
                            "The notes file " + QFileInfo(*path).fileName(), "Notes"))
        return false;
    if (!boxText.endsWith(QLatin1Char('\n'))) boxText += "\r\n";
    // A disk that refuses the notes part-way leaves the notes file as it was, and the notes in
    // the box to save again.
    const QString refused = platform::writeFileWhole(*path, platform::toFileText(boxText));
    if (!refused.isEmpty()) {
        MsgBox("The notes are not saved: the notes file " + QDir::toNativeSeparators(*path) +
                   " is not written: " + refused + ".",
               vbOKOnly + vbExclamation, "Notes");
        return false;
    }
    return true;
}

bool readsAsDateOrTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const QLocale c = QLocale::c();
    static const char* dates[] = {
        "dd-MMM-yyyy", "d-MMM-yyyy", "dd-MMM-yy",  "d MMMM yyyy",       "dd MMM yyyy",
        "dd/MM/yyyy",  "d/M/yyyy",   "yyyy-MM-dd", "dddd, d MMMM yyyy", "ddd, dd-MMM-yyyy"};
    for (const char* f : dates)
        if (c.toDate(t, QString::fromLatin1(f)).isValid()) return true;
    static const char* times[] = {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm", "h:mm AP", "h:mm:ss AP"};
    for (const char* f : times)
        if (c.toTime(t, QString::fromLatin1(f)).isValid()) return true;
    return false;
}
