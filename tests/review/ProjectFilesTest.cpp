/*
 * Tests how a project folder's files are recognised, laid out as list rows and read back from
 * those rows. The plain tests work on text and dates alone, while the fixture tests write real
 * files into a project folder and list them. A row carries its kind and path behind a marker, so
 * the listing tests can compare what the text says with the fields of the same entry. The Ruvo
 * tests hold the quick check, the full reader and the plot to one verdict on the same bytes.
 */
#include "review/ProjectFiles.h"

#include "../datafiles/RuvoFixture.h"
#include "ReviewFixture.h"
#include "datafiles/RuvoReader.h"
#include "review/ReviewPlot.h"

// Adds nothing to ReviewTest; the name gives the tests that need a project folder a suite of their
// own.
class ProjectFilesTest : public ReviewTest {};

TEST(ProjectFileEntries, SortKeyPutsTheMostRecentFirst) {
    // The key is the time as yyyyMMddHHmmss taken from fourteen nines: 99999999999999 -
    // 20240305143000 = 79759694856999. A later time gives a smaller key, so an ascending sort puts
    // the newest first.
    EXPECT_EQ(fileSortKey(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0))), "79759694856999");
    EXPECT_LT(fileSortKey(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 1))),
              fileSortKey(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0))));
}

TEST(ProjectFileEntries, EachKindReadsBackFromItsSixCharactersAndOnlyFromThem) {
    const struct {
        ProjectFileKind kind;
        const char* text;
    } cases[] = {{ProjectFileKind::Tarvik, "Tarvik"},
                 {ProjectFileKind::LAS, "LogASC"},
                 {ProjectFileKind::Ruvo, "RUVO  "},
                 {ProjectFileKind::Unknown, "??    "}};
    for (const auto& c : cases) {
        EXPECT_EQ(projectFileKindText(c.kind), c.text);
        EXPECT_EQ(projectFileKindOfText(c.text), c.kind) << c.text;
    }
    // Near misses must not match: a missing pad, other capitals, one blank too many, and the
    // enumerator's name in place of its text.
    for (const char* other : {"", "RUVO", "TARVIK", "LogASC ", "LAS"})
        EXPECT_EQ(projectFileKindOfText(other), ProjectFileKind::Unknown) << other;
    EXPECT_EQ(entryKind("no kind here"), ProjectFileKind::Unknown);
}

TEST(ProjectFileEntries, BothLayoutsAndTheirReadingBack) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 0));
    const QString run =
        runEntryText("BH1_K305_01.trv", when, ProjectFileKind::Tarvik, "/p/BH1_K305_01.trv");
    // The name loses its extension and is padded to 26 characters: 11 for BH1_K305_01 and 15
    // blanks. The tail is ">", the six-character kind, " <" and the path, which is the part
    // entryKind and entryPath read back.
    EXPECT_EQ(run, "BH1_K305_01" + QString(15, ' ') +
                       "   05-Mar-24  14:30        >Tarvik </p/BH1_K305_01.trv");
    const QString las = fullEntryText("deep.las", when, ProjectFileKind::LAS, "/p/deep.las");
    EXPECT_EQ(las, "deep" + QString(22, ' ') + " 05-Mar-24   LogASC" + QString(9, ' ') +
                       ">LogASC </p/deep.las");
    EXPECT_EQ(entryKind(las), ProjectFileKind::LAS);
    EXPECT_EQ(entryPath(las), "/p/deep.las");
    // A long name is cut to 26 characters, a morning time keeps its leading nought.
    EXPECT_EQ(runEntryText(QString(30, 'x') + ".trv", QDateTime(QDate(2024, 1, 9), QTime(9, 5)),
                           ProjectFileKind::Unknown, "q"),
              QString(26, 'x') + "   09-Jan-24  09:05        >??     <q");
}

// The accepted ranges are 1 to 20 for the first count and 1 to 15 for the second, tested at both
// ends and one step outside. Records after the first must begin with H, T or L.
TEST_F(ProjectFilesTest, RuvoCheckTakesTheRecordCountsAndLetters) {
    struct Case {
        QByteArray bytes;
        int expected;
    } cases[] = {
        {ruvoBytes(1, 1), 1},           {ruvoBytes(20, 15), 1}, {ruvoBytes(20, 1, 'T'), 1},
        {ruvoBytes(3, 4, 'L'), 1},      {ruvoBytes(0, 4), 0},   {ruvoBytes(21, 4), 0},
        {ruvoBytes(3, 16), 0},          {ruvoBytes(3, 0), 0},   {ruvoBytes(3, 4, 'X'), 0},
        {ruvoBytes(3, 4).left(300), 0},  // records missing
        {QByteArray(253, 'H'), 0},       // shorter than one record
    };
    for (const Case& c : cases) {
        writeBytes(projectFile("r.dat"), c.bytes);
        // Starts at -1, which is neither answer, so a check that returns without setting its
        // result fails the test.
        int result = -1;
        check_corvan_old(projectFile("r.dat"), result);
        EXPECT_EQ(result, c.expected)
            << c.bytes.left(12).toStdString() << " size " << c.bytes.size();
    }
    int result = -1;
    check_corvan_old(projectFile("missing.dat"), result);
    EXPECT_EQ(result, 0);
}

TEST_F(ProjectFilesTest, AFileIsListedAsRuvoExactlyWhenTheReaderReadsItAndPlotSaysWhyNot) {
    const QByteArray header = ruvoHeader();  // three records
    const QByteArray data = dataRecord(1000, 1000, 50, 200) + dataRecord(1010, 1000, 51, 200);
    // The whole header is 3 x 254 = 762 bytes. At 761 bytes record 3 is already refused, while 762
    // bytes with no data record after them still count as a Ruvo file.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* problem;  // nullptr: a Ruvo file
    } cases[] = {
        {"whole", header + data, nullptr},
        {"header only", header, nullptr},
        {"last header record cut", header.left(2 * 254 + 10),
         "its header record 3 of 3 is cut short"},
        {"last header record one byte short", header.left(3 * 254 - 1),
         "its header record 3 of 3 is cut short"},
        {"second header record cut", header.left(254 + 1), "its header record 2 of 3 is cut short"},
        {"a record of no kind", QByteArray(header).replace(254, 1, "X") + data,
         "its header record 2 is not a hole, tool or log record"},
        {"first record cut", header.left(100), "it is shorter than a header record of 254 bytes"},
    };
    // A fixed width will do, as only loading and the message are tested here, not the layout of
    // the tracks.
    const auto textWidth = [](const QString&) { return 6; };
    for (const auto& c : cases) {
        writeBytes(projectFile("r.dat"), c.bytes);
        int listed = -1;
        check_corvan_old(projectFile("r.dat"), listed);
        qint32 records = -1, scans = -1;
        const bool read = Corvan_old_fileopen(projectFile("r.dat"), 0, records, scans);
        EXPECT_EQ(listed, c.problem ? 0 : 1) << c.what;
        EXPECT_EQ(read, !c.problem) << c.what;
        // A file listed as Ruvo and cut since: Plot says why nothing is shown.
        if (c.problem)
            msgbox.expect(vbOK, QString("The Ruvo file r.dat cannot be read: ") + c.problem + ".");
        EXPECT_EQ(plotRuvoFile(projectFile("r.dat"), 1000, textWidth).loaded, !c.problem) << c.what;
        EXPECT_EQ(msgbox.pending(), 0) << c.what;
    }
}

TEST_F(ProjectFilesTest, EachFixtureFileListsWithItsKindUnderEachFilter) {
    makeProject();
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30));
    // Gives the files one common time first; the next touch must come after this loop, or the loop
    // would overwrite the one newer date that the date filter and date order rely on.
    for (const QString& name : QDir(projectDir()).entryList(QDir::Files))
        touch(projectFile(name), when);
    touch(projectFile("BA1_K120_01.trv"), QDateTime(QDate(2024, 3, 6), QTime(8, 0)));

    // Returns the kinds by file name, for comparisons where order does not matter, and the names
    // in listed order. On the way it checks that each row's text gives back the kind and path of
    // its entry.
    const auto listing = [&](const QString& filter, bool all, bool byDate = false) {
        std::map<QString, QString> kinds;
        QStringList order;
        for (const FileEntry& e :
             listProjectFileEntries(projectDir(), filter, all, byDate, QDate(2024, 3, 6))) {
            const QString name = QFileInfo(e.path).fileName();
            kinds[name] = projectFileKindText(e.kind);
            order << name;
            EXPECT_EQ(entryKind(e.text), e.kind);
            EXPECT_EQ(entryPath(e.text), e.path);
            EXPECT_EQ(e.text.contains(">" + projectFileKindText(e.kind) + " <"), true);
        }
        return std::make_pair(kinds, order);
    };
    const std::map<QString, QString> tarvik = {
        {"BA1_K120_01.trv", "Tarvik"},   {"BA1_K120_02.trv", "Tarvik"},
        {"BH1_K305_01.trv", "Tarvik"},   {"BH1_holedetails.trv", "Tarvik"},
        {"BH1_lithology.trv", "Tarvik"}, {"BH1_notes.trv", "Tarvik"},
        {"cut_short.trv", "??    "},     {"junk.TRV", "??    "}};
    EXPECT_EQ(listing(AllHoles, false).first, tarvik);

    // With the all flag the unrecognised files drop out, so readme.txt is missing here too, and
    // the LAS and Ruvo files join.
    std::map<QString, QString> all = tarvik;
    all.erase("cut_short.trv");
    all.erase("junk.TRV");
    all["deep.las"] = "LogASC";
    all["old.dat"] = "RUVO  ";
    EXPECT_EQ(listing(AllHoles, true).first, all);
    // The full layout shows the kind twice; the run layout the time.
    for (const FileEntry& e : listProjectFileEntries(projectDir(), AllHoles, true, false, {}))
        EXPECT_TRUE(e.text.contains("   " + projectFileKindText(e.kind) + "         >"))
            << e.text.toStdString();

    // A hole lists every name that contains it: A1 also lists BA1, not BH1.
    const auto a1 = listing("A1", false).first;
    EXPECT_EQ(a1.size(), 2u);
    EXPECT_TRUE(a1.count("BA1_K120_01.trv") && a1.count("BA1_K120_02.trv"));
    // Today is the 6th of March on the clock: one file was written that day.
    EXPECT_EQ(listing(TodaysHoles, false).second, QStringList{"BA1_K120_01.trv"});
    // Most recent first by date; by name otherwise.
    EXPECT_EQ(firstOf(listing(AllHoles, false, true).second), "BA1_K120_01.trv");
    // Name order ignores case: BH1_holedetails comes before BH1_K305_01, though by character code
    // a small h follows a capital K.
    EXPECT_EQ(
        listing(AllHoles, false).second,
        (QStringList{"BA1_K120_01.trv", "BA1_K120_02.trv", "BH1_holedetails.trv", "BH1_K305_01.trv",
                     "BH1_lithology.trv", "BH1_notes.trv", "cut_short.trv", "junk.TRV"}));
}

TEST_F(ProjectFilesTest, AFileThatCannotBeOpenedListsAsUnknown) {
    makeProject();
    // Links to files that are gone cannot be opened, whatever their names.
    for (const QString name : {"BH9_K305_01.trv", "gone.dat", "gone.las"})
        ASSERT_TRUE(QFile::link(projectFile("nowhere/" + name), projectFile(name)));
    EXPECT_EQ(projectFileKind(projectFile("BH9_K305_01.trv")), ProjectFileKind::Unknown);
    EXPECT_EQ(projectFileKind(projectFile("gone.dat")), ProjectFileKind::Unknown);
    // A LAS file is known by its name alone.
    EXPECT_EQ(projectFileKind(projectFile("gone.las")), ProjectFileKind::LAS);
    // Three outcomes: -1 when the link is not listed at all, 0 when listed as another kind, 1 when
    // listed as unknown.
    int kind = -1;
    for (const FileEntry& e : listProjectFileEntries(projectDir(), AllHoles, false, false, {}))
        if (e.path.endsWith("BH9_K305_01.trv")) kind = e.kind == ProjectFileKind::Unknown ? 1 : 0;
    EXPECT_EQ(kind, 1);
    // BH9 is no hole of the project, although the link bearing its name is listed.
    EXPECT_EQ(projectHoles(projectDir()), (QStringList{"BA1", "BH1"}));
}

// A link to nothing is listed in the layout of every row: its own date and time stand where a
// file's do.
TEST_F(ProjectFilesTest, ALinkToNothingIsListedWithItsOwnDateAndTime) {
    makeProject();
    ASSERT_TRUE(QFile::link(projectFile("nowhere/gone.trv"), projectFile("BH9_K305_01.trv")));
    QString link;
    QString file;
    for (const FileEntry& e : listProjectFileEntries(projectDir(), AllHoles, false, false, {})) {
        if (e.path.endsWith("BH9_K305_01.trv")) link = e.text;
        if (e.path.endsWith("BH1_K305_01.trv")) file = e.text;
    }
    // Without this stop two missing rows would agree below, as indexOf gives -1 for both.
    ASSERT_FALSE(link.isEmpty());
    EXPECT_EQ(link.indexOf('>'), file.indexOf('>')) << link.toStdString();
    // Date and time begin at column 29, after 26 characters of name and 3 blanks, and take 9 + 2 +
    // 5 = 16 characters. A blank date or time would leave fewer after trimming.
    EXPECT_EQ(link.mid(29, 16).trimmed().size(), 16) << link.toStdString();
}

TEST_F(ProjectFilesTest, HolesOfRunFilesOnlyEachOnceInCapitals) {
    makeProject();
    // The small bh1 must fold into the BH1 already there, and nohole.trv has no underscore to end
    // a hole name, so neither adds to the list.
    recordNamedRun("bh1_K120_02.trv", {"Gamma"}, {1, 2});
    recordNamedRun("nohole.trv", {"Gamma"}, {1, 2});
    EXPECT_EQ(projectHoles(projectDir()), (QStringList{"BA1", "BH1"}));
    EXPECT_TRUE(projectHoles(projectDir() + "/absent").isEmpty());
}

// The row marks its kind and path with the same brackets, so a name holding them could mislead a
// search of the text; the entry's own path field must still be exact.
TEST_F(ProjectFilesTest, ANameHoldingAngleBracketsKeepsItsOwnPath) {
    recordNamedRun("BH1_a<b>c.trv", {"Gamma"}, {1, 2});
    const auto entries = listProjectFileEntries(projectDir(), AllHoles, false, false, {});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, projectFile("BH1_a<b>c.trv"));
    EXPECT_EQ(entries[0].kind, ProjectFileKind::Tarvik);
}
