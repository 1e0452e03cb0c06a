// The details panel filling line by line: a line costs the same however many stand above it, and
// the window it stands in stays alive while it fills.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/DetailsPanel.h"
#include "platform/PictureBox.h"
#include "support/TarvikTest.h"

using platform::PictureBox;

namespace {

class DetailsPanelTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        picport = new PictureBox(&window);
        picport->resize(400, 300);
        filedet = new PictureBox(picport);
        filedet->setFontName("Courier New");
        filedet->resize(400, 300);
        filedetscroll = new QScrollBar(Qt::Vertical, &window);
        resetfiledetails(panel());
    }
    DetailsPanel panel() const { return {picport, filedet, filedetscroll}; }

    QWidget window;
    PictureBox* picport = nullptr;
    PictureBox* filedet = nullptr;
    QScrollBar* filedetscroll = nullptr;
};

}  // namespace

// The equipment window's listing of a tool of two modes with twenty calibrated sensors each runs
// to some 1,600 lines. The panel's picture is made again only now and then as it grows, never for
// each line, and holds every line where it was printed.
TEST_F(DetailsPanelTest, ThePictureIsNotMadeAgainForEveryLine) {
    int madeAgain = 0;
    const uchar* pixels = filedet->hdc().image().constBits();
    for (int i = 1; i <= 2000; ++i) {
        printfiledetail(panel(), "Line " + QString::number(i), i % 2 ? "B" : "N", 8, "BLK");
        const uchar* now = filedet->hdc().image().constBits();
        if (now != pixels) ++madeAgain;
        pixels = now;
    }
    EXPECT_LE(madeAgain, 30);
    const int lineHeight = int(filedet->TextHeight("Line"));
    EXPECT_EQ(filedet->height(), 2000 * lineHeight);
    EXPECT_EQ(filedetscroll->maximum(), filedet->height() - 300);
    const QImage picture = filedet->Image();
    ASSERT_EQ(picture.height(), filedet->height());
    const auto inked = [&](int top) {
        for (int y = top; y < top + lineHeight; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != picture.pixel(picture.width() - 1, 0)) return true;
        return false;
    };
    for (int line : {0, 999, 1999}) EXPECT_TRUE(inked(line * lineHeight)) << line;

    // Emptied, the panel shows no more than its viewport; the room it took stays for the next
    // listing, whose lines then go onto memory already written rather than fresh.
    resetfiledetails(panel());
    EXPECT_EQ(filedet->height(), 300);
    EXPECT_EQ(filedet->Image().height(), 300);
    EXPECT_EQ(filedetscroll->isEnabled(), false);
}

// What the panel shows is the same however it came to hold it: grown a line at a time, after a
// longer listing of other lines (its leftovers lie in the room below), or printed onto a panel
// tall enough from the start.
TEST_F(DetailsPanelTest, AListingShowsAlikeHoweverThePanelGrew) {
    const auto list = [&](int lines, const QString& word) {
        resetfiledetails(panel());
        for (int i = 0; i < lines; ++i)
            printfiledetail(panel(), word + " " + QString::number(i), i % 3 ? "N" : "B", 8,
                            i % 5 == 0 ? "RED" : "BLK");
    };
    list(400, "Sensor");
    const QImage grown = filedet->Image();

    list(700, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    list(400, "Sensor");
    const QImage refilled = filedet->Image();

    PictureBox tall(&window);
    tall.setFontName("Courier New");
    tall.resize(400, grown.height());
    for (int i = 0; i < 400; ++i) {
        tall.setFontBold(i % 3 == 0);
        tall.setFontSize(8);
        tall.setForeColor(platform::QBColor(i % 5 == 0 ? 12 : 0));
        tall.Print("Sensor " + QString::number(i));
    }
    const QImage once = tall.Image();

    ASSERT_GT(grown.height(), 300);
    EXPECT_EQ(grown, once);
    EXPECT_EQ(refilled, once);
}

// While the panel fills it yields, so that the window shows the lines coming and its buttons
// answer, but no more than once in a frame of the screen: each yield repaints the panel.
TEST_F(DetailsPanelTest, ItYieldsAsItFillsAtMostOnceAFrame) {
    platform::VirtualClock& time = clock();
    time.setYieldCostMs(1);
    const qint64 start = time.elapsedMs();
    const int lines = 120;
    for (int i = 0; i < lines; ++i) {
        time.advance(5);
        printfiledetail(panel(), "Line", "", 8, "BLK");
    }
    // Each yield costs a millisecond of the test's time.
    const qint64 yields = time.elapsedMs() - start - 5 * lines;
    EXPECT_GE(yields, 20);
    EXPECT_LE(yields, 35);
}
