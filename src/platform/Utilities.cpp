/*
 * Trims padded field text and screens typed keys; the two public key filters share one check and
 * differ only in whether it lets the point through.
 */
#include "platform/Utilities.h"

#include "platform/MsgBox.h"

namespace {

constexpr int keyBackspace = 8;
constexpr int keyMinus = 45;
constexpr int keyPoint = 46;

// Blanks only, as fixed-length fields are padded with them (tabs and line ends are text).
QString trimBlanks(const QString& text) {
    // Two blanks alone leave `first` at 2 and `last` at 1: length 0, an empty result.
    int first = 0;
    int last = int(text.size()) - 1;
    while (first <= last && text[first] == QLatin1Char(' ')) ++first;
    while (last >= first && text[last] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first + 1);
}

// Judges one key alone, not the text so far, so "-" passes at any position.
void filterKey(int& key, bool allowPoint) {
    const bool digit = key >= '0' && key <= '9';
    if (digit || key == keyBackspace || key == keyMinus || (allowPoint && key == keyPoint)) return;
    key = 0;
    Beep();
}

}  // namespace

QString stripnulls(const QString& text) {
    const QString trimmed = trimBlanks(text);
    int first = 0;
    int last = int(trimmed.size()) - 1;
    while (first <= last && trimmed[first] == QChar(0)) ++first;
    while (last >= first && trimmed[last] == QChar(0)) --last;
    return trimmed.mid(first, last - first + 1);
}

void integerkeyfilter(int& key) {
    filterKey(key, false);
}

void numerickeyfilter(int& key) {
    filterKey(key, true);
}
