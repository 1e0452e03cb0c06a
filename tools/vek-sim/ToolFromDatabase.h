#pragma once
// A tool of a tools-and-winches database file, as the simulated box plays it: the channels the
// box sends for its mode with their formats, a current below its maximum, and firmware for the
// multiplexed tools that answer "y".

#include <QString>

#include <vector>

#include "ToolSpec.h"

namespace veksim {

// The factory database shipped with the program.
QString shippedToolDatabase();

// Reads tool `toolId` (its first record) and its mode `mode` (1 or 2) from the database file.
// Returns false, with the reason in `error`, when the file or the tool or mode is not there.
bool toolFromDatabase(const QString& path, const QString& toolId, int mode, ToolSpec& tool,
                      QString& error);

// How a box sends the sensors 1..`sensors` of tool `toolId` after the data-format command with
// `list` ("I" or "i" and the list): a type and a factor per sensor (20 entries), as the program
// reads the same list (`ChannelSpec::formatType`).
void listFormats(const QString& toolId, int sensors, const QString& list, std::vector<int>& types,
                 std::vector<double>& factors);

}  // namespace veksim
