// What a folder holds, told by what it is and never waited on: the program reads only regular
// files, never waits on a FIFO, and writes only regular files of the folder it names, never
// through a link.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <set>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/NameBytes.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "support/FolderInputs.h"
#include "support/TarvikTest.h"

namespace {

using platform::BinaryFile;
using platform::EntryKind;
using testing_support::PlainUserRights;
using testing_support::WatchedFifo;

class FolderEntriesTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        folder = platform::joinPath(root(), "Project");
        elsewhere = platform::joinPath(root(), "Elsewhere");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
    }
    QString in(const QString& name) const { return platform::joinPath(folder, name); }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    QString folder;
    QString elsewhere;
};

// Each kind of entry is known by what it is, without being opened: a FIFO the program opened for
// reading would hold it until something wrote to it.
TEST_F(FolderEntriesTest, EachEntryIsKnownByWhatItIsAndAFifoIsNeverOpened) {
    write(in("BH1_K120_01.trv"), "TARVIK");
    write(platform::joinPath(elsewhere, "BH1_K120_03.trv"), "TARVIK elsewhere");
    ASSERT_TRUE(QFile::link(platform::joinPath(elsewhere, "gone.trv"), in("BH1_K120_02.trv")));
    ASSERT_TRUE(
        QFile::link(platform::joinPath(elsewhere, "BH1_K120_03.trv"), in("BH1_K120_03.trv")));
    ASSERT_TRUE(QDir().mkpath(in("BH1_K120_04.trv")));
    WatchedFifo fifo(in("BH1_K120_05.trv"));
    ASSERT_TRUE(fifo.made());
    const struct {
        const char* name;
        EntryKind kind;
        bool readable;
        QString problem;
    } cases[] = {
        {"BH1_K120_01.trv", EntryKind::File, true, ""},
        {"BH1_K120_02.trv", EntryKind::Link, false, "a link to a file that is not there"},
        {"BH1_K120_03.trv", EntryKind::Link, false,
         "a link to " + platform::joinPath(elsewhere, "BH1_K120_03.trv")},
        {"BH1_K120_04.trv", EntryKind::Folder, false, "a folder"},
        {"BH1_K120_05.trv", EntryKind::Special, false, "a FIFO (a named pipe)"},
        {"BH1_K120_06.trv", EntryKind::Missing, false, "an entry that is no longer there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::entryKind(in(c.name)), c.kind);
        EXPECT_EQ(platform::nameTaken(in(c.name)), c.kind != EntryKind::Missing);
        EXPECT_EQ(platform::readableFile(in(c.name)), c.readable);
        EXPECT_EQ(platform::entryProblem(in(c.name)), c.problem);
        QFile f(in(c.name));
        // A reader may read through a link to a file; nothing else opens.
        EXPECT_EQ(platform::openFileForReading(f),
                  c.kind == EntryKind::File || QString(c.name) == "BH1_K120_03.trv");
    }
    // Read as a run file is read: the FIFO is refused at once.
    EXPECT_EQ(faultNumberOf([&] { BinaryFile f(in("BH1_K120_05.trv"), BinaryFile::ReadOnly); }),
              platform::errPathFileAccess);
    EXPECT_EQ(faultNumberOf([&] { platform::readWholeFile(in("BH1_K120_05.trv")); }),
              platform::errPathFileAccess);
    std::set<QString> names;
    for (const platform::FolderEntry& e : platform::folderEntries(folder)) names.insert(e.name);
    EXPECT_EQ(names, (std::set<QString>{"BH1_K120_01.trv", "BH1_K120_02.trv", "BH1_K120_03.trv",
                                        "BH1_K120_04.trv", "BH1_K120_05.trv"}));
    EXPECT_FALSE(fifo.opened());
}

// Names are taken as they are: a leading ".", "[", "]", "*", "?" and "\" are letters.
TEST_F(FolderEntriesTest, NamesAreListedAsTheyAre) {
    const QStringList odd = {".BH1_K120_01.trv", "BH[1]_K120_01.trv", "B*_K120_01.trv",
                             "B?_K120_01.trv",   "B\\1_K120_01.trv",  "bhé_K120_01.trv"};
    for (const QString& name : odd) write(in(name), "TARVIK");
    QStringList listed;
    for (const platform::FolderEntry& e : platform::folderEntries(folder)) {
        EXPECT_EQ(e.kind, EntryKind::File) << e.name.toStdString();
        listed << e.name;
    }
    listed.sort();
    QStringList wanted = odd;
    wanted.sort();
    EXPECT_EQ(listed, wanted);
}

// Every mode that writes writes a regular file of the folder it names: a link at the name, to
// nothing or to a file elsewhere, is neither followed nor replaced, and a new file never takes a
// name something holds.
TEST_F(FolderEntriesTest, WritesNeverFollowALinkAndANewFileTakesNoHeldName) {
    const QString target = platform::joinPath(elsewhere, "BH1_K120_03.trv");
    const QString gone = platform::joinPath(elsewhere, "gone.trv");
    write(target, "the user's");
    ASSERT_TRUE(QFile::link(target, in("linked.trv")));
    ASSERT_TRUE(QFile::link(gone, in("dangling.trv")));
    write(in("kept.trv"), "kept");
    for (const BinaryFile::Mode mode :
         {BinaryFile::ReadWrite, BinaryFile::Create, BinaryFile::CreateNew}) {
        SCOPED_TRACE(int(mode));
        for (const char* name : {"linked.trv", "dangling.trv"}) {
            SCOPED_TRACE(name);
            EXPECT_NE(faultNumberOf([&] {
                          BinaryFile f(in(name), mode);
                          f.write(0, "header");
                      }),
                      0);
            EXPECT_EQ(platform::entryKind(in(name)), EntryKind::Link);
        }
        EXPECT_EQ(bytesOf(target), "the user's");
        EXPECT_FALSE(QFile::exists(gone));
    }
    EXPECT_EQ(faultNumberOf([&] { BinaryFile f(in("kept.trv"), BinaryFile::CreateNew); }),
              platform::errFileExists);
    EXPECT_EQ(bytesOf(in("kept.trv")), "kept");
    // A new name is made.
    {
        BinaryFile f(in("new.trv"), BinaryFile::CreateNew);
        f.write(0, "made");
    }
    EXPECT_EQ(bytesOf(in("new.trv")), "made");
    // A whole-file save does not follow a link either.
    for (const char* name : {"linked.trv", "dangling.trv"}) {
        EXPECT_EQ(faultNumberOf([&] { platform::replaceFileAtomically(in(name), "saved"); }),
                  platform::errPermissionDenied);
        EXPECT_EQ(platform::entryKind(in(name)), EntryKind::Link);
    }
    EXPECT_EQ(bytesOf(target), "the user's");
    EXPECT_FALSE(QFile::exists(gone));
}

// A file the user may not read and a folder the user may not write are told as such, by the
// file system's own rights for this user (a superuser's are set aside for the test).
TEST_F(FolderEntriesTest, WhatTheUserMayNotReadOrWriteIsToldNamingIt) {
    write(in("closed.trv"), "TARVIK");
    ASSERT_TRUE(QFile::setPermissions(in("closed.trv"), QFileDevice::Permissions()));
    const QFileDevice::Permissions readOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnlyFolder));
    bool held = false;
    QString why;
    {
        PlainUserRights user;
        held = user.held();
        why = user.why();
        if (held) {
            EXPECT_FALSE(platform::readableFile(in("closed.trv")));
            EXPECT_EQ(platform::entryProblem(in("closed.trv")), "a file you may not read");
            EXPECT_EQ(faultNumberOf([&] { BinaryFile f(in("closed.trv"), BinaryFile::ReadOnly); }),
                      platform::errPermissionDenied);
            EXPECT_EQ(platform::folderWriteProblem(folder),
                      "this user may not write in the folder " + folder);
            EXPECT_EQ(faultNumberOf([&] { platform::replaceFileAtomically(in("new.trv"), "x"); }),
                      platform::errPermissionDenied);
            EXPECT_EQ(platform::folderWriteProblem(elsewhere), "");
        }
    }
    QFile::setPermissions(folder, readOnlyFolder | QFileDevice::WriteOwner);
    QFile::setPermissions(in("closed.trv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!held) GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(platform::folderWriteProblem(platform::joinPath(root(), "absent")),
              "the folder " + platform::joinPath(root(), "absent") + " is not there");
}

}  // namespace

namespace {

// Names as the file system gives them, bytes and all: a name that is no UTF-8 (a Latin-1 "é"), one
// of 255 bytes, names holding a backslash, a newline, "%" or a leading "-". Each is listed under a
// name that reaches its own file: its kind, size, time and rights are those of that file, it reads
// as its own bytes, and a copy made under it lands on the same bytes.
TEST_F(FolderEntriesTest, EveryNameTheFileSystemAllowsReachesItsOwnFile) {
    const QByteArray latin = QByteArray("BH1_K327_0") + char(0xE9) + ".trv";
    const QByteArray names[] = {
        latin,
        QByteArray(251, 'L') + ".trv",
        "BH\\4_GAM_01.trv",
        "BH1_GAM\n02.trv",
        "BH1_%1_%s_03.trv",
        "-BH1_GAM_04.trv",
    };
    std::map<QString, QByteArray> listed;
    for (const QByteArray& name : names)
        ASSERT_TRUE(testing_support::writeFileNamed(folder, name, "bytes of " + name));
    for (const platform::FolderEntry& e : platform::folderEntries(folder)) {
        EXPECT_EQ(e.kind, EntryKind::File);
        listed[e.name] = platform::nameBytes(e.name);
    }
    ASSERT_EQ(listed.size(), std::size(names));
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QString text = platform::nameText(name);
        ASSERT_EQ(listed.count(text), 1u);
        const QString path = in(text);
        EXPECT_EQ(platform::entryKind(path), EntryKind::File);
        EXPECT_EQ(platform::reachedKind(path), EntryKind::File);
        EXPECT_TRUE(platform::readableFile(path));
        EXPECT_TRUE(platform::writableFile(path));
        EXPECT_EQ(platform::entrySize(path), 9 + name.size());
        EXPECT_TRUE(platform::entryModified(path).isValid());
        EXPECT_EQ(platform::readWholeFile(path), "bytes of " + name);
        QFile f(path);
        ASSERT_TRUE(platform::openFileForReading(f));
        EXPECT_EQ(f.readAll(), "bytes of " + name);
        f.close();
        EXPECT_FALSE(platform::isReadOnly(path));
        // A copy in another folder takes the same name, bytes and all (the longest name leaves
        // no room for the name a copy is written under before it takes its own).
        if (name.size() < 200) platform::copyFile(path, platform::joinPath(elsewhere, text), true);
    }
    std::map<QByteArray, QByteArray> here = testing_support::folderByNames(folder);
    EXPECT_EQ(here.size(), std::size(names));
    here.erase(names[1]);
    EXPECT_EQ(testing_support::folderByNames(elsewhere), here);
}

// A link is told as what it is: to a file, to nothing, or round in a loop of links, which reaches
// no file at all.
TEST_F(FolderEntriesTest, ALinkIsToldAsWhatItIs) {
    write(in("run.trv"), "TARVIK");
    ASSERT_TRUE(QFile::link("loop-b.trv", in("loop-a.trv")));
    ASSERT_TRUE(QFile::link("loop-a.trv", in("loop-b.trv")));
    ASSERT_TRUE(QFile::link("self.trv", in("self.trv")));
    ASSERT_TRUE(QFile::link("run.trv", in("near.trv")));
    ASSERT_TRUE(QFile::link("gone.trv", in("dangling.trv")));
    const struct {
        const char* name;
        QString problem;
        EntryKind reached;
    } cases[] = {
        {"loop-a.trv", "a link that loops back on itself", EntryKind::Missing},
        {"self.trv", "a link that loops back on itself", EntryKind::Missing},
        {"near.trv", "a link to " + in("run.trv"), EntryKind::File},
        {"dangling.trv", "a link to a file that is not there", EntryKind::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::entryKind(in(c.name)), EntryKind::Link);
        EXPECT_EQ(platform::entryProblem(in(c.name)), c.problem);
        EXPECT_EQ(platform::reachedKind(in(c.name)), c.reached);
        EXPECT_FALSE(platform::readableFile(in(c.name)));
    }
    EXPECT_EQ(platform::linkTarget(in("near.trv")), in("run.trv"));
    EXPECT_EQ(platform::linkTarget(in("run.trv")), "");
}

// The program's own patterns match any name as Qt's would, a name that is no UTF-8 too (Qt's own
// matching refuses it).
TEST_F(FolderEntriesTest, PatternsMatchEveryName) {
    const QString latin = platform::nameText(QByteArray("bh") + char(0xE9) + "_K327_01.TRV");
    const struct {
        const char* pattern;
        QString name;
        bool matches;
    } cases[] = {
        {"*.TRV", "BH1_K327_01.trv", true},
        {"*.TRV", latin, true},
        {"*.trv", "BH1_K327_01.trv.bak", false},
        {"*.trv", ".trv", true},
        {"*.trv", "trv", false},
        {"K135-*.gif", "k135-1-tool.GIF", true},
        {"K135-*.gif", "K135.gif", false},
        {"*_holedetails.trv", "bh1_HoleDetails.trv", true},
        {"*_holedetails.trv", "_holedetails.trv", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*a*b*", "xaxxbx", true},
        {"*a*b*", "xbxxax", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name.toStdString());
        EXPECT_EQ(platform::nameMatches(c.pattern, c.name), c.matches);
        if (!platform::holdsKeptBytes(c.name) && *c.pattern) {
            EXPECT_EQ(QDir::match(c.pattern, c.name), c.matches);
        }
    }
}

// The folders and files under a folder: its own folders' files too, a link to a file listed, a
// link to a folder not followed; names of one kind in name order, letter case aside.
TEST_F(FolderEntriesTest, FilesUnderAFolderAndNamesOfOneKind) {
    ASSERT_TRUE(QDir().mkpath(in("help/calibration")));
    write(in("b.tpr"), "1");
    write(in("A.tpr"), "2");
    write(in("help/calibration/K135-1.gif"), "3");
    ASSERT_TRUE(QFile::link(in("b.tpr"), in("linked.tpr")));
    ASSERT_TRUE(QFile::link(elsewhere, in("Other")));
    write(platform::joinPath(elsewhere, "far.gif"), "4");
    QStringList under = platform::filesUnder(folder);
    under.sort();
    EXPECT_EQ(under, (QStringList{"A.tpr", "b.tpr", "help/calibration/K135-1.gif", "linked.tpr"}));
    EXPECT_EQ(platform::folderNames(folder, EntryKind::File), (QStringList{"A.tpr", "b.tpr"}));
    EXPECT_EQ(platform::folderNames(folder, EntryKind::File, true),
              (QStringList{"A.tpr", "b.tpr", "linked.tpr"}));
    EXPECT_EQ(platform::folderNames(folder, EntryKind::Folder), (QStringList{"help"}));
    EXPECT_EQ(platform::folderNames(folder, EntryKind::Folder, true),
              (QStringList{"help", "Other"}));
}

}  // namespace
