#include "datafiles/lumbra_file.h"

#include <QFileInfo>

#include <limits>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"

LumbraFileState& lumbraFileState() {
    return platform::ownedState<LumbraFileState>();
}

void OpenTextFile(const QString& path, int& status) {
    LumbraFileState& s = lumbraFileState();
    s.file.reset();  // one file at a time: a file left open by an earlier caller is closed
    s.TextFileLength = 0;
    s.TextFileNumber = 1;
    if (!QFileInfo(path).isFile()) {
        s.TextFilePos = 0;
        status = 1;
        return;
    }
    auto file = std::make_shared<platform::BinaryFile>(path, platform::BinaryFile::ReadOnly);
    s.TextFileLength = qint32(qMin<qint64>(file->length(), std::numeric_limits<qint32>::max()));
    s.file = std::move(file);
    s.TextFilePos = 1;
    status = 0;
}

void CloseTextFile() {
    lumbraFileState().file.reset();
}

void ReadTextLine(QString& line, int& status) {
    LumbraFileState& s = lumbraFileState();
    line.clear();
    // Past the last byte, or no file found: no more lines. A position on the last byte still
    // has a one-character line to give.
    if (s.TextFilePos < 1 || s.TextFilePos > s.TextFileLength) {
        status = 1;
        return;
    }
    QByteArray window;
    try {
        if (!s.file || !s.file->isOpen()) platform::raiseFault(platform::errBadFileName);
        QByteArray text;
        qint64 at = s.TextFilePos - 1;  // 0-based offset of the next window
        while (true) {
            window = s.file->readUpTo(at, TextFileWindow);
            if (window.isEmpty()) platform::raiseFault(platform::errInputPastEnd);  // shrunk
            const int lf = int(window.indexOf('\n'));
            if (lf >= 0) {
                text += window.left(lf);
                at += lf + 1;
                break;
            }
            // No line end in this window: the line goes on into the next one, or it is the
            // file's last line and has none.
            text += window;
            at += window.size();
            if (at >= s.TextFileLength) break;
        }
        if (text.endsWith('\r')) text.chop(1);
        line = QString::fromLatin1(text);
        s.TextFilePos = qint32(qMin<qint64>(at + 1, std::numeric_limits<qint32>::max()));
        status = 0;
    } catch (const platform::RuntimeFault&) {
        MsgBox(QStringLiteral(" LUMBRA file - Buffer posn ") + CStr(s.TextFilePos) +
               QStringLiteral("  >") + QString::fromLatin1(window));
        s.TextFilePos = s.TextFileLength + 1;  // ends the caller's loop
        line.clear();
        status = 1;
    }
}

void GetDelimitedField(const QString& text, int n, QString& field) {
    field.clear();
    int count = 0;
    int start = 0;  // where the current field starts
    for (int i = 0; i < int(text.size()); ++i) {
        if (text[i] != QLatin1Char(',') && text[i] != QLatin1Char(';')) continue;
        ++count;
        if (count == n) {
            field = text.mid(start, i - start);
            return;
        }
        start = i + 1;
    }
    if (count == n - 1) field = text.mid(start);
}
