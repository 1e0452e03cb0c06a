#pragma once
// The tests name the main screen's controls as the screen's own files do:
// `controls(screen).comstartlogging->click()`.

#include "app/IntroScreenControls.h"
