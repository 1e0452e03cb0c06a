// A calibration save killed outright (as a power cut or a crash would end it) leaves the history
// as it was before the save or as it is after it, byte for byte, never a group in part: the
// program saves a three-sensor group again and again and is killed at random moments.

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <random>

#include "equipment/CalibrationFile.h"
#include "equipment/PolyCalibration.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "support/BuildPaths.h"
#include "support/CalibrationSaveLoop.h"
#include "support/TarvikTest.h"

namespace {

class CalibrationSaveKillTest : public TarvikTest {
  protected:
    static constexpr int HistoryRecords = 1000;

    // The file's fingerprint after n saves of the loop, made here with the same saves.
    QByteArray expectedAfter(int n) {
        while (int(fingerprints_.size()) <= n) {
            if (!fingerprints_.empty()) {
                CalibrationWorkbench bench = testing_support::saveLoopBench();
                EXPECT_TRUE(savecalibrationhistorydata(testing_support::saveLoopSensors(), "g/cc",
                                                       bench));
            }
            fingerprints_.push_back(fingerprint(calibrationFilePath()));
        }
        return fingerprints_[size_t(n)];
    }
    static QByteArray fingerprint(const QString& path) {
        return QCryptographicHash::hash(platform::readWholeFile(path), QCryptographicHash::Sha256);
    }

  private:
    std::vector<QByteArray> fingerprints_;
};

TEST_F(CalibrationSaveKillTest, AKilledSaveLeavesTheOldHistoryOrTheNewOneWhole) {
    clock().setNow(testing_support::saveLoopStart());
    testing_support::prepareSaveLoop(HistoryRecords);
    const QByteArray start = platform::readWholeFile(calibrationFilePath());
    expectedAfter(0);

    // The program works in a data root of its own.
    const QString killRoot = root() + "/killed";
    const QString killedFile = killRoot + "/Program/Corvan-Calibrations.dat";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVIK_ROOT", killRoot);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 150);  // ms after the loop is ready
    int midSave = 0;
    for (int kill = 1; kill <= 50; ++kill) {
        QDir(killRoot).removeRecursively();
        QDir().mkpath(killRoot + "/Program");
        {
            QFile f(killedFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(start), start.size());
        }
        QProcess loop;
        loop.setProgram(testing_support::calibrationSaveLoopProgram());
        loop.setProcessEnvironment(env);
        loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        loop.start();
        ASSERT_TRUE(loop.waitForStarted(10000));

        QByteArray pending;
        bool ready = false;
        int saved = 0;
        auto readLines = [&] {
            pending += loop.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromLocal8Bit(pending.left(nl));
                pending.remove(0, nl + 1);
                if (line == "ready") ready = true;
                if (line.startsWith("saved ")) saved = std::max(saved, line.mid(6).toInt());
                if (line.startsWith("failed ") || line.startsWith("message "))
                    ADD_FAILURE() << line.toStdString();
            }
        };
        QElapsedTimer waited;
        waited.start();
        while (!ready && loop.state() == QProcess::Running && waited.elapsed() < 60000) {
            loop.waitForReadyRead(100);
            readLines();
        }
        ASSERT_TRUE(ready) << "the loop did not start";
        QElapsedTimer after;
        after.start();
        const int wait = moment(random);
        while (after.elapsed() < wait) loop.waitForReadyRead(std::max(1, int(wait - after.elapsed())));
        ASSERT_EQ(::kill(pid_t(loop.processId()), SIGKILL), 0);
        ASSERT_TRUE(loop.waitForFinished(10000));
        readLines();

        // The last save told of, or the one after it if the kill came between its end and its
        // line: nothing else.
        const QByteArray now = fingerprint(killedFile);
        const bool told = now == expectedAfter(saved);
        const bool next = now == expectedAfter(saved + 1);
        EXPECT_TRUE(told || next) << "kill " << kill << " after save " << saved;
        if (told) ++midSave;

        // And it reads: each sensor of the group has one calibration in force.
        platform::BinaryFile file(killedFile, platform::BinaryFile::ReadOnly);
        const std::vector<CalibrationRecord> records = readCalibrationRecords(file);
        EXPECT_EQ(file.length(), 128 + 600 * qint64(records.size()));
        for (const QString& sensor : testing_support::saveLoopSensors()) {
            int inForce = 0;
            for (const auto& r : records)
                inForce += r.SerialNumber.trimmed() == "D-77" && r.SensorName.trimmed() == sensor &&
                           r.LatestFlag == -1;
            EXPECT_EQ(inForce, 1) << sensor.toStdString() << ", kill " << kill;
        }
    }
    // Most kills land in a save, not between one and its line.
    EXPECT_GT(midSave, 25);
    std::printf("%d of 50 kills came in a save\n", midSave);
}

}  // namespace
