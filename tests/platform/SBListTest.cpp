#include <gtest/gtest.h>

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
