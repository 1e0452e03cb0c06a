// The print window's "Printers", "Style" and "Other" tabs, and the page picture with its sprocket
// strips beside the tabs.

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/Events.h"
#include "platform/KeyFilter.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/Utilities.h"
#include "printing/PageNumbers.h"
#include "printing/PrintEntry.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "printing/ProgramLogo.h"
#include "printing/frmPrint.h"
#include "printing/frmPrintTemplate.h"
#include "state/PrintState.h"

namespace {

// The page picture's width on the screen; its height follows the printable page's shape.
constexpr int kPageWidthPixels = 300;
// The width of each strip on the screen. drawSprockets converts it by the page picture's own
// ratio: with a 210 mm page across 300 pixels, one pixel is 0.7 mm and a strip is 11.2 mm wide.
constexpr int kSprocketWidthPixels = 16;

// addTab makes the tab widget the owner of the page, so a caller needs only to set a layout on it.
// The tabs stand in the order of these calls.
QWidget* newPage(QTabWidget* tabs, const QString& caption) {
    auto* w = new QWidget;
    tabs->addTab(w, caption);
    return w;
}

platform::PictureBox* newPicture(QWidget* parent, const char* name, int width, int height) {
    auto* p = new platform::PictureBox(parent);
    p->setObjectName(name);
    p->setFixedSize(width, height);
    return p;
}

}  // namespace

// Makes the page picture and its two strips, which scalePagePicture and drawSprockets use without
// a null check, so this has to run before either. The height of 540 is only a starting value that
// those two replace once a page size is known. The row has no parent: the caller must put it into
// a layout.
QHBoxLayout* frmPrint::pageWithSprockets() {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    picsprocket[0] = newPicture(this, "picsprocket0", kSprocketWidthPixels, 540);
    picpage = newPicture(this, "picpage", kPageWidthPixels, 540);
    picsprocket[1] = newPicture(this, "picsprocket1", kSprocketWidthPixels, 540);
    // White paper: the page and its strips.
    for (platform::PictureBox* p : {picsprocket[0], picpage, picsprocket[1]})
        p->setBackColor(platform::RGB(255, 255, 255));
    // With no spacing and all three aligned to the top, the strips touch the page and start level
    // with it. drawSprockets then gives them the same height, so the three look like one sheet.
    row->addWidget(picsprocket[0], 0, Qt::AlignTop);
    row->addWidget(picpage, 0, Qt::AlignTop);
    row->addWidget(picsprocket[1], 0, Qt::AlignTop);
    row->addSpacing(8);
    return row;
}

// Keeps the picture's width and derives its height from the shape of the page: a page of 210 by
// 297 on 300 pixels gives 300 * 297 / 210 = 424.3, rounded to 424. With no page size yet, the old
// height and scale stay as they are, which also avoids a division by zero.
void frmPrint::scalePagePicture() {
    const PrintState& ps = printState();
    if (ps.PrintPageWidth <= 0 || ps.PrintPageHeight <= 0) return;
    const int height = qRound(picpage->width() * double(ps.PrintPageHeight) / ps.PrintPageWidth);
    picpage->setFixedHeight(height);
    // From here on, drawing on the page picture is in page units, from 0,0 at the top left to the
    // page's full width and height.
    picpage->Scale(0, 0, ps.PrintPageWidth, ps.PrintPageHeight);
}

// Has to follow scalePagePicture, because it takes both the height and the millimetres per pixel
// from the page picture. Each strip is cleared before it is drawn, so the method can be called
// again after a change of page.
void frmPrint::drawSprockets() {
    const PrintState& ps = printState();
    if (ps.PrintPageWidth <= 0 || ps.PrintPageHeight <= 0) return;
    // The strips are drawn in the page's own millimetres, so the holes stand as on the paper.
    const double mmPerPixel = double(ps.PrintPageWidth) / picpage->width();
    for (platform::PictureBox* strip : picsprocket) {
        strip->setFixedHeight(picpage->height());
        // The vertical scale is the page's full height and the horizontal one uses the same
        // millimetres per pixel, so the circles come out round and level with the page beside
        // them.
        strip->Scale(0, 0, strip->width() * mmPerPixel, ps.PrintPageHeight);
        strip->Cls();
        const double middle = strip->ScaleWidth() / 2;
        // Holes stand at 10, 30, 50 and so on, while their centre is above the bottom edge. On a
        // page 297 high that makes 15 holes, the last at 290.
        for (double y = 10; y < strip->ScaleHeight(); y += 20)
            strip->Circle(middle, y, 3, platform::RGB(192, 192, 192));
    }
}

// Builds the widgets only. The frame's title, the printer's properties and the two labels at the
// bottom stay empty until refreshPages fills them from the model.
void frmPrint::addPrintersPage() {
    PrintWindowModel& m = printWindow();
    auto* g = new QGridLayout(newPage(TbPrint, QStringLiteral("Printers")));
    g->addWidget(new QLabel(QStringLiteral("Printers available")), 0, 0);
    platform::SBList* prlist = addList("prlist", m.prlist, nullptr);
    // The choice is carried out first and the window refreshed after it, so that what is shown
    // follows from the new state. The other handlers on these tabs keep the same order.
    prlist->onDblClick = [this] {
        prlist_DblClick();
        refresh();
    };
    // The list covers rows 1 to 3, beside the properties frame in row 1 and the button in row 2.
    // Row 3 alone stretches, so spare height goes to the list and the frame and button are not
    // pulled apart.
    g->addWidget(prlist, 1, 0, 3, 1);
    frprdefault = new QGroupBox(this);
    auto* props = new QVBoxLayout(frprdefault);
    picprop = newPicture(frprdefault, "picprop", 260, 60);
    picprop->setBackColor(platform::RGB(255, 255, 255));
    picprop->setFontSize(9);
    props->addWidget(picprop);
    g->addWidget(frprdefault, 1, 1);
    comselectprinter = new QPushButton(QStringLiteral("Make selected PRINTER the default printer"));
    platform::onEvent(comselectprinter, &QPushButton::clicked, this, [this] {
        comselectprinter_Click();
        refresh();
    });
    g->addWidget(comselectprinter, 2, 1);
    lbprintwhen = new QLabel(this);
    lbprintused = new QLabel(this);
    g->addWidget(lbprintwhen, 4, 0, 1, 2);
    g->addWidget(lbprintused, 5, 0, 1, 2);
    g->setRowStretch(3, 1);
}

// Lays out one column for each print style: number, picture and name. The index is 0-based in the
// arrays and in picstyle_DblClick, while the number shown above the picture is one higher, so
// index 0 is shown as 1.
void frmPrint::addStylePage() {
    auto* g = new QGridLayout(newPage(TbPrint, QStringLiteral("Style")));
    const char* names[] = {"Single Panel", "API Standard"};
    for (int i = 0; i < 2; ++i) {
        g->addWidget(new QLabel(QString::number(i + 1)), 0, i, Qt::AlignHCenter);
        picstyle[i] = newPicture(this, i == 0 ? "picstyle0" : "picstyle1", 130, 214);
        picstyle[i]->setBackColor(platform::RGB(192, 192, 192));
        // The index is captured by value, because the loop variable is gone by the time of a
        // double click.
        picstyle[i]->DblClick = [this, i] {
            picstyle_DblClick(i);
            refresh();
        };
        g->addWidget(picstyle[i], 1, i, Qt::AlignHCenter);
        // The plain name as first laid out; refreshPages puts it in bold with a box around it when
        // the model marks that style.
        lbstyle[i] = new QLabel(QString::fromLatin1(names[i]));
        lbstyle[i]->setAlignment(Qt::AlignCenter);
        g->addWidget(lbstyle[i], 2, i, Qt::AlignHCenter);
    }
    auto* hint =
        new QLabel(QStringLiteral("Double click on the panel required to change the print style."));
    hint->setWordWrap(true);
    g->addWidget(hint, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
}

// Ties a check box to an int of the model, 1 for on and 0 for off. The model is held by reference,
// so it must outlive the box; the callers here pass fields of printWindow(). The handler hangs on
// clicked, which Qt does not emit for setChecked, so refreshPages can set the boxes without
// starting the option's work.
QCheckBox* frmPrint::addOption(QWidget* parent, const QString& caption, int& model,
                               void (*click)()) {
    auto* box = new QCheckBox(caption, parent);
    platform::onEvent(box, &QCheckBox::clicked, this, [this, &model, click](bool on) {
        // The flag is stored before the click function runs: that function is passed no argument,
        // so it can learn of the new choice only from stored state.
        model = on ? 1 : 0;
        if (click) click();
        refresh();
    });
    return box;
}

// Builds the options, the comments and the two tool frames, then puts key filters on number boxes
// that belong to other parts of the window. Those boxes must already be in the boxes map when this
// runs, since a name not found there is passed over.
void frmPrint::addOtherPage() {
    PrintWindowModel& m = printWindow();
    QWidget* page = newPage(TbPrint, QStringLiteral("Other"));
    auto* g = new QGridLayout(page);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* o = new QGridLayout(options);
    optsmallheader =
        addOption(options, QStringLiteral("Only show an abbreviated header at start of log"),
                  m.optsmallheader, &optsmallheader_Click);
    optthinlines = addOption(options, QStringLiteral("Use thinnest possible lines on log traces"),
                             m.optthinlines, &optthinlines_Click);
    optlithology =
        addOption(options, QStringLiteral("Show lithology on plot if available - width of"),
                  m.optlithology, &optlithology_Click);
    optpagenumbers =
        addOption(options, QStringLiteral("Show file name and page number on each page"),
                  m.optpagenumbers, &optpagenumbers_Click);
    // This click function needs the page height, which addOption cannot pass on. The lambda reads
    // it at the time of the click, so a page size changed since the window was built is used; it
    // captures nothing, which lets it serve as a plain function pointer.
    optprintpage =
        addOption(options, QStringLiteral("Print the log as a compressed single page "),
                  m.optprintpage, [] { optprintpage_Click(printState().PrintPageHeight); });
    o->addWidget(optsmallheader, 0, 0, 1, 3);
    o->addWidget(optthinlines, 1, 0, 1, 3);
    o->addWidget(optlithology, 2, 0);
    // The box stands right after the lithology option, whose caption ends in "width of", so that
    // the row reads as one sentence.
    QLineEdit* width = addBox("lithologywidth", m.lithologywidth);
    width->setFixedWidth(50);
    o->addWidget(width, 2, 1);
    comupdatelitho = new QPushButton(QStringLiteral("Update settings"), options);
    platform::onEvent(comupdatelitho, &QPushButton::clicked, this, [this] {
        comupdatelitho_Click();
        refresh();
    });
    o->addWidget(comupdatelitho, 2, 2);
    o->addWidget(optpagenumbers, 3, 0, 1, 3);
    o->addWidget(optprintpage, 4, 0, 1, 3);
    g->addWidget(options, 0, 0);

    auto* comments = new QGroupBox(QStringLiteral("Comments"), page);
    auto* c = new QFormLayout(comments);
    c->addRow(QStringLiteral("1"), addBox("comment(0)", m.comment[0]));
    c->addRow(QStringLiteral("2"), addBox("comment(1)", m.comment[1]));
    // The rows above must be added first, since these lookups expect both boxes to be in the map
    // already.
    boxes["comment(0)"]->setMaxLength(50);
    boxes["comment(1)"]->setMaxLength(50);
    g->addWidget(comments, 1, 0);

    // The deviation and the sonic frames stand in the same place; at most one is shown.
    frame_deviation = new QGroupBox(QStringLiteral("Deviation tool"), page);
    auto* d = new QGridLayout(frame_deviation);
    // No click function is passed: storing the flag and refreshing is all that this option and the
    // bullseye one need.
    optNOTprintlogs = addOption(frame_deviation, QStringLiteral("Do NOT print log traces"),
                                m.optNOTprintlogs, nullptr);
    includebullseye =
        addOption(frame_deviation, QStringLiteral("Include bullseye plot when printing logs"),
                  m.includebullseye, nullptr);
    // Made without a caption, because its text changes with the model and is set by refreshPages.
    combullseye = new QPushButton(frame_deviation);
    platform::onEvent(combullseye, &QPushButton::clicked, this, [this] {
        // The plan of a long run takes a moment to draw: the pointer says so meanwhile.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Qt keeps override cursors on a stack, so the one set above needs exactly one restore. It
        // is taken off before the refresh.
        combullseye_Click();
        QApplication::restoreOverrideCursor();
        refresh();
    });
    d->addWidget(optNOTprintlogs, 0, 0, 1, 2);
    d->addWidget(includebullseye, 1, 0);
    d->addWidget(combullseye, 1, 1);
    d->addWidget(new QLabel(QStringLiteral("Bullseye plot circle size (metres)")), 2, 0);
    d->addWidget(addBox("deviation_circlesize", m.deviation_circlesize), 2, 1);
    g->addWidget(frame_deviation, 2, 0);

    frame_sonic = new QGroupBox(QStringLiteral("Sonic scaling"), page);
    auto* s = new QFormLayout(frame_sonic);
    s->addRow(QStringLiteral("Time scale (usec/mm)"), addBox("sonic_timescale", m.sonic_timescale));
    s->addRow(QStringLiteral("Trace amplitude (mm)"), addBox("sonic_amplitude", m.sonic_amplitude));
    g->addWidget(frame_sonic, 2, 0);
    g->setRowStretch(3, 1);

    // The pictures the print headers use: never shown.
    imgcompany = new QLabel(page);
    imgcompany->setObjectName("imgcompany");
    imgcompany->hide();
    // A single pixel is enough to start with, as this picture is in no layout and stays hidden.
    // The page is its parent and so deletes it.
    piclogo = newPicture(page, "piclogo", 1, 1);
    piclogo->hide();
    piccorvan = newPicture(page, "piccorvan", 267, 251);
    piccorvan->setPicture(programLogo());
    piccorvan->hide();

    // Boxes of numbers take only the keys of a number; a paste those keys would not type is
    // refused whole, as Update settings refuses the box.
    const struct {
        // The key of the box in the boxes map.
        const char* control;
        // Chooses both the key filter and the rule by which a paste is refused.
        PageNumber kind;
        // The words by which a refused paste can name the box to the operator.
        const char* name;
    } numberBoxes[] = {{"depthtrackwidth", PageNumber::Width, "the depth track width"},
                       {"widthpanel1", PageNumber::Width, "the panel width"},
                       {"widthpanel2", PageNumber::Width, "the second panel width"},
                       {"majorhorizdivn", PageNumber::Division, "the major horizontal division"},
                       {"minorhorizdivn", PageNumber::Division, "the minor horizontal division"},
                       {"majorvertdivn", PageNumber::Division, "the major vertical division"},
                       {"minorvertdivn", PageNumber::Division, "the minor vertical division"},
                       {"vertannotation", PageNumber::Annotation, "the depth annotation"}};
    // The annotation box gets the integer filter, the other seven the numeric one.
    for (const auto& b : numberBoxes)
        if (boxes.count(b.control))
            platform::filterKeysOf(
                boxes[b.control],
                b.kind == PageNumber::Annotation ? integerkeyfilter : numerickeyfilter,
                pagePasteRefuser(b.kind, b.name, QStringLiteral("Grid settings")));
}

// Copies the model to the widgets and never the other way. All three tabs must have been built
// first, because the widgets are used without a null check.
void frmPrint::refreshPages() {
    const PrintWindowModel& m = printWindow();
    frprdefault->setTitle(m.frprdefault);
    // Cleared first, or the lines would be added to those printed by the last refresh.
    picprop->Cls();
    for (const QString& line : m.picprop) picprop->Print(line);
    lbprintwhen->setText(m.lbprintwhen);
    lbprintused->setText(m.lbprintused);
    for (int i = 0; i < 2; ++i) {
        // The font is copied and only its bold flag changed, so its family and size stay as they
        // were.
        QFont f = lbstyle[i]->font();
        f.setBold(m.lbstyle[i].bold);
        lbstyle[i]->setFont(f);
        lbstyle[i]->setFrameShape(m.lbstyle[i].bold ? QFrame::Box : QFrame::NoFrame);
    }
    // Only the value 1 shows as checked; any other number leaves the box empty.
    optsmallheader->setChecked(m.optsmallheader == 1);
    optthinlines->setChecked(m.optthinlines == 1);
    optlithology->setChecked(m.optlithology == 1);
    optpagenumbers->setChecked(m.optpagenumbers == 1);
    optprintpage->setChecked(m.optprintpage == 1);
    optNOTprintlogs->setChecked(m.optNOTprintlogs == 1);
    includebullseye->setChecked(m.includebullseye == 1);
    combullseye->setText(m.combullseyeCaption);
    frame_deviation->setVisible(m.frame_deviationVisible);
    frame_sonic->setVisible(m.frame_sonicVisible);
}

void frmPrint::addTemplateButtons(QHBoxLayout* row) {
    comsavesettings =
        new QPushButton(QStringLiteral("Save current settings        as a template"), this);
    comloadsettings =
        new QPushButton(QStringLiteral("      Load template                 settings"), this);
    platform::onEvent(comsavesettings, &QPushButton::clicked, this,
                      [this] { comsavesettings_Click(); });
    platform::onEvent(comloadsettings, &QPushButton::clicked, this,
                      [this] { comloadsettings_Click(); });
    row->addWidget(comsavesettings);
    row->addWidget(comloadsettings);
}

// The mode is set before the window is opened, because Form_Load reads it to choose between the
// save and the load frame.
void frmPrint::comsavesettings_Click() {
    printState().TemplateMode = QStringLiteral("SAVE");
    frmPrintTemplate::instance().showModal();
    // Closed from its frame it is only hidden: the next visit opens it afresh.
    frmPrintTemplate::unload();
}

void frmPrint::comloadsettings_Click() {
    printState().TemplateMode = QStringLiteral("LOAD");
    // The call returns once the window has closed, so the settings read again below already
    // include a template that was loaded.
    frmPrintTemplate::instance().showModal();
    frmPrintTemplate::unload();
    // Whether or not a template was loaded, the file's settings are shown as they now stand.
    reloadPrintSettings();
    refresh();
}
