#pragma once
// Shared state owned by the application core: the program's mode and activity, where projects
// live, the review and search switches, and the screen metrics set once at start-up (the setup a
// run logs with is `settings()`). Other subsystems read and
// write it here; fields are added where their owner's routines are written.

#include <QString>

#include "core/Settings.h"

struct AppState {
    ::ProgramMode ProgramMode = ::ProgramMode::Review;
    ::ProgramState ProgramState = ::ProgramState::Off;

    // The projects root of the chosen drive ("<drive>/Corvan Projects/") and the current
    // project's folder name.
    QString ProjectRoot;
    QString Current_project;
    // The drive chosen for projects as the settings store holds it (a drive's path), trimmed.
    QString Project_drive;
    // The current hole id used in file names (blank or empty: no hole chosen).
    QString CurrentHole;

    // The tool-current shutdown: the runs check the tool-current limit only while it is on.
    bool CurrentShutdown = true;
    // Sensor offsets are applied when depth-logged files are drawn.
    bool ApplySensorOffset = true;
    // The reviewed logs are drawn against time.
    bool LogsAgainstTime = false;

    // The box search: whether it runs at all (the toolbar's "Setup-Veksearch" tick), and the code
    // of the ports it tries (12, 34, or 1 to 4: see the setup window's search options). Both are
    // kept in the settings store.
    bool VekSearch = true;
    qint16 VekComms = 12;

    // Screen metrics, set once by the start-up.
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    qint32 ScreenWidth = 0;   // twips
    qint32 ScreenHeight = 0;  // twips
    int ToolbarHeight = 0;    // twips

    bool ConfirmExit = false;      // review logs are on the screen
    bool ReviewLogsShown = false;  // a reviewed file's logs are drawn
    bool FileReadOnly = false;     // read-only attribute of the file last tested

    // The one-time start-up of the main screen has begun.
    bool StartupDone = false;
    // The log picture's own background colour, restored after a run turned it white.
    quint32 SavedLogBackColor = 0;
    // Tenths of a second between the last two depth polls of a winch run.
    qint16 PollInterval = 5;
    // The review display's own settings are in force (set by the review set-up).
    bool ReviewSetupFlag = false;

    // The three view cycles of the toolbar's live-display buttons, and the views they select:
    // logs or gauges; sonic wiggle traces or colour density; deviation logs, bullseye plan view
    // or magnetics.
    qint16 LiveViewCycle = 1;
    qint16 SonicViewCycle = 1;
    qint16 BullseyeViewCycle = 1;
    bool ShowLogs = false;
    bool ShowGauges = false;
    bool SonicTraceView = false;
    bool SonicColourView = false;
    bool ShowDeviation = false;
    bool ShowBullseye = false;
    bool ShowMagnetics = false;
};

AppState& appState();
