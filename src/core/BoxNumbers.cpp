/*
 * Judges the text of a number box against its limits and words the refusal when it does not fit.
 * The decision is made in numberRefusal, where an empty result means the text is taken; the
 * overloads by kind look up boxLimits and pass on to those by limits. Accepted text becomes a
 * value in usableBoxNumber, boxNumber adds a message box on refusal, and pasteRefusal puts pasted
 * text to the same test.
 */
#include "core/BoxNumbers.h"

#include <cmath>

#include "platform/Numbers.h"
#include "platform/TypedNumber.h"

namespace {

// A limit as the operator would type it: a whole number in full ("10000000", not "1E+07").
QString limitText(double limit) {
    // Below 1e15 a whole limit fits a qint64 exactly, so the cast loses nothing; a fraction such
    // as 99.75 goes to CStr.
    if (limit == std::trunc(limit) && std::fabs(limit) < 1e15)
        return QString::number(qint64(limit));
    return CStr(limit);
}

}  // namespace

QString boxRefusal(BoxNumber kind, const QString& text, const QString& box) {
    return numberRefusal(boxLimits(kind), text, box);
}

QString numberRefusal(const BoxLimits& l, const QString& text, const QString& box) {
    if (l.emptyIsZero && text.trimmed().isEmpty()) return QString();
    const TypedNumber typed = readTypedNumber(text);
    // A number beyond a Double's range has a reading of its own, so the value is compared only
    // when the reading is Number.
    const bool above = typed.reading == TypedNumber::AboveDouble ||
                       (typed.reading == TypedNumber::Number && typed.value > l.most);
    const bool below = typed.reading == TypedNumber::BelowDouble ||
                       (typed.reading == TypedNumber::Number && typed.value < l.least);
    if (above) {
        if (l.mostReason) {
            const QString reason = QLatin1String(l.mostReason);
            return QStringLiteral("Please enter a number of at most %1 for %2. %3.")
                .arg(limitText(l.most), box, reason.left(1).toUpper() + reason.mid(1));
        }
        return QStringLiteral("Please enter a number of at most %1 for %2.")
            .arg(limitText(l.most), box);
    }
    if (below)
        return QStringLiteral("Please enter a number of at least %1 for %2.")
            .arg(limitText(l.least), box);
    // A number that gets here is within the limits, so only the grain can refuse it: 0.3 on a
    // grain of 0.25 rounds to 0.25 and falls through.
    if (typed.reading == TypedNumber::Number && onGrain(typed.value, l.grain)) return QString();
    if (l.grain > 0)
        return QStringLiteral("Please enter a number from %1 to %2 in steps of %3 for %4.")
            .arg(limitText(l.least), limitText(l.most), limitText(l.grain), box);
    return QStringLiteral("Please enter a number from %1 to %2 for %3.")
        .arg(limitText(l.least), limitText(l.most), box);
}

bool onGrain(double value, double grain) {
    if (!(grain > 0)) return true;
    // As the Single the program keeps it in: 0.07 s is 7 hundredths, though neither the Double
    // nor the Single of 0.07 is exactly that.
    const float kept = float(value);
    // Without narrowing the product, the Double 7 * 0.01 would differ from the Single 0.07 and the
    // step would be refused.
    return float(std::nearbyint(double(kept) / grain) * grain) == kept;
}

QString pasteRefusal(const BoxLimits& limits, const QString& pasted, const QString& box) {
    const QString refusal = numberRefusal(limits, pasted, box);
    if (!refusal.isEmpty()) return refusal;
    // Clearing emptyIsZero on the copy keeps the empty text below from being taken as 0, which
    // would leave no message to show.
    BoxLimits any = limits;
    any.emptyIsZero = false;
    return numberRefusal(any, QString(), box);  // no number: what the box takes
}

std::function<void(const QString&)> pasteRefuser(BoxNumber kind, const QString& box,
                                                 const QString& title, int icon) {
    // Captured by value, so the function can outlive the caller's strings.
    return [kind, box, title, icon](const QString& pasted) {
        MsgBox(pasteRefusal(boxLimits(kind), pasted, box), vbOKOnly | icon, title);
    };
}

std::optional<double> usableBoxNumber(BoxNumber kind, const QString& text) {
    return usableBoxNumber(boxLimits(kind), text);
}

std::optional<double> usableBoxNumber(const BoxLimits& limits, const QString& text) {
    // The box goes unnamed because the message is dropped; only whether there is one counts.
    if (!numberRefusal(limits, text, QString()).isEmpty()) return std::nullopt;
    if (text.trimmed().isEmpty()) return 0.0;  // a box whose kind reads an empty text as 0
    return readTypedNumber(text).value;
}

std::optional<double> boxNumber(BoxNumber kind, const QString& text, const QString& box,
                                const QString& title, int icon) {
    return boxNumber(boxLimits(kind), text, box, title, icon);
}

std::optional<double> boxNumber(const BoxLimits& limits, const QString& text, const QString& box,
                                const QString& title, int icon) {
    const QString refusal = numberRefusal(limits, text, box);
    if (refusal.isEmpty()) return usableBoxNumber(limits, text);
    MsgBox(refusal, vbOKOnly | icon, title);
    return std::nullopt;
}
