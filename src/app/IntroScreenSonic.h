#pragma once
// The main screen as the sonic run and the demo replay use it: the sonic panel and the two live
// sonic views on the log picture, the sonic set-up window before a sonic run, and the run
// routines Start calls for them. The main screen installs it when it is made and removes it when
// it goes.

class IntroScreen;

void installSonicAndDemo(IntroScreen& screen);
void removeSonicAndDemo();
