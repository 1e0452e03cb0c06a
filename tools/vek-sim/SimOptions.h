#pragma once
// The command line of vek-sim, turned into a box to play.

#include <QString>
#include <QStringList>

#include "VekBox.h"

namespace veksim {

struct SimOptions {
    BoxConfig box;
    bool quiet = false;  // do not print the commands received
    bool help = false;
};

// Reads the options (without the program name). Returns an empty text, or what was wrong.
QString parseOptions(const QStringList& args, SimOptions& out);

// What `vek-sim --help` prints.
QString usage();

}  // namespace veksim
