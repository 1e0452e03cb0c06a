#include "support/LoggedLines.h"

#include "core/EventLog.h"
#include "platform/SBList.h"

namespace testing_support {

std::vector<LoggedLine> loggedLines() {
    std::vector<LoggedLine> out;
    for (const platform::ListRow& row : eventLogLines().rows()) {
        // "hh:mm:ss", two blanks, "\B" or "\b", "\" and the colour digit, the text (shown as it
        // is: given back without the list's escapes).
        const QString& item = row.display;
        out.push_back({platform::SBList::render(item.mid(14)).text, item.mid(11, 1) == "B",
                       item.mid(13, 1).toInt()});
    }
    return out;
}

QStringList loggedTexts() {
    QStringList out;
    for (const auto& l : loggedLines()) out << l.text;
    return out;
}

}  // namespace testing_support
