/*
 * Shows the program's name, version and support details, and can start a system-information
 * program. The constructor makes the fixed texts and the layout, and `Form_Load` adds the version
 * and the position. Closing unloads the window and, in review mode, redraws the log display. The
 * list of programs to try lives in shared state, from where `StartSysInfo` reads it at each click.
 */
#include "app/frmAbout.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/Version.h"
#include "display/LogPicture.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"

namespace {
struct SysInfoPrograms {
    // Programs that show the machine's hardware and system, as the desktops ship them.
    QStringList list{"hardinfo2", "hardinfo", "kinfocenter", "lshw-gtk"};
};

// Makes the widget that shows a control and gives it the control's name. The control is a member
// of the form and the widget a child of it, so both last as long as the window does.
QLabel* boundLabel(platform::Label& c, QWidget* parent, const char* name) {
    auto* w = new QLabel(parent);
    w->setObjectName(name);
    platform::bindControl(c, w);
    return w;
}
QPushButton* boundButton(platform::CommandButton& c, QWidget* parent, const char* name) {
    auto* w = new QPushButton(parent);
    w->setObjectName(name);
    platform::bindControl(c, w);
    return w;
}
}  // namespace

// Returns the stored list itself, so a change made through the reference is what `StartSysInfo`
// next reads.
QStringList& sysInfoPrograms() {
    return platform::ownedState<SysInfoPrograms>().list;
}

frmAbout::frmAbout() : platform::Form("frmAbout") {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    lblTitle.setFontSize(18);
    lblTitle.setFontBold(true);
    lblDescription.setCaption(
        "Borehole geophysical logging: acquisition, review, calibration, printing and export.");
    Label1.setCaption("Technical Support   :  " + QString::fromLatin1(SupportEmail));
    Label2.setCaption("Quorimax-Corvan Logging Systems");
    Label3.setCaption("Telephone and facsimile numbers are given with your system.");
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    QLabel* title = boundLabel(lblTitle, this, "lblTitle");
    title->setFont(QFont("Arial", 18, QFont::Bold));
    QLabel* description = boundLabel(lblDescription, this, "lblDescription");
    description->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1);
    grid->addWidget(boundLabel(lblVersion, this, "lblVersion"), 1, 1);
    grid->addWidget(description, 2, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 2);
    grid->addWidget(boundLabel(Label1, this, "Label1"), 4, 0, 1, 2);
    grid->addWidget(boundLabel(Label2, this, "Label2"), 5, 0, 1, 2);
    grid->addWidget(boundLabel(Label3, this, "Label3"), 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(boundButton(cmdOK, this, "cmdOK"));
    buttons->addWidget(boundButton(cmdSysInfo, this, "cmdSysInfo"));
    grid->addLayout(buttons, 7, 0, 1, 2);
    setFixedWidth(520);
    platform::setKeyButtons(*this, "cmdOK", "cmdOK");
}

void frmAbout::Form_Load() {
    // Across the middle of the screen; the top as designed.
    const int screenWidth = platform::screenFacts().widthPx;
    // With the fixed width of 520, a screen 1920 pixels wide puts the left edge at (1920 - 520) /
    // 2 = 700. On a screen narrower than the window the result is negative and both sides are cut
    // off equally.
    move((screenWidth - width()) / 2, 120);
    setWindowTitle("  About ");
    lblVersion.setCaption("Version " + versionText() + "   (Build " + CStr(BuildNumber) + ")");
    lblTitle.setCaption("Tarvik");
}

// The order matters: the window is unloaded first, then pending events are handled and a short
// wait is made, so that the window is gone before the log picture under it is drawn again. In
// other modes there is no review display to redraw.
void frmAbout::cmdOK_Click() {
    unload();
    DoEvents();
    Wait(50);
    if (appState().ProgramMode == ProgramMode::Review) redrawReviewDisplay();
}

void frmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void frmAbout::StartSysInfo() {
    // Handles its own faults, whatever the trapping: any failure only says the program is not
    // there. The program is started directly, never through a shell.
    try {
        // Takes the candidates in order and settles on the first that can be resolved. If
        // "hardinfo2" is not on the search path but "hardinfo" is, "hardinfo" is started and the
        // rest are not looked at.
        for (const QString& candidate : sysInfoPrograms()) {
            QString program = candidate;
            // A full path skips the search and is not checked for existence here; a missing file
            // shows up as a failed start.
            if (!QFileInfo(candidate).isAbsolute()) {
                program = QStandardPaths::findExecutable(candidate);
                if (program.isEmpty()) continue;
            }
            // A program that was found but does not start ends the search: the `break` leads to
            // the message instead of to the next candidate.
            if (QProcess::startDetached(program, {})) return;
            break;
        }
    } catch (const std::exception&) {
    }
    // Reached when the list is empty, when nothing was found, when the chosen program did not
    // start, or when an exception was caught. A successful start has already returned.
    MsgBox("System Information Is Unavailable At This Time", vbOKOnly);
}
