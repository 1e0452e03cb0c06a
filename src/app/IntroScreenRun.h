#pragma once
// The main screen as the main logging run uses it: the run panel's buttons, the toolbar tools of
// the special tools, the banner, the timers and the windows the run opens. The main screen
// installs it when it is made and removes it when it goes; it also makes the main logging run the
// routine that Start runs.

class IntroScreen;

void installAcquireRun(IntroScreen& screen);
void removeAcquireRun();

// Post-processing and run-time windows built apart from the run: each is reached through its
// entry here, which its owner sets. One not set says so in the event log and the run goes on.
#include <QString>

#include <functional>

#include "platform/Hooks.h"

struct AcquireRunWindows {
    Hook<void(const QString& lastRunLabel, const QString& depthRangeLabel)> frmDataFileExists{
        "acquireRunWindows.frmDataFileExists"};
    Hook<void(const QString& runFile)> frmEAL{"acquireRunWindows.frmEAL"};
    Hook<void(const QString& runFile)> frmELK{"acquireRunWindows.frmELK"};
    Hook<void()> frmCaliperControl{"acquireRunWindows.frmCaliperControl"};
    Hook<void()> frmContinue{"acquireRunWindows.frmContinue"};
    Hook<void()> drawbullseyelogs{"acquireRunWindows.drawbullseyelogs"};
};
AcquireRunWindows& acquireRunWindows();
