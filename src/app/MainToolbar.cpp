#include "app/MainToolbar.h"

#include "platform/ControlBar.h"

using platform::BarBand;
using platform::ControlBar;

void buildMainToolbar(ControlBar& bar) {
    // The menu titles are the tools "File", "Setup" and "Help"; each opens its own band.
    BarBand& menus = bar.addBand(BarBand::MenuBar, "trvmenu");
    menus.addMenu("File", "&File", "ch-file");
    menus.addMenu("Setup", "&Setup", "ch-setup");
    menus.addMenu("Help", "&Help", "ch-help");

    BarBand& file = bar.addBand(BarBand::PopupMenu, "ch-file");
    file.addButton("File-open", "&Open");
    file.addButton("File-batch", "Batch processing");
    file.addButton("File-minimise", "Minimise program");
    file.addSeparator();
    file.addButton("File-exit", "Exit");

    BarBand& setup = bar.addBand(BarBand::PopupMenu, "ch-setup");
    setup.addButton("Setup-project", "Project");
    setup.addButton("Setup-hole", "Hole / Company");
    setup.addButton("Setup-winch", "Winch / Tool");
    setup.addButton("Setup-lithology", "Drillhole lithology");
    setup.addButton("Setup-logdisplay", "Log Display");
    setup.addButton("Setup-systemtest", "System Test");
    setup.addButton("Setup-firmware", "Check firmware");
    setup.addSeparator();
    setup.addButton("Setup-Veksearch", "Vek Search", "Toggle search ON and OFF for Vek");

    BarBand& help = bar.addBand(BarBand::PopupMenu, "ch-help");
    help.addButton("Help-contents", "&Contents");
    help.addButton("Help-ReleaseNotes", "Release Notes");
    help.addSeparator();
    help.addButton("Help-backup", "Backup");
    help.addButton("Help-diagnostics", "Diagnostics panel");
    help.addButton("Help-demo", "Demonstration mode");
    help.addButton("Help-about", "&About");

    BarBand& row = bar.addBand(BarBand::ToolRow, "mainbuttons");
    row.addButton("MB-Open", "Open", "Open files for plot, edit etc").setPicture("img_open");
    row.addButton("MB-Setup", "Setup", "Setup program parameters").setPicture("img_setup");
    // Nothing is displayed at start-up, so there is no log to print: the review display switches
    // Print on once it draws a file, and clearing the display switches it off again.
    platform::BarTool& print = row.addButton("MB-Print", "Print", "Print displayed log");
    print.setPicture("img_print");
    print.setEnabled(false);
    // The program starts in review mode: its lamp is lit as designed.
    row.addButton("MB-Review", "Review", "Review previous data files").setPicture("img_liteon");
    row.addButton("MB-Acquire", "Logging", "Start logging data").setPicture("img_liteoff");
    row.addButton("MB-CalibTest", "Calibrate / Test", "Calibrate or test a tool")
        .setPicture("img_liteoff");
    row.addSeparator();
    row.addCombo("Log-scale", "Set scale for screen display");
    row.addSeparator();
    row.addButton("MB-Paint", "", "Equispace the current log display").setPicture("img_paint");
    row.addButton("MB-Details", "", "Show current file details").setPicture("img_details");
    row.addSeparator();
    row.addButton("MB-Eventlog", "", "Show the current Event log").setPicture("img_eventlog");
    row.addSeparator();
    row.addButton("MB-Notes", "", "Enter notes for hole").setPicture("img_notes");
    row.addSeparator();
    row.addButton("MB-Fluid", "Fluid").setPicture("img_fluid");
    row.addButton("MB-Sonic", "Sonic").setPicture("imgsoniccol");
    row.addButton("MB-Bullseye", "Bullseye").setPicture("img_bullseye");
    // The view tools show only while a run or a review of a tool with those views needs them:
    // hidden from the first painting of the screen on.
    for (const char* view : {"MB-Fluid", "MB-Sonic", "MB-Bullseye"})
        row.Tools(view).setVisible(false);
    row.addSeparator();
    row.addButton("MB-Exit", "EXIT", "Exit the program").setPicture("img_exit");

    // In the tool collection without a place on a band.
    bar.addLooseTool("MB-Close", "Close", "Clear screen");
    bar.addLooseTool("File-save", "Save");
    bar.addLooseTool("File-delete", "Delete");
    bar.addLooseTool("MB-Mode", "Mode");
    bar.addLooseTool("Mode-acquire", "Acquire");
    bar.addLooseTool("Mode-review", "Review");
    bar.addLooseTool("trvlogo", "");
}

QStringList logScaleEntries() {
    return {"1:1", "1:2", "1:5", "1:10", "1:20", "1:50", "1:100", "1:200", "1:500", "1:1000"};
}

const std::vector<MenuStateRule>& menuStateRules() {
    static const std::vector<MenuStateRule> rules = {
        {"File", "trvmenu", true, false},
        {"Setup", "trvmenu", true, false},
        {"Help", "trvmenu", true, false},
        // Enabled by the review display once logs are drawn.
        {"MB-Paint", "mainbuttons", false, false},
        {"MB-Details", "mainbuttons", false, false},
        {"MB-Acquire", "mainbuttons", true, false},
        {"MB-CalibTest", "mainbuttons", true, false},
        {"MB-Open", "mainbuttons", true, false},
        {"MB-Eventlog", "mainbuttons", true, false},
        {"MB-Notes", "mainbuttons", true, false},
        {"MB-Setup", "mainbuttons", true, false},
        {"Log-scale", "mainbuttons", true, false},
        {"MB-Review", "mainbuttons", true, false},
        {"MB-Exit", "mainbuttons", true, false},
        // Shown by the runs of tools that have these views.
        {"MB-Bullseye", "mainbuttons", true, true},
        {"MB-Fluid", "mainbuttons", true, true},
    };
    return rules;
}

void applyMenuState(ControlBar& bar, MenuState state) {
    const bool enable = state == MenuState::Enabled;
    for (const MenuStateRule& r : menuStateRules()) {
        platform::BarTool& tool = bar.Bands(r.band).Tools(r.tool);
        tool.setEnabled(enable && r.enabledByEnable);
        if (enable && r.hiddenByEnable) tool.setVisible(false);
    }
    bar.RecalcLayout();
}
