#pragma once
// The live displays on the main screen: the live set-up and the live depth and time displays
// drawn on its log picture with its toolbar's scale and the setup window's settings.

#include <QString>

class IntroScreen;

void setupacquirelogparameters();
void changeacquirelogparameters(const QString& setName);
void drawacquiredepthlogs(IntroScreen& screen);
void drawacquiretimelogs(IntroScreen& screen);
void drawgaugeslogs(IntroScreen& screen);
