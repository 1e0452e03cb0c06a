/*
 * Builds the run-file choice window and turns the operator's click into two flags in the shared
 * RunState. The constructor binds the control objects to Qt widgets; Form_Activate then puts the
 * window in its starting state and starts the flash timer, while the option clicks and the
 * advanced button change the height. Proceed and Abort write the flags, stop the timer and hide
 * the window, in that order, because the run reads the flags once the window has hidden itself.
 * Abort also clears the log display and puts the program back in review mode.
 */
#include "runs/frmDataFileExists.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "link/RunPanel.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "state/RunState.h"

namespace {

// Less the 510 twips of kNonClientHeight these leave 3420 and 5220 inside. The buttons end at 2880
// + 495 = 3375 and the append frame spans 3600 to 5175, so the short window cuts between them and
// the tall one holds both. Moving a control means checking these sums again.
constexpr int kNormalHeight = 3930;
constexpr int kAdvancedHeight = 5730;
// The window is wider than first designed: "Replace overlapped data starting from this depth"
// and its depth box side by side need it in the program's font.
constexpr int kWidth = 7080;
// The heights are the window's outer heights: its title bar and borders take this much of them,
// so that the collapsed window ends below its buttons and above the append options.
constexpr int kNonClientHeight = 510;
// comadvanced_Click tells the two states apart by the word "Show" in the caption, so that word
// must stay in this text and out of the other.
const QString kShowAdvanced = "Show advanced append options  >>";
const QString kHideAdvanced = "Hide advanced append options  <<";

// The flashing choice alternates between black and this green.
QColor green() {
    return QColor(0, 255, 0);
}

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top),
                   platform::twipsToPixelsX(width), platform::twipsToPixelsY(height));
}

}  // namespace

frmDataFileExists::frmDataFileExists()
    : platform::Form("frmDataFileExists"), Timerflash([this] { Timerflash_Timer(); }, 500) {
    setWindowTitle("  Data file exists !!");
    platform::OptionButton::group({&optnewrun, &optappend});
    optnewrun.onClick = [this] { optnewrun_Click(); };
    optappend.onClick = [this] { optappend_Click(); };
    comadvanced.onClick = [this] { comadvanced_Click(); };
    comproceed.onClick = [this] { comproceed_Click(); };
    comabort.onClick = [this] { comabort_Click(); };
    for (int i = 0; i < Optreplace.count(); ++i) Optreplace[i].setEnabled(false);
    Text1.setEnabled(false);
    Label1.setFontBold(true);
    Label4.setFontBold(true);

    place(platform::boundWidget<QLabel>(Label1, this, "Label1"), 240, 120, 6000, 285);
    place(platform::boundWidget<QLabel>(lblastrundate, this, "lblastrundate"), 240, 480, 6000, 285);
    place(platform::boundWidget<QLabel>(lbdepthrange, this, "lbdepthrange"), 240, 780, 6000, 285);
    place(platform::boundWidget<QLabel>(Label4, this, "Label4"), 240, 1140, 6000, 285);
    optnewrunView_ = platform::boundWidget<QRadioButton>(optnewrun, this, "optnewrun");
    place(optnewrunView_, 480, 1500, 5760, 315);
    optappendView_ = platform::boundWidget<QRadioButton>(optappend, this, "optappend");
    place(optappendView_, 480, 1860, 5760, 315);
    place(platform::boundWidget<QPushButton>(comadvanced, this, "comadvanced"), 480, 2280, 3615,
          375);
    place(platform::boundWidget<QPushButton>(comabort, this, "comabort"), 1200, 2880, 1695, 495);
    place(platform::boundWidget<QPushButton>(comproceed, this, "comproceed"), 3600, 2880, 1695,
          495);
    auto* frame = platform::boundWidget<QGroupBox>(Frame1, this, "Frame1");
    place(frame, 240, 3600, 6600, 1575);
    const char* names[] = {"Optreplace0", "Optreplace1", "Optreplace2"};
    // The rows stand at 300, 720 and 1140 within the frame. The middle one is narrower, ending at
    // 240 + 4700 = 4940, to leave room for the depth box that starts at 5040 on the same row.
    for (int i = 0; i < Optreplace.count(); ++i) {
        auto* option = platform::boundWidget<QRadioButton>(Optreplace[i], frame, names[i]);
        place(option, 240, 300 + 420 * i, i == 1 ? 4700 : 6120, 315);
    }
    place(platform::boundWidget<QLineEdit>(Text1, frame, "Text1"), 5040, 690, 1200, 315);
    setHeight(kNormalHeight);
    platform::setKeyButtons(*this, "comproceed", "comabort");
}

// Takes the outer height in twips and keeps it for Height(). The frame shows on an exact match
// with kAdvancedHeight, so a height in between would leave it hidden.
void frmDataFileExists::setHeight(int twips) {
    height_ = twips;
    setFixedSize(platform::twipsToPixelsX(kWidth),
                 platform::twipsToPixelsY(twips - kNonClientHeight));
    // The append options show only in the tall window.
    Frame1.setVisible(twips == kAdvancedHeight);
}

// Copies both looks to the radio buttons. It uses the view pointers unchecked, so it must not run
// before the constructor has bound them. The colour goes into both text roles of the palette, so
// it holds whichever of them the style draws the caption with.
void frmDataFileExists::showOptionLooks() {
    const std::pair<QRadioButton*, const OptionLook*> views[] = {{optnewrunView_, &optnewrunLook},
                                                                 {optappendView_, &optappendLook}};
    for (const auto& [view, look] : views) {
        QPalette p = view->palette();
        p.setColor(QPalette::WindowText, look->ForeColor);
        p.setColor(QPalette::ButtonText, look->ForeColor);
        view->setPalette(p);
        QFont f = view->font();
        f.setBold(look->FontBold);
        view->setFont(f);
    }
}

// Since the window stays loaded between runs, whatever the last choice left behind is undone here:
// the height, the advanced button, the selected option and the colours. The bold weight is not
// reset; the first timer tick sets it for both options.
void frmDataFileExists::Form_Activate() {
    platform::setFormContext("Data File Exists");
    setHeight(kNormalHeight);
    comadvanced.setEnabled(false);
    comadvanced.setCaption(kShowAdvanced);
    optnewrun.setValue(true);
    optnewrunLook.ForeColor = Qt::black;
    optappendLook.ForeColor = Qt::black;
    showOptionLooks();
    Timerflash.setEnabled(true);
}

void frmDataFileExists::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("??");
}

// Append options mean nothing for a new run, so the window folds up again if it was open. The
// caption has to go back with the height, or the next press of the advanced button would fold a
// window that is already short.
void frmDataFileExists::optnewrun_Click() {
    comadvanced.setEnabled(false);
    setHeight(kNormalHeight);
    comadvanced.setCaption(kShowAdvanced);
}

void frmDataFileExists::optappend_Click() {
    comadvanced.setEnabled(true);
}

void frmDataFileExists::comadvanced_Click() {
    if (comadvanced.Caption().contains("Show")) {
        setHeight(kAdvancedHeight);
        comadvanced.setCaption(kHideAdvanced);
    } else {
        setHeight(kNormalHeight);
        comadvanced.setCaption(kShowAdvanced);
    }
}

// Runs every 500 ms while enabled, so the selected option goes from black to green and back in one
// second. The other option is set to plain black on each tick, which also cleans up after the
// operator switches over while the old choice was green.
void frmDataFileExists::Timerflash_Timer() {
    OptionLook* chosen = optnewrun.Value()   ? &optnewrunLook
                         : optappend.Value() ? &optappendLook
                                             : nullptr;
    // With neither option selected there is nothing to flash and the looks stay as they are.
    if (!chosen) return;
    OptionLook* other = chosen == &optnewrunLook ? &optappendLook : &optnewrunLook;
    chosen->FontBold = true;
    chosen->ForeColor = chosen->ForeColor == QColor(Qt::black) ? green() : QColor(Qt::black);
    other->FontBold = false;
    other->ForeColor = Qt::black;
    showOptionLooks();
}

// AbortRun is written as well as the append flag, so an earlier abort cannot carry over into this
// run.
void frmDataFileExists::comproceed_Click() {
    RunState& run = runState();
    run.AbortRun = false;
    run.AppendToLatestRun = optappend.Value();
    Timerflash.setEnabled(false);
    // Height() reads 5730 from here until Form_Activate brings the window back to 3930.
    setHeight(kAdvancedHeight);
    hideForm();
}

// The append flag is cleared too, so an abandoned run leaves no request to append, even if that
// option was selected. The main screen is changed after the window has been hidden, and the mode
// switch comes last, once the log display is cleared and the winch frame is off.
void frmDataFileExists::comabort_Click() {
    RunState& run = runState();
    run.AbortRun = true;
    run.AppendToLatestRun = false;
    Timerflash.setEnabled(false);
    setHeight(kAdvancedHeight);
    hideForm();
    clearlogdisplayFromRun();
    RunPanel& panel = runPanel();
    panel.framewinchVisible = false;
    panel.changed();
    setprogrammodeFromRun(ProgramMode::Review);
}

// The timer has to stop on this way out as well: it is a member of a window that stays loaded, and
// would otherwise go on ticking unseen.
void frmDataFileExists::closeEvent(QCloseEvent* event) {
    // Closed by its frame: no choice made, so the run records a new run as the flags the run
    // cleared say.
    Timerflash.setEnabled(false);
    platform::Form::closeEvent(event);
}
