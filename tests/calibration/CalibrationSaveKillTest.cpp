// A calibration save killed outright (as a power cut or a crash would end it) leaves the history
// as it was before the save or as it is after it, byte for byte, never a group in part: the
// program saves a three-sensor group again and again and is killed at random moments.

#include <QCryptographicHash>
#include <QProcessEnvironment>

#include <random>

#include "equipment/CalibrationFile.h"
#include "equipment/PolyCalibration.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "support/BuildPaths.h"
#include "support/CalibrationSaveLoop.h"
#include "support/KilledLoop.h"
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
                EXPECT_TRUE(
                    savecalibrationhistorydata(testing_support::saveLoopSensors(), "g/cc", bench));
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
        int saved = 0;
        testing_support::runLoopAndKill(testing_support::calibrationSaveLoopProgram(), {}, env,
                                        "saved", moment(random), saved);
        if (HasFatalFailure()) return;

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
