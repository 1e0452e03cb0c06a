#pragma once
// What the pre-run equipment window asks of the main screen, reached through replaceable calls
// that the main screen installs when it loads (tests install recorders). An empty one does
// nothing; with no main screen the log picture reads 0 wide.

#include <QString>

#include <functional>

struct RunPanelSettings;

struct EquipmentScreenHooks {
    // Yes: the run panel `Loggingframe` set up for the tool as `panel` says (its buttons, height,
    // direction switch, sampling caption), the status bar's winch and tool panels and the hole
    // label; then the panel shown.
    std::function<void(const RunPanelSettings& panel)> showRunPanel;
    // No and "Go to SETUP": the run panel hidden.
    std::function<void()> hideRunPanel;
    // The inner (scale) width of the log picture `pictlog`, which the monitor track takes a share
    // of.
    std::function<double()> logPictureScaleWidth;
    // The winch panel `framewinch` centred on the log picture and shown.
    std::function<void()> showWinchPanel;
    // The box's depth read into `CurrentDepth` (`Vek_PollDepth`).
    std::function<void()> pollDepth;
    // `showinformation`: the "STANDBY" banner with two lines (an empty first line hides it).
    std::function<void(const QString& line1, const QString& line2)> showinformation;
    // `CurrentDepth` and the logging speed on the odometers (`Vek_ShowDepthSpeed`).
    std::function<void()> showDepthSpeed;

    // The setup window shown modally as it stands (after the outdated user database went).
    std::function<void()> showSetup;
    // "Go to SETUP": the setup window shown modally on its Winch-Tool tab.
    std::function<void()> showSetupOnWinchTool;
    // While the setup window is showing modally: `then` is kept to run once that showing ends,
    // and the answer is true. Otherwise false, and `then` does not run.
    std::function<bool(std::function<void()> then)> afterSetupShowing;
};

EquipmentScreenHooks& equipmentScreenHooks();
