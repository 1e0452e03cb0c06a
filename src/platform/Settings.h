#pragma once
// The per-user settings store: application, section, key, text value. Production keeps it in the
// user's configuration folder ("Tarvik/Tarvik.ini"); tests point it at a file of their own.

#include <QString>

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
// Deletes one key, or the whole section when key is empty.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

#include <functional>

namespace platform {
// Keeps the store in this file (empty: the user's own store again).
void setSettingsFile(const QString& path);
// The file the store is kept in.
QString settingsFilePath();
// Runs `hook` before each change to the store (SaveSetting, DeleteSetting), while the store's file
// is still as it was read: a change rewrites the whole file, and what the store could not read of
// it (comments, lines of no key) is then gone. Empty: nothing runs.
void setBeforeSettingsChange(std::function<void()> hook);
// Writes everything pending to disk.
void syncSettings();
}  // namespace platform
