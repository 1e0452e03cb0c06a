#pragma once
// What the scan decoders call of other subsystems whose owners have not landed yet. (Interim.)

namespace scaninputs {

// The main screen's data lamp blinks once per decoded scan.
void blinkDataLamp();

}  // namespace scaninputs
