// The setup window's "Log review" tab: its view over the tab's controls (LogReviewControls) and
// where the tab takes part in the window's showing, OK and Cancel.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDisplaySetup.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "setup/ColourBandView.h"
#include "setup/LogReviewControls.h"
#include "setup/LogReviewTab.h"
#include "setup/SetupHooks.h"
#include "setup/frmSetup.h"

namespace {

// The row pitch of the displayed-logs list: its colour boxes stand one row apart beside it.
constexpr int kRowHeight = 18;

// A list box over a list control: the entries and the selection follow the control; the
// operator's selection (raising its Click) goes to the control, a double click runs
// `doubleClick`.
void bindList(platform::ComboBox& list, QListWidget* w, std::function<void()> doubleClick = {}) {
    QPointer<QListWidget> guard(w);
    auto update = [&list, guard] {
        if (!guard) return;
        const QSignalBlocker block(guard.data());
        QStringList shown;
        for (int i = 0; i < guard->count(); ++i) shown << guard->item(i)->text();
        QStringList items;
        for (int i = 0; i < list.ListCount(); ++i) items << list.List(i);
        if (items != shown) {
            guard->clear();
            for (const QString& item : items) {
                auto* row = new QListWidgetItem(item, guard.data());
                row->setSizeHint(QSize(0, kRowHeight));
            }
        }
        guard->setCurrentRow(list.ListIndex());
        guard->setEnabled(list.Enabled());
    };
    list.setViewUpdate(update);
    update();
    // The operator's moves of the highlighted row (a click, the arrow keys, a drag, a typed
    // letter) are the selection the tab acts on; a click on the row already highlighted selects
    // it again, as a click does.
    platform::onEvent(w, &QListWidget::currentRowChanged, w, [&list](int row) {
        if (row >= 0) list.setListIndex(row);
    });
    platform::onEvent(w, &QListWidget::itemClicked, w,
                      [&list, w](QListWidgetItem* item) { list.setListIndex(w->row(item)); });
    if (doubleClick) {
        // The entry double-clicked is the one acted on, selected first as a click would.
        platform::onEvent(w, &QListWidget::itemDoubleClicked, w,
                          [&list, w, doubleClick](QListWidgetItem* item) {
                              list.setListIndex(w->row(item));
                              doubleClick();
                          });
    }
}

// A small box that reports a press of the left button.
class PressBox : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onPress;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onPress) platform::handleEvent(onPress);
    }
};

}  // namespace

void frmSetup::buildReviewPage(QTabWidget* review) {
    using platform::boundWidget;
    LogReviewControls& c = logReviewControls();
    QWidget* page = tabs_->widget(tabLogReview);
    QVBoxLayout* pageLayout = platform::tabPage(tabs_, tabLogReview);
    auto* top = new QHBoxLayout;
    pageLayout->addLayout(top);
    pageLayout->addWidget(review);

    // ---- The displayed logs, their colour boxes and the marker beside the selected one
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* rows = new QWidget(page);
    rows->setObjectName("logdisplay_rows");
    auto* displayed = new QListWidget(rows);
    displayed->setObjectName("logdisplay_list");
    displayed->setUniformItemSizes(true);
    displayed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = displayed->frameWidth();
    const int listHeight = LogReviewControls::Places * kRowHeight + 2 * frame;
    displayed->setGeometry(20, 18, 220, listHeight);
    bindList(c.logdisplay_list, displayed);
    auto* captionLogs = new QLabel("Logs displayed", rows);
    captionLogs->move(20, 0);
    captionLogs->adjustSize();
    auto* captionColour = new QLabel("Colour", rows);
    captionColour->move(246, 0);
    captionColour->adjustSize();
    for (int r = 0; r < LogReviewControls::Places; ++r) {
        auto* box = new PressBox(rows);
        box->setObjectName(QString("logdisp_colour%1").arg(r));
        box->setGeometry(248, 18 + frame + r * kRowHeight + 2, 16, kRowHeight - 4);
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        box->onPress = [r] { logdisp_colour_Click(r); };
        QPointer<QLabel> guard(box);
        ReviewColourBox& model = c.logdisp_colour[size_t(r)];
        auto update = [&model, guard] {
            if (!guard) return;
            QPalette p = guard->palette();
            p.setColor(QPalette::Window, platform::toQColor(model));
            guard->setPalette(p);
            guard->setVisible(model.Visible());
        };
        model.setViewUpdate(update);
        update();
    }
    auto* marker = new QLabel(rows);
    marker->setObjectName("setup_flash");
    marker->setPixmap(style()->standardPixmap(QStyle::SP_ArrowRight).scaled(16, 16));
    marker->resize(16, 16);
    {
        QPointer<QLabel> guard(marker);
        ReviewMarker& model = c.setup_flash;
        auto update = [&model, guard, frame] {
            if (!guard) return;
            // Beside the row's colour box: two pixels above its top.
            guard->move(0, 18 + frame + model.Row() * kRowHeight + 2 - 2);
            guard->setVisible(model.Visible());
        };
        model.setViewUpdate(update);
        update();
    }
    rows->setFixedSize(300, 18 + listHeight);
    left->addWidget(rows);
    auto* moves = new QHBoxLayout;
    moves->addWidget(platform::upDownWidget(c.logdisp_movelog, page, "logdisp_movelog"));
    moves->addWidget(boundWidget<QPushButton>(c.logdisp_removelog, page, "logdisp_removelog"));
    moves->addStretch();
    left->addLayout(moves);
    left->addWidget(boundWidget<QCheckBox>(c.logdisp_autoscale, page, "logdisp_autoscale"));
    left->addStretch();

    // ---- Display-wide settings
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    right->addWidget(boundWidget<QCheckBox>(model_.ShowLithology, page));
    auto* form = new QFormLayout;
    auto* posn = new QHBoxLayout;
    posn->addWidget(boundWidget<QLineEdit>(model_.logdisp_depthchannel, page));
    posn->addWidget(platform::upDownWidget(c.logdisp_depthspin, page, "logdisp_depthspin"));
    form->addRow("Posn", posn);
    auto* thick = new QHBoxLayout;
    thick->addWidget(boundWidget<QLineEdit>(model_.logdisp_linethick, page));
    thick->addWidget(platform::upDownWidget(c.logdisp_thickspin, page, "logdisp_thickspin"));
    form->addRow("Line thickness", thick);
    right->addLayout(form);
    auto* colourFrame = colourBandFrame(
        page, "Frame3", QSize(225, 20),
        [](int button, double x, double width) { logdisp_colourbox_MouseDown(button, x, width); },
        reviewColourBand_);
    right->addWidget(colourFrame);
    auto* backFrame = new QGroupBox("Display background colour", page);
    backFrame->setObjectName("Frame4");
    auto* backLayout = new QHBoxLayout(backFrame);
    for (int i = 0; i < c.logdisp_backcolour.count(); ++i)
        backLayout->addWidget(boundWidget<QRadioButton>(c.logdisp_backcolour[i], backFrame));
    right->addWidget(backFrame);
    right->addWidget(boundWidget<QPushButton>(c.comadvanced, page, "comadvanced"));
    right->addStretch();

    // ---- "Selection"
    QWidget* selection = review->widget(0);
    platform::tabPage(review, 0)->addWidget(
        boundWidget<QLabel>(c.msg_nologs, selection, "msg_nologs"));
    auto* availableFrame = new QGroupBox(" Logs available ", selection);
    availableFrame->setObjectName("frame_logsavailable");
    platform::bindControl(c.frame_logsavailable, availableFrame);
    auto* availableLayout = new QHBoxLayout(availableFrame);
    auto* available = new QListWidget(availableFrame);
    available->setObjectName("logavailable_list");
    bindList(c.logavailable_list, available,
             [this] { logavailable_list_DblClick(reviewTrackArea()); });
    availableLayout->addWidget(available);
    availableLayout->addWidget(
        boundWidget<QPushButton>(c.logdisp_addlog, availableFrame, "logdisp_addlog"));
    platform::tabPage(review, 0)->addWidget(availableFrame);

    // ---- "Range": the boxes of every place lie on top of each other
    QWidget* rangePage = review->widget(1);
    auto* rangeFrame = new QGroupBox(" Log range values ", rangePage);
    rangeFrame->setObjectName("frame_logrange");
    auto* rangeLayout = new QVBoxLayout(rangeFrame);
    auto* boxes = new QGroupBox(rangeFrame);
    boxes->setObjectName("frame_logrange1");
    platform::bindControl(c.frame_logrange1, boxes);
    auto* grid = new QGridLayout(boxes);
    grid->addWidget(new QLabel("LHS value", boxes), 0, 0);
    grid->addWidget(new QLabel("RHS value", boxes), 0, 1);
    auto* characteristics = new QGroupBox(" Characteristics ", rangePage);
    characteristics->setObjectName("Frame5");
    auto* plotGrid = new QGridLayout(characteristics);
    for (int r = 0; r < LogReviewControls::Places; ++r) {
        const QByteArray n = QByteArray::number(r);
        grid->addWidget(
            boundWidget<QLineEdit>(c.logdisp_LHSvalue[size_t(r)], boxes, "logdisp_LHSvalue" + n), 1,
            0);
        grid->addWidget(
            boundWidget<QLineEdit>(c.logdisp_RHSvalue[size_t(r)], boxes, "logdisp_RHSvalue" + n), 1,
            1);
        plotGrid->addWidget(boundWidget<QComboBox>(*c.logdisp_plottype[size_t(r)], characteristics,
                                                   "logdisp_plottype" + n),
                            0, 0);
    }
    // The note speaks of the values below it.
    auto* note = boundWidget<QLabel>(c.Lb_range, rangeFrame, "Lb_range");
    note->setWordWrap(true);
    rangeLayout->addWidget(note);
    rangeLayout->addWidget(boxes);
    platform::tabPage(review, 1)->addWidget(rangeFrame);
    platform::tabPage(review, 1)->addWidget(characteristics);

    // ---- "Filtering"
    QWidget* filtering = review->widget(2);
    auto* text = new QLabel(
        "A simple running mean filter can be applied to the displayed logs.  The number of "
        "points used in the filter is 3 for LOW, 7 for MEDIUM and 15 for HIGH.",
        filtering);
    text->setWordWrap(true);
    platform::tabPage(review, 2)->addWidget(text);
    auto* level = new QFormLayout;
    level->addRow("Filtering level", boundWidget<QComboBox>(c.LogSmoothing, filtering));
    platform::tabPage(review, 2)->addLayout(level);

    // ---- "Advanced options"
    QWidget* advanced = review->widget(3);
    for (platform::CheckBox* box : {&model_.optnosensoroffset, &model_.optdisplayTIME})
        platform::tabPage(review, 3)->addWidget(boundWidget<QCheckBox>(*box, advanced));
    for (platform::CheckBox* box : {&c.optshowcurrentvoltage, &c.optshowmagmarker})
        platform::tabPage(review, 3)->addWidget(boundWidget<QCheckBox>(*box, advanced));
    for (int i = 0; i < 4; ++i) platform::tabPage(review, i)->addStretch();
}

void frmSetup::paintReviewColourBand() {
    if (reviewColourBand_) paintColourBand(*reviewColourBand_);
}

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
    if (loadedLogStore().FileOrigin == LoadedFileOrigin::Tarvik) {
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
    return {double(setupHooks().reviewPictureWidth()), model_.ShowLithology.ticked()};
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
        for (platform::CommandButton* b : {&c.logdisp_addlog, &c.logdisp_removelog, &c.comadvanced})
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
