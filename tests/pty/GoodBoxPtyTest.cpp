// A good box's every frame on file, against the main logging run on a real pseudo-terminal in real
// time, where its frames' own bytes read as frames of another channel count: a gamma tool going
// down (and up) through 7.68 m at 4 m/min, a scan every 2 cm (0e 00 0c 00 0b b8 ...: the depth's
// middle byte begins a frame of no channels whose depth, the time step, lies 18 cm off), and a
// two-channel tool on a Vek2Plus through 23.04 m (0b 00 09 00 09 ..: a one-channel frame). Every
// frame the box sent from the fourth on is on file at its depth, and the run ends at Stop with
// nothing told broken off.
//
// A campaign of Stops at random moments on such a box, each run stopped as frames come and none
// told broken off, runs when TARVIK_VEKSIM_STOPS names how many runs (some 20 s each).

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "OperatorHand.h"
#include "core/AppState.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRunSupport.h"
#include "support/VekSimProcess.h"

namespace {

struct GoodRun {
    const char* what;
    const char* tool;
    QStringList options;  // vek-sim's, beside the tool and --frames
    VekBoxModel model;
    LogDirection direction;
    double passMetres;            // the winch is stopped once the run has passed this depth
    const char* speed = nullptr;  // the winch set going once the stream has begun (m/min)
    // From this depth on for 2.56 m on a Vek4 (25.6 m on a Vek2Plus), every frame's depth's
    // middle byte is the length byte of a frame of another channel count.
    double metres = 0;
};

class GoodBoxPtyTest : public AcquireRunWorld {
  protected:
    void SetUp() override {
        AcquireRunWorld::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
    }

    // The frames the box sent from the fourth on (the first three start the run), in metres.
    static std::vector<double> sentFromTheFourth(testing_support::VekSimProcess& sim,
                                                 VekBoxModel model) {
        std::vector<double> out;
        const double metresPerCount = model == VekBoxModel::Vek4 ? 0.0025 : 0.01;
        for (const veksim::SentDataFrame& f : sim.dataFrames(1000))
            if (f.number >= 4) out.push_back(f.depthCount * metresPerCount);
        return out;
    }

    // Starts vek-sim playing `r`, the run's world for it, and finds the box (none: it failed).
    std::unique_ptr<testing_support::VekSimProcess> prepareFor(const GoodRun& r) {
        prepare();
        appState().VekComms = 1;
        testing_support::useShippedTool(r.tool);
        equipmentState().LogDirection = r.direction;
        for (const QString& f : QDir(projectFolder()).entryList({"*.trv"}, QDir::Files))
            QFile::remove(projectFolder() + "/" + f);
        QStringList options{"--tool", r.tool, "--frames"};
        auto sim = std::make_unique<testing_support::VekSimProcess>(1, options + r.options);
        if (!sim->running()) {
            ADD_FAILURE() << "vek-sim did not start";
            return nullptr;
        }
        Vek_Locate();
        if (linkState().VekModel != r.model) {
            ADD_FAILURE() << "no box of the run's model found";
            return nullptr;
        }
        return sim;
    }

    // The run's file: the one run file in the project.
    QString theRunFile() const {
        const QStringList files = QDir(projectFolder()).entryList({"*.trv"}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(", ").toStdString();
        return files.isEmpty() ? QString() : projectFolder() + "/" + files.front();
    }

    static bool passed(const GoodRun& r) {
        const double depth = linkState().CurrentDepth;
        return r.direction == LogDirection::Down ? depth > r.passMetres : depth < r.passMetres;
    }

    // What the run told of a frame broken off, or of bytes that are no scan.
    QStringList toldBroken() const {
        return loggedTexts().filter("broken off") + loggedTexts().filter("not a scan");
    }
};

TEST_F(GoodBoxPtyTest, EveryFrameOfAGoodBoxIsOnFileWhereItsBytesReadAsAnotherFrame) {
    const GoodRun runs[] = {
        {"K101 down through 7.68 m at 4 m/min, 9600 baud",
         "K101",
         {"--depth", "7.0"},
         VekBoxModel::Vek4,
         LogDirection::Down,
         7.8,
         "4",
         7.68},
        {"K101 down through 7.68 m at 4 m/min, 115200 baud",
         "K101",
         {"--depth", "7.0", "--baud", "115200"},
         VekBoxModel::Vek4,
         LogDirection::Down,
         7.8,
         "4",
         7.68},
        {"K101 up through 7.68 m at 4 m/min",
         "K101",
         {"--depth", "8.3"},
         VekBoxModel::Vek4,
         LogDirection::Up,
         7.55,
         "-4",
         7.68},
        {"K120 on a Vek2Plus down through 23.04 m at 5.2 m/min",
         "K120",
         {"--model", "Vek2Plus", "--depth", "22.5"},
         VekBoxModel::Vek2Plus,
         LogDirection::Down,
         23.2,
         "5.2",
         23.04},
    };
    for (const GoodRun& r : runs) {
        SCOPED_TRACE(r.what);
        const auto sim = prepareFor(r);
        ASSERT_TRUE(sim);
        depthSampling(2.0f);
        // The winch goes once the box's stream has begun (V), so that its frames lie 2 cm apart
        // from the depth it stood at, one at the depth named, however long the run took to begin;
        // past it, the winch stops, and the box, silent while it stands, leaves
        // its last frame to Stop.
        bool winchGoing = false;
        bool winchStopped = false;
        runWithOperatorHand([this] { start(); },
                            [&] {
                                if (!winchGoing) {
                                    if (!sim->commands(0).contains("V")) return;
                                    ASSERT_TRUE(sim->moveWinch(r.speed));
                                    winchGoing = true;
                                    return;
                                }
                                if (!winchStopped) {
                                    if (acquireRunState().RunScans > 0 && passed(r)) {
                                        ASSERT_TRUE(sim->moveWinch("stop"));
                                        winchStopped = true;
                                    }
                                    return;
                                }
                                if (screen.stopEnabled) runState().LoggingActive = false;
                            });
        EXPECT_TRUE(acquireRunState().EndCause.isEmpty())
            << acquireRunState().EndCause.toStdString();
        EXPECT_TRUE(toldBroken().isEmpty()) << toldBroken().join("\n").toStdString();
        const std::vector<double> sent = sentFromTheFourth(*sim, r.model);
        const std::vector<double> depths = fileDepths(theRunFile());
        EXPECT_EQ(depths.size(), sent.size()) << "frames lost";
        for (size_t i = 0; i < std::min(depths.size(), sent.size()); ++i)
            ASSERT_NEAR(depths[i], sent[i], 0.0006) << "scan " << i + 1 << " on file";
        const double stretch = r.model == VekBoxModel::Vek4 ? 2.56 : 25.6;
        const auto inside = [&](double d) {
            return d > r.metres - 0.0006 && d < r.metres + stretch;
        };
        EXPECT_GE(std::count_if(depths.begin(), depths.end(), inside), 3)
            << "too few scans on file from " << r.metres << " m";
        EXPECT_TRUE(std::any_of(depths.begin(), depths.end(),
                                [&](double d) { return std::abs(d - r.metres) < 0.0006; }))
            << "no scan at " << r.metres << " m on file";
        std::printf("%s: %zu frames sent from the 4th, %zu scans on file, %.2f m to %.2f m\n",
                    r.what, sent.size(), depths.size(), depths.empty() ? 0.0 : depths.front(),
                    depths.empty() ? 0.0 : depths.back());
        ComClose(1);
        if (HasFatalFailure()) return;
    }
}

// Stops at random moments: time runs of a tool standing at 7.68 m with a time step of 0.31 s
// (its frames' depth middle byte and time step read as a frame of no channels), depth runs
// through it, and a Vek2Plus through 23.04 m. However the last frame stands when Stop comes, no
// frame is told broken off and the frames on file are those the box sent, in order.
TEST_F(GoodBoxPtyTest, StoppedAtAnyMomentAGoodBoxIsNeverToldBrokenOff) {
    const int runsWanted = qEnvironmentVariableIntValue("TARVIK_VEKSIM_STOPS");
    if (runsWanted <= 0) GTEST_SKIP() << "set TARVIK_VEKSIM_STOPS to the number of runs";
    const GoodRun kinds[] = {
        {"K101 standing at 7.68 m, a time run every 0.31 s",
         "K101",
         {"--depth", "7.68"},
         VekBoxModel::Vek4,
         LogDirection::Down,
         0},
        {"K101 down through 7.68 m at 4 m/min",
         "K101",
         {"--depth", "7.5", "--speed", "4"},
         VekBoxModel::Vek4,
         LogDirection::Down,
         0},
        {"K120 on a Vek2Plus down through 23.04 m at 5.2 m/min",
         "K120",
         {"--model", "Vek2Plus", "--depth", "22.9", "--speed", "5.2"},
         VekBoxModel::Vek2Plus,
         LogDirection::Down,
         0},
    };
    std::mt19937 rng(20260);
    int stopped = 0;
    int framesOnFile = 0;
    for (int run = 0; run < runsWanted; ++run) {
        const GoodRun& r = kinds[size_t(run) % std::size(kinds)];
        SCOPED_TRACE(testing::Message() << "run " << run + 1 << ": " << r.what);
        const auto sim = prepareFor(r);
        ASSERT_TRUE(sim);
        if (run % std::size(kinds) == 0) {  // the standing tool's time run
            timeSampling(0.31f);
        } else {
            depthSampling(2.0f);
        }
        // Stop a random while after the run's first scan came: within some 4 s, any moment
        // between two frames or inside one. Stop is offered while the winch stands: in a depth
        // run the winch is stopped at that moment, and Stop pressed as soon as it is offered.
        const int afterMs = std::uniform_int_distribution<int>(500, 4500)(rng);
        const bool depthRun = run % std::size(kinds) != 0;
        bool winchStopped = false;
        QElapsedTimer sinceFirst;
        runWithOperatorHand([this] { start(); },
                            [&] {
                                if (!sinceFirst.isValid()) {
                                    if (acquireRunState().RunScans > 0) sinceFirst.start();
                                    return;
                                }
                                if (sinceFirst.elapsed() < afterMs) return;
                                if (depthRun && !winchStopped) {
                                    ASSERT_TRUE(sim->moveWinch("stop"));
                                    winchStopped = true;
                                }
                                if (screen.stopEnabled) runState().LoggingActive = false;
                            });
        EXPECT_TRUE(acquireRunState().EndCause.isEmpty())
            << acquireRunState().EndCause.toStdString();
        EXPECT_TRUE(toldBroken().isEmpty()) << toldBroken().join("\n").toStdString();
        // What Stop left unkept is part of a frame, never a whole one.
        const int frameBytes = r.model == VekBoxModel::Vek4 ? 15 : 12;
        for (const QString& line : loggedTexts().filter(" bytes not kept"))
            EXPECT_LT(line.section(" : ", 1).section(' ', 0, 0).toInt(), frameBytes)
                << line.toStdString();
        const std::vector<double> sent = sentFromTheFourth(*sim, r.model);
        const std::vector<double> depths = fileDepths(theRunFile());
        ASSERT_LE(depths.size(), sent.size());
        for (size_t i = 0; i < depths.size(); ++i)
            ASSERT_NEAR(depths[i], sent[i], 0.0006) << "scan " << i + 1 << " on file";
        ++stopped;
        framesOnFile += int(depths.size());
        std::printf(
            "run %d, %s: Stop %d ms after the first scan, %zu scans on file, %zu frames "
            "sent from the 4th\n",
            run + 1, r.what, afterMs, depths.size(), sent.size());
        ComClose(1);
        if (HasFatalFailure()) return;
    }
    std::printf("%d runs stopped, %d scans on file, none told broken off\n", stopped, framesOnFile);
}

}  // namespace
