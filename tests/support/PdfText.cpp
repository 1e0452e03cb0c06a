/*
 * Runs the Poppler command line tools on a PDF and turns their output into words, fields or a
 * picture. One helper starts each tool and waits for it, and the public functions parse or copy
 * what it leaves. A tool that fails shows as an empty result or false.
 */
#include "support/PdfText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testing_support {

namespace {
// Waits up to 60 seconds. Success needs a normal exit with code 0, so a missing tool, a crash and
// a timeout all count as failure.
QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(60000);
    if (ok) *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// A point is 1/72 inch, so 72 points give 25.4 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
}  // namespace

std::vector<PdfWord> pdfWords(const QString& pdfPath) {
    bool ok = false;
    const QString xhtml = QString::fromUtf8(run("pdftotext", {"-bbox", pdfPath, "-"}, &ok));
    std::vector<PdfWord> words;
    if (!ok) return words;
    static const QRegularExpression pageRe(QStringLiteral("<page "));
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    qsizetype at = 0;
    while (true) {
        const auto w = wordRe.match(xhtml, at);
        const qsizetype nextPage = xhtml.indexOf(pageRe, at);
        // Page tags and words are taken in the order they stand in the text. A page tag before the
        // next word raises the number first, so a page without words is still counted.
        if (nextPage >= 0 && (!w.hasMatch() || nextPage < w.capturedStart())) {
            ++page;
            at = nextPage + 1;
            continue;
        }
        if (!w.hasMatch()) break;
        PdfWord word;
        word.page = page;
        word.xMin = w.captured(1).toDouble() * kMmPerPoint;
        word.yMin = w.captured(2).toDouble() * kMmPerPoint;
        word.xMax = w.captured(3).toDouble() * kMmPerPoint;
        word.yMax = w.captured(4).toDouble() * kMmPerPoint;
        QString text = w.captured(5);
        // The ampersand is decoded last, so that "&amp;lt;" becomes "&lt;" and is not decoded a
        // second time to "<".
        text.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&amp;", "&");
        word.text = text;
        words.push_back(word);
        at = w.capturedEnd();
    }
    return words;
}

std::vector<PdfWord> pdfWordsNamed(const std::vector<PdfWord>& words, const QString& text) {
    std::vector<PdfWord> found;
    for (const auto& w : words)
        if (w.text == text) found.push_back(w);
    return found;
}

QString pdfInfo(const QString& pdfPath, const QString& field) {
    const QString info = QString::fromUtf8(run("pdfinfo", {pdfPath}));
    for (const QString& line : info.split('\n')) {
        // The colon keeps "Page" from matching the line "Pages: 3", while "Pages" gives "3".
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

bool pdfPageToPng(const QString& pdfPath, int page, int dpi, const QString& pngPath) {
    QTemporaryDir dir;
    const QString stem = dir.path() + "/page";
    bool ok = false;
    run("pdftoppm",
        {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
         QString::number(page), "-singlefile", pdfPath, stem},
        &ok);
    if (!ok) return false;
    // QFile::copy refuses to overwrite, so an earlier picture is removed first, but only once the
    // new one has been made.
    QFile::remove(pngPath);
    return QFile::copy(stem + ".png", pngPath);
}

}  // namespace testing_support
