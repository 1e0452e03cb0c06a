/*
 * Shows the controls inherited from LogParamsControls as widgets and passes the window's events on
 * to the log-parameter routines. The constructor builds the view first, so that loadLogParams and
 * activateLogParams find the controls bound to widgets. Every way out unloads the window, but only
 * the Close button goes on to closeLogParams.
 */
#include "setup/frmLogParams.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/PictureBox.h"
#include "platform/WindowKeys.h"
#include "setup/ColourBandView.h"

using platform::boundWidget;

frmLogParams::frmLogParams() : platform::Form("frmLogParams") {
    setWindowTitle("Log characteristics");
    cmdclose.onClick = [this] { cmdclose_Click(); };
    buildView();
    platform::setEscapeRejects(*this);
}

void frmLogParams::buildView() {
    auto* outer = new QVBoxLayout(this);
    auto* title = boundWidget<QLabel>(loglabel, this, "loglabel");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);

    auto* range = new QGroupBox(" Log range values ", this);
    range->setObjectName("frame_logrange");
    auto* rangeLayout = new QVBoxLayout(range);
    auto* boxes = new QGroupBox(range);
    boxes->setObjectName("frame_logrange1");
    // The group box already exists here, so it is bound to its control directly instead of being
    // made by boundWidget.
    platform::bindControl(frame_logrange1, boxes);
    auto* boxGrid = new QGridLayout(boxes);
    boxGrid->addWidget(new QLabel("LHS value", boxes), 0, 0);
    boxGrid->addWidget(new QLabel("RHS value", boxes), 0, 1);
    boxGrid->addWidget(boundWidget<QLineEdit>(logdisp_LHSvalue, boxes, "logdisp_LHSvalue"), 1, 0);
    boxGrid->addWidget(boundWidget<QLineEdit>(logdisp_RHSvalue, boxes, "logdisp_RHSvalue"), 1, 1);
    // The auto-scale note lies over the range boxes.
    auto* stack = new QGridLayout;
    stack->addWidget(boxes, 0, 0);
    // Made after the range boxes with the same parent, so Qt stacks it above them in the grid cell
    // 0, 0 that both share.
    auto* note = boundWidget<QLabel>(rangelabel, range, "rangelabel");
    note->setWordWrap(true);
    stack->addWidget(note, 0, 0);
    rangeLayout->addLayout(stack);
    rangeLayout->addWidget(boundWidget<QLabel>(lbminmax, range, "lbminmax"));
    outer->addWidget(range);

    outer->addWidget(
        colourBandFrame(this, "frcolour", QSize(300, 24), pickLogColour, logdisp_colourbox));

    // Gives each option group a frame of its own: Qt treats radio buttons with the same parent as
    // one exclusive set, so a filter choice does not clear the style choice.
    auto options = [&](const char* caption, const char* name, platform::OptionArray& group) {
        auto* frame = new QGroupBox(caption, this);
        frame->setObjectName(name);
        auto* row = new QHBoxLayout(frame);
        for (int i = 0; i < group.count(); ++i)
            row->addWidget(boundWidget<QRadioButton>(group[i], frame));
        outer->addWidget(frame);
    };
    options("Filtering", "frfilter", newoptfilter);
    options("Style", "frstyle", optstyle);

    auto* characteristics = new QGroupBox("Characteristics", this);
    characteristics->setObjectName("Frame1");
    auto* c = new QVBoxLayout(characteristics);
    c->addWidget(boundWidget<QComboBox>(plottype, characteristics, "plottype"));
    outer->addWidget(characteristics);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(boundWidget<QPushButton>(comapply, this, "comapply"));
    buttons->addWidget(boundWidget<QPushButton>(cmdclose, this, "cmdclose"));
    outer->addLayout(buttons);
    // Comes last, once the buttons exist, so that Enter in a range box presses neither of them.
    platform::noDefaultButtons(this);
}

void frmLogParams::Form_Load() {
    loadLogParams(*this);
}

void frmLogParams::Form_Activate() {
    activateLogParams(*this);
    // The band pointer starts as null and is handed to colourBandFrame in buildView, which must
    // therefore have run before this dereference.
    paintColourBand(*logdisp_colourbox);
}

// Leaves cancel as it was, so this handler never holds up the unloading.
void frmLogParams::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("unload log params");
}

void frmLogParams::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window itself; unload does it instead.
    event->ignore();
    platform::handleEvent([] { unload(); });
}

void frmLogParams::reject() {
    platform::handleEvent([] { unload(); });
}

void frmLogParams::cmdclose_Click() {
    // The window goes first; closeLogParams is given no form and so does not get its values
    // through this one.
    unload();
    closeLogParams();
}
