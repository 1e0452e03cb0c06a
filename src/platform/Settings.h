#pragma once
// The per-user settings store: application, section, key, text value. Production keeps it in the
// user's configuration folder ("Tarvik/Tarvik.ini"); tests point it at a file of their own.
//
// The file is a person's as much as the program's: it is read once, and a save changes only the
// lines of the values the program changed, each in place (a key it had not stored goes into its
// section, in the order of the keys around it), leaving every other byte as it stands: comments,
// blank lines, the order of lines, unknown sections and keys, a key given twice, lines of no key
// ("=...", a section line holding "="), each line's own end (a lone carriage return included) and
// any bytes of any code page. A save with nothing changed writes nothing.
//
// Lines: a section line begins with "[" (its name up to the last "]"); a key line holds "=", its
// key before the first "=" (outer blanks aside), "\" and "%XX" in it standing for "/" and the
// character XX; lines beginning with ";" or "#", blank lines and any other line are no key. A key
// given twice has the value of its last line, which a save changes; the earlier line stays.
//
// Values: what follows the "=", outer blanks aside. The program writes a value as it always has,
// so a file it wrote reads the same and keeps its bytes: quoted when it holds ";", "," or "=" or
// begins or ends with a blank, with "\" escapes for quotes, backslashes and control characters,
// "@" doubled at its head, in UTF-8. A value in that form reads as the text it stands for; a value
// wholly in quotes as the text inside them (its escapes read where they are all escapes); any
// other value as written: "Acme; Ltd" is "Acme; Ltd", "Smith, Jones" is "Smith, Jones", and bytes
// that are no UTF-8 are Latin-1 ("Soci\xe9t\xe9" is "Société", and stays those bytes).

#include <QString>

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
// Deletes one key (every line of it), or the whole section's keys when key is empty.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

namespace platform {
// Keeps the store in this file (empty: the user's own store again), writing what is pending in
// the one before.
void setSettingsFile(const QString& path);
// The file the store is kept in.
QString settingsFilePath();
// Why the store's file could not be read (an entry there that is no file, a file this user may
// not read), in words for a sentence; empty when it was read or is not there. The store then
// starts empty, and a save never writes over what it could not read.
QString settingsReadProblem();
// Whether the next save changes the value the file holds for the key (adds, changes or deletes
// its line).
bool settingChangesOnFile(const QString& appName, const QString& section, const QString& key);
// Writes what changed since the file was read or last written, through a file of its own in the
// same folder put in place only once whole. A link at the file's name (settings kept with the
// user's own, elsewhere) is read through and saved through: the file it leads to is replaced, in
// its own folder, and the link stays; a link to nothing or to what is no file is refused. Were the
// file changed meanwhile by someone else, the changes are made to it as it now stands. Returns why
// it could not be written, in words for a sentence, with nothing changed on disk and the changes
// kept for the next save; empty when the file holds them (or nothing had changed).
QString syncSettings();
}  // namespace platform
