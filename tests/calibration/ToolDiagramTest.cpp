// The tool diagram on a recording surface, and the help pictures paged on the tool layout page.

#include <QDir>
#include <QFile>
#include <QImage>

#include "calibration/ToolDiagram.h"
#include "calibration/ToolLayoutPage.h"
#include "equipment/EquipmentState.h"
#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"
#include "platform/Paths.h"
#include "support/LoggedLines.h"
#include "support/ShippedTool.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

// Holds a tool layout page and a recorder that keeps the drawing calls made on its picture. Tests
// of the drawing look calls up by operation, arguments or text; tests of the help pictures look at
// the pixels shown instead.
class ToolDiagramTest : public TarvikTest {
  protected:
    // The tool has to be in use before the page opens, as opening draws it. Clearing the recorder
    // just before that leaves only the calls of this one drawing.
    void draw(const char* code) {
        testing_support::useShippedTool(code);
        page.pictoolsensor->setRecorder(recorder, "pictoolsensor");
        recorder->clear();
        page.openToolLayoutPage();
    }
    // Asks for an exact match of the arguments, whatever the order of the calls, and ignores pen
    // and brush.
    bool called(const QString& op, std::vector<int> args) const {
        for (const auto& c : recorder->calls(op))
            if (c.args == args) return true;
        return false;
    }
    // Null when the text was not drawn, which the tests also use to check that a label is absent.
    const DrawCall* text(const QString& t) const {
        for (const auto& c : recorder->calls())
            if (c.op == "TextOut" && c.text == t) return &c;
        return nullptr;
    }
    // The pen colour of the line drawn to (x, y).
    COLORREF lineColourTo(int x, int y) const {
        // The first line ending at the point decides. CLR_INVALID equals no RGB() value, so a
        // missing line fails a colour comparison.
        for (const auto& c : recorder->calls("LineTo"))
            if (c.args == std::vector<int>{x, y}) return c.pen.colour;
        return CLR_INVALID;
    }
    // Counts fills whose only colour is red. The diagram has one for each sensor, so the count
    // stands for the sensors drawn.
    int redBars() const {
        int n = 0;
        for (const auto& c : recorder->calls("FillRect"))
            if (c.colours == std::vector<COLORREF>{RGB(255, 0, 0)}) ++n;
        return n;
    }
    QString helpFolder() {
        const QString folder = QDir(programFolder()).filePath("Help/Calibration");
        QDir().mkpath(folder);
        return folder;
    }
    // A one-pixel GIF of that colour.
    void writeGif(const QString& name, QColor colour) {
        QByteArray gif = QByteArray::fromHex("47494638396101000100800000");
        // The colour goes in as three raw bytes, red, green, blue, between the fixed head and
        // tail.
        gif += char(colour.red());
        gif += char(colour.green());
        gif += char(colour.blue());
        gif += QByteArray::fromHex("0000002c00000000010001000002024401003b");
        QFile file(QDir(helpFolder()).filePath(name));
        // A failure leaves writeGif() only. On return the QFile closes itself, so the bytes are on
        // disk before the page looks for them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(gif);
    }
    QRgb shownPixel() const { return page.pictoolsensor->image().pixel(0, 0); }

    ToolLayoutPage page;
    std::shared_ptr<DrawingRecorder> recorder = std::make_shared<DrawingRecorder>();
};

TEST_F(ToolDiagramTest, AToolWithoutABridleLiesFromSeventyWithAGreyCable) {
    draw("K210");
    // GDI leaves out the right and bottom edges of a rectangle, so the call carries 581 and 61 for
    // a corner at (580, 60).
    EXPECT_TRUE(called("Rectangle", {70, 40, 581, 61}));  // (70, 40)-(580, 60)
    // The cable is three lines side by side, y 49 to 51, each from x = 35 to x = 6.
    for (int y : {49, 50, 51}) {
        EXPECT_TRUE(called("MoveToEx", {35, y}));
        EXPECT_EQ(lineColourTo(6, y), RGB(128, 128, 128)) << y;
    }
    EXPECT_EQ(text("Bridle electrode"), nullptr);
    ASSERT_NE(text("Tool length = 210.0 cms"), nullptr);
    EXPECT_EQ(text("Tool length = 210.0 cms")->args[1], 15);
    EXPECT_EQ(redBars(), page.toolsensor.count());
    EXPECT_TRUE(page.pictoolsensor->saveAsPng(artefactFolder() + "/tool-diagram-K210.png"));
}

TEST_F(ToolDiagramTest, ABridleToolShowsTheBridleItsElectrodeAndBothLengths) {
    draw("K147");
    EXPECT_TRUE(called("Rectangle", {350, 40, 581, 61}));
    EXPECT_EQ(lineColourTo(26, 50), RGB(255, 160, 50));
    EXPECT_TRUE(called("MoveToEx", {314, 50}));
    // The electrode: 16 + 569 x 150 / (300 + 110) = 224.
    bool electrode = false;
    // Searched by hand because the white fill matters as well as the place. Around (224, 50) the
    // box reaches 10 across and 4 down each way, plus one for the edge GDI leaves out: 214 to 235
    // and 46 to 55.
    for (const auto& c : recorder->calls("Rectangle"))
        if (c.args == std::vector<int>{214, 46, 235, 55})
            electrode = c.brush.colour == RGB(255, 255, 255);
    EXPECT_TRUE(electrode);
    // Sensor labels count the bridle in: SPR at 20 cm on the tool, behind 300 cm of bridle, reads
    // 320.
    for (const char* t : {"150 cms", "Bridle length = 300.0 cms", "Bridle electrode",
                          "Tool length = 110.0 cms", "SPR (320 cms)", "SP (320 cms)"})
        EXPECT_NE(text(t), nullptr) << t;
    // SPR at 20 cm: x = 335 + 250 x 20 / 110 = 380, its label left of the leader, one row down.
    EXPECT_TRUE(called("MoveToEx", {380, 62}));
    EXPECT_TRUE(called("LineTo", {380, 77}));
    const DrawCall* spr = text("SPR (320 cms)");
    EXPECT_EQ(spr->args[1], 70);
    // The label ends 10 pixels before the leader, so its left edge lies below 370 whatever the
    // width of its text.
    EXPECT_LT(spr->args[0], 380 - 10);
    // At its foot the leader turns left for 8 pixels, from 380 to 372, towards the label.
    EXPECT_TRUE(called("LineTo", {372, 77}));
    EXPECT_TRUE(page.pictoolsensor->saveAsPng(artefactFolder() + "/tool-diagram-K147.png"));
}

TEST_F(ToolDiagramTest, ALabelWithNoRoomOnTheLeftGoesToTheRight) {
    // The left edge is x less the label's width less 10: 100 - 50 - 10 = 40. Below 5 the label
    // moves to x + 5 instead, so 64 gives 69.
    EXPECT_EQ(sensorLabelLeft(100, 50), 40);
    EXPECT_EQ(sensorLabelLeft(65, 50), 5);   // 65 - 60 = 5: still left
    EXPECT_EQ(sensorLabelLeft(64, 50), 69);  // 4: right of the leader
}

TEST_F(ToolDiagramTest, AToolOfNoLengthIsDrawnWithoutSensors) {
    testing_support::useShippedTool("K147");
    // A copy, so the lengths set to 0 below leave the tool in use as it is.
    ToolRecord tool = equipmentState().CurrentToolRec;
    ListRows sensors;
    sensors.add({"SPR", QString(), 20});
    Canvas picture(600, 150);
    picture.setRecorder(recorder, "p");
    tool.ToolLength = 0;
    // A sensor's place is its distance divided by the tool length, so with length 0 none can be
    // placed. The electrode divides by bridle plus tool, still 300 here.
    drawcurrenttool(picture, sensors, tool);
    EXPECT_EQ(redBars(), 0);
    EXPECT_NE(text("Bridle length = 300.0 cms"), nullptr);
    recorder->clear();
    tool.BridleLength = 0;
    drawcurrenttool(picture, sensors, tool);  // no electrode to place either
    EXPECT_EQ(redBars(), 0);
    EXPECT_EQ(text("150 cms"), nullptr);
    // The caption stays although the electrode's own length label is gone.
    EXPECT_NE(text("Bridle electrode"), nullptr);
}

TEST_F(ToolDiagramTest, HelpPicturesAreFoundWhateverTheirCaseAndPagedInNameOrder) {
    testing_support::useShippedTool("K147");
    // Written in reverse name order, so the paging order cannot come from the order of creation.
    writeGif("k147-b.GIF", Qt::blue);
    writeGif("K147-a.gif", Qt::green);
    // Starts with K147 as well, so matching on the bare prefix would wrongly count it.
    writeGif("K1470-x.gif", Qt::red);  // another tool
    writeGif("K210-a.gif", Qt::red);
    ASSERT_EQ(helpPictureFiles("K147").size(), 2);
    EXPECT_TRUE(helpPictureFiles("K147")[0].endsWith("K147-a.gif"));

    page.openToolLayoutPage();
    EXPECT_FALSE(page.comhelpnext.Visible());
    page.comcalibhelp_Click();
    // Pictures count from 1 and 0 stands for the diagram. Paging goes round both ways: next runs
    // 1, 2, 0 and back from 0 gives 2.
    EXPECT_EQ(page.HelpPageIndex, 1);
    EXPECT_TRUE(page.comhelpnext.Visible() && page.comhelpback.Visible());
    EXPECT_EQ(shownPixel(), QColor(Qt::green).rgb());
    page.comhelpnext_Click();
    EXPECT_EQ(shownPixel(), QColor(Qt::blue).rgb());
    page.comhelpnext_Click();  // past the last: the diagram
    EXPECT_EQ(page.HelpPageIndex, 0);
    EXPECT_EQ(page.pictoolsensor->image().pixel(5, 5), qRgb(255, 255, 255));
    page.comhelpback_Click();  // back from the diagram: the last picture
    EXPECT_EQ(page.HelpPageIndex, 2);
    EXPECT_EQ(shownPixel(), QColor(Qt::blue).rgb());
}

TEST_F(ToolDiagramTest, APictureThatDoesNotLoadLeavesThePageAndIsLogged) {
    testing_support::useShippedTool("K147");
    writeGif("K147-a.gif", Qt::green);
    QFile broken(QDir(helpFolder()).filePath("K147-b.gif"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closed by hand, because `broken` lives to the end of the test and its bytes must be on disk
    // before the page reads them.
    broken.close();
    page.comcalibhelp_Click();
    page.comhelpnext_Click();
    EXPECT_EQ(shownPixel(), QColor(Qt::green).rgb());
    // Guards lastOf() below, which needs a line to return.
    ASSERT_FALSE(loggedTexts().isEmpty());
    EXPECT_TRUE(lastOf(loggedTexts()).endsWith("K147-b.gif"));
}

TEST_F(ToolDiagramTest, NoHelpPicturesShowTheSorryNoteForASecond) {
    testing_support::useShippedTool("K210");
    page.openToolLayoutPage();
    const QImage before = page.pictoolsensor->image();
    bool shownDuring = false;
    // The note comes and goes within the one click, so only a clock listener can see it. The `||`
    // keeps a sighting once made, though the note is hidden again later.
    clock().addListener([&](qint64) { shownDuring = shownDuring || page.lbsorry.Visible(); });
    const qint64 start = clock().elapsedMs();
    page.comcalibhelp_Click();
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(page.lbsorry.Visible());
    // The click itself waits out the second on the clock before it returns.
    EXPECT_GE(clock().elapsedMs() - start, 1000);
    EXPECT_FALSE(page.comhelpnext.Visible());
    EXPECT_EQ(page.pictoolsensor->image(), before);
}

}  // namespace
