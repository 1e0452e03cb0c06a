#pragma once
// Where a printout to a file went, or a file written, told to the operator: a line in the event
// log and the first panel of the main screen's status bar, each naming the file written ("Log
// printed to ...").
// A printout to a print queue names no file and tells nothing here.

#include <QString>

namespace platform {
class PrintJob;
}

// `what` is the printout ("Log", "Notes"); job is the job whose document has ended well.
void tellPrintedFile(const QString& what, const platform::PrintJob& job);

// The same for any file written: `what` and the file's path ("LAS file exported to ...").
void tellWrittenFile(const QString& what, const QString& path);
