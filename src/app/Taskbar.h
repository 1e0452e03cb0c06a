#pragma once
// The desktop's taskbar. The main screen covers the taskbar by taking the whole screen as a
// full-screen window, and shows it again by leaving full screen (or by being minimised).

// Covers the taskbar with the main screen (when the main screen is loaded).
void hidetaskbar();
// Shows it again: the main screen leaves full screen.
void showtaskbar();
// Whether the main screen covers the taskbar.
bool taskbarHidden();
