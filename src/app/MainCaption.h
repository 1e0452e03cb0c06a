#pragma once
// The main screen's caption: the program's title, its version and a suffix (a blank, or "..."
// and the reviewed file's project folder and name).

#include <QString>

class QWidget;

// "Tarvik  Version 2.05  " followed by the suffix.
QString mainCaptionText(const QString& suffix);
// Sets the caption of the main screen (the window registered below).
void setmaincaption(const QString& suffix);
void setMainCaptionWindow(QWidget* window);
