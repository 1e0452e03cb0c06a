#include <QFile>
#include <QtEndian>

#include <functional>
#include <iterator>
#include <limits>

#include "core/HoleNotes.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileFixture.h"
#include "datafiles/RunFileReader.h"
#include "platform/Numbers.h"
#include "runs/DemoSetup.h"
#include "setup/SetupModel.h"
#include "support/LoggedLines.h"

namespace {
qint32 longAt(const QByteArray& b, int offset) {
    return qFromLittleEndian<qint32>(b.constData() + offset);
}
qint16 integerAt(const QByteArray& b, int offset) {
    return qFromLittleEndian<qint16>(b.constData() + offset);
}
}  // namespace

class RunFileWriterTest : public RunFileTest {};

TEST_F(RunFileWriterTest, ANewRunFileIsItsEightHeaderRecords) {
    clock().setNow(QDateTime(QDate(2026, 3, 16), QTime(14, 5, 0)));
    QString notes = "Water at 12 m";
    savenotestext(notes, "BH-7");
    EquipmentState& eq = equipmentState();
    eq.CurrentCalibration.CalSource(1, 2) = "Field";
    eq.CurrentCalibration.CalReference(1, 2) = "160326-00002";
    eq.CurrentCalibration.CalUser(1, 2) = "Ann";
    eq.CurrentCalibration.FitOrder(1, 2) = 3;
    eq.CurrentCalibration.CalPoints(1, 2) = 2;
    for (int k = 1; k <= 5; ++k) eq.CurrentCalibration.Coefficients(1, 2, k) = 0.5 * k;
    eq.CurrentCalibration.PointCounts(1, 2, 2) = 900;
    eq.CurrentCalibration.PointValues(1, 2, 2) = 45.5f;
    // The print settings of a file printed before stay in memory: the new file does not take them.
    runFileRecords().PrintSettingsRec.GridStyle = 2;
    runFileRecords().PrintSettingsRec.Logs[3].LineWidth = 3;
    runFileRecords().PrintSettingsRec.Logs[3].Colour = 9;

    const QString path = recordRun("BH-7_GAMMA_01.trv", {});
    EXPECT_EQ(QFileInfo(path).size(), 26188);

    const RunFileHeader h = headerOf(path);
    EXPECT_EQ(h.Signature.str(), "TARVIK");
    EXPECT_EQ(h.ToolMode.trimmed(), "PULSE");
    EXPECT_EQ(h.HeaderLength, 128);
    EXPECT_EQ(h.VersionMajor, 2);
    EXPECT_EQ(h.VersionMinor, 31);
    EXPECT_EQ(h.InterfaceName.trimmed(), "Vek4");
    EXPECT_EQ(h.InterfaceFirmware.trimmed(), "V4.12");
    EXPECT_EQ(h.ToolFirmware.trimmed(), "-N/A-");
    EXPECT_EQ(h.DataStart, 26188);
    EXPECT_EQ(h.RecordLengths, (std::array<qint16, 7>{1024, 512, 1500, 12000, 2000, 5024, 4000}));
    EXPECT_EQ(h.ScanLength, 52);
    EXPECT_EQ(h.ReadOnly, 0);
    EXPECT_EQ(h.TrailerLength, 20);

    const RunHoleHeader hole = holeOf(path);
    EXPECT_EQ(hole.HoleID.str(), "BH-7      ");
    EXPECT_EQ(hole.HoleName.trimmed(), "BH-7");
    EXPECT_EQ(hole.Company.trimmed(), "Acme Drilling");
    EXPECT_EQ(hole.Loggingday.trimmed(), "Monday");
    EXPECT_EQ(hole.Loggingdate.trimmed(), "16-Mar-2026");
    EXPECT_EQ(hole.LoggingTime.trimmed(), "02:05 pm");
    EXPECT_EQ(hole.SamplingMethod.trimmed(), "DEPTH");
    EXPECT_EQ(hole.SamplingStep, 5.0f);
    EXPECT_EQ(hole.DepthUnits.str(), "Metres");
    EXPECT_EQ(hole.NullValue, -1);
    EXPECT_EQ(hole.DrillerDepth, 120.5f);
    EXPECT_EQ(hole.HoleInclination, -60.0f);
    EXPECT_EQ(hole.FluidLevel, 0.0f);  // no number in its text
    EXPECT_EQ(hole.FileKind.trimmed(), "ORIGINAL");
    EXPECT_EQ(hole.ToolType.trimmed(), "");
    EXPECT_TRUE(hole.SystemMemory.str().startsWith("Memory : "));

    const RunWinchRecord winch =
        recordOf<RunWinchRecord>(path, runfile::WinchRecordOffset, runfile::WinchRecordSize);
    EXPECT_EQ(winch.Description.trimmed(), "Test winch");
    EXPECT_EQ(winch.CableLength, 600);
    EXPECT_EQ(winch.DepthFactor, 1.25);

    const RunToolRecord tool = toolOf(path);
    EXPECT_EQ(tool.ToolID.trimmed(), "K120");
    EXPECT_EQ(tool.Mode, 1);
    EXPECT_EQ(tool.FileIdentifier.trimmed(), "GAMMA");
    EXPECT_EQ(tool.Channels, 6);
    EXPECT_EQ(tool.ChannelName[0].trimmed(), "Speed");
    EXPECT_EQ(tool.ChannelUnits[0].trimmed(), "M/min");
    EXPECT_EQ(tool.CpsMax[0], 30.0f);
    EXPECT_EQ(tool.CalMax[0], 30.0f);
    EXPECT_EQ(tool.ChannelName[5].trimmed(), "S5");
    EXPECT_EQ(tool.SensorOffset[5], 50.0f);
    EXPECT_EQ(tool.CpsMax[5], 500.0f);
    EXPECT_EQ(tool.BridleFlag, -1);
    EXPECT_EQ(tool.BridleLength, 40.0f);
    EXPECT_EQ(tool.BridleOffsetFlag, -1);

    const RunCalibrationRecord cal = calibrationOf(path);
    EXPECT_EQ(cal.CalSource[0].trimmed(), "None");
    EXPECT_EQ(cal.FitOrder[0], 0);
    EXPECT_EQ(cal.CalSource[2].trimmed(), "Field");
    EXPECT_EQ(cal.CalReferenceAtLogging[2].trimmed(), "160326-00002");
    EXPECT_EQ(cal.CalUserAtLogging[2].trimmed(), "Ann");
    EXPECT_EQ(cal.FitOrder[2], 3);
    EXPECT_EQ(cal.Coefficients[2][3], 2.0);  // coefficient 4 of order 3
    EXPECT_EQ(cal.Coefficients[2][4], 0.0);  // coefficient 5 is not copied
    EXPECT_EQ(cal.PointCounts[2][1], 900);
    EXPECT_EQ(cal.PointValues[2][1], 45.5f);

    const PrintSettingsRecord print = recordOf<PrintSettingsRecord>(
        path, runfile::PrintSettingsOffset, runfile::PrintSettingsSize);
    EXPECT_EQ(print.vertannotation, 1);
    // A new file's print settings are fixed, not those of the file printed last.
    EXPECT_EQ(print.GridStyle, 1);
    EXPECT_EQ(print.FineGrid, -1);
    EXPECT_EQ(print.Logs[3].Filter.str(), "None");
    EXPECT_EQ(print.Logs[3].Colour, 0);
    EXPECT_EQ(print.Logs[3].LineWidth, 1);

    const RunHistoryRecord history =
        recordOf<RunHistoryRecord>(path, runfile::HistoryOffset, runfile::HistoryRecordSize);
    EXPECT_EQ(history.EntryCount, 0);
    EXPECT_EQ(history.Entries[49].EntryText.str(), QString(80, ' '));

    const RunNotesRecord notesRec =
        recordOf<RunNotesRecord>(path, runfile::NotesOffset, runfile::NotesRecordSize);
    EXPECT_EQ(notesRec.NotesText.str(), (notes + QString(4000, ' ')).left(4000));
}

TEST_F(RunFileWriterTest, FeetRunsStoreThousandthsOfAFootAndNameTheSpeedUnit) {
    settings().DepthUnits = DepthUnits::Feet;
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f, 10.0f});
    const QByteArray b = fileBytes(path);
    EXPECT_EQ(longAt(b, 26188), 3281);
    EXPECT_EQ(longAt(b, 26188 + 52), 32808);
    EXPECT_EQ(toolOf(path).ChannelUnits[0].trimmed(), "FT/Min");
    EXPECT_EQ(holeOf(path).DepthUnits.str(), "Feet  ");
}

// The run panel's last depth reads in the run's unit, as the depth odometer beside it does; the
// depth kept for the end report stays in metres.
TEST_F(RunFileWriterTest, TheRunPanelsLastDepthReadsInTheRunsUnit) {
    const struct {
        DepthUnits units;
        double factor;
        float metres;
        const char* shown;
    } cases[] = {
        {DepthUnits::Metres, 1.0, 13.35f, "13.35"},
        {DepthUnits::Feet, FeetPerMetre, 13.35f, "43.80"},
        {DepthUnits::Feet, FeetPerMetre, 1234.567f, "4,050.42"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        settings().DepthUnits = c.units;
        settings().DepthUnitFactor = c.factor;
        const QString path = projectFile(QString("BH-7_GAMMA_%1.trv").arg(++n, 2, 10, QChar('0')));
        runState().RunFileName = path;
        ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));
        screen.lastValidDepth = "planted";
        linkState().CurrentDepth = c.metres;
        Vek_SaveScan();
        EXPECT_EQ(screen.lastValidDepth, c.shown);
        EXPECT_FLOAT_EQ(liveRings().LastScanDepth,
                        float(roundHalfEven(double(c.metres) * 100.0) / 100.0));
    }
}

TEST_F(RunFileWriterTest, AScanRecordHoldsDepthTimeSpeedChannelsAndTrailer) {
    const QString path = projectFile("BH-7_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));

    struct Case {
        float depth;
        double speed;
        float current;
        float voltage;
        qint32 aux;
        qint32 storedDepth;
        qint32 storedSpeed;
        qint16 storedCurrent;
        qint16 storedVoltage;
        qint16 storedAux;
        const char* lastValidDepth;
    };
    const Case cases[] = {
        {1234.567f, 12.35, 85.0f, 48.5f, 7, 1234567, 1235, 85, 48, 7, "1,234.57"},
        // Against the logging direction the speed is negative; it is stored so.
        {10.0f, -2.5, 0.5f, 1.5f, 65535, 10000, -250, 0, 2, -1, "10.00"},
        // Speeds in feet beyond 327.67 fit the Long; the 16-bit trailer fields are held at their
        // ends and the aux word keeps its low 16 bits.
        {0.0f, 400.0, 40000.0f, -40000.0f, 0x12345, 0, 40000, 32767, -32768, 0x2345, "0.00"},
    };
    DecodedScan& scan = decodedScan();
    scan.ScanChannels = 5;
    int n = 0;
    for (const Case& c : cases) {
        linkState().CurrentDepth = c.depth;
        runState().FrameSpeed = c.speed;
        scan.ScanTimeStep = 2500;
        scan.RunTime = 2500 * (n + 1);
        for (int s = 1; s <= 5; ++s) scan.ScanRaw(s) = 123.45f * s;
        scan.ToolCurrent = c.current;
        scan.ToolVoltage = c.voltage;
        scan.ScanAux = c.aux;
        liveRings().RingCount = n + 1;
        Vek_SaveScan();

        const QByteArray b = fileBytes(path);
        ASSERT_EQ(b.size(), 26188 + 52 * (n + 1));
        const int at = 26188 + 52 * n;
        EXPECT_EQ(longAt(b, at), c.storedDepth);
        EXPECT_EQ(longAt(b, at + 4), 2500);
        EXPECT_EQ(longAt(b, at + 8), c.storedSpeed);
        EXPECT_EQ(longAt(b, at + 12), 12345);  // sensor 1 times 100
        EXPECT_EQ(longAt(b, at + 28), 61725);  // sensor 5
        EXPECT_EQ(integerAt(b, at + 32), c.storedCurrent);
        EXPECT_EQ(integerAt(b, at + 34), c.storedVoltage);
        EXPECT_EQ(integerAt(b, at + 36), c.storedAux);
        EXPECT_EQ(longAt(b, at + 38), 2500 * (n + 1));
        EXPECT_EQ(b.mid(at + 42, 10), QByteArray(10, ' '));
        EXPECT_EQ(screen.lastValidDepth, c.lastValidDepth);
        EXPECT_EQ(screen.scansOnFile, QString::number(n + 1));
        ++n;
    }
    EXPECT_FLOAT_EQ(liveRings().LastScanDepth, 0.0f);
    linkState().CurrentDepth = 1234.567f;
    Vek_SaveScan();
    EXPECT_FLOAT_EQ(liveRings().LastScanDepth, 1234.57f);
}

// A sensor value no Long holds (counts per second over a time step of 1, a period channel's count
// of 1) used to end the program in the middle of the run. Such a value is held at the Long's
// nearer end and the run goes on; every value the Long holds is stored exactly as before (rounded,
// halves to even), and the event log says so once.
TEST_F(RunFileWriterTest, ValuesNoLongHoldsAreHeldAtItsEndsAndTheRunGoesOn) {
    const QString path = projectFile("BH-7_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));
    constexpr qint32 top = 2147483647;
    constexpr qint32 bottom = -2147483647 - 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case {
        DepthUnits units;
        float depth;
        float raw;
        qint32 storedDepth;
        qint32 storedRaw;
        bool held;
    };
    const Case cases[] = {
        // Values the Long holds: as ever.
        {DepthUnits::Metres, 1234.567f, 123.45f, CLng(1234.567f * 1000.0), CLng(123.45f * 100.0),
         false},
        {DepthUnits::Metres, -0.0005f, -0.005f, CLng(-0.0005f * 1000.0), CLng(-0.005f * 100.0),
         false},
        {DepthUnits::Metres, 2147483.5f, 21474836.0f, 2147483500, 2147483600, false},
        {DepthUnits::Metres, 1000000.0f, -21474836.0f, 1000000000, -2147483600, false},
        {DepthUnits::Feet, 10.0f, 0.0f, 32808, 0, false},
        // Counts per second of 65535 counts over a time step of 1 (one ten-thousandth of a second);
        // as a Single it is 655350016.
        {DepthUnits::Metres, 5.0f, 655350000.0f, 5000, top, true},
        // A period channel with a factor of 22 and a count of 1.
        {DepthUnits::Metres, 5.0f, 22000000.0f, 5000, top, true},
        {DepthUnits::Metres, 5.0f, -30000000.0f, 5000, bottom, true},
        {DepthUnits::Metres, 5.0f, inf, 5000, top, true},
        {DepthUnits::Metres, 5.0f, nan, 5000, 0, true},
    };
    DecodedScan& scan = decodedScan();
    scan.ScanChannels = 5;
    scan.ScanTimeStep = 1;
    const size_t before = loggedLines().size();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        settings().DepthUnits = c.units;
        linkState().CurrentDepth = c.depth;
        for (int s = 1; s <= 5; ++s) scan.ScanRaw(s) = 10.0f * s;
        scan.ScanRaw(3) = c.raw;
        liveRings().RingCount = n + 1;
        Vek_SaveScan();

        const QByteArray b = fileBytes(path);
        ASSERT_EQ(b.size(), 26188 + 52 * (n + 1));
        const int at = 26188 + 52 * n;
        EXPECT_EQ(longAt(b, at), c.storedDepth);
        EXPECT_EQ(longAt(b, at + 4), 1);
        EXPECT_EQ(longAt(b, at + 12), 1000);  // sensor 1 as ever
        EXPECT_EQ(longAt(b, at + 20), c.storedRaw);
        EXPECT_EQ(longAt(b, at + 28), 5000);  // sensor 5 as ever
        if (!c.held) {
            EXPECT_EQ(loggedLines().size(), before);  // the held ones come last
        }
        ++n;
    }
    // The first held value is told, once for the run, as a problem.
    const std::vector<LoggedLine> lines = loggedLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lastOf(lines).colour, 2);
    EXPECT_EQ(lastOf(lines).text,
              "Scan value beyond what the run file holds (65535001600) stored as 2147483647");
    // The file reads back whole: every scan the run made is there.
    EXPECT_EQ((fileBytes(path).size() - 26188) / 52, qint64(std::size(cases)));
}

// A reading is never stored as the file's null (-1, no data): one whose hundredths would be it is
// stored one hundredth apart, on its own side, and reads back as a value; -1.00 is stored as ever.
TEST_F(RunFileWriterTest, AReadingIsNeverStoredAsTheNull) {
    const QString path = projectFile("BH-7_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));
    ASSERT_EQ(holeOf(path).NullValue, -1);
    const struct {
        float raw;
        qint32 stored;
    } cases[] = {{-0.01f, 0}, {-0.014f, -2}, {-0.006f, 0}, {-1.0f, -100}, {-0.02f, -2}};
    DecodedScan& scan = decodedScan();
    scan.ScanChannels = 5;
    scan.ScanTimeStep = 1000;
    int n = 0;
    for (const auto& c : cases) {
        linkState().CurrentDepth = float(n + 1);
        for (int s = 1; s <= 5; ++s) scan.ScanRaw(s) = 10.0f * s;
        scan.ScanRaw(1) = c.raw;
        liveRings().RingCount = n + 1;
        Vek_SaveScan();
        const QByteArray b = fileBytes(path);
        ASSERT_EQ(b.size(), 26188 + 52 * (n + 1));
        EXPECT_EQ(longAt(b, 26188 + 52 * n + 12), c.stored) << c.raw;
        ++n;
    }
    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(path, 1, a, b));
    ASSERT_EQ(a, n);
    for (int i = 1; i <= n; ++i)
        EXPECT_NE(loadedLogStore().logData(1, 3, i), loadedLogStore().LoadedNullValue) << i;
}

// A depth a run file holds is stored to the deepest thousandth of its unit a file holds; one beyond
// (an absurd winch depth factor), or no number at all, is never written: held at the Long's end it
// read as a depth the scan never had, or as no scan at all. The runs end before such a scan.
TEST_F(RunFileWriterTest, ADepthNoRunFileHoldsIsNeverWritten) {
    const QString path = projectFile("BH-7_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));
    struct Case {
        DepthUnits units;
        float metres;
        qint32 stored;  // 0: not written
    };
    const Case cases[] = {
        {DepthUnits::Metres, 2147483.5f, 2147483500},
        {DepthUnits::Metres, -2147483.5f, -2147483500},
        {DepthUnits::Feet, 654553.0f, 2147483596},
        {DepthUnits::Feet, -654553.0f, -2147483596},
        {DepthUnits::Metres, 2147483.75f, 0},  // the next Single
        {DepthUnits::Metres, -2147483.75f, 0},
        {DepthUnits::Feet, 654553.0625f, 0},
        {DepthUnits::Feet, 1000000.0f, 0},
        {DepthUnits::Metres, std::numeric_limits<float>::infinity(), 0},
        {DepthUnits::Metres, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    decodedScan().ScanChannels = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        settings().DepthUnits = c.units;
        linkState().CurrentDepth = c.metres;
        EXPECT_EQ(runFileHoldsDepth(c.metres), c.stored != 0);
        const qint64 before = fileBytes(path).size();
        const int fault = faultNumberOf([] { Vek_SaveScan(); });
        const QByteArray b = fileBytes(path);
        if (c.stored == 0) {
            EXPECT_EQ(fault, platform::errOverflow);
            EXPECT_EQ(b.size(), before);
        } else {
            EXPECT_EQ(fault, 0);
            ASSERT_EQ(b.size(), before + 52);
            EXPECT_EQ(longAt(b, int(before)), c.stored);
        }
        // And the sonic writer alike.
        EXPECT_EQ(faultNumberOf([] { Vek_SaveSonicScan(); }) == platform::errOverflow,
                  c.stored == 0);
        QFile::resize(path, before + (c.stored == 0 ? 0 : 52));
    }
    settings().DepthUnits = DepthUnits::Metres;
    EXPECT_EQ(runFileDepthLimits(), "-2,147,483.646 to 2,147,483.646 m");
    settings().DepthUnits = DepthUnits::Feet;
    EXPECT_EQ(runFileDepthLimits(), "-2,147,483.646 to 2,147,483.646 ft");
}

TEST_F(RunFileWriterTest, WithRecordingOffNothingIsWritten) {
    runState().RunFileName.clear();
    decodedScan().ScanChannels = 5;
    Vek_SaveScan();
    Vek_SaveSonicScan();
    EXPECT_TRUE(QDir(projectDir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(screen.scansOnFile.isEmpty());
}

TEST_F(RunFileWriterTest, SonicRunsWriteTheirWaveformsInScansOfTheirRealSize) {
    giveTool("K318", 6);
    runState().SonicSampleCount = 1250;
    const QString path = projectFile("BH-7_SONIC_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));
    EXPECT_EQ(headerOf(path).ScanLength, 5048);
    const RunHoleHeader hole = holeOf(path);
    EXPECT_EQ(hole.ToolType.trimmed(), "SONIC");
    EXPECT_EQ(hole.SonicSamples, 1250);
    EXPECT_EQ(hole.WaveformCount, 2);

    DecodedScan& scan = decodedScan();
    for (int i = 1; i <= 1250; ++i) {
        scan.SonicWaveforms(1, i) = i;
        scan.SonicWaveforms(2, i) = -i;
    }
    scan.SonicWaveforms(2, 1250) = 70000;  // beyond an Integer: held at its end
    scan.ScanAux = 99;
    linkState().CurrentDepth = 5.0f;
    Vek_SaveSonicScan();
    const QByteArray b = fileBytes(path);
    ASSERT_EQ(b.size(), 26188 + 5048);
    EXPECT_EQ(longAt(b, 26188), 5000);
    EXPECT_EQ(integerAt(b, 26188 + 12), 1);
    EXPECT_EQ(integerAt(b, 26188 + 12 + 2 * 1249), 1250);
    EXPECT_EQ(integerAt(b, 26188 + 12 + 2500), -1);
    EXPECT_EQ(integerAt(b, 26188 + 12 + 2500 + 2 * 1249), 32767);
    EXPECT_EQ(b.mid(26188 + 12 + 5000, 16), QByteArray(16, '\0'));
    EXPECT_EQ(integerAt(b, 26188 + 5028 + 4), 0);  // the aux value of a sonic scan
}

TEST_F(RunFileWriterTest, TheSpecialToolsAreMarkedInTheHoleHeader) {
    runState().MagneticDeclination = 11.5f;
    giveTool("K305", 12);
    EXPECT_EQ(holeOf(recordRun("A_DEV_01.trv", {})).ToolType.trimmed(), "DEVIATION");
    EXPECT_EQ(holeOf(projectFile("A_DEV_01.trv")).Declination, 11.5f);
    giveTool("K327", 8);
    EXPECT_EQ(holeOf(recordRun("A_ELK_01.trv", {})).ToolType.trimmed(), "ELK");
}

TEST_F(RunFileWriterTest, RefusesAModeWithMoreSensorsThanARunHolds) {
    giveTool("K999", 16);
    runState().RunFileName = projectFile("BH-7_GAMMA_01.trv");
    msgbox.expect(vbOK, "at most 15 sensors");
    EXPECT_FALSE(Vek_SetupFileHeader(setupFields()));
    EXPECT_FALSE(QFileInfo::exists(projectFile("BH-7_GAMMA_01.trv")));
    giveTool("K998", 15);
    EXPECT_TRUE(Vek_SetupFileHeader(setupFields()));
    EXPECT_EQ(toolOf(projectFile("BH-7_GAMMA_01.trv")).Channels, 16);
}

// A hole number the run file cannot hold is the setup's to correct, not the disk's fault: the
// operator is told which, and no file is made.
TEST_F(RunFileWriterTest, RefusesAHoleNumberNoSingleHoldsNamingIt) {
    giveTool("K998", 2);
    runState().RunFileName = projectFile("BH-7_GAMMA_01.trv");
    const struct {
        QString RunSetupFields::*field;
        const char* text;
        const char* named;
    } cases[] = {
        {&RunSetupFields::HoleDiameter, "1E400", "The hole diameter of the hole, 1E400, is"},
        {&RunSetupFields::CasingDepth, "-1E39", "The casing depth of the hole, -1E39, is"},
        {&RunSetupFields::SamplingStep, "1E400 s", "The sampling interval of the hole, 1E400 s,"},
    };
    for (const auto& c : cases) {
        RunSetupFields setup = setupFields();
        setup.*c.field = c.text;
        msgbox.expect(vbOK, c.named);
        EXPECT_FALSE(Vek_SetupFileHeader(setup)) << c.text;
        EXPECT_TRUE(msgbox.last().prompt.contains("a number a run file cannot hold"));
        EXPECT_FALSE(QFileInfo::exists(projectFile("BH-7_GAMMA_01.trv")));
    }
    // The largest a Single holds is kept.
    RunSetupFields setup = setupFields();
    setup.HoleDiameter = "3.4E38";
    EXPECT_TRUE(Vek_SetupFileHeader(setup));
}

TEST_F(RunFileWriterTest, NeverWritesAHeaderOverAFileThatHoldsScans) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f, 2.0f, 3.0f});
    const QByteArray before = fileBytes(path);
    msgbox.expect(vbOK, "already exists");
    EXPECT_FALSE(Vek_SetupFileHeader(setupFields()));
    EXPECT_EQ(fileBytes(path), before);
}

// A name held by a link, to nothing or to a file in another folder, is someone's: the header is
// not written, and not a byte goes through the link.
TEST_F(RunFileWriterTest, NeverWritesAHeaderThroughALink) {
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString path = projectFile("BH-7_GAMMA_01.trv");
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", path));
    runState().RunFileName = path;
    msgbox.expect(vbOK, "already exists and is not written over.");
    EXPECT_FALSE(Vek_SetupFileHeader(setupFields()));
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

TEST_F(RunFileWriterTest, AModeOutsideOneAndTwoIsAFault) {
    equipmentState().ToolModeIndex = 3;
    runState().RunFileName = projectFile("X.trv");
    EXPECT_EQ(faultNumberOf([] { Vek_SetupFileHeader(setupFields()); }), platform::errSubscript);
}

// The hole's boxes as typed, and the sampling the setup's OK put in force: what the run's box is
// told, whatever the boxes show after a Cancel.
TEST_F(RunFileWriterTest, TheHeaderTakesTheSetupWindowsValues) {
    setupModel().HoleID.setText("DDH-12");
    setupModel().Company.setText("Quarry Co");
    setupModel().CasingType.setText("Steel");
    settings().LoggingMethod = SamplingMethod::Time;
    settings().SamplingInterval = 0.25f;
    setupModel().SamplingMethod.setText("DEPTH");
    setupModel().SamplingStep.setText("2.5");
    setupModel().CasingDepth.setText("14.5");
    const QString path = projectFile("DDH-12_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader());
    const RunHoleHeader hole = holeOf(path);
    EXPECT_EQ(hole.HoleID.trimmed(), "DDH-12");
    EXPECT_EQ(hole.Company.trimmed(), "Quarry Co");
    EXPECT_EQ(hole.CasingType.trimmed(), "Steel");
    EXPECT_EQ(hole.SamplingMethod.trimmed(), "TIME");
    EXPECT_EQ(hole.SamplingStep, 0.25f);
    EXPECT_EQ(hole.CasingDepth, 14.5f);
    EXPECT_EQ(hole.Loggingdate.str(),
              setupModel().Loggingdate.Caption().leftJustified(12, ' ', true));
}

// Every value the setup window gives a new run file comes back from the file, each in its own
// place: two fields swapped or dropped in the writer or the reader fail here.
TEST_F(RunFileWriterTest, EveryHoleFieldComesBackFromTheFileInItsOwnPlace) {
    using Read = std::function<QString(const RunHoleHeader&)>;
    const auto text = [](auto RunHoleHeader::*field) -> Read {
        return [field](const RunHoleHeader& h) { return (h.*field).trimmed(); };
    };
    const auto number = [](float RunHoleHeader::*field) -> Read {
        return [field](const RunHoleHeader& h) { return QString::number(double(h.*field)); };
    };
    const struct {
        QString RunSetupFields::*field;
        QString value;
        Read readBack;
    } cases[] = {
        {&RunSetupFields::HoleID, "DDH-9", text(&RunHoleHeader::HoleID)},
        {&RunSetupFields::Company, "Company two", text(&RunHoleHeader::Company)},
        {&RunSetupFields::Area, "Area three", text(&RunHoleHeader::Area)},
        {&RunSetupFields::Operator, "Operator four", text(&RunHoleHeader::Operator)},
        {&RunSetupFields::Contractor, "Contractor five", text(&RunHoleHeader::Contractor)},
        {&RunSetupFields::Prospect, "Prospect six", text(&RunHoleHeader::Prospect)},
        {&RunSetupFields::HoleCoordinates, "7 E 7 N", text(&RunHoleHeader::HoleCoordinates)},
        {&RunSetupFields::CasingType, "Casing eight", text(&RunHoleHeader::CasingType)},
        {&RunSetupFields::FluidType, "Fluid nine", text(&RunHoleHeader::FluidType)},
        {&RunSetupFields::SamplingMethod, "TIME", text(&RunHoleHeader::SamplingMethod)},
        {&RunSetupFields::Loggingday, "Tuesday", text(&RunHoleHeader::Loggingday)},
        {&RunSetupFields::Loggingdate, "17-Mar-2026", text(&RunHoleHeader::Loggingdate)},
        {&RunSetupFields::SamplingStep, "0.5", number(&RunHoleHeader::SamplingStep)},
        {&RunSetupFields::DrillerDepth, "140.25", number(&RunHoleHeader::DrillerDepth)},
        {&RunSetupFields::HoleDiameter, "96.5", number(&RunHoleHeader::HoleDiameter)},
        {&RunSetupFields::HoleAzimuth, "271", number(&RunHoleHeader::HoleAzimuth)},
        {&RunSetupFields::HoleInclination, "-61", number(&RunHoleHeader::HoleInclination)},
        {&RunSetupFields::PermanentDatum, "1.75", number(&RunHoleHeader::PermanentDatum)},
        {&RunSetupFields::CollarElevation, "351", number(&RunHoleHeader::CollarElevation)},
        {&RunSetupFields::CasingDepth, "12.5", number(&RunHoleHeader::CasingDepth)},
        {&RunSetupFields::CasingDiameter, "111", number(&RunHoleHeader::CasingDiameter)},
        {&RunSetupFields::CasingThickness, "5.5", number(&RunHoleHeader::CasingThickness)},
        {&RunSetupFields::FluidLevel, "22.75", number(&RunHoleHeader::FluidLevel)},
    };
    static_assert(std::size(cases) == 23, "one case for each value a new run file records");

    RunSetupFields setup;
    for (const auto& c : cases) setup.*c.field = c.value;
    const QString path = projectFile("DDH-9_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(setup));

    // The records in memory are the writer's: clear them so what is checked is what was read.
    runFileRecords() = RunFileRecords{};
    qint32 scans = 0, scansAgain = 0;
    ASSERT_TRUE(Tarvikfileopen(path, 0, scans, scansAgain));
    const RunHoleHeader& hole = runFileRecords().HoleHeaderRec;
    for (const auto& c : cases) EXPECT_EQ(c.readBack(hole), c.value) << c.value.toStdString();
    EXPECT_EQ(hole.HoleName.trimmed(), "DDH-9");
}

// A demonstration run takes back from its file the winch and the tool the file was logged with,
// every field as it was: the file's copy and the way back pair up field by field.
TEST_F(RunFileWriterTest, AReplayRecordsTheBoxOfTheReplayedFileByteForByte) {
    // A merged file names no box, and an older file may pad the name with NULs: a replay of
    // either records the name just as the replayed file holds it.
    const QByteArray names[] = {"Vek2Plus    ", "Vek4        ", "Vek-MRG     ",
                                QByteArray("Vek4") + QByteArray(8, '\0')};
    int run = 0;
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString source =
            recordRun(QString("BH-7_GAMMA_%1.trv").arg(++run, 2, 10, QChar('0')), {10.0f});
        QByteArray bytes = fileBytes(source);
        bytes.replace(22, 12, name);
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        takeDemoEquipment(source);
        const QString replay =
            recordRun(QString("BH-7_GAMMA_%1.trv").arg(++run, 2, 10, QChar('0')), {});
        EXPECT_EQ(fileBytes(replay).mid(22, 12), name);
    }
}

TEST_F(RunFileWriterTest, TheWinchAndToolComeBackFromTheFileAsTheyWereLogged) {
    EquipmentState& eq = equipmentState();
    WinchRecord& winch = eq.CurrentWinchRec;
    winch.WinchID = "W9";
    winch.Description = "Winch nine";
    winch.SerialNumber = "WS-9";
    winch.WinchType = 2;
    winch.CableLength = 750;
    winch.DepthFactor = 1.125;
    ToolRecord& tool = eq.CurrentToolRec;
    tool.ToolLength = 175;
    tool.BridleFlag = 0;  // no bridle, so the offsets come back as they are
    tool.BridleLength = 30;
    tool.CaliperArm = -1;
    for (int s = 1; s <= 5; ++s) {
        tool.SensorUnits(1, s) = "u" + QString::number(s);
        tool.CpsMin(1, s) = float(s);
        tool.CalMin(1, s) = float(2 * s);
    }
    const WinchRecord winchLogged = winch;
    const ToolRecord toolLogged = tool;
    const QString path = recordRun("BH-7_GAMMA_01.trv", {10.0f});

    winch = WinchRecord{};
    tool = ToolRecord{};
    eq.ToolModeIndex = 0;
    takeDemoEquipment(path);

    EXPECT_EQ(winch.WinchID, winchLogged.WinchID);
    EXPECT_EQ(winch.Description, winchLogged.Description);
    EXPECT_EQ(winch.SerialNumber, winchLogged.SerialNumber);
    EXPECT_EQ(winch.WinchType, winchLogged.WinchType);
    EXPECT_EQ(winch.CableLength, winchLogged.CableLength);
    EXPECT_EQ(winch.DepthFactor, winchLogged.DepthFactor);
    EXPECT_EQ(eq.ToolModeIndex, 1);
    EXPECT_EQ(tool.ToolID, toolLogged.ToolID);
    EXPECT_EQ(tool.Description, toolLogged.Description);
    EXPECT_EQ(tool.SerialNumber, toolLogged.SerialNumber);
    EXPECT_EQ(tool.ToolLength, toolLogged.ToolLength);
    EXPECT_EQ(tool.FileIdentifier(1), toolLogged.FileIdentifier(1));
    EXPECT_EQ(tool.BridleFlag, toolLogged.BridleFlag);
    EXPECT_EQ(tool.BridleLength, toolLogged.BridleLength);
    EXPECT_EQ(tool.CaliperArm, toolLogged.CaliperArm);
    EXPECT_EQ(tool.SensorCount(1), 5);
    for (int s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(tool.SensorName(1, s), toolLogged.SensorName(1, s));
        EXPECT_EQ(tool.SensorUnits(1, s), toolLogged.SensorUnits(1, s));
        EXPECT_EQ(tool.SensorOffset(1, s), toolLogged.SensorOffset(1, s));
        EXPECT_EQ(tool.CpsMin(1, s), toolLogged.CpsMin(1, s));
        EXPECT_EQ(tool.CpsMax(1, s), toolLogged.CpsMax(1, s));
        EXPECT_EQ(tool.CalMin(1, s), toolLogged.CalMin(1, s));
        EXPECT_EQ(tool.CalMax(1, s), toolLogged.CalMax(1, s));
    }
}
