#pragma once
// The run panel's winch-run and depth-change windows, wired to the main screen (its hook scope
// takes them back when it goes).

class IntroScreen;

void installWinchRunWindows(IntroScreen& screen);
