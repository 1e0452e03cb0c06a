#pragma once
// The main screen's toolbar `controlbar`: the menu bar "trvmenu" with its menus "ch-file",
// "ch-setup" and "ch-help", and the row of main buttons "mainbuttons", as designed; and the table
// of what `setmenustate` does to each of its tools.

#include <QString>
#include <QStringList>

#include <vector>

#include "core/Settings.h"

namespace platform {
class ControlBar;
}

// Fills an empty bar with the bands and tools of the main screen.
void buildMainToolbar(platform::ControlBar& bar);

// The ten vertical scales of the "Log-scale" combo, "1:1" to "1:1000".
QStringList logScaleEntries();

// What enabling and disabling the menus do to one tool.
struct MenuStateRule {
    const char* tool;
    const char* band;
    bool enabledByEnable;  // disabling always disables
    bool hiddenByEnable;   // enabling enables the tool, then hides it
};
const std::vector<MenuStateRule>& menuStateRules();

// Switches the bar's tools as the table says for the state, then lays the bar out again.
void applyMenuState(platform::ControlBar& bar, MenuState state);
