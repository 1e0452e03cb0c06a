/*
 * Fits a list of names to a given width by breaking it after commas. The option button keeps the
 * unbroken caption and derives its shown text from it again when the caption, width, font or style
 * changes; its size hints and its height for a width go through the same breaking and measuring.
 * The label leaves the wrapping to Qt and only marks which blanks may not break.
 */
#include "platform/WrappingOption.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace platform {

namespace {
const QString kSeparator = QStringLiteral(", ");
}  // namespace

WrappingOption::WrappingOption(QWidget* parent) : QRadioButton(parent) {
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappingOption::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    showLines();
    updateGeometry();
}

void WrappingOption::setPreferredCharacters(int characters) {
    preferredCharacters_ = std::max(characters, 1);
    updateGeometry();
}

// Measured through the style, with `text` in place of what the button shows; line breaks in it add
// height, and an empty text gives the width of indicator, spacing and margins alone.
QSize WrappingOption::sizeFor(const QString& text) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text = text;
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text);
    const int w = textSize.width() +
                  style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, this) +
                  style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, this);
    const int h = std::max(textSize.height(),
                           style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &opt, this));
    return style()->sizeFromContents(QStyle::CT_RadioButton, &opt, QSize(w, h), this);
}

QString WrappingOption::linesFor(int width) const {
    const QStringList names = caption_.split(kSeparator);
    if (names.size() < 2) return caption_;
    const int room = width - sizeFor(QString()).width();
    const QFontMetrics fm = fontMetrics();
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A name keeps its separator's comma at the end of its line.
        const QString name = names[i] + (i + 1 < names.size() ? QStringLiteral(",") : QString());
        const QString longer = line.isEmpty() ? name : line + QLatin1Char(' ') + name;
        // With room for "A, B," the caption "A, B, C" gives the lines "A, B," and "C". The first
        // name of a line is not tested, so one wider than the room stands alone instead of leaving
        // an empty line before it.
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > room) {
            lines << line;
            line = name;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

int WrappingOption::heightForWidth(int width) const {
    return sizeFor(linesFor(width)).height();
}

QSize WrappingOption::sizeHint() const {
    return minimumSizeHint();
}

QSize WrappingOption::minimumSizeHint() const {
    // As wide as the caption, or as the letters asked for when it is longer, and never narrower
    // than its widest name: the window that holds it sizes its height by this width.
    const int whole = sizeFor(caption_).width();
    const int preferred =
        sizeFor(QString()).width() + fontMetrics().averageCharWidth() * preferredCharacters_;
    int widest = 0;
    for (const QString& name : caption_.split(kSeparator))
        widest = std::max(widest, sizeFor(name + QStringLiteral(",")).width());
    // With whole 900, preferred 400 and widest 450 the width is 450; with whole 300 and widest 120
    // it is 300.
    const int w = std::max(std::min(whole, preferred), widest);
    return {w, heightForWidth(w)};
}

// The size hints depend on `caption_`, not on the text set here, so setting it during a resize
// does not change them.
void WrappingOption::showLines() {
    const QString lines = linesFor(width());
    if (text() != lines) setText(lines);
}

void WrappingOption::resizeEvent(QResizeEvent* event) {
    QRadioButton::resizeEvent(event);
    showLines();
}

void WrappingOption::changeEvent(QEvent* event) {
    QRadioButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        showLines();
        updateGeometry();
    }
}

NamesLabel::NamesLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
}

void NamesLabel::setCaption(const QString& caption) {
    // A blank that follows no comma stands inside a name: it does not break.
    QString shown = caption;
    // In "Sensors : NEAR 1, FAR 2" only the blank after the comma stays breakable.
    for (qsizetype i = 1; i < shown.size(); ++i)
        if (shown[i] == QLatin1Char(' ') && shown[i - 1] != QLatin1Char(','))
            shown[i] = QChar(0x00A0);
    if (text() != shown) setText(shown);
}

}  // namespace platform
