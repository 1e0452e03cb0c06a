#pragma once
// What a user at a small screen meets in a shown window: controls that lie outside the screen or
// outside the control holding them (cut off), and captions or list rows that their control cuts
// short.

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include "platform/SBList.h"
#include "support/TarvikTest.h"

namespace windowfit {

inline QString nameOf(const QWidget* w) {
    QString name = w->objectName();
    if (!name.isEmpty()) return name;
    name = w->metaObject()->className();
    // An unnamed caption is known by its text.
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        name += " \"" + l->text().left(40) + "\"";
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        name += " \"" + b->text().left(40) + "\"";
    return name;
}

inline QString pathOf(const QWidget* w) {
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        parts.prepend(nameOf(p));
        if (p->isWindow()) break;
    }
    return parts.join('/');
}

// True when the widget shows on its window: it and every parent up to the window are shown.
inline bool shows(const QWidget* w) {
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

inline int textWidth(const QWidget* w, const QString& text) {
    int widest = 0;
    for (const QString& line : QString(text).remove('&').split('\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The captions that do not show whole.
inline void checkText(const QWidget* w, QStringList& out) {
    const QString where = pathOf(w);
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        const QString text = l->text();
        if (text.trimmed().isEmpty() || l->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(text))
            return;
        const QRect inner = l->contentsRect();
        if (l->wordWrap()) {
            if (l->heightForWidth(inner.width()) > l->height() + 1)
                out << where + ": \"" + text + "\" wraps below its label";
            return;
        }
        if (textWidth(l, text.trimmed()) > inner.width())
            out << where + ": \"" + text + "\" cut (" +
                       QString::number(textWidth(l, text.trimmed())) + " px in " +
                       QString::number(inner.width()) + ")";
        const int lines = int(text.count('\n')) + 1;
        if (lines * l->fontMetrics().height() > inner.height() + 2)
            out << where + ": \"" + text + "\" cut in height";
        return;
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().trimmed().isEmpty()) return;
        // The caption with the control's own margins, box or arrow.
        int need = 0;
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
            need = b->sizeHint().width();
        } else {
            need = textWidth(b, b->text().trimmed()) + 4;
            const auto* tool = qobject_cast<const QToolButton*>(b);
            const bool beside = !tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
            if (!b->icon().isNull() && beside) need += b->iconSize().width() + 4;
        }
        if (need > b->width())
            out << where + ": \"" + b->text() + "\" cut (" + QString::number(need) + " px in " +
                       QString::number(b->width()) + ")";
        return;
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().trimmed().isEmpty()) return;
        const int need = textWidth(g, g->title().trimmed()) + 12;
        if (need > g->width()) out << where + ": title \"" + g->title() + "\" cut";
        return;
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (e->text().isEmpty()) return;
        const int need = textWidth(e, e->text()) + 6;
        if (need > e->width())
            out << where + ": value \"" + e->text() + "\" cut (" + QString::number(need) +
                       " px in " + QString::number(e->width()) + ")";
        return;
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->isEditable() || c->currentText().isEmpty()) return;
        const int need = textWidth(c, c->currentText()) + 24;
        if (need > c->width()) out << where + ": choice \"" + c->currentText() + "\" cut";
        return;
    }
    if (const auto* t = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i)) continue;
            const int need = textWidth(t, t->tabText(i));
            if (need > t->tabRect(i).width()) out << where + ": tab \"" + t->tabText(i) + "\" cut";
            if (!t->rect().contains(t->tabRect(i)))
                out << where + ": tab \"" + t->tabText(i) + "\" outside its strip";
        }
    }
}

// The part of the widget its ancestors let show, in the window's coordinates.
inline QRect shownRect(const QWidget* w, const QWidget& window) {
    QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
        r &= QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
    return r;
}

// Where the widget paints: a label only where its text or picture stands, anything else whole.
inline QRect paintedRect(const QWidget* w, const QWidget& window) {
    QRect r = shownRect(w, window);
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->wordWrap()) return r;
    QRect inner = l->contentsRect();
    if (l->indent() > 0 && (l->alignment() & Qt::AlignLeft))
        inner.setLeft(inner.left() + l->indent());
    if (!l->pixmap().isNull())
        inner = l->style()->itemPixmapRect(inner, int(l->alignment()), l->pixmap());
    else if (!l->text().isEmpty())
        inner =
            l->style()->itemTextRect(l->fontMetrics(), inner, int(l->alignment()), true, l->text());
    return r & inner.translated(w->mapTo(&window, QPoint(0, 0)));
}

// True when `upper` is drawn over `lower`: at the nearest parent they share, the branch holding
// `upper` stands later in the stacking order.
inline bool stacksAbove(const QWidget* upper, const QWidget* lower) {
    QList<const QWidget*> chain;
    for (const QWidget* p = lower; p; p = p->parentWidget()) chain << p;
    const QWidget* branch = upper;
    for (const QWidget* p = upper->parentWidget(); p; branch = p, p = p->parentWidget()) {
        const int at = int(chain.indexOf(p));
        if (at <= 0) continue;
        const QObjectList& order = p->children();
        return order.indexOf(branch) > order.indexOf(chain[at - 1]);
    }
    return false;
}

// Controls whose caption or value the user reads or clicks.
inline bool isControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QListWidget*>(w);
}

// Scroll bars and inner widgets of lists, spins and scroll areas are their own business.
inline bool isInnerPart(const QWidget* w) {
    QWidget* parent = w->parentWidget();
    if (qobject_cast<QAbstractScrollArea*>(parent) || qobject_cast<QAbstractSpinBox*>(parent) ||
        qobject_cast<QComboBox*>(parent) || qobject_cast<QLineEdit*>(parent) ||
        qobject_cast<QTabBar*>(parent))
        return true;
    // A details panel's content is a picture scrolled within its viewport picture.
    if (parent && w->objectName() == "filedet" && parent->objectName() == "picport") return true;
    return parent && parent->parentWidget() &&
           qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
}

// Controls that another shown widget covers in part (a control covered whole is not shown): a
// caption over a lamp, a panel over its neighbour's buttons, the status bar over a panel's foot.
inline void checkCovered(QWidget& window, const QList<QWidget*>& shown, QStringList& out) {
    for (const QWidget* lower : shown) {
        // Panels stand over pictures by design (the log picture's panels over the splash).
        const auto* picture = qobject_cast<const QLabel*>(lower);
        if (!isControl(lower) || (picture && !picture->pixmap().isNull())) continue;
        const QRect mine = paintedRect(lower, window);
        const auto over = [&](const QWidget* upper) {
            return upper != lower && !upper->isAncestorOf(lower) && !lower->isAncestorOf(upper) &&
                   stacksAbove(upper, lower);
        };
        // A notice or panel standing over the whole control hides it on purpose.
        if (std::any_of(shown.begin(), shown.end(), [&](const QWidget* upper) {
                return over(upper) && paintedRect(upper, window).contains(mine);
            }))
            continue;
        for (const QWidget* upper : shown) {
            const QRect both = mine & paintedRect(upper, window);
            if (both.width() < 2 || both.height() < 2 || !over(upper)) continue;
            out << pathOf(lower) + ": covered by " + pathOf(upper) +
                       QString(" (%1 x %2 px)").arg(both.width()).arg(both.height());
            break;
        }
    }
}

// Rows of a shown list wider than the list shows them (each column at its stop, in the list's
// font).
inline void checkRows(QWidget& window, QStringList& out) {
    for (auto* list : window.findChildren<platform::SBList*>()) {
        // The file manager's list keeps each file's path after what it shows, out of sight.
        if (!shows(list) || list->window() != &window || list->objectName() == "filelist") continue;
        for (int i = 0; i < list->count(); ++i) {
            const int need = list->sizeHintForIndex(list->model()->index(i, 0)).width();
            if (need > list->viewport()->width())
                out << pathOf(list) + ": row \"" + list->PlainText(i) + "\" cut (" +
                           QString::number(need) + " px in " +
                           QString::number(list->viewport()->width()) + ")";
        }
    }
}

// Everything the window shows that the user cannot see whole: the window beyond the screen, a
// control beyond its window or beyond the control holding it, a caption or a list's row cut short.
inline QStringList problems(QWidget& window, const QRect& screen = QRect(0, 0, 1024, 768)) {
    QApplication::processEvents();
    QStringList out;
    const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
    // A window manager adds a border and a title bar of its own; the main window covers the
    // screen.
    const bool covers =
        window.isMaximized() || window.isFullScreen() || window.size() == screen.size();
    if (!covers && (window.width() + 8 > screen.width() || window.height() + 30 > screen.height()))
        out << nameOf(&window) + ": window " + QString::number(window.width()) + " x " +
                   QString::number(window.height()) + " is larger than the screen";
    else if (!covers && !screen.contains(frame))
        out << nameOf(&window) + ": window lies outside the screen";
    QList<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isVisible() && !shows(w) && w->window() == &window && !isInnerPart(w) &&
            (isControl(w) || qobject_cast<QGroupBox*>(w)))
            out << pathOf(w) + ": squeezed to nothing";
        if (!shows(w) || w->window() != &window || isInnerPart(w)) continue;
        shown << w;
        QWidget* parent = w->parentWidget();
        const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(inWindow)) {
            out << pathOf(w) + ": lies outside its window";
            continue;
        }
        if (!screen.contains(inWindow.translated(covers ? QPoint(0, 0) : frame.topLeft()))) {
            out << pathOf(w) + ": lies outside the screen " +
                       QString("(%1, %2, %3 x %4)")
                           .arg(inWindow.x())
                           .arg(inWindow.y())
                           .arg(inWindow.width())
                           .arg(inWindow.height());
            continue;
        }
        // A picture inside a picture is a view scrolled in its port.
        if (parent && parent != &window && !parent->rect().contains(w->geometry()) &&
            !(parent->inherits("platform::PictureBox") && w->inherits("platform::PictureBox")))
            out << pathOf(w) + ": cut off by " + nameOf(parent) +
                       QString(" (%1, %2, %3 x %4 in %5 x %6)")
                           .arg(w->x())
                           .arg(w->y())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(parent->width())
                           .arg(parent->height());
        checkText(w, out);
    }
    checkCovered(window, shown, out);
    checkRows(window, out);
    return out;
}

// The window's problems as it shows now, its picture saved under the build folder.
inline QStringList look(QWidget& window, const QString& picture) {
    const QStringList found = problems(window);
    window.grab().save(artefactFolder() + "/" + picture + ".png");
    return found;
}

// The same on every tab of the window's tab strips (the strips a tab shows too), each problem once.
inline QStringList lookOnEveryTab(QWidget& window, const QString& picture) {
    QStringList found = look(window, picture);
    auto add = [&](const QStringList& more) {
        for (const QString& p : more)
            if (!found.contains(p)) found << p;
    };
    const auto shownTabs = [&] {
        QList<QTabBar*> tabs;
        for (QTabBar* t : window.findChildren<QTabBar*>())
            if (t->isVisible()) tabs << t;
        return tabs;
    };
    for (QTabBar* outer : shownTabs()) {
        const int start = outer->currentIndex();
        for (int i = 0; i < outer->count(); ++i) {
            if (!outer->isTabVisible(i)) continue;
            outer->setCurrentIndex(i);
            QApplication::processEvents();
            add(look(window,
                     picture + QString("-%1-%2").arg(nameOf(outer->parentWidget())).arg(i)));
            for (QTabBar* inner : shownTabs()) {
                if (inner == outer || outer->parentWidget()->isAncestorOf(inner) == false) continue;
                for (int j = 0; j < inner->count(); ++j) {
                    if (!inner->isTabVisible(j)) continue;
                    inner->setCurrentIndex(j);
                    QApplication::processEvents();
                    add(look(window, picture + QString("-%1-%2-%3-%4")
                                                   .arg(nameOf(outer->parentWidget()))
                                                   .arg(i)
                                                   .arg(nameOf(inner->parentWidget()))
                                                   .arg(j)));
                }
            }
        }
        outer->setCurrentIndex(start);
    }
    return found;
}

inline QString listed(const QStringList& found) {
    return "\n  " + found.join("\n  ");
}

}  // namespace windowfit
