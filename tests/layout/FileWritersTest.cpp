// Every file the program writes whole goes through the one primitive, platform::WholeFile: a
// writer of its own (Qt's save file, a copy, a rename, a file opened for writing) would leave a
// file cut short under the user's name when the disk refuses it part-way. And the rule on the name
// a writer writes (free, or held by a regular file; never a link, a folder or a FIFO) is asked of
// platform::nameHeldBy, never written again by hand. Reads the real source tree; a break names the
// file and the line.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "SourceCode.h"
#include "support/BuildPaths.h"

namespace {

struct Rule {
    const char* says;
    QRegularExpression pattern;
    QStringList allowedIn;  // files of src/ that are the rule's own place
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> all = {
        {"writes a file with Qt's save file: use platform::WholeFile",
         QRegularExpression(R"(\bQSaveFile\b)"),
         {}},
        {"copies or renames a file by Qt: use platform::WholeFile or platform::moveToFreeName",
         QRegularExpression(R"(\bQFile\s*::\s*(copy|rename)\s*\()"),
         {}},
        {"opens a file for writing by Qt: use platform::WholeFile (or BinaryFile for a file "
         "appended to)",
         QRegularExpression(R"(\.\s*open\s*\([^;]*\b(QIODevice|QFile|QFileDevice)\s*::\s*)"
                            R"((WriteOnly|Append|ReadWrite|Truncate)\b)"),
         {"platform/BinaryFile.cpp"}},
        {"makes a file by BinaryFile, which the disk may cut short under its name: use "
         "platform::WholeFile",
         QRegularExpression(R"(\bBinaryFile\s*::\s*(Create|CreateNew)\b)"),
         {"platform/BinaryFile.h", "platform/BinaryFile.cpp", "runs/RunFileWriter.cpp"}},
        {"prints to a file of Qt's choosing: the PDF printer writes through platform::WholeFile",
         QRegularExpression(R"(\bsetOutputFileName\s*\()"),
         {"platform/Printer.cpp"}},
        {"refuses a name held by a link, a folder or a FIFO by hand: use platform::nameHeldBy",
         QRegularExpression(
             R"(\bEntryKind\s*::\s*(Missing|File)\b[^;{}]*\bEntryKind\s*::\s*(Missing|File)\b)"),
         {"platform/FolderEntries.cpp"}},
    };
    return all;
}

// The rules a file's code breaks, as "line: what it does".
QStringList breaks(const QString& file, const QString& text) {
    QStringList found;
    for (const Rule& r : rules()) {
        if (r.allowedIn.contains(file)) continue;
        for (int line : layout_check::codeLinesMatching(text, r.pattern))
            found << QString::number(line) + ": " + r.says;
    }
    return found;
}

}  // namespace

TEST(FileWriters, EveryFileWrittenWholeGoesThroughTheOnePrimitive) {
    layout_check::eachSourceFile([](const QString& file, const QString& text) {
        for (const QString& b : breaks(file, text))
            ADD_FAILURE() << "src/" << file.toStdString() << ":" << b.toStdString();
    });
}

// The check itself, on made-up code, so that a rule that never fires is seen.
TEST(FileWriters, TheCheckFindsWritersOfTheirOwnAndNothingElse) {
    const struct {
        const char* file;
        const char* code;
        int breaks;
    } cases[] = {
        {"review/X.cpp", "QSaveFile f(path);", 1},
        {"review/X.cpp", "if (!QFile::copy(a, b)) return;\nQFile::rename(a, b);", 2},
        {"review/X.cpp", "QFile f(p);\nf.open(QIODevice::WriteOnly | QIODevice::Truncate);", 1},
        {"review/X.cpp", "f.open(QIODevice::ReadOnly);", 0},
        {"review/X.cpp", "f.open(path, platform::BinaryFile::ReadWrite);", 0},
        {"review/X.cpp", "platform::BinaryFile out(p, platform::BinaryFile::CreateNew);", 1},
        {"review/X.cpp", "platform::BinaryFile out(p, platform::BinaryFile::ReadWrite);", 0},
        {"review/X.cpp", "printer.setOutputFileName(p);", 1},
        {"review/X.cpp",
         "const EntryKind held = entryKind(p);\n"
         "if (held != EntryKind::Missing &&\n    held != EntryKind::File) return;",
         1},
        {"review/X.cpp", "if (kind != platform::EntryKind::Missing && !readable(p)) return;", 0},
        {"review/X.cpp", "// QSaveFile f(path);\nMsgBox(\"QFile::copy(a, b)\");", 0},
        {"platform/FolderEntries.cpp",
         "if (kind == EntryKind::Missing || kind == EntryKind::File) return {};", 0},
        {"runs/RunFileWriter.cpp", "BinaryFile f(path, BinaryFile::CreateNew);", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(breaks(c.file, QString::fromUtf8(c.code)).size(), c.breaks) << c.code;
}
