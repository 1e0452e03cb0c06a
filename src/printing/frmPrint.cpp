/*
 * Builds the print set-up window and keeps its controls in step with the shared print window
 * model. The helpers addList, addBox and addLabel each make a control, tie it to one member of the
 * model and enter both in maps under the same name. What the operator does is written to the model
 * or handed to a free routine, and refresh() then copies the model back into the controls.
 * Form_Load lends the model functions that draw on this window's pictures, and Form_Unload takes
 * them back. Controls must be registered before they are looked up by name, so the constructor's
 * order matters.
 */
#include "printing/frmPrint.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/Events.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/TypedNumber.h"
#include "platform/WindowKeys.h"
#include "printing/BullseyePreview.h"
#include "printing/PagePreview.h"
#include "printing/PlotLogs.h"
#include "printing/PrintEntry.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "printing/StyleSamples.h"
#include "state/PrintState.h"

namespace {

// The tab widget takes ownership of the new page. The page is returned so that the caller can pass
// it straight to a layout's constructor, which installs the layout on it.
QWidget* page(QTabWidget* tabs, const QString& caption) {
    auto* w = new QWidget;
    tabs->addTab(w, caption);
    return w;
}

}  // namespace

frmPrint::frmPrint() : Form(QStringLiteral("frmPrint")) {
    setWindowTitle(QStringLiteral("  Print a log"));
    resize(960, 620);
    // Each opening starts from the window's own first values, as a window loaded afresh does:
    // nothing of the last file's print (its comments, its boxes) shows on the next.
    printWindow() = PrintWindowModel();
    // The assignment above replaces the model's contents, not the object. The handlers and maps
    // filled below keep the addresses of its members, so the model must stay where it is for as
    // long as the window lives.
    PrintWindowModel& m = printWindow();
    auto* top = new QVBoxLayout(this);
    TbPrint = new QTabWidget(this);
    QHBoxLayout* row = pageWithSprockets();
    row->addWidget(TbPrint, 1);
    top->addLayout(row);
    // Tabs are numbered in the order they are added, and TbPrint_Click receives that number. A
    // page put in before another shifts the index of every page after it.
    addPrintersPage();
    addStylePage();

    // "Grid "
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Grid ")));
        g->setHorizontalSpacing(18);  // room for the pointer beside the list
        auto* units = new QGroupBox(QStringLiteral("Units"));
        auto* uf = new QFormLayout(units);
        uf->addRow(QStringLiteral("Vertical"), addList("vertunits", m.vertunits, &vertunits_Click));
        uf->addRow(QStringLiteral("Horizontal"),
                   addList("horizunits", m.horizunits, &horizunits_Click));
        g->addWidget(units, 0, 0);
        // These two lists have no pointer, so they are entered for fitLists here; addPointer does
        // it for the lists that have one.
        fittedLists_.emplace_back(lists["vertunits"], 3);
        fittedLists_.emplace_back(lists["horizunits"], 2);

        auto* size = new QGroupBox(QStringLiteral("Size and scale"));
        auto* sg = new QGridLayout(size);
        lb1to = new QLabel(QStringLiteral(" 1:"));
        lbftinch = new QLabel(QStringLiteral("feet/inch"));
        lbsecscm = new QLabel(QStringLiteral("seconds/cm"));
        auto* scale = new QHBoxLayout;
        scale->addWidget(lb1to);
        scale->addWidget(addBox("vertscale", m.vertscale));
        scale->addWidget(lbftinch);
        scale->addWidget(lbsecscm);
        sg->addWidget(new QLabel(QStringLiteral("Vertical scale")), 0, 0);
        sg->addLayout(scale, 0, 1, 1, 2);
        addSizeRow(sg, 1, QStringLiteral("Major vertical division"), "majorvertdivn",
                   m.majorvertdivn, "lbvertunit(0)", m.lbvertunit[0]);
        addSizeRow(sg, 2, QStringLiteral("Minor vertical division"), "minorvertdivn",
                   m.minorvertdivn, "lbvertunit(1)", m.lbvertunit[1]);
        sg->addWidget(new QLabel(QStringLiteral("Annotate every")), 3, 0);
        sg->addWidget(addBox("vertannotation", m.vertannotation), 3, 1);
        g->addWidget(size, 1, 0);

        auto* panels = new QGroupBox(QStringLiteral("Panel size"));
        auto* pg = new QGridLayout(panels);
        addSizeRow(pg, 0, QStringLiteral("Major horizontal division"), "majorhorizdivn",
                   m.majorhorizdivn, "lbhorizunit(0)", m.lbhorizunit[0]);
        addSizeRow(pg, 1, QStringLiteral("Minor horizontal division"), "minorhorizdivn",
                   m.minorhorizdivn, "lbhorizunit(1)", m.lbhorizunit[1]);
        pg->addWidget(addLabel("lbpanel(0)", m.lbpanel[0]), 2, 0);
        pg->addWidget(addBox("widthpanel1", m.widthpanel1), 2, 1);
        pg->addWidget(addLabel("lbhorizunit(2)", m.lbhorizunit[2]), 2, 2);
        pg->addWidget(addLabel("lbpanel(1)", m.lbpanel[1]), 3, 0);
        pg->addWidget(addBox("widthpanel2", m.widthpanel2), 3, 1);
        pg->addWidget(addLabel("lbhorizunit(3)", m.lbhorizunit[3]), 3, 2);
        g->addWidget(panels, 2, 0);

        auto* style = new QGroupBox(QStringLiteral("Minor division line style"));
        auto* st = new QVBoxLayout(style);
        st->addWidget(addList("gridlistline", m.gridlistline, &gridlistline_Click));
        chkfinegrid = new QCheckBox(QStringLiteral("Use thinnest possible grid lines"));
        // setChecked() does not raise clicked, so this runs for the operator's clicks and not when
        // refresh sets the box.
        platform::onEvent(chkfinegrid, &QCheckBox::clicked, this,
                          [](bool on) { printWindow().chkfinegrid = on ? 1 : 0; });
        st->addWidget(chkfinegrid);
        st->addStretch();
        g->addWidget(style, 0, 1, 2, 1);
        // The list must already be in its layout: adding it there makes the group box its parent,
        // and addPointer creates the pointer as a child of that same parent.
        addPointer("pointgrid", lists["gridlistline"], m.pointgrid, 3);

        frdepthtrack = new QGroupBox(QStringLiteral("Depth track width"));
        auto* dg = new QGridLayout(frdepthtrack);
        opttrackauto = new QRadioButton(QStringLiteral("Auto size"));
        opttrackmanual = new QRadioButton(QStringLiteral("Manual"));
        platform::onEvent(opttrackauto, &QRadioButton::clicked, this, [this] {
            opttrackauto_Click();
            refresh();
        });
        platform::onEvent(opttrackmanual, &QRadioButton::clicked, this, [this] {
            opttrackmanual_Click();
            // The refresh has to come before the test below: it enables or disables the width box
            // from the model, and a box still disabled would get no caret.
            refresh();
            // The caret stands after the width, ready for the operator to change it.
            if (QLineEdit* box = boxes["depthtrackwidth"]; box->isEnabled()) {
                box->setFocus();
                box->end(false);
            }
        });
        dg->addWidget(opttrackauto, 0, 0);
        dg->addWidget(opttrackmanual, 1, 0);
        dg->addWidget(addBox("depthtrackwidth", m.depthtrackwidth), 1, 1);
        dg->addWidget(addLabel("lbhorizunit(4)", m.lbhorizunit[4]), 1, 2);
        g->addWidget(frdepthtrack, 2, 1);
        comupdategrid = new QPushButton(QStringLiteral("Update settings"));
        platform::onEvent(comupdategrid, &QPushButton::clicked, this, [this] {
            comupdategrid_Click();
            refresh();
        });
        g->addWidget(comupdategrid, 3, 1);
        g->setRowStretch(4, 1);
    }
    // "Logs "
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Logs ")));
        g->addWidget(new QLabel(QStringLiteral("Logs available")), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Logs to be plotted")), 0, 2);
        g->addWidget(addList("listlogavail", m.listlogavail, &listlogavail_Click), 1, 0);
        g->addWidget(addList("listlogreqd", m.listlogreqd, &listlogreqd_Click), 1, 2);
        auto* buttons = new QVBoxLayout;
        comaddlog = new QPushButton(QStringLiteral("Add log"));
        comremovelog = new QPushButton(QStringLiteral("Remove log"));
        platform::onEvent(comaddlog, &QPushButton::clicked, this, [this] {
            comaddlog_Click();
            refresh();
        });
        platform::onEvent(comremovelog, &QPushButton::clicked, this, [this] {
            comremovelog_Click();
            refresh();
        });
        buttons->addWidget(comaddlog);
        buttons->addWidget(comremovelog);
        g->addLayout(buttons, 1, 1);
    }
    // "Position"
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Position")));
        g->setHorizontalSpacing(18);  // room for the pointers beside the lists
        // The logs' list spans the page: each row shows its log, panel, start and end whole.
        g->addWidget(new QLabel(QStringLiteral("Logs to be printed")), 0, 0, 1, 3);
        g->addWidget(addList("listposition", m.listposition, &listposition_Click), 1, 0, 1, 3);
        auto* f = new QGridLayout;
        f->addWidget(new QLabel(QStringLiteral("Panel")), 0, 0);
        f->addWidget(addBox("panelnumber", m.panelnumber), 0, 1);
        // The upper limit is passed as a function, not a number, so each click reads the value the
        // model holds at that moment.
        spinpanel = addSpin(
            "panelnumber", m.panelnumber, 1, [] { return printWindow().spinpanelMax; }, nullptr);
        f->addWidget(spinpanel, 0, 2);
        f->addWidget(addLabel("lbplotstart", m.lbplotstart), 1, 0);
        f->addWidget(addBox("posnstartindex", m.posnstartindex), 1, 1);
        // A step writes the model and refresh shows it with setText(), which does not raise
        // textEdited. The change routine is therefore given to the spin as well as to the box's
        // own handler below.
        f->addWidget(
            addSpin("posnstartindex", m.posnstartindex, 0, nullptr, &posnstartindex_Change), 1, 2);
        f->addWidget(addBox("posnstart", m.posnstart), 1, 3);
        f->addWidget(addLabel("lbplotend", m.lbplotend), 2, 0);
        f->addWidget(addBox("posnendindex", m.posnendindex), 2, 1);
        f->addWidget(addSpin("posnendindex", m.posnendindex, 0, nullptr, &posnendindex_Change), 2,
                     2);
        f->addWidget(addBox("posnend", m.posnend), 2, 3);
        // This is a second handler on the same signal. The one made in addBox was connected
        // earlier and runs first, so the model already holds the typed text when the change
        // routine is called without arguments.
        platform::onEvent(boxes["posnstartindex"], &QLineEdit::textEdited, this, [this] {
            posnstartindex_Change();
            refresh();
        });
        platform::onEvent(boxes["posnendindex"], &QLineEdit::textEdited, this, [this] {
            posnendindex_Change();
            refresh();
        });
        // Read only, so the operator cannot type here; the text comes from the model through
        // refresh.
        boxes["posnstart"]->setReadOnly(true);
        boxes["posnend"]->setReadOnly(true);
        // The boxes stand under the list at their own width, the choice lists under them.
        f->setColumnStretch(4, 1);
        g->addLayout(f, 2, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Line width")), 3, 0);
        g->addWidget(addList("listwidth", m.listwidth, &listwidth_Click), 4, 0, Qt::AlignTop);
        g->addWidget(new QLabel(QStringLiteral("Colour")), 5, 0);
        g->addWidget(addList("listcolour", m.listcolour, &listcolour_Click), 6, 0, Qt::AlignTop);
        g->addWidget(new QLabel(QStringLiteral("Line style")), 3, 1);
        g->addWidget(addList("listline", m.listline, &listline_Click), 4, 1, Qt::AlignTop);
        g->addWidget(new QLabel(QStringLiteral("Truncate or Wrap")), 5, 1);
        g->addWidget(addList("listwrap", m.listwrap, &listwrap_Click), 6, 1, Qt::AlignTop);
        addPointer("pointlinewidth", lists["listwidth"], m.pointlinewidth, 2);
        addPointer("pointcolour", lists["listcolour"], m.pointcolour, 5);
        addPointer("pointlinestyle", lists["listline"], m.pointlinestyle, 5);
        addPointer("pointlinewrap", lists["listwrap"], m.pointlinewrap, 4);
        comupdateposns = new QPushButton(QStringLiteral("Update settings"));
        platform::onEvent(comupdateposns, &QPushButton::clicked, this, [this] {
            comupdateposns_Click();
            refresh();
        });
        g->addWidget(comupdateposns, 7, 1);
        g->setRowStretch(8, 1);
        g->setColumnMinimumWidth(2, 12);
        g->setColumnStretch(2, 1);
    }
    // "Range"
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Range")));
        g->addWidget(new QLabel(QStringLiteral("Logs to be printed")), 0, 0);
        g->addWidget(addList("listrange", m.listrange, &listrange_Click), 1, 0, 4, 1);
        auto* f = new QFormLayout;
        f->addRow(QStringLiteral("LHS value"), addBox("LHSvalue", m.LHSvalue));
        f->addRow(QStringLiteral("RHS value"), addBox("RHSvalue", m.RHSvalue));
        comupdaterange = new QPushButton(QStringLiteral("Update settings"));
        platform::onEvent(comupdaterange, &QPushButton::clicked, this, [this] {
            comupdaterange_Click();
            refresh();
        });
        f->addRow(comupdaterange);
        auto* depthTime = new QGroupBox(QStringLiteral("Depth - Time"));
        auto* d = new QFormLayout(depthTime);
        d->addRow(QStringLiteral("Start index"), addBox("startindex", m.startindex));
        d->addRow(QStringLiteral("Print start value"),
                  addBox("printstartvalue", m.printstartvalue));
        d->addRow(QStringLiteral("End index"), addBox("endindex", m.endindex));
        d->addRow(QStringLiteral("End value"), addBox("printendvalue", m.printendvalue));
        d->addRow(addLabel("lbdepth", m.lbdepth));
        d->addRow(addLabel("lbprintlength", m.lbprintlength));
        d->addRow(addLabel("lbdepthrange", m.lbdepthrange));
        labels["lbdepthrange"]->setWordWrap(
            true);  // the file's range and time: two lines if need be
        f->addRow(depthTime);
        g->addLayout(f, 1, 1);
        g->setRowStretch(4, 1);
        // The argument tells which box was edited: 1 for the start index, 2 for the end index
        // below.
        platform::onEvent(boxes["startindex"], &QLineEdit::textEdited, this, [this] {
            UpdateDepthTimeRange(1);
            refresh();
        });
        platform::onEvent(boxes["endindex"], &QLineEdit::textEdited, this, [this] {
            UpdateDepthTimeRange(2);
            refresh();
        });
        boxes["printstartvalue"]->setReadOnly(true);
        boxes["printendvalue"]->setReadOnly(true);
    }
    // "Filter"
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Filter")));
        g->addWidget(new QLabel(QStringLiteral("Logs to be printed")), 0, 0);
        g->addWidget(addList("listfilter", m.listfilter, &listfilter_Click), 1, 0, 2, 1);
        auto* smoothing = new QGroupBox(QStringLiteral("Filter smoothing"));
        auto* sg = new QGridLayout(smoothing);
        sg->addWidget(new QLabel(QStringLiteral("Filter length (no. points)")), 0, 0);
        sg->addWidget(addBox("filterlevel", m.filterlevel), 0, 1);
        auto* note =
            new QLabel(QStringLiteral("Filter must be an odd number of points, i.e. 3, 5, 7, 9 "
                                      "etc.  If an even number is entered "
                                      "it will be increased by 1 to maintain an odd number."));
        note->setWordWrap(true);
        sg->addWidget(note, 1, 0, 1, 2);
        comupdatefilter = new QPushButton(QStringLiteral("Update settings"));
        platform::onEvent(comupdatefilter, &QPushButton::clicked, this, [this] {
            comupdatefilter_Click();
            refresh();
        });
        sg->addWidget(comupdatefilter, 2, 1);
        g->addWidget(smoothing, 1, 1, Qt::AlignTop);
        g->setRowStretch(2, 1);
    }
    addOtherPage();
    // The lists' column stops.
    lists["listposition"]->setColumnStops({170, 214, 277});
    lists["listrange"]->setColumnStops({185, 265});
    lists["listfilter"]->setColumnStops({240});
    // The number repeats the last column stop set for the same list just above, so the two must be
    // changed together.
    widenToLastColumn(lists["listposition"], 277, QStringLiteral("  999.9"));
    widenToLastColumn(lists["listrange"], 265, QStringLiteral("-10000.0"));
    widenToLastColumn(lists["listfilter"], 240, QStringLiteral("None"));
    // Connected only after the pages are built. Adding the first tab to an empty tab widget
    // already raises currentChanged, and refresh would then follow pointers to controls that do
    // not exist yet, such as comaddlog.
    platform::onEvent(TbPrint, &QTabWidget::currentChanged, this, [this](int index) {
        TbPrint_Click(index);
        refresh();
    });

    auto* buttons = new QHBoxLayout;
    addTemplateButtons(buttons);
    buttons->addStretch();
    comprint = new QPushButton(QStringLiteral("Print"));
    comexit = new QPushButton(QStringLiteral("Close"));
    platform::onEvent(comprint, &QPushButton::clicked, this, [this] { comprint_Click(); });
    platform::onEvent(comexit, &QPushButton::clicked, this, [this] { comexit_Click(); });
    buttons->addWidget(comprint);
    buttons->addWidget(comexit);
    top->addLayout(buttons);
    comexit->setObjectName("comexit");
    platform::setKeyButtons(*this, "", "comexit");
}

// Makes a list that shows the model's rows and enters it under `name` for refresh and for the
// later steps of the constructor. The handler keeps a reference to `model`, so that must be a
// member of the print window's model and not a local. `click` may be null; the selection is then
// stored and shown, nothing more.
platform::SBList* frmPrint::addList(const QString& name, PrintList& model, void (*click)()) {
    auto* list = new platform::SBList(this);
    list->setCodeSelectionQuiet(true);
    list->bindRows(model.rows);
    list->onClick = [this, list, &model, click] {
        // A selection set by refresh is not the operator's choice. Without this test, a click
        // raised by it would run the click routine and enter refresh again from within itself.
        if (refreshing_) return;
        // The click routine takes no arguments, so the chosen row has to be in the model before it
        // is called.
        model.ListIndex = list->ListIndex();
        if (click) click();
        refresh();
    };
    lists[name] = list;
    listModels_[name] = &model;
    return list;
}

// Makes a text box whose typing goes to `model` letter by letter, as raw text with no check of its
// content. textEdited is raised by typing but not by setText(), so refresh can fill the box
// without the text being written back.
QLineEdit* frmPrint::addBox(const QString& name, QString& model) {
    auto* box = new QLineEdit(this);
    platform::onEvent(box, &QLineEdit::textEdited, this,
                      [&model](const QString& text) { model = text; });
    boxes[name] = box;
    boxModels_[name] = &model;
    return box;
}

// Labels go one way only: refresh copies caption and colour from the model, and nothing is written
// back.
QLabel* frmPrint::addLabel(const QString& name, PrintLabel& model) {
    auto* label = new QLabel(this);
    labels[name] = label;
    labelModels_[name] = &model;
    return label;
}

void frmPrint::addSizeRow(QGridLayout* grid, int row, const QString& caption, const QString& box,
                          QString& model, const QString& unitLabel, PrintLabel& unit) {
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(addBox(box, model), row, 1);
    grid->addWidget(addLabel(unitLabel, unit), row, 2);
}

// Makes the two small buttons that step the number held as text in `model`. The step works on the
// model, not on the box, and refresh brings the new number to the screen. With `min` 1 and a limit
// of 4, "4" stepped up becomes 5 and is cut back to 4, while an empty text stepped down becomes -1
// and is raised to 1.
QWidget* frmPrint::addSpin(const QString& box, QString& model, int min, int (*max)(),
                           void (*change)()) {
    auto* spin = new QWidget(this);
    auto* v = new QVBoxLayout(spin);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* up = new QToolButton(spin);
    auto* down = new QToolButton(spin);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(18, 11);
        v->addWidget(b);
    }
    auto step = [this, &model, min, max, change](int by) {
        // A typed index beyond an int's reach (1e30, or beyond a Double) steps from the int's end;
        // a text that is no number whole ("3,5", "12 m") steps from 0, as an empty box does.
        const TypedNumber typed = readTypedNumber(model);
        const double from = typed.reading == TypedNumber::AboveDouble   ? 2147483646.0
                            : typed.reading == TypedNumber::BelowDouble ? -2147483647.0
                                                                        : typed.value;
        // The bounds lie one inside the ends of an int, so adding 1 or -1 cannot overflow:
        // 2147483646 + 1 is 2147483647, the largest int. The conversion drops a fraction, so 4.7
        // stepped up gives 5.
        int value = int(std::clamp(from, -2147483647.0, 2147483646.0)) + by;
        if (max) value = std::min(value, max());
        // The lower limit is applied last and so wins if max() ever returns less than `min`.
        value = std::max(value, min);
        model = QString::number(value);
        // `change` takes no arguments, so it runs after the new number is in the model and before
        // refresh shows what it altered.
        if (change) change();
        refresh();
    };
    platform::onEvent(up, &QToolButton::clicked, this, [step] { step(1); });
    platform::onEvent(down, &QToolButton::clicked, this, [step] { step(-1); });
    spins[box] = {up, down};
    return spin;
}

// Makes the small arrow that marks the chosen row of `list`. The address of `row` is kept and read
// at each placing, so it must be a member of the model; a temporary would leave a dangling
// pointer.
void frmPrint::addPointer(const QString& name, platform::SBList* list, const int& row, int rows) {
    auto* pointer = new QLabel(list->parentWidget());
    // Room right of the list for the pointer, inside whatever holds the list.
    if (QLayout* around = list->parentWidget()->layout()) {
        QMargins margins = around->contentsMargins();
        // 17 pixels in all: 3 is the offset that placePointers uses, 12 the arrow's width and 2
        // the clearance after it. A margin that is already wider is kept.
        margins.setRight(std::max(margins.right(), 3 + 12 + 2));
        around->setContentsMargins(margins);
    }
    QImage arrow(12, 12, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    // The triangle has its tip at the left, at (2, 6), so it points towards the list it stands
    // beside.
    p.drawPolygon(QPolygon({QPoint(11, 1), QPoint(11, 11), QPoint(2, 6)}));
    p.end();
    pointer->setPixmap(QPixmap::fromImage(arrow));
    pointer->setFixedSize(12, 12);
    pointers[name] = pointer;
    pointerRows_[name] = {list, &row, rows};
    fittedLists_.emplace_back(list, rows);
}

void frmPrint::fitLists() {
    // A choice list shows every choice whole: no scroll bar takes a row's room, no text is cut.
    for (auto& [list, rows] : fittedLists_) {
        // An empty list has no first row to measure, and the height worked out from it would be
        // meaningless, so its size is left as it is.
        if (list->count() == 0) continue;
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The first row's height stands for all rows, and the registered number of rows is used
        // instead of the current count. With rows of 17 pixels, 5 rows and a frame of 1, the list
        // becomes 17 * 5 + 2 = 87 pixels high.
        list->setFixedHeight(list->sizeHintForRow(0) * rows + 2 * list->frameWidth());
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
    }
}

void frmPrint::widenToLastColumn(platform::SBList* list, int lastStop, const QString& widest) {
    // The scroll bar's width is added whether or not the bar is showing, so that it does not cover
    // the last column when it appears.
    list->setMinimumWidth(lastStop + list->fontMetrics().horizontalAdvance(widest) +
                          2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());
}

void frmPrint::placePointers() {
    for (auto& [name, pointer] : pointers) {
        // `pointers` and `pointerRows_` must hold the same names, as addPointer ensures. A name
        // missing here would be inserted with null pointers, which the next lines follow.
        const auto [list, row, rows] = pointerRows_[name];
        // A row of -1, meaning no choice, puts the pointer at the first row. The count below is at
        // least 1, so an empty list causes no division by zero.
        const int n = std::max(*row, 0);
        const int count = std::max(list->count(), 1);
        const QRect r = list->geometry();
        // The list's height is shared out evenly over its rows. Row 2 of 5 in a list 87 pixels
        // high gives 2 * 87 / 5 = 34.8, so the pointer's top is 35 pixels below the list's. The
        // list's geometry is in its parent's coordinates, which suit the pointer because both have
        // the same parent.
        pointer->move(r.right() + 3, r.top() + int(roundHalfEven(double(n) * r.height() / count)));
        pointer->raise();
    }
}

// The pointers belong to no layout, so they do not follow when a new window size moves the lists;
// they have to be placed again.
void frmPrint::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    placePointers();
}

// Before the window is shown, the layouts may not yet have given the lists their final places, so
// the pointers are placed again here.
void frmPrint::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    placePointers();
}

void frmPrint::refresh() {
    // While this is set, the lists' click handlers return at once. It is cleared at the very end,
    // after refreshPages.
    refreshing_ = true;
    const PrintWindowModel& m = printWindow();
    // The text is set only where it differs, because setText() moves the caret to the end. This
    // also runs while the operator types in an index box, and the caret would jump at each letter.
    // Each box needs its entry in boxModels_, since a missing one would be a null pointer.
    for (auto& [name, box] : boxes)
        if (box->text() != *boxModels_[name]) box->setText(*boxModels_[name]);
    for (auto& [name, list] : lists) {
        // A list refilled through its rows shows them already; the selection follows the model.
        if (list->ListIndex() != listModels_[name]->ListIndex)
            list->setListIndex(listModels_[name]->ListIndex);
    }
    for (auto& [name, label] : labels) {
        const PrintLabel& l = *labelModels_[name];
        label->setText(l.Caption);
        // Colour 12 gives bold red; with any other value the style sheet is emptied and the label
        // returns to its normal look.
        label->setStyleSheet(l.colour == 12
                                 ? QStringLiteral("color: rgb(255, 0, 0); font-weight: bold")
                                 : QString());
    }
    comaddlog->setEnabled(m.comaddlogEnabled);
    comremovelog->setEnabled(m.comremovelogEnabled);
    chkfinegrid->setChecked(m.chkfinegrid == 1);
    // The two buttons share a parent and exclude each other, and Qt does not let the ticked one of
    // such a pair be unticked directly. The call that passes true is the one that moves the tick,
    // so both calls are needed.
    opttrackauto->setChecked(m.opttrackauto);
    opttrackmanual->setChecked(!m.opttrackauto);
    boxes["depthtrackwidth"]->setEnabled(m.depthtrackwidthEnabled);
    frdepthtrack->setVisible(m.frdepthtrackVisible);
    // The " 1:" before the scale box belongs to a plain ratio, so it shows only when neither
    // feet/inch nor seconds/cm does.
    const bool ratio = !m.lbftinchVisible && !m.lbsecscmVisible;
    lb1to->setVisible(ratio);
    lbftinch->setVisible(m.lbftinchVisible);
    lbsecscm->setVisible(m.lbsecscmVisible);
    for (const char* name : {"lbpanel(1)", "lbhorizunit(3)"})
        labels[name]->setVisible(m.widthpanel2Visible);
    boxes["widthpanel2"]->setVisible(m.widthpanel2Visible);
    placePointers();
    refreshPages();
    refreshing_ = false;
}

void frmPrint::Form_Load() {
    PrintWindowModel& m = printWindow();
    // These functions are set before printWindowLoad so that the model can already draw while it
    // loads. They have to be set at each load, because the constructor replaced the whole model.
    // Each captures this window and is valid only while the window exists.
    m.clearPage = [this] { picpage->Cls(); };
    m.printOnPage = [this](double x, double y, const QString& text) {
        picpage->setCurrentX(x);
        picpage->setCurrentY(y);
        picpage->Print(text);
    };
    m.drawPreview = [this] { drawpagepreview(printWindow(), *picpage); };
    m.drawBullseye = [this] { drawpreviewbullseye(printWindow(), *picpage); };
    m.drawStyleSample = [this](int index, bool selected) {
        // picstyle has two entries, so any other index is ignored.
        if (index == 0 || index == 1) drawStyleSample(*picstyle[index], index, selected);
    };
    printWindowLoad([this] {
        TbPrint->setCurrentIndex(0);
        scalePagePicture();
        drawSprockets();
    });
    // The order matters: loading fills the model, refresh shows it, and fitLists then measures the
    // lists, passing over any that are still empty.
    refresh();
    fitLists();
}

// `cancel` is left as it came, so nothing here stops the window from closing.
void frmPrint::Form_Unload(int& cancel) {
    (void)cancel;
    // Called while the drawing functions are still set, so the model's unload routine can use
    // them; they are cleared only afterwards.
    printWindowUnload();
    // The model outlives the window: it no longer draws here.
    PrintWindowModel& m = printWindow();
    m.clearPage = nullptr;
    m.printOnPage = nullptr;
    m.drawPreview = nullptr;
    m.drawBullseye = nullptr;
    m.drawStyleSample = nullptr;
}

// The leading :: calls the free routine that prints. Without it the name would mean this method,
// which would call itself without end.
void frmPrint::comprint_Click() {
    ::comprint_Click();
    // Printing may have changed the model, so the controls are brought up to date afterwards; the
    // button's handler does not do it.
    refresh();
}

void frmPrint::comexit_Click() {
    unload();
}
