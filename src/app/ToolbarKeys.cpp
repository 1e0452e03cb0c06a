/*
 * Translates between toolbar keys and their texts in both directions from one table, so the two
 * directions cannot disagree.
 */
#include "app/ToolbarKeys.h"

#include <utility>

namespace {

using K = ToolbarKey;
// Each key and each text should appear once: both lookups stop at the first match, so a second
// entry would never be found. The spelling, capitals included, must be the one used on the bar.
constexpr std::pair<ToolbarKey, const char*> kKeys[] = {
    {K::FileOpen, "File-open"},
    {K::FileBatch, "File-batch"},
    {K::FileMinimise, "File-minimise"},
    {K::FileExit, "File-exit"},
    {K::SetupProject, "Setup-project"},
    {K::SetupHole, "Setup-hole"},
    {K::SetupWinch, "Setup-winch"},
    {K::SetupLithology, "Setup-lithology"},
    {K::SetupLogdisplay, "Setup-logdisplay"},
    {K::SetupSystemtest, "Setup-systemtest"},
    {K::SetupFirmware, "Setup-firmware"},
    {K::SetupVeksearch, "Setup-Veksearch"},
    {K::HelpContents, "Help-contents"},
    {K::HelpReleaseNotes, "Help-ReleaseNotes"},
    {K::HelpBackup, "Help-backup"},
    {K::HelpDiagnostics, "Help-diagnostics"},
    {K::HelpDemo, "Help-demo"},
    {K::HelpAbout, "Help-about"},
    {K::MBOpen, "MB-Open"},
    {K::MBSetup, "MB-Setup"},
    {K::MBPrint, "MB-Print"},
    {K::MBReview, "MB-Review"},
    {K::MBAcquire, "MB-Acquire"},
    {K::MBCalibTest, "MB-CalibTest"},
    {K::LogScale, "Log-scale"},
    {K::MBPaint, "MB-Paint"},
    {K::MBDetails, "MB-Details"},
    {K::MBEventlog, "MB-Eventlog"},
    {K::MBNotes, "MB-Notes"},
    {K::MBFluid, "MB-Fluid"},
    {K::MBSonic, "MB-Sonic"},
    {K::MBBullseye, "MB-Bullseye"},
    {K::MBExit, "MB-Exit"},
    {K::MBClose, "MB-Close"},
    {K::SysCustomize, "SysCustomize"},
};

}  // namespace

// A key missing from the table gives a null string.
QString toolbarKeyText(ToolbarKey key) {
    for (const auto& [k, text] : kKeys)
        if (k == key) return QString::fromLatin1(text);
    return QString();
}

// The comparison is case-sensitive: "MB-Open" gives `MBOpen`, while "mb-open" gives no value, as
// does an empty text.
std::optional<ToolbarKey> toolbarKeyOf(const QString& text) {
    for (const auto& [k, t] : kKeys)
        if (text == QLatin1String(t)) return k;
    return std::nullopt;
}
