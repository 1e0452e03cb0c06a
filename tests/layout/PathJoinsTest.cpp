// Every path the program makes from a name (a hole id, a project, a template, a file found in a
// folder) is made by the one join, platform::joinPath. Qt's own joins (a QDir's filePath,
// absoluteFilePath or exists of a name) give a name that begins with ":" back alone, which Qt then
// reads as one of the program's built-in resources: the file would be looked for, or written,
// elsewhere than in its folder. Reads the real source tree; a break names the file and the line.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include "SourceCode.h"
#include "support/BuildPaths.h"

namespace {

// The lines (from 1) of a file's code that join a name to a folder with Qt's own joins.
std::vector<int> qtJoins(const QString& text) {
    static const QRegularExpression join(
        R"(\.\s*(filePath|absoluteFilePath|exists)\s*\(\s*[^\s)])");
    return layout_check::codeLinesMatching(text, join);
}

}  // namespace

TEST(PathJoins, EveryPathMadeFromANameIsMadeByTheOneJoin) {
    const QString src = testing_support::sourceDir() + "/src";
    int files = 0;
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << full.toStdString();
        ++files;
        for (int line : qtJoins(QString::fromUtf8(f.readAll())))
            ADD_FAILURE() << "src/" << QDir(src).relativeFilePath(full).toStdString() << ":" << line
                          << " joins a name to a folder with Qt's own join: use "
                             "platform::joinPath";
    }
    EXPECT_GT(files, 50) << "source tree not found under " << src.toStdString();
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
