#include "platform/PathNames.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/BinaryFile.h"
#include "platform/NameBytes.h"
#include "platform/Paths.h"
#include "support/TarvikTest.h"

class PathNamesTest : public TarvikTest {};

TEST_F(PathNamesTest, ANameStaysOneEntryOfItsFolderOrIsRefused) {
    struct Case {
        QString name;
        const char* problem;  // part of the reason; nullptr when the name is taken
        const char* path;     // the path it gives in folder "/p"
    };
    const Case cases[] = {
        {"BH-7", nullptr, "/p/BH-7_notes.trv"},
        {" BH-7 ", nullptr, "/p/BH-7_notes.trv"},
        {"Proj ", nullptr, "/p/Proj_notes.trv"},
        {"a..b", nullptr, "/p/a..b_notes.trv"},
        {QString::fromLatin1("Sond\xe9"), nullptr, "/p/Sond\xc3\xa9_notes.trv"},
        {QString(245, 'x'), nullptr, nullptr},
        {"../x", "separator", nullptr},
        {"../../x", "separator", nullptr},
        {"/abs", "separator", nullptr},
        {"a\\b", "separator", nullptr},
        {".", "names a folder", nullptr},
        {"..", "names a folder", nullptr},
        {"", "empty", nullptr},
        {"   ", "empty", nullptr},
        {QString("a") + QChar(0) + "b", "control character", nullptr},
        {"a\tb", "control character", nullptr},
        {QString(300, 'x'), "too long (310 bytes", nullptr},
        {QString(246, 'x'), "too long (256 bytes", nullptr},
        {QString::fromUtf8("\xce\xa9mega"), "Western Europe", nullptr},
        {QString(QChar(0xD800)) + "x", "Western Europe", nullptr},
        // A name as the file system gave it, in bytes that are no UTF-8: each such byte is one.
        {platform::nameText("B\xc9"), nullptr, "/p/B\xc9_notes.trv"},
        {platform::nameText(QByteArray(245, char(0xe9))), nullptr, nullptr},
        {platform::nameText(QByteArray(246, char(0xe9))), "too long (256 bytes", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        const QString problem = platform::pathNameProblem(c.name, "_notes.trv");
        if (!c.problem) {
            EXPECT_EQ(problem, "");
            const std::optional<QString> path =
                platform::namedPath("/p", c.name, "_notes.trv", "hole id");
            ASSERT_TRUE(path.has_value());
            if (c.path) {
                EXPECT_EQ(platform::nameBytes(*path), QByteArray(c.path));
            }
            continue;
        }
        EXPECT_TRUE(problem.contains(c.problem)) << problem.toStdString();
        msgbox.expect(vbOK, "The hole id \"");
        EXPECT_EQ(platform::namedPath("/p", c.name, "_notes.trv", "hole id"), std::nullopt);
    }
}

// A path made from a name lies in the folder it names, whatever the name begins with: Qt reads a
// path that begins with ":" as one of the program's built-in resources, so such a name never
// stands alone. A file written at each path is a file of that folder.
TEST_F(PathNamesTest, APathMadeFromANameLiesInItsFolderWhateverTheNameBeginsWith) {
    const QString folder = root() + "/Proj";
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString folder;
        QString name;
        QString path;
    } cases[] = {
        {folder, ":BH1_notes.trv", folder + "/:BH1_notes.trv"},
        {folder + "/", ":BH1", folder + "/:BH1"},
        {folder, ":", folder + "/:"},
        {folder, "::x", folder + "/::x"},
        {folder, ":/x", folder + "/:/x"},
        {folder, "a:b", folder + "/a:b"},
        {folder, "~x", folder + "/~x"},
        {folder, "BH1_notes.trv", folder + "/BH1_notes.trv"},
        {"", ":BH1", "./:BH1"},
        {"", "BH1", "BH1"},
        {"rel", ":BH1", "rel/:BH1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " + " + c.name.toStdString());
        const QString path = platform::joinPath(c.folder, c.name);
        EXPECT_EQ(path, c.path);
        if (!path.startsWith(folder) || c.name.contains('/')) continue;
        platform::replaceFileAtomically(path, c.name.toLatin1());
        EXPECT_EQ(platform::readWholeFile(folder + "/" + c.name), c.name.toLatin1());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 7);
}
