#pragma once
// State of printing that other subsystems read or set.

#include <QString>

struct PrintState {
    // Path of the file to be printed (the notepad sets it to the hole's notes file).
    QString PrintFileName;
    // Hole name of the file being printed; the lithology of the print is this hole's.
    QString PrintHole;
};

PrintState& printState();
