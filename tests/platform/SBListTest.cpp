#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "platform/NameBytes.h"
#include "platform/SBList.h"
#include "support/TarvikTest.h"

using platform::SBList;

class SBListTest : public TarvikTest {};

TEST_F(SBListTest, EntriesKeepTheirTextsAndKeyWithoutFormatCodes) {
    SBList list;
    list.AddItem("\\B\\1K305\\tDeviation\\b", "1234", 3);
    list.AddItem("\\0K318\\tSonic", "77", 5);
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.PlainText(0), "K305\tDeviation");
    EXPECT_EQ(list.SecondValue(0), "1234");
    EXPECT_EQ(list.ItemData(1), 5);
    EXPECT_EQ(list.ListIndex(), -1);
    auto r = SBList::render("\\B\\2Bold red");
    EXPECT_TRUE(r.bold);
    EXPECT_EQ(r.colour, 2);
    EXPECT_EQ(r.text, "Bold red");
    // Codes after the text of the first column still set the line's look (event-log lines put
    // them after the time); codes in later columns do not.
    r = SBList::render("09:00:00  \\B\\2Port closed\\t\\b\\1x");
    EXPECT_TRUE(r.bold);
    EXPECT_EQ(r.colour, 2);
    EXPECT_EQ(r.text, "09:00:00  Port closed\tx");
}

TEST_F(SBListTest, LinesWithoutAColourCodeTakeTheListsColour) {
    SBList list;
    list.AddItem("\\BK101\\tNatural gamma");
    list.AddItem("\\0\\BK120\\tTemperature");
    list.setForeColour(QColor(0, 128, 0));
    list.AddItem("\\BK147\\tSP");
    EXPECT_EQ(list.item(0)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(list.item(1)->foreground().color(), QColor(0, 0, 0));  // its own black
    EXPECT_EQ(list.item(2)->foreground().color(), QColor(0, 128, 0));
}

TEST_F(SBListTest, SelectingFromCodeRaisesClick) {
    SBList list;
    list.AddItem("a");
    list.AddItem("b");
    int clicks = 0, seen = -2;
    list.onClick = [&] {
        ++clicks;
        seen = list.ListIndex();
    };
    list.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, 1);
    list.RemoveItem(0);
    EXPECT_EQ(list.PlainText(0), "b");
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(SBListTest, AListBoundToRowsShowsThemAndFollowsEveryChange) {
    platform::ListRows rows;
    rows.add({"\\B\\2first", "a", 7});
    {
        SBList list;
        list.bindRows(rows);
        ASSERT_EQ(list.count(), 1) << "rows there before binding are shown";
        EXPECT_EQ(list.item(0)->text(), "first");
        EXPECT_TRUE(list.item(0)->font().bold());

        rows.add({"second", "b", 8});
        list.AddItem("third", "c", 9);
        ASSERT_EQ(rows.count(), 3) << "the list's own additions go into the rows";
        EXPECT_EQ(rows.at(2).key, 9);
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.item(1)->text(), "second");

        rows.remove(0);
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text(), "second");
        EXPECT_EQ(list.SecondValue(1), "c");
        list.Clear();
        EXPECT_EQ(rows.count(), 0);
        EXPECT_EQ(list.count(), 0);
    }
    rows.add({"after the list went", "", 0});  // the list that went no longer listens
    EXPECT_EQ(rows.count(), 1);
}

namespace {
// Mean lightness of a rectangle of a picture.
double lightness(const QImage& picture, const QRect& r) {
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n)
            sum += QColor(picture.pixel(x, y)).lightness();
    return n ? sum / n : 0;
}

QRect thumbOf(QScrollBar& bar) {
    QStyleOptionSlider o;
    o.initFrom(&bar);
    o.orientation = bar.orientation();
    o.minimum = bar.minimum();
    o.maximum = bar.maximum();
    o.sliderPosition = bar.sliderPosition();
    o.sliderValue = bar.value();
    o.pageStep = bar.pageStep();
    o.singleStep = bar.singleStep();
    o.upsideDown = bar.invertedAppearance();
    o.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, &bar);
}

void clickAt(QWidget& w, QPoint at) {
    const QPointF local(at), global(w.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(&w, &release);
}
}  // namespace

TEST_F(SBListTest, TheScrollThumbStandsWhereTheListIsAndAClickBelowItPagesOn) {
    SBList list;
    list.resize(300, 200);
    for (int i = 0; i < 40; ++i) list.AddItem(QString("\\BK%1\\tTool").arg(100 + i));
    list.show();
    QApplication::processEvents();
    QScrollBar& bar = *list.verticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(bar.value(), 0);

    // At the top of the list the thumb is the darkest part of the bar, at its top: the track
    // below it must not read as the thumb.
    const QRect thumb = thumbOf(bar);
    const QImage top = bar.grab().toImage();
    top.save(artefactFolder() + "/list-scroll-top.png");
    const QRect below(thumb.left() + 2, thumb.bottom() + 4, thumb.width() - 4,
                      bar.height() - thumb.bottom() - 4 - bar.width() - 4);
    ASSERT_GT(below.height(), 20);
    EXPECT_LT(lightness(top, thumb.adjusted(2, 2, -2, -2)) + 40, lightness(top, below))
        << "the thumb is not darker than the track";

    // A click on the track below the thumb moves the list down one page, never to its top.
    clickAt(bar, below.center());
    EXPECT_EQ(bar.value(), bar.pageStep());
    EXPECT_GT(thumbOf(bar).top(), thumb.top());
}

TEST_F(SBListTest, TheHorizontalBarCoversTheTextThatShowsNotThePaddingBlanks) {
    struct Case {
        const char* what;
        QString entry;
        bool bar;
    };
    const QString padded = "\\BK101\\tNatural gamma" + QString(40, ' ');
    const QString wide = "\\BK102\\t" + QString(60, 'W');
    for (const Case& c : {Case{"padded", padded, false}, Case{"wide", wide, true}}) {
        SBList list;
        list.setColumnPosition(50);
        list.resize(300, 200);
        list.AddItem(c.entry);
        list.show();
        QApplication::processEvents();
        QScrollBar& bar = *list.horizontalScrollBar();
        EXPECT_EQ(bar.isVisible(), c.bar) << c.what;
        if (!c.bar) continue;
        // Scrolled to its end, the whole text is in the view: its last letter ends inside it.
        const QFontMetrics m(list.item(0)->font());
        const int textRight =
            2 + m.averageCharWidth() * 50 / 8 + m.horizontalAdvance(QString(60, 'W'));
        EXPECT_GE(bar.maximum() + list.viewport()->width(), textRight) << c.what;
        EXPECT_LE(bar.maximum() + list.viewport()->width(), textRight + 12) << c.what;
    }
}

TEST_F(SBListTest, AQuietListSelectsFromCodeWithoutClickButTheOperatorsClickStillCounts) {
    SBList list;
    list.setCodeSelectionQuiet(true);
    list.AddItem("a");
    list.AddItem("b");
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.setListIndex(1);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 0);
    list.setListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    list.show();
    const QRect r = list.visualItemRect(list.item(0));
    clickAt(*list.viewport(), r.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.ListIndex(), 0);
}

TEST_F(SBListTest, AnEntrysPictureIsKeptAndShownBeforeItsText) {
    SBList list;
    QImage sample(72, 14, QImage::Format_RGB32);
    sample.fill(Qt::white);
    for (int x = 0; x < 72; ++x) sample.setPixel(x, 7, qRgb(0, 0, 0));
    list.AddItem("Solid", QString(), 0, sample);
    list.AddItem("\\BDash");
    EXPECT_EQ(list.Picture(0), sample);
    EXPECT_TRUE(list.Picture(1).isNull());
    EXPECT_TRUE(list.Picture(7).isNull());
    EXPECT_FALSE(list.item(0)->icon().isNull());
    EXPECT_TRUE(list.item(1)->icon().isNull());
    EXPECT_GE(list.iconSize().width(), 72) << "the picture is not shrunk to the default icon size";
    // The text starts after the picture: a row with a picture is wider than the same text alone.
    EXPECT_GT(list.sizeHintForColumn(0), 72);
}

// A name put into a line through `literal` shows as it is, whatever it holds, and comes back as
// it was: "\4" in it is no colour, "\t" no column, a backslash a backslash; a newline or a tab in
// it shows as its symbol on the row's one line; bytes that are no UTF-8 show as characters. The
// codes around it keep working.
TEST_F(SBListTest, ANameShowsAsItIsOnOneLineAndComesBackAsItWas) {
    const QString latin = platform::nameText(QByteArray("BH1_K327_0") + char(0xE9));
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {"BH\\4_GAM_01", "BH\\4_GAM_01"},   {"BH\\B\\t\\2", "BH\\B\\t\\2"},
        {"BH1_GAM\n02", "BH1_GAM\u21b502"}, {"BH1\tGAM", "BH1\u2192GAM"},
        {"BH1_%1_%s", "BH1_%1_%s"},         {"C:\\\\Corvan\\", "C:\\\\Corvan\\"},
        {latin, "BH1_K327_0\u00e9"},
    };
    SBList list;
    list.setColumnStops({80});
    list.setStopsHoldText(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        list.Clear();
        list.AddItem("\\B" + SBList::literal(c.name) + "\\t\\2x");
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.PlainText(0), c.name + "\tx");
        EXPECT_EQ(list.item(0)->text(), c.shown + "\tx");
        EXPECT_TRUE(list.item(0)->font().bold());
        EXPECT_EQ(list.item(0)->foreground().color(), QColor(0, 0, 0)) << "no colour code read";
        const SBList::Rendered r = SBList::render("\\2" + SBList::literal(c.name));
        EXPECT_EQ(r.colour, 2);
        EXPECT_EQ(r.text, c.name);
        EXPECT_EQ(r.shown, c.shown);
    }
}
