/*
 * Builds and shows the report of a receive-buffer overflow. Loading the window analyses the kept
 * bytes, turns the analysis into text lines, prints them, and then appends a report to the errors
 * file. The scan data and the last speed come from shared run state, so they must still be as the
 * stopped run left them when the window loads. Closing it hands the screen back to the live logs.
 */
#include "runs/frmBufferOverflow.h"

#include <QStyle>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/Version.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "runs/BufferOverflowReport.h"
#include "runs/LiveLogHooks.h"
#include "state/DecodedScan.h"
#include "state/RunState.h"

namespace {
// The time step counts tenths of a millisecond: 30 is shown as "03 msecs" and 250 as "25 msecs".
QString depthAndTime(const ScanDepthAndTime& s) {
    return "Depth " + Format(s.depth, "#,###.00") + "  time " + Format(s.timeStep * 0.1, "##00") +
           " msecs";
}
}  // namespace

QStringList bufferOverflowWindowLines(const OverflowAnalysis& a, int bytesWaiting, float lastSpeed,
                                      const QString& errorsFile, const QString& supportEmail,
                                      bool notAScan) {
    QStringList lines;
    lines << QString() << "  This form has been displayed because of a buffer overflow"
          << "  during data acquisition.  This can be caused by -" << QString()
          << "    1) attempting to acquire data at too high a winch speed"
          << "    2) spurious data from the Vek unit" << QString();
    lines << "  Buffer should have contained " + CStr(a.length) + " characters however there";
    // The count shown is one less than the bytes waiting: 61 waiting reads as 60.
    lines << "  were " + CStr(bytesWaiting - 1) + " characters.  Speed was " +
                 Format(lastSpeed, "##0.0");
    if (notAScan) lines << "  " + notAScanLine();
    lines << " ";
    if (a.decoded) lines << "  Initial buffer bytes give values :  " + depthAndTime(a.first);
    // The verdict needs a second decoded scan to go with the first, so without one the report says
    // only that too few bytes remained.
    if (!a.followingDecoded) {
        lines << "  Insufficient remaining bytes to analyse as a full scan";
    } else {
        lines << "  Additional buffer bytes give values :  " + depthAndTime(a.following)
              << QString();
        lines << overflowVerdictLines(a, "  ");
    }
    lines << QString() << "  Please email the file " + errorsFile
          << "  to " + supportEmail + " if you require further analysis.";
    return lines;
}

frmBufferOverflow::frmBufferOverflow() : platform::Form("frmBufferOverflow") {
    setWindowTitle("  Serial port buffer overflow");
    setFixedSize(platform::twipsToPixelsX(7575), platform::twipsToPixelsY(6300));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Image1->setGeometry(platform::twipsToPixelsX(120), platform::twipsToPixelsY(120), 32, 32);
    picinfo = new platform::PictureBox(this);
    picinfo->setObjectName("picinfo");
    picinfo->setGeometry(platform::twipsToPixelsX(840), platform::twipsToPixelsY(120),
                         platform::twipsToPixelsX(6555), platform::twipsToPixelsY(5295));
    picinfo->setBackColor(platform::RGB(255, 255, 255));
    cmdclose = new QPushButton("Close", this);
    cmdclose->setObjectName("cmdclose");
    cmdclose->setGeometry(platform::twipsToPixelsX(3000), platform::twipsToPixelsY(5580),
                          platform::twipsToPixelsX(1575), platform::twipsToPixelsY(495));
    platform::onEvent(cmdclose, &QPushButton::clicked, this, [this] { cmdclose_Click(); });
    platform::setKeyButtons(*this, "cmdclose", "cmdclose");
}

void frmBufferOverflow::Form_Load() {
    const DecodedScan& scan = decodedScan();
    const OverflowAnalysis a = analyseOverflow();
    // Cleared first, so that a second load does not print below an earlier report.
    picinfo->Cls();
    for (const QString& line :
         bufferOverflowWindowLines(a, scan.RxBytesWaiting, runState().LastSpeed, errorsFilePath(),
                                   QString::fromLatin1(SupportEmail), scan.RxNotAScan))
        picinfo->Print(line);
    // Written after the window's lines are printed, so the operator can read the analysis even
    // when the file cannot be written. An empty answer means it was added; otherwise the answer is
    // the reason, and "it" in the line below is the errors file named at the end of the report.
    const QString refused = logbufferoverflow(Format(Now(), "dddd dd-mmm-yy hh:mm:ss"));
    if (!refused.isEmpty())
        picinfo->Print("  The report could not be added to it: " + refused + ".");
}

void frmBufferOverflow::cmdclose_Click() {
    // The window is unloaded and pending events are handled before the redraw, so that the live
    // logs are drawn once it has gone from over them.
    unload();
    DoEvents();
    Wait(30);
    redrawLiveLogs();
}
