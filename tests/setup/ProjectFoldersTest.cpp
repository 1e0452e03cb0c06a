// The Project tab's texts and rules on real folders of drives plugged in for the test.

#include "setup/ProjectFolders.h"

#include <QDir>
#include <QFile>

#include "platform/SystemInfo.h"
#include "support/FolderInputs.h"
#include "support/TarvikTest.h"

namespace {
// Only the size matters to the tests, so the content is filler. The file is closed when f goes out
// of scope, which puts the bytes on disk before a listing reads them. A failed open ends this
// helper, not the calling test.
void writeFile(const QString& path, qint64 bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(QByteArray(bytes, 'x'));
}
}  // namespace

class ProjectFoldersTest : public TarvikTest {
  protected:
    // A stick plugged in: a folder of the temporary root offered as a drive.
    QString plug(const QString& name, quint64 freeBytes = 0) {
        // The folder is created before it is offered as a drive. The volume name is the folder
        // name in capitals, so "stick" is listed as "STICK".
        const QString path = root() + "/" + name;
        QDir().mkpath(path);
        platform::addDrive({path, name.toUpper(), freeBytes, 0, false});
        return path;
    }
    QString makeProject(const QString& drive, const QString& name) {
        // mkpath also creates the missing parents, so the first project made on a drive brings the
        // project root into being as well.
        const QString path = projects::rootFolder(drive) + "/" + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
};

TEST_F(ProjectFoldersTest, FreeSpaceIsShownInMegabytesOfTheListedDrive) {
    // 1,234,567,890 bytes divided by 1,000,000 is 1,234.56789, shown with one decimal as 1,234.6.
    // The leading space belongs to the text.
    const QString stick = plug("stick", 1234567890);
    EXPECT_EQ(projects::freeSpaceText(stick), " 1,234.6");
    // Blanks around the path are ignored when the drive is looked up.
    EXPECT_EQ(projects::freeSpaceText(" " + stick + " "), " 1,234.6");
    EXPECT_EQ(projects::freeSpaceText(root() + "/nowhere"), " 0.0");
    EXPECT_EQ(projects::freeSpaceText(""), " 0.0");
    // The cast selects the overload that takes a number of bytes instead of a drive path.
    EXPECT_EQ(projects::freeSpaceText(quint64(0)), " 0.0");
    // The two sides of the rounding step: 49,999 bytes is 0.049999 MB and gives 0.0, while 50,000
    // is exactly 0.05 and rounds up to 0.1.
    EXPECT_EQ(projects::freeSpaceText(quint64(49999)), " 0.0");
    EXPECT_EQ(projects::freeSpaceText(quint64(50000)), " 0.1");
}

TEST_F(ProjectFoldersTest, AStickTakenOutHasNoVolumeNameAndFaultsNothing) {
    const QString stick = plug("stick");
    EXPECT_EQ(projects::volumeName(stick), "STICK");
    platform::removeDrive(stick);
    // A drive that has gone reads the same as a path that was never a drive: an empty name, and
    // below it a free space of zero.
    EXPECT_EQ(projects::volumeName(stick), "");
    EXPECT_EQ(projects::volumeName(root() + "/gone/for/good"), "");
    EXPECT_EQ(projects::volumeName(""), "");
    EXPECT_EQ(projects::freeSpaceText(stick), " 0.0");
}

TEST_F(ProjectFoldersTest, ProjectLinesCountTheProjectsOwnVisibleFiles) {
    const QString drive = plug("stick");
    // Plugging in makes the drive's folder but no project root, so this part covers a drive
    // without projects. It has to come before the first makeProject.
    EXPECT_FALSE(projects::rootExists(drive));
    EXPECT_TRUE(projects::listProjects(drive).names.isEmpty());
    EXPECT_EQ(projects::rootStateText(false), "No project directory yet exists on drive.");
    // Without a root the count text is a single blank, not an empty string and not "No projects
    // yet."
    EXPECT_EQ(projects::projectCountText(false, 0), " ");

    // 12 files of 345,678 bytes in all.
    const QString alpha = makeProject(drive, "alpha");
    for (int i = 0; i < 11; ++i) writeFile(alpha + QString("/f%1.trv").arg(i), 30000);
    // Eleven files of 30,000 bytes make 330,000, so the last one gets 15,678. The total of 345,678
    // is cut to 345K, which shows units of 1,000 bytes and no rounding up.
    writeFile(alpha + "/last.trv", 345678 - 11 * 30000);
    // Not counted: a hidden file, the backup folder's contents, a sub-folder.
    writeFile(alpha + "/.hidden", 5000);
    QDir().mkpath(alpha + "/Backup/deeper");
    writeFile(alpha + "/Backup/f0.trv", 30000);
    // Only sub-folders; 1,999 and 2,000 bytes; a hidden project.
    QDir().mkpath(makeProject(drive, "Bravo") + "/Backup");
    // 1,999 bytes give 1K and 2,000 give 2K, so the size is cut, not rounded. Bravo has no files
    // of its own and still shows 1K, the smallest size listed.
    writeFile(makeProject(drive, "charlie") + "/a", 1999);
    writeFile(makeProject(drive, "Delta") + "/a", 2000);
    makeProject(drive, ".trash");
    // A plain file lying in the project root is not a project and must not appear among the names.
    writeFile(projects::rootFolder(drive) + "/loose-file.trv", 10);

    EXPECT_TRUE(projects::rootExists(drive));
    const projects::ProjectListing listing = projects::listProjects(drive);
    // The names are sorted without regard to case; a plain character sort would put Bravo and
    // Delta ahead of alpha.
    EXPECT_EQ(listing.names, (QStringList{"alpha", "Bravo", "charlie", "Delta"}));
    EXPECT_EQ(listing.lines, (QStringList{"alpha  <12 files, 345K>", "Bravo  <0 files, 1K>",
                                          "charlie  <1 files, 1K>", "Delta  <1 files, 2K>"}));
    EXPECT_EQ(projects::rootStateText(true), "Project directory exists on this drive.");
    EXPECT_EQ(projects::projectCountText(true, 0), "No projects yet.");
    EXPECT_EQ(projects::projectCountText(true, 1), "1 projects.");
    // Three thousand million bytes do not fit a signed 32-bit number, so the size has to be
    // carried in 64 bits. The line has no thousands separators.
    EXPECT_EQ(projects::projectLine("Big", 40000, 3000000000LL), "Big  <40000 files, 3000000K>");
}

// A project's files are counted whatever they are named (bytes that are no UTF-8 included) and a
// link to a file by the file it reaches; a project that is a link to a folder is listed as before.
TEST_F(ProjectFoldersTest, ProjectLinesCountEveryFileWhateverItsName) {
    const QString drive = plug("stick");
    const QString echo = makeProject(drive, "echo");
    // The byte 0xE9 followed by an underscore is not valid UTF-8, so the name is passed as raw
    // bytes; a QString could not carry it unchanged.
    ASSERT_TRUE(testing_support::writeFileNamed(echo, QByteArray("BH") + char(0xE9) + "_1.trv",
                                                QByteArray(4000, 'x')));
    ASSERT_TRUE(testing_support::writeFileNamed(echo, "BH1_GAM\n02.trv", QByteArray(3000, 'x')));
    // The link counts as a file of its own with the size of its target, so these 3,000 bytes are
    // added twice: 4,000 + 3,000 + 3,000 gives 3 files and 10K.
    ASSERT_TRUE(QFile::link(echo + "/BH1_GAM\n02.trv", echo + "/linked.trv"));
    // The target does not exist, so this link adds neither a file nor any bytes.
    ASSERT_TRUE(QFile::link(root() + "/gone.trv", echo + "/dangling.trv"));
    const QString elsewhere = root() + "/elsewhere";
    QDir().mkpath(elsewhere);
    writeFile(elsewhere + "/a", 2000);
    // The project folder is itself a link, and it is listed under the link's name, foxtrot, not
    // under elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere, projects::rootFolder(drive) + "/foxtrot"));
    const projects::ProjectListing listing = projects::listProjects(drive);
    EXPECT_EQ(listing.names, (QStringList{"echo", "foxtrot"}));
    EXPECT_EQ(listing.lines, (QStringList{"echo  <3 files, 10K>", "foxtrot  <1 files, 2K>"}));
}

TEST_F(ProjectFoldersTest, NamesThatWouldNotMakeOneProjectFolderAreRefused) {
    const QString drive = plug("stick");
    // Present so that "alpha" in the table clashes with it, which shows that names differing in
    // case alone count as the same project.
    makeProject(drive, "Alpha");
    const QString six =
        "Project name must not include any of the following characters /*?<>|   Please change "
        "name";
    // The last field is a fragment the refusal must contain. Where two rules could apply, the row
    // fixes which one speaks: "../x" is refused for its slash, not for its leading dots. The
    // lengths 255 and 256 stand on either side of the limit.
    const struct {
        QString name;
        bool ok;
        const char* says;
    } cases[] = {
        {"Beta 2", true, ""},
        {"a/b", false, "/*?<>|"},
        {"../x", false, "/*?<>|"},
        {"a*b", false, "/*?<>|"},
        {"a?b", false, "/*?<>|"},
        {"a<b", false, "/*?<>|"},
        {"a>b", false, "/*?<>|"},
        {"a|b", false, "/*?<>|"},
        {"a\\b", false, "separator"},
        {"C:x", false, ": or \""},
        {"say \"x\"", false, ": or \""},
        {QString("a") + QChar(0) + "b", false, "control character"},
        {"tab\there", false, "control character"},
        {".", false, "names a folder"},
        {"..", false, "names a folder"},
        {".hidden", false, "begin with"},
        {"alpha", false, "already exists"},
        {QString(256, 'x'), false, "too long"},
        {QString(255, 'x'), true, ""},
    };
    for (const auto& c : cases) {
        const projects::NameVerdict v = projects::checkProjectName(c.name, drive);
        // Cut to 20 characters so that a failure on one of the long names stays readable.
        const std::string shown = c.name.left(20).toStdString();
        EXPECT_EQ(v.ok, c.ok) << shown;
        // An accepted name has no refusal to examine, so the title and message checks are skipped.
        if (c.ok) continue;
        EXPECT_EQ(v.title, "Project name error");
        EXPECT_TRUE(v.message.contains(c.says)) << shown << ": " << v.message.toStdString();
        // For the six listed characters the whole message is compared, not just the fragment.
        if (QString(c.says) == "/*?<>|") {
            EXPECT_EQ(v.message, six);
        }
    }
}

TEST_F(ProjectFoldersTest, AFolderTheSystemWillNotMakeGivesItsReason) {
    const QString drive = plug("stick");
    // An empty result means success, and the second call shows that a folder already there is a
    // success too.
    EXPECT_EQ(projects::makeFolder(projects::rootFolder(drive)), "");
    EXPECT_EQ(projects::makeFolder(projects::rootFolder(drive)), "");  // already there
    writeFile(drive + "/file", 1);
    EXPECT_EQ(projects::makeFolder(drive + "/file"), "a file of that name is in the way");
    // The parent folder "no" is missing and is not created on the way. The reason comes from the
    // system and its wording may vary, so the test asks just for some text.
    EXPECT_FALSE(projects::makeFolder(drive + "/no/parent").isEmpty());
    EXPECT_EQ(projects::folderFailureText("/x/y", "No such file or directory"),
              "The folder /x/y could not be made: No such file or directory.");
}
