/*
 * Completes the bullseye settings frame, builds the sonic amplitude panel over the log picture,
 * and handles the clicks of both. installBullseyeAndSonic has to run first, because the other
 * functions find their controls by the object names it sets or relies on. During a run, accepted
 * numbers go from the boxes into displayState(); in review, Apply and the direction list call the
 * redraw hook instead. Each number box also carries its last applied text as a property, and
 * readers fall back on it while the typed text is unusable.
 */
#include "app/IntroScreenBullseyeSonic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <iterator>

#include "app/IntroScreen.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "app/LogViewControls.h"
#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "platform/Events.h"
#include "platform/KeyFilter.h"
#include "platform/NamedChild.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/Utilities.h"
#include "state/DisplayState.h"

namespace {

// Searches inside the bullseye frame only, so controls of the sonic panel are not reached through
// it. T must be the control's type or a base of it, as with QWidget for the label and boxes that
// are merely shown or hidden.
template <class T>
T* bull(IntroScreen& s, const char* name) {
    return platform::namedChild<T>(*controls(s).framebullseye, name);
}

// The panel's number boxes, what each stands for and its name in a refusal.
struct BullseyeBox {
    const char* name;
    BoxNumber kind;
    const char* caption;
};
// The names must match the boxes' object names, since installBullseyeAndSonic looks up each row to
// attach its key filter. The three lengths along the hole share one kind; the circle size has its
// own.
constexpr BullseyeBox kBoxes[] = {
    {"bull_circlesize", BoxNumber::CircleSize, "the circle size"},
    {"bull_startdepth", BoxNumber::Depth, "the start depth"},
    {"bull_enddepth", BoxNumber::Depth, "the end depth"},
    {"bull_depthsize", BoxNumber::Depth, "the depth size"},
};
// Compares the characters, not the pointers, as equal literals need not share an address. A name
// outside the table counts as a depth.
BoxNumber kindOf(const char* name) {
    for (const BullseyeBox& b : kBoxes)
        if (qstrcmp(b.name, name) == 0) return b.kind;
    return BoxNumber::Depth;
}

// The text of a box as last applied, which the plan keeps drawing with until Apply takes another.
const char* const kApplied = "appliedText";
// The property lives on the box itself, so it needs no separate store and goes when the box goes.
// It is written on a reset and on an Apply that passed its checks.
void keepApplied(QLineEdit* box) {
    box->setProperty(kApplied, box->text());
}

// The typed number if usable, else the last applied one, else 0. With unusable text in a box whose
// applied text is "20", the result is 20.
double valueOf(IntroScreen& s, const char* name) {
    return usableBoxNumber(kindOf(name), bullseyeBoxText(s, name)).value_or(0.0);
}

// Whether every box the plan takes holds a number it can use; the first that does not is refused
// with a message naming it.
bool boxesUsable(IntroScreen& s, std::initializer_list<const char*> names) {
    // Each name must be in kBoxes, because the found row is used without a test for the table's
    // end.
    for (const char* name : names) {
        const BullseyeBox* b =
            std::find_if(std::begin(kBoxes), std::end(kBoxes),
                         [&](const BullseyeBox& x) { return qstrcmp(x.name, name) == 0; });
        if (!boxNumber(b->kind, bull<QLineEdit>(s, name)->text(), QLatin1String(b->caption),
                       QStringLiteral("Bullseye")))
            return false;
    }
    // A second pass, so that applied texts change together: if the third box is refused, the first
    // two keep their earlier applied texts as well.
    for (const char* name : names) keepApplied(bull<QLineEdit>(s, name));
    return true;
}

}  // namespace

QString bullseyeBoxText(IntroScreen& s, const char* name) {
    QLineEdit* box = bull<QLineEdit>(s, name);
    // Judges the text without a message, unlike Apply. A box with nothing applied yet gives an
    // empty string from the missing property.
    if (usableBoxNumber(kindOf(name), box->text())) return box->text();
    return box->property(kApplied).toString();
}

void resetBullseyePanel(IntroScreen& s, bool review) {
    for (const auto& [name, text] : {std::pair{"bull_circlesize", "0.5"},
                                     {"bull_startdepth", "0"},
                                     {"bull_enddepth", "20"},
                                     {"bull_depthsize", "20"}}) {
        // The text is set before keepApplied, which copies whatever the box holds at that moment.
        bull<QLineEdit>(s, name)->setText(text);
        keepApplied(bull<QLineEdit>(s, name));
    }
    // Setting the index from code does not emit activated, so this does not trigger a redraw.
    bull<QComboBox>(s, "bull_direction")->setCurrentIndex(0);
    // Automatic depth off, so the window's start and end boxes show again in place of its length.
    auto* autoDepth = bull<QCheckBox>(s, "bull_autodepth");
    // setChecked does not emit clicked, so the handler is called by hand below. With the tick off
    // it also stores the fresh window, 0 to 20, in the display state.
    autoDepth->setChecked(false);
    bull_autodepth_Click(s);
    // The window follows a run's trace only during a run.
    autoDepth->setEnabled(!review);
    if (review) {
        platform::BarTool& tool = controls(s).controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
        tool.setPicture("img_bullseye");
        tool.setCaption("Bullseye");
    }
}

// Swaps the start and end boxes for the single length box, then stores the numbers of the chosen
// mode. The other mode's numbers stay in the display state as they were.
void bull_autodepth_Click(IntroScreen& s) {
    const bool on = bull<QCheckBox>(s, "bull_autodepth")->isChecked();
    DisplayState& d = displayState();
    bull<QWidget>(s, "lbstartdepth")->setVisible(!on);
    bull<QWidget>(s, "bull_startdepth")->setVisible(!on);
    bull<QWidget>(s, "bull_enddepth")->setVisible(!on);
    bull<QWidget>(s, "bull_depthsize")->setVisible(on);
    // One label serves two boxes, the end depth and the depth size, which are never shown
    // together.
    bull<QLabel>(s, "lbenddepth")->setText(on ? "Depth size (metres)" : "End depth (metres)");
    d.BullseyeAutoDepth = on;
    if (on) {
        // Read through valueOf, so unusable text brings no message here and the applied number is
        // taken.
        d.BullseyeDepthSize = float(valueOf(s, "bull_depthsize"));
    } else {
        d.BullseyeStartDepth = float(valueOf(s, "bull_startdepth"));
        d.BullseyeEndDepth = float(valueOf(s, "bull_enddepth"));
    }
}

void cmdapplybull_Click(IntroScreen& s) {
    if (appState().ProgramMode == ProgramMode::Review) {
        // The length box is left out, as resetBullseyePanel turns automatic depth off and disables
        // it for review. The check must come before the redraw, since it is what makes the new
        // texts the applied ones.
        if (!boxesUsable(s, {"bull_circlesize", "bull_startdepth", "bull_enddepth"})) return;
        introScreenHooks().drawbullseyereviewlogs();
        return;
    }
    // All four boxes must pass, even those hidden in the present mode, because all four numbers
    // are stored below.
    if (!boxesUsable(s, {"bull_circlesize", "bull_startdepth", "bull_enddepth", "bull_depthsize"}))
        return;
    DisplayState& d = displayState();
    d.BullseyeCircleSize = float(valueOf(s, "bull_circlesize"));
    d.BullseyeStartDepth = float(valueOf(s, "bull_startdepth"));
    d.BullseyeEndDepth = float(valueOf(s, "bull_enddepth"));
    d.BullseyeDepthSize = float(valueOf(s, "bull_depthsize"));
}

// activated also comes when the operator picks the entry already chosen, so that redraws the plan
// too.
void bull_direction_Click(IntroScreen& /*s*/) {
    const AppState& app = appState();
    if (app.ProgramMode == ProgramMode::Review && app.ShowBullseye)
        introScreenHooks().drawbullseyereviewlogs();
}

// The label is the store for the amplitude: the next step starts from its text, so label and gain
// are written together. The search starts at the screen because the labels are outside the
// bullseye frame.
void spin_Click(IntroScreen& s, bool nearSpin, bool up) {
    auto* label = platform::namedChild<QLabel>(s, nearSpin ? "nearamplitude" : "faramplitude");
    const int value = amplitudeStep(label->text(), up);
    label->setText(QString::number(value));
    (nearSpin ? displayState().SonicNearGain : displayState().SonicFarGain) = float(value);
}

// Expects the frame to have a grid layout with a widget in column 0 of rows 0 to 3, and the
// circle, start, end and direction controls already named.
void installBullseyeAndSonic(IntroScreen& screen) {
    IntroScreen* s = &screen;
    QFrame* f = controls(screen).framebullseye;
    auto* grid = static_cast<QGridLayout*>(f->layout());
    // The frame's captions and the rest of its controls.
    const std::pair<const char*, const char*> captions[] = {
        {"bull_circlesize", "Circle size (metres)"},
        {"bull_startdepth", "Start depth (metres)"},
        {"bull_enddepth", "End depth (metres)"}};
    for (int row = 0; row < 3; ++row)
        if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget())) {
            label->setText(captions[row].second);
            // bull_autodepth_Click finds the start and end labels by these names.
            label->setObjectName(row == 1   ? "lbstartdepth"
                                 : row == 2 ? "lbenddepth"
                                            : "lbcirclesize");
        }
    auto* direction = bull<QComboBox>(screen, "bull_direction");
    // Cleared first, so the list holds just these four and index 0, which a reset selects, is
    // North.
    direction->clear();
    direction->addItems({"North", "South", "East", "West"});
    if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(3, 0)->widget()))
        label->setText("Hole plot direction");
    // Must exist before the key filter loop below, which looks up every box of the table.
    auto* depthSize = new QLineEdit("20", f);
    depthSize->setObjectName("bull_depthsize");
    depthSize->hide();
    grid->addWidget(depthSize, 2, 1);
    auto* autoDepth = new QCheckBox("Auto range depth scale", f);
    autoDepth->setObjectName("bull_autodepth");
    grid->addWidget(autoDepth, 4, 0, 1, 2);
    auto* apply = new QPushButton("Apply", f);
    apply->setObjectName("cmdapplybull");
    grid->addWidget(apply, 5, 0, 1, 2);
    // The bullseye boxes take digits, minus, point and backspace only; a paste those keys would
    // not type is refused whole.
    for (const BullseyeBox& b : kBoxes)
        platform::filterKeysOf(bull<QLineEdit>(screen, b.name), numerickeyfilter,
                               pasteRefuser(b.kind, b.caption, QStringLiteral("Bullseye")));
    platform::onEvent(autoDepth, &QCheckBox::clicked, f, [s] { bull_autodepth_Click(*s); });
    platform::onEvent(apply, &QPushButton::clicked, f, [s] { cmdapplybull_Click(*s); });
    platform::onEvent(direction, qOverload<int>(&QComboBox::activated), f,
                      [s] { bull_direction_Click(*s); });

    // The sonic display's amplitudes.
    auto* sonic = new QFrame(controls(screen).pictlog);
    sonic->setObjectName("framesonic");
    sonic->setFrameShape(QFrame::Box);
    // Without its own background the log picture would show through the panel.
    sonic->setAutoFillBackground(true);
    auto* sg = new QGridLayout(sonic);
    sg->addWidget(new QLabel("Plot amplitudes", sonic), 0, 0, 1, 3);
    // Near goes in row 1 and far in row 2, which leaves row 3 for the autoscale tick.
    int row = 1;
    for (bool nearSpin : {true, false}) {
        auto* value = new QLabel("100", sonic);
        value->setObjectName(nearSpin ? "nearamplitude" : "faramplitude");
        sg->addWidget(value, row, 0);
        int col = 1;
        for (bool up : {false, true}) {
            auto* b = new QToolButton(sonic);
            // Gives names such as "spin_near_down"; the down arrow sits in column 1, the up arrow
            // in column 2.
            b->setObjectName(QString(nearSpin ? "spin_near" : "spin_far") + (up ? "_up" : "_down"));
            b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            sg->addWidget(b, row, col++);
            platform::onEvent(b, &QToolButton::clicked, sonic,
                              [s, nearSpin, up] { spin_Click(*s, nearSpin, up); });
        }
        ++row;
    }
    auto* autoscale = new QCheckBox("Autoscale plot amplitudes", sonic);
    autoscale->setObjectName("sonicautoscale");
    sg->addWidget(autoscale, row, 0, 1, 3);
    sonic->hide();
}
