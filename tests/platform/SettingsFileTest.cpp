// The settings file as a person and the program both write it: what the program reads of it, and
// what a save leaves of it, byte for byte.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include <sys/stat.h>

#include <functional>
#include <map>

#include "platform/FolderEntries.h"
#include "platform/Settings.h"
#include "support/FileSizeLimit.h"
#include "support/TarvikTest.h"

using testing_support::FileSizeLimit;

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
}  // namespace

class SettingsFileTest : public TarvikTest {
  protected:
    QString path() const { return root() + "/Tarvik.ini"; }
    // The store reads the file afresh.
    void reopen() { platform::setSettingsFile(path()); }
};

// Files written by the program before: every text it may have stored (blanks at either end, ";",
// ",", "=", quotes, backslashes, control characters, "@" at the head, NUL, Latin-1 and beyond),
// under keys of every section, read back as stored; a save of the same texts leaves the file's
// bytes as they are; and a save of new texts writes the very bytes the program always wrote for
// them, keys in the same places.
TEST_F(SettingsFileTest, AFileTheProgramWroteReadsTheSameAndKeepsItsBytes) {
    const char16_t alphabet[] = {0,    1,    7,    9,     10,     13,     0x1f,  ' ',  '"',
                                 '#',  '%',  ',',  '0',   '9',    'a',    'f',   'g',  'A',
                                 'F',  ';',  '=',  '@',   '[',    '\\',   ']',   0x7f, 0x80,
                                 0xa0, 0xe9, 0xff, 0x100, 0x20ac, 0xfffd, 0xd83d};
    const char* const keys[][2] = {{"Hole", "Company"},
                                   {"Hole", "Operator"},
                                   {"WinchTool", "Magnetic Marker"},
                                   {"ELK tool", "Low frequency"},
                                   {"Project", "Project_drive"},
                                   {"Setup", "VekComms"},
                                   {"Ports", "COM3"}};
    QRandomGenerator random(20261218);
    const auto randomText = [&] {
        QString text;
        const int n = int(random.bounded(7));
        for (int i = 0; i < n; ++i) {
            const char16_t c = alphabet[random.bounded(int(std::size(alphabet)))];
            text += QChar(c);
            if (c == 0xd83d) text += QChar(char16_t(0xde00));
        }
        return text;
    };
    // What the program wrote before with the settings store it had.
    const auto writtenBefore = [&](const std::map<QString, QString>& values) {
        QFile::remove(root() + "/before.ini");
        {
            QSettings before(root() + "/before.ini", QSettings::IniFormat);
            for (const auto& [key, value] : values) before.setValue("Tarvik/" + key, value);
            before.sync();
        }
        return bytesOf(root() + "/before.ini");
    };
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        std::map<QString, QString> values, changed;
        for (const auto& key : keys) {
            const QString name = QString(key[0]) + "/" + key[1];
            values[name] = randomText();
            changed[name] = random.bounded(2) ? values[name] : randomText();
        }
        const QByteArray file = writtenBefore(values);
        write(path(), file);
        reopen();
        for (const auto& key : keys)
            ASSERT_EQ(GetSetting("Tarvik", key[0], key[1], "<missing>"),
                      values[QString(key[0]) + "/" + key[1]])
                << file.toStdString();
        for (const auto& key : keys)
            SaveSetting("Tarvik", key[0], key[1], values[QString(key[0]) + "/" + key[1]]);
        ASSERT_EQ(platform::syncSettings(), "");
        ASSERT_EQ(bytesOf(path()), file);

        for (const auto& key : keys)
            SaveSetting("Tarvik", key[0], key[1], changed[QString(key[0]) + "/" + key[1]]);
        ASSERT_EQ(platform::syncSettings(), "");
        ASSERT_EQ(bytesOf(path()), writtenBefore(changed));
    }
    // A store that starts with no file at all, the program saving its keys one by one in its
    // own order, ends with the file the program always made.
    QFile::remove(path());
    reopen();
    std::map<QString, QString> values;
    for (int k = int(std::size(keys)); k-- > 0;) {
        values[QString(keys[k][0]) + "/" + keys[k][1]] = randomText();
        SaveSetting("Tarvik", keys[k][0], keys[k][1],
                    values[QString(keys[k][0]) + "/" + keys[k][1]]);
    }
    ASSERT_EQ(platform::syncSettings(), "");
    EXPECT_EQ(bytesOf(path()), writtenBefore(values));
}

// A file a person wrote, or edited on Windows: what it says is read as written, and a save leaves
// every line the program did not change byte for byte, changing the one it did in place.
TEST_F(SettingsFileTest, WhatAPersonWroteIsReadAsWrittenAndKeptAsWritten) {
    const QByteArray file =
        "; The office's settings: ask Jo before changing them\r\n"
        "# (kept in the office share)\r\n"
        "\r\n"
        "[Tarvik]\r\n"
        "Hole\\Company=Acme; Ltd\r\n"
        "Hole\\Operator=Smith, Jones\r\n"
        "Hole\\Prospect=Soci\xe9t\xe9 Mini\xe8re\r\n"
        "Hole\\Area=North\r\n"
        "Hole\\Area=South\r\n"
        "Hole\\Contractor=Drillco\rHole\\HoleID=BH-9\r\n"
        "Hole\\CasingType = \"PVC\" \r\n"
        "=a line of no key\r\n"
        "Hole\\FluidType=C:\\Mud\r\n"
        "Office\\Printer=Plotter 2\r\n"
        "WinchTool\\DepthUnits=\"Feet  \"\r\n"
        "\r\n"
        "[Tarvik=old]\r\n"
        "Hole\\Company=Old Co\r\n"
        "[Other]\r\n"
        "Hole\\Company=Other Co";
    write(path(), file);
    reopen();
    struct Read {
        const char* key;
        QString value;
    } const reads[] = {
        {"Company", "Acme; Ltd"},
        {"Operator", "Smith, Jones"},
        {"Prospect", QString::fromLatin1("Soci\xe9t\xe9 Mini\xe8re")},
        {"Area", "South"},  // the last line of a key given twice
        {"Contractor", "Drillco"},
        {"HoleID", "BH-9"},  // behind a lone carriage return
        {"CasingType", "PVC"},
        {"FluidType", "C:\\Mud"},
    };
    for (const Read& r : reads)
        EXPECT_EQ(GetSetting("Tarvik", "Hole", r.key, "<missing>"), r.value);
    EXPECT_EQ(GetSetting("Tarvik", "WinchTool", "DepthUnits"), "Feet  ");
    EXPECT_EQ(GetSetting("Tarvik", "Office", "Printer"), "Plotter 2");

    // Saved as read: nothing is written.
    for (const Read& r : reads) SaveSetting("Tarvik", "Hole", r.key, r.value);
    EXPECT_EQ(platform::syncSettings(), "");
    EXPECT_EQ(bytesOf(path()), file);
    reopen();
    for (const Read& r : reads)
        EXPECT_EQ(GetSetting("Tarvik", "Hole", r.key, "<missing>"), r.value);

    // Changed: those lines alone, in place (the later of a key given twice); a key the file did
    // not hold goes in among its section's keys, with the file's own line ends.
    SaveSetting("Tarvik", "Hole", "Area", "East");
    SaveSetting("Tarvik", "Hole", "Operator", "Brown");
    SaveSetting("Tarvik", "Hole", "HoleID", "BH-10");
    SaveSetting("Tarvik", "Hole", "CasingDepth", "12.5");
    EXPECT_EQ(platform::syncSettings(), "");
    QByteArray expected = file;
    expected.replace("Hole\\Operator=Smith, Jones", "Hole\\Operator=Brown");
    expected.replace("Hole\\Area=South", "Hole\\Area=East");
    expected.replace("\rHole\\HoleID=BH-9", "\rHole\\HoleID=BH-10");
    expected.replace("Hole\\Company=Acme; Ltd\r\n",
                     "Hole\\CasingDepth=12.5\r\nHole\\Company=Acme; Ltd\r\n");
    EXPECT_EQ(bytesOf(path()), expected);
    reopen();
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "Area"), "East");
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "CasingDepth"), "12.5");
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "Company"), "Acme; Ltd");
}

// The ways a person writes a section or a key line that the program read before are read as it
// read them: blanks around names, "=" and values, a section's name in brackets with blanks, a key
// under a section of its path, a key of a blank, escapes the program writes, line ends, "@".
TEST_F(SettingsFileTest, AKeyAPersonWroteIsReadAsTheProgramReadItBefore) {
    const struct {
        const char* file;
        const char* section;
        const char* key;
    } cases[] = {
        {"[Tarvik]\nHole\\Company = Acme \n", "Hole", "Company"},
        {"[Tarvik]\n  Hole\\Company\t=\tAcme\n", "Hole", "Company"},
        {"[ Tarvik ]\nHole\\Company=Acme\n", "Hole", "Company"},
        {"  [Tarvik]  \nHole\\Company=Acme\n", "Hole", "Company"},
        {"[Tarvik] ; the office's\nHole\\Company=Acme\n", "Hole", "Company"},
        {"[tarvik]\nHole\\Company=Acme\n", "Hole", "Company"},
        {"[Tarvik]\nhole\\company=Acme\n", "Hole", "Company"},
        {"[Tarvik]\nHole/Company=Acme\n", "Hole", "Company"},
        {"[Tarvik/Hole]\nCompany=Acme\n", "Hole", "Company"},
        {"[Tarvik\\Hole]\nCompany=Acme\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\ Company=Acme\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Comp%61ny=Acme\n", "Hole", "Company"},
        {"[Tarvik]\nWinchTool\\Magnetic Marker=1\n", "WinchTool", "Magnetic Marker"},
        {"[Tarvik]\nWinchTool\\Magnetic%20Marker=1\n", "WinchTool", "Magnetic Marker"},
        {"[Tarvik]\nHole\\Company=\"Acme Ltd\"\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=\t\"Acme\"\t\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=Acme\\nLtd\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=a\\tb\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=\\\"quoted\\\"\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=\"\"\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company='Acme'\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=%41\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=@Acme\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=Acme # and sons\n", "Hole", "Company"},
        {"[Tarvik]\n#Hole\\Company=Acme\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=Soci\xC3\xA9t\xC3\xA9\n", "Hole", "Company"},
        {"[Tarvik]\r\nHole\\Company=Acme\r\n", "Hole", "Company"},
        {"[Tarvik]\nHole\\Company=Acme\n[Tarvik]\nHole\\Company=Other\n", "Hole", "Company"},
        {"[Tarvik]\nSetup\\VekComms= 34\n", "Setup", "VekComms"},
        {"[Tarvik]\nSetup\\Search=true\n", "Setup", "Search"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString before = root() + QString("/before-%1.ini").arg(++n);
        write(before, c.file);
        const QString read = QSettings(before, QSettings::IniFormat)
                                 .value(QString("Tarvik/") + c.section + "/" + c.key, "<missing>")
                                 .toString();
        write(path(), c.file);
        reopen();
        EXPECT_EQ(GetSetting("Tarvik", c.section, c.key, "<missing>"), read);
    }
}

// A save the disk refuses changes nothing on disk and is told; the settings stay to be saved, and
// are, once there is room. A file changed by someone else meanwhile keeps their change.
TEST_F(SettingsFileTest, ASaveTheDiskRefusesLeavesTheFileAndSavesLater) {
    const QByteArray file = "; mine\n[Tarvik]\nHole\\Company=Acme\nHole\\Operator=Jo\n";
    write(path(), file);
    reopen();
    SaveSetting("Tarvik", "Hole", "Company", "Ridge Drilling");
    EXPECT_TRUE(platform::settingChangesOnFile("Tarvik", "Hole", "Company"));
    EXPECT_FALSE(platform::settingChangesOnFile("Tarvik", "Hole", "Operator"));
    QString refused;
    {
        FileSizeLimit limit(file.size());
        refused = platform::syncSettings();
    }
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(bytesOf(path()), file);
    EXPECT_EQ(QDir(root()).entryList({"Tarvik.ini*"}, QDir::Files), QStringList{"Tarvik.ini"});

    // Meanwhile a person edits the operator.
    write(path(), "; mine\n[Tarvik]\nHole\\Company=Acme\nHole\\Operator=Sam\n");
    EXPECT_EQ(platform::syncSettings(), "");
    EXPECT_EQ(bytesOf(path()),
              "; mine\n[Tarvik]\nHole\\Company=Ridge Drilling\nHole\\Operator=Sam\n");
    EXPECT_FALSE(platform::settingChangesOnFile("Tarvik", "Hole", "Company"));
}

// What holds the file's name and is no file is neither waited on nor written over: the store
// starts empty and says why, and a save says why it did not happen. Nor is a link to nothing or to
// a FIFO saved through.
TEST_F(SettingsFileTest, AnEntryThatIsNoFileIsNeitherWaitedOnNorReplaced) {
    const QString pipe = root() + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* what;
        std::function<bool()> make;
        const char* problem;  // how the read problem begins
    } const cases[] = {
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0; },
         "it is a FIFO"},
        {"a folder", [&] { return QDir().mkpath(path()); }, "it is a folder"},
        {"a link to nothing", [&] { return QFile::link(root() + "/nothing.ini", path()); },
         "it is a link to a file that is not there"},
        {"a link to a FIFO", [&] { return QFile::link(pipe, path()); }, "it is a link to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::EntryKind kind = (c.make(), platform::entryKind(path()));
        ASSERT_NE(kind, platform::EntryKind::File);
        reopen();
        EXPECT_TRUE(platform::settingsReadProblem().startsWith(c.problem))
            << platform::settingsReadProblem().toStdString();
        EXPECT_EQ(GetSetting("Tarvik", "Hole", "Company", "<missing>"), "<missing>");
        SaveSetting("Tarvik", "Hole", "Company", "Mine");
        EXPECT_FALSE(platform::syncSettings().isEmpty());
        EXPECT_EQ(platform::entryKind(path()), kind);
        EXPECT_FALSE(QFile::exists(root() + "/nothing.ini"));
        EXPECT_EQ(platform::entryKind(pipe), platform::EntryKind::Special);
        QFile::remove(path());
        QDir(path()).removeRecursively();
    }
}

// Settings kept with the user's own files elsewhere, behind a link at the file's name: read
// through the link, and saved to the file it leads to, replaced whole in that file's folder; the
// link stays as it is.
TEST_F(SettingsFileTest, ALinkToTheSettingsKeptElsewhereIsSavedThrough) {
    const QString elsewhere = root() + "/dotfiles/tarvik.ini";
    ASSERT_TRUE(QDir().mkpath(root() + "/dotfiles"));
    write(elsewhere, "; mine\n[Tarvik]\nHole\\Company=Linked\nHole\\Operator=Jo\n");
    ASSERT_TRUE(QFile::link(elsewhere, path()));
    reopen();
    EXPECT_EQ(platform::settingsReadProblem(), "");
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "Company", "<missing>"), "Linked");
    SaveSetting("Tarvik", "Hole", "Company", "Mine");
    EXPECT_EQ(platform::syncSettings(), "");
    EXPECT_EQ(platform::entryKind(path()), platform::EntryKind::Link);
    EXPECT_EQ(QFile::symLinkTarget(path()), elsewhere);
    EXPECT_EQ(bytesOf(elsewhere), "; mine\n[Tarvik]\nHole\\Company=Mine\nHole\\Operator=Jo\n");
    EXPECT_EQ(QDir(root() + "/dotfiles")
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{"tarvik.ini"});
    reopen();
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "Company", "<missing>"), "Mine");
}
