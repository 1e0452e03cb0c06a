// The paper's factors are spelt once, low enough for the platform layer's printers to use them
// (platform/PaperFactors.h): the millimetres and the twips in an inch, and a printer's pixels a
// millimetre, which the printing's units of paper (printing/PageNumbers.h) build on. A printer, a
// printout, a preview and a notes page that each spelt them again could drift apart from each
// other when one is mended. Reads the real source tree; a break names the file and the line.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include "support/BuildPaths.h"

namespace {

// The lines (from 1) of a file whose code, its line comments left out, matches `what`.
std::vector<int> codeLines(const QString& text, const QRegularExpression& what) {
    std::vector<int> lines;
    const QStringList all = text.split('\n');
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString code = all[i].left(all[i].indexOf("//"));
        if (what.match(code).hasMatch()) lines.push_back(int(i) + 1);
    }
    return lines;
}

// The lines that spell a paper factor: the 25.4 millimetres of an inch or the 1440 twips of one,
// as a double or a Single.
std::vector<int> paperFactorLines(const QString& text) {
    static const QRegularExpression factor(R"((?<![\w.])(25\.4|1440(\.0*)?)[fF]?(?![\w.]))");
    return codeLines(text, factor);
}

// The lines that work out a printer's pixels a millimetre from its twips a pixel, which a printed
// page does once for all (PrintPage::of).
std::vector<int> pixelsPerMmLines(const QString& text) {
    static const QRegularExpression call(R"(\bdevicePixelsPerMm\s*\()");
    return codeLines(text, call);
}

}  // namespace

TEST(PaperFactors, ThePlatformAndThePrintingSpellThePapersFactorsInOnePlace) {
    for (const char* folder : {"platform", "printing"}) {
        const QString path = testing_support::sourceDir() + "/src/" + folder;
        int files = 0;
        QDirIterator it(path, QDir::Files);
        while (it.hasNext()) {
            const QString full = it.next();
            const QString name = QFileInfo(full).fileName();
            QFile f(full);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << full.toStdString();
            ++files;
            const QString file = QStringLiteral("%1/%2").arg(QLatin1String(folder), name);
            if (file == "platform/PaperFactors.h") continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (int line : paperFactorLines(text))
                ADD_FAILURE() << "src/" << file.toStdString() << ":" << line
                              << " spells a paper factor: use kMmPerInch, kTwipsPerInch, "
                                 "mmToDots or dotsToMm (platform/PaperFactors.h), or paperUnitMm "
                                 "(printing/PageNumbers.h)";
            if (file == "printing/PrintPage.h") continue;
            for (int line : pixelsPerMmLines(text))
                ADD_FAILURE() << "src/" << file.toStdString() << ":" << line
                              << " works out a printer's pixels a millimetre: use PrintPage::of "
                                 "(printing/PrintPage.h)";
        }
        EXPECT_GT(files, 20) << "sources not found under " << path.toStdString();
    }
}

// The check itself, on made-up lines.
TEST(PaperFactors, TheCheckFindsAFactorInCodeAndNotInACommentOrAnotherNumber) {
    const struct {
        const char* code;
        std::vector<int> factors, pixels;
    } cases[] = {
        {"const float U = inches ? 25.4f : 10.0f;", {1}, {}},
        {"x();\nreturn float(1440.0 / (t * 25.4));", {2}, {}},
        {"w / 1440 * k;", {1}, {}},
        {"const float px = 1440.0f / (t * kMmPerInch);", {1}, {}},
        {"// over 25.4 mm\nok();", {}, {}},
        {"f(125.4, 25.45, 14400, 0.1440);", {}, {}},
        {"paperUnitMm(units); // not 25.4", {}, {}},
        {"x();\nconst float pxY = devicePixelsPerMm(printer.TwipsPerPixelY());", {}, {2}},
        {"platform::devicePixelsPerMm (t)", {}, {1}},
        {"// devicePixelsPerMm(t)\nPrintPage::of(dc, printer);", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paperFactorLines(QString::fromUtf8(c.code)), c.factors) << c.code;
        EXPECT_EQ(pixelsPerMmLines(QString::fromUtf8(c.code)), c.pixels) << c.code;
    }
}
