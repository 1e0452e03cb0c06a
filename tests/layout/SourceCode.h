#pragma once
// What the layout checks read of a source file: its code alone.

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace layout_check {

// The code of a file with its comments and the contents of its texts blanked out (lines kept),
// so that prose or a message that mentions a call does not count as one.
inline QString codeOf(const QString& text) {
    QString out = text;
    enum { Code, Line, Block, Text, Char } state = Code;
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
                } else if (c == '\'') {
                    state = Char;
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
            case Char:
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size() && out[i + 1] != '\n') out[++i] = ' ';
                } else if (c == (state == Text ? '"' : '\'')) {
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

// The lines (from 1) of a file's code, its comments and texts left out, where `what` matches.
inline std::vector<int> codeLinesMatching(const QString& text, const QRegularExpression& what) {
    const QString code = codeOf(text);
    std::vector<int> lines;
    for (auto m = what.globalMatch(code); m.hasNext();)
        lines.push_back(int(code.left(m.next().capturedStart()).count('\n')) + 1);
    return lines;
}

}  // namespace layout_check
