/*
 * Checks the reader of old Ruvo files by building small files in memory, writing them to disk and
 * opening them with Corvan_old_fileopen. The second argument picks the depth of the read: 0 stops
 * at the header, 1 makes scans with the channel gains applied, and 2 makes scans without them.
 * Header facts are then checked in ruvoReader() and the scans in loadedLogStore(); both are shared
 * state that the next open changes, so values are checked before the file is opened again. Except
 * in the header-only case, the data starts with two records that never become scans.
 */
#include "datafiles/RuvoReader.h"

#include <QFile>

#include "RuvoFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "review/ReviewPlot.h"
#include "support/TarvikTest.h"

class RuvoReaderTest : public TarvikTest {
  protected:
    // Every call overwrites the same old.dat, so a test can change its bytes and open the file
    // again. The QFile closes when it leaves scope, which puts the bytes on disk before the reader
    // opens the path.
    QString write(const QByteArray& bytes) {
        const QString path = root() + "/old.dat";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(RuvoReaderTest, ReadsTheHeaderRecordsAndToolChannels) {
    // The tool parameter text carries the depth scale: its leading number, 0.25, multiplies the
    // depths, while the whole text is kept as RuvoToolParam. The default "PARAMS" in the other
    // tests leaves depths unscaled.
    QByteArray bytes = ruvoHeader("0.25 scale");
    // The step checked at the end rests on records 50 and 100, so the run has to be longer than
    // 100 records.
    for (int i = 0; i < 120; ++i) bytes += dataRecord(1000 + 10 * i, 1000, 50, 200);
    qint32 records = 0;
    // A count no read would produce, so that a header-only read can be seen to leave it untouched.
    qint32 scans = -5;
    ASSERT_TRUE(Corvan_old_fileopen(write(bytes), 0, records, scans));
    EXPECT_EQ(scans, -5);  // header only
    const RuvoReaderState& r = ruvoReader();
    EXPECT_EQ(records, 120);
    EXPECT_EQ(r.RuvoHeaderCount, 3);
    EXPECT_EQ(r.RuvoWordCount, 2);
    EXPECT_EQ(r.RuvoHole, "DH-12");
    EXPECT_EQ(r.RuvoCompany, "Ruvo Mining");
    EXPECT_EQ(r.RuvoDate, "12-05-91");
    // The fixture writes no time and no prospect, so these two are the reader's defaults: noon and
    // a single blank.
    EXPECT_EQ(r.RuvoTime, "12:00");
    EXPECT_EQ(r.RuvoArea, "West");
    EXPECT_EQ(r.RuvoProspect, " ");
    EXPECT_EQ(r.RuvoCasingDepth, 12.5f);
    EXPECT_EQ(r.RuvoToolType, "GAM1");
    EXPECT_EQ(r.RuvoToolDesc, "Gamma probe         ");
    EXPECT_EQ(r.RuvoSpace, 3);
    EXPECT_EQ(r.RuvoToolSerial, "S123");
    EXPECT_EQ(r.RuvoSpacer, "SP5");
    EXPECT_EQ(r.RuvoToolParam, "0.25 scale");
    EXPECT_EQ(r.RuvoDepthScale, 0.25f);
    // Logs 1 and 2 are depth and speed, which puts the file's two channels at logs 3 and 4.
    ASSERT_EQ(r.RuvoLogCount, 4);
    EXPECT_EQ(r.RuvoLogName(3), "NATURAL GAMMA");
    // A recognised channel gets a standard name, while its title keeps the file's own wording.
    EXPECT_EQ(r.RuvoLogName(4), "Caliper");
    EXPECT_EQ(r.RuvoLogTitle(4), "caliper arm");
    // Units, codes and scale texts keep the blanks that pad them to their fixed width; names and
    // titles are trimmed.
    EXPECT_EQ(r.RuvoLogUnits(3), "API   ");
    EXPECT_EQ(r.RuvoChanOffset(3), 12.0f);
    EXPECT_EQ(r.RuvoChanCode(4), "CH02  ");
    EXPECT_EQ(r.RuvoChanType(3), 1);
    EXPECT_EQ(r.RuvoChanType(4), 2);
    EXPECT_EQ(r.RuvoChanFactor(4), 12);
    EXPECT_EQ(r.RuvoChanScaleA(3), "2       ");
    EXPECT_EQ(r.RuvoChanField2(3), "2.0  ");
    // Depths in hundredths of a metre, a quarter of them at this scale; records 50 to 100 and on
    // are 500 raw units apart: a step of 0.1 m before the scale.
    EXPECT_FLOAT_EQ(r.RuvoStartDepth, 2.5f);
    EXPECT_FLOAT_EQ(r.RuvoEndDepth, (1000 + 10 * 119) * 0.01f * 0.25f);
    EXPECT_FLOAT_EQ(r.RuvoStep, 0.1f * 0.25f);
}

TEST_F(RuvoReaderTest, ChannelModes) {
    struct Case {
        const char* mode;
        int type, factor;
    } const cases[] = {{"F12", 2, 12}, {"B", 1, 0}, {"q", 3, 0},
                       {"X", 0, 0},    {"", 0, 0},  {"e01", 1, 0}};
    for (const Case& c : cases) {
        // Both start at -1 so that an expected 0 proves the decoder wrote it, even for an empty or
        // unknown mode.
        qint16 type = -1;
        qint16 factor = -1;
        DecodeRuvoChannelCode(c.mode, type, factor);
        EXPECT_EQ(type, c.type) << c.mode;
        EXPECT_EQ(factor, c.factor) << c.mode;
    }
}

TEST_F(RuvoReaderTest, DataRecordsBecomeScansWithoutBadOrJumpingDepths) {
    QByteArray bytes = ruvoHeader();
    bytes += dataRecord(1, 1, 1, 1) + dataRecord(2, 1, 1, 1);  // never scans
    bytes += dataRecord(1000, 1000, 50, 200);                  // scan 1
    bytes += dataRecord(1010, 1000, 60, 0);                    // scan 2: a period of 0 reads as 1
    bytes += dataRecord(300000, 1000, 1, 1);                   // bad depth
    bytes += dataRecord(1500, 1000, 1, 1);                     // jumps: skipped
    // Only 10 units from scan 2, yet dropped, because the jump is measured from the record just
    // before it, at 1500, and not from the last scan kept. The next record, 10 units further on,
    // is accepted again.
    bytes += dataRecord(1020, 1000, 1, 1);                     // jumps back: skipped too
    bytes += dataRecord(1030, 0, 70, 100);                     // scan 3: no time, null values
    bytes += dataRecord(1040, 500, 80, 100);                   // scan 4
    bytes += dataRecord(1050, 500, 90, 100);                   // scan 5
    qint32 records = 0;
    qint32 scans = 0;
    ASSERT_TRUE(Corvan_old_fileopen(write(bytes), 1, records, scans));
    const RuvoReaderState& r = ruvoReader();
    EXPECT_EQ(records, 10);
    EXPECT_EQ(scans, 5);
    EXPECT_EQ(r.RuvoBadCount, 1);
    const LoadedLogStore& st = loadedLogStore();
    const float depth[] = {10.0f, 10.1f, 10.3f, 10.4f, 10.5f};
    // Gamma: counts per second times the gain 2 plus 5; caliper: 12 x 10^6 / v / t.
    const float gamma[] = {50 * 10 * 2 + 5, 60 * 10 * 2 + 5, -9999, 80 * 20 * 2 + 5,
                           90 * 20 * 2 + 5};
    const float caliper[] = {12e6f / 200 / 1000, 12e6f / 1 / 1000, -9999, 12e6f / 100 / 500,
                             12e6f / 100 / 500};
    // Speed is the depth change from the previous scan in hundredths of a metre, times 6000, over
    // the time step: 0.1 m in 0.1 s gives 10 * 6000 / 1000 = 60 metres a minute. The first scan
    // has no predecessor and the third no time, so both read 0.
    const float speed[] = {0, 10 * 6000.0f / 1000, 0, 10 * 6000.0f / 500, 10 * 6000.0f / 500};
    for (int s = 1; s <= 5; ++s) {
        EXPECT_FLOAT_EQ(st.logData(1, 1, s), depth[s - 1]) << s;
        EXPECT_FLOAT_EQ(st.logData(2, 3, s), gamma[s - 1]) << s;
        EXPECT_FLOAT_EQ(st.logData(1, 4, s), caliper[s - 1]) << s;
        EXPECT_FLOAT_EQ(st.logData(2, 2, s), speed[s - 1]) << s;
        EXPECT_FLOAT_EQ(st.logDataDisplay(1, 2, s), speed[s - 1]) << s;
    }
    // The speed as read is the mean of five scans in the middle.
    EXPECT_FLOAT_EQ(st.logData(1, 2, 3), (0 + 60 + 0 + 120 + 120) / 5.0f);
    EXPECT_FLOAT_EQ(st.logData(1, 2, 1), 0);
    EXPECT_EQ(st.ScanTimeSteps(4), 500);
    // Time runs from the first scan, whose own step is not counted: 1000 + 0 + 500 + 500 = 2000
    // units of a tenth of a millisecond, or 0.2 s.
    EXPECT_FLOAT_EQ(st.ScanTimes(5), 0.2f);
    EXPECT_FLOAT_EQ(r.RuvoLogMin(3), 1005);
    EXPECT_FLOAT_EQ(r.RuvoLogMax(3), 3605);
    EXPECT_EQ(st.LoadedNullValue, -9999.0f);

    // Without gains (mode 2) the counts per second stay as counted.
    ASSERT_TRUE(Corvan_old_fileopen(write(bytes), 2, records, scans));
    EXPECT_FLOAT_EQ(st.logData(1, 3, 1), 500);
}

TEST_F(RuvoReaderTest, UpwardFilesAreStoredShallowestFirstAndDepthsAreSigned) {
    QByteArray bytes = ruvoHeader();
    bytes += dataRecord(-1, 1, 1, 1) + dataRecord(2, 1, 1, 1);
    // Each word is the depth less 1000, so a value shows which record it came from after the order
    // is reversed: the 30 read first must end up in scan 4, as 30 * 10 = 300 counts per second.
    for (int d : {1030, 1020, 1010, 1000}) bytes += dataRecord(d, 1000, d - 1000, 1);
    qint32 records = 0;
    qint32 scans = 0;
    ASSERT_TRUE(Corvan_old_fileopen(write(bytes), 2, records, scans));
    EXPECT_FLOAT_EQ(ruvoReader().RuvoStartDepth, 10.3f);  // the first scan as read
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_FLOAT_EQ(st.logData(1, 1, 1), 10.0f);
    EXPECT_FLOAT_EQ(st.logData(1, 3, 1), 0.0f);
    EXPECT_FLOAT_EQ(st.logData(1, 3, 4), 30.0f * 10);
    // The first record's bytes FF FF FF are -1 hundredth; 80 00 00 stays positive.
    ASSERT_TRUE(Corvan_old_fileopen(write(bytes), 0, records, scans));
    EXPECT_FLOAT_EQ(ruvoReader().RuvoStartDepth, -0.01f);
    // The first data record begins right after three header records of 254 bytes, and its first
    // three bytes are the depth. The explicit length is needed because the zero bytes would
    // otherwise end the string early.
    bytes.replace(3 * 254, 3, QByteArray("\x80\x00\x00", 3));
    ASSERT_TRUE(Corvan_old_fileopen(write(bytes), 0, records, scans));
    EXPECT_FLOAT_EQ(ruvoReader().RuvoStartDepth, 83886.08f);
}

TEST_F(RuvoReaderTest, NumbersNoSingleHoldsRefuseTheHeaderOrLeaveTheChannelWithoutValues) {
    const QByteArray header = ruvoHeader();
    const QByteArray data = dataRecord(1, 1, 1, 1) + dataRecord(2, 1, 1, 1) +
                            dataRecord(1000, 1000, 50, 200) + dataRecord(1010, 1000, 60, 100);
    const struct {
        // Each replacement is exactly as long as the text it replaces, since the header fields and
        // records sit at fixed positions and a shift would spoil everything after them.
        const char* from;
        const char* to;
        const char* problem;  // nullptr: read, the gamma channel without values
    } cases[] = {
        {"12.5m", "1e400", "its CASE-DTH is a number no Single holds"},
        {"12.5m", "-1e39", "its CASE-DTH is a number no Single holds"},
        {"NATURAL GAMMA       12  ", "NATURAL GAMMA       9E99",
         "its NATURAL GAMMA offset 9E99 is a number no Single holds"},
        {"API   2       ", "API   1e400   ", nullptr},
        {"API   2       ", "API   1e300   ", nullptr},
        {"API   2       5       ", "API   2       -1e40   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        QByteArray bytes = header + data;
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(c.from, c.to);
        // A marker left in the store: a refused file must not disturb what was loaded before, so
        // the 7 has to survive.
        loadedLogStore().ScanCount = 7;
        qint32 records = 0;
        qint32 scans = 0;
        const QString path = write(bytes);
        const bool read = Corvan_old_fileopen(path, 1, records, scans);
        const RuvoReaderState& r = ruvoReader();
        const LoadedLogStore& st = loadedLogStore();
        if (c.problem) {
            EXPECT_FALSE(read);
            EXPECT_EQ(r.RuvoProblem, c.problem);
            EXPECT_EQ(st.ScanCount, 7);
            msgbox.expect(vbOK,
                          "The Ruvo file old.dat cannot be read: " + QString(c.problem) + ".");
            EXPECT_FALSE(plotRuvoFile(path, 1000, [](const QString&) { return 6; }).loaded);
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_TRUE(r.RuvoProblem.isEmpty());
        ASSERT_EQ(scans, 2);
        for (int s = 1; s <= 2; ++s) {
            // An unusable gain or offset costs only its own channel: gamma is null in both scans
            // while the caliper beside it still has values.
            EXPECT_EQ(st.logData(1, 3, s), -9999.0f) << s;
            EXPECT_NE(st.logData(1, 4, s), -9999.0f) << s;
        }
        // With nothing but nulls there is no minimum or maximum to report for the gamma channel.
        EXPECT_FALSE(r.RuvoLogHasRange(3));
    }
}
