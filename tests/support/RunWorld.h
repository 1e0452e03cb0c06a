#pragma once
// What a logging run needs round it when a test or a program of the tests plays one: the project
// and hole to record into, the winch, and a main screen with nothing to show.

#include <QDir>

#include <deque>
#include <functional>
#include <memory>

#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "equipment/EquipmentState.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRun.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace testing_support {

// Recording into the project "Kestrel" under the data root (the hole is the setup window's
// "ABC-001"), a driller's depth of 500, the portable 250 m winch. The project folder starts empty.
inline void prepareLoggingRun(const QString& dataRoot) {
    AppState& app = appState();
    app.ProjectRoot = platform::projectsRoot(dataRoot);
    app.Current_project = "Kestrel";
    QDir(projectFolder()).removeRecursively();
    QDir().mkpath(projectFolder());
    displayState().DrillerDepthValue = 500;
    runState().RecordData = true;
    EquipmentState& eq = equipmentState();
    eq.CurrentWinchRec.Description = "Minilog 250 m portable winch";
    eq.CurrentWinchRec.DepthFactor = 1.0;
    eq.CurrentWinchRec.CableLength = 250;
}

// A line whose received bytes are laid down by hand; `whenEmpty`, when given, may lay down more
// each time the line is asked what is waiting and finds nothing.
class HandLine : public platform::SerialBackend {
  public:
    explicit HandLine(std::deque<int>& bytes, std::function<void()> whenEmpty = {})
        : bytes_(bytes), whenEmpty_(std::move(whenEmpty)) {}
    bool open(int) override { return true; }
    void close() override {}
    bool write(const QByteArray&) override { return true; }
    int bytesWaiting() override {
        if (bytes_.empty() && whenEmpty_) whenEmpty_();
        return int(bytes_.size());
    }
    int readByte() override {
        if (bytes_.empty()) return -1;
        const int b = bytes_.front();
        bytes_.pop_front();
        return b;
    }
    void flush() override { bytes_.clear(); }
    int cts() override { return 1; }
    bool setFlowOff() override { return true; }

  private:
    std::deque<int>& bytes_;
    std::function<void()> whenEmpty_;
};

// A Vek4 found on COM1 whose line is `line`, laid down by hand: its idle status 0x91, a quarter
// centimetre a count, a winch that counts true. Whether the port opened; the test closes it.
inline bool handLineVek4(std::deque<int>& line) {
    platform::setSerialBackendFactory(
        [&line](int, const QString&) { return std::make_unique<HandLine>(line); });
    if (ComOpen("COM", 1, 9600, 8, 1, 1, 8192, 8192) != 1) return false;
    LinkState& link = linkState();
    link.VekPort = 1;
    link.VekModel = VekBoxModel::Vek4;
    link.VekExpectedStatus = 0x91;
    link.VekLastStatus = 0x91;
    link.DepthCountScale = 0.25;
    equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    return true;
}

// The main screen of a run with nothing to show: every window the run opens answers at once as
// the operator's plain choice (a new run, carry on).
class QuietAcquireScreen : public AcquireScreen {
  public:
    void setStartEnabled(bool) override {}
    void setStopEnabled(bool) override {}
    void resetBullseyeBoxes() override {}
    void prepareBarTool(const QString&, const QString&, const QString&) override {}
    void setBarToolEnabled(const QString&, bool) override {}
    void hideBarTool(const QString&) override {}
    void activateBands() override {}
    QString logScaleText() const override { return "1:200"; }
    void hideBanner() override {}
    void clearLogPicture() override {}
    void setLoggingTimeEnabled(bool) override {}
    void showClock() override {}
    void changeacquirelogparameters(const QString&) override {}
    void drawbullseyelogs() override {}
    void showWinchControlsAfterRun() override {}
    void showCaliperButton() override {}
    void frmDataFileExists(const QString&, const QString&) override {}
    void frmBufferOverflow() override {}
    void frmEventLog() override {}
    void frmEAL(const QString&) override {}
    void frmELK(const QString&) override {}
    void frmCaliperControl() override {}
    void frmContinue() override {}
};

}  // namespace testing_support
