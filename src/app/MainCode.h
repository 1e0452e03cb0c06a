#pragma once
// The module `MainCode`: the program's entry.

// Sets the initial shared state, loads the main screen (hidden, one twip in size), writes its
// version label, switches error trapping on and makes the main screen visible, whose first
// activation runs the one-time start-up. Returns when the main screen is up; the program then
// lives in its event loop.
void Main();
