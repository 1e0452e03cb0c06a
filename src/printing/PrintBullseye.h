#pragma once
// The bullseye plan of a deviation run on a log printout: five rings about the collar labelled
// with the offsets they stand for, the axes with the north arrow and "User NORTH", the hole's
// path seen from above, the magnetic declination and where the run ended against its start. The
// block is 200 mm high, drawn below the header; when it runs past the page it goes on at the top
// of the next one.

#include <QString>

#include "platform/GdiObjects.h"

namespace platform {
class PrintJob;
}

// The sentence that says where the run ended: "End of logging run is 3.25 metres WEST and 12.00
// metres SOUTH of start.".
QString endOfRunText(float east, float north);

// The scan of the loaded store that ends the run: for a run logged downwards the last scan with a
// place on the path (east and north both known); for any other (logged upwards, which the store
// holds turned over, or with no depth change) the first such scan. 0 when the store holds no
// deviation path or no scan has a place.
qint32 endOfRunScan();

// Draws the block with its top at `ytop` mm on the job's open page. `ytop` comes back below the
// block, on the page then open. A ring size of 0 or a box that is not a number draws the rings,
// axes and texts without the path. False when the printer refused to end the page or start the
// next (the operator has not been told).
bool printbullseye(platform::PrintJob& job, platform::LOGFONT& lf, float& ytop);
