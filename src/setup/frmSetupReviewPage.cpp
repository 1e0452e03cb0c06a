// The setup window's "Log review" tab: its view over the tab's controls (LogReviewControls) and
// where the tab takes part in the window's showing, OK and Cancel.

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "platform/ControlBinding.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "setup/LogReviewControls.h"
#include "setup/LogReviewTab.h"
#include "setup/SetupHooks.h"
#include "setup/frmSetup.h"

void frmSetup::buildReviewPage(QTabWidget* review) {
    using platform::boundWidget;
    QWidget* page = tabs_->widget(tabLogReview);
    platform::tabPage(tabs_, tabLogReview)->addWidget(review);
    QWidget* selection = review->widget(0);
    auto* form = new QFormLayout;
    form->addRow(boundWidget<QCheckBox>(model_.ShowLithology, selection));
    form->addRow("Depth column position", boundWidget<QLineEdit>(model_.logdisp_depthchannel, selection));
    form->addRow("Line thickness", boundWidget<QLineEdit>(model_.logdisp_linethick, selection));
    platform::tabPage(review, 0)->addLayout(form);
    platform::tabPage(review, 0)->addStretch();
    QWidget* advanced = review->widget(3);
    platform::tabPage(review, 3)->addWidget(boundWidget<QCheckBox>(model_.optdisplayTIME, advanced));
    platform::tabPage(review, 3)->addWidget(boundWidget<QCheckBox>(model_.optnosensoroffset, advanced));
    platform::tabPage(review, 3)->addStretch();
    (void)page;
}

void frmSetup::paintReviewColourBand() {}

// Each showing: the review display's working and original copies, first selections, spins; the
// tab prepared when it is the one shown.
void frmSetup::activateReviewPage() {
    loadReviewTab();
    paintReviewColourBand();
    DoEvents();
    if (TbSetup.Tab() == tabLogReview) prepareReviewTab(model_.TbLogDisplay, true);
}

// The log review tab chosen: its marker and which of its frames show.
void frmSetup::prepareLogReviewTab() {
    prepareReviewTab(model_.TbLogDisplay, false);
}

// OK: the first displayed log selected, the lithology column chosen, the working copy kept.
void frmSetup::keepReviewDisplay() {
    selectFirstDisplayedLog();
    if (loadedLogStore().FileOrigin.trimmed() == "Tarvik") {
        if (model_.ShowLithology.ticked()) {
            loadTarviklithology();
        } else {
            loadedLogStore().DisplayLithCount = 0;
        }
    }
    log_savesettings();
}

// Cancel: the review display table back from the original copy.
void frmSetup::restoreReviewDisplay() {
    log_saveORIGsettings();
}

// OK and Cancel: the review page's blinking marker stopped and hidden.
void frmSetup::stopReviewMarker() {
    ::stopReviewMarker();
}

ReviewTrackArea frmSetup::reviewTrackArea() const {
    const auto& width = setupHooks().reviewPictureWidth;
    return {double(width ? width() : platform::screenFacts().widthPx), model_.ShowLithology.ticked()};
}

// The spins of the depth column's place and the line thickness write their value into their
// boxes.
void frmSetup::logdisp_depthspin_Change() {
    model_.logdisp_depthchannel.setText(CStr(logReviewControls().logdisp_depthspin.Value()));
}

void frmSetup::logdisp_thickspin_Change() {
    model_.logdisp_linethick.setText(CStr(logReviewControls().logdisp_thickspin.Value()));
}

void frmSetup::comadvanced_Click() {
    model_.TbLogDisplay.setTabVisible(3, true);
    model_.TbLogDisplay.setTab(3);
}

// The tab's controls outlive the window: their events reach it only while it exists.
void frmSetup::connectReviewHandlers(bool on) {
    LogReviewControls& c = logReviewControls();
    if (!on) {
        for (platform::CommandButton* b :
             {&c.logdisp_addlog, &c.logdisp_removelog, &c.comadvanced})
            b->onClick = nullptr;
        c.logdisp_movelog.onUpClick = c.logdisp_movelog.onDownClick = nullptr;
        c.logdisp_depthspin.onUpClick = c.logdisp_depthspin.onDownClick = nullptr;
        c.logdisp_thickspin.onUpClick = c.logdisp_thickspin.onDownClick = nullptr;
        c.logdisp_autoscale.onClick = nullptr;
        c.optshowcurrentvoltage.onClick = c.optshowmagmarker.onClick = nullptr;
        return;
    }
    c.logdisp_addlog.onClick = [this] { logdisp_addlog_Click(reviewTrackArea()); };
    c.logdisp_removelog.onClick = [this] { logdisp_removelog_Click(reviewTrackArea()); };
    c.comadvanced.onClick = [this] { comadvanced_Click(); };
    c.logdisp_movelog.onUpClick = [] { logdisp_movelog_UpClick(); };
    c.logdisp_movelog.onDownClick = [] { logdisp_movelog_DownClick(); };
    c.logdisp_depthspin.onUpClick = [this] {
        if (stepReviewSpin(DepthSpin, 1)) logdisp_depthspin_Change();
    };
    c.logdisp_depthspin.onDownClick = [this] {
        if (stepReviewSpin(DepthSpin, -1)) logdisp_depthspin_Change();
    };
    c.logdisp_thickspin.onUpClick = [this] {
        if (stepReviewSpin(ThickSpin, 1)) logdisp_thickspin_Change();
    };
    c.logdisp_thickspin.onDownClick = [this] {
        if (stepReviewSpin(ThickSpin, -1)) logdisp_thickspin_Change();
    };
    c.logdisp_autoscale.onClick = [] { logdisp_autoscale_Click(); };
    c.optshowcurrentvoltage.onClick = [] { optshowcurrentvoltage_Click(); };
    c.optshowmagmarker.onClick = [] { optshowmagmarker_Click(); };
}

