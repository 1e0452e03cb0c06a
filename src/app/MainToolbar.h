#pragma once
// The main screen's toolbar `controlbar`: the menu bar "trvmenu" with its menus "ch-file",
// "ch-setup" and "ch-help", and the row of main buttons "mainbuttons", as designed; and the table
// of what `setmenustate` does to each of its tools.

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class ControlBar;
}

// Fills an empty bar with the bands and tools of the main screen.
void buildMainToolbar(platform::ControlBar& bar);

// The ten vertical scales of the "Log-scale" combo, "1:1" to "1:1000".
QStringList logScaleEntries();

// What "ENABLE" and "DISABLE" do to one tool.
struct MenuStateRule {
    const char* tool;
    const char* band;
    bool enabledByEnable;  // "DISABLE" always disables
    bool hiddenByEnable;   // "ENABLE" enables the tool, then hides it
};
const std::vector<MenuStateRule>& menuStateRules();

// Switches the bar's tools as the table says for "ENABLE" or "DISABLE" (exact case; any other
// text does nothing), then lays the bar out again. Returns whether the state was one of the two.
bool applyMenuState(platform::ControlBar& bar, const QString& state);
