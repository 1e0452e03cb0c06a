// What a folder holds is read in one place, platform/FolderEntries.h: it tells each entry by what
// it is and takes every name as the file system gives it. Qt's listings (QDir's entryList and
// entryInfoList, QDirIterator) pass links for what they point to and give a name that is no UTF-8
// back as another name, which opens nothing. And every name turns into the file system's bytes
// through one reversible codec, platform/NameBytes.h: Qt's own (QFile::encodeName and decodeName)
// loses such a name. Reads the real source tree; a break names the file and the line.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "SourceCode.h"

namespace {

// The lines (from 1) of a file's code that list a folder other than through folderEntries.
std::vector<int> ownListings(const QString& text) {
    static const QRegularExpression listing(
        R"(\b(?:entryList|entryInfoList|opendir|fdopendir|readdir|scandir)\s*\(|\bQDirIterator\b)");
    return layout_check::codeLinesMatching(text, listing);
}

// The lines (from 1) of a file's code that turn a name into bytes, or bytes into a name, by Qt's
// own conversion.
std::vector<int> ownNameConversions(const QString& text) {
    static const QRegularExpression conversion(R"(\bQFile\s*::\s*(?:encodeName|decodeName)\b)");
    return layout_check::codeLinesMatching(text, conversion);
}

}  // namespace

TEST(FolderListings, EveryFolderIsListedAndEveryNameConvertedInOnePlace) {
    layout_check::eachSourceFile([](const QString& file, const QString& text) {
        if (file != "platform/FolderEntries.cpp")
            for (int line : ownListings(text))
                ADD_FAILURE() << "src/" << file.toStdString() << ":" << line
                              << " lists a folder itself: use platform::folderEntries "
                                 "(or folderFiles, folderNames, filesUnder)";
        for (int line : ownNameConversions(text))
            ADD_FAILURE() << "src/" << file.toStdString() << ":" << line
                          << " converts a name by Qt's own codec: use platform::nameBytes or "
                             "platform::nameText";
    });
}

// The checks themselves, on made-up code, so that a rule that never fires is seen.
TEST(FolderListings, TheChecksFindListingsAndConversionsAndNothingElse) {
    struct Case {
        const char* code;
        std::vector<int> listings;
        std::vector<int> conversions;
    };
    const Case cases[] = {
        {"for (auto& n : QDir(f).entryList(QDir::Files)) go(n);", {1}, {}},
        {"x();\nconst auto l = dir.entryInfoList( QDir::Dirs );", {2}, {}},
        {"QDirIterator it(from, QDir::Files);", {1}, {}},
        {"DIR* d = ::opendir(p);\nwhile (readdir(d)) {}", {1, 2}, {}},
        {"::open(QFile::encodeName(path).constData(), O_RDONLY);", {}, {1}},
        {"names << QFile :: decodeName(raw);", {}, {1}},
        {"for (auto& e : platform::folderEntries(folder)) go(e);", {}, {}},
        {"::open(platform::nameBytes(path).constData(), O_RDONLY);", {}, {}},
        {"// QDir(f).entryList() and QFile::encodeName(p)\nok();", {}, {}},
        {"MsgBox(\"see entryList(x) and QFile::decodeName\");", {}, {}},
        {"const auto list = myEntryList(folder);", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ownListings(QString::fromUtf8(c.code)), c.listings) << c.code;
        EXPECT_EQ(ownNameConversions(QString::fromUtf8(c.code)), c.conversions) << c.code;
    }
}
