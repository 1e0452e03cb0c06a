#pragma once
// The event lines a test case wrote, read from the event log's lines (no window needed).

#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

struct LoggedLine {
    QString text;
    bool bold;
    int colour;  // 0 black, 1 blue, 2 red
};

// The event lines written so far in this case.
std::vector<LoggedLine> loggedLines();
// Their texts, without time and marks.
QStringList loggedTexts();

}  // namespace testing_support

using testing_support::LoggedLine;
using testing_support::loggedLines;
using testing_support::loggedTexts;
