#pragma once
// The review of the file just logged, which the after-run window's review choice asks for once
// the window is gone.

#include <QString>

// The review of the file just logged (the review choice's work after the window is gone): review
// mode shown without closing the port, the file read and laid out on the log picture, drawn, and
// the review scroll bar at its top.
void reviewFileJustLogged(const QString& runFile);
