/*
 * Collects the ELK parameters in a tabbed window and starts the processing of a run file with
 * them. One table describes the boxes; building the tabs, loading, checking, saving and gathering
 * the parameters all walk it by index, so the window's list of edits must keep the table's order.
 * The values stay as text in the boxes and in the settings store, and become numbers only when
 * they are checked or gathered for the maths. Loading fills the boxes from the store. The process
 * button checks all the texts, then saves them, and only then runs the processing.
 */
#include "review/frmELK.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <iterator>

#include "core/BoxNumbers.h"
#include "core/RegistrySettings.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/Settings.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "review/PostProcessingWindow.h"

namespace {

// Part of the key under which the box texts are stored. With another text here the values already
// saved would no longer be found, and the defaults would show instead.
const char* const Section = "ELK tool";

// One row for each box: the widget's object name, its tab, its caption, its settings key, its
// default text and the number it feeds. Key and caption are separate because they differ in places
// ("Kelvin Temp" for "Kelvin Temperature"); a caption can be reworded freely, but a changed key
// loses the saved value.
struct ElkBox {
    const char* name;
    // Indexes the constructor's three form layouts directly, so it must be 0, 1 or 2.
    int tab;
    const char* label;
    const char* key;
    const char* byDefault;
    double ElkParameters::*field;  // none: kept, but the maths do not use it
    // Decides which texts the box accepts. Rows that name no kind are checked as ElkParameter.
    BoxNumber kind = BoxNumber::ElkParameter;
};

// The constructor appends one edit for each row, and the other routines pair Boxes[i] with
// boxes[i]. A new row therefore gets its box, its check and its stored value with no further code.
// The text of numavg1 is checked and saved like the rest, although it has no field to go to.
const ElkBox Boxes[] = {
    {"freq1", 0, "Sonde low frequency (Hz)", "Low frequency", "844", &ElkParameters::f1},
    {"freq2", 0, "Sonde high frequency (Hz)", "High frequency", "3000", &ElkParameters::f2},
    {"source", 0, "Source pressure", "Source pressure", "8000000", &ElkParameters::P},
    {"gainlow", 0, "Gain at low frequency", "Gain low frequency", "8838", &ElkParameters::G1},
    {"gainhigh", 0, "Gain at high frequency", "Gain high frequency", "9596", &ElkParameters::G2},
    {"phaselow", 0, "Phase for low frequency", "Phase low frequency", "-20",
     &ElkParameters::theta1},
    {"phasehigh", 0, "Phase for high frequency", "Phase high frequency", "25",
     &ElkParameters::theta2},
    {"eta", 1, "Pore fluid viscosity", "Pore fluid viscosity", "0.001", &ElkParameters::eta},
    {"Kf", 1, "Pore fluid modulus", "Pore fluid modulus", "2.20E+09", &ElkParameters::Kf},
    {"epsilon", 1, "Permittivity of pore fluid", "Permittivity of pore fluid", "7.611E-10",
     &ElkParameters::epsilon},
    {"zeta", 1, "Zeta potential", "Zeta potential", "0.06", &ElkParameters::zeta},
    {"Boltzman", 1, "Boltzman's constant", "Boltzmans constant", "1.38E-23", &ElkParameters::kB},
    {"KelvinTemp", 1, "Kelvin Temperature", "Kelvin Temp", "283", &ElkParameters::T},
    {"Ionic", 1, "Ionic concentration", "Ionic concentration", "2.00E+13", &ElkParameters::n,
     BoxNumber::IonCount},
    {"echarge", 1, "Charge on electron", "Charge on electron", "1.60E-19", &ElkParameters::e},
    {"tortuosity", 1, "Tortuosity", "Tortuosity", "3", &ElkParameters::tortuosity},
    {"Ks", 1, "Modulus of solid", "Modulus of solid", "3.80E+10", &ElkParameters::Ks},
    {"Km", 1, "Modulus of matrix", "Modulus of matrix", "1.20E+10", &ElkParameters::Km},
    {"shearG", 1, "Shear modulus", "Shear modulus", "9.00E+09", &ElkParameters::G},
    {"kinterface", 1, "Input average porosity", "Input average porosity", "1.0000E-14",
     &ElkParameters::k},
    {"psiinterface", 1, "Input average permeability", "Input average permeability", "0.3",
     &ElkParameters::psi},
    {"corr", 1, "Shift applied to logK curve", "Shift applied to curve", "1", &ElkParameters::c},
    {"numavg1", 2, "Points to average for component summing", "Pts avg component sum", "10",
     nullptr},
    {"numavgcond", 2, "Points to average for conductivity readings", "Pts avg conductivity sum",
     "13", &ElkParameters::N, BoxNumber::PointCount},
};

// The box as its refusal names it: "the sonde low frequency".
QString boxName(const ElkBox& b) {
    // Section 0 is the text before " (", so a unit in brackets is dropped. A label without one is
    // kept whole: "Zeta potential" gives "the zeta potential".
    return "the " + QString(b.label).section(" (", 0, 0).toLower();
}

// What each tab's values do, with a small picture of it, at the tab's foot.
const char* const TabNotes[] = {
    "The sonde drives the formation with pressure pulses at its low and high frequencies and "
    "records the electrical response to each: four raw components in all.",
    "The formation and pore fluid values turn the two responses into a relaxation time, a "
    "resistivity, a porosity and a permeability for each scan.",
    "The resistivity, porosity and permeability are averaged over the scans given here; the "
    "components are always summed over 11 scans.",
};

// Paints a 56 by 56 picture in memory. Tabs 0 and 1 have their own branches and a different index
// gets the last one, so a fourth tab would need a branch of its own.
QImage tabPicture(int tab) {
    QImage image(56, 56, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (tab == 0) {
        // The sonde in the hole, its source sending the two frequencies into the formation.
        p.fillRect(0, 0, 6, 56, QColor(222, 206, 178));
        p.fillRect(50, 0, 6, 56, QColor(222, 206, 178));
        p.fillRect(10, 2, 10, 52, QColor(150, 158, 166));
        p.fillRect(10, 12, 10, 5, QColor(60, 66, 72));
        p.fillRect(10, 38, 10, 4, QColor(230, 180, 40));
        p.setBrush(Qt::NoBrush);
        // The blue arcs have radii 8 and 18 about (20, 14.5), the middle of the dark block's right
        // edge. The red ones are 4 wider, 12 and 22, about a point 4 pixels lower.
        for (int r : {8, 18}) {
            p.setPen(QPen(QColor(40, 110, 200), 1.5));
            // Qt takes arc angles in sixteenths of a degree: from -50 degrees over a span of 100,
            // so the arc opens evenly to the right.
            p.drawArc(QRectF(20 - r, 14.5 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
            p.setPen(QPen(QColor(200, 50, 40), 1.5));
            p.drawArc(QRectF(16 - r, 14.5 - r, 2 * r + 8, 2 * r + 8), -40 * 16, 80 * 16);
        }
    } else if (tab == 1) {
        // Grains with the pore fluid between them, their surfaces charged.
        p.fillRect(image.rect(), QColor(190, 220, 245));
        p.setPen(QPen(QColor(150, 120, 80), 1));
        p.setBrush(QColor(222, 206, 178));
        for (const QPointF& c :
             {QPointF(14, 14), QPointF(42, 12), QPointF(16, 42), QPointF(44, 42)})
            p.drawEllipse(c, 12, 12);
        p.setPen(QPen(QColor(200, 50, 40), 1.5));
        for (const QPointF& c :
             {QPointF(29, 13), QPointF(29, 43), QPointF(15, 28), QPointF(43, 27)}) {
            p.drawLine(c - QPointF(2.5, 0), c + QPointF(2.5, 0));
            p.drawLine(c - QPointF(0, 2.5), c + QPointF(0, 2.5));
        }
    } else {
        // A noisy trace and its average.
        p.setPen(QPen(QColor(150, 150, 150), 1));
        const int noisy[] = {30, 22, 36, 26, 40, 28, 34, 18, 30, 24, 32, 20, 28};
        // Each pass joins sample i to sample i + 1, so the loop stops one short of the end.
        // Thirteen samples 4.3 apart run from x = 2 to 53.6, within the picture's 56.
        for (int i = 0; i + 1 < int(std::size(noisy)); ++i)
            p.drawLine(QPointF(2 + i * 4.3, noisy[i]), QPointF(2 + (i + 1) * 4.3, noisy[i + 1]));
        p.setPen(QPen(QColor(200, 50, 40), 2));
        p.drawLine(QPointF(2, 31), QPointF(54, 24));
    }
    return image;
}

}  // namespace

frmELK::frmELK() : platform::Form("frmELK") {
    setWindowTitle("  ELK Parameters for Processing");
    // The window cannot be resized, so the fixed rectangles below need no layout to follow it.
    setFixedSize(platform::twipsToPixelsX(7200), platform::twipsToPixelsY(9600));
    TbParameters = new QTabWidget(this);
    TbParameters->setObjectName("TbParameters");
    TbParameters->setGeometry(twipsRect(120, 120, 6960, 7800));
    // Filled as the pages are made and used again by the loop over the table. The number of
    // captions must match its length.
    QFormLayout* tabs[3];
    for (const char* caption : {"Instrument", "Processing", "Other"}) {
        // The count before the page is added is the index the page will get: 0 for the first, 1
        // for the second.
        const int tab = TbParameters->count();
        QWidget* page = new QWidget(TbParameters);
        auto* column = new QVBoxLayout(page);
        tabs[tab] = new QFormLayout;
        column->addLayout(tabs[tab]);
        // The stretch takes the spare height, which keeps the boxes at the top and the picture
        // with its note at the foot.
        column->addStretch(1);
        auto* foot = new QHBoxLayout;
        auto* picture = new QLabel;
        picture->setObjectName("imgnote");
        picture->setPixmap(QPixmap::fromImage(tabPicture(tab)));
        auto* note = new QLabel(TabNotes[tab]);
        note->setObjectName("lbnote");
        note->setWordWrap(true);
        foot->addWidget(picture, 0, Qt::AlignTop);
        foot->addWidget(note, 1);
        column->addLayout(foot);
        TbParameters->addTab(page, caption);
    }
    for (const ElkBox& b : Boxes) {
        QLineEdit* edit = new QLineEdit;
        edit->setObjectName(b.name);
        tabs[b.tab]->addRow(new QLabel(b.label), edit);
        // The page's layout has made the edit a child of the page, so Qt deletes it and this list
        // only points to it.
        boxes.push_back(edit);
    }
    picmessage = progressPicture(this, twipsRect(120, 8040, 4200, 600));
    comprocess = windowButton(this, "comprocess", "Process", twipsRect(4560, 8040, 1200, 495),
                              [this] { comprocess_Click(); });
    cmdclose = windowButton(this, "cmdclose", "Close", twipsRect(5880, 8040, 1200, 495),
                            [this] { cmdclose_Click(); });
    platform::setKeyButtons(*this, "", "cmdclose");
}

// Compares object names exactly, case included. A name that matches none gives the first box, so
// callers must pass a name from the table.
QLineEdit& frmELK::box(const QString& name) const {
    for (QLineEdit* b : boxes)
        if (b->objectName() == name) return *b;
    return *boxes.front();
}

ElkParameters frmELK::parameters() const {
    ElkParameters p;
    for (size_t i = 0; i < std::size(Boxes); ++i)
        if (Boxes[i].field)
            p.*Boxes[i].field = usableBoxNumber(Boxes[i].kind, boxes[i]->text()).value_or(0.0);
    return p;
}

// Starts on the first tab with the progress picture hidden, and replaces whatever the boxes held
// by the stored texts.
void frmELK::Form_Load() {
    const platform::RoutineScope routine("Form load", "EKL");
    TbParameters->setCurrentIndex(0);
    picmessage->setVisible(false);
    loadelksettings(*this);
}

void frmELK::Form_Unload(int& cancel) {
    (void)cancel;
    // From here on a fault is no longer labelled with this window's name.
    platform::setFormContext("??");
}

void frmELK::comprocess_Click() {
    const platform::RoutineScope routine("comprocess_click");
    // Every box is read before anything is kept or processed: a text no parameter can be leaves
    // the stored parameters and the file as they were.
    for (size_t i = 0; i < std::size(Boxes); ++i) {
        // The first refused box ends the click. Its tab is brought forward first, so the user sees
        // the box, and then boxNumber gets the same text together with the name and title for the
        // refusal.
        if (usableBoxNumber(Boxes[i].kind, boxes[i]->text())) continue;
        TbParameters->setCurrentIndex(Boxes[i].tab);
        boxNumber(Boxes[i].kind, boxes[i]->text(), boxName(Boxes[i]), "ELK processing");
        return;
    }
    // Saved before the processing starts, so the typed parameters are kept even if the processing
    // does not succeed.
    saveelksettings(*this);
    // The parameters are gathered when the lambda is called, from boxes that have just passed the
    // same check.
    processWithProgress(*picmessage, [this](PostProcessCount& count) {
        return processElkFile(ELKFileName, parameters(), count);
    });
}

void frmELK::cmdclose_Click() {
    unload();
}

void loadelksettings(frmELK& form) {
    for (size_t i = 0; i < std::size(Boxes); ++i)
        form.boxes[i]->setText(storedNumberText(Section, Boxes[i].key, Boxes[i].byDefault));
}

void saveelksettings(const frmELK& form) {
    for (size_t i = 0; i < std::size(Boxes); ++i)
        SaveSetting("Tarvik", Section, Boxes[i].key, form.boxes[i]->text());
    // One call after the whole table has been set, not one for each row.
    saveSettingsFile();
}
