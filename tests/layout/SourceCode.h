#pragma once
// What the layout checks read of a source file: its code alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <vector>

#include "support/BuildPaths.h"

namespace layout_check {

// The code of a file with its comments and the contents of its texts blanked out (lines kept),
// so that prose or a message that mentions a call does not count as one. With `keepTextStarts`,
// each text and character keeps its first character (a "/" that begins a text stays seen).
inline QString codeOf(const QString& text, bool keepTextStarts = false) {
    QString out = text;
    enum { Code, Line, Block, Text, Char } state = Code;
    bool atStart = false;  // at the first character of a text or character
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
            case Code:
                if (c == '/' && next == '/') {
                    state = Line;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    state = Block;
                    out[i] = ' ';
                } else if (c == '"') {
                    state = Text;
                    atStart = true;
                } else if (c == '\'') {
                    state = Char;
                    atStart = true;
                }
                break;
            case Line:
                if (c == '\n')
                    state = Code;
                else
                    out[i] = ' ';
                break;
            case Block:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case Text:
            case Char: {
                const bool keep = keepTextStarts && atStart;
                atStart = false;
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size() && out[i + 1] != '\n') out[++i] = ' ';
                } else if (c == (state == Text ? '"' : '\'')) {
                    state = Code;
                } else if (c != '\n' && !keep) {
                    out[i] = ' ';
                }
                break;
            }
        }
    }
    return out;
}

// The lines (from 1) of a file's code, its comments and texts left out (all but their first
// characters, with `keepTextStarts`), where `what` matches.
inline std::vector<int> codeLinesMatching(const QString& text, const QRegularExpression& what,
                                          bool keepTextStarts = false) {
    const QString code = codeOf(text, keepTextStarts);
    std::vector<int> lines;
    for (auto m = what.globalMatch(code); m.hasNext();)
        lines.push_back(int(code.left(m.next().capturedStart()).count('\n')) + 1);
    return lines;
}

// Calls visit(file, text) with every file of the real source tree's src/ folder: its path from
// there ("datafiles/NoData.h") and its text. A file that cannot be read fails the test; so does a
// tree of so few files that it was not found.
template <class Visit>
void eachSourceFile(Visit visit) {
    const QString src = testing_support::sourceDir() + "/src";
    int files = 0;
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        QFile f(full);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << full.toStdString() << " cannot be read";
            continue;
        }
        ++files;
        visit(QDir(src).relativeFilePath(full), QString::fromUtf8(f.readAll()));
    }
    EXPECT_GT(files, 50) << "source tree not found under " << src.toStdString();
}

}  // namespace layout_check
