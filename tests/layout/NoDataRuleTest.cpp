// Whether a value is no data is asked in one place (datafiles/NoData.h: isNoData, and the value
// put in the store or a file through heldApartFromNull and storedApartFromNull). A reader or
// writer that compared a value with a null by hand would keep a rule of its own: the monitor
// trace and the demonstration replay once took a scan without a time step for data, and the
// editor stored a typed -1 as the null. Reads the real source tree; a break names the file and
// the line.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "SourceCode.h"

namespace {

// A name that stands for a null or a mark of no data: one holding "null" or "nodata" in any
// case (nullValue, fileNull, LoadedNullValue, hole.NullValue, MonitorNoData), or the loader's n0.
// Not the null pointer and optional, Qt's isNull, the pen and brush styles, the text helper
// stripnulls, nor the link's frame outcome NoData; nor a null's address or size, which are no
// value (a field told by its address, two nulls' bits compared).
bool namesANull(QString operand) {
    static const QRegularExpression addressOrSize(
        R"(&\s*[\w.:>-]+|\bsizeof\s*\(?\s*[\w.:>-]+\s*\)?)");
    operand.remove(addressOrSize);
    static const QRegularExpression name(
        R"((?:\b|::)(\w*(?:[Nn][Uu][Ll][Ll]|[Nn]o[Dd]ata)\w*|n0|N0)\b)");
    static const QStringList notNulls = {"nullptr",   "nullopt", "isNull",    "PS_NULL",
                                         "NullBrush", "NULL",    "stripnulls"};
    for (auto m = name.globalMatch(operand); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        const QString word = found.captured(1);
        if (notNulls.contains(word)) continue;
        if (word == "NoData" && found.captured(0).startsWith("::")) continue;  // an enum's value
        return true;
    }
    return false;
}

bool at(const QString& code, qsizetype i, const char* text) {
    return code.mid(i, qsizetype(qstrlen(text))) == QLatin1String(text);
}

// The operand of a comparison beside the operator: from `from` towards `step` (-1 leftwards, +1
// rightwards), as far as the expression it stands in goes (brackets kept whole).
QString operandFrom(const QString& code, qsizetype from, int step) {
    int depth = 0;
    qsizetype i = from;
    for (; i >= 0 && i < code.size(); i += step) {
        const QChar c = code[i];
        const bool opens = step > 0 ? (c == '(' || c == '[') : (c == ')' || c == ']');
        const bool closes = step > 0 ? (c == ')' || c == ']') : (c == '(' || c == '[');
        if (opens) {
            ++depth;
            continue;
        }
        if (closes) {
            if (depth == 0) break;
            --depth;
            continue;
        }
        if (depth > 0) continue;
        if (c == ';' || c == ',' || c == '?' || c == '{' || c == '}' || c == '\n') break;
        if (c == ':' && !at(code, i - 1, "::") && !at(code, i, "::")) break;
        if ((c == '&' || c == '|') && (at(code, i - 1, "&&") || at(code, i, "&&") ||
                                       at(code, i - 1, "||") || at(code, i, "||")))
            break;
        if (c == '=' && step < 0 && !at(code, i - 1, "==") && !at(code, i - 1, "!=") &&
            !at(code, i - 1, "<=") && !at(code, i - 1, ">="))
            break;  // an assignment
    }
    return step > 0 ? code.mid(from, i - from) : code.mid(i + 1, from - i);
}

// The arguments of a call whose "(" ends just before `from`, up to its ")".
QString argumentsFrom(const QString& code, qsizetype from) {
    int depth = 0;
    qsizetype i = from;
    for (; i < code.size(); ++i) {
        if (code[i] == '(') ++depth;
        if (code[i] == ')' && depth-- == 0) break;
    }
    return code.mid(from, i - from);
}

// The lines (from 1) of a file's code that compare a value with a null by hand: an operand of
// `==` or `!=` that names a null, or a search, count, replacement or removal (std::find,
// std::count, std::replace, std::remove, their _if forms) whose arguments name one.
std::vector<int> nullComparisons(const QString& text) {
    const QString code = layout_check::codeOf(text);
    std::vector<int> lines;
    const auto lineOf = [&](qsizetype i) { return int(code.left(i).count('\n')) + 1; };
    static const QRegularExpression compare(R"((?<![=!<>])[=!]=(?!=))");
    for (auto m = compare.globalMatch(code); m.hasNext();) {
        const QRegularExpressionMatch op = m.next();
        const QString left = operandFrom(code, op.capturedStart() - 1, -1);
        const QString right = operandFrom(code, op.capturedEnd(), 1);
        if (namesANull(left) || namesANull(right)) lines.push_back(lineOf(op.capturedStart()));
    }
    static const QRegularExpression search(
        R"(\bstd::(?:ranges::)?(?:find|count|replace|remove)(?:_if)?\s*\()");
    for (auto m = search.globalMatch(code); m.hasNext();) {
        const QRegularExpressionMatch call = m.next();
        if (namesANull(argumentsFrom(code, call.capturedEnd())))
            lines.push_back(lineOf(call.capturedStart()));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

}  // namespace

TEST(NoDataRule, NoValueIsComparedWithANullOutsideTheOneRule) {
    layout_check::eachSourceFile([](const QString& file, const QString& text) {
        if (file == "datafiles/NoData.h" || file == "datafiles/NoData.cpp") return;
        for (int line : nullComparisons(text))
            ADD_FAILURE() << "src/" << file.toStdString() << ":" << line
                          << " compares a value with a null by hand: ask isNoData, and put a "
                             "value in through heldApartFromNull or storedApartFromNull "
                             "(datafiles/NoData.h)";
    });
}

// The check itself, on made-up code, so that a rule that never fires is seen.
TEST(NoDataRule, TheCheckFindsAComparisonWithANullAndNothingElse) {
    struct Case {
        const char* code;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"if (stored == hole.NullValue) continue;", {1}},
        {"x();\nconst bool gap = values[s - 1] != nullValue;", {2}},
        {"if ((needs0 && asRead[s - 2] == nullValue) || ok) go();", {1}},
        {"return east != st.LoadedNullValue && north != st.LoadedNullValue;", {1}},
        {"const Ints isNull = (step < 1) | (v == convertedNull);", {1}},
        {"if (before[k] == MonitorNoData) gap = true;", {1}},
        {"row += cell == nullTexts[k] ? apart(v) : cell;", {1}},
        {"if (finer != FormatFixed(nullValue, 3)) return finer;", {1}},
        {"const Floats held = x == n0 ? n0Apart : x;", {1}},
        {"const bool missing =\n    std::find(in.begin(), in.end(), fileNull) != in.end();", {2}},
        {"std::replace(v.begin(), v.end(), convertedNoData(h, hole), null);", {1}},
        {"if (isNoData(stored, step, marks)) continue;", {}},
        {"if (p == nullptr || o == std::nullopt) return;", {}},
        {"if (image.isNull() == false) draw();", {}},
        {"if (pen.style == PS_NULL) return;", {}},
        {"case FrameOutcome::NoData: break;\nif (r.outcome == FrameOutcome::NoData) x();", {}},
        {"const int nulls = count == 1 ? 2 : 3;", {}},
        {"if (a == b) return null;\nv = x == y ? nullValue : v;", {}},
        {"// if (v == nullValue) skip\nok();", {}},
        {"MsgBox(\"v == nullValue\");", {}},
        {"if (count >= fileNull) go();", {}},
        {"if (k.number == &las.LASNull) word = v;", {}},
        {"same = std::memcmp(&n0, &fileNull, sizeof n0) == 0;", {}},
        {"if (*previous != nullValue) go();\nif (&v == nullValue) go();", {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nullComparisons(QString::fromUtf8(c.code)), c.lines) << c.code;
}
