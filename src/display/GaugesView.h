#pragma once
// The gauges view of the fluid tools ("K286", "K289"): in place of the live log tracks, three
// dials and a thermometer bar on a pale yellow panel, each showing the newest unsmoothed value of
// a live log (logs 1, 3 and 4 on dials, log 2 on the bar; logs 4 and 5 printed as the second
// values of the first dial and the bar). One whole frame per call, copied to the picture at once.
// With no live logs nothing is drawn and the scroll bar keeps its state; otherwise the scroll bar
// is disabled.

#include <array>

class LiveDepthScreen;

void drawgaugeslogs(LiveDepthScreen& screen);

// One instrument of the view at a picture of W x H pixels: dial or bar, the live log it shows,
// its centre (the bar's foot), its radius (the bar's length) and the log whose calibrated value
// is printed second (0 for none).
struct GaugePlace {
    bool dial = true;
    int log = 0;
    int x = 0;
    int y = 0;
    float size = 0;
    int secondLog = 0;
};
// The four instruments, in drawing order.
std::array<GaugePlace, 4> gaugesLayout(int width, int height);
