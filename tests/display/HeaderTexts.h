#pragma once
// The texts a track display wrote into the header strip of one column, read back from its drawing
// log with their boxes, and what is wrong with them as a log track's heading.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"

namespace header_texts {

struct HeaderText {
    QString text;
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside it
    int pixels = 0;                                // the type's height
    bool meets(const HeaderText& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The texts written on `surface` (any, when empty) with their top in the strip's rows 0 to 28
// and their left edge in the column from `left`, `width` wide.
inline std::vector<HeaderText> headerTexts(const platform::DrawingRecorder& r, int left, int width,
                                           const QString& surface = QString()) {
    std::vector<HeaderText> out;
    for (const platform::DrawCall& c : r.calls("TextOut")) {
        if ((!surface.isEmpty() && c.surface != surface) || c.text.isEmpty()) continue;
        if (c.args[1] < 0 || c.args[1] > 28 || c.args[0] < left || c.args[0] >= left + width)
            continue;
        platform::Canvas measure(0, 0);
        measure.SelectObject(c.font);
        const platform::SIZE size = measure.GetTextExtentPoint32(c.text);
        out.push_back({c.text, c.args[0], c.args[1], c.args[0] + size.cx, c.args[1] + size.cy,
                       std::abs(c.font.lf.lfHeight)});
    }
    return out;
}

// Whether `shown` shows the log named `whole`: whole, or cut to its beginning (with ".."), or to
// its beginning and its end with ".." between them.
inline bool showsName(const QString& shown, const QString& whole) {
    if (shown == whole) return true;
    const qsizetype cut = shown.indexOf(QLatin1String(".."));
    if (cut < 0) return false;
    return whole.startsWith(shown.left(cut).trimmed()) && whole.endsWith(shown.mid(cut + 2)) &&
           !shown.left(cut).trimmed().isEmpty() + !shown.mid(cut + 2).isEmpty() > 0;
}

// What is wrong with a log track's header (the column from `left`, `width` wide; its swatch in
// pixels 2 to 12 of the first rows) as one that shows the log's name, its units and its two
// scale values, each whole in a type `leastPixels` high at least, all within the column and the
// strip, none over another or the swatch. `name` receives the text shown for the name.
inline QStringList headingProblems(const std::vector<HeaderText>& texts, int left, int width,
                                   const QString& whole, const QStringList& rest, int leastPixels,
                                   QString& name) {
    QStringList problems;
    const auto where = [&](const HeaderText& t) {
        return "\"" + t.text + "\" at (" + QString::number(t.left) + ", " + QString::number(t.top) +
               ")";
    };
    name.clear();
    for (const HeaderText& t : texts)
        if (showsName(t.text, whole)) name = t.text;
    if (name.isEmpty()) problems << "no name of " + whole;
    for (const QString& r : rest)
        if (std::none_of(texts.begin(), texts.end(),
                         [&](const HeaderText& t) { return t.text == r; }))
            problems << "no " + r;
    const HeaderText swatch{QString(), left + 2, 2, left + 12, 12, 0};
    for (size_t k = 0; k < texts.size(); ++k) {
        const HeaderText& t = texts[k];
        if (t.pixels < leastPixels)
            problems << where(t) + " in a type of " + QString::number(t.pixels) + " pixels";
        if (t.left < left || t.right > left + width - 1 || t.bottom > 29)
            problems << where(t) + " past the column or the strip";
        if (t.meets(swatch)) problems << where(t) + " over the swatch";
        for (size_t j = k + 1; j < texts.size(); ++j)
            if (t.meets(texts[j])) problems << where(t) + " over " + where(texts[j]);
    }
    return problems;
}

}  // namespace header_texts
