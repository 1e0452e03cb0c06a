#pragma once
// The run panel of the main screen as state: what each of its buttons says and whether it is
// shown and enabled, the recording switch and lamp, the logging-direction switch, the counts of
// the recorded run, and the panels over the log picture that a run shows or hides. The main
// screen renders it whenever `onChanged` tells it; the box link, the pre-run equipment window and
// the runs change it here and never touch the screen's controls.

#include <QString>

#include <functional>

#include "core/Settings.h"
#include "platform/Hooks.h"

struct RunPanelButton {
    QString caption;
    bool visible = true;
    bool enabled = true;
    bool operator==(const RunPanelButton&) const = default;
};

struct RunPanel {
    // `Loggingframe`: the panel itself, in acquire mode only, and its height in twips.
    bool LoggingframeVisible = false;
    int LoggingframeHeight = 2655;

    RunPanelButton comrunwinch{"Run winch"};
    RunPanelButton comstartlogging{"Start"};
    RunPanelButton comstoplogging{"Stop", true, false};
    RunPanelButton comabortdemo{"Abort", false, true};
    RunPanelButton comcontrolwinch{"Start the winch", false, true};
    RunPanelButton comcalipercontrol{"Caliper arm", false, false};
    RunPanelButton comwatersampler{"Fluid sampler", false, true};
    // Where the fluid sampler's button stands when it is the panel's only button (twips).
    int comwatersamplerLeft = 60;
    int comwatersamplerTop = 240;

    // The recording switch `chkrecording` and its lamp `lbrecording` (a colour of the 16-colour
    // palette: 10 light green while recording is on, 12 light red while it is off).
    bool chkrecording = true;
    QString chkrecordingCaption = "Record data - ON";
    int lbrecording = 10;
    // Scans written and the last depth written by the recording run.
    QString ScansOnFile;
    QString LastValidDepth;
    // The run's scans stand further apart than its step (empty: no note): said in light red.
    QString ScanSpacing;

    // The logging direction: `lbdirection` shows its word ("UP" or "DOWN") and `imgdirection` the
    // picture of `imgup` or `imgdown`; with the sampling caption `Logging_method` they are hidden
    // for a tool that does not log.
    bool directionVisible = true;
    LogDirection direction = LogDirection::Up;
    QString Logging_method;

    // Panels over the log picture: the winch panel, the demo's stop-the-winch picture and the
    // hint on pausing and stopping a run.
    bool framewinchVisible = false;
    bool picstopwinchVisible = false;
    bool lbstopwinchVisible = false;

    std::function<void()> onChanged;  // set by the main screen while it is loaded
    void changed() const {
        if (onChanged) onChanged();
    }
};

RunPanel& runPanel();

// What the recording switch and its lamp show: the operator's choice, or, while a demonstration
// replays a recorded run (it writes nothing), the switch unticked, "Record data - OFF" and the
// red lamp, not to be changed. The operator's choice stays for the runs after the demonstration.
struct RecordingSwitchShown {
    bool ticked = true;
    QString caption;
    int lamp = 10;
    bool enabled = true;
};
RecordingSwitchShown recordingSwitchShown(const RunPanel& panel, bool demoMode);

// The panel's direction switch turned round (its picture, or the winch run's swap button): the
// panel, the setup's direction and the direction of the run being prepared all follow.
void swapLogDirection();

// What the run panel's users ask of the main screen beyond its panel: the log picture cleared
// (`clearlogdisplay`) and the program's mode changed (`setprogrammode`). The shell installs them;
// a call with none installed is a fault.
struct RunPanelHooks {
    Hook<void()> clearlogdisplay{"runPanelHooks.clearlogdisplay"};
    Hook<void(ProgramMode mode)> setprogrammode{"runPanelHooks.setprogrammode"};
    // `setunitlabels`: the odometer's unit labels.
    Hook<void(int which)> setunitlabels{"runPanelHooks.setunitlabels"};
};
RunPanelHooks& runPanelHooks();

void clearlogdisplayFromRun();
void setprogrammodeFromRun(ProgramMode mode);
