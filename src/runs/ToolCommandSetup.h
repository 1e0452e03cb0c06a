#pragma once
// What the current tool gets from the box before a run powers it: the threshold level for its
// mode and winch, and the format and power commands of the tools whose "H21,I21" format the Vek4
// box takes as "R11,S0". Both work on the in-memory current tool only; the tools database is never
// written, and loading the tool again brings the stored commands back.

#include <QString>

// The threshold level of the current mode: the level of the last of the tool's three winch slots
// whose description is the current winch's, else the mode's own level (with the field's trailing
// blanks). A one-sensor PULSE mode and every MUX mode (any case) get ",250" after the trimmed
// level. The caller sends "!" and the trimmed level.
void CheckThreshholdlevel(QString& level);

// On a Vek4 box, tools K147, K120, K252 and K268 with the format list "H21,I21" take "R11,S0" in
// both modes; the sensor factors are then parsed again; with a winch of type 4, a mode whose list
// is "R11,S0" powers with "ER30" whatever the cable length. Running it twice changes nothing more.
void Vek_AdjustToolCommands();
