#pragma once
// The main screen's log-view controls on the review display: a right click on a track opens the
// per-log settings window, a track boundary is dragged with the mouse, the scroll bar moves the
// review and the move buttons swap tracks. Each changes the review state and asks for a redraw.

class IntroScreen;

void installLogViewControls(IntroScreen& screen);

// The handlers, as the log picture and its controls raise them (x and y in pixels).
void pictlog_MouseDown(IntroScreen& screen, int button, int shift, double x, double y);
void pictlog_MouseMove(IntroScreen& screen, int button, int shift, double x, double y);
void pictlog_MouseUp(IntroScreen& screen, int button, int shift, double x, double y);
void Log_VScroll_Change(IntroScreen& screen);
void movelog_Click(IntroScreen& screen, int index, int direction);
