#pragma once
// The main screen's toolbar tools the program tells apart, and the key each is built and found
// under on the bar ("MB-Open", "File-open", ...): a click, a combo change or a lamp is matched by
// its key turned into a `ToolbarKey` here, never by comparing the texts.

#include <QString>

#include <optional>

enum class ToolbarKey {
    // The menus "ch-file", "ch-setup" and "ch-help".
    FileOpen,
    FileBatch,
    FileMinimise,
    FileExit,
    SetupProject,
    SetupHole,
    SetupWinch,
    SetupLithology,
    SetupLogdisplay,
    SetupSystemtest,
    SetupFirmware,
    SetupVeksearch,
    HelpContents,
    HelpReleaseNotes,
    HelpBackup,
    HelpDiagnostics,
    HelpDemo,
    HelpAbout,
    // The main buttons, the scale combo and the loose "Close".
    MBOpen,
    MBSetup,
    MBPrint,
    MBReview,
    MBAcquire,
    MBCalibTest,
    LogScale,
    MBPaint,
    MBDetails,
    MBEventlog,
    MBNotes,
    MBFluid,
    MBSonic,
    MBBullseye,
    MBExit,
    MBClose,
    // The bar's own customise command.
    SysCustomize,
};

// The tool's key on the bar, such as "MB-Open".
QString toolbarKeyText(ToolbarKey key);
// The tool a key names (exact text); none for a tool the program does not tell apart.
std::optional<ToolbarKey> toolbarKeyOf(const QString& text);
