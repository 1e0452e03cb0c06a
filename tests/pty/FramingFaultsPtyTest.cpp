// Every framing fault vek-sim can play, against the main logging run on a real pseudo-terminal in
// real time, at 9600 and 115200 baud: every scan on file is a frame the box sent whole, at its
// depth and in order, none sent whole before the first faulty frame is lost, and the run's end
// names the fault. The sweep takes some ten minutes, so it runs only when TARVIK_VEKSIM_FAULTS is
// set (1: every case; a word: the cases whose name holds it); run it on a quiet machine and under
// load (stress-ng --cpu 8) when the framing changes.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

#include "OperatorHand.h"
#include "core/AppState.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRunSupport.h"
#include "support/VekSimProcess.h"

namespace {

constexpr int FaultFrom = 20;  // the first faulty frame; the run keeps frames 4 on

struct FaultCase {
    QString name;
    QStringList fault;  // vek-sim's --fault options
    int from;           // --fault-from
    QString cause;      // the end's cause ("" stopped), its start
    // The faulty frames are whole (split ones): the run keeps them all until Stop.
    bool whole = false;
    // The first faulty frame is whole (bytes that are no frame behind it, a changed status): the
    // run may keep it.
    bool firstMayBeKept = false;
};

const QString cut = "the box broke off a scan part-way (the next scan began inside it)";
const QString notAScan = "the box sent bytes that are not a scan after a scan of 14 bytes";

std::vector<FaultCase> faultCases(int baud) {
    std::vector<FaultCase> out;
    for (int tail = 1; tail <= 12; ++tail)
        out.push_back({QString("missing-tail=%1 at %2").arg(tail).arg(baud),
                       {QString("missing-tail=%1").arg(tail)},
                       FaultFrom,
                       cut});
    if (baud != 9600) return out;
    out.push_back({"split", {"split"}, FaultFrom, "", true});
    out.push_back({"extra-start", {"extra-start"}, FaultFrom, notAScan, false, true});
    out.push_back({"extra-wait", {"extra-wait"}, FaultFrom, notAScan, false, true});
    out.push_back(
        {"empty-frames", {"empty-frames"}, FaultFrom, "the box sent a scan that could not be"});
    out.push_back({"wrong-channels",
                   {"wrong-channels"},
                   FaultFrom,
                   "the box sent scans of another channel count than the tool's"});
    out.push_back(
        {"status from the start", {"status=193"}, 1, "the box's status changed", false, true});
    out.push_back(
        {"status later", {"status=193"}, FaultFrom, "the box's status changed", false, true});
    out.push_back({"stream-stops", {"stream-stops"}, FaultFrom, ""});
    return out;
}

class FramingFaultsPtyTest : public AcquireRunWorld, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        AcquireRunWorld::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
        appState().VekComms = 1;
        testing_support::useShippedTool("K101");
    }
};

TEST_P(FramingFaultsPtyTest, EveryScanOnFileIsAFrameTheBoxSentWholeAndTheEndNamesTheFault) {
    const QByteArray only = qgetenv("TARVIK_VEKSIM_FAULTS");
    if (only.isEmpty()) GTEST_SKIP() << "set TARVIK_VEKSIM_FAULTS to run the sweep";
    const int baud = GetParam();
    for (const FaultCase& c : faultCases(baud)) {
        if (only != "1" && !c.name.contains(QString::fromLocal8Bit(only))) continue;
        SCOPED_TRACE(c.name.toStdString());
        // A fresh world, the case before's runs gone.
        prepare();
        appState().VekComms = 1;
        testing_support::useShippedTool("K101");
        for (const QString& f : QDir(projectFolder()).entryList({"*.trv"}, QDir::Files))
            QFile::remove(projectFolder() + "/" + f);
        QStringList options{"--tool",  "K101",     "--depth",      "20",
                            "--speed", "6",        "--baud",       QString::number(baud),
                            "--quiet", "--frames", "--fault-from", QString::number(c.from)};
        for (const QString& f : c.fault) options << "--fault" << f;
        testing_support::VekSimProcess sim(1, options);
        ASSERT_TRUE(sim.running());
        Vek_Locate();
        ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
        timeSampling(0.2f);
        msgbox.answerAllWith(vbOK);
        // Stop some ninety frames on, should the run not end by itself (the run's start takes
        // some 12 s on a quiet machine).
        QElapsedTimer sinceStart;
        sinceStart.start();
        bool stopPressed = false;
        runWithOperatorHand([this] { start(); },
                            [&] {
                                if (sinceStart.elapsed() > 30000 && !stopPressed) {
                                    stopPressed = true;
                                    runState().LoggingActive = false;
                                }
                            });
        msgbox.answerAllWith(0);
        // Stopped: no cause (a null text starts with no empty one, so each way is checked).
        if (c.cause.isEmpty()) {
            EXPECT_TRUE(acquireRunState().EndCause.isEmpty())
                << acquireRunState().EndCause.toStdString();
        } else {
            EXPECT_TRUE(acquireRunState().EndCause.startsWith(c.cause))
                << acquireRunState().EndCause.toStdString();
            // A fault the frames show ends the run as the frames come, not once Stop is pressed.
            EXPECT_FALSE(stopPressed) << "the run ended only at Stop";
        }

        // The frames the box sent from the fourth on, in order, each at its depth; those on file
        // are the first of them, each whole.
        const std::vector<veksim::SentDataFrame> frames = sim.dataFrames(1000);
        std::vector<double> sent;
        for (const veksim::SentDataFrame& f : frames)
            if (f.number >= 4) sent.push_back(f.depthCount * 0.0025);
        // A run the box ended before its first scan leaves no run file.
        const std::vector<double> depths =
            QFileInfo::exists(runFile(1)) ? fileDepths(runFile(1)) : std::vector<double>{};
        ASSERT_LE(depths.size(), sent.size());
        for (size_t i = 0; i < depths.size(); ++i)
            ASSERT_NEAR(depths[i], sent[i], 0.0006) << "scan " << i + 1 << " on file";
        // Every frame sent whole before the first faulty one is on file.
        const size_t wholeBefore = size_t(std::max(c.from - 4, 0));
        if (c.whole) {
            EXPECT_GE(depths.size(), wholeBefore + 20) << "whole frames lost";
        } else {
            EXPECT_GE(depths.size(), wholeBefore) << "whole frames lost";
            EXPECT_LE(depths.size(), wholeBefore + (c.firstMayBeKept ? 1 : 0))
                << "a faulty frame on file";
        }
        // What the case came to, for the record of a sweep.
        std::printf("%-24s %zu scans on file, %zu frames sent from the 4th, %.1f s%s: %s\n",
                    qPrintable(c.name), depths.size(), sent.size(), sinceStart.elapsed() / 1000.0,
                    stopPressed ? ", Stop pressed" : "",
                    acquireRunState().EndCause.isEmpty() ? "stopped"
                                                         : qPrintable(acquireRunState().EndCause));
        const QStringList log = loggedTexts();
        if (!c.cause.startsWith("the box's status")) {
            EXPECT_TRUE(log.filter("Vek status changed").isEmpty());
        }
        EXPECT_TRUE(log.filter("Tool current was").isEmpty());
        ComClose(1);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Baud, FramingFaultsPtyTest, ::testing::Values(9600, 115200));

}  // namespace
