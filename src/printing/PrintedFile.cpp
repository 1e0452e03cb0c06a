#include "printing/PrintedFile.h"

#include <QDir>

#include "core/EventLog.h"
#include "link/LinkScreen.h"
#include "platform/Printer.h"

void tellPrintedFile(const QString& what, const platform::PrintJob& job) {
    if (job.outputFile().isEmpty()) return;
    const QString text = what + " printed to " + QDir::toNativeSeparators(job.outputFile());
    logstatus(text, false, "BLK");
    LinkScreen& screen = linkScreen();
    screen.StatusText = text;
    screen.changed();
}
