// The bullseye preview on a 200 x 287 mm page picture (10 pixels a millimetre), from deviation runs
// recorded and loaded as the print entry loads them.
#include <gtest/gtest.h>

#include "../datafiles/DeviationRunFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/DrawingRecorder.h"
#include "platform/PictureBox.h"
#include "printing/BullseyePreview.h"
#include "printing/PrintWindowModel.h"

using namespace platform;

namespace {

class BullseyePreviewTest : public DeviationRunTest {
  protected:
    PictureBox page;
    std::shared_ptr<DrawingRecorder> drawn = std::make_shared<DrawingRecorder>();
    int runs = 0;

    void SetUp() override {
        DeviationRunTest::SetUp();
        page.resize(2000, 2870);
        page.Scale(0, 0, 200, 287);
        page.hdc().setRecorder(drawn, "picpage");
        printWindow().deviation_circlesize = "50";
    }
    // A run with a scan at each depth and the offsets (east, north) of each.
    void recordRun(const std::vector<float>& depths,
                   const std::vector<std::pair<float, float>>& offsets) {
        loadRun(recordDeviationRun(QString("BH-7_DEVIATION_%1.trv").arg(++runs, 2, 10, QChar('0')),
                                   depths, [&](int i) { return offsets[size_t(i)]; }));
    }
    void draw() {
        drawn->clear();
        drawpreviewbullseye(printWindow(), page);
    }
    // The path: what is drawn with the 2-pixel pen.
    QStringList path() const {
        QStringList out;
        for (const DrawCall& c : drawn->calls("LineTo"))
            if (c.pen.width == 2) out << c.toString();
        return out;
    }
    const DrawCall* text(const QString& start) const {
        for (const DrawCall& c : drawn->calls())
            if (c.op == "TextOut" && c.text.startsWith(start)) return &c;
        return nullptr;
    }
};

}  // namespace

TEST_F(BullseyePreviewTest, RingsAxesAndTextsStandAboutTheCentreAndThePathEndsWhereTheRunEnded) {
    recordRun({10, 11, 12}, {{0, 0}, {5, -2}, {25, -10}});
    draw();
    // Centre (100, 100): rings of 15 to 75 mm.
    const auto rings = drawn->calls("Ellipse");
    ASSERT_EQ(rings.size(), 5u);
    EXPECT_EQ(rings[0].toString(), "Ellipse(850, 850, 1151, 1151)");
    EXPECT_EQ(rings[4].toString(), "Ellipse(250, 250, 1751, 1751)");
    const QStringList lines = drawn->lines();
    EXPECT_TRUE(lines.contains("LineTo(1780, 1000)"));  // the east-west axis, 78 each side
    EXPECT_TRUE(lines.contains("LineTo(1000, 1780)"));
    const DrawCall* north = text("User North");
    ASSERT_TRUE(north);
    EXPECT_EQ(north->args[1], 150);
    EXPECT_NEAR(north->args[0] + page.TextWidth("User North") * 5, 1000, 1);
    const DrawCall* declination = text("Magnetic declination used ");
    ASSERT_TRUE(declination);
    EXPECT_EQ(declination->args, std::vector<int>({100, 1800}));
    // Ring size 50: 25 m east and 10 m south is 37.5 mm right and 15 mm below the centre.
    EXPECT_EQ(path(), QStringList({"LineTo(1075, 1030)", "LineTo(1375, 1150)"}));
    const DrawCall* end = text("End of logging run");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->text,
              "End of logging run is 25.00 metres EAST and 10.00 metres SOUTH of start.");
    EXPECT_EQ(end->args, std::vector<int>({100, 1900}));
    page.SavePicture(artefactFolder() + "/bullseye_preview.png");
}

TEST_F(BullseyePreviewTest, WithoutARingSizeTheRingsAndTextsStandWithoutAPath) {
    recordRun({10, 11, 12}, {{0, 0}, {5, -2}, {25, -10}});
    for (const char* size : {"0", "", "none", "0.0"}) {
        printWindow().deviation_circlesize = size;
        draw();
        EXPECT_EQ(drawn->calls("Ellipse").size(), 5u) << size;
        EXPECT_TRUE(path().isEmpty()) << size;
        EXPECT_TRUE(text("User North") && text("Magnetic declination used ") &&
                    text("End of logging run"))
            << size;
    }
}

TEST_F(BullseyePreviewTest, ScansWithoutAPlaceAreLeftOutAndTheRunEndsAtTheLastGoodScan) {
    // The last scan's east is the file's null: no point, and the run ended at the scan before.
    recordRun({10, 11, 12, 13}, {{0, 0}, {5, -2}, {25, -10}, {NullOffset, 4}});
    draw();
    EXPECT_EQ(path(), QStringList({"LineTo(1075, 1030)", "LineTo(1375, 1150)"}));
    EXPECT_EQ(text("End of logging run")->text,
              "End of logging run is 25.00 metres EAST and 10.00 metres SOUTH of start.");
    // Logged upwards, the store holds the run turned over: it ended at the first good scan.
    recordRun({13, 12, 11, 10}, {{NullOffset, 4}, {25, -10}, {5, -2}, {0, 0}});
    draw();
    EXPECT_EQ(text("End of logging run")->text,
              "End of logging run is 0.00 metres EAST and 0.00 metres NORTH of start.");
}

TEST_F(BullseyePreviewTest, NoScansOrAnotherToolsFileHaveNoPathAndNoEndOfRun) {
    recordRun({}, {});
    draw();
    EXPECT_EQ(drawn->calls("Ellipse").size(), 5u);
    EXPECT_TRUE(path().isEmpty());
    EXPECT_FALSE(text("End of logging run"));
    loadRun(recordDeviationRun(
        "BH-7_GAMMA_01.trv", {10, 11},
        [](int) {
            return std::pair{30.0f, 30.0f};
        },
        "K101"));
    draw();
    EXPECT_TRUE(path().isEmpty());
    EXPECT_FALSE(text("End of logging run"));
}

TEST_F(BullseyePreviewTest, EveryScanOfALongRunIsOnThePath) {
    recordRun({10, 11}, {{0, 0}, {1, 1}});
    // 40,000 scans, beyond a 16-bit count: the last one 50 m north.
    LoadedLogStore& store = loadedLogStore();
    store.ScanCount = 40000;
    for (int s = 1; s <= 40000; ++s) {
        store.setLogData(2, 12, s, 0);
        store.setLogData(2, 13, s, s == 40000 ? 50.0f : 0.0f);
    }
    draw();
    EXPECT_EQ(path().size(), 39999);
    EXPECT_EQ(lastOf(path()), "LineTo(1000, 250)");
}
