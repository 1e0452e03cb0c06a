/*
 * Checks a picture control that is drawn on through a current position, a scale and a font. Each
 * test starts from the fixture's white picture of 300 x 200 pixels, draws in colours it can tell
 * apart, and looks for them in the pixels of Image(). Drawing and printing move the current
 * position, and Scale sets what the coordinates mean. The canvas from hdc() lies under the same
 * picture: it has the picture's font, and what is copied onto it shows in Image().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include "platform/PictureBox.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Rows of the picture that hold a pixel of `colour`, first and last (-1 when none).
std::pair<int, int> rowsWith(const QImage& image, COLORREF colour) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (fromQRgb(image.pixel(x, y)) == colour) {
                if (first < 0) first = y;
                last = y;
                // One hit settles the row; the scan goes on to the rows below, since last wants
                // the lowest.
                break;
            }
    return {first, last};
}

}  // namespace

class PictureBoxTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        pic.resize(300, 200);
        // Setting the back colour also clears the picture and homes the position, so each test
        // begins on plain white at 0, 0.
        pic.setBackColor(kWhite);
    }
    PictureBox pic;
};

TEST_F(PictureBoxTest, PrintWritesALineAndMovesToTheNextOne) {
    pic.setFontName("Arial");
    pic.setFontSize(8);
    pic.setForeColor(QBColor(12));
    pic.setCurrentX(20);
    pic.setCurrentY(10);
    const double lineHeight = pic.TextHeight("Hole");
    EXPECT_EQ(lineHeight, 12);  // 8 points at 96 dpi: an 11-pixel character height
    pic.Print("Hole");
    // The next line starts at 0, not at the 20 where this one began.
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.CurrentY(), 10 + lineHeight);
    auto [first, last] = rowsWith(pic.Image(), QBColor(12));
    // Had nothing been drawn, first would be -1 and fail here.
    EXPECT_GE(first, 10);
    EXPECT_LT(last, 10 + lineHeight);

    pic.setForeColor(QBColor(1));
    pic.Print("Depth");
    // The second colour singles out the second line, which must lie in rows 22 to 33.
    auto [first2, last2] = rowsWith(pic.Image(), QBColor(1));
    EXPECT_GE(first2, 10 + lineHeight);
    EXPECT_LT(last2, 10 + 2 * lineHeight);
    EXPECT_EQ(pic.CurrentY(), 10 + 2 * lineHeight);
}

TEST_F(PictureBoxTest, APrintLeftOpenIsCarriedOnByTheNextPrint) {
    // A procedure line whose end follows later ("1) Start with file  " then a marker and " "),
    // on a picture scaled to two pixels per unit.
    pic.Scale(0, 0, 150, 100);
    pic.setFontName("Arial");
    pic.setFontSize(8);
    pic.setCurrentX(10);
    pic.setCurrentY(5);
    const double lineHeight = pic.TextHeight("X");
    // Measured in scale units, like the position it is compared with below.
    const double opening = pic.TextWidth("1) Start with file  ");
    pic.setForeColor(QBColor(12));
    pic.Print("1) Start with file  ", false);
    EXPECT_EQ(pic.CurrentX(), 10 + opening);
    EXPECT_EQ(pic.CurrentY(), 5);
    pic.setForeColor(QBColor(1));
    pic.Print("End");
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.CurrentY(), 5 + lineHeight);
    // "End" stands on the same line, after the opening text.
    const QImage img = pic.Image();
    // Starts at the image width, so if "End" is missing the upper check below fails.
    int left = img.width();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (fromQRgb(img.pixel(x, y)) == QBColor(1)) left = std::min(left, x);
    EXPECT_GE(left, pic.pixelX(10 + opening));
    // A letter may begin slightly right of its origin, hence the few pixels of leeway.
    EXPECT_LT(left, pic.pixelX(10 + opening) + 3);
    auto [first, last] = rowsWith(img, QBColor(1));
    EXPECT_GE(first, pic.pixelY(5));
    EXPECT_LT(last, pic.pixelY(5 + lineHeight));
}

TEST_F(PictureBoxTest, FontSettingsChangeTheMeasuresAndTheSurfaceFont) {
    pic.setFontName("Courier New");
    pic.setFontBold(true);
    pic.setFontSize(30);
    // Courier New gives each letter the same width, so seven letters measure seven times one.
    EXPECT_EQ(pic.TextWidth("STANDBY"), 7 * pic.TextWidth("S"));
    // 30 points at 96 dpi are 30 * 96 / 72 = 40 pixels; the minus sign marks a character height,
    // not a cell height.
    EXPECT_EQ(pic.hdc().currentFont().lf.lfHeight, -40);
    EXPECT_EQ(pic.hdc().currentFont().lf.lfWeight, 700);
    // The surface measures in the picture's font, as the drawing routines expect.
    EXPECT_EQ(pic.hdc().GetTextExtentPoint32("STANDBY").cx, pic.TextWidth("STANDBY"));
    const double big = pic.TextHeight("X");
    pic.setFontSize(15);
    EXPECT_LT(pic.TextHeight("X"), big);
}

TEST_F(PictureBoxTest, ClsClearsToTheBackColourAndHomesThePosition) {
    // Runs from corner to corner, through or close to the pixels probed below, so a missing clear
    // would show.
    pic.Line(0, 0, 299, 199, RGB(0, 0, 0));
    pic.setCurrentY(50);
    pic.setBackColor(QBColor(9));  // a new back colour clears at once
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.CurrentY(), 0);
    const QImage img = pic.Image();
    for (QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199)})
        EXPECT_EQ(fromQRgb(img.pixel(p)), QBColor(9));
}

TEST_F(PictureBoxTest, FramesCopiedOntoItsSurfaceShowInThePicture) {
    EXPECT_EQ(pic.ScaleWidth(), 300);
    EXPECT_EQ(pic.ScaleHeight(), 200);
    Canvas& hdc = pic.hdc();
    // The frame is taller than the picture; just its upper 200 rows are filled and copied.
    auto frame = Canvas::CreateCompatible(hdc, int(pic.ScaleWidth()), 220);
    ASSERT_TRUE(frame);
    frame->FillRect(0, 0, 300, 200, CreateSolidBrush(QBColor(14)));
    hdc.BitBlt(0, 0, 300, 200, *frame, 0, 0, SRCCOPY);
    EXPECT_EQ(fromQRgb(pic.Image().pixel(299, 199)), QBColor(14));
}

TEST_F(PictureBoxTest, ResizingKeepsTheDrawingAndFillsNewAreaWithTheBackColour) {
    pic.Box(10, 10, 19, 19, QBColor(4), true);
    pic.resize(400, 250);
    EXPECT_EQ(pic.ScaleWidth(), 400);
    const QImage img = pic.Image();
    EXPECT_EQ(img.size(), QSize(400, 250));
    EXPECT_EQ(fromQRgb(img.pixel(10, 10)), QBColor(4));
    EXPECT_EQ(fromQRgb(img.pixel(19, 19)), QBColor(4));
    // The box covers both its corners, so 19 is its last pixel and 20 is white again.
    EXPECT_EQ(fromQRgb(img.pixel(20, 20)), kWhite);
    EXPECT_EQ(fromQRgb(img.pixel(350, 220)), kWhite);
}

// Room kept below the control: growing into it keeps what was drawn above and shows the back
// colour below, whatever was drawn past the edge meanwhile; the picture, saved or read, is the
// control's size; and the rows are not made again while the control grows within the room.
TEST_F(PictureBoxTest, GrowingIntoReservedRoomShowsTheBackColourBelow) {
    pic.Box(10, 10, 19, 19, QBColor(4), true);
    pic.reserveHeight(500);
    // constBits, because bits() could detach a shared image and so move the very rows whose
    // address is compared.
    const uchar* rows = pic.hdc().image().constBits();
    // Past the bottom edge, into the room: never shown.
    pic.Box(0, 250, 299, 260, QBColor(4), true);
    pic.resize(300, 400);
    EXPECT_EQ(pic.hdc().image().constBits(), rows);
    const QImage img = pic.Image();
    ASSERT_EQ(img.size(), QSize(300, 400));
    EXPECT_EQ(fromQRgb(img.pixel(15, 15)), QBColor(4));
    // The first row of the new area, a row inside the box drawn past the edge (250 to 260), and
    // the last row.
    for (int y : {200, 255, 399}) EXPECT_EQ(fromQRgb(img.pixel(150, y)), kWhite) << y;
    const QString path = QDir(root()).filePath("reserved.png");
    ASSERT_TRUE(pic.SavePicture(path));
    EXPECT_EQ(QImage(path).size(), QSize(300, 400));
    // Past the room the picture is made afresh, keeping what it holds.
    pic.resize(300, 600);
    EXPECT_EQ(fromQRgb(pic.Image().pixel(15, 15)), QBColor(4));
    EXPECT_EQ(fromQRgb(pic.Image().pixel(150, 599)), kWhite);
}

TEST_F(PictureBoxTest, AUserScaleMapsDrawingAndMeasuresOntoPixels) {
    // A page 150 by 100 millimetres on a 300 x 200 pixel picture: two pixels per unit.
    pic.Scale(0, 0, 150, 100);
    EXPECT_EQ(pic.ScaleWidth(), 150);
    pic.setDrawWidth(1);
    // In pixels this runs from 20 to 80 at row 40. The end point is left out: 79 is coloured and
    // 80 is not.
    pic.Line(10, 20, 40, 20, QBColor(0));
    const QImage img = pic.Image();
    EXPECT_EQ(fromQRgb(img.pixel(20, 40)), QBColor(0));
    EXPECT_EQ(fromQRgb(img.pixel(79, 40)), QBColor(0));
    EXPECT_EQ(fromQRgb(img.pixel(80, 40)), kWhite);
    EXPECT_EQ(pic.TextWidth("ABC"), pic.hdc().GetTextExtentPoint32("ABC").cx / 2.0);
    // Goes on from 40, 20, where the line above ended.
    pic.LineTo(40, 50);
    EXPECT_EQ(pic.CurrentY(), 50);
    // The centre falls on pixel 150, 100 and the radius is 20 pixels, so the ring crosses 170,
    // 100. The centre stays white because the circle is not filled.
    pic.Circle(75, 50, 10, QBColor(12));
    EXPECT_EQ(fromQRgb(pic.Image().pixel(170, 100)), QBColor(12));  // right of the centre
    EXPECT_EQ(fromQRgb(pic.Image().pixel(150, 100)), kWhite);
    pic.ScalePixels();
    EXPECT_EQ(pic.ScaleWidth(), 300);
}

TEST_F(PictureBoxTest, BoxAndPSetCoverTheirCornersAndPoints) {
    // Without the last argument just the outline is drawn, so the inside pixel 10, 8 stays white.
    pic.Box(5, 5, 15, 12, QBColor(2));
    const QImage img = pic.Image();
    EXPECT_EQ(fromQRgb(img.pixel(5, 5)), QBColor(2));
    EXPECT_EQ(fromQRgb(img.pixel(15, 12)), QBColor(2));
    EXPECT_EQ(fromQRgb(img.pixel(10, 8)), kWhite);
    EXPECT_EQ(fromQRgb(img.pixel(16, 12)), kWhite);
    pic.PSet(100, 100, QBColor(4));
    EXPECT_EQ(fromQRgb(pic.Image().pixel(100, 100)), QBColor(4));
    EXPECT_EQ(pic.CurrentX(), 100);
}

TEST_F(PictureBoxTest, SavesItsPictureAsPng) {
    pic.Box(0, 0, 9, 9, QBColor(13), true);
    const QString path = QDir(root()).filePath("picture.png");
    ASSERT_TRUE(pic.SavePicture(path));
    // PNG loses nothing, so the colours can be compared exactly after reading back.
    const QImage back(path);
    ASSERT_EQ(back.size(), QSize(300, 200));
    EXPECT_EQ(fromQRgb(back.pixel(9, 9)), QBColor(13));
    EXPECT_EQ(fromQRgb(back.pixel(10, 10)), kWhite);
}

TEST_F(PictureBoxTest, MouseHandlersGetTheButtonShiftAndPosition) {
    std::vector<std::tuple<QString, int, int, double, double>> seen;
    pic.MouseDown = [&](int b, int s, double x, double y) {
        seen.emplace_back("down", b, s, x, y);
    };
    pic.MouseMove = [&](int b, int s, double x, double y) {
        seen.emplace_back("move", b, s, x, y);
    };
    pic.MouseUp = [&](int b, int s, double x, double y) { seen.emplace_back("up", b, s, x, y); };
    // button is the one that caused the event, held those down during it. A move has no causing
    // button and a release may have none held, so the handler's button comes from held for the
    // move and from button for the release.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers mods) {
        QMouseEvent e(type, at, pic.mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(&pic, &e);
    };
    send(QEvent::MouseButtonPress, {40, 50}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, {42, 60}, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, {44, 70}, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
    ASSERT_EQ(seen.size(), 3u);
    // The casts make the tuple's types those of seen, whose button and shift are plain int.
    EXPECT_EQ(seen[0],
              std::make_tuple(QString("down"), int(vbLeftButton), int(vbShiftMask), 40.0, 50.0));
    EXPECT_EQ(seen[1], std::make_tuple(QString("move"), int(vbLeftButton), 0, 42.0, 60.0));
    EXPECT_EQ(seen[2],
              std::make_tuple(QString("up"), int(vbRightButton), int(vbCtrlMask), 44.0, 70.0));
}
