#include "printing/PageNumbers.h"

#include <cmath>

#include "platform/MsgBox.h"
#include "platform/Numbers.h"

namespace {

// A limit as the operator would type it: a whole number in full ("10000000", not "1E+07").
QString limitText(float limit) {
    const double v = double(limit);
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return CStr(limit);
}

}  // namespace

bool refusedForThePage(PageNumber kind, double typed, const char* box, const QString& title) {
    if (pageCanUse(kind, typed)) return false;
    const PageLimits limits = pageLimits(kind);
    const QString text = typed < double(limits.least)
                             ? QStringLiteral("Please enter a number of at least %1 for %2.")
                                   .arg(limitText(limits.least))
                             : QStringLiteral("Please enter a number of at most %1 for %2.")
                                   .arg(limitText(limits.most));
    MsgBox(text.arg(QLatin1String(box)), vbExclamation, title);
    return true;
}
