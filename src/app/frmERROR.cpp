/*
 * Shows a run-time fault to the user and adds it to the errors file. `Form_Load` copies the fault
 * into the shared error context, fills the labels from it, writes the report and words the advice
 * by whether the writing succeeded. `errorExitWindow` hands the error exit this window together
 * with the steps that end powered work and close the program.
 */
#include "app/frmERROR.h"

#include <QDir>
#include <QGridLayout>
#include <QStyle>

#include <limits>

#include "app/CloseProgram.h"
#include "core/ErrorExit.h"
#include "core/EventLog.h"
#include "core/Version.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/WindowKeys.h"
#include "runs/FaultEnd.h"

namespace {
// Makes an empty label owned by `parent`. The form keeps plain Qt labels and sets their texts
// itself in `Form_Load`.
QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}
}  // namespace

frmERROR::frmERROR() : platform::Form("frmERROR") {
    setWindowTitle("  Whoops - an error");
    Image1 = label(this, "Image1");
    Image2 = label(this, "Image2");
    const QPixmap icon = style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48);
    Image1->setPixmap(icon);
    Image2->setPixmap(icon);
    lbform = label(this, "lbform");
    lbroutine = label(this, "lbroutine");
    lberrornumber = label(this, "lberrornumber");
    lbdescription = label(this, "lbdescription");
    lbdescription->setWordWrap(true);
    lblevel = label(this, "lblevel");
    picinfo = label(this, "picinfo");
    picinfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picinfo->setContentsMargins(0, 3, 0, 0);
    picinfo->setFrameShape(QFrame::Box);
    cmdclose = new QPushButton("Close", this);
    cmdclose->setObjectName("cmdclose");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(lbform, 0, 1);
    grid->addWidget(lbroutine, 1, 1);
    grid->addWidget(lberrornumber, 2, 1);
    grid->addWidget(lbdescription, 3, 1);
    grid->addWidget(lblevel, 4, 1);
    grid->addWidget(Image2, 0, 2, 5, 1, Qt::AlignTop);
    grid->addWidget(picinfo, 5, 0, 1, 3);
    grid->addWidget(cmdclose, 6, 0, 1, 3, Qt::AlignHCenter);
    platform::onEvent(cmdclose, &QPushButton::clicked, this, [this] { cmdclose_Click(); });
    platform::setKeyButtons(*this, "cmdclose", "cmdclose");
}

// Needs a fault in hand, and an error context that still holds the form, routine and step of the
// failure: those three are shown as they stand, while the number and text are overwritten here.
void frmERROR::Form_Load() {
    const platform::RuntimeFault fault = faultBeingHandled();
    platform::ErrorContext& c = platform::errorContext();
    // The context keeps the number in 16 bits, -32768 to 32767. Fault 13 is stored as it is; 70000
    // would be cut to another number by the cast, so it takes the other branch, where the text
    // ends in " (70000)".
    if (fault.number() >= std::numeric_limits<qint16>::min() &&
        fault.number() <= std::numeric_limits<qint16>::max()) {
        c.ErrorNumber = qint16(fault.number());
        c.ErrorText = fault.description();
    } else {
        // A number the report's field cannot hold travels in the description.
        c.ErrorNumber = platform::errApplicationDefined;
        c.ErrorText = fault.description() + " (" + CStr(fault.number()) + ")";
    }

    lbform->setText("Form : " + c.FormContext);
    lbroutine->setText("Routine : " + c.RoutineName);
    lberrornumber->setText("Error number : " + CStr(int(c.ErrorNumber)));
    lbdescription->setText(c.ErrorText);
    lblevel->setText("Level : " + CStr(int(c.RoutineStep)));

    // Comes after the context has been filled, so that the report carries this fault's number and
    // text. An empty result means the report was written; otherwise it holds the reason, which is
    // shown below.
    const QString refused = logerror(Format(Now(), "dddd dd-mmm-yy hh:mm:ss"));

    const QString errorsFile = QDir::toNativeSeparators(errorsFilePath());
    // A report the errors file did not take is not there to send: this window is all there is.
    picinfo->setText(refused.isEmpty()
                         ? "  Please email the file " + errorsFile + "\n" + "  to  " +
                               SupportEmail + "  for error analysis and debugging."
                         : "  This report could not be added to " + errorsFile + ": " + refused +
                               ".\n  Please note what this window shows and email it to  " +
                               SupportEmail + "  for error analysis and debugging.");
}

// Unloading ends the window's showing and hands control back to the error exit.
void frmERROR::cmdclose_Click() {
    unload();
}

// The three functions are told apart only by their position: end powered work, show the window,
// close the program. They have the same form, so swapping two would still compile. The window is
// not created until the second one is called, and that call returns once the user has closed it.
ErrorExitWindow errorExitWindow() {
    return {[] { endPoweredWorkOnFault(); }, [] { frmERROR::instance().showModal(); },
            [] { closeprogram(); }};
}
