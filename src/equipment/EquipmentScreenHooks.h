#pragma once
// What the pre-run equipment window asks of the main screen, reached through replaceable calls
// that the main screen installs when it loads (tests install recorders). An empty one does
// nothing; with no main screen the log picture reads 0 wide.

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
    // `CurrentDepth` and the logging speed on the odometers (`Vek_ShowDepthSpeed`).
    std::function<void()> showDepthSpeed;
};

EquipmentScreenHooks& equipmentScreenHooks();
