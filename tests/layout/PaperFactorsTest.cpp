// The paper's factors are spelt once, beside the page's limits (printing/PageNumbers.h): the
// millimetres in an inch or a centimetre of the print's units, and a printer's pixels a
// millimetre. A printout, a preview and a notes page that each spelt them again could drift apart
// from each other when one is mended. Reads the real source tree; a break names the file and the
// line.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include "support/BuildPaths.h"

namespace {

// The lines (from 1) of a file whose code, its line comments left out, spells a paper factor:
// the 25.4 millimetres of an inch or the 1440 twips of one, as a double or a Single.
std::vector<int> paperFactorLines(const QString& text) {
    static const QRegularExpression factor(R"((?<![\w.])(25\.4|1440(\.0*)?)[fF]?(?![\w.]))");
    std::vector<int> lines;
    const QStringList all = text.split('\n');
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString code = all[i].left(all[i].indexOf("//"));
        if (factor.match(code).hasMatch()) lines.push_back(int(i) + 1);
    }
    return lines;
}

}  // namespace

TEST(PaperFactors, ThePrintingSpellsThePapersFactorsOnlyBesideThePagesLimits) {
    const QString folder = testing_support::sourceDir() + "/src/printing";
    int files = 0;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString name = QFileInfo(full).fileName();
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << full.toStdString();
        ++files;
        if (name == "PageNumbers.h") continue;
        for (int line : paperFactorLines(QString::fromUtf8(f.readAll())))
            ADD_FAILURE() << "src/printing/" << name.toStdString() << ":" << line
                          << " spells a paper factor: use paperUnitMm, kMmPerInch or "
                             "devicePixelsPerMm (printing/PageNumbers.h)";
    }
    EXPECT_GT(files, 20) << "printing sources not found under " << folder.toStdString();
}

// The check itself, on made-up lines.
TEST(PaperFactors, TheCheckFindsAFactorInCodeAndNotInACommentOrAnotherNumber) {
    const struct {
        const char* code;
        std::vector<int> lines;
    } cases[] = {
        {"const float U = inches ? 25.4f : 10.0f;", {1}},
        {"x();\nreturn float(1440.0 / (t * 25.4));", {2}},
        {"w / 1440 * k;", {1}},
        {"const float px = 1440.0f / (t * kMmPerInch);", {1}},
        {"// over 25.4 mm\nok();", {}},
        {"f(125.4, 25.45, 14400, 0.1440);", {}},
        {"paperUnitMm(units); // not 25.4", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paperFactorLines(QString::fromUtf8(c.code)), c.lines) << c.code;
}
