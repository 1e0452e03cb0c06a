/*
 * Judges the numbers typed into the print window's boxes against the limits of a page. Text goes
 * through boxTakes, which turns a kind's page limits into box limits, and then numberRefusal,
 * whose empty answer means the text is accepted. pageBoxNumber shows a refusal to the operator,
 * while usablePageBoxNumber and pageBoxValue stay silent. refusedForThePage instead takes a number
 * already read and tests it with pageCanUse.
 */
#include "printing/PageNumbers.h"

#include <cmath>

#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/TypedNumber.h"

namespace {

// A limit as the operator would type it: a whole number in full ("10000000", not "1E+07").
QString limitText(float limit) {
    const double v = double(limit);
    // The size test keeps the cast within qint64's range; infinities fail it too.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return CStr(limit);
}

// The numbers a box takes: the limits of its value, for an index box those of the index, whole
// counts of divisions.
BoxLimits boxTakes(PageNumber kind, double per) {
    const PageLimits page = pageLimits(kind);
    if (!(per > 0.0) || !std::isfinite(per)) per = 1.0;
    auto index = [per](float single) {
        // The limit as it is written (0.01, not the Single nearest it).
        const double limit = Val(CStr(single));
        if (per == 1.0) return limit;
        const double l = limit / per, whole = std::round(l);
        // A quotient within a millionth part of a whole number counts as whole, so rounding in the
        // division does not lose the last index. Otherwise it is cut towards zero: 1000 / 0.3
        // gives 3333, and 3333 x 0.3 = 999.9 keeps within 1000.
        return std::fabs(l - whole) <= 1e-6 * std::fabs(l) ? whole : std::trunc(l);
    };
    return {index(page.least), index(page.most),
            kind == PageNumber::Width || kind == PageNumber::Range};
}

}  // namespace

std::optional<double> usablePageBoxNumber(PageNumber kind, const QString& text, double per) {
    if (!numberRefusal(boxTakes(kind, per), text, QString()).isEmpty()) return std::nullopt;
    // Blank text gets here only if numberRefusal let it pass.
    return text.trimmed().isEmpty() ? 0.0 : readTypedNumber(text).value;
}

std::optional<double> pageBoxNumber(PageNumber kind, const QString& text, const QString& box,
                                    const QString& title, double per) {
    const QString refusal = numberRefusal(boxTakes(kind, per), text, box);
    if (refusal.isEmpty()) return usablePageBoxNumber(kind, text, per);
    MsgBox(refusal, vbExclamation, title);
    return std::nullopt;
}

std::function<void(const QString&)> pagePasteRefuser(PageNumber kind, const QString& box,
                                                     const QString& title) {
    // Captured by value, as the callback outlives this call's arguments.
    return [kind, box, title](const QString& pasted) {
        MsgBox(pasteRefusal(boxTakes(kind, 1.0), pasted, box), vbExclamation, title);
    };
}

double pageBoxValue(PageNumber kind, const QString& text, double inForce) {
    // An accepted blank box gives 0, not inForce.
    return usablePageBoxNumber(kind, text).value_or(inForce);
}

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
