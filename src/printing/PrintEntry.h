#pragma once
// The door into printing: the print entry that reads a run file and opens the print window, the
// window's opening and closing, and its Print command.

#include <QString>

#include <functional>

// What the print entry asks of the main screen and the print window, installed by the shell.
struct PrintEntryHooks {
    std::function<void()> clearlogdisplay;
    std::function<void(const QString& line1, const QString& line2)> showinformation;
    std::function<void(const QString& suffix)> setmaincaption;
    // Shows the print window modally; returns when it has been closed.
    std::function<void()> showPrintWindow;
};
PrintEntryHooks& printEntryHooks();

// Reads the run file at `path` for printing and opens the print window. A file that is no
// longer read as a run file stops here with the reader's message; a notes file is not printed
// by this version.
void doprintlog(const QString& path);
// The print window's opening and closing on its model (the window adds its own drawing).
void printWindowLoad();
void printWindowUnload();
// Print: saves the settings with a new stamp and prints. False when nothing was printed.
bool comprint_Click();

// The printer list with the printer in use bold and selected, and its properties.
void loadprinternames();
void showprinterproperties();
// Makes the printer selected in the list the one in use (the system's default is not changed).
void comselectprinter_Click();
// The option boxes: each sets its flag and saves the settings, keeping the print stamp.
void optsmallheader_Click();
void optthinlines_Click();
void optpagenumbers_Click();
void optlithology_Click();
void opttrackauto_Click();
void opttrackmanual_Click();
// A tab shown: the Position, Range and Filter tabs (4, 5, 6) select their list's first entry.
void TbPrint_Click(int tab);
