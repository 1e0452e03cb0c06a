/*
 * Shows a set of rows as a list with columns, fonts and colours, and keeps the shown items in step
 * with those rows. AddItem, RemoveItem and Clear change the rows alone; the listener set in
 * listenToRows then changes the items to match. For each row, showRow has render read the format
 * codes and puts the result on an item, whose text the delegate splits at its tabs and draws.
 * Painting, measuring and headings all take a column's place from columnOffset, which reads
 * shownStops_; widenFor and refitStops recompute those stops as texts come and go.
 */
#include "platform/SBList.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>

#include "platform/Events.h"
#include "platform/NameBytes.h"
#include "platform/Palette.h"

namespace platform {

namespace {
// The list's own colour codes: 0 black, 1 blue, 2 red; other digits are palette entries.
QColor listColour(int code) {
    // Only code 2 leaves the palette's own numbering: it takes entry 4, so "\2" and "\4" give the
    // same colour here and no digit reaches entry 2.
    switch (code) {
        case 0:
            return paletteColour(0);
        case 1:
            return paletteColour(1);
        case 2:
            return paletteColour(4);
        default:
            return paletteColour(code);
    }
}

// Draws tab-separated segments in columns, and gives the view the width it draws, so that the
// horizontal scroll bar covers exactly the text that shows (the blanks that pad a database's
// descriptions show nothing and take no scrolling).
class ColumnDelegate : public QStyledItemDelegate {
  public:
    explicit ColumnDelegate(SBList* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws the background, selection and picture from an option without text; with
        // the text left in, it would also paint the whole line unsplit beneath the columns.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const int column = columnWidth(opt);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen((opt.state & QStyle::State_Selected)
                            ? opt.palette.color(QPalette::HighlightedText)
                            : index.data(Qt::ForegroundRole).value<QBrush>().color());
        const QStringList parts = text.split('\t');
        for (int i = 0; i < parts.size(); ++i) {
            // Only the left edge moves, so a part wider than its column runs on into the next one
            // instead of being cut, up to the row's right edge.
            QRect r = opt.rect.adjusted(list_->columnOffset(i, column), 0, 0, 0);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
        }
        painter->restore();
    }

    // The width is the furthest right end of any part that shows something, not the sum of the
    // parts: a long text in column 0 can reach beyond a short one in column 1.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QFontMetrics metrics(opt.font);
        const int column = columnWidth(opt);
        const QStringList parts = opt.text.split('\t');
        int width = 0;
        for (int i = 0; i < parts.size(); ++i) {
            QString shown = parts[i];
            while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
            if (!shown.isEmpty())
                width = std::max(width,
                                 list_->columnOffset(i, column) + metrics.horizontalAdvance(shown));
        }
        opt.text.clear();
        const QSize base = QStyledItemDelegate::sizeHint(opt, index);
        // The offsets already hold TextLeft on the left, so adding it here leaves the same margin
        // on the right. Only the height is taken from the base hint.
        return {width + SBList::TextLeft, std::max(base.height(), metrics.height())};
    }

  private:
    int columnWidth(const QStyleOptionViewItem& opt) const {
        // With an average character of 6 pixels, position 80 gives 6 * 80 / 8 = 60 pixels;
        // position 0 counts as 1, gives 0 after the division and is raised to 8. columnLeft uses
        // the same formula for headings, so the two must change together.
        return std::max(
            8, opt.fontMetrics.averageCharWidth() * std::max(list_->columnPosition(), 1) / 8);
    }

  private:
    SBList* list_;
};

// The list's scroll bars draw their thumb darker than the track, as the operator knows them:
// the desktop style paints the thumb lighter than its track, so that the track's remainder reads
// as the thumb and the bar seems to point the wrong way (thumb at the bottom while the list shows
// its top).
class ListScrollBarStyle : public QProxyStyle {
  public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The base style draws the bar from a copy without the slider; the original option is
        // still needed below to find where the thumb lies.
        QStyleOptionSlider rest(*bar);
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
        if (thumb.isEmpty() || bar->maximum == bar->minimum) return;
        QColor fill = thumbColour;
        const bool onThumb = bar->activeSubControls & SC_ScrollBarSlider;
        if (!(bar->state & State_Enabled))
            fill = QColor(205, 205, 205);
        else if (onThumb && (bar->state & State_Sunken))
            fill = fill.darker(135);
        else if (onThumb && (bar->state & State_MouseOver))
            fill = fill.darker(115);
        painter->save();
        painter->setPen(fill.darker(130));
        painter->setBrush(fill);
        // An outlined rectangle covers one pixel more than its width and height, so this leaves
        // one pixel free on every side: a thumb over pixels 0 to 9 is painted from 1 to 8.
        painter->drawRect(thumb.adjusted(1, 1, -2, -2));
        painter->restore();
    }
    static inline const QColor thumbColour{150, 150, 150};
};

// A widget does not take ownership of the style it is given, so the one object can serve both bars
// of every list and no list deletes it.
QStyle* listScrollBarStyle() {
    // One style for every list, alive as long as the program; the application's style stays
    // its base.
    static ListScrollBarStyle* style = new ListScrollBarStyle;
    return style;
}
}  // namespace

SBList::SBList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ColumnDelegate(this));
    verticalScrollBar()->setStyle(listScrollBarStyle());
    horizontalScrollBar()->setStyle(listScrollBarStyle());
    // The handler is looked up at each click, so onClick may be set or replaced at any time after
    // construction.
    onEvent(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (onClick) onClick();
    });
    onEvent(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (onDblClick) onDblClick();
    });
    listenToRows();
}

SBList::~SBList() {
    // The listener holds this list's address, so it must go before the list does. Bound rows
    // therefore have to outlive the list, or be replaced through bindRows first.
    rows_->stopListening(listenerId_);
}

void SBList::bindRows(ListRows& rows) {
    // The listener's number belongs to the old rows, so it is given back before rows_ changes.
    rows_->stopListening(listenerId_);
    rows_ = &rows;
    // This is QListWidget's clear, which drops the shown items only; Clear with a capital would
    // empty the newly bound rows.
    clear();
    for (int i = 0; i < rows_->count(); ++i) showRow(i);
    listenToRows();
}

void SBList::listenToRows() {
    listenerId_ = rows_->listen([this](ListRows::Change change, int index) {
        switch (change) {
            case ListRows::Change::Added:
                showRow(index);
                break;
            case ListRows::Change::Removed:
                // takeItem hands the item over to the caller, so it has to be deleted here. The
                // row may have held a column's widest text, hence the refit.
                delete takeItem(index);
                refitStops();
                break;
            case ListRows::Change::Cleared:
                clear();
                refitStops();
                break;
        }
    });
}

void SBList::showRow(int index) {
    const ListRow& row = rows_->at(index);
    Rendered r = render(row.display);
    auto* item = new QListWidgetItem(r.shown);
    QFont f = font();
    f.setBold(r.bold);
    f.setItalic(r.italic);
    item->setFont(f);
    item->setForeground(r.colour < 0 ? foreColour_ : codeColour(r.colour));
    // An icon size that was never set is invalid, with sides of -1, so the first picture sets it
    // and later ones only enlarge it: 16 by 10 followed by 12 by 20 gives 16 by 20.
    if (!row.picture.isNull()) {
        item->setIcon(QIcon(QPixmap::fromImage(row.picture)));
        // Every row keeps room for the largest picture, so the columns stay in line.
        if (iconSize().width() < row.picture.width() || iconSize().height() < row.picture.height())
            setIconSize(iconSize().expandedTo(row.picture.size()));
        if (!pictureSpace_) setPictureSpace(true);
    }
    insertItem(index, item);
    // A new row can only push columns further right, so measuring it alone is enough; a removal
    // needs refitStops to measure all of them.
    if (stopsHoldText_) widenFor(columnTextWidths(index));
}

std::vector<int> SBList::columnTextWidths(int index) const {
    const QListWidgetItem* shown = item(index);
    // The item's own font counts because a bold line is wider than the list's regular font would
    // tell.
    const QFontMetrics metrics(shown ? shown->font() : font());
    const QStringList parts =
        (shown ? shown->text() : render(rows_->at(index).display).shown).split('\t');
    std::vector<int> widths(columnStops_.size(), 0);
    for (size_t c = 0; c < widths.size() && int(c) < parts.size(); ++c) {
        QString text = parts[int(c)];
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        widths[c] = metrics.horizontalAdvance(text);
    }
    return widths;
}

void SBList::widenFor(const std::vector<int>& widths) {
    bool wider = false;
    for (size_t c = 0; c < widths.size() && c < widestText_.size(); ++c)
        if (widths[c] > widestText_[c]) {
            widestText_[c] = widths[c];
            wider = true;
        }
    if (!wider) return;
    // A column starts no earlier than a blank beyond the widest text of the one before it.
    const int gap = fontMetrics().horizontalAdvance(' ');
    // The work starts from the stops as set, not as shown, so a column moves no further than the
    // texts require.
    std::vector<int> stops = columnStops_;
    // A moved stop pushes those after it only when needed: with stops 50 and 100, widest texts 60
    // and 30 and a gap of 4, the first becomes 64 and the second stays at 100, as 64 + 30 + 4 is
    // 98.
    for (size_t c = 0; c < stops.size(); ++c) {
        const int start = c == 0 ? 0 : stops[c - 1];
        stops[c] = std::max(stops[c], start + widestText_[c] + gap);
    }
    if (stops == shownStops_) return;
    shownStops_ = std::move(stops);
    doItemsLayout();
    viewport()->update();
    Q_EMIT columnsChanged();
}

// Starts again from the set stops and measures every shown row, since the widest texts kept so far
// can only grow.
void SBList::refitStops() {
    const bool moved = shownStops_ != columnStops_;
    widestText_.assign(columnStops_.size(), 0);
    shownStops_ = columnStops_;
    if (stopsHoldText_)
        for (int i = 0; i < count(); ++i) widenFor(columnTextWidths(i));
    // widenFor reports only stops that end up away from the set ones, so a return to exactly the
    // set stops has to be reported here.
    if (moved && shownStops_ == columnStops_) {
        doItemsLayout();
        viewport()->update();
        Q_EMIT columnsChanged();
    }
}

QString SBList::literal(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// Reads the codes in one pass. "\B\2AB\tC\1" gives the text AB, tab, C, in bold with colour 2: the
// last code stands past the first column, so it is taken out but changes nothing. Within the first
// column the last code of a kind wins, so "\Bab\b" shows regular.
SBList::Rendered SBList::render(const QString& display) {
    Rendered r;
    bool pastFirstColumn = false;
    // The text since the last column break, shown readably once whole (a name's kept bytes are
    // one character each, a pair of surrogates one character).
    qsizetype segment = 0;
    const auto endSegment = [&r, &segment] {
        r.shown += readableName(r.text.mid(segment));
        segment = r.text.size();
    };
    for (int i = 0; i < display.size(); ++i) {
        QChar c = display[i];
        // A backslash that ends the line has no code after it and stays as text.
        if (c == '\\' && i + 1 < display.size()) {
            QChar code = display[i + 1];
            bool handled = true;
            if (code == '\\') {
                r.text += code;
            } else if (code == 'B') {
                if (!pastFirstColumn) r.bold = true;
            } else if (code == 'b') {
                if (!pastFirstColumn) r.bold = false;
            } else if (code == 'I') {
                if (!pastFirstColumn) r.italic = true;
            } else if (code == 'i') {
                if (!pastFirstColumn) r.italic = false;
            } else if (code == 't') {
                endSegment();
                r.text += '\t';
                r.shown += '\t';
                // The next segment starts after the tab, so readableName never sees the column
                // break and cannot turn it into a sign.
                segment = r.text.size();
                pastFirstColumn = true;
            } else if (code.isDigit()) {
                if (!pastFirstColumn) r.colour = code.digitValue();
            } else {
                // An unknown code is kept whole: the backslash is added below and the next
                // character is read as ordinary text on the following turn.
                handled = false;
            }
            if (handled) {
                ++i;
                continue;
            }
        }
        r.text += c;
    }
    endSegment();
    return r;
}

void SBList::Clear() {
    rows_->clear();
}

int SBList::AddItem(const QString& display, const QString& secondValue, int key,
                    const QImage& picture) {
    return rows_->add(ListRow{display, secondValue, key, picture});
}

void SBList::RemoveItem(int index) {
    rows_->remove(index);
}

QString SBList::PlainText(int index) const {
    return index >= 0 && index < ListCount() ? render(rows_->at(index).display).text : QString();
}

// This and the three readers below pass the index on without a range check, unlike PlainText, so
// callers keep it from 0 to ListCount() - 1.
QString SBList::DisplayText(int index) const {
    return rows_->at(index).display;
}

QString SBList::SecondValue(int index) const {
    return rows_->at(index).second;
}

int SBList::ItemData(int index) const {
    return rows_->at(index).key;
}

QImage SBList::Picture(int index) const {
    return rows_->at(index).picture;
}

// The colour is kept on the shown item and not in the row, so it is lost when bindRows makes the
// items anew.
void SBList::setItemBackColor(int index, const QColor& colour) {
    if (QListWidgetItem* it = item(index))
        it->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
}

// Asks for the selection rather than the current row, as a row can be current without being
// selected.
int SBList::ListIndex() const {
    auto sel = selectedItems();
    return sel.isEmpty() ? -1 : row(sel.first());
}

void SBList::setListIndex(int index) {
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
        item(index)->setSelected(true);
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
    // Click is raised even when the position is the one already selected, so a handler that sets
    // the position itself must guard against calling itself without end.
    if (onClick && !codeSelectionQuiet_) onClick();
}

void SBList::setColumnPosition(int position) {
    columnPosition_ = position;
    viewport()->update();
}

void SBList::setColumnStops(std::vector<int> stops) {
    columnStops_ = std::move(stops);
    // shownStops_ still holds the old places here, so refitStops takes differing new stops as a
    // move and headings hear of it.
    refitStops();
    doItemsLayout();
    viewport()->update();
}

void SBList::setStopsHoldText(bool hold) {
    stopsHoldText_ = hold;
    refitStops();
}

void SBList::setPictureSpace(bool shown) {
    pictureSpace_ = shown;
    doItemsLayout();
    viewport()->update();
}

int SBList::columnOffset(int column, int regularWidth) const {
    int x = TextLeft;
    if (pictureSpace_) {
        // The picture as the style draws it before the text: its width and a margin either side.
        const int icon = iconSize().isValid()
                             ? iconSize().width()
                             : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        x += icon + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    }
    if (column <= 0) return x;
    const int stops = int(shownStops_.size());
    // With stops 50 and 120, a regular width of 40 and no picture space, column 2 starts at 2 +
    // 120 = 122 and column 3, past the last stop, at 2 + 120 + 40 = 162.
    if (column <= stops) return x + shownStops_[size_t(column - 1)];
    return x + (stops > 0 ? shownStops_.back() : 0) + (column - stops) * regularWidth;
}

int SBList::columnLeft(int column) const {
    const int regular =
        std::max(8, fontMetrics().averageCharWidth() * std::max(columnPosition_, 1) / 8);
    // Item positions count from the viewport, which lies inside the list's frame, so its left edge
    // is added to give the list's own coordinates.
    return viewport()->geometry().left() + columnOffset(column, regular);
}

void SBList::setForeColour(const QColor& colour) {
    foreColour_ = colour;
    // The items keep only the finished colour, so each row is rendered again to learn whether it
    // carries a code; rows added later take the new colour in showRow.
    for (int i = 0; i < count() && i < ListCount(); ++i)
        if (render(rows_->at(i).display).colour < 0) item(i)->setForeground(colour);
}

void SBList::setCodeColour(int code, const QColor& colour) {
    codeColours_[code] = colour;
    for (int i = 0; i < count() && i < ListCount(); ++i)
        if (render(rows_->at(i).display).colour == code) item(i)->setForeground(colour);
}

QColor SBList::codeColour(int code) const {
    const auto own = codeColours_.find(code);
    return own != codeColours_.end() ? own->second : listColour(code);
}

}  // namespace platform
