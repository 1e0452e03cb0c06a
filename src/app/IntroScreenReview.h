#pragma once
// The main screen's part in review: the file manager shown from its toolbar, and what the file
// manager asks of the screen (the log picture, track moves, review scroll bar, bullseye panel)
// and of the setup window.

class IntroScreen;

// Installs the file manager's hooks over this screen; the screen's destruction removes them.
void installFileManager(IntroScreen& screen);
void removeFileManager();
