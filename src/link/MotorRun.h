#pragma once
// The pieces of a motor run (the caliper tool's arm, the fluid sampler's striker) that do not
// talk to the box: the commands that start each movement, the caliper's power band for the cable
// on the winch, and the per-second bar graph of the tool current the operator watches.

#include <QString>
#include <QStringList>

#include <array>

#include "state/LinkState.h"

namespace platform {
class PictureBox;
}

// The movements, as the windows name them: "OPEN", "CLOSE" (caliper arm), "RESET" (striker),
// "TAKESAMPLE" (sample chamber).
enum class MotorAction { Open, Close, Reset, TakeSample };
QString motorActionText(MotorAction action);

// The band of the caliper's power command for a cable of this length (whole metres): up to 500
// m band 1, to 1000 m band 2, to 1500 m band 3, longer band 4.
int caliperPowerBand(qint32 cableLength);

// The commands that start a movement, in order. The caliper takes every box other than a Vek4
// as a Vek2Plus; `toolPower` is the caliper's power command for its band on a Vek4. The sampler
// knows the two models and sends only the stream commands to any other box.
QStringList caliperCommands(MotorAction action, VekBoxModel vekModel, const QString& toolPower);
QStringList samplerCommands(MotorAction action, VekBoxModel vekModel);

// "Graph of tool current  12 secs ".
QString motorGraphCaption(int seconds);

// The bar graph of the tool current, one bar a second for the first 200 seconds; later seconds
// keep changing the last bar. Bars start 4 pixels wide and narrow by one, down to 1, whenever
// they would pass the right edge.
class MotorCurrentGraph {
  public:
    static constexpr int MaxBars = 200;

    // A new run: the picture cleared, its inner size taken, bars 4 wide.
    void start(platform::PictureBox& graph);
    // The current (mA) of second t (t at least 1), the graph drawn again whole against the range
    // `maximum` (mA). `width` is the picture's inner width now (the run may read it anew).
    void addSecond(platform::PictureBox& graph, int t, double current, double maximum, int width);

    int barWidth() const { return barWidth_; }
    int startWidth() const { return W_; }
    int bars() const { return bars_; }
    int bar(int i) const { return history_[size_t(i)]; }

  private:
    std::array<int, MaxBars + 1> history_{};  // [k]: whole mA of second k
    int bars_ = 0;
    int barWidth_ = 4;
    int H_ = 0;
    int W_ = 0;
};

// ---- the run itself

// The window a motor run shows itself on (the caliper window or the fluid sampler's).
class MotorRunView {
  public:
    virtual ~MotorRunView() = default;
    virtual void showStatus(const QString& text) = 0;  // `lbstatus`
    // `imgstatus` shows frame n of the arm (1 closed, 2 between, 3 open) or of the striker (1-5).
    virtual void showPicture(int frame) = 0;
    virtual void showCaption(const QString& text) = 0;  // `lbtime`, in black
    virtual platform::PictureBox& currentGraph() = 0;
    virtual double maximumCurrent() = 0;  // the chosen entry of `list_current`, mA
    // The stream runs: the window's stop button is live.
    virtual void streamStarted() = 0;
    // The operator asked the run to end before its stream began (the window is closing).
    virtual bool endAsked() const { return false; }
    // The tool is powered down and the outcome shown; `confirmed` is false when the run ended by
    // itself (the box failed, went silent or reported trouble) rather than by the operator.
    virtual void runEnded(MotorAction action, bool confirmed) = 0;
};

// How long a run waits for a scan before it takes the box as gone.
constexpr int MotorRunSilenceMs = 2000;

// Why a run ended without the operator: the box failed or went quiet (an overflow, nothing more
// from it), it broke off a scan and went on sending, or its scans carried a status other than its
// idle one.
enum class MotorRunFailure { NoAnswer, BrokenScan, Status };

// The text `lbstatus` shows when a run ended without the operator: the movement may not have
// happened. A status the box sent is named with what its error bits mean.
QString motorNotConfirmedText(MotorAction action,
                              MotorRunFailure failure = MotorRunFailure::NoAnswer, int status = 0);

// One motor run: powers the tool for the movement, streams scans and shows the tool current on
// the graph until the operator clears `LoggingActive`, or the box fails (a frame broken off or
// left part-way, overflow, a frame too long, a status other than idle, nothing from the box for
// `MotorRunSilenceMs`). Then powers the tool down and shows the outcome. The caliper sets
// `CaliperOpen`/`CaliperClosed` only when the operator ended the run.
void Vek_Monitor_Caliper(MotorAction action, MotorRunView& view);
void Vek_Monitor_WaterSampler(MotorAction action, MotorRunView& view);
