#pragma once
// The common module `Utilities`: small routines that the windows of every subsystem call.

#include <QString>

// Text of a fixed-length field without blanks at both ends and then without NUL characters at
// both ends; blanks between the text and the NULs stay ("  AB  " + two NULs gives "AB  ").
QString stripnulls(const QString& text);

// Key filters of entry boxes, called from their KeyPress handlers with the key code. A key that
// is not allowed becomes 0 and the system beeps. Integer boxes keep backspace (8), "-" and the
// digits; decimal boxes also keep ".".
void integerkeyfilter(int& key);
void numerickeyfilter(int& key);
