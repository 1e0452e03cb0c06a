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

namespace platform {
// Keeps the store in this file (empty: the user's own store again).
void setSettingsFile(const QString& path);
// Writes everything pending to disk.
void syncSettings();
}  // namespace platform
