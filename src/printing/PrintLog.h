#pragma once
// The single-panel printout of the loaded run file: a paper strip cut into pages on the printer in
// use, with the header, one heading per plot log, the depth (or time) annotation, the lithology
// column when chosen, the grid and the traces, and a foot line on each page when chosen.

#include <QString>

#include <functional>

#include "platform/GdiObjects.h"

namespace platform {
class Canvas;
class PrintJob;
}  // namespace platform

// The bullseye plan of a printout, drawn by its own routine. While it is not set the printout
// draws none.
struct PrintPageHooks {
    // The bullseye plan from `top` (mm) down; `top` comes back below it, on the page open then.
    std::function<void(platform::PrintJob& job, platform::LOGFONT& font, float& top)> printbullseye;
};
PrintPageHooks& printPageHooks();

// The printed file's name for the document: its path below the project folder, less its
// extension (the file's name alone for a file outside it).
QString printDocumentFile(const QString& path);

// Prints the single-panel log. False when nothing or not all of it reached the printer: the
// operator has been told why.
bool printlog_1();
