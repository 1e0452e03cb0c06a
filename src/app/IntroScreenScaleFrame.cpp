/*
 * Runs the scale frame, the panel laid over the log picture in which the user changes how one live
 * log or the monitor trace is drawn. installScaleFrame builds and names the controls, and the
 * other functions find them again by name. openLiveScaleFrame turns a click position into a
 * selection held in logViewState(), fills the boxes and shows the frame; comapplyscale_Click reads
 * the boxes back and writes them to that selection. Style and filter options act on the live
 * display table at once, while scale ends, thickness and colour wait for Apply.
 */
#include "app/IntroScreenScaleFrame.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

#include "app/IntroScreen.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "app/LogViewControls.h"
#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "display/ReviewTracks.h"
#include "equipment/MonitorTrace.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/NamedChild.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "runs/LiveLogHooks.h"
#include "state/LiveDisplayTable.h"

namespace {

// The names must match those given in installScaleFrame, optionGroup and ColourBand, and T the
// type created there; the compiler cannot check the names.
template <class T>
T* part(IntroScreen& screen, const QString& name) {
    return platform::namedChild<T>(*controls(screen).framescale, name);
}
// Joins prefix and index just as optionGroup does, so "optstyle" with 1 finds "optstyle1".
QRadioButton* option(IntroScreen& s, const char* name, int i) {
    return part<QRadioButton>(s, QString("%1%2").arg(name).arg(i));
}
QLineEdit* box(IntroScreen& s, const char* name) {
    return part<QLineEdit>(s, name);
}

// The palette band of fifteen colour cells; a left click picks a colour.
class ColourBand : public QLabel {
  public:
    ColourBand(IntroScreen& screen, QWidget* parent) : QLabel(parent), screen_(screen) {
        setObjectName("logdisp_colourbox");
        setToolTip("Click on band to change selected log colour");
        setFixedHeight(14);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Each cell is painted one pixel wider than the whole-number share, so rounding leaves no
        // gaps. At width 100 the cells start at 0, 6, 13, 20 and are 7 wide; the next cell paints
        // over any overlap.
        for (int n = 0; n < 15; ++n)
            p.fillRect(QRect(n * width() / 15, 0, width() / 15 + 1, height()),
                       platform::paletteColour(n));
    }
    void mousePressEvent(QMouseEvent* e) override {
        // The handler takes button numbers: 1 for left, and 2 here stands for every other button.
        const int button = e->button() == Qt::LeftButton ? 1 : 2;
        const double x = e->position().x();
        platform::handleEvent("logdisp_colourbox mousedown",
                              [&] { logdisp_colourbox_MouseDown(screen_, button, x); });
    }

  private:
    // Held by reference, so the screen has to outlive the band.
    IntroScreen& screen_;
};

// The number counts from 1 and the palette from 0: number 1 shows palette entry 0, and 15 shows
// entry 14, the band's last cell. Apply reads the number box; the swatch is only for the eye.
void showSwatch(IntroScreen& screen, int number) {
    part<QLabel>(screen, "newcolour")
        ->setStyleSheet(QString("background: %1").arg(platform::paletteColour(number - 1).name()));
    box(screen, "newcolournumber")->setText(QString::number(number));
}

// The live display again, while the winch stands (a moving winch redraws at its next scan).
void redrawLiveWhenStanding(IntroScreen& screen) {
    if (screen.speedOdometerValue() != 0) return;
    if (settings().LoggingMethod == ::SamplingMethod::Depth)
        liveLogHooks().drawacquiredepthlogs();
    else
        liveLogHooks().drawacquiretimelogs();
}

void showFrame(IntroScreen& screen, int left) {
    // The frame is brought to its full size before it is placed and shown.
    fitScaleFrame(screen);
    controls(screen).framescale->move(left, 39);
    controls(screen).framescale->show();
    controls(screen).framescale->raise();
    // The cursor goes to the end of the maximum with nothing selected, so typing adds to the value
    // and does not replace it.
    QLineEdit* max = box(screen, "newscalemaximum");
    max->setFocus();
    max->end(false);
}

// The monitor trace takes only a minimum and a maximum from Apply, so these three groups are
// switched off for it.
void enableStyleColourFilter(IntroScreen& screen, bool on) {
    for (const char* name : {"frstyle", "frcolour", "frfilter"})
        part<QWidget>(screen, name)->setEnabled(on);
}

// Moves the toolbar's Log-scale list by one step. The tool is enabled just for the change, and
// DoEvents handles what the change set off before it is disabled again, whatever its state was
// before the call.
void step(IntroScreen& screen, bool increase) {
    platform::BarTool& scale = controls(screen).controlbar.Bands("mainbuttons").Tools("Log-scale");
    scale.setEnabled(true);
    scale.setListIndex(scaleStep(scale.ListIndex(), scale.ListCount(), increase));
    controls(screen).controlbar.Bands("mainbuttons").Refresh();
    DoEvents();
    scale.setEnabled(false);
    redrawLiveWhenStanding(screen);
}

// A frame of option buttons named prefix0, prefix1, ..., each raising its handler with its index.
QGroupBox* optionGroup(QWidget* parent, const QString& title, const char* frameName,
                       const char* prefix, const QStringList& captions,
                       const std::function<void(int)>& onClick) {
    // Sharing one parent makes the buttons exclusive among themselves, apart from those of other
    // groups.
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(frameName);
    auto* layout = new QHBoxLayout(group);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], group);
        b->setObjectName(QString("%1%2").arg(prefix).arg(i));
        layout->addWidget(b);
        // Each connection keeps its own copy of onClick, as the reference ends with this call. The
        // clicked signal is not raised by setChecked, so filling the frame from code runs no
        // handler.
        platform::onEvent(b, &QRadioButton::clicked, group, [onClick, i] { onClick(i); });
    }
    return group;
}

}  // namespace

void openLiveScaleFrame(IntroScreen& screen, double x, bool acquiring) {
    LiveDisplayTable& t = liveDisplayTable();
    LogViewState& st = logViewState();
    int column = 0;
    // Yields the log under x, 0 meaning none, and sets column to the track that was hit.
    const int log = liveTrackHit(t, x, column);
    const int frameWidth = controls(screen).framescale->width();
    int left = column > 0 ? t.AcqTrackLeft(column) + 2 : 2;
    // Keeps the frame inside the picture's right edge. With a picture 800 wide and a frame of 300,
    // a left of 550 would end at 850, past 798, so left becomes 498.
    if (left + frameWidth > controls(screen).pictlog->width() - 2)
        left = controls(screen).pictlog->width() - frameWidth - 2;
    const int firstLeft = t.AcqTrackLeft(1);
    // The strip between 5 and the first track belongs to the monitor trace. With the first track
    // at 60, a click at 30 selects the trace, while 5 and 60 go to the live logs.
    if (x <= 5 || x >= firstLeft) {
        if (acquiring) platform::setStep(3);
        // A click that hits no log leaves the earlier selection and the frame as they are.
        if (log == 0) return;
        st.SelectedLiveLog = qint16(log);
        part<QLabel>(screen, "lblogname")->setText(t.AcqLogTitle(log).trimmed());
        box(screen, "newscaleminimum")->setText(QString::number(t.AcqLogLeft(log)));
        box(screen, "newscalemaximum")->setText(QString::number(t.AcqLogRight(log)));
        QRadioButton* counts = option(screen, "optstyle", 0);
        QRadioButton* calibrated = option(screen, "optstyle", 1);
        // A log without calibrated data is shown as uncalibrated, with the other option disabled
        // and the reason in the caption.
        if (t.AcqLogCalibrated(log)) {
            counts->setText("Uncalibrated");
            calibrated->setEnabled(true);
            (t.AcqLogShowCalibrated(log) ? calibrated : counts)->setChecked(true);
        } else {
            counts->setChecked(true);
            counts->setText("Uncalibrated  (No calibrated data available)");
            calibrated->setEnabled(false);
        }
        counts->setEnabled(true);
        if (acquiring) {
            const int o = filterOption(t.AcqLogFilter(log));
            for (int i = 0; i < 4; ++i) {
                QRadioButton* b = option(screen, "newoptfilter", i);
                // Qt will not uncheck the checked button of an exclusive group, so exclusiveness
                // is lifted while each button is set. An option outside 0 to 3 thus leaves all
                // four unchecked.
                b->setAutoExclusive(false);
                b->setChecked(i == o);
                b->setAutoExclusive(true);
            }
            showSwatch(screen, t.AcqLogColour(log));
            box(screen, "newlinethickness")->setText(QString::number(t.AcqLineThickness));
        }
        showFrame(screen, left);
    } else {
        const MonitorTraceState& m = monitorTraceState();
        part<QLabel>(screen, "lblogname")->setText(m.MonitorSensorName.trimmed());
        box(screen, "newscaleminimum")->setText(QString::number(m.MonitorLeft));
        box(screen, "newscalemaximum")->setText(QString::number(m.MonitorRight));
        st.MonitorTraceSelected = true;
        enableStyleColourFilter(screen, false);
        showFrame(screen, 2);
    }
}

void comapplyscale_Click(IntroScreen& screen) {
    const platform::RoutineScope routineScope("comapplyscale click");
    const LogViewState& st = logViewState();
    // Every box the log takes its look from, refused whole where one holds no number it can use:
    // the log keeps the look it has.
    const QString title = QStringLiteral("Log characteristics");
    auto number = [&](BoxNumber kind, const char* name, const char* caption) {
        return boxNumber(kind, box(screen, name)->text(), QLatin1String(caption), title);
    };
    const std::optional<double> min = number(BoxNumber::ScaleEnd, "newscaleminimum", "the minimum");
    if (!min) return;
    const std::optional<double> max = number(BoxNumber::ScaleEnd, "newscalemaximum", "the maximum");
    if (!max) return;
    if (st.MonitorTraceSelected) {
        // Equal ends would give a scale of no width, so they are passed over and the trace keeps
        // its old ends. A minimum above the maximum is accepted.
        if (std::abs(*max - *min) > 0) {
            monitorTraceState().MonitorLeft = float(*min);
            monitorTraceState().MonitorRight = float(*max);
        }
    } else if (st.SelectedLiveLog >= 1) {
        // Thickness and colour are asked for only with a live log selected, so their boxes cannot
        // hold up a change to the monitor trace.
        const std::optional<double> thickness =
            number(BoxNumber::LineWidth, "newlinethickness", "the line thickness");
        if (!thickness) return;
        const std::optional<double> colour =
            number(BoxNumber::ColourNumber, "newcolournumber", "the log colour");
        if (!colour) return;
        // Reached only when all four numbers are usable. The style goes in as true when option 0
        // is not checked, that is, for calibrated.
        applyLiveScale(liveDisplayTable(), st.SelectedLiveLog, *min, *max,
                       !option(screen, "optstyle", 0)->isChecked(), *thickness, *colour);
    }
    if (appState().ProgramMode == ProgramMode::Acquire) redrawLiveWhenStanding(screen);
}

void cmdclosescale_Click(IntroScreen& screen) {
    controls(screen).framescale->hide();
    // Lets the hiding take effect before the logs are drawn again. Closing applies nothing: edits
    // not yet applied stay out of the table.
    DoEvents();
    platform::clock().sleepMs(50);
    if (appState().ProgramMode == ProgramMode::Acquire) redrawLiveWhenStanding(screen);
}

void optstyle_Click(IntroScreen& screen, int index) {
    const int k = logViewState().SelectedLiveLog;
    if (k < 1) return;
    LiveDisplayTable& t = liveDisplayTable();
    // The style is switched first, so the boxes then show the ends that go with the new style.
    // Ends typed but not applied are overwritten.
    switchLiveStyle(t, k, index);
    box(screen, "newscaleminimum")->setText(QString::number(t.AcqLogLeft(k)));
    box(screen, "newscalemaximum")->setText(QString::number(t.AcqLogRight(k)));
}

void newoptfilter_Click(IntroScreen& /*screen*/, int index) {
    // Nothing is changed before a live log has been chosen.
    const int k = logViewState().SelectedLiveLog;
    if (k < 1) return;
    // Stores a width, not the option's index; openLiveScaleFrame goes the other way with
    // filterOption.
    liveDisplayTable().AcqLogFilter(k) = qint16(filterWidth(index));
}

void selectFirstFilterOption(IntroScreen& screen) {
    // Checking the button from code raises no clicked signal, so the handler is called by hand.
    option(screen, "newoptfilter", 0)->setChecked(true);
    newoptfilter_Click(screen, 0);
}

QString lineThicknessText(IntroScreen& screen) {
    // Handed over unchecked: startLoggingSequence judges the text by the same BoxNumber::LineWidth
    // kind that Apply uses.
    return box(screen, "newlinethickness")->text();
}

void logdisp_colourbox_MouseDown(IntroScreen& screen, int button, double x) {
    // Only the left button picks. The pick changes the swatch and the number box; the log itself
    // waits for Apply.
    if (button != 1) return;
    showSwatch(screen, colourPicked(x, part<QWidget>(screen, "logdisp_colourbox")->width()));
}

void newthickspin_Change(IntroScreen& screen) {
    const int v = part<QSpinBox>(screen, "newthickspin")->value();
    // The spin box only writes into the text box, which is what Apply reads. A number of zero or
    // more gets a leading space, so 3 becomes " 3".
    box(screen, "newlinethickness")->setText((v >= 0 ? " " : "") + QString::number(v));
}

void comdecrease_Click(IntroScreen& screen) {
    step(screen, false);
}
void comincrease_Click(IntroScreen& screen) {
    step(screen, true);
}

void fitScaleFrame(IntroScreen& screen) {
    QFrame* frame = controls(screen).framescale;
    // Grows the frame where needed and never shrinks it: 200 by 300 with a hint of 240 by 280
    // becomes 240 by 300.
    frame->resize(frame->size().expandedTo(frame->sizeHint()));
}

void installScaleFrame(IntroScreen& screen) {
    QFrame* frame = controls(screen).framescale;
    // The frame must already have a vertical layout when this runs, as the cast does not check it.
    auto* outer = static_cast<QVBoxLayout*>(frame->layout());
    auto* panel = new QWidget(frame);
    panel->setObjectName("logcharacteristics");
    auto* g = new QGridLayout(panel);
    auto* name = new QLabel(panel);
    name->setObjectName("lblogname");
    g->addWidget(name, 0, 0, 1, 2);
    int row = 1;
    for (const auto& [objectName, caption] :
         {std::pair{"newscaleminimum", "Minimum"}, std::pair{"newscalemaximum", "Maximum"}}) {
        g->addWidget(new QLabel(caption, panel), row, 0);
        auto* e = new QLineEdit(panel);
        e->setObjectName(objectName);
        g->addWidget(e, row++, 1);
    }
    // The handlers copy this pointer, so the screen must live as long as the frame's controls can
    // raise events.
    IntroScreen* s = &screen;
    g->addWidget(optionGroup(panel, "Style", "frstyle", "optstyle", {"Uncalibrated", "Calibrated "},
                             [s](int i) { optstyle_Click(*s, i); }),
                 row++, 0, 1, 2);
    g->addWidget(optionGroup(panel, "Filtering", "frfilter", "newoptfilter",
                             {"None", "Light", "Moderate", "Strong"},
                             [s](int i) { newoptfilter_Click(*s, i); }),
                 row++, 0, 1, 2);
    auto* colour = new QGroupBox("Log colour", panel);
    colour->setObjectName("frcolour");
    auto* cl = new QHBoxLayout(colour);
    cl->addWidget(new ColourBand(screen, colour), 1);
    auto* swatch = new QLabel(colour);
    swatch->setObjectName("newcolour");
    swatch->setFixedSize(16, 14);
    cl->addWidget(swatch);
    auto* number = new QLineEdit(colour);
    number->setObjectName("newcolournumber");
    number->setFixedWidth(30);
    cl->addWidget(number);
    g->addWidget(colour, row++, 0, 1, 2);
    g->addWidget(new QLabel("Line thickness", panel), row, 0);
    auto* thickness = new QLineEdit(panel);
    thickness->setObjectName("newlinethickness");
    auto* spin = new QSpinBox(panel);
    spin->setObjectName("newthickspin");
    // Moves the value from the default 0 to 1. As valueChanged is connected only at the end, this
    // does not write into the thickness box.
    spin->setRange(1, 5);
    auto* tl = new QHBoxLayout;
    tl->addWidget(thickness);
    tl->addWidget(spin);
    g->addLayout(tl, row++, 1);
    auto* apply = new QPushButton("Apply", panel);
    apply->setObjectName("comapplyscale");
    auto* close = new QPushButton("Close", panel);
    close->setObjectName("cmdclosescale");
    g->addWidget(apply, row, 0);
    g->addWidget(close, row++, 1);
    auto* vertical = new QGroupBox("Vertical scale", panel);
    auto* vl = new QHBoxLayout(vertical);
    auto* decrease = new QPushButton("Decrease", vertical);
    decrease->setObjectName("comdecrease");
    auto* increase = new QPushButton("Increase", vertical);
    increase->setObjectName("comincrease");
    vl->addWidget(decrease);
    vl->addWidget(increase);
    g->addWidget(vertical, row++, 0, 1, 2);
    // Index 1 puts the panel second in the frame's layout, after the item already at the top.
    outer->insertWidget(1, panel);

    // With the frame as context, these connections end when the frame is destroyed.
    platform::onEvent(apply, &QPushButton::clicked, frame, [s] { comapplyscale_Click(*s); });
    platform::onEvent(close, &QPushButton::clicked, frame, [s] { cmdclosescale_Click(*s); });
    platform::onEvent(decrease, &QPushButton::clicked, frame, [s] { comdecrease_Click(*s); });
    platform::onEvent(increase, &QPushButton::clicked, frame, [s] { comincrease_Click(*s); });
    platform::onEvent(spin, &QSpinBox::valueChanged, frame, [s] { newthickspin_Change(*s); });
}
