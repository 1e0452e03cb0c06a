#include "platform/Settings.h"

#include <QSettings>

#include <functional>
#include <memory>
#include <utility>

namespace platform {

namespace {
struct Store {
    QString file;
    std::unique_ptr<QSettings> settings;
    std::function<void()> beforeChange;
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

void beforeChange() {
    // A copy: the hook may install another.
    const std::function<void()> hook = store().beforeChange;
    if (hook) hook();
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

QString settingsFilePath() {
    return settingsFor("Tarvik").fileName();
}

void setBeforeSettingsChange(std::function<void()> hook) {
    store().beforeChange = std::move(hook);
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
    platform::beforeChange();
    QSettings& s = platform::settingsFor(appName);
    s.beginGroup(platform::groupOf(appName, section));
    s.setValue(key, value);
    s.endGroup();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    platform::beforeChange();
    QSettings& s = platform::settingsFor(appName);
    s.beginGroup(platform::groupOf(appName, section));
    if (key.isEmpty()) {
        s.remove("");
    } else {
        s.remove(key);
    }
    s.endGroup();
}
