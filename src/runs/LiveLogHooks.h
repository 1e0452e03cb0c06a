#pragma once
// The live displays on the main screen's log picture, as a run draws them: the shell installs
// them when the main screen loads (tests install recorders or the display routines themselves).

#include <functional>

#include "platform/Hooks.h"

struct LiveLogHooks {
    Hook<void()> drawacquiredepthlogs{"liveLogHooks.drawacquiredepthlogs"};
    Hook<void()> drawacquiretimelogs{"liveLogHooks.drawacquiretimelogs"};
    Hook<void()> drawgaugeslogs{"liveLogHooks.drawgaugeslogs"};
};

LiveLogHooks& liveLogHooks();

// Redraws the live display on the main screen: against depth or against time, as the run samples
// (a window that covered part of it has closed).
void redrawLiveLogs();
