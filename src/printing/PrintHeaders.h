#pragma once
// The headers of a printed log, drawn once on its first page: the abbreviated strip (the hole,
// the logging date and scale, the printed logs' names between the program's logo and the
// company's) and the full header, which puts the same title band above the site, drilling,
// casing and fluid data, the tool and file, each printed log's channel and calibration, and the
// two comment lines.

#include <QString>
#include <QStringList>

#include "platform/GdiObjects.h"

namespace platform {
class Canvas;
struct PrinterInfo;
}  // namespace platform
struct PrintPage;

// The printed logs' names as the title band prints them, one text a line, measured in the font
// `page` has selected (the band's 12-point bold) on a page `pageWidth` mm wide: one line when they
// take 107 mm or less; else a first line of the names that stay below 107 mm, and the others on
// as many lines as keep each within the header's frame. The band is 5 mm taller a line past the
// first.
QStringList titleBandNameLines(const PrintPage& page, float pageWidth);
// The title band's height past its 24 mm (HeaderExtraHeight) as the printer in use prints the
// printed logs' names: 5 mm a line of them past the first. Measured apart from any printout, for
// those that lay out a page before it is printed.
float titleBandExtraHeight(const platform::PrinterInfo& printer);

// A shift moves every y by that many mm: a later page draws with it what ran past the first
// page's foot.
// The strip, at 5 mm from the top for the compressed single page, else at 10 mm. `lf` keeps the
// last height and weight it was given.
void printlogheadersmall(platform::Canvas& dc, const platform::PrinterInfo& printer,
                         platform::LOGFONT& lf, float shift = 0.0f);
// The full header from 10 mm down, 145 mm + 8 mm per printed log + the title band's extra line
// high; `name` is the printed file as the document names it.
void printlogheader(platform::Canvas& dc, const platform::PrinterInfo& printer, const QString& name,
                    platform::LOGFONT& lf, float shift = 0.0f);
