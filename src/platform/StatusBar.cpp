#include "platform/StatusBar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <vector>

#include "platform/ErrorTrap.h"

namespace platform {

StatusBar::StatusBar(int panels, std::function<QPixmap(const QString& name)> picture,
                     QWidget* parent)
    : QFrame(parent), lookup_(std::move(picture)) {
    // The small type of a status bar, so that a box's port, a winch and a tool fit side by side
    // on an 800-pixel screen.
    setFont(QFont("Arial", 8));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int i = 0; i < panels; ++i) {
        Panel p;
        p.box = new QFrame(this);
        p.box->setFrameShape(QFrame::Panel);
        p.box->setFrameShadow(QFrame::Sunken);
        auto* inner = new QHBoxLayout(p.box);
        inner->setContentsMargins(3, 0, 3, 0);
        inner->setSpacing(3);
        p.icon = new QLabel(p.box);
        p.icon->setObjectName(QString("panel%1picture").arg(i + 1));
        p.text = new QLabel(p.box);
        p.text->setObjectName(QString("panel%1text").arg(i + 1));
        inner->addWidget(p.icon);
        inner->addWidget(p.text, 1);
        row->addWidget(p.box, 1);
        panels_.push_back(p);
    }
}

StatusBar::Panel& StatusBar::panel(int index) {
    if (index < 1 || index > int(panels_.size())) raiseFault(errSubscript);
    return panels_[index - 1];
}

const StatusBar::Panel& StatusBar::panel(int index) const {
    if (index < 1 || index > int(panels_.size())) raiseFault(errSubscript);
    return panels_[index - 1];
}

QString StatusBar::panelText(int index) const {
    return panel(index).full;
}

void StatusBar::setPanelText(int index, const QString& text) {
    Panel& p = panel(index);
    p.full = text;
    p.text->setText(text);
    fitPanels();
}

QString StatusBar::panelPicture(int index) const {
    return panel(index).picture;
}

void StatusBar::setPanelPicture(int index, const QString& name) {
    Panel& p = panel(index);
    p.picture = name;
    p.icon->setPixmap(name.isEmpty() || !lookup_ ? QPixmap() : lookup_(name));
    p.icon->setVisible(!name.isEmpty());
    fitPanels();
}

QPixmap StatusBar::panelPixmap(int index) const {
    return panel(index).icon->pixmap();
}

void StatusBar::setPanelGivesWayFirst(int index) {
    (void)panel(index);
    givesWayFirst_ = index;
    fitPanels();
}

void StatusBar::setPanelWidths(int width) {
    fairWidth_ = width;
    fitPanels();
}

int StatusBar::panelWidth(int index) const {
    return panel(index).box->width();
}

namespace {
// A panel's text with its runs of blanks (the columns of a list entry) closed up to one blank,
// for when the bar is short of room; blanks at its end show nothing either way.
QString compacted(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') || !out.endsWith(QLatin1Char(' '))) out += c;
    return out;
}

// `text` shortened to `width` pixels: its first and last words (a tool's code and serial number)
// stay whole while they fit, and the words between them are cut at their end.
QString shortened(const QString& text, const QFontMetrics& fm, int width) {
    const QString t = text.trimmed();
    const int firstEnd = t.indexOf(QLatin1Char(' '));
    const int lastStart = t.lastIndexOf(QLatin1Char(' '));
    if (firstEnd > 0 && lastStart > firstEnd) {
        const QString head = t.left(firstEnd + 1);
        const QString tail = t.mid(lastStart);
        const int room = width - fm.horizontalAdvance(head) - fm.horizontalAdvance(tail);
        const QString middle = t.mid(firstEnd + 1, lastStart - firstEnd - 1);
        if (room >= fm.horizontalAdvance(QChar(0x2026))) {
            const QString cut = fm.elidedText(middle, Qt::ElideRight, room);
            return head + (cut.isEmpty() ? QString(QChar(0x2026)) : cut) + tail;
        }
    }
    return fm.elidedText(t, Qt::ElideMiddle, width);
}
}  // namespace

int StatusBar::neededWidth(int index) const {
    return neededWidth(panel(index), panel(index).full);
}

int StatusBar::neededWidth(const Panel& p, const QString& text) const {
    const QMargins inner = p.box->layout()->contentsMargins();
    int need = inner.left() + inner.right() + 2 * p.box->frameWidth();
    // Blanks after the text show nothing.
    QString shown = text;
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    need += p.text->fontMetrics().horizontalAdvance(shown) + 2 * p.text->margin() + 2;
    if (!p.picture.isEmpty()) need += p.icon->sizeHint().width() + p.box->layout()->spacing();
    return need;
}

void StatusBar::setSteady(bool steady) {
    steady_ = steady;
    steadyNeed_.assign(panels_.size(), 0);
    steadyCompactNeed_.assign(panels_.size(), 0);
    fitPanels();
}

void StatusBar::fitPanels() {
    if (fairWidth_ <= 0 || panels_.empty()) return;
    const int n = int(panels_.size());
    const int total = fairWidth_ * n;
    std::vector<int> need(panels_.size());
    std::vector<QString> text(panels_.size());
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        text[size_t(i)] = panels_[size_t(i)].full;
        sum += need[size_t(i)] = neededWidth(i + 1);
    }
    // Steady panels keep the widest they have needed, as far as the bar holds it.
    auto keepSteady = [&](std::vector<int>& widest) {
        if (!steady_) return;
        widest.resize(panels_.size(), 0);
        sum = 0;
        for (size_t i = 0; i < panels_.size(); ++i) {
            need[i] = widest[i] = std::max(need[i], widest[i]);
            sum += need[i];
        }
    };
    keepSteady(steadyNeed_);
    if (sum > total) {
        // Short of room: the texts close up their runs of blanks first.
        sum = 0;
        for (int i = 0; i < n; ++i) {
            text[size_t(i)] = compacted(panels_[size_t(i)].full);
            sum += need[size_t(i)] = neededWidth(panels_[size_t(i)], text[size_t(i)]);
        }
        // Closed-up texts keep a widest of their own.
        keepSteady(steadyCompactNeed_);
    }

    std::vector<int> width(panels_.size());
    const int yielding = givesWayFirst_ - 1;
    const int yieldingKeeps =
        yielding >= 0 && yielding < n ? total - (sum - need[size_t(yielding)]) : 0;
    if (sum <= total) {
        // Every text whole; what is left over is shared out evenly.
        const int spare = total - sum;
        for (int i = 0; i < n; ++i) width[size_t(i)] = need[size_t(i)] + spare / n;
        width[size_t(n - 1)] += spare % n;
    } else if (yieldingKeeps >= fairWidth_ / 2) {
        // The panel named to give way takes the whole shortfall while it keeps room enough to
        // show its ends; the others stay whole.
        for (int i = 0; i < n; ++i) width[size_t(i)] = need[size_t(i)];
        width[size_t(yielding)] = yieldingKeeps;
    } else {
        // Not all fit: panels that need no more than an even share keep what they need, and
        // the others share the rest (the longest texts are cut).
        std::vector<bool> capped(panels_.size(), false);
        int left = total;
        int open = n;
        for (bool changed = true; changed && open > 0;) {
            changed = false;
            const int share = left / open;
            for (int i = 0; i < n; ++i) {
                if (capped[size_t(i)] || need[size_t(i)] > share) continue;
                capped[size_t(i)] = true;
                width[size_t(i)] = need[size_t(i)];
                left -= need[size_t(i)];
                --open;
                changed = true;
            }
        }
        const int share = open > 0 ? left / open : 0;
        int last = -1;
        for (int i = 0; i < n; ++i) {
            if (capped[size_t(i)]) continue;
            width[size_t(i)] = share;
            last = i;
        }
        if (last >= 0) width[size_t(last)] += left - share * open;
    }
    for (int i = 0; i < n; ++i) {
        Panel& p = panels_[size_t(i)];
        p.box->setFixedWidth(width[size_t(i)]);
        const int shortBy = need[size_t(i)] - width[size_t(i)];
        const QString& t = text[size_t(i)];
        const QFontMetrics fm = p.text->fontMetrics();
        p.text->setText(
            shortBy <= 0 ? t
                         : shortened(t, fm, qMax(0, fm.horizontalAdvance(t.trimmed()) - shortBy)));
        p.box->layout()->activate();
    }
    layout()->activate();
}

}  // namespace platform
