#pragma once
// What the per-log settings window does to the review display, apart from its widgets: the
// running-mean smoothing of a track's display copy, and keeping a track's scale pairs in the
// tool record of the run file under review when the window closes.

// Smooths the display copy of the selected track's log with a centred running mean of n scans
// (1 puts the values as read back), both values of each scan; a null in the window nulls the
// scan. Redraws the review display.
void filterlogs(int n);

// Writes the scale pairs of track t into the reviewed run file's tool record, for every channel
// named like the track; the names are stored back trimmed. Only for a run file, only to the
// file that was loaded, never creating one. False, with a message, when the file no longer reads
// as a run file.
bool SaveScaleSettings(int t);

// The window's Close: redraws, then keeps the selected track's scale pairs in the file unless
// the file has the read-only attribute (the operator is told, and the file is left alone).
void closeLogParams();
