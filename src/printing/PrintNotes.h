#pragma once
// A hole's notes printed as one document of framed, numbered pages on the printer in use: each
// page under a header with the program's and the company's logos, "NOTES", the hole and when it
// was printed, the text below in lines fitted to the page, day headings in bold.

#include <QByteArray>
#include <QString>

#include "platform/GdiObjects.h"

namespace platform {
class Canvas;
struct PrinterInfo;
}  // namespace platform

// Prints the notes file named by the print state's file name. False when nothing, or not all of
// it, was printed: the operator has been told why (the file cannot be read, the printer refused
// the document or a page, or another printout is still running).
bool printnotes();

// The header and frame of one notes page of `pages`, drawn on the page open in `dc` (device pixels
// of `printer`). `lf` is the job's font record; it is left at 10 points, bold.
void printnotesheader(platform::Canvas& dc, const platform::PrinterInfo& printer,
                      platform::LOGFONT& lf, qint32 page, qint32 pages);

// Takes the next printed line out of the notes text from `position` (1-based), measured in the
// font selected in `dc` against the page's width less 50 mm: up to its line end (CR LF, LF or a
// lone CR, not printed), else broken after the last blank at place 20 or later, else one
// character past the width. `position` moves past what was taken; `dateFlag` tells a day heading.
void getnotesline(platform::Canvas& dc, const platform::PrinterInfo& printer,
                  const QByteArray& text, qint32& position, QString& line, bool& dateFlag);

// Where the printed text ends: the text less one final line end (1-based index of its last
// character to print, 0 for none). Lines are taken while the position is at or before it.
qint32 notesTextEnd(const QByteArray& text);

// Tells the operator that a printout is still running: a second Print meanwhile is not started.
void printStillRunning();

// A sonic file has no printout: the print window's Print ends here, having said so.
void printsonic_1();
