/*
 * Checks, line by line, what the details panel shows for a chosen file: run files, their
 * lithology, hole-details and notes companions, LAS and RUVO files, and entries that cannot be
 * read. The tests write or record a file in the project folder, pass its path to one of the view
 * functions and compare the DetailView that comes back, mostly by text and in places by style. A
 * run takes its channels from the tool in the shared equipmentState(), so the tool is set up
 * before recording. Where a view raises a message box, the box is announced to msgbox before the
 * call. Damaged and unusual headers are made by recording a good run and patching its bytes.
 */
#include "review/FileDetails.h"

#include "../datafiles/RuvoFixture.h"
#include "ReviewFixture.h"
#include "datafiles/CompanionRecords.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "platform/Format.h"
#include "printing/LasExport.h"
#include "printing/LasExportList.h"
#include "state/PrintState.h"
#include "support/FolderInputs.h"

class FileDetailsTest : public ReviewTest {
  protected:
    // Keeps the words and drops the style, so comparing with a whole list also checks the number
    // and order of the lines. Tests that care about bold, size or colour look at v.lines directly.
    static QStringList texts(const DetailView& v) {
        QStringList out;
        for (const FileDetailLine& l : v.lines) out << l.text;
        return out;
    }
    // Changes some fields of a recorded run file's first two header records.
    static void patchHeader(const QString& path,
                            const std::function<void(RunFileHeader&, RunHoleHeader&)>& change) {
        // The change starts from what the file holds now, so patches add up: a field that `change`
        // leaves alone keeps the value an earlier patch gave it.
        QByteArray bytes = fileBytes(path);
        RunFileHeader h;
        RunHoleHeader hole;
        h.fromBytes(bytes.left(runfile::FileHeaderSize));
        hole.fromBytes(bytes.mid(runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
        change(h, hole);
        // Both records go back to their fixed offsets with their old lengths. toBytes() must
        // return exactly that many bytes, because QByteArray::replace would otherwise shift the
        // scans that follow and DataStart would point into the wrong place.
        bytes.replace(0, runfile::FileHeaderSize, h.toBytes());
        bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, hole.toBytes());
        writeBytes(path, bytes);
    }
};

TEST_F(FileDetailsTest, RunFileViewLineByLine) {
    // The three depths are what the view derives its last figures from: start 1.500, end 3.000 and
    // 3 scans.
    const QString path = recordNamedRun("BH1_K305_01.trv", {"Gamma"}, {1.5f, 2.25f, 3.0f});
    const DetailView v = tarvikDetailView(path);
    const QString length = Format(double(QFileInfo(path).size()), "###,###,##0");
    // Company, hole and time are read back from the file instead of being typed here, so the
    // expected lines carry the same padding as the stored fields. The view trims the time but not
    // the company or hole.
    const RunHoleHeader hole = holeOf(path);
    // The serial number keeps its padding: SN42 is 4 characters and 16 blanks follow, 20 in all.
    // Names and units in the channel rows are likewise filled to 30 and 16 characters, which keeps
    // the columns in line.
    const QStringList expected = {
        " Log data - Tarvik Pulse tool, version 2.31",
        "  File length " + length + " bytes  (Original field file)",
        " ",
        " Company " + hole.Company.str(),
        " Hole/Well " + hole.HoleID.str(),
        "  Date recorded Monday, 16-Mar-2026, " + hole.LoggingTime.trimmed(),
        "  Recorded on Vek4 firmware V4.12",
        "  Tool firmware -N/A-   Serial no. SN42" + QString(16, ' '),
        "  File units " + hole.DepthUnits.str().toUpper(),
        "  Data recorded by DEPTH, interval 5 cms",
        "  Start depth 1.500  End 3.000",
        " ",
        " LOG NAME . . . . . . . . . . . UNITS",
        "  " + QString("Speed").leftJustified(30) + " " + QString("M/min").leftJustified(16),
        // Logged with no calibration: in counts per second, whatever units the tool names.
        "  " + QString("Gamma").leftJustified(30) + " " + QString("CPS").leftJustified(16),
        " ",
        "  Number of data scans 3",
    };
    EXPECT_EQ(texts(v), expected);
    // Style is checked on samples because texts() leaves it out: the title and the company are
    // bold green, the length is bold black and the date is plain black. The title is the one
    // sample with 10 where the others have 8.
    EXPECT_EQ(v.lines[0], (FileDetailLine{expected[0], true, 10, "GRN"}));
    EXPECT_EQ(v.lines[1], (FileDetailLine{expected[1], true, 8, "BLK"}));
    EXPECT_EQ(v.lines[3], (FileDetailLine{expected[3], true, 8, "GRN"}));
    EXPECT_EQ(v.lines[5], (FileDetailLine{expected[5], false, 8, "BLK"}));
    EXPECT_FALSE(v.earlyBeta || v.showELK || v.showCaliper);
}

TEST_F(FileDetailsTest, KindOriginSamplingVersionAndReadOnlyVariants) {
    const QString path = recordNamedRun("BH1_K305_01.trv", {"Gamma"}, {1, 2});
    struct Case {
        QString mode, fileKind, sampling;
        int major, minor, readOnly;
        QString line1, line2tail, line10;
    } cases[] = {
        {"MUX", "SPLICED", "TIME", 2, 5, -1, " Log data - Tarvik Mux tool, version 2.5",
         " bytes (Read Only)  (SPLICED data file)", "  Data recorded by TIME, interval 5 secs"},
        {"MERGED", "MERGED", "DEPTH", 1, 30, 0, " Log data - Tarvik Merge File, version 1.30",
         " bytes  (MERGED data file)", "  Data recorded by DEPTH, interval 5 cms"},
        {"SONIC", "OLD RUVO", "STEP", 3, 0, 1, " Log data - Tarvik ??? tool, version 3.0",
         " bytes  (Old RUVO file)", "  Unknown data recording method ? "},
        {"PULSE", "COPY", "DEPTH", 2, 31, 0, " Log data - Tarvik Pulse tool, version 2.31",
         " bytes  ----", "  Data recorded by DEPTH, interval 5 cms"},
    };
    for (const Case& c : cases) {
        // The same file is patched again for each case without being restored. That works because
        // every case sets all six fields, so nothing is left over from the case before.
        patchHeader(path, [&](RunFileHeader& h, RunHoleHeader& hole) {
            h.ToolMode = c.mode;
            h.VersionMajor = qint16(c.major);
            h.VersionMinor = qint16(c.minor);
            h.ReadOnly = qint16(c.readOnly);
            hole.FileKind = c.fileKind;
            hole.SamplingMethod = c.sampling;
        });
        const QStringList t = texts(tarvikDetailView(path));
        ASSERT_GE(t.size(), 11);
        EXPECT_EQ(t[0], c.line1);
        // Only the end is compared, since the line begins with the file length, which is not what
        // this test is about.
        EXPECT_TRUE(t[1].endsWith(c.line2tail)) << t[1].toStdString();
        EXPECT_EQ(t[9], c.line10);
    }
}

// The sampling method is read as the run-file reader reads it, outer blanks aside, whichever way
// the field is padded.
TEST_F(FileDetailsTest, TheSamplingMethodIsReadWhateverItsPadding) {
    const QString path = recordNamedRun("BH1_K305_01.trv", {"Gamma"}, {1, 2});
    // The field texts are all six characters long, with the blanks before, after or on both sides.
    // The last two show that trimming is the only leniency: "time" fails on letter case and
    // "TIMER" because the whole word must match.
    const struct {
        const char* field;
        const char* line;
    } cases[] = {
        {"TIME  ", "  Data recorded by TIME, interval 5 secs"},
        {"  TIME", "  Data recorded by TIME, interval 5 secs"},
        {" TIME ", "  Data recorded by TIME, interval 5 secs"},
        {"DEPTH ", "  Data recorded by DEPTH, interval 5 cms"},
        {" DEPTH", "  Data recorded by DEPTH, interval 5 cms"},
        {"time  ", "  Unknown data recording method ? "},
        {"TIMER ", "  Unknown data recording method ? "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        patchHeader(path,
                    [&](RunFileHeader&, RunHoleHeader& hole) { hole.SamplingMethod = c.field; });
        // Makes sure the blanks really reached the file and come back from it. If the record
        // trimmed them itself, the cases would all look alike and say nothing about the view.
        ASSERT_EQ(holeOf(path).SamplingMethod.str(), c.field);
        const QStringList t = texts(tarvikDetailView(path));
        ASSERT_GE(t.size(), 10);
        EXPECT_EQ(t[9], c.line);
    }
}

TEST_F(FileDetailsTest, AnEarlyTestVersionShowsTheRedLinesAndStops) {
    const QString path = recordNamedRun("BH1_K305_01.trv", {"Gamma"}, {1, 2});
    // 1.29 and 1.30 stand on either side of the limit: the first is turned away as an early
    // version, the second is shown in full.
    setVersion(path, 1, 29);
    DetailView v = tarvikDetailView(path);
    // Thirteen lines are the nine general ones, from the title to the file units, then a blank and
    // the three red lines. Sampling, depth range, channels and scan count are left out.
    ASSERT_EQ(v.lines.size(), 13u);
    EXPECT_TRUE(v.earlyBeta);
    EXPECT_EQ(v.lines[9].text, " ");
    EXPECT_EQ(v.lines[10],
              (FileDetailLine{" This file is an early BETA version log file", true, 8, "RED"}));
    EXPECT_EQ(v.lines[11].text, " and cannot be viewed or printed with the ");
    EXPECT_EQ(v.lines[12].text, " current FULL release software.");
    setVersion(path, 1, 30);
    v = tarvikDetailView(path);
    EXPECT_FALSE(v.earlyBeta);
    EXPECT_EQ(lastOf(v.lines).text, "  Number of data scans 2");
}

TEST_F(FileDetailsTest, ScansCountOnlyWhenWhole) {
    const QString path = recordNamedRun("BH1_K305_01.trv", {"Gamma"}, {1, 2});
    // Kept in memory because each case below overwrites the file at the same path and has to start
    // from the undamaged bytes.
    const QByteArray whole = fileBytes(path);
    const int scan = headerOf(path).ScanLength;
    // The first case ends exactly where the scans would begin, so there is no depth to show and
    // the count is 0. The second keeps one and a half scans: the half is ignored, the count is 1,
    // and the end depth is that of the last whole scan, 1.000, not the 2 that was cut off.
    struct Case {
        QByteArray bytes;
        qint32 scanLength;
        QString range, count;
    } cases[] = {
        {whole.left(runfile::DataStart), scan, "  Start depth -n/a-    End depth -n/a-", "0"},
        {whole.left(runfile::DataStart + scan + scan / 2), scan, "  Start depth 1.000  End 1.000",
         "1"},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        patchHeader(path, [&](RunFileHeader& h, RunHoleHeader&) { h.ScanLength = c.scanLength; });
        const QStringList t = texts(tarvikDetailView(path));
        EXPECT_EQ(itemOf(t, 10), c.range);
        EXPECT_EQ(lastOf(t), "  Number of data scans " + c.count);
    }
    // A header the run-file check refuses shows no range or count of its own: the panel says why
    // the file cannot be read, and the file is not readable.
    writeBytes(path, whole);
    // The file is whole again apart from this field. With a scan length of 0 the number of scans
    // cannot be worked out by dividing the data size by it, so the header is refused.
    patchHeader(path, [&](RunFileHeader& h, RunHoleHeader&) { h.ScanLength = 0; });
    msgbox.expect(vbOK, "cannot be read: its ScanLength is 0");
    const DetailView refused = tarvikDetailView(path);
    EXPECT_FALSE(refused.readable);
    const QStringList t = texts(refused);
    // The ten general lines up to the sampling method are still shown. After them come a blank at
    // 10, the red heading at 11 and the reason broken over 12 and 13, in the place where range,
    // channels and count would stand.
    ASSERT_EQ(t.size(), 14);
    EXPECT_EQ(t[10], " ");
    EXPECT_EQ(refused.lines[11],
              (FileDetailLine{" This run file cannot be read:", true, 8, "RED"}));
    // The reason in lines that fit the panel, as the notes are.
    EXPECT_EQ(t.mid(12),
              (QStringList{"  its ScanLength is 0 (a scan of 2 channels is 36", "  bytes)."}));
    EXPECT_EQ(refused.lines[13].colour, "RED");
}

TEST_F(FileDetailsTest, ElkAndCaliperButtonsFollowTheTool) {
    giveTool("K327", 2);
    // Set before recordRun, because the view reads the sensor name from the file and not from the
    // current tool. Small letters and outer blanks are deliberate: the caliper button must appear
    // all the same.
    equipmentState().CurrentToolRec.SensorName(1, 2) = " caliper ";
    const QString path = recordRun("BH1_K327_01.trv", {1, 2});
    const DetailView v = tarvikDetailView(path);
    EXPECT_TRUE(v.showELK);
    EXPECT_TRUE(v.showCaliper);
}

TEST_F(FileDetailsTest, CompanionFileViews) {
    // Two records of 100 bytes each: top depth at 0, bottom depth at 4 and the name at 8, with the
    // second record starting at 100. Depths show one decimal, so 1234.56 reads 1234.6.
    RecordWriter lith(200);
    lith.f32(0, 0.0f);
    lith.f32(4, 12.5f);
    lith.text(8, 30, "Clay");
    lith.f32(100, 12.5f);
    lith.f32(104, 1234.56f);
    lith.text(108, 30, "Granite");
    writeBytes(projectFile("BH1_lithology.trv"), lith.bytes());
    EXPECT_EQ(texts(tarvikDetailView(projectFile("BH1_lithology.trv"))),
              (QStringList{" File type Tarvik lithology ", "  File length 200 bytes", " ",
                           " Depth range       Formation name",
                           "  0.0 - 12.5        " + QString("Clay").leftJustified(30),
                           "  12.5 - 1234.6     " + QString("Granite").leftJustified(30)}));

    // One record of 512 bytes, of which only some fields are filled; the lines of the others are
    // counted but not compared. The company and area are shown trimmed, so " Acme " becomes
    // "Acme", while the operator and casing type keep their full width of 30 and 20.
    RecordWriter det(512);
    det.text(0, 30, " Acme ");
    det.text(30, 30, "North");
    det.text(60, 30, "Jo");
    det.f32(90, 120.5f);
    det.text(196, 20, "PVC");
    det.f32(248, 3.25f);
    writeBytes(projectFile("BH1_holedetails.trv"), det.bytes());
    const QStringList d = texts(tarvikDetailView(projectFile("BH1_holedetails.trv")));
    ASSERT_EQ(d.size(), 19);
    EXPECT_EQ(d[0], " File type Tarvik hole details ");
    EXPECT_EQ(d[1], "  File length 512 bytes");
    EXPECT_EQ(d[3], " Company : Acme");
    EXPECT_EQ(d[4], " Area : North");
    EXPECT_EQ(d[5], " Operator : " + QString("Jo").leftJustified(30));
    EXPECT_EQ(d[6], " Drillers hole depth : 120.5");
    EXPECT_EQ(d[13], " Casing type : " + QString("PVC").leftJustified(20));
    EXPECT_EQ(d[18], " Fluid level : 3.25");

    QByteArray notes = "Tue, 05-Mar-2024\r\n\r\nWater inflow at 12 m\r\n";
    // Filled up to exactly 1,950 bytes so that the percentage is known. The filler has no blank in
    // it, which also gives the line breaking below a run it can only cut.
    notes += QByteArray(1950 - notes.size(), 'x');
    writeBytes(projectFile("BH1_notes.trv"), notes);
    const DetailView n = tarvikDetailView(projectFile("BH1_notes.trv"));
    ASSERT_GE(n.lines.size(), 7u);
    EXPECT_EQ(n.lines[0].text, " File type Tarvik Notepad ");
    EXPECT_EQ(n.lines[1].text, "  File length 1,950 bytes  50% full.");
    // A line holding a date is taken as a heading and set in bold green. The empty line after it
    // becomes a single blank, so it still takes up a row in the panel.
    EXPECT_EQ(n.lines[3], (FileDetailLine{"Tue, 05-Mar-2024 ", true, 8, "GRN"}));
    EXPECT_EQ(n.lines[4], (FileDetailLine{" ", false, 8, "BLK"}));
    EXPECT_EQ(n.lines[5], (FileDetailLine{"Water inflow at 12 m ", false, 8, "BLK"}));
    // With no blank to break at, the line is cut at 52 characters and gets the one closing blank
    // that the other note lines have too.
    EXPECT_EQ(n.lines[6].text, QString(52, 'x') + " ");
}

// A lithology file of more formations than a hole keeps, or notes of more lines than the notepad
// writes, list what the panel can hold and say how much more the file holds. Shown whole, some
// thousand lines grew the panel past its height and the program ended on an overflow, after
// minutes.
TEST_F(FileDetailsTest, ACompanionFileTooLongForThePanelListsItsStartAndSaysSo) {
    QByteArray lith;
    for (int k = 0; k < 3000; ++k) {
        LithologyRecord r;
        r.TopDepth = float(k), r.BottomDepth = float(k + 1);
        r.FormationName = "Sand";
        lith += r.toBytes();
    }
    const QString lithology = projectFile("BH1_lithology.trv");
    // Exactly 50 records is the largest file listed without a remark: four heading lines and 50
    // rows. This pins the limit from below before the longer file is tried.
    writeBytes(lithology, lith.left(50 * LithologyRecord::Size));
    EXPECT_EQ(texts(tarvikDetailView(lithology)).size(), 4 + 50);
    writeBytes(lithology, lith);
    const QStringList l = texts(tarvikDetailView(lithology));
    ASSERT_EQ(l.size(), 4 + 50 + 2);
    // Row 53 is the last of the 50, as the heading takes 0 to 3. It holds record 49, from 49.0 to
    // 50.0, so the rows kept are the first ones in the file.
    EXPECT_EQ(l[53], "  49.0 - 50.0       " + QString("Sand").leftJustified(30));
    EXPECT_EQ(l[54], " This file holds 3000 formations:");
    EXPECT_EQ(l[55], "  the first 50, shown above, are used.");

    QByteArray text;
    for (int k = 1; k <= 2500; ++k) text += "Line " + QByteArray::number(k) + "\r\n";
    const QString notes = projectFile("BH1_notes.trv");
    writeBytes(notes, text);
    const QStringList n = texts(tarvikDetailView(notes));
    ASSERT_EQ(n.size(), 3 + 300 + 1);
    EXPECT_EQ(n[302], "Line 300 ");
    EXPECT_EQ(n[303], " The notes go on for 2200 more lines, not shown.");

    // In the file manager's panel.
    for (const char* name : {"BH1_lithology.trv", "BH1_notes.trv"}) {
        // The view alone does not draw anything, so the same two files also go through the real
        // window, where the panel has to hold the lines. 0 means that no run-time error was
        // raised. Unloading the form lets the second file start with a fresh one.
        EXPECT_EQ(faultNumberOf([&] { fileManagerOn(name); }), 0) << name;
        frmFile::unload();
    }
}

// Each row gives a text, the line cut from it at a width of 52 and the place where the next line
// starts. Places count from 1. A line gets one blank added at its end, so the first row ends in
// two: the blank it broke at, which stays with the line, and the added one. In the second row 18
// letters, a blank and 33 letters make the 52, and the next line starts at 53.
TEST(GetTextLineTest, BreaksAtALateBlankAndCutsOtherwise) {
    struct Case {
        QString text;
        QString line;
        int next;
    } cases[] = {
        // A blank at place 20 breaks the line after it.
        {QString(19, 'a') + " " + QString(40, 'b'), QString(19, 'a') + "  ", 21},
        // A blank at place 19 is too early: the line is cut at 52 characters.
        {QString(18, 'a') + " " + QString(40, 'b'), QString(18, 'a') + " " + QString(33, 'b') + " ",
         53},
        // A line end inside the chunk ends the line and is skipped with its line feed.
        {"short\r\nnext", "short ", 8},
        // A blank only in the first place does not count.
        {" " + QString(60, 'c'), " " + QString(51, 'c') + " ", 53},
        // Fewer characters than the width: the rest of the text.
        {"the end", "the end ", 8},
    };
    for (const Case& c : cases) {
        // The position goes in as the start of this line and comes out as the start of the next,
        // so a caller can walk through a text by passing it back. At the end it lies one past the
        // text: 8 for the seven characters of "the end".
        int position = 1;
        QString line;
        // Starts as true so that the check below proves the function clears it for ordinary text.
        // The date further down starts from false for the opposite reason.
        bool heading = true;
        GetTextLine(c.text, int(c.text.size()), position, 52, line, heading);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(position, c.next) << c.text.toStdString();
        EXPECT_FALSE(heading);
    }
    int position = 1;
    QString line;
    bool heading = false;
    // The length passed includes the line end: 16 characters of date and 2 for the carriage return
    // and line feed. Both a date and an indented time of day count as headings.
    GetTextLine("Wed, 06-Mar-2024\r\n", 18, position, 52, line, heading);
    EXPECT_TRUE(heading);
    position = 1;
    GetTextLine("     14:30\r\n", 12, position, 52, line, heading);
    EXPECT_TRUE(heading);
}

TEST_F(FileDetailsTest, UnreadableFilesSaySoAndNeverEndTheProgram) {
    const QString run = recordNamedRun("BH1_K305_01.trv", {"Gamma"}, {1, 2});
    // 600 bytes is a real run file broken off inside its headers, so the size check has to catch
    // it before any record is read from it.
    writeBytes(projectFile("cut.trv"), fileBytes(run).left(600));
    // The link's target does not exist. Opening it fails even though the folder lists the name,
    // which is the case the "cannot be opened" line is for.
    ASSERT_TRUE(QFile::link(projectFile("nowhere.trv"), projectFile("gone_notes.trv")));
    writeBytes(projectFile("deep.las"), "~Version\r\n");
    writeBytes(projectFile("readme.txt"), "hello");

    EXPECT_EQ(texts(tarvikDetailView(projectFile("cut.trv"))),
              (QStringList{" cut.trv", "  File length 600 bytes", " ",
                           " This file is too short to be a Tarvik log file"}));
    EXPECT_FALSE(tarvikDetailView(projectFile("cut.trv")).readable);
    EXPECT_EQ(lastOf(texts(tarvikDetailView(projectFile("gone_notes.trv")))),
              " This file cannot be opened");
    EXPECT_EQ(texts(unreadableKindView(projectFile("deep.las"))),
              (QStringList{" deep.las", "  File length 10 bytes", " ",
                           " This version cannot read this kind of file"}));
    // Announced before the call, because lasDetailView shows the box while it is still working.
    // The returned view then repeats in the panel that the file cannot be read.
    msgbox.expect(vbOK, "Problems with LAS file");
    const DetailView las = lasDetailView(projectFile("deep.las"), 0);
    EXPECT_FALSE(las.readable);
    EXPECT_EQ(lastOf(texts(las)), " This LAS file cannot be read");
    EXPECT_EQ(lastOf(texts(unknownFileView(projectFile("cut.trv")))),
              " This file is too short to be a Tarvik log file");
    // A file with nothing to report gives an empty view and not a remark, unlike the cut-off file
    // just before it.
    EXPECT_TRUE(unknownFileView(projectFile("readme.txt")).lines.empty());
}

// An entry of the file list that is no readable file says what it is when it is clicked, and is
// never opened (a FIFO would hold the window until something wrote to it).
TEST_F(FileDetailsTest, AnEntryThatIsNoReadableFileSaysWhatItIs) {
    const QString run = recordNamedRun("BH1_K305_01.trv", {"Gamma"}, {1, 2});
    // The entries cover one kind each: 02 points at nothing, 03 at the good run, 04 is the FIFO,
    // 05 a copy with all permissions taken away, 06 and 07 point at each other, and 08 is a
    // folder. 07 is there just to close the loop and has no case of its own.
    ASSERT_TRUE(QFile::link(projectFile("nowhere.trv"), projectFile("BH1_K305_02.trv")));
    ASSERT_TRUE(QFile::link(run, projectFile("BH1_K305_03.trv")));
    testing_support::WatchedFifo fifo(projectFile("BH1_K305_04.trv"));
    ASSERT_TRUE(fifo.made());
    writeBytes(projectFile("BH1_K305_05.trv"), fileBytes(run));
    ASSERT_TRUE(QFile::setPermissions(projectFile("BH1_K305_05.trv"), {}));
    // The link texts are bare names, so they are resolved in the folder the links lie in. The
    // first link can be made before its target exists.
    ASSERT_TRUE(QFile::link("BH1_K305_07.trv", projectFile("BH1_K305_06.trv")));
    ASSERT_TRUE(QFile::link("BH1_K305_06.trv", projectFile("BH1_K305_07.trv")));
    ASSERT_TRUE(QDir().mkpath(projectFile("BH1_K305_08.trv")));
    // Only what leads to a file shows a length: the file's, or the one the link reaches.
    const QString length =
        "  File length " + Format(double(fileBytes(run).size()), "###,###,##0") + " bytes";
    const struct {
        const char* name;
        QString says;
        QString length;  // empty: no length shown
    } cases[] = {
        {"BH1_K305_02.trv", " This is a link to a file that is not there", ""},
        {"BH1_K305_03.trv", "  " + run, length},
        {"BH1_K305_04.trv", " This is a FIFO (a named pipe)", ""},
        {"BH1_K305_05.trv", " This is a file you may not read", length},
        {"BH1_K305_06.trv", " This is a link that loops back on itself", ""},
        {"BH1_K305_08.trv", " This is a folder", ""},
    };
    // The administrator can read a file whatever its permissions say, so the unreadable case needs
    // an ordinary user's rights. Where those cannot be had, that one case is skipped and the rest
    // still run.
    testing_support::PlainUserRights user;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!user.held() && QString(c.name) == "BH1_K305_05.trv") continue;
        const DetailView v = unknownFileView(projectFile(c.name));
        EXPECT_FALSE(v.readable);
        EXPECT_EQ(lastOf(texts(v)), c.says);
        const QStringList lengths = texts(v).filter("File length");
        // Compares the complete list of length lines, so an entry that should show no length fails
        // if one appears, and a length shown twice fails as well.
        EXPECT_EQ(lengths, c.length.isEmpty() ? QStringList{} : QStringList{c.length});
    }
    QFile::setPermissions(projectFile("BH1_K305_05.trv"), QFileDevice::ReadOwner);
    // Asked after the loop, so it covers the views of all the entries and not just the FIFO's own.
    EXPECT_FALSE(fifo.opened());
}

TEST_F(FileDetailsTest, LasViewLineByLine) {
    const QByteArray bytes = lasText(LasData);
    writeBytes(projectFile("deep.las"), bytes);
    const DetailView v = lasDetailView(projectFile("deep.las"), 0);
    EXPECT_TRUE(v.readable);
    // The word among the values is a gap, told by its line.
    const qsizetype wordLine = bytes.left(bytes.indexOf(LasData[1].toLatin1())).count('\n') + 1;
    EXPECT_EQ(texts(v),
              (QStringList{
                  " Log data - LAS Version 2",
                  "  File length " + Format(double(bytes.size()), "###,###,##0") + " bytes", " ",
                  " Company Acme Drilling", " Hole/Well BH-7", "  Date recorded 16-Mar-2026",
                  "  File units METRES ", "  Start depth 10  End 10.3  Step 0.1",
                  "  Values that are not numbers 1, the first at line " + QString::number(wordLine),
                  " ", " LOG NAME . . . . . . . . . . . UNITS",
                  "  Depth                          M", "  Natural Gamma                  cps",
                  "  Resistivity                    ohm-m", "  Empty                          "}));
    EXPECT_EQ(v.lines[0].colour, "GRN");
    EXPECT_TRUE(v.lines[3].bold);
    EXPECT_EQ(v.lines[8].colour, "RED");
    // The depth unit as LAS writers spell it, in any letter case: the letter, the abbreviation
    // (the program's own export writes "FT") or the word; a unit it cannot tell is said to be
    // unknown, never metres.
    const std::pair<const char*, const char*> units[] = {
        {"M", "METRES "},     {"m", "METRES "},  {"METRES", "METRES "}, {"Meters", "METRES "},
        {"metre", "METRES "}, {"F", "FEET "},    {"FT", "FEET "},       {"ft", "FEET "},
        {"FEET", "FEET "},    {"feet", "FEET "}, {"Foot", "FEET "},     {"S", "??? "},
        {"MM", "??? "},       {"FEETS", "??? "}, {"", "??? "}};
    for (const auto& [unit, shown] : units) {
        writeBytes(projectFile("units.las"), lasText(LasData, unit));
        EXPECT_EQ(texts(lasDetailView(projectFile("units.las"), 0))[6],
                  QString("  File units ") + shown)
            << unit;
    }
    // No step is irregular.
    writeBytes(
        projectFile("feet.las"),
        lasText(LasData, "FT").replace("STEP.FT            0.10", "STEP.FT            0.00"));
    EXPECT_EQ(texts(lasDetailView(projectFile("feet.las"), 0))[7],
              "  Start depth 10  End 10.3  Step - Irregular");

    // Data lines that cannot be split into numbers: how many, and where the first is.
    QStringList runOn = LasData;
    // The minus sign of the next value touches the number before it, as happens when a value fills
    // its column: "12.50-999.00" cannot be split at blanks. Two of the data lines are spoilt this
    // way, and the count and the first line number must match them.
    runOn[1] = "       10.10       12.50-999.00     -999.00";
    runOn[3] = "       10.30       30.00-2.00     -999.00";
    const QByteArray skipping = lasText(runOn);
    const int first = int(skipping.left(skipping.indexOf(runOn[1].toLatin1())).count('\n')) + 1;
    writeBytes(projectFile("runon.las"), skipping);
    const DetailView s = lasDetailView(projectFile("runon.las"), 0);
    ASSERT_GT(s.lines.size(), 8u);
    EXPECT_EQ(s.lines[8].text,
              "  Data lines left out 2, the first at line " + QString::number(first));
    EXPECT_EQ(s.lines[8].colour, "RED");
    // The line holding the word is among those left out: its word is not told again.
    EXPECT_EQ(texts(s).size(), texts(v).size());
}

// A start, stop or step that the well block writes as no number is said to be none, not shown as
// 0 (a depth range 0 to 0, an irregular step); a number shows as ever, a unit or word written
// after it as some loggers do ("100.0 M", "0.1 metres") too.
TEST_F(FileDetailsTest, LasStartStopOrStepThatIsNoNumberIsSaidToBeNone) {
    // What counts is the first word of the value, and it must be a number as a whole. "100.0 M"
    // gives 100 and "-5", a tab and words gives -5, but "12.5-3" and "n/a 0.1" give none. A step
    // of -999.25 is a number, so it is shown as irregular and not as missing.
    const struct {
        const char* start;
        const char* stop;
        const char* step;
        const char* shown;
    } cases[] = {
        {"NaN", "-", "n/a", "  Start depth not a number  End not a number  Step not a number"},
        {"10.00", "NaN", "0.10", "  Start depth 10  End not a number  Step 0.1"},
        {"", "10.30", "-999.25", "  Start depth not a number  End 10.3  Step - Irregular"},
        {"100.0 M", "10.30 M", "0.1 metres", "  Start depth 100  End 10.3  Step 0.1"},
        {"-5\tm below", "10.30 M", "-999.25 M", "  Start depth -5  End 10.3  Step - Irregular"},
        {"12.5-3", "1.#INF M", "n/a 0.1",
         "  Start depth not a number  End not a number  Step not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // QByteArray::replace leaves the text as it is when it finds no match. These patterns must
        // therefore follow the spacing that lasText writes, or the case would test the unchanged
        // header.
        writeBytes(projectFile("words.las"),
                   lasText(LasData)
                       .replace("STRT.M           10.00", QByteArray("STRT.  ") + c.start)
                       .replace("STOP.M           10.30", QByteArray("STOP.M           ") + c.stop)
                       .replace("STEP.M            0.10", QByteArray("STEP. ") + c.step));
        const DetailView v = lasDetailView(projectFile("words.las"), 0);
        ASSERT_TRUE(v.readable);
        EXPECT_EQ(itemOf(texts(v), 7), QString(c.shown));
    }
}

TEST_F(FileDetailsTest, RuvoViewLineByLine) {
    QByteArray bytes = ruvoHeader();
    // Depths are stored in hundredths: these six run from 1000 to 1050, which is 10.0 to 10.5. The
    // seventh record jumps to 300000, so the view shows an end depth of 3000 and counts 7 scans.
    for (int i = 0; i < 6; ++i) bytes += dataRecord(1000 + 10 * i, 1000, 50, 200);
    bytes += dataRecord(300000, 1000, 1, 1);
    writeBytes(projectFile("old.dat"), bytes);
    const DetailView v = ruvoDetailView(projectFile("old.dat"), 0);
    EXPECT_TRUE(v.readable);
    // Names fill a column of 26 characters, so each row takes what its name leaves over: 21 for
    // the five letters of "DEPTH", 13 for "NATURAL GAMMA" and 15 for "caliper arm".
    const QString pad(26, ' ');
    EXPECT_EQ(
        texts(v),
        (QStringList{
            " Log data - RUVO (DOS original version)",
            "  File length " + Format(double(bytes.size()), "###,###,##0") + " bytes", " ",
            " Company Ruvo Mining", " Hole/Well DH-12", "  Date recorded 12-05-91",
            "  File units METRES ", "  Start depth 10  End 3000  Step - Variable", " ",
            " LOG NAME . . . . . . . . . . . UNITS", "  DEPTH" + pad.left(21) + " Metres",
            "  Speed" + pad.left(21) + " Metres/min", "  NATURAL GAMMA" + pad.left(13) + " API   ",
            "  caliper arm" + pad.left(15) + " mm    ", " ", " Number of data scans    7"}));
    // The same file with 1 as second argument gives a longer view, which adds the tool's serial
    // number, the channel details and the count of invalid scans.
    const QStringList detail = texts(ruvoDetailView(projectFile("old.dat"), 1));
    EXPECT_EQ(lastOf(detail), " Number of invalid scans 3");  // two never read, one bad
    EXPECT_TRUE(detail.contains(" Tool serial number S123"));
    EXPECT_TRUE(detail.contains("  NATURAL GAMMA" + pad.left(13) + " B   CH01     12"));
    EXPECT_TRUE(detail.contains("  NATURAL GAMMA" + pad.left(13) + " 1005 1005"));
}

// A gamma sensor logged with no calibration is in counts per second wherever the file is shown:
// its details, the loaded file and the LAS export list all say "CPS", though the tool names its
// units "API". Calibrated, the same sensor shows its units and the counts row its "counts/sec".
TEST_F(FileDetailsTest, AnUncalibratedSensorIsInCpsWhereverTheFileIsShown) {
    // The uncalibrated pass comes first because the calibration lives in shared state: what the
    // second pass writes there cannot reach it.
    for (const bool calibrated : {false, true}) {
        SCOPED_TRACE(calibrated ? "calibrated" : "uncalibrated");
        giveTool("K120", 1);
        ToolRecord& tool = equipmentState().CurrentToolRec;
        tool.SensorName(1, 1) = "Gamma";
        tool.SensorUnits(1, 1) = "API";
        SensorCalibrationTable& cal = equipmentState().CurrentCalibration;
        if (calibrated) {
            cal.CalSource(1, 1) = "Factory";
            cal.FitOrder(1, 1) = 1;
            cal.Coefficients(1, 1, 1) = 0;
            cal.Coefficients(1, 1, 2) = 2;
            cal.Units(1, 1) = "API";
        }
        const QString units = calibrated ? "API" : "CPS";
        const QString path =
            recordRun(calibrated ? "BH1_GAMMA_02.trv" : "BH1_GAMMA_01.trv", {1.0f, 1.05f, 1.1f});
        EXPECT_TRUE(texts(tarvikDetailView(path))
                        .contains("  " + QString("Gamma").leftJustified(30) + " " +
                                  units.leftJustified(16)));

        qint32 a = 0, b = 0;
        // The file has to be open before copyRunFileChannels, which takes no path and fills the
        // shared loadedLogStore() from the run opened here. The store is read straight afterwards.
        ASSERT_TRUE(Tarvikfileopen(path, 1, a, b));
        float top = 0, bottom = 0;
        copyRunFileChannels(top, bottom);
        const LoadedLogStore& st = loadedLogStore();
        // Channels count from 1, so 0 stands for not found and the check after the loop stops the
        // test before it asks for a channel that does not exist. The search goes by name because
        // the sensor is not the first channel: the speed comes before it.
        int gamma = 0;
        for (int i = 1; i <= st.ChanCount; ++i)
            if (st.ChanName(i).trimmed() == "Gamma") gamma = i;
        ASSERT_GT(gamma, 0);
        EXPECT_EQ(st.ChanUnits(gamma).trimmed(), units);

        // GetLogList takes no argument: it reads the file name from printState() and leaves its
        // rows in lasExportSettings(), so the name must be set first.
        printState().ExportFileName = path;
        GetLogList();
        QStringList gammaRows;
        for (int k = 1; k <= lasExportSettings().ExportLogCount; ++k)
            if (lasExportSettings().ExportLogName(k).trimmed() == "Gamma")
                gammaRows << lasLogRowText(k);
        // Calibrated, the sensor is offered twice, in its own units and as raw counts;
        // uncalibrated there is one row, since both would be the same. The \\t in these texts is a
        // backslash followed by a letter t, not a tab character.
        EXPECT_EQ(gammaRows, calibrated ? QStringList({"Gamma \\t   API \\t   None",
                                                       "Gamma \\t   counts/sec \\t   None"})
                                        : QStringList({"Gamma \\t   CPS \\t   None"}));
    }
}
