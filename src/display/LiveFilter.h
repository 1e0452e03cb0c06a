#pragma once
// The live log filter: every scan that enters the live rings gets a smoothed copy of each of its
// channels, the plain mean of the channel's newest values over the width the operator chose for
// the log that shows it (0, 3, 7 or 15 scans; 0 and 1 copy the value). The live displays draw
// the smoothed copies.

#include "platform/OneBased.h"

// Smooths the newest slot (`RingIndexFiltered`) of the raw and calibrated rings into the two
// filtered rings, channel rows 3 to ScanChannels + 2 (17 channels at most). The mean runs back
// from the newest slot over the scans held, wrapping from slot 1 to slot 2000 once the ring has
// wrapped. A channel takes the width of the live log that shows it (the larger when two logs show
// it, 0 when none does). Values already smoothed are never recomputed: a width changed during a
// run applies from the next scan.
void filteracquireddata();

// The width each channel 1 to 20 is smoothed over, from the live display table.
OneBased<int, 20> channelFilterWidths();
