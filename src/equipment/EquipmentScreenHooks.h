#pragma once
// What the pre-run equipment window asks of the main screen, reached through replaceable calls
// that the main screen installs when it loads (tests install recorders): platform/Hooks.h has
// the rule.
#include <QString>

#include <functional>

#include "platform/Hooks.h"

struct RunPanelSettings;

struct EquipmentScreenHooks {
    // Yes: the run panel `Loggingframe` set up for the tool as `panel` says (its buttons, height,
    // direction switch, sampling caption), the status bar's winch and tool panels and the hole
    // label; then the panel shown.
    Hook<void(const RunPanelSettings& panel)> showRunPanel{"equipmentScreenHooks.showRunPanel"};
    // No and "Go to SETUP": the run panel hidden.
    Hook<void()> hideRunPanel{"equipmentScreenHooks.hideRunPanel"};
    // Escape and the close box: the run panel's direction switch, its sampling caption, the
    // status bar's winch and tool panels and the hole label as `panel` says; for `anotherTool`
    // than the panel was last set up for, or for a panel hidden meanwhile (the window opened on
    // the way into logging mode), its buttons and height too, as Yes sets them. The panel is
    // then shown: the run is there to start.
    Hook<void(const RunPanelSettings& panel, bool anotherTool)> showRunLeftUnanswered{
        "equipmentScreenHooks.showRunLeftUnanswered"};
    // The inner (scale) width of the log picture `pictlog`, which the monitor track takes a share
    // of.
    Hook<double()> logPictureScaleWidth{"equipmentScreenHooks.logPictureScaleWidth"};
    // The winch panel `framewinch` centred on the log picture and shown.
    Hook<void()> showWinchPanel{"equipmentScreenHooks.showWinchPanel"};
    // The box's depth read into `CurrentDepth` (`Vek_PollDepth`).
    Hook<void()> pollDepth{"equipmentScreenHooks.pollDepth"};
    // `showinformation`: the "STANDBY" banner with two lines (an empty first line hides it).
    Hook<void(const QString& line1, const QString& line2)> showinformation{
        "equipmentScreenHooks.showinformation"};
    // `CurrentDepth` and the logging speed on the odometers (`Vek_ShowDepthSpeed`).
    Hook<void()> showDepthSpeed{"equipmentScreenHooks.showDepthSpeed"};

    // The setup window shown modally as it stands (after the outdated user database went).
    Hook<void()> showSetup{"equipmentScreenHooks.showSetup"};
    // "Go to SETUP": the setup window shown modally on its Winch-Tool tab.
    Hook<void()> showSetupOnWinchTool{"equipmentScreenHooks.showSetupOnWinchTool"};
    // While the setup window is showing modally: `then` is kept to run once that showing ends,
    // and the answer is true. Otherwise false, and `then` does not run.
    Hook<bool(std::function<void()> then)> afterSetupShowing{
        "equipmentScreenHooks.afterSetupShowing"};
};

EquipmentScreenHooks& equipmentScreenHooks();
