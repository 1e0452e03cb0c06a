// The batch export over a project of recorded runs: which tools and files it offers, the order
// it exports in, and what each file's row says.

#include <QCryptographicHash>
#include <QtEndian>

#include "LasExportFixture.h"
#include "core/Settings.h"
#include "datafiles/RunFileFixture.h"
#include "platform/BinaryFile.h"
#include "printing/BatchExport.h"
#include "printing/LasExportList.h"
#include "support/FailingDisk.h"

namespace {

class BatchExportTest : public RunFileTest {
  public:
    // Every 5 cm from `from` for `count` scans (downwards, or upwards with a negative step).
    QString record(const QString& name, float from = 10.0f, int count = 41, float step = 0.05f) {
        std::vector<float> depths;
        for (int n = 0; n < count; ++n) depths.push_back(from + step * float(n));
        return recordRun(name, depths);
    }
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Puts `word` in the file's sampling-method field.
    static void sampleBy(const QString& path, const char* word) {
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        f.write(runfile::HoleHeaderOffset + 122, word);
    }
    static void sampleByTime(const QString& path) { sampleBy(path, "TIME  "); }
    // The sensor offset of log S1 (the second channel, after the speed), a Single in centimetres.
    static constexpr int OffsetS1At = runfile::ToolRecordOffset + 818 + 4;
    static void offsetS1(const QString& path, float cm) {
        QByteArray bytes = fileBytes(path);
        qToLittleEndian(cm, bytes.data() + OffsetS1At);
        writeBytes(path, bytes);
    }
    static QStringList rows(const platform::ListRows& list) {
        QStringList out;
        for (const platform::ListRow& r : list.rows()) out << r.display;
        return out;
    }
    // Chooses tool `tool` (from 1), adds the files in this order, ticks the logs named.
    void prepare(int tool, const QStringList& files, const QStringList& logs) {
        LocateToolsInFiles();
        batchToolClicked(tool - 1);
        comnext_Click();
        for (const QString& f : files) {
            BatchExportState& b = batchExportState();
            b.currentIN = int(rows(b.filesIN).indexOf(f));
            ASSERT_GE(b.currentIN, 0) << f.toStdString();
            comadd_Click();
        }
        comnext_Click();
        const LasExportSettings& s = lasExportSettings();
        for (int k = 1; k <= s.ExportLogCount; ++k)
            if (logs.contains(lasLogRowText(k, true))) batchLogClicked(k - 1);
        comnext_Click();
    }
    RecordedStatus status;
};

}  // namespace

TEST_F(BatchExportTest, ToolsAreIdAndSerialWithTheirOwnCountsAndCompanionFilesNeverCount) {
    record("BH1_GAMMA_01.trv");
    record("BH1_GAMMA_02.trv");
    equipmentState().CurrentToolRec.SerialNumber = "SN43";
    record("BH2_GAMMA_01.trv");
    writeBytes(projectFile("BH1_notes.trv"), "TARVIK notes");
    writeBytes(projectFile("BH1_lithology.trv"), QByteArray(200, '\0'));
    writeBytes(projectFile("junk.trv"), "not a run file");
    LocateToolsInFiles();
    EXPECT_EQ(rows(batchExportState().toollist),
              QStringList(
                  {"K120\\t SN42\\t Test tool K120\\t 2", "K120\\t SN43\\t Test tool K120\\t 1"}));
}

TEST_F(BatchExportTest, AToolWithOnlyTimeFilesOffersNothingAndSaysSo) {
    for (const char* name : {"BH1_GAMMA_01.trv", "BH1_GAMMA_02.trv", "BH1_GAMMA_03.trv"})
        sampleByTime(record(name));
    LocateToolsInFiles();
    batchToolClicked(0);
    comnext_Click();
    const BatchExportState& b = batchExportState();
    EXPECT_EQ(b.lbavail, "Available files (rejected 3 TIME based logs)");
    EXPECT_EQ(b.filesIN.count(), 0);
    EXPECT_FALSE(b.addOn);
    EXPECT_FALSE(b.nextOn);
    EXPECT_EQ(b.lbtool, "Tool : K120  Test tool K120  (SN42)");
}

TEST_F(BatchExportTest, TheSamplingWordIsReadInAnyLetterCaseAndAnyOtherWordIsRejected) {
    const struct {
        const char* file;
        const char* word;
        bool offered;
    } cases[] = {{"BH1_GAMMA_01.trv", "DEPTH ", true},  {"BH1_GAMMA_02.trv", "depth ", true},
                 {"BH1_GAMMA_03.trv", " Depth", true},  {"BH1_GAMMA_04.trv", "TIME  ", false},
                 {"BH1_GAMMA_05.trv", "time  ", false}, {"BH1_GAMMA_06.trv", "DEPTHS", false},
                 {"BH1_GAMMA_07.trv", "      ", false}};
    QStringList offered;
    for (const auto& c : cases) {
        sampleBy(record(c.file), c.word);
        if (c.offered) offered << c.file;
    }
    LocateToolsInFiles();
    batchToolClicked(0);
    comnext_Click();
    const BatchExportState& b = batchExportState();
    EXPECT_EQ(rows(b.filesIN), offered);
    EXPECT_EQ(b.lbavail, "Available files (rejected 4 TIME based logs)");
}

TEST_F(BatchExportTest, ExportsInAddingOrderGoesOnPastAFileWithoutScansAndShowsTheNote) {
    record("BH1_GAMMA_01.trv");
    record("BH2_GAMMA_01.trv", 30.0f, 41, -0.05f);  // logged upwards
    // Only the header records: a run that recorded nothing.
    writeBytes(projectFile("BH3_GAMMA_01.trv"),
               fileBytes(projectFile("BH1_GAMMA_01.trv")).left(26188));
    writeBytes(projectFile("BH4_GAMMA_01.trv"), fileBytes(projectFile("BH1_GAMMA_01.trv")));
    prepare(1, {"BH2_GAMMA_01.trv", "BH3_GAMMA_01.trv", "BH4_GAMMA_01.trv", "BH1_GAMMA_01.trv"},
            {"S1 \\t   CPS\\t   None", "S3 \\t   CPS\\t   None"});
    // Cut short after its tool record once it was listed: it cannot be read for export. The cut
    // file is said in its row alone: no message box stops the batch for it.
    writeBytes(projectFile("BH4_GAMMA_01.trv"),
               fileBytes(projectFile("BH1_GAMMA_01.trv")).left(3164));
    EXPECT_EQ(
        rows(batchExportState().proclist),
        QStringList({"BH2_GAMMA_01.trv\\t  ......\\t  ", "BH3_GAMMA_01.trv\\t  ......\\t  ",
                     "BH4_GAMMA_01.trv\\t  ......\\t  ", "BH1_GAMMA_01.trv\\t  ......\\t  "}));
    lasExportSettings().ExportStep = 2;
    exportBatchFiles(status);
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();

    const QStringList done = rows(batchExportState().proclist);
    ASSERT_EQ(done.size(), 4);
    EXPECT_TRUE(done[0].startsWith("BH2_GAMMA_01.trv\\t  Done\\t ")) << done[0].toStdString();
    EXPECT_EQ(done[1], "BH3_GAMMA_01.trv\\t  Reject\\t No scans");
    EXPECT_EQ(done[2],
              "BH4_GAMMA_01.trv\\t  Reject\\t it is 3164 bytes long, shorter than the 26188 bytes "
              "of a run file's header");
    EXPECT_TRUE(done[3].startsWith("BH1_GAMMA_01.trv\\t  Done\\t "));
    EXPECT_TRUE(batchExportState().rejectNote);

    // The upward run from its last (shallowest) depth; every second step.
    const QString up = QString::fromLatin1(fileBytes(projectFile("BH2_GAMMA_01.LAS")));
    EXPECT_TRUE(up.contains("STRT.M            28.00         :START DEPTH")) << up.toStdString();
    EXPECT_TRUE(up.contains("STEP.M             0.10         :STEP"));
    EXPECT_TRUE(up.contains("~A     Depth          S1          S3\r\n"));
    EXPECT_TRUE(QFile::exists(projectFile("BH1_GAMMA_01.LAS")));
    EXPECT_FALSE(QFile::exists(projectFile("BH3_GAMMA_01.LAS")));
    // Runs logged in metres export to the bytes they always have.
    for (const auto& [name, sha] :
         {std::pair{"BH2_GAMMA_01.LAS",
                    "0ff4dbbe0ad66c59de9002cc15713d316a8101949c27bfaa4a5a7a31c583f323"},
          std::pair{"BH1_GAMMA_01.LAS",
                    "583119d7528f12ca7e1e7601dc5149b16c69e1a42796ae8c7ab0403f71d1f8a8"}})
        EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(fileBytes(projectFile(name)),
                                                               QCryptographicHash::Sha256)
                                          .toHex()),
                  sha)
            << name;
}

TEST_F(BatchExportTest, AFileLackingATickedLogIsRejectedAndADeviationFileHasNoCountsRows) {
    record("BH1_DEVIATION_01.trv");
    giveTool("K120", 2);  // same tool, fewer sensors
    record("BH2_DEVIATION_01.trv");
    giveTool("K120", 3);
    prepare(1, {"BH1_DEVIATION_01.trv", "BH2_DEVIATION_01.trv"}, {});
    // No sensor calibrated and a deviation file: no sensor and no counts row is offered.
    QStringList offered;
    for (int k = 1; k <= lasExportSettings().ExportLogCount; ++k) offered << lasLogRowText(k, true);
    ASSERT_FALSE(offered.isEmpty());
    for (const QString& row : offered) {
        EXPECT_FALSE(row.contains("counts/sec")) << row.toStdString();
        EXPECT_FALSE(row.startsWith("S") && !row.startsWith("Speed")) << row.toStdString();
    }
}

TEST_F(BatchExportTest, SizesInThousandsOfBytes) {
    EXPECT_EQ(batchSizeText(12345), "12.3K");
    EXPECT_EQ(batchSizeText(19999), "20.0K");
    EXPECT_EQ(batchSizeText(20000), "20K");
    EXPECT_EQ(batchSizeText(153600), "154K");
}

TEST_F(BatchExportTest, LogsMissingFromALaterFileRejectItThatFileOnly) {
    record("BH1_GAMMA_01.trv");
    giveTool("K120", 2);
    record("BH2_GAMMA_01.trv");
    giveTool("K120", 5);
    prepare(1, {"BH1_GAMMA_01.trv", "BH2_GAMMA_01.trv"}, {"S4 \\t   CPS\\t   None"});
    exportBatchFiles(status);
    const QStringList done = rows(batchExportState().proclist);
    ASSERT_EQ(done.size(), 2);
    EXPECT_TRUE(done[0].startsWith("BH1_GAMMA_01.trv\\t  Done"));
    EXPECT_EQ(done[1], "BH2_GAMMA_01.trv\\t  Reject\\t Logs differ");
}

TEST_F(BatchExportTest, ACalibratedLogTickedIsRejectedInAFileWhereItWasRecordedUncalibrated) {
    giveTool("K120", 3);
    SensorCalibrationTable& cal = equipmentState().CurrentCalibration;
    cal.CalSource(1, 2) = "Field";
    cal.FitOrder(1, 2) = 1;
    cal.Coefficients(1, 2, 1) = 0.0;
    cal.Coefficients(1, 2, 2) = 2.0;
    record("BH1_GAMMA_01.trv");
    cal.CalSource(1, 2) = "None";
    cal.FitOrder(1, 2) = 0;
    record("BH2_GAMMA_01.trv");
    prepare(1, {"BH1_GAMMA_01.trv", "BH2_GAMMA_01.trv"}, {"S2 \\t   cps\\t   None"});
    ASSERT_EQ(tickedLogCount(), 1);
    exportBatchFiles(status);
    // BH2 holds only the counts of S2: written under the calibrated column they would pass for
    // calibrated values.
    const QStringList done = rows(batchExportState().proclist);
    ASSERT_EQ(done.size(), 2);
    EXPECT_TRUE(done[0].startsWith("BH1_GAMMA_01.trv\\t  Done")) << done[0].toStdString();
    EXPECT_EQ(done[1], "BH2_GAMMA_01.trv\\t  Reject\\t Logs differ");
    EXPECT_FALSE(QFile::exists(projectFile("BH2_GAMMA_01.LAS")));
}

// A run logged in feet after one logged in metres is exported under its own units, speed in feet
// a minute included: its file is the one it gets exported first or alone.
TEST_F(BatchExportTest, EachFileIsExportedUnderItsOwnUnits) {
    runState().FrameSpeed = 12.5;
    record("BH1_GAMMA_01.trv");
    settings().DepthUnits = DepthUnits::Feet;
    record("BH2_GAMMA_01.trv");
    const QStringList logs = {"S1 \\t   CPS\\t   None", "Speed \\t   M/min\\t   None",
                              "Speed \\t   FT/Min\\t   None"};
    prepare(1, {"BH2_GAMMA_01.trv"}, logs);
    ASSERT_EQ(tickedLogCount(), 2);
    exportBatchFiles(status);
    const QString las = projectFile("BH2_GAMMA_01.LAS");
    const QByteArray alone = fileBytes(las);
    EXPECT_TRUE(alone.contains("\r\nSpeed.FT/Min ")) << alone.toStdString();
    EXPECT_TRUE(alone.contains("STRT.FT ")) << alone.toStdString();
    QFile::remove(las);

    batchExportState() = BatchExportState{};  // the wizard opened again
    prepare(1, {"BH1_GAMMA_01.trv", "BH2_GAMMA_01.trv"}, logs);
    ASSERT_EQ(tickedLogCount(), 2);
    exportBatchFiles(status);
    EXPECT_EQ(fileBytes(las), alone);
    const QByteArray metres = fileBytes(projectFile("BH1_GAMMA_01.LAS"));
    EXPECT_TRUE(metres.contains("\r\nSpeed.M/min "));
    // The run logged in metres exports to the bytes it always has.
    EXPECT_EQ(
        QString::fromLatin1(QCryptographicHash::hash(metres, QCryptographicHash::Sha256).toHex()),
        "760570b564ce038e6c88351315de8e636d4f5cbed1835403e7ea0f37cd894132");
}

// Run files the reader refuses, among good ones of the same tool: none is counted or offered, so
// none can be chosen first or after a good file, and the tools page says how many were left out
// and why, each in the words the reader refuses it with everywhere else.
TEST_F(BatchExportTest, RunFilesTheReaderRefusesAreLeftOutWithTheirCountAndOwnReasons) {
    const QByteArray good = fileBytes(record("BH1_GAMMA_02.trv"));
    record("BH1_GAMMA_04.trv");
    const auto put16 = [](QByteArray& b, int at, qint16 v) { qToLittleEndian(v, b.data() + at); };
    const struct {
        const char* file;
        std::function<void(QByteArray&)> damage;
        const char* why;
    } cases[] = {
        {"BH1_GAMMA_01.trv",
         [](QByteArray& b) { qToLittleEndian(20000.0f, b.data() + OffsetS1At); },
         "its log S1 has a sensor offset of 20000 cm (-10000 to 10000 cm are read)"},
        {"BH1_GAMMA_03.trv", [&](QByteArray& b) { put16(b, runfile::ToolRecordOffset + 96, 0); },
         "its Channels is 0 (1 to 16 are read)"},
        {"BH1_GAMMA_05.trv",
         [&](QByteArray& b) { put16(b, runfile::CalibrationOffset + 4080 + 4, 21); },
         "its log S2 has 21 calibration points (0 to 20 are read)"},
        {"BH1_GAMMA_06.trv", [](QByteArray& b) { b.truncate(20000); },
         "it is 20000 bytes long, shorter than the 26188 bytes of a run file's header"},
        // Too short even to name its tool.
        {"BH1_GAMMA_07.trv", [](QByteArray& b) { b.truncate(2000); },
         "it is 2000 bytes long, shorter than the 26188 bytes of a run file's header"},
        // Refused whatever its sampling: not among the time-based logs.
        {"BH1_GAMMA_08.trv",
         [](QByteArray& b) {
             b.replace(runfile::HoleHeaderOffset + 122, 6, "TIME  ");
             qToLittleEndian(-20000.0f, b.data() + OffsetS1At);
         },
         "its log S1 has a sensor offset of -20000 cm (-10000 to 10000 cm are read)"},
    };
    QStringList note{"NOTE : 6 run files are left out:"};
    for (const auto& c : cases) {
        QByteArray bytes = good;
        c.damage(bytes);
        writeBytes(projectFile(c.file), bytes);
        note << QString("The run file %1 cannot be read: %2.").arg(c.file, c.why);
    }

    LocateToolsInFiles();
    const BatchExportState& b = batchExportState();
    EXPECT_EQ(rows(b.toollist), QStringList{"K120\\t SN42\\t Test tool K120\\t 2"});
    EXPECT_EQ(b.leftOutNote, note.join('\n'));
    batchToolClicked(0);
    comnext_Click();
    EXPECT_EQ(rows(b.filesIN), QStringList({"BH1_GAMMA_02.trv", "BH1_GAMMA_04.trv"}));
    EXPECT_EQ(b.lbavail, "Available files");
    comaddall_Click();
    comnext_Click();
    ASSERT_GT(lasExportSettings().ExportLogCount, 0);
    batchLogClicked(0);
    comnext_Click();
    exportBatchFiles(status);
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();
    for (const QString& row : rows(b.proclist))
        EXPECT_TRUE(row.contains("\\t  Done\\t ")) << row.toStdString();
    EXPECT_FALSE(b.rejectNote);
}

// A sonic run is no file of the batch, by depth or by time: its waveforms read as logs were
// exported as curves of depths and values the run never had. The tools page leaves it out, its
// tool too when it has no other file, and says why.
TEST_F(BatchExportTest, ASonicRunIsLeftOutSayingWhy) {
    record("BH1_GAMMA_01.trv");
    recordSonicRun("BH1_SON_01.trv", {10.0f, 10.05f, 10.1f});
    sampleByTime(recordSonicRun("BH1_SON_02.trv", {10.0f, 10.05f}));
    LocateToolsInFiles();
    const BatchExportState& b = batchExportState();
    EXPECT_EQ(rows(b.toollist), QStringList{"K120\\t SN42\\t Test tool K120\\t 1"});
    EXPECT_EQ(b.leftOutNote,
              "NOTE : 2 run files are left out:\n"
              "The run file BH1_SON_01.trv cannot be exported: it holds the waveforms of a sonic "
              "run, which the LAS export does not write.\n"
              "The run file BH1_SON_02.trv cannot be exported: it holds the waveforms of a sonic "
              "run, which the LAS export does not write.");
}

// A file that was read well when listed but is refused when its turn comes (it was damaged in
// between): its row gives the reader's reason, and the note about files without scans stays
// hidden, for this file has them.
TEST_F(BatchExportTest, AFileRefusedAtItsTurnIsRejectedWithItsOwnReasonNotForZeroScans) {
    record("BH1_GAMMA_01.trv");
    record("BH1_GAMMA_02.trv");
    prepare(1, {"BH1_GAMMA_01.trv", "BH1_GAMMA_02.trv"}, {"S1 \\t   CPS\\t   None"});
    offsetS1(projectFile("BH1_GAMMA_02.trv"), 20000.0f);
    exportBatchFiles(status);
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();
    const QStringList done = rows(batchExportState().proclist);
    ASSERT_EQ(done.size(), 2);
    EXPECT_TRUE(done[0].startsWith("BH1_GAMMA_01.trv\\t  Done\\t ")) << done[0].toStdString();
    EXPECT_EQ(
        done[1],
        "BH1_GAMMA_02.trv\\t  Reject\\t its log S1 has a sensor offset of 20000 cm (-10000 to "
        "10000 cm are read)");
    EXPECT_FALSE(batchExportState().rejectNote);
}

// The note under the export list says files had zero data scans: it shows when a file was
// rejected for that and for no other reason, each of which its row says in its own words.
TEST_F(BatchExportTest, TheZeroScansNoteShowsOnlyForAFileWithoutScans) {
    const QByteArray good = fileBytes(record("BH1_GAMMA_01.trv"));
    const struct {
        const char* file;
        std::function<void(const QString&)> make;
        const char* row;
        bool note;
    } cases[] = {
        {"BH2_GAMMA_01.trv",
         [&](const QString& name) { writeBytes(projectFile(name), good.left(26188)); },
         "Reject\\t No scans", true},
        {"BH3_GAMMA_01.trv", [&](const QString& name) { recordRun(name, {10.0f}); },
         "Reject\\t Too few scans", false},
        {"BH4_GAMMA_01.trv",
         [&](const QString& name) {
             giveTool("K120", 2);  // the same tool, without S4
             record(name);
             giveTool("K120", 5);
         },
         "Reject\\t Logs differ", false},
        {"BH5_GAMMA_01.trv",
         [&](const QString& name) {
             writeBytes(projectFile(name), good);
             // Where its LAS file would go.
             ASSERT_TRUE(QDir().mkdir(lasFileOf(projectFile(name))));
         },
         "Reject\\t Not written - its name is held by a folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        c.make(c.file);
        batchExportState() = BatchExportState{};
        prepare(1, {"BH1_GAMMA_01.trv", c.file}, {"S4 \\t   CPS\\t   None"});
        exportBatchFiles(status);
        const QStringList done = rows(batchExportState().proclist);
        ASSERT_EQ(done.size(), 2);
        EXPECT_TRUE(done[0].startsWith("BH1_GAMMA_01.trv\\t  Done\\t ")) << done[0].toStdString();
        EXPECT_EQ(done[1], QString(c.file) + "\\t  " + c.row);
        EXPECT_EQ(batchExportState().rejectNote, c.note);
    }
}

// A disk that refuses the LAS files part-way (full, or a file past the size this user may write)
// ends nothing: each file's row says it was not written and why, no message stops the batch, no
// LAS file is left cut short, and the same batch exports every file once there is room.
TEST_F(BatchExportTest, FilesTheDiskRefusesAreRejectedWithTheReason) {
    using namespace testing_support;
    record("BH1_GAMMA_01.trv", 10.0f, 400);
    record("BH1_GAMMA_02.trv", 10.0f, 400);
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        batchExportState() = BatchExportState{};
        prepare(1, {"BH1_GAMMA_01.trv", "BH1_GAMMA_02.trv"}, {"S4 \\t   CPS\\t   None"});
        const auto before = folderSnapshot(projectDir());
        {
            RefusingDisk disk(r, 4096);
            EXPECT_NO_THROW(exportBatchFiles(status));
        }
        const QString reject = "\\t  Reject\\t Not written - " + refusalWords(r);
        EXPECT_EQ(rows(batchExportState().proclist),
                  QStringList({"BH1_GAMMA_01.trv" + reject, "BH1_GAMMA_02.trv" + reject}));
        EXPECT_EQ(folderSnapshot(projectDir()), before)
            << namesOf(folderSnapshot(projectDir())).toStdString();
        EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();
    }
    batchExportState() = BatchExportState{};
    prepare(1, {"BH1_GAMMA_01.trv", "BH1_GAMMA_02.trv"}, {"S4 \\t   CPS\\t   None"});
    exportBatchFiles(status);
    const QStringList done = rows(batchExportState().proclist);
    ASSERT_EQ(done.size(), 2);
    for (const QString& row : done) EXPECT_TRUE(row.contains("\\t  Done\\t ")) << row.toStdString();
    EXPECT_GT(QFileInfo(lasFileOf(projectFile("BH1_GAMMA_02.trv"))).size(), 4096);
}

// The first file to process builds the log list. Damaged, gone or turned time-based after it was
// added, it gives no logs to tick: the wizard stays on the files page with the others to process,
// and the file is said as the program says it elsewhere - the "File error" box of a run file it
// refuses, the count of time-based files left out.
TEST_F(BatchExportTest, AFirstFileThatGivesNoLogsKeepsTheFilesPageAndSaysWhy) {
    const auto refused = [](const char* why) {
        return QString("The run file BH1_GAMMA_01.trv cannot be read: %1.").arg(why);
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        QString box;  // empty: none
        QString lbavail;
    } cases[] = {
        {"offset", [](const QString& p) { offsetS1(p, 20000.0f); },
         refused("its log S1 has a sensor offset of 20000 cm (-10000 to 10000 cm are read)"),
         "Available files"},
        {"cut", [](const QString& p) { writeBytes(p, fileBytes(p).left(3164)); },
         refused("it is 3164 bytes long, shorter than the 26188 bytes of a run file's header"),
         "Available files"},
        {"gone", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); },
         refused("it cannot be opened"), "Available files"},
        {"time", [](const QString& p) { sampleByTime(p); }, QString(),
         "Available files (rejected 1 TIME based logs)"},
    };
    msgbox.answerAllWith(vbOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"BH1_GAMMA_01.trv", "BH1_GAMMA_02.trv"}) {
            QFile::remove(projectFile(name));  // as the case before left it
            record(name);
        }
        batchExportState() = BatchExportState{};
        const BatchExportState& b = batchExportState();
        LocateToolsInFiles();
        batchToolClicked(0);
        comnext_Click();
        comaddall_Click();
        ASSERT_EQ(rows(b.filesPROC), QStringList({"BH1_GAMMA_01.trv", "BH1_GAMMA_02.trv"}));
        c.damage(projectFile("BH1_GAMMA_01.trv"));
        const size_t boxes = msgbox.shown().size();
        comnext_Click();

        EXPECT_EQ(b.PageIndex, 1);
        if (c.box.isEmpty()) {
            EXPECT_EQ(msgbox.shown().size(), boxes) << msgbox.transcript().toStdString();
        } else {
            ASSERT_EQ(msgbox.shown().size(), boxes + 1) << msgbox.transcript().toStdString();
            EXPECT_EQ(msgbox.last().prompt, c.box);
            EXPECT_EQ(msgbox.last().title, "File error");
        }
        EXPECT_EQ(b.lbavail, c.lbavail);
        EXPECT_EQ(rows(b.filesPROC), QStringList{"BH1_GAMMA_02.trv"});
        EXPECT_EQ(rows(b.filesIN), QStringList{});
        EXPECT_TRUE(b.nextOn);
        EXPECT_TRUE(b.removeOn);
        // Next again: the logs of the file now first.
        comnext_Click();
        EXPECT_EQ(b.PageIndex, 2);
        EXPECT_GT(lasExportSettings().ExportLogCount, 0);
    }
}

// A tool whose two sensors share a name: each row ticked is its own log in every file of the
// batch, where the second sensor's row took the first's values.
TEST_F(BatchExportTest, TwoLogsOfOneNameAreEachExportedAsThemselves) {
    giveTool("K120", 2);
    equipmentState().CurrentToolRec.SensorName(1, 2) = "S1";
    record("BH1_GAMMA_01.trv");
    record("BH2_GAMMA_01.trv", 20.0f);
    prepare(1, {"BH1_GAMMA_01.trv", "BH2_GAMMA_01.trv"}, {});
    ASSERT_EQ(lasLogRowText(1, true), lasLogRowText(2, true));
    batchLogClicked(1);  // the second sensor's row
    exportBatchFiles(status);
    for (const char* name : {"BH1_GAMMA_01.LAS", "BH2_GAMMA_01.LAS"}) {
        SCOPED_TRACE(name);
        const las_check::Parsed las = las_check::parse(fileBytes(projectFile(name)));
        ASSERT_TRUE(las.problems.isEmpty()) << las.problems.join(" | ").toStdString();
        // Its first value is the second sensor's first (3.00), not the first sensor's (1.50).
        const auto first = std::find_if(las.rows.begin(), las.rows.end(),
                                        [](const QList<double>& row) { return row[1] != -1.0; });
        ASSERT_NE(first, las.rows.end());
        EXPECT_EQ((*first)[1], 3.0);
    }
}
