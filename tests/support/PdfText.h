#pragma once
// Reads a printed PDF back as a reader would: its words with their boxes on each page (pdftotext
// -bbox), its pages as pictures (pdftoppm) and its document information (pdfinfo).

#include <QString>

#include <vector>

namespace testing_support {

struct PdfWord {
    QString text;
    int page = 0;  // from 1
    // The word's box in millimetres from the page's top-left corner.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Every word of the document in reading order; empty when the file cannot be read.
std::vector<PdfWord> pdfWords(const QString& pdfPath);
// The words whose text is exactly `text`.
std::vector<PdfWord> pdfWordsNamed(const std::vector<PdfWord>& words, const QString& text);
// One field of pdfinfo ("Title", "Pages", "Page size"), trimmed; empty when missing.
QString pdfInfo(const QString& pdfPath, const QString& field);
// Writes page `page` as a PNG of `dpi` to `pngPath`; false when it cannot.
bool pdfPageToPng(const QString& pdfPath, int page, int dpi, const QString& pngPath);

}  // namespace testing_support
