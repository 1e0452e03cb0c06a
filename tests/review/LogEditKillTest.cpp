// A log edit killed outright (as a power cut or a crash would end it) leaves the run file as it
// was before the edit or as it is after it, byte for byte, under its old name or its new one -
// during a rename both, each whole - and the file still opens: the program saves values, shifts
// depths and renames the hole again and again and is killed at random moments.

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcessEnvironment>

#include <random>

#include "ReviewFixture.h"
#include "datafiles/RunFileReader.h"
#include "review/FileDetails.h"
#include "support/BuildPaths.h"
#include "support/KilledLoop.h"
#include "support/LogEditLoop.h"

namespace {

class LogEditKillTest : public ReviewTest {
  protected:
    struct State {
        QString name;
        QByteArray hash;
    };
    // The file after n edits of the loop, made here with the same edits.
    State expectedAfter(int n) {
        while (int(states_.size()) <= n) {
            if (!states_.empty()) {
                msgbox.answerAllWith(vbOK);
                EXPECT_TRUE(testing_support::logEditStep(int(states_.size())));
            }
            const QString path = logEditorState().File.path;
            states_.push_back({QFileInfo(path).fileName(), hash(fileBytes(path))});
        }
        return states_[size_t(n)];
    }
    static QByteArray hash(const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }

  private:
    std::vector<State> states_;
};

TEST_F(LogEditKillTest, AKilledEditLeavesTheOldFileOrTheNewOneWhole) {
    clock().setNow(testing_support::logEditLoopStart());
    giveTool("K305", 3);
    std::vector<float> depths;
    for (int i = 0; i < 3000; ++i) depths.push_back(10.0f + 0.05f * float(i));
    const QString start = recordRun("BH-7_K305_01.trv", depths);
    const QByteArray startBytes = fileBytes(start);
    // The expected files are made in a folder of their own.
    const QString expectedFile = root() + "/expected/BH-7_K305_01.trv";
    QDir().mkpath(root() + "/expected");
    writeBytes(expectedFile, startBytes);
    fileManagerState().EditFileName = expectedFile;
    ASSERT_TRUE(loadFileForEditing(expectedFile));
    expectedAfter(0);

    const QString killRoot = root() + "/killed";
    const QString killFolder = killRoot + "/work";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVIK_ROOT", killRoot);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 300);  // ms after the loop is ready
    int midRename = 0;
    for (int kill = 1; kill <= 50; ++kill) {
        QDir(killRoot).removeRecursively();
        QDir().mkpath(killFolder);
        writeBytes(killFolder + "/BH-7_K305_01.trv", startBytes);
        int edited = 0;
        testing_support::runLoopAndKill(testing_support::logEditLoopProgram(),
                                        {killFolder + "/BH-7_K305_01.trv"}, env, "edited",
                                        moment(random), edited);
        if (HasFatalFailure()) return;

        // The run files left: the last edit told of, or the one after it if the kill came between
        // its end and its line; during a rename, the old file and the new one, each whole.
        const State told = expectedAfter(edited);
        const State next = expectedAfter(edited + 1);
        std::map<QString, QByteArray> files;
        QDirIterator it(killFolder, {"*.trv"}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QFileInfo(path).fileName()] = hash(fileBytes(path));
        }
        const bool isTold =
            files.size() == 1 && files.count(told.name) && files[told.name] == told.hash;
        const bool isNext =
            files.size() == 1 && files.count(next.name) && files[next.name] == next.hash;
        const bool isBoth = files.size() == 2 && told.name != next.name && files.count(told.name) &&
                            files.count(next.name) && files[told.name] == told.hash &&
                            files[next.name] == next.hash;
        EXPECT_TRUE(isTold || isNext || isBoth) << "kill " << kill << " after edit " << edited;
        if (isBoth) ++midRename;

        // And it opens.
        for (const auto& [name, digest] : files) {
            qint32 a = 0, b = 0;
            EXPECT_TRUE(Tarvikfileopen(killFolder + "/" + name, 1, a, b)) << name.toStdString();
            EXPECT_EQ(a, 3000);
        }
    }
    std::printf("%d of 50 kills came in a rename\n", midRename);
}

}  // namespace
