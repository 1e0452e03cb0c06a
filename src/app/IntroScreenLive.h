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
// The bullseye of the reviewed file, and the live one of a deviation run's trace.
void drawbullseyereviewlogs(IntroScreen& screen);
void drawbullseyelogs(IntroScreen& screen);
