#include "core/FileHelpers.h"
#include "datafiles/RunFileHelpers.h"

#include "core/HoleNotes.h"
#include "datafiles/RunFileFixture.h"
#include "platform/SystemInfo.h"

class FileHelpersTest : public RunFileTest {
  protected:
    void writeFile(const QString& name, const QByteArray& bytes) {
        platform::BinaryFile f(projectFile(name), platform::BinaryFile::Create);
        f.write(0, bytes);
    }
};

TEST_F(FileHelpersTest, FileKindsOfAProjectFolder) {
    recordRun("BH-7_GAMMA_01.trv", {1.0f});
    writeFile("notes.txt", "TARVI is not enough");
    writeFile("short.trv", "TAR");
    writeFile("BH-7_NOTES.trv", "TARVIK - the name test is exact in case");
    struct Case {
        const char* name;
        FileType kind;
    };
    using T = FileType;
    // Companion names are never opened: those files need not exist.
    const Case cases[] = {{"BH-7_lithology.trv", T::HoleCompanion},
                          {"BH-7_holedetails.trv", T::HoleCompanion},
                          {"BH-7_notes.trv", T::HoleCompanion},
                          {"BH-7_GAMMA_01.trv", T::RunFile},
                          {"BH-7_NOTES.trv", T::RunFile},
                          {"notes.txt", T::Other},
                          {"short.trv", T::Other}};
    for (const Case& c : cases) {
        // Set to another type first: each answer is the call's own.
        FileType kind = c.kind == T::Other ? T::RunFile : T::Other;
        getfilekind(projectFile(c.name), kind);
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    FileType kind = FileType::Other;
    EXPECT_EQ(faultNumberOf([&] { getfilekind(projectFile("missing.trv"), kind); }),
              platform::errFileNotFound);
}

TEST_F(FileHelpersTest, DepthRangeCountsWholeScansOnly) {
    settings().DepthUnits = DepthUnits::Feet;
    const QString path = recordRun("BH-7_GAMMA_01.trv", {5.0f, 6.0f, 7.0f});
    qint32 scans = -1;
    float first = -1;
    float last = -1;
    QString units;
    checkfiledepthrange(path, scans, first, last, units);
    EXPECT_EQ(scans, 3);
    EXPECT_FLOAT_EQ(first, 16.404f);  // 5 m in thousandths of a foot, read back in feet
    EXPECT_FLOAT_EQ(last, 22.966f);
    EXPECT_EQ(units, "Feet");
    EXPECT_EQ(runFileRecords().FileHeaderRec.ScanLength, 52);

    // Half a scan more: still three whole scans, and the last is the last whole one.
    {
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        f.append(QByteArray(26, '\x7f'));
    }
    checkfiledepthrange(path, scans, first, last, units);
    EXPECT_EQ(scans, 3);
    EXPECT_FLOAT_EQ(last, 22.966f);
}

// The range reads as the depths' texts read: 100.2 m held as 100200 thousandths is the Single
// of "100.2", never one a step off it, so a depth typed as shown compares equal.
TEST_F(FileHelpersTest, DepthRangeIsTheSingleOfEachStoredDepth) {
    for (const char* text : {"100.000", "100.200", "12.344", "1234.567", "-3.250", "0.001"}) {
        const float depth = QString(text).toFloat();
        const QString path = recordRun("BH-7_GAMMA_01.trv", {depth, depth + 1.0f});
        qint32 scans = 0;
        float first = 0, last = 0;
        QString units;
        ASSERT_TRUE(checkfiledepthrange(path, scans, first, last, units));
        EXPECT_EQ(first, depth) << text;
        EXPECT_EQ(last, float(QString(text).toDouble() + 1.0)) << text;
        const std::optional<RunFileDepthRange> range = runFileDepthRange(path);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->firstStored, qint32(std::lround(QString(text).toDouble() * 1000))) << text;
        EXPECT_EQ(storedDepthValue(range->firstStored), depth) << text;
        QFile::remove(path);
    }
}

TEST_F(FileHelpersTest, DepthRangeOfFilesWithoutWholeScans) {
    const QString empty = recordRun("BH-7_GAMMA_01.trv", {});
    QByteArray cut = fileBytes(empty).left(20000);
    writeFile("BH-7_GAMMA_02.trv", cut);
    for (const QString& path : {empty, projectFile("BH-7_GAMMA_02.trv")}) {
        qint32 scans = -1;
        float first = -1;
        float last = -1;
        QString units;
        // A file cut inside its header is refused with the run-file check's message.
        const bool cutHeader = path != empty;
        if (cutHeader) msgbox.expect(vbOK, "BH-7_GAMMA_02.trv cannot be read: it is 20000 bytes");
        EXPECT_EQ(checkfiledepthrange(path, scans, first, last, units), !cutHeader);
        EXPECT_EQ(scans, 0);
        EXPECT_EQ(first, 0.0f);
        EXPECT_EQ(last, 0.0f);
    }
}

TEST_F(FileHelpersTest, SamplingMethodAndReadOnlyAttribute) {
    RunSetupFields f = setupFields();
    f.SamplingMethod = "TIME";
    const QString path = projectFile("BH-7_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(f));
    QString method;
    getfilesamplingmethod(path, method);
    EXPECT_EQ(method, "TIME");

    checkfilereadonly(path);
    EXPECT_FALSE(appState().FileReadOnly);
    platform::setReadOnly(path, true);
    checkfilereadonly(path);
    EXPECT_TRUE(appState().FileReadOnly);
    platform::setReadOnly(path, false);
}

TEST_F(FileHelpersTest, BackupGoesToABackupFolderOfAnyLetterCase) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f});
    backuploggingrun(path);
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);

    QDir(projectDir()).mkdir("BackUp");
    writeFile("BackUp/BH-7_GAMMA_01.trv", "an older copy");
    backuploggingrun(path);
    EXPECT_EQ(fileBytes(projectFile("BackUp/BH-7_GAMMA_01.trv")), fileBytes(path));
}

// The rule every writer of a run file asks first.
TEST_F(FileHelpersTest, ARunFileMarkedReadOnlyByItsAttributeOrItsHeader) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f});
    writeFile("notes.txt", QByteArray(84, 'n') + "\xff\xff");
    const struct {
        const char* what;
        QString path;
        std::function<void()> mark;
        bool readOnly;
    } cases[] = {
        {"a run file as recorded", path, [] {}, false},
        {"its read-only attribute", path, [&] { platform::setReadOnly(path, true); }, true},
        {"its header's flag", path,
         [&] {
             QByteArray bytes = fileBytes(path);
             RunFileHeader h = headerOf(path);
             h.ReadOnly = -1;
             bytes.replace(0, runfile::FileHeaderSize, h.toBytes());
             writeFile("BH-7_GAMMA_01.trv", bytes);
         },
         true},
        {"no run file, whatever its bytes", projectFile("notes.txt"), [] {}, false},
        {"a missing file", projectFile("missing.trv"), [] {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.mark();
        EXPECT_EQ(runFileReadOnly(c.path), c.readOnly);
        platform::setReadOnly(path, false);
    }
}

TEST_F(FileHelpersTest, VolumeNameOfADrive) {
    QString name = "x";
    getvolumename("", name);
    EXPECT_EQ(name, "");
    getvolumename(" " + platform::dataRoot() + " ", name);
    EXPECT_EQ(name, platform::drives().front().volumeName);
    EXPECT_EQ(faultNumberOf([&] { getvolumename(root() + "/no-such-drive", name); }),
              platform::errDiskNotReady);
}
