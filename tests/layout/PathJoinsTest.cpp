// Every path the program makes from a name (a hole id, a project, a template, a file found in a
// folder) is made by the one join, platform::joinPath. Qt's own joins (a QDir's filePath,
// absoluteFilePath or exists of a name) give a name that begins with ":" back alone, which Qt then
// reads as one of the program's built-in resources: the file would be looked for, or written,
// elsewhere than in its folder. A join of its own ("/" added between a folder and a name, or a
// name added to a folder or root) would pass such a name, or another the join is mended for, by
// the one place that holds them. Reads the real source tree; a break names the file and the line.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "SourceCode.h"

namespace {

// The lines (from 1) of a file's code that join a name to a folder with Qt's own joins.
std::vector<int> qtJoins(const QString& text) {
    static const QRegularExpression join(
        R"(\.\s*(filePath|absoluteFilePath|exists)\s*\(\s*[^\s)])");
    return layout_check::codeLinesMatching(text, join);
}

// The lines (from 1) of a file's code that join by hand: a text that begins with "/" added on
// (`folder + "/" + name`, `folder + "/Backup"`), a "/" character added between two parts, or a
// name added to a folder or a root (`ProjectRoot + project`, `batchFolder() + name`): anything
// named ...Root, ...Folder or ...folder, or a call of it, with a "+" and then no text.
std::vector<int> handJoins(const QString& text) {
    static const QRegularExpression join(
        R"(\+=?\s*(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?(?:u8?|u|U|L)?"/)"
        R"(|\+=?\s*(?:(?:QLatin1Char|QChar)\s*\(\s*)?'/'\s*\)?\s*\+)"
        R"(|\b\w*(?:Root|Folder|folder)\b(?:\s*\(\s*\))?\s*\+=?\s*(?![\s"'=+\d]))");
    return layout_check::codeLinesMatching(text, join, true);
}

// Files that add "/" for what is no path: a setting's key is its section and its name joined by
// "/"; and the join itself, with the data root's own folders.
bool joinsNoPath(const QString& file) {
    static const QStringList files = {"platform/Paths.cpp", "platform/Settings.cpp",
                                      "core/RegistrySettings.cpp"};
    return files.contains(file);
}

}  // namespace

TEST(PathJoins, EveryPathMadeFromANameIsMadeByTheOneJoin) {
    layout_check::eachSourceFile([](const QString& file, const QString& text) {
        for (int line : qtJoins(text))
            ADD_FAILURE() << "src/" << file.toStdString() << ":" << line
                          << " joins a name to a folder with Qt's own join: use "
                             "platform::joinPath";
        if (joinsNoPath(file)) return;
        for (int line : handJoins(text))
            ADD_FAILURE() << "src/" << file.toStdString() << ":" << line
                          << " joins a name to a folder by hand: use platform::joinPath";
    });
}

// The check itself, on made-up code, so that a rule that never fires is seen.
TEST(PathJoins, TheCheckFindsQtsJoinsAndNothingElse) {
    struct Case {
        const char* code;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"const QString p = QDir(folder).filePath(name);", {1}},
        {"x();\nreturn info.dir().filePath(stem + \"*.trv\");", {2}},
        {"paths << dir.absoluteFilePath( name );", {1}},
        {"if (!folder.exists(file)) return;", {1}},
        {"const QString p = platform::joinPath(folder, name);", {}},
        {"return QFileInfo(p).filePath();\nQFileInfo(p).absoluteFilePath();", {}},
        {"if (QFileInfo::exists(p) || QFile::exists(q) || f.exists()) go();", {}},
        {"// QDir(folder).filePath(name)\nok();", {}},
        {"MsgBox(\"see dir.filePath(name)\");", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(qtJoins(QString::fromUtf8(c.code)), c.lines) << c.code;
}

// The check of joins by hand, on made-up code.
TEST(PathJoins, TheCheckFindsJoinsByHandAndNothingElse) {
    struct Case {
        const char* code;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"return folder + \"/\" + name;", {1}},
        {"x();\nmakeOrTell(folder + \"/Backup\");", {2}},
        {"const QString p = root + QStringLiteral(\"/Program\");", {1}},
        {"path += \"/\";", {1}},
        {"return a + '/' + b;\nreturn a + QLatin1Char('/') + b;", {1, 2}},
        {"return app.ProjectRoot + app.Current_project;", {1}},
        {"open(batchFolder() + name);", {1}},
        {"const QString p = projectFolder() +name;", {1}},
        {"return platform::joinPath(folder, name);", {}},
        {"MsgBox(\"Cannot write \" + folder + \". Check it.\");", {}},
        {"return prefix + '/';", {}},
        {"count = folderCount + 1;\nint n = rootFolder + 1;", {}},
        {"// folder + \"/\" + name\nok();", {}},
        {"MsgBox(\"a + \\\"/b\\\" c\");", {}},
        {"if (folder == other) return;\nfolder += 1;", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(handJoins(QString::fromUtf8(c.code)), c.lines) << c.code;
}
