#pragma once
// The main screen's scale frame "Log characteristics": the scale, style, filter, colour and line
// thickness of one live log (or the monitor trace's scale), opened by a right click on the live
// display, and the vertical-scale steps.

#include <QString>

class IntroScreen;

void installScaleFrame(IntroScreen& screen);
// The frame at its own size, or larger where its options, colour band and buttons need it
// (squeezed into less they would show as empty group boxes).
void fitScaleFrame(IntroScreen& screen);

// A right click at x on the live display (the full fill while acquiring).
void openLiveScaleFrame(IntroScreen& screen, double x, bool acquiring);

void comapplyscale_Click(IntroScreen& screen);
void cmdclosescale_Click(IntroScreen& screen);
void optstyle_Click(IntroScreen& screen, int index);
void newoptfilter_Click(IntroScreen& screen, int index);
// A run's start: the first filter option chosen (with its Click).
void selectFirstFilterOption(IntroScreen& screen);
// The text of the line-thickness box `newlinethickness`.
QString lineThicknessText(IntroScreen& screen);
void logdisp_colourbox_MouseDown(IntroScreen& screen, int button, double x);
void newthickspin_Change(IntroScreen& screen);
void comdecrease_Click(IntroScreen& screen);
void comincrease_Click(IntroScreen& screen);
