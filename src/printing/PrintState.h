#pragma once
// State of printing that other subsystems read or set.

#include <QString>

struct PrintState {
    // Path of the file to be printed (the notepad sets it to the hole's notes file).
    QString PrintFileName;
    // Hole name of the file being printed; the lithology of the print is this hole's.
    QString PrintHole;
    // The loaded file's depth range in its own unit, and 0 and its total time in seconds.
    float PrintDepthStart = 0.0f;
    float PrintDepthEnd = 0.0f;
    float PrintTimeStart = 0.0f;
    float PrintTimeEnd = 0.0f;
    // The run file the LAS export writes out.
    QString ExportFileName;
};

PrintState& printState();
