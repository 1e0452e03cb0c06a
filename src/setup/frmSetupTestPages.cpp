// The setup window's System Test and Firmware pages: views over the system test (SystemTest)
// and the firmware check (FirmwareCheck).

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "setup/FirmwareCheck.h"
#include "setup/SetupHooks.h"
#include "setup/SystemTest.h"
#include "setup/frmSetup.h"

namespace {
// Where the note on the Firmware page sends the operator, and the releases it names.
const QString kSupportAddress = QStringLiteral("support@corvan.com");
const QString kLatestBoxFirmware = QStringLiteral("V4.07");
const QString kLatestToolFirmware = QStringLiteral("T2.1");

// The label belongs to parent, which deletes it. Word wrap lets these long notes break to the
// page's width instead of forcing the window wider.
QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The operator can select and copy the report but not type in it. Its text comes through box:
// logsysinfo and logfirmware write to the model, and the binding carries that to the widget
// returned here.
QPlainTextEdit* reportBox(platform::TextBox& box, QWidget* parent) {
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    platform::bindControl(box, text);
    return text;
}
}  // namespace

void frmSetup::buildTestPages() {
    // ---- System Test
    {
        QWidget* page = tabs_->widget(tabSystemTest);
        QVBoxLayout* layout = platform::tabPage(tabs_, tabSystemTest);
        auto* frame = new QGroupBox("NOTE", page);
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(
            note("This will run some tests on your computer to determine performance.", frame));
        layout->addWidget(frame);
        auto* row = new QHBoxLayout;
        // The stretch of 1 gives the spare width to the report, so the button column keeps its
        // natural size.
        row->addWidget(reportBox(model_.infotext, page), 1);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(platform::boundWidget<QPushButton>(comruntests, page));
        buttons->addStretch();
        row->addLayout(buttons);
        layout->addLayout(row, 1);
    }

    // ---- Firmware
    {
        QWidget* page = tabs_->widget(tabFirmware);
        QVBoxLayout* layout = platform::tabPage(tabs_, tabFirmware);
        layout->addWidget(
            note("For stable operation of the Tarvik software, the latest firmware should be "
                 "installed in both the Vek recording system and any multiplexed tools. Click the "
                 "Check button to get the current versions of firmware in your system.",
                 page));
        auto* row = new QHBoxLayout;
        row->addWidget(reportBox(model_.infofirm, page), 1);
        auto* buttons = new QVBoxLayout;
        // One stretch above the button and one below hold it halfway up the report.
        buttons->addStretch();
        buttons->addWidget(platform::boundWidget<QPushButton>(comchkfirmware, page));
        buttons->addStretch();
        row->addLayout(buttons);
        layout->addLayout(row, 1);
        layout->addWidget(note(
            "At the time of release of this version of Tarvik, the latest firmware available is "
            "as below.  If the versions shown above are out of date, please contact Corvan to "
            "enquire about getting updates.  Please use your mouse to select the text above and "
            "include this in an email to    " +
                kSupportAddress,
            page));
        layout->addWidget(note("Vek latest firmware : " + kLatestBoxFirmware +
                                   "    Tool firmware : " + kLatestToolFirmware,
                               page));
        auto* power = new QGroupBox("Tool power ", page);
        // Both radio buttons have this group box as parent, so Qt makes them exclusive: choosing
        // one clears the other. That is why comchkfirmware_Click can read Option2 alone.
        auto* powerRow = new QHBoxLayout(power);
        powerRow->addWidget(platform::boundWidget<QRadioButton>(opt24v, power));
        powerRow->addWidget(platform::boundWidget<QRadioButton>(Option2, power));
        powerRow->addWidget(
            note("Normally 24 volts is used to power the tool during this test.  However this "
                 "may not be enough on a long winch cable.  Increase to 40 volts if this is your "
                 "situation.",
                 power),
            1);
        layout->addWidget(power);
    }
}

// Runs work on the calling thread between the constructor and destructor of a local object, so the
// busy state ends when work returns and also when it throws.
void frmSetup::runBusy(const std::function<void()>& work) {
    // Closing the window, or starting another test, waits until this one has ended.
    struct Busy {
        frmSetup& w;
        explicit Busy(frmSetup& window) : w(window) {
            w.busy_ = true;
            // Qt keeps override cursors on a stack, so this call needs exactly one
            // restoreOverrideCursor, which the destructor makes.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            for (platform::CommandButton* b :
                 {&w.comcancel, &w.cmdclose, &w.comruntests, &w.comchkfirmware})
                b->setEnabled(false);
        }
        // Undoes the constructor's steps in reverse order. The four buttons are enabled whatever
        // their state was before the run, so a button added to one list has to be added to the
        // other.
        ~Busy() {
            for (platform::CommandButton* b :
                 {&w.comcancel, &w.cmdclose, &w.comruntests, &w.comchkfirmware})
                b->setEnabled(true);
            QApplication::restoreOverrideCursor();
            w.busy_ = false;
        }
    } busy(*this);
    work();
}

// Adds one line to the end of the report by rewriting the whole text. On an empty box "Disk" gives
// a space, "Disk" and a line end; the next call goes below it.
void frmSetup::logsysinfo(const QString& text) {
    model_.infotext.setText(model_.infotext.Text() + " " + text + "\r\n");
}

void frmSetup::logfirmware(const QString& text) {
    model_.infofirm.setText(model_.infofirm.Text() + " " + text + "\r\n");
}

// The old report is cleared first, because logsysinfo adds to whatever the box holds. Each line
// the test hands to the callback is appended in turn.
void frmSetup::comruntests_Click() {
    const platform::RoutineScope routineScope("comruntests click");
    runBusy([this] {
        model_.infotext.setText("");
        runSystemTest(setupHooks().systemTestScreen(),
                      [this](const QString& line) { logsysinfo(line); });
    });
}

// Works as comruntests_Click does, with its own report box. The state of Option2 goes to the check
// as the tool power choice; opt24v is not read, since it is the opposite of Option2.
void frmSetup::comchkfirmware_Click() {
    runBusy([this] {
        model_.infofirm.setText("");
        checkFirmware(Option2.Value(), [this](const QString& line) { logfirmware(line); });
    });
}
