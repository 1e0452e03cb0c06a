#include "link/ScanInputs.h"

namespace scaninputs {
void blinkDataLamp() {}
}  // namespace scaninputs
