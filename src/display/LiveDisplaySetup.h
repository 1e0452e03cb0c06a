#pragma once
// The live display set-up: before a run draws anything, the live display table is filled for the
// current tool and mode (which sensors are drawn, in which order, with which names, units and
// scale ends) and the columns of the log picture are measured out. The deviation tool's runs
// switch the table between its two fixed channel sets while they run.

#include <QString>

namespace platform {
class PictureBox;
}

// What the setup gives the live display: the driller's depth and the casing depth as typed (in
// display units), and whether lithology and the magnetic marker are drawn.
struct LiveDisplayChoices {
    QString DrillerDepth;
    QString CasingDepth;
    bool ShowLithology = true;
    bool ShowMagneticMarker = false;
};

// Fills the whole live display table for the current tool, mode, calibration, units and setup
// options, on the main screen's log picture (whose font becomes Arial 8 points). Loads the hole's
// lithology table for a depth run that shows lithology.
// The main screen calls it with its log picture and the setup's choices.
void setupacquirelogparameters(platform::PictureBox& pictlog, const LiveDisplayChoices& setup);

// The hole whose lithology the screen shows now: the reviewed file's hole in review mode (its
// name up to the first "_"; a name without one names none), the printed one in print mode, else
// the setup window's hole.
QString lithologyHole();
// Loads that hole's lithology table and gives the live display's lithology column its width.
void loadTarviklithology();

// "DEVIATION" or "MAGNETICS": the deviation tool's channel set of that name, laid out again with
// the column widths of the last set-up. Any other name only lays the tracks out again.
void changeacquirelogparameters(const QString& setName, platform::PictureBox& pictlog);
