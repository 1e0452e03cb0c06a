#include "core/HoleNotes.h"

#include <QFileInfo>

#include "core/FileHelpers.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"

std::optional<QString> notesFilePath(const QString& hole) {
    return holeFilePath(hole, "_notes.trv");
}

void readnotestext(const QString& hole, QString& text) {
    text = QString();
    const std::optional<QString> path = notesFilePath(hole);
    if (path && QFileInfo::exists(*path))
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
        MsgBox("The notes are not saved: " + problem + ".", vbOKOnly + vbExclamation,
               "Notes");
        return false;
    }
    const std::optional<QString> path = notesFilePath(holeListText);
    if (!path) return false;
    if (!boxText.endsWith(QLatin1Char('\n'))) boxText += "\r\n";
    platform::replaceFileAtomically(*path, platform::toFileText(boxText));
    return true;
}
