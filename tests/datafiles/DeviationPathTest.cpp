// The hole's path in the loaded-log store: only a deviation run's file holds one.
#include "DeviationRunFixture.h"
#include "LasFixture.h"
#include "datafiles/DeviationPath.h"
#include "datafiles/LasReader.h"
#include "equipment/ToolKinds.h"

namespace {

bool deviationTool(QStringView code) {
    return toolKindOf(code).deviation;
}
bool holdsPath() {
    return holdsDeviationPath(deviationTool);
}

std::pair<float, float> walk(int i) {
    return {0.25f * float(i), -0.3f * float(i)};
}

}  // namespace

class DeviationPathTest : public DeviationRunTest {};

TEST_F(DeviationPathTest, ADeviationRunHoldsItsOffsetsEastAndNorth) {
    loadRun(recordDeviationRun("BH-7_DEVIATION_01.trv", {5, 6, 7, 8}, walk));
    EXPECT_TRUE(holdsPath());
    ASSERT_EQ(loadedLogStore().ScanCount, 4);
    for (int scan = 1; scan <= 4; ++scan) {
        float east = 0, north = 0;
        EXPECT_TRUE(deviationPoint(scan, east, north));
        EXPECT_FLOAT_EQ(east, walk(scan - 1).first);
        EXPECT_FLOAT_EQ(north, walk(scan - 1).second);
    }
    // A look at another run file's header (the file manager's details, printing) leaves the
    // loaded path as it is.
    giveTool("K120", 3);
    const QString other = recordRun("BH-7_GAMMA_01.trv", {1, 2});
    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(other, 0, a, b));
    EXPECT_TRUE(holdsPath());
}

TEST_F(DeviationPathTest, ANullOffsetLeavesTheScanWithoutAPlace) {
    loadRun(recordDeviationRun("BH-7_DEVIATION_01.trv", {5, 6, 7}, [](int i) {
        return i == 0   ? std::pair{NullOffset, 1.0f}
               : i == 1 ? std::pair{1.0f, NullOffset}
                        : std::pair{2.0f, 3.0f};
    }));
    float east = 0, north = 0;
    EXPECT_FALSE(deviationPoint(1, east, north));
    EXPECT_FALSE(deviationPoint(2, east, north));
    EXPECT_TRUE(deviationPoint(3, east, north));
    EXPECT_FLOAT_EQ(east, 2.0f);
    EXPECT_FLOAT_EQ(north, 3.0f);
}

TEST_F(DeviationPathTest, OtherFilesHoldNoPath) {
    // A run of another tool with as many channels.
    loadRun(recordDeviationRun("BH-7_GAMMA_01.trv", {5, 6}, walk, "K120", 12));
    EXPECT_FALSE(holdsPath());
    // A deviation run of too few channels for the offsets.
    loadRun(recordDeviationRun("BH-7_DEVIATION_02.trv", {5, 6}, walk, "K305", 10));
    EXPECT_FALSE(holdsPath());
    // A deviation run, then a LAS file plotted after it: the run's records still name the
    // deviation tool, yet the store holds the LAS file's logs.
    loadRun(recordDeviationRun("BH-7_DEVIATION_03.trv", {5, 6}, walk));
    ASSERT_TRUE(holdsPath());
    const QString las = projectFile("deep.las");
    QFile f(las);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lasText(LasData));
    f.close();
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(las, 1, count));
    EXPECT_FALSE(holdsPath());
    loadedLogStore().FileOrigin = LoadedFileOrigin::LAS;
    EXPECT_FALSE(holdsPath());
    // The run's scans with the file kind of another reader.
    loadRun(recordDeviationRun("BH-7_DEVIATION_04.trv", {5, 6}, walk));
    loadedLogStore().FileOrigin = LoadedFileOrigin::Corvan;
    EXPECT_FALSE(holdsPath());
}
