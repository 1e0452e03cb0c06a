#include "support/LoggedLines.h"

#include "core/EventLog.h"

namespace testing_support {

std::vector<LoggedLine> loggedLines() {
    std::vector<LoggedLine> out;
    for (const platform::ListRow& row : eventLogLines().rows()) {
        // "hh:mm:ss", two blanks, "\B" or "\b", "\" and the colour digit, the text.
        const QString& item = row.display;
        out.push_back({item.mid(14), item.mid(11, 1) == "B", item.mid(13, 1).toInt()});
    }
    return out;
}

QStringList loggedTexts() {
    QStringList out;
    for (const auto& l : loggedLines()) out << l.text;
    return out;
}

}  // namespace testing_support
