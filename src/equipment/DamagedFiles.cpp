/*
 * Judges version texts and tells the operator, in the event log and in a message box, of equipment
 * files and records that cannot be used. What has been told is remembered in the shared equipment
 * state, by path with its reason for files and as one joined text for records, so a repeated check
 * stays silent. Setting a damaged file aside clears its path, so a new file there starts with
 * nothing told.
 */
#include "equipment/DamagedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/EventLog.h"
#include "core/KeptFiles.h"
#include "equipment/EquipmentState.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"

QString shownField(const QString& text) {
    QString shown = text;
    // A zero-filled field holds NUL characters, which trimmed() does not take for white space, so
    // they are removed first.
    shown.remove(QChar(0));
    return shown.trimmed();
}

std::optional<float> versionNumber(const QString& text) {
    const std::optional<double> value = leadingNumber(text);
    // The range is tested before the cast, since converting a double beyond a float's range is
    // undefined in C++.
    if (!value || !fitsSingle(*value)) return std::nullopt;
    return float(*value);
}

std::optional<QString> versionProblem(const QString& field, const QString& text) {
    if (versionNumber(text)) return std::nullopt;
    const QString shown = shownField(text);
    if (shown.isEmpty()) return "its " + field + " is blank";
    return "its " + field + " \"" + shown + "\" is not a version number";
}

bool usableUnlessDamaged(const EquipmentFileKind& kind, const QString& path,
                         const std::optional<QString>& problem) {
    QMap<QString, QString>& told = equipmentState().DamagedFilesTold;
    if (!problem) {
        told.remove(path);
        return true;
    }
    if (told.value(path) == *problem) return false;
    // Noted before the message box opens, so that a check made while it is showing finds the
    // reason already told.
    told.insert(path, *problem);
    const QString shownPath = QDir::toNativeSeparators(path);
    logstatus(kind.what + " " + shownPath + " cannot be used: " + *problem +
                  ". The file is left as it is.",
              false, "RED");
    MsgBox(QStringList{kind.what + " " + QFileInfo(path).fileName() +
                           " cannot be used: " + *problem + ".",
                       "", shownPath, "", "The file is left as it is. " + kind.without}
               .join("\r\n"),
           vbOKOnly + vbExclamation, kind.title);
    return false;
}

void tellDamagedRecord(const EquipmentFileKind& kind, const QString& path, const QString& record,
                       const QString& problem, const QString& outcome) {
    const QString shownPath = QDir::toNativeSeparators(path);
    // The reason is part of the key, so one record with two different problems is told twice.
    const QString told = shownPath + "\n" + record + "\n" + problem;
    QSet<QString>& recordsTold = equipmentState().DamagedRecordsTold;
    if (recordsTold.contains(told)) return;
    recordsTold.insert(told);
    logstatus(record + " in " + shownPath + " cannot be used: " + problem + ". " + outcome, false,
              "RED");
    MsgBox(QStringList{record + " in " + QFileInfo(path).fileName() +
                           " cannot be used: " + problem + ".",
                       "", shownPath, "", outcome}
               .join("\r\n"),
           vbOKOnly + vbExclamation, kind.title);
}

void keepDamagedFile(const EquipmentFileKind& kind, const QString& path) {
    const QString kept =
        QFileInfo(keepFileBeside(path, KeepHow::Move, "damaged", "The damaged file",
                                 ", and a new one is started in its place"))
            .fileName();
    // The path is now free for a new file; a reason left here would keep the same damage in that
    // file from being told.
    equipmentState().DamagedFilesTold.remove(path);
    MsgBox("The damaged file " + QFileInfo(path).fileName() + " is kept as " + kept +
               ", and a new one is started in its place.",
           vbOKOnly + vbInformation, kind.title);
}
