#pragma once
// The door into printing: the print entry that reads a run file and opens the print window, the
// window's opening and closing, and its Print command.

#include <QString>

#include <functional>

#include "platform/Hooks.h"

// What the print entry asks of the main screen and the print window, installed by the shell.
struct PrintEntryHooks {
    Hook<void()> clearlogdisplay{"printEntryHooks.clearlogdisplay"};
    Hook<void(const QString& line1, const QString& line2)> showinformation{
        "printEntryHooks.showinformation"};
    Hook<void(const QString& suffix)> setmaincaption{"printEntryHooks.setmaincaption"};
    // Shows the print window modally; returns when it has been closed.
    Hook<void()> showPrintWindow{"printEntryHooks.showPrintWindow"};
};
PrintEntryHooks& printEntryHooks();

// Reads the run file at `path` for printing and opens the print window. A file that is no
// longer read as a run file stops here with the reader's message; a notes file is printed as it
// stands on disk, without the window. Nothing starts while another printout is running.
void doprintlog(const QString& path);
// The print window's opening and closing on its model. The window's own steps (its page picture
// and sprocket strips, its lists' columns) run in `windowSteps`, after the printer, the options
// and the style samples are set and before the logs and the stored settings are shown.
void printWindowLoad(const std::function<void()>& windowSteps = {});
void printWindowUnload();
// Print: saves the settings with a new stamp and prints. False when nothing was printed.
bool comprint_Click();

// The printer list with the printer in use bold and selected, and its properties.
void loadprinternames();
void showprinterproperties();
// Makes the printer selected in the list the one in use (the system's default is not changed).
void comselectprinter_Click();
void prlist_DblClick();
// The style samples: sample `index` drawn, framed when selected, which makes it the page style.
void drawlogstyle(int index, bool selected);
// A double click on a style sample chooses that page style with its default layout.
void picstyle_DblClick(int index);
// Switches the page picture between the log preview and the bullseye plan view.
void combullseye_Click();
// The lithology width's "Update settings": the preview is drawn again.
void comupdatelitho_Click();
// The printed file's stored settings shown (at opening, and again after a template was loaded
// into the file).
void reloadPrintSettings();
// The option boxes: each sets its flag and saves the settings, keeping the print stamp.
void optsmallheader_Click();
void optthinlines_Click();
void optpagenumbers_Click();
void optlithology_Click();
void opttrackauto_Click();
void opttrackmanual_Click();
// A tab shown: the Position, Range and Filter tabs (4, 5, 6) select their list's first entry.
void TbPrint_Click(int tab);
