#include "link/MotorRun.h"

#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"

QString motorActionText(MotorAction action) {
    switch (action) {
    case MotorAction::Open: return "OPEN";
    case MotorAction::Close: return "CLOSE";
    case MotorAction::Reset: return "RESET";
    case MotorAction::TakeSample: return "TAKESAMPLE";
    }
    return QString();
}

int caliperPowerBand(qint32 cableLength) {
    if (cableLength <= 500) return 1;
    if (cableLength <= 1000) return 2;
    if (cableLength <= 1500) return 3;
    return 4;
}

namespace {

// Opening the arm and taking a sample drive the motor one way, closing and resetting the other:
// the "Vek2Plus" carries the direction in the sign of its power command, the "Vek4" in "ER0" and
// "ER1".
bool forwards(MotorAction action) {
    return action == MotorAction::Open || action == MotorAction::TakeSample;
}

}  // namespace

QStringList caliperCommands(MotorAction action, const QString& vekModel, const QString& toolPower) {
    if (vekModel == "Vek4")
        return {"TT50", forwards(action) ? "ER0" : "ER1", toolPower.trimmed(), "IA1", "V"};
    return {"TT50", forwards(action) ? "P1+A,A40" : "P1-A,A40", "IA1", "V"};
}

QStringList samplerCommands(MotorAction action, const QString& vekModel) {
    if (vekModel == "Vek4") return {"TT50", forwards(action) ? "ER0" : "ER1", "PA50", "IA1", "V"};
    if (vekModel == "Vek2Plus")
        return {"TT50", forwards(action) ? "P1+A,A40" : "P1-A,A40", "IA1", "V"};
    return {"TT50", "IA1", "V"};
}

QString motorGraphCaption(int seconds) {
    return "Graph of tool current  " + Format(seconds, "##0") + " secs ";
}

void MotorCurrentGraph::start(platform::PictureBox& graph) {
    graph.Cls();
    H_ = int(graph.ScaleHeight());
    W_ = int(graph.ScaleWidth());
    barWidth_ = 4;
    bars_ = 0;
    history_.fill(0);
}

void MotorCurrentGraph::addSecond(platform::PictureBox& graph, int t, double current,
                                  double maximum, int width) {
    if (t < 1) return;
    const int k = std::min(t, MaxBars);
    history_[size_t(k)] = int(roundHalfEven(current));
    bars_ = std::max(bars_, k);
    if (width - 4 < barWidth_ * k && barWidth_ > 1) {
        graph.Cls();
        --barWidth_;
    }
    const platform::COLORREF bar = platform::RGB(255, 0, 255);
    const platform::COLORREF grey = platform::RGB(128, 128, 128);
    const double H = H_;
    for (int i = 1; i <= k; ++i) {
        const double x = (i - 1) * barWidth_ + 1;
        const double top = maximum > 0 ? H - H * history_[size_t(i)] / maximum - 3 : H - 3;
        graph.Box(x, H - 3, i * barWidth_ + 1, top, bar, true);
        if (i == 1 || i % 10 == 0) graph.Line(x, H - 2, x, 1, grey);
    }
    for (int j = 1; j <= 5; ++j) {
        const double y = (j - 1) * 0.25 * (H - 3) + 1;
        graph.Line(1, y, W_ - 1, y, grey);
    }
}
