#include "platform/Settings.h"

#include <QSettings>

#include <memory>

namespace platform {

namespace {
struct Store {
    QString file;
    std::unique_ptr<QSettings> settings;
};
Store& store() {
    static Store s;
    return s;
}

// The store of one application name. Sections are groups; keys are stored as given.
QSettings& settingsFor(const QString& appName) {
    Store& s = store();
    if (!s.settings) {
        if (s.file.isEmpty()) {
            s.settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                     "Tarvik", "Tarvik");
        } else {
            s.settings = std::make_unique<QSettings>(s.file, QSettings::IniFormat);
        }
    }
    Q_UNUSED(appName);
    return *s.settings;
}

QString groupOf(const QString& appName, const QString& section) {
    // Every application name has its own top level; Tarvik uses only "Tarvik".
    return appName + "/" + section;
}
}  // namespace

void setSettingsFile(const QString& path) {
    Store& s = store();
    if (s.settings) s.settings->sync();
    s.settings.reset();
    s.file = path;
}

void syncSettings() {
    if (store().settings) store().settings->sync();
}

}  // namespace platform

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings& s = platform::settingsFor(appName);
    s.beginGroup(platform::groupOf(appName, section));
    QVariant v = s.value(key);
    s.endGroup();
    return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    QSettings& s = platform::settingsFor(appName);
    s.beginGroup(platform::groupOf(appName, section));
    s.setValue(key, value);
    s.endGroup();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    QSettings& s = platform::settingsFor(appName);
    s.beginGroup(platform::groupOf(appName, section));
    if (key.isEmpty()) {
        s.remove("");
    } else {
        s.remove(key);
    }
    s.endGroup();
}
