#include "datafiles/ChannelScanFile.h"

#include "RunFileFixture.h"
#include "platform/ErrorTrap.h"
#include "platform/RecordLayout.h"

class ChannelScanFileTest : public RunFileTest {};

// Scans are read and written whole where the checked header places them; a record of other
// channels than the file's, or a layout whose scan length is not its channels', is a fault and
// leaves the file as it was.
TEST_F(ChannelScanFileTest, ReadsAndWritesWholeScansAndNeverPastOne) {
    giveTool("K120", 2);
    const QString path = recordRun("BH1_K120_01.trv", {1, 2, 3});
    const std::optional<RunFileLayout> layout = runFileLayout(path);
    ASSERT_TRUE(layout);
    const QByteArray before = fileBytes(path);
    {
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        ChannelScanFile scans(f, *layout);
        ASSERT_EQ(scans.scans(), 3);
        ChannelScanRecord second = scans.read(2);
        EXPECT_EQ(second.Depth, 2000);
        EXPECT_EQ(scans.read(1, 3)[1], second);
        EXPECT_EQ(record::encode(second),
                  before.mid(qsizetype(layout->scanOffset(2)), qsizetype(layout->scanLength)));

        second.channel(3) = -77;
        scans.write(2, second);
        EXPECT_EQ(faultNumberOf([&] { scans.write(3, ChannelScanRecord(4)); }),
                  platform::errSubscript);
        EXPECT_EQ(faultNumberOf([&] { (void)second.channel(4); }), platform::errSubscript);
        RunFileLayout wrong = *layout;
        wrong.channels = 4;
        EXPECT_EQ(faultNumberOf([&] { ChannelScanFile bad(f, wrong); }), platform::errSubscript);
    }
    QByteArray expected = before;
    // Channel 3 of scan 2: after the depth, the time step and channels 1 and 2.
    expected.replace(qsizetype(layout->scanOffset(2)) + 16, 4, QByteArray("\xB3\xFF\xFF\xFF", 4));
    EXPECT_TRUE(fileBytes(path) == expected);
}
