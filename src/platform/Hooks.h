#pragma once
// Hooks: the replaceable calls through which a window of one subsystem reaches a window of
// another. The shell installs every hook at start-up and removes them when it ends.

#include <QString>

#include "platform/ErrorTrap.h"

// A hook the path needs: the shell installs them all, so a missing one is a fault, never a
// silent skip.
template <class F>
const F& needHook(const F& hook, const char* what) {
    if (!hook) platform::raiseFault(platform::errApplicationDefined, QString(what) + " not installed");
    return hook;
}
