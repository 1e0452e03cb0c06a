#include "printing/PageNumbers.h"

#include "platform/MsgBox.h"
#include "platform/Numbers.h"

bool refusedForThePage(PageNumber kind, double typed, const char* box, const QString& title) {
    if (pageCanUse(kind, typed)) return false;
    const PageLimits limits = pageLimits(kind);
    const QString text =
        typed < double(limits.least)
            ? QStringLiteral("Please enter a number of at least %1 for %2.").arg(CStr(limits.least))
            : QStringLiteral("Please enter a number of at most %1 for %2.").arg(CStr(limits.most));
    MsgBox(text.arg(QLatin1String(box)), vbExclamation, title);
    return true;
}
