#include "datafiles/RuvoConvert.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "RunFileFixture.h"
#include "RuvoFileBuilder.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RuvoReader.h"
#include "datafiles/frmRuvoConvert.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/RecordLayout.h"
#include "platform/SystemInfo.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"
#include "support/LoggedLines.h"

namespace {

using namespace ruvofile;

ChannelScanRecord scanOf(const QByteArray& file, int channels, int n) {
    ChannelScanRecord scan(channels);
    const int length = 4 * channels + 28;
    record::decode(file.mid(runfile::DataStart + (n - 1) * length, length), scan);
    return scan;
}

class RuvoConvertTest : public RunFileTest {
  protected:
    QString writeRuvo(const QByteArray& bytes, const QString& name = "G101.DAT") {
        const QString path = root() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // 102 records of a gamma and a C3ARM caliper, 5 cm apart from 10 m, each 0.1 s after the
    // one before but for record k of 3 to 6 (scans 1 to 4), k x 0.01 s.
    QString ordinaryRuvo() {
        QByteArray bytes = ruvoFileHeader(
            "bh 12/a", {{"GAMMA"}, {"CALIPER", "C3ARM", "0    100  50   2100 ", "mm", "0.5", "-3"}},
            2);
        for (int k = 1; k <= 102; ++k)
            bytes += dataRecord(1000 + 5 * (k - 1), k >= 3 && k <= 6 ? 100 * k : 1000,
                                {10 * k, 2000 + k});
        return writeRuvo(bytes);
    }
    QString converted() const { return projectFile("BH12A_K101_01.trv"); }
    // S1.DAT: 25 sonic records of hole SON1, converted into SON1_K101_01.trv of 118,888 bytes.
    QString sonicRuvo() {
        QByteArray bytes = ruvoFileHeader("SON1", {{"SONIC"}}, 1);
        for (int k = 1; k <= 25; ++k)
            bytes += sonicRecord(2000 + k, 500, QByteArray("\x80\x08\x00", 3));
        return writeRuvo(bytes, "S1.DAT");
    }
};

TEST(RuvoNames, CleanedHoleNames) {
    const std::pair<QString, QString> cases[] = {
        {"bh 12/a", "BH12A"}, {"#!?", "AA11"}, {"  g-7x ", "G-7X"}, {"", "AA11"}};
    for (const auto& [raw, clean] : cases) {
        QString name = raw;
        cleanname(name);
        EXPECT_EQ(name, clean) << raw.toStdString();
    }
}

TEST(RuvoNames, SamplingTexts) {
    EXPECT_EQ(ruvoSamplingTexts(0.05f, 10, 20, 200).currenttype, "Log has been recorded by DEPTH");
    EXPECT_EQ(ruvoSamplingTexts(0.05f, 10, 20, 200).currentrate, "Sampling interval is 5 cms");
    EXPECT_EQ(ruvoSamplingTexts(0, 10, 20, 400).currenttype, "Log has been recorded by TIME");
    EXPECT_EQ(ruvoSamplingTexts(0, 10, 20, 400).currentrate, "Approx sampling interval is 2.5 cms");
    EXPECT_EQ(ruvoSamplingTexts(0, 10, 20, 0).currentrate, "Approx sampling interval is unknown");
}

TEST(RuvoNames, SonicSamplesUnpack) {
    QByteArray rec = sonicRecord(0, 0, QByteArray("\xFF\xFF\xFF", 3));
    rec.replace(3, 3, QByteArray("\x80\x08\x00", 3));       // block 1, group 2: sample 1
    rec.replace(6, 3, QByteArray("\x12\x34\x56", 3));       // sample 2
    rec.replace(63 + 3, 3, QByteArray("\x7F\xF7\xFF", 3));  // block 2: sample 21
    std::vector<qint16> w1, w2;
    ruvo_unpacksonicwaveforms(rec, w1, w2);
    ASSERT_EQ(w1.size(), 920u);
    EXPECT_EQ(w1[0], -2047);
    EXPECT_EQ(w2[0], -2047);
    EXPECT_EQ(w1[1], 0x123);
    EXPECT_EQ(w2[1], 0x456);
    EXPECT_EQ(w1[2], 0);
    EXPECT_EQ(w2[2], 0);
    EXPECT_EQ(w1[20], 2047);
    EXPECT_EQ(w2[20], 2047);
}

TEST_F(RuvoConvertTest, EveryFifthScanKeepsTheTimeSinceTheLastKept) {
    ruvoConvertState().PointReduction = 5;
    ruvoconvert(ordinaryRuvo());
    ASSERT_TRUE(QFileInfo::exists(converted()));
    EXPECT_EQ(screen.cleared, 1);
    ASSERT_TRUE(readableRunFile(converted()));
    QFile out(converted());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray file = out.readAll();
    // Speed, gamma and caliper: 100 scans, every fifth kept (4, 9, ... 99).
    ASSERT_EQ(file.size(), runfile::DataStart + 20 * (4 * 3 + 28));
    const ChannelScanRecord first = scanOf(file, 3, 1);
    EXPECT_EQ(first.Depth, 10250);  // scan 4 is record 6
    EXPECT_EQ(first.TimeStep, 300 + 400 + 500 + 600);
    EXPECT_EQ(first.channel(2), 6000);
    EXPECT_EQ(first.channel(3), 200600);
    EXPECT_EQ(first.Trailer.ElapsedTime, 1800);
    const ChannelScanRecord second = scanOf(file, 3, 2);
    EXPECT_EQ(second.Depth, 10500);  // scan 9
    EXPECT_EQ(second.TimeStep, 5000);
    EXPECT_EQ(second.Trailer.ElapsedTime, 6800);

    RunFileRecords& rec = runFileRecords();
    platform::BinaryFile f(converted(), platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f);
    f.close();
    EXPECT_EQ(rec.FileHeaderRec.ToolMode.trimmed(), "PULSE");
    EXPECT_EQ(rec.FileHeaderRec.InterfaceName.trimmed(), "Vek2Plus");
    EXPECT_EQ(rec.FileHeaderRec.ScanLength, 40);
    EXPECT_EQ(rec.HoleHeaderRec.HoleID.trimmed(), "BH12A");
    EXPECT_EQ(rec.HoleHeaderRec.FileKind.trimmed(), "OLD RUVO");
    EXPECT_EQ(rec.HoleHeaderRec.SamplingMethod.trimmed(), "DEPTH");
    EXPECT_FLOAT_EQ(rec.HoleHeaderRec.SamplingStep, 25.0f);
    EXPECT_EQ(rec.HoleHeaderRec.Loggingday.trimmed(), "Sunday");  // 12 May 1991
    EXPECT_EQ(rec.RunToolRec.ToolID.trimmed(), "K101");
    EXPECT_EQ(rec.RunToolRec.FileIdentifier.trimmed(), "CORVAN");
    EXPECT_EQ(rec.RunToolRec.Channels, 3);
    EXPECT_EQ(rec.RunToolRec.ChannelName[2].trimmed(), "Caliper");
    EXPECT_FLOAT_EQ(rec.RunToolRec.CpsMin[2], 2003.0f);  // the data as loaded: records 3 to 102
    EXPECT_FLOAT_EQ(rec.RunToolRec.CpsMax[2], 2102.0f);
    const RunCalibrationRecord& cal = rec.RunCalibrationRec;
    EXPECT_EQ(cal.CalSource[1].trimmed(), "None");
    EXPECT_EQ(cal.CalSource[2].trimmed(), "Field");
    EXPECT_EQ(cal.CalReference[2].trimmed(), "C3ARM-100");
    EXPECT_EQ(cal.CalPoints[2], 2);
    EXPECT_EQ(cal.PointCounts[2][0], 100);
    EXPECT_FLOAT_EQ(cal.PointValues[2][0], 0.0f);
    EXPECT_EQ(cal.PointCounts[2][1], 2100);
    EXPECT_FLOAT_EQ(cal.PointValues[2][1], 50.0f);
    EXPECT_EQ(cal.CountMin[2], 100);
    EXPECT_EQ(cal.CountMax[2], 2100);
    EXPECT_DOUBLE_EQ(cal.Coefficients[2][0], -3.0);
    EXPECT_DOUBLE_EQ(cal.Coefficients[2][1], 0.5);
    EXPECT_EQ(cal.CalDate[2].trimmed(), "12-May-1991");
    EXPECT_EQ(cal.CalTime[2].trimmed(), "02:30 pm");
    EXPECT_EQ(rec.HistoryRec.EntryCount, 1);
    EXPECT_EQ(rec.HistoryRec.Entries[0].EntryText.trimmed(), "CONVERT, G101.DAT to Tarvik format");

    // The run loads for review as any run file.
    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(converted(), 1, a, b));
    EXPECT_EQ(a, 20);
    EXPECT_FLOAT_EQ(loadedLogStore().logData(1, 1, 1), 10.25f);
}

TEST_F(RuvoConvertTest, EveryPointKeepsEveryScanAndTheRuvoStep) {
    ruvoConvertState().PointReduction = 1;
    ruvoconvert(ordinaryRuvo());
    EXPECT_EQ(QFileInfo(converted()).size(), runfile::DataStart + 100 * 40);
    platform::BinaryFile f(converted(), platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f);
    EXPECT_FLOAT_EQ(runFileRecords().HoleHeaderRec.SamplingStep, 5.0f);
}

// A Ruvo log's no data (a record without a time step) is stored as the converted file's null, its
// header's NullValue, so that the run reads no data there; a value is never stored as it. A period
// channel of factor -1 (mode "F-1") makes -1,000,000 / word / time step: -1,000,000 / 10001, held
// as the Single -99.989998, would be stored as -9999, the null; it is stored on its own side.
TEST_F(RuvoConvertTest, ARuvoNoDataIsStoredAsTheNullAndNoValueIs) {
    QByteArray bytes =
        ruvoFileHeader("bh 12/a", {{"GAMMA"}, {"PERIOD", "CH", "", "us", "1", "0", "F-1"}}, 2);
    bytes += dataRecord(990, 1000, {1, 1}) + dataRecord(995, 1000, {1, 1});  // never scans
    bytes += dataRecord(1000, 1000, {50, 1});                                // -1000
    bytes += dataRecord(1005, 0, {55, 1});      // no time step: no data
    bytes += dataRecord(1010, 10001, {60, 1});  // -99.989998
    bytes += dataRecord(1015, 1000, {70, 2});   // -500
    ruvoConvertState().PointReduction = 1;
    ruvoconvert(writeRuvo(bytes));
    ASSERT_TRUE(readableRunFile(converted()));
    platform::BinaryFile f(converted(), platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f);
    f.close();
    const qint32 null = runFileRecords().HoleHeaderRec.NullValue;
    ASSERT_EQ(null, -9999);
    const QByteArray file = fileBytes(converted());
    const qint32 gamma[] = {5000, null, 6000, 7000};
    const qint32 period[] = {-100000, null, -9998, -50000};
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(scanOf(file, 3, s).channel(2), gamma[s - 1]) << s;
        EXPECT_EQ(scanOf(file, 3, s).channel(3), period[s - 1]) << s;
    }

    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(converted(), 1, a, b));
    const LoadedLogStore& st = loadedLogStore();
    ASSERT_EQ(st.ScanCount, 4);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(st.logData(1, 3, s) == st.LoadedNullValue, s == 2) << s;
        EXPECT_EQ(st.logData(1, 4, s) == st.LoadedNullValue, s == 2) << s;
    }
    EXPECT_FLOAT_EQ(st.logData(1, 4, 3), -99.98f);
}

// A run converted before a Ruvo no data was stored as the file's null holds it as the null times
// 100 (-999900): it reads as no data, not as a value of -9999.00, as a run converted now does.
// Every second scan kept, the record without a time step is kept with the time since the scan
// before it, so that only the stored Long tells that it has no data.
TEST_F(RuvoConvertTest, ARunConvertedEarlierReadsItsStoredNoDataAsNoData) {
    QByteArray bytes = ruvoFileHeader("bh 12/a", {{"GAMMA"}, {"CALIPER"}}, 2);
    bytes += dataRecord(990, 1000, {1, 1}) + dataRecord(995, 1000, {1, 1});  // never scans
    for (int s = 1; s <= 5; ++s)
        bytes += dataRecord(1000 + 5 * s, s == 3 ? 0 : 1000, {50 + s, 10 + s});
    ruvoConvertState().PointReduction = 2;
    ruvoconvert(writeRuvo(bytes));
    // Scans 1, 3 and 5 kept: the second's gamma and caliper as the conversion stored them before.
    QByteArray file = fileBytes(converted());
    const int scanLength = 4 * 3 + 28;
    ASSERT_EQ(file.size(), runfile::DataStart + 3 * scanLength);
    ASSERT_EQ(scanOf(file, 3, 2).TimeStep, 1000);
    for (const int at : {12, 16})
        qToLittleEndian<qint32>(-999900, file.data() + runfile::DataStart + scanLength + at);
    QFile out(converted());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(converted(), 1, a, b));
    const LoadedLogStore& st = loadedLogStore();
    ASSERT_EQ(st.ScanCount, 3);
    for (const int log : {3, 4}) {
        SCOPED_TRACE(log);
        EXPECT_NE(st.logData(1, log, 1), st.LoadedNullValue);
        EXPECT_EQ(st.logData(1, log, 2), st.LoadedNullValue);
        EXPECT_EQ(st.logData(2, log, 2), st.LoadedNullValue);
        EXPECT_EQ(runFileReader().FileRawMin(log), log == 3 ? 51.0f : 11.0f);
    }
}

// The Ruvo log plotted straight from its file and the run converted from it show no data at the
// same scans, those without a time step, and a value at every other: a caliper whose field
// calibration (gain 1, offset -10000) makes -9999 of the word 1 shows that value in both, not a
// gap.
TEST_F(RuvoConvertTest, TheConvertedRunAndThePlottedRuvoLogShowNoDataAtTheSameScans) {
    QByteArray bytes = ruvoFileHeader(
        "bh 12/a", {{"GAMMA"}, {"CALIPER", "C3ARM", "0    100  50   2100 ", "mm", "1", "-10000"}},
        2);
    bytes += dataRecord(990, 1000, {1, 1}) + dataRecord(995, 1000, {1, 1});  // never scans
    bytes += dataRecord(1000, 1000, {50, 1});
    bytes += dataRecord(1005, 0, {55, 1});  // no time step: no data
    bytes += dataRecord(1010, 1000, {60, 2});
    const QString ruvo = writeRuvo(bytes);
    const LoadedLogStore& st = loadedLogStore();
    const auto noData = [&st](int kind, int log) {
        std::vector<bool> gaps;
        for (int s = 1; s <= st.ScanCount; ++s)
            gaps.push_back(st.logData(kind, log, s) == st.LoadedNullValue);
        return gaps;
    };
    const std::vector<bool> gapAtScan2 = {false, true, false};

    qint32 records = 0, scans = 0;
    ASSERT_TRUE(Corvan_old_fileopen(ruvo, 1, records, scans));
    EXPECT_EQ(noData(2, 3), gapAtScan2);
    EXPECT_EQ(noData(2, 4), gapAtScan2);
    EXPECT_FLOAT_EQ(st.logData(2, 4, 1), -9999.0f);

    ruvoConvertState().PointReduction = 1;
    ruvoconvert(ruvo);
    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(converted(), 1, a, b));
    EXPECT_EQ(noData(2, 3), gapAtScan2);
    EXPECT_EQ(noData(2, 4), gapAtScan2);
    EXPECT_FLOAT_EQ(st.logData(2, 4, 1), -9999.0f);
}

TEST_F(RuvoConvertTest, WithoutOkNothingIsConverted) {
    ruvoConvertState().RuvoConvertFile = ordinaryRuvo();
    frmRuvoConvert& w = frmRuvoConvert::instance();
    EXPECT_EQ(w.currenttype.Caption(), "Log has been recorded by DEPTH");
    EXPECT_EQ(w.currentrate.Caption(), "Sampling interval is 5 cms");
    EXPECT_EQ(w.pointconvert.ListIndex(), 0);
    frmRuvoConvert::unload();
    ruvoconvert(ruvoConvertState().RuvoConvertFile);
    EXPECT_FALSE(QFileInfo::exists(converted()));

    frmRuvoConvert::instance().pointconvert.setListIndex(3);
    frmRuvoConvert::instance().comproceed_Click();
    EXPECT_FALSE(frmRuvoConvert::isLoaded());
    EXPECT_EQ(ruvoConvertState().PointReduction, 10);
}

TEST_F(RuvoConvertTest, ReplacesAConversionUnaskedAndAsksBeforeAnyOtherRun) {
    ruvoConvertState().PointReduction = 1;
    const QString ruvo = ordinaryRuvo();
    ruvoconvert(ruvo);
    EXPECT_TRUE(loggedTexts().filter(" is kept as ").isEmpty()) << "a new file replaces none";
    const QByteArray first = fileBytes(converted());
    ruvoConvertState().PointReduction = 2;
    ruvoconvert(ruvo);  // no question: the file is a conversion
    EXPECT_EQ(QFileInfo(converted()).size(), runfile::DataStart + 50 * 40);
    EXPECT_TRUE(msgbox.shown().empty());
    // Whatever replaces a run file keeps it beside it and says so in the event log.
    const QString kept = "BH12A_K101_01.trv.replaced-" + Format(Now(), "dd-mmm-yyyy");
    const auto replaced = [&](const QString& name) {
        return "The run file " + converted() + " is kept as " + name +
               " before the conversion of " + QFileInfo(ruvo).fileName() + " replaces it.";
    };
    EXPECT_EQ(loggedTexts().filter(" is kept as "), QStringList{replaced(kept)});
    EXPECT_EQ(fileBytes(projectFile(kept)), first);

    // A recorded run 01 of that name.
    const QByteArray recorded = QByteArray(runfile::DataStart + 40, 'R');
    {
        QFile f(converted());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recorded);
    }
    msgbox.expect(vbNo, "was not converted from a Ruvo file");
    ruvoconvert(ruvo);
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).buttons & vbDefaultButton2, vbDefaultButton2);
    QFile f(converted());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), recorded);
    f.close();
    EXPECT_EQ(loggedTexts().filter(" is kept as ").size(), 1) << "a No replaces nothing";
    msgbox.expect(vbYes);
    ruvoconvert(ruvo);
    EXPECT_EQ(QFileInfo(converted()).size(), runfile::DataStart + 50 * 40);
    EXPECT_EQ(loggedTexts().filter(" is kept as "),
              (QStringList{replaced(kept), replaced(kept + "-2")}));
    EXPECT_EQ(fileBytes(projectFile(kept + "-2")), recorded);
}

// A conversion never replaces a run file marked read-only, whoever runs the program.
TEST_F(RuvoConvertTest, ARunFileMarkedReadOnlyIsNotReplaced) {
    ruvoConvertState().PointReduction = 1;
    const QString ruvo = ordinaryRuvo();
    ruvoconvert(ruvo);
    platform::setReadOnly(converted(), true);
    const QByteArray first = fileBytes(converted());
    const auto mode = QFile::permissions(converted());
    ruvoConvertState().PointReduction = 2;
    msgbox.expect(vbOK, "The run file BH12A_K101_01.trv is read-only: " +
                            QFileInfo(ruvo).fileName() + " was not converted.");
    ruvoconvert(ruvo);
    EXPECT_EQ(fileBytes(converted()), first);
    EXPECT_EQ(QFile::permissions(converted()), mode);
    EXPECT_TRUE(loggedTexts().filter(" is kept as ").isEmpty());
    platform::setReadOnly(converted(), false);
}

// The converted run is a file of the project folder: a name held by a link, to nothing or to a
// file elsewhere, is neither written through nor replaced, and a folder the user may not write in
// is named; nothing is converted.
TEST_F(RuvoConvertTest, ALinksNameOrAFolderTheUserMayNotWriteConvertsNothing) {
    ruvoConvertState().PointReduction = 1;
    const QString ruvo = ordinaryRuvo();
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", converted()));
    msgbox.expect(vbOK,
                  "The run file BH12A_K101_01.trv is not written: its name is held by a link "
                  "to a file that is not there. " +
                      QFileInfo(ruvo).fileName() + " was not converted.");
    ruvoconvert(ruvo);
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
    EXPECT_TRUE(QFileInfo(converted()).isSymLink());
    ASSERT_TRUE(QFile::remove(converted()));

    {
        testing_support::UnwritableFolder closed(projectDir());
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        msgbox.expect(vbOK,
                      "The run file BH12A_K101_01.trv is not written: this user may not "
                      "write in the folder " +
                          projectDir() + ".");
        ruvoconvert(ruvo);
    }
    EXPECT_TRUE(QDir(projectDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RuvoConvertTest, MoreLogsThanARunFileHoldsAreRefusedBeforeWriting) {
    std::vector<RuvoChannel> channels;
    for (int c = 1; c <= 16; ++c) channels.push_back({"LOG" + QByteArray::number(c)});
    QByteArray bytes = ruvoFileHeader("H1", channels, 15);
    for (int k = 1; k <= 10; ++k) bytes += dataRecord(1000 + k, 1000, std::vector<int>(15, k));
    ruvoConvertState().PointReduction = 1;
    msgbox.expect(vbOK, "Nothing was converted");
    ruvoconvert(writeRuvo(bytes));
    EXPECT_EQ(screen.cleared, 0);
    EXPECT_TRUE(QDir(projectDir()).entryList(QDir::Files).isEmpty());

    // Fifteen logs and the speed fit.
    channels.pop_back();
    bytes = ruvoFileHeader("H1", channels, 15);
    for (int k = 1; k <= 10; ++k) bytes += dataRecord(1000 + k, 1000, std::vector<int>(15, k));
    ruvoconvert(writeRuvo(bytes));
    EXPECT_TRUE(readableRunFile(projectFile("H1_K101_01.trv")));
}

// A field calibration holding a number its value cannot be kept as is refused with its reason
// before anything is written; the same number in a channel with no field calibration is left
// alone.
TEST_F(RuvoConvertTest, AFieldCalibrationNumberNoSingleOrDoubleHoldsIsRefusedBeforeWriting) {
    ruvoConvertState().PointReduction = 1;
    const struct {
        const char* code;
        const char* fields;
        const char* scale;
        const char* problem;  // nullptr: converted
    } cases[] = {
        {"C3ARM", "1E400100  50   2100 ", "0.5",
         "its C3ARM calibration number 1E400 is a number no Single holds"},
        {"C3ARM", "0    1E40050   2100 ", "0.5",
         "its C3ARM calibration number 1E400 is a number no Double holds"},
        {"V2SPPR", "0    100  1E39 2100 ", "0.5",
         "its V2SPPR calibration number 1E39 is a number no Single holds"},
        {"C1ARM", "0    100  50   2100 ", "1E400",
         "its C1ARM calibration number 1E400 is a number no Double holds"},
        {"CH", "1E4001E4001E4001E400", "1E400", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QDir(projectDir()).removeRecursively();
        QDir().mkpath(projectDir());
        QByteArray bytes =
            ruvoFileHeader("bh 12/a", {{"GAMMA"}, {"CALIPER", c.code, c.fields, "mm", c.scale}}, 2);
        for (int k = 1; k <= 10; ++k) bytes += dataRecord(1000 + 5 * k, 1000, {10 * k, 2000 + k});
        if (c.problem)
            msgbox.expect(vbOK, "G101.DAT cannot be converted: " + QString(c.problem) + ".");
        ruvoconvert(writeRuvo(bytes));
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(QFileInfo::exists(converted()), c.problem == nullptr);
    }
}

TEST_F(RuvoConvertTest, SonicRecordsBecomeWaveformScans) {
    // An ordinary conversion first leaves its ranges in the reader.
    ruvoConvertState().PointReduction = 1;
    ruvoconvert(ordinaryRuvo());
    QByteArray bytes = ruvoFileHeader("SON1", {{"SONIC"}}, 1);
    for (int k = 1; k <= 25; ++k)
        bytes += sonicRecord(2000 + k, 500, QByteArray("\x80\x08\x00", 3));
    ruvoconvert(writeRuvo(bytes, "S1.DAT"));
    const QString path = projectFile("SON1_K101_01.trv");
    ASSERT_EQ(QFileInfo(path).size(), 118888);
    ASSERT_TRUE(readableRunFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    ScanStart start;
    record::decode(file.mid(runfile::DataStart + 3708, 8), start);
    EXPECT_EQ(start.Depth, 20020);
    EXPECT_EQ(start.TimeStep, 500);
    const auto sample = [&](int at) {
        return qint16(uchar(file[at]) | (uchar(file[at + 1]) << 8));
    };
    EXPECT_EQ(sample(runfile::DataStart + 8), -2047);
    EXPECT_EQ(sample(runfile::DataStart + 8 + 2 * 919), -2047);

    platform::BinaryFile rf(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(rf);
    const RunFileRecords& rec = runFileRecords();
    EXPECT_EQ(rec.HoleHeaderRec.ToolType.trimmed(), "SONIC");
    EXPECT_EQ(rec.HoleHeaderRec.FileKind.trimmed(), "ORIGINAL");
    EXPECT_EQ(rec.HoleHeaderRec.SonicSamples, 920);
    EXPECT_EQ(rec.FileHeaderRec.ScanLength, 3708);
    // The range of a twelve-bit sample, not that of the ordinary log read before.
    EXPECT_FLOAT_EQ(rec.RunToolRec.CpsMin[1], -2047.0f);
    EXPECT_FLOAT_EQ(rec.RunToolRec.CpsMax[1], 2047.0f);
}

// A disk that refuses the converted run part-way (full, or a file past the size this user may
// write) ends nothing: the conversion says once which file and why, the earlier run and the folder
// stay as they were, and the Ruvo file converts once there is room.
TEST_F(RuvoConvertTest, AConversionTheDiskRefusesIsToldOnceAndTheEarlierRunStays) {
    using namespace testing_support;
    ruvoConvertState().PointReduction = 1;
    const QString ruvo = sonicRuvo();
    ruvoconvert(ruvo);
    const QString path = projectFile("SON1_K101_01.trv");
    const QByteArray earlier = fileBytes(path);
    ASSERT_EQ(earlier.size(), 118888);
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        expectRefusalToldOnce(msgbox, r, 65536,
                              "The run file SON1_K101_01.trv is not written: " + refusalWords(r) +
                                  ". S1.DAT was not converted.",
                              projectDir(), [&] { ruvoconvert(ruvo); });
    }
    ruvoconvert(ruvo);
    EXPECT_EQ(fileBytes(path).size(), 118888);
    EXPECT_EQ(loggedTexts().filter(" is kept as ").size(), 1);
}

TEST_F(RuvoConvertTest, AConversionThatFailsLeavesTheEarlierRunWhole) {
    ruvoConvertState().PointReduction = 1;
    const QString ruvo = sonicRuvo();
    ruvoconvert(ruvo);
    const QString path = projectFile("SON1_K101_01.trv");
    ASSERT_EQ(QFileInfo(path).size(), 118888);
    // The disk fails half way through the next conversion.
    screen.failProgressAt = 40;
    EXPECT_EQ(faultNumberOf([&] { ruvoconvert(ruvo); }), platform::errDiskFull);
    EXPECT_EQ(QFileInfo(path).size(), 118888);
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), QStringList{"SON1_K101_01.trv"});
}

}  // namespace
