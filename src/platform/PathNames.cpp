#include "platform/PathNames.h"

#include "platform/MsgBox.h"
#include "platform/NameBytes.h"
#include "platform/Paths.h"

namespace platform {

namespace {
// The longest file name the file systems the program writes to take, in bytes.
constexpr int MaxNameBytes = 255;
}  // namespace

QString pathNameProblem(const QString& name, const QString& suffix) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return "it is empty";
    if (n == "." || n == "..") return "it names a folder, not a file";
    for (const QChar c : n) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return "it holds a folder separator (\"/\" or \"\\\")";
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return "it holds a control character";
        // A byte of a name the file system gave that is no UTF-8 (a hole taken from the name of a
        // run copied from a drive written in a single-byte code page) is that one byte: the
        // file system takes it back as it gave it. No typed text holds such a character.
        if (c.unicode() > 0xff && !holdsKeptBytes(QString(c)))
            return "it holds a character other than those of Western Europe";
    }
    const int bytes = int(nameBytes(n + suffix).size());
    if (bytes > MaxNameBytes)
        return "it is too long (" + QString::number(bytes) + " bytes; a file name holds at most " +
               QString::number(MaxNameBytes) + ")";
    return {};
}

std::optional<QString> namedPath(const QString& folder, const QString& name, const QString& suffix,
                                 const QString& what) {
    const QString problem = pathNameProblem(name, suffix);
    if (!problem.isEmpty()) {
        QString shown = readableName(name);
        if (shown.size() > 40) shown = shown.left(40) + "...";
        MsgBox("The " + what + " \"" + shown + "\" cannot be used as a file name: " + problem + ".",
               vbOKOnly + vbExclamation, "Name error");
        return std::nullopt;
    }
    return joinPath(folder, name.trimmed() + suffix);
}

}  // namespace platform
