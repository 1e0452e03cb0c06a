/*
 * Both functions end in tellWrittenFile, which builds the text once and gives the same string to
 * logstatus and the screen, calling changed() after StatusText is set.
 */
#include "printing/PrintedFile.h"

#include <QDir>

#include "core/EventLog.h"
#include "link/LinkScreen.h"
#include "platform/Printer.h"

void tellPrintedFile(const QString& what, const platform::PrintJob& job) {
    if (job.outputFile().isEmpty()) return;
    tellWrittenFile(what + " printed to", job.outputFile());
}

void tellWrittenFile(const QString& what, const QString& path) {
    const QString text = what + " " + QDir::toNativeSeparators(path);
    logstatus(text, false, "BLK");
    LinkScreen& screen = linkScreen();
    screen.StatusText = text;
    screen.changed();
}
