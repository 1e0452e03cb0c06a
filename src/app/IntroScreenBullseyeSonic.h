#pragma once
// The main screen's bullseye settings frame (deviation tool) and the sonic display's amplitude
// spins.

class IntroScreen;

void installBullseyeAndSonic(IntroScreen& screen);

// Apply and the direction box are offered in review only while the reviewed run's plan view is
// part of the program; asked again each time the panel is shown.
void showBullseyeCommands(IntroScreen& screen);
void bull_autodepth_Click(IntroScreen& screen);
void cmdapplybull_Click(IntroScreen& screen);
void bull_direction_Click(IntroScreen& screen);
// The near (true) or far amplitude one step down or up.
void spin_Click(IntroScreen& screen, bool nearSpin, bool up);
