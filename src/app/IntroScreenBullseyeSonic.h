#pragma once
// The main screen's bullseye settings frame (deviation tool) and the sonic display's amplitude
// spins.

#include <QString>

class IntroScreen;

void installBullseyeAndSonic(IntroScreen& screen);

// The panel back to its start: ring size "0.5", the first direction, the window 0 to 20 m (length
// 20), automatic depth off. In review automatic depth is unavailable and the bullseye button
// offers the plan view again.
void resetBullseyePanel(IntroScreen& screen, bool review);
void bull_autodepth_Click(IntroScreen& screen);
// A number box of the panel ("bull_circlesize") as the plan takes it: its text, or while that is
// no number the plan can use, the text last applied (a paste not yet applied draws nothing).
QString bullseyeBoxText(IntroScreen& screen, const char* name);
void cmdapplybull_Click(IntroScreen& screen);
void bull_direction_Click(IntroScreen& screen);
// The near (true) or far amplitude one step down or up.
void spin_Click(IntroScreen& screen, bool nearSpin, bool up);
