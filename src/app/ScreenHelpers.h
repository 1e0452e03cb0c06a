#pragma once
// Screen routines of the common module `Utilities` for the main screen: the log picture cleared
// with its review state, the side frame laid out, the odometer's unit labels, and the "STANDBY"
// banner in the log picture.

#include <QString>

// Clears the log picture back to its own colour, hides the track-move buttons, the information
// picture and the bullseye panel, disables printing, and forgets that review logs are shown.
void clearlogdisplay();

// Lays out the side frame `width` twips wide (0 hides it) and widens the log picture over the
// rest of the screen.
void setupsideframe(int width);

// With 1, the odometer's depth and speed labels for `DepthUnits`; any other value does nothing.
void setunitlabels(int which);

// The banner: "STANDBY" in large red letters with two lines under it, centred in the log picture
// with the information picture beside it. An empty first line hides the banner (and clears the
// picture) whatever the second holds.
void showinformation(const QString& line1, const QString& line2);
