#include "printing/frmPrint.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/SBList.h"
#include "printing/PlotLogs.h"
#include "printing/PrintEntry.h"
#include "printing/PrintRange.h"
#include "state/PrintState.h"
#include "printing/PrintWindowModel.h"

namespace {

QWidget* page(QTabWidget* tabs, const QString& caption) {
    auto* w = new QWidget;
    tabs->addTab(w, caption);
    return w;
}

}  // namespace

frmPrint::frmPrint() : Form(QStringLiteral("frmPrint")) {
    setWindowTitle(QStringLiteral("  Print a log"));
    resize(960, 620);
    PrintWindowModel& m = printWindow();
    auto* top = new QVBoxLayout(this);
    TbPrint = new QTabWidget(this);
    top->addWidget(TbPrint);

    // "Grid "
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Grid ")));
        auto* size = new QFormLayout;
        size->addRow(QStringLiteral("Vertical units"), addList("vertunits", m.vertunits, [] {
                         SetDefaultValues(horizUnitsShown(), vertUnitsShown());
                         UpdatePositionList(), UpdateRangeList(), UpdateFilterList(), RefreshPreview();
                     }));
        size->addRow(QStringLiteral("Horizontal units"), addList("horizunits", m.horizunits, [] {
                         printState().PrintHorizUnits = horizUnitsShown();
                         SetDefaultValues(horizUnitsShown(), vertUnitsShown());
                         UpdatePositionList(), UpdateRangeList(), UpdateFilterList(), RefreshPreview();
                     }));
        size->addRow(QStringLiteral(" 1:"), addBox("vertscale", m.vertscale));
        size->addRow(QStringLiteral("Major vertical division"), addBox("majorvertdivn", m.majorvertdivn));
        size->addRow(QStringLiteral("Minor vertical division"), addBox("minorvertdivn", m.minorvertdivn));
        size->addRow(QStringLiteral("Annotate every"), addBox("vertannotation", m.vertannotation));
        size->addRow(QStringLiteral("Major horizontal division"), addBox("majorhorizdivn", m.majorhorizdivn));
        size->addRow(QStringLiteral("Minor horizontal division"), addBox("minorhorizdivn", m.minorhorizdivn));
        size->addRow(QStringLiteral("Single panel"), addBox("widthpanel1", m.widthpanel1));
        g->addLayout(size, 0, 0, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Minor division line style")), 0, 1);
        g->addWidget(addList("gridlistline", m.gridlistline, &gridlistline_Click), 1, 1);
        chkfinegrid = new QCheckBox(QStringLiteral("Use thinnest possible grid lines"));
        connect(chkfinegrid, &QCheckBox::clicked, this, [this](bool on) { printWindow().chkfinegrid = on ? 1 : 0; });
        g->addWidget(chkfinegrid, 2, 1);
        opttrackauto = new QRadioButton(QStringLiteral("Auto size"));
        opttrackmanual = new QRadioButton(QStringLiteral("Manual"));
        connect(opttrackauto, &QRadioButton::clicked, this, [this] { opttrackauto_Click(); refresh(); });
        connect(opttrackmanual, &QRadioButton::clicked, this, [this] { opttrackmanual_Click(); refresh(); });
        g->addWidget(opttrackauto, 3, 0);
        g->addWidget(opttrackmanual, 4, 0);
        g->addWidget(addBox("depthtrackwidth", m.depthtrackwidth), 4, 1);
        comupdategrid = new QPushButton(QStringLiteral("Update settings"));
        connect(comupdategrid, &QPushButton::clicked, this, [this] { comupdategrid_Click(); refresh(); });
        g->addWidget(comupdategrid, 5, 1);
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
        connect(comaddlog, &QPushButton::clicked, this, [this] { comaddlog_Click(); refresh(); });
        connect(comremovelog, &QPushButton::clicked, this, [this] { comremovelog_Click(); refresh(); });
        buttons->addWidget(comaddlog);
        buttons->addWidget(comremovelog);
        g->addLayout(buttons, 1, 1);
    }
    // "Position"
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Position")));
        g->addWidget(new QLabel(QStringLiteral("Logs to be printed")), 0, 0);
        g->addWidget(addList("listposition", m.listposition, &listposition_Click), 1, 0, 4, 1);
        auto* f = new QFormLayout;
        f->addRow(QStringLiteral("Panel"), addBox("panelnumber", m.panelnumber));
        f->addRow(QStringLiteral("Start"), addBox("posnstart", m.posnstart));
        f->addRow(QStringLiteral("End"), addBox("posnend", m.posnend));
        g->addLayout(f, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Line width")), 0, 2);
        g->addWidget(addList("listwidth", m.listwidth, &listwidth_Click), 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Colour")), 2, 2);
        g->addWidget(addList("listcolour", m.listcolour, &listcolour_Click), 3, 2);
        g->addWidget(new QLabel(QStringLiteral("Line style")), 0, 3);
        g->addWidget(addList("listline", m.listline, &listline_Click), 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Truncate or Wrap")), 2, 3);
        g->addWidget(addList("listwrap", m.listwrap, &listwrap_Click), 3, 3);
        comupdateposns = new QPushButton(QStringLiteral("Update settings"));
        connect(comupdateposns, &QPushButton::clicked, this, [this] { comupdateposns_Click(); refresh(); });
        g->addWidget(comupdateposns, 4, 3);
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
        connect(comupdaterange, &QPushButton::clicked, this, [this] { comupdaterange_Click(); refresh(); });
        f->addRow(comupdaterange);
        f->addRow(QStringLiteral("Start index"), addBox("startindex", m.startindex));
        f->addRow(QStringLiteral("Print start value"), addBox("printstartvalue", m.printstartvalue));
        f->addRow(QStringLiteral("End index"), addBox("endindex", m.endindex));
        f->addRow(QStringLiteral("End value"), addBox("printendvalue", m.printendvalue));
        f->addRow(addLabel("lbdepth", m.lbdepth));
        f->addRow(addLabel("lbprintlength", m.lbprintlength));
        f->addRow(addLabel("lbdepthrange", m.lbdepthrange));
        g->addLayout(f, 1, 1);
        connect(boxes["startindex"], &QLineEdit::textEdited, this, [this] { UpdateDepthTimeRange(1); refresh(); });
        connect(boxes["endindex"], &QLineEdit::textEdited, this, [this] { UpdateDepthTimeRange(2); refresh(); });
        boxes["printstartvalue"]->setReadOnly(true);
        boxes["printendvalue"]->setReadOnly(true);
    }
    // "Filter"
    {
        auto* g = new QGridLayout(page(TbPrint, QStringLiteral("Filter")));
        g->addWidget(new QLabel(QStringLiteral("Logs to be printed")), 0, 0);
        g->addWidget(addList("listfilter", m.listfilter, &listfilter_Click), 1, 0, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Filter length (no. points)")), 1, 1);
        g->addWidget(addBox("filterlevel", m.filterlevel), 1, 2);
        auto* note = new QLabel(QStringLiteral(
            "Filter must be an odd number of points, i.e. 3, 5, 7, 9 etc.  If an even number is entered "
            "it will be increased by 1 to maintain an odd number."));
        note->setWordWrap(true);
        g->addWidget(note, 2, 1, 1, 2);
        comupdatefilter = new QPushButton(QStringLiteral("Update settings"));
        connect(comupdatefilter, &QPushButton::clicked, this, [this] { comupdatefilter_Click(); refresh(); });
        g->addWidget(comupdatefilter, 3, 2);
    }
    // The lists' column stops.
    lists["listposition"]->setColumnStops({170, 214, 277});
    lists["listrange"]->setColumnStops({185, 265});
    lists["listfilter"]->setColumnStops({240});
    connect(TbPrint, &QTabWidget::currentChanged, this, [this](int index) {
        // The tabs of the full window are numbered from "Printers" (0): "Grid " is tab 2.
        TbPrint_Click(index + 2);
        refresh();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    comprint = new QPushButton(QStringLiteral("Print"));
    comexit = new QPushButton(QStringLiteral("Close"));
    connect(comprint, &QPushButton::clicked, this, [this] { comprint_Click(); });
    connect(comexit, &QPushButton::clicked, this, [this] { comexit_Click(); });
    buttons->addWidget(comprint);
    buttons->addWidget(comexit);
    top->addLayout(buttons);
}

platform::SBList* frmPrint::addList(const QString& name, PrintList& model, void (*click)()) {
    auto* list = new platform::SBList(this);
    list->setCodeSelectionQuiet(true);
    list->bindRows(model.rows);
    list->onClick = [this, list, &model, click] {
        if (refreshing_) return;
        model.ListIndex = list->ListIndex();
        if (click) click();
        refresh();
    };
    lists[name] = list;
    listModels_[name] = &model;
    return list;
}

QLineEdit* frmPrint::addBox(const QString& name, QString& model) {
    auto* box = new QLineEdit(this);
    connect(box, &QLineEdit::textEdited, this, [&model](const QString& text) { model = text; });
    boxes[name] = box;
    boxModels_[name] = &model;
    return box;
}

QLabel* frmPrint::addLabel(const QString& name, PrintLabel& model) {
    auto* label = new QLabel(this);
    labels[name] = label;
    labelModels_[name] = &model;
    return label;
}

void frmPrint::refresh() {
    refreshing_ = true;
    const PrintWindowModel& m = printWindow();
    for (auto& [name, box] : boxes)
        if (box->text() != *boxModels_[name]) box->setText(*boxModels_[name]);
    for (auto& [name, list] : lists) {
        // A list refilled through its rows shows them already; the selection follows the model.
        if (list->ListIndex() != listModels_[name]->ListIndex) list->setListIndex(listModels_[name]->ListIndex);
    }
    for (auto& [name, label] : labels) {
        const PrintLabel& l = *labelModels_[name];
        label->setText(l.Caption);
        label->setStyleSheet(l.colour == 12 ? QStringLiteral("color: rgb(255, 0, 0); font-weight: bold")
                                            : QString());
    }
    comaddlog->setEnabled(m.comaddlogEnabled);
    comremovelog->setEnabled(m.comremovelogEnabled);
    chkfinegrid->setChecked(m.chkfinegrid == 1);
    opttrackauto->setChecked(m.opttrackauto);
    opttrackmanual->setChecked(!m.opttrackauto);
    boxes["depthtrackwidth"]->setEnabled(m.depthtrackwidthEnabled);
    refreshing_ = false;
}

void frmPrint::Form_Load() {
    printWindowLoad();
    refresh();
}

void frmPrint::Form_Unload(int& cancel) {
    (void)cancel;
    printWindowUnload();
}

void frmPrint::comprint_Click() {
    ::comprint_Click();
    refresh();
}

void frmPrint::comexit_Click() {
    unload();
}
