// The merge page of the file manager: the merge list of the chosen hole with a tick per row, the
// three parameter boxes and the Merge command (logic in MergeRuns).

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/BoxNumbers.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Format.h"
#include "platform/ListHeadings.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "review/MergeRuns.h"
#include "review/frmFile.h"

namespace {

// The unticked and the ticked box at the start of a merge row.
QIcon tickPicture(bool ticked) {
    // drawRect with a one-pixel pen covers one pixel more than its width and height, so the 12 by
    // 12 rectangle fills the 13 by 13 box exactly, its right and bottom edges included.
    QPixmap box(13, 13);
    box.fill(Qt::white);
    QPainter p(&box);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    return QIcon(box);
}

}  // namespace

void frmFile::buildMergePage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addWidget(new QLabel("Project drill holes", page));
    DrillHolesMerge = new QComboBox(page);
    DrillHolesMerge->setObjectName("DrillHolesMerge");
    layout->addWidget(DrillHolesMerge);
    listmerge = new platform::SBList(page);
    listmerge->setObjectName("listmerge");
    listmerge->setColumnStops({120, 350, 450, 510, 590, 660});
    listmerge->setStopsHoldText(true);  // long sensor names and tool descriptions
    listmerge->setPictureSpace(true);   // the tick of each row
    // Six stops make seven columns, 0 to 6. The last one, the interval, has no stop to its right,
    // so its 90 pixels are added here.
    listmerge->setMinimumWidth(listmerge->columnLeft(6) + 90);
    // Each heading over its column; "Depths (metres)" spans the MIN and MAX columns below it.
    mergeHeadings = new platform::ListHeadings(*listmerge, page);
    mergeHeadings->setObjectName("mergeHeadings");
    mergeHeadings->add(0, "Log", 1);
    mergeHeadings->add(1, "Tool description", 1);
    mergeHeadings->add(2, "File ID", 1);
    mergeHeadings->add(3, "Run   No.", 1);
    mergeHeadings->add(4, "Depths (metres)", 0);
    mergeHeadings->add(4, "MIN", 1);
    mergeHeadings->add(5, "MAX", 1);
    mergeHeadings->add(6, "Interval    (cms)", 1);
    layout->addWidget(mergeHeadings);
    layout->addWidget(listmerge, 1);

    auto* below = new QHBoxLayout;
    auto* ticks = new QVBoxLayout;
    comselectall = new QPushButton("Select ALL logs", page);
    comselectall->setObjectName("comselectall");
    comdelectall = new QPushButton("De-Select all logs", page);
    comdelectall->setObjectName("comdelectall");
    ticks->addWidget(comselectall);
    ticks->addWidget(comdelectall);
    below->addLayout(ticks);
    auto* parameters = new QGroupBox("Merge file parameters", page);
    auto* pl = new QGridLayout(parameters);
    // Each call fills one grid row with label, box and unit, and hands back the box so that the
    // caller can keep it in its member. The unit is only a label: the box holds the bare number.
    auto field = [&](int row, const char* name, const char* label, const char* unit) {
        auto* box = new QLineEdit(parameters);
        box->setObjectName(name);
        pl->addWidget(new QLabel(label, parameters), row, 0);
        pl->addWidget(box, row, 1);
        pl->addWidget(new QLabel(unit, parameters), row, 2);
        return box;
    };
    mergeMINdepth = field(0, "mergeMINdepth", "Minimum depth", "metres");
    mergeMAXdepth = field(1, "mergeMAXdepth", "Maximum depth", "metres");
    mergeinterval = field(2, "mergeinterval", "Interval", "cms");
    commerge = new QPushButton("Merge", parameters);
    commerge->setObjectName("commerge");
    pl->addWidget(commerge, 3, 1);
    below->addWidget(parameters);
    picmerge = new platform::PictureBox(page);
    picmerge->setObjectName("picmerge");
    picmerge->setFixedSize(220, 60);
    picmerge->hide();
    below->addWidget(picmerge);
    layout->addLayout(below);
    cmdclose[2] = new QPushButton("Close", page);
    cmdclose[2]->setObjectName("cmdclose2");
    layout->addWidget(cmdclose[2]);
    // Nothing is ticked yet. Ticking in listmerge_Click or comselectall_Click enables the button,
    // and comdelectall_Click disables it again.
    commerge->setEnabled(false);

    // The combo box emits activated when the user picks an entry, even the current one again, and
    // not when code fills or changes the list. Filling the holes therefore reads no runs.
    platform::onEvent(DrillHolesMerge, qOverload<int>(&QComboBox::activated), this,
                      [this] { DrillHolesMerge_Click(); });
    listmerge->onClick = [this] { listmerge_Click(); };
    platform::onEvent(comselectall, &QPushButton::clicked, this, [this] { comselectall_Click(); });
    platform::onEvent(comdelectall, &QPushButton::clicked, this, [this] { comdelectall_Click(); });
    platform::onEvent(commerge, &QPushButton::clicked, this, [this] { commerge_Click(); });
}

void frmFile::showMergeTick(int r) {
    // Runs count from 1 while list rows and MergeRunSelected count from 0, so run 1 is row 0. A
    // run without a row yet is skipped, which is why a row is added before its tick is shown.
    if (QListWidgetItem* item = listmerge->item(r - 1))
        item->setIcon(tickPicture(mergeList().MergeRunSelected.at(size_t(r - 1)) == 1));
}

void frmFile::setMergeFields(const MergeFields& fields) {
    mergeMINdepth->setText(fields.mergeMINdepth);
    mergeMAXdepth->setText(fields.mergeMAXdepth);
    mergeinterval->setText(fields.mergeinterval);
}

void frmFile::DrillHolesMerge_Click() {
    LocateDrillHoleMergeRuns();
}

// The widget list and the shared merge list are refilled together and in the same order, so row r
// - 1 shows run r. The click and tick routines rely on this match; rows must not be sorted or left
// out here alone.
void frmFile::LocateDrillHoleMergeRuns() {
    listmerge->Clear();
    locateMergeRuns(projectFolderPath(), chosenHole(DrillHolesMerge));
    for (int r = 1; r <= mergeList().MergeRunCount; ++r) {
        listmerge->AddItem(mergeRowText(r));
        showMergeTick(r);
    }
}

void frmFile::listmerge_Click() {
    const platform::RoutineScope routineScope("listmerge click");
    const int r = listmerge->ListIndex() + 1;
    MergeList& m = mergeList();
    // With no current row ListIndex gives -1, so r is 0 and the click does nothing.
    if (r < 1 || r > m.MergeRunCount) return;
    // The reference writes the tick straight into the shared merge list, where tickedCount and the
    // merge read it. The row picture only shows that value.
    qint16& tick = m.MergeRunSelected[size_t(r - 1)];
    tick = tick == 1 ? 0 : 1;
    showMergeTick(r);
    MergeFields fields{mergeMINdepth->text(), mergeMAXdepth->text(), mergeinterval->text()};
    // The parameters are worked out again after each change of ticks. The boxes are rewritten only
    // when SetMergeParameters returns true; otherwise what the user typed stays.
    if (SetMergeParameters(fields)) setMergeFields(fields);
    // A merge needs at least two runs: with one tick left the button goes off again.
    commerge->setEnabled(m.tickedCount() > 1);
    picmerge->hide();
}

void frmFile::comselectall_Click() {
    const platform::RoutineScope routineScope("comselectall click");
    MergeList& m = mergeList();
    for (int r = 1; r <= m.MergeRunCount; ++r) {
        m.MergeRunSelected[size_t(r - 1)] = 1;
        showMergeTick(r);
    }
    // The parameters are set once, after the loop, when the whole selection is known, not once for
    // each run ticked.
    MergeFields fields{mergeMINdepth->text(), mergeMAXdepth->text(), mergeinterval->text()};
    if (SetMergeParameters(fields)) setMergeFields(fields);
    commerge->setEnabled(true);
    picmerge->hide();
}

// Leaves the parameter boxes and the result panel as they are. commerge_Click counts on that,
// since it calls this after showing its report.
void frmFile::comdelectall_Click() {
    MergeList& m = mergeList();
    for (int r = 1; r <= m.MergeRunCount; ++r) {
        m.MergeRunSelected[size_t(r - 1)] = 0;
        showMergeTick(r);
    }
    commerge->setEnabled(false);
}

void frmFile::commerge_Click() {
    // Each box is taken only when it is wholly a number the merge can use; otherwise it is
    // refused, naming it, before anything is written.
    const struct {
        QLineEdit* box;
        BoxNumber kind;
        const char* name;
    } boxes[] = {{mergeMINdepth, BoxNumber::Depth, "the minimum depth"},
                 {mergeMAXdepth, BoxNumber::Depth, "the maximum depth"},
                 {mergeinterval, BoxNumber::GridStep, "the interval"}};
    // The boxes are tried in the order minimum, maximum, interval, and the first one refused ends
    // the command. The texts are then handed on as typed, not as converted numbers.
    for (const auto& b : boxes)
        if (!boxNumber(b.kind, b.box->text(), QLatin1String(b.name), "Data error")) return;
    const MergeFields fields{mergeMINdepth->text(), mergeMAXdepth->text(), mergeinterval->text()};
    const MergeOutcome out =
        mergeTickedRuns(projectFolderPath(), chosenHole(DrillHolesMerge), fields);
    // When no file was written the ticks, the boxes and the earlier report stay as they were, so
    // the command can be given again.
    if (!out.written) return;
    // The size is grouped in thousands: a length of 1234567 prints as "Size 1,234,567 bytes". The
    // assignment replaces the report of the merge before.
    mergeReport_ = {"File created OK.",
                    "Size " + Format(double(out.length), "#,###,##0") + " bytes"};
    if (out.unstorable > 0)
        mergeReport_ << CStr(out.unstorable) + " values too large for a run file left blank";
    picmerge->Cls();
    picmerge->setCurrentX(4);
    picmerge->setCurrentY(4);
    // The left margin of 4 is set again for each line, while the vertical position is set once and
    // moves down with the printing.
    for (const QString& line : mergeReport_) {
        picmerge->setCurrentX(4);
        picmerge->Print(line);
    }
    picmerge->show();
    // Clearing the ticks also disables Merge, so a second press cannot repeat the same merge. The
    // file list is read again afterwards, to take in the file just made.
    comdelectall_Click();
    listprojectfiles();
}
