#pragma once
// The command line of vek-sim, turned into a box to play.

#include <QString>
#include <QStringList>

#include "VekBox.h"

namespace veksim {

struct SimOptions {
    BoxConfig box;
    bool quiet = false;   // do not print the commands received and the sonic frames sent
    bool frames = false;  // print one line per data frame sent
    bool help = false;
};

// Reads the options (without the program name). Returns an empty text, or what was wrong.
QString parseOptions(const QStringList& args, SimOptions& out);

// A line typed on vek-sim's standard input while it plays: "stop" (or an empty line while the
// winch runs) stops the winch; "go" (or an empty line while it stands) restarts it at
// `restartSpeed`; a number sets that speed (m/min, negative upwards). Gives the new speed, or
// false for a line it does not understand (the winch keeps its speed).
bool winchSpeedFromLine(const QString& line, double currentSpeed, double restartSpeed, double& out);

// A line "counts a,b,.." typed on vek-sim's standard input: the new bench readings. False for any
// other line.
bool benchCountsFromLine(const QString& line, std::vector<double>& out);

// What `vek-sim --help` prints.
QString usage();

}  // namespace veksim
