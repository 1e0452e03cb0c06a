#include "link/BoxWatch.h"

#include "core/EventLog.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "platform/SharedState.h"
#include "state/LinkState.h"

BoxWatch& boxWatch() {
    return platform::ownedState<BoxWatch>();
}

namespace {

void forgetCheck() {
    BoxWatch& w = boxWatch();
    w.asked = false;
    if (w.replyTimer) w.replyTimer->setEnabled(false);
}

// Whether there is a box to watch and the line is the watch's: a box found and not yet lost,
// its port open, nobody talking to it or streaming from it, and the caller's line free.
bool mayCheck() {
    const LinkState& s = linkState();
    const BoxWatch& w = boxWatch();
    if (boxWatch().BoxLost || s.VekModel == VekBoxModel::None || s.DiagnosticsOpen) return false;
    if (!platform::serialPortIsOpen(s.VekPort)) return false;
    if (s.ExchangeUnderWay || Vek_StreamUnderWay()) return false;
    return w.lineFree && w.lineFree();
}

QString portName() {
    return "COM" + CStr(int(linkState().VekPort));
}

void lineHungUp() {
    markBoxLost(boxGoneLine(false));
}

void noAnswer() {
    BoxWatch& w = boxWatch();
    if (++w.misses < BoxWatch::MissesForLost) return;
    markBoxLost(boxGoneLine(true));
}

}  // namespace

void startBoxWatch(std::function<bool()> lineFree) {
    BoxWatch& w = boxWatch();
    w.lineFree = std::move(lineFree);
    w.misses = 0;
    forgetCheck();
    if (!w.timer) {
        w.timer = std::make_shared<platform::Timer>([] { checkIdleBox(); }, BoxWatch::IntervalMs);
        w.replyTimer =
            std::make_shared<platform::Timer>([] { readIdleBoxAnswer(); }, BoxWatch::ReplyWaitMs);
    }
    w.timer->setEnabled(true);
}

void stopBoxWatch() {
    BoxWatch& w = boxWatch();
    forgetCheck();
    if (w.timer) w.timer->setEnabled(false);
}

void checkIdleBox() {
    BoxWatch& w = boxWatch();
    // An answer still due from the check before is not waited for twice.
    if (w.asked) return forgetCheck();
    if (!mayCheck()) {
        forgetCheck();
        // Misses count only in a row: one before a run or a window is not added to one after.
        w.misses = 0;
        return;
    }
    const int port = linkState().VekPort;
    if (ComStatus(port) < 0) return lineHungUp();
    if (depthPollOn()) {
        // The poll has just asked the box for its depth: its reply, or the lack of one, answers.
        if (linkState().DepthReplyMissing)
            noAnswer();
        else
            w.misses = 0;
        return;
    }
    if (!w.replyTimer) return;  // not started: no answer could be read
    Com_Flush(port, 1);
    if (ComPuts(port, "Q\n") != 1) return lineHungUp();
    w.asked = true;
    w.replyTimer->setEnabled(true);
}

void readIdleBoxAnswer() {
    BoxWatch& w = boxWatch();
    const bool asked = w.asked;
    forgetCheck();
    // Someone took the line meanwhile (Start, a window): the answer is theirs to flush.
    if (!asked) return;
    if (!mayCheck()) {
        w.misses = 0;
        return;
    }
    const int port = linkState().VekPort;
    const int waiting = ComStatus(port);
    if (waiting < 0) return lineHungUp();
    if (waiting == 0) return noAnswer();
    Com_Flush(port, 1);
    w.misses = 0;
}

void boxAnswered() {
    boxWatch().misses = 0;
}

QString boxGoneLine(bool silent) {
    if (silent) return "The Vek on " + portName() + " does not answer: the link to the box is lost";
    return "The line to the Vek on " + portName() + " hung up: the link to the box is lost";
}

void markBoxLost(const QString& why) {
    LinkState& s = linkState();
    BoxWatch& w = boxWatch();
    forgetCheck();
    w.misses = 0;
    w.BoxLost = true;
    s.VekLastStatus = -1;
    logstatus(why, true, "RED");
    showLinkLost();
}

void showLinkLost() {
    LinkLamps& lamps = mainScreenLamps();
    lamps.setColour(Lamp::Status_Comms, lampRed());
    lamps.setColour(Lamp::Status_Vek, lampRed());
    ShowDataActivity(lamps, false);
    ShowDepthActivity(false);
    LinkScreen& bar = linkScreen();
    bar.StatusPicture = "VeknotOK";
    bar.StatusText = " Link to the Vek on " + portName() + " lost ";
    bar.changed();
}
