#pragma once
// The module `lumbra_file`: a buffered reader that hands out one line of a text file per call
// (the release notes), and `GetDelimitedField`, the n-th field of a text separated by "," or ";".
//
// Calling order: `OpenTextFile`, then `ReadTextLine` while its status is 0, then `CloseTextFile`.
// One file is read at a time. Lines end in CR LF or a lone LF; the last line needs no line end;
// a line of any length is read whole; the text is single-byte (Latin-1).

#include <QString>

#include <memory>

namespace platform {
class BinaryFile;
}

struct LumbraFileState {
    qint32 TextFileNumber = 0;  // the number of the open file (0: none opened yet)
    qint32 TextFileLength = 0;  // its length in bytes; 0 when no file was found
    qint32 TextFilePos = 0;     // 1-based position where the next line starts; 0: no file
    std::shared_ptr<platform::BinaryFile> file;  // the open file, read a window at a time
};
LumbraFileState& lumbraFileState();

// Bytes read per window: lines are found without loading the file whole.
constexpr int TextFileWindow = 1024;

// status 0: opened, TextFilePos 1; status 1: no file of that name, TextFilePos 0.
void OpenTextFile(const QString& path, int& status);
// status 0: `line` holds the next line without its line end; 1: no more lines (or a failure,
// reported in a message box), `line` empty.
void ReadTextLine(QString& line, int& status);
// Closes the file opened by OpenTextFile (nothing when none is open).
void CloseTextFile();

// The n-th field (1 = first) of a text whose fields are separated by "," or ";", as it stands
// (blanks kept); empty for n below 1 or past the last field.
void GetDelimitedField(const QString& text, int n, QString& field);
inline QString GetDelimitedField(const QString& text, int n) {
    QString field;
    GetDelimitedField(text, n, field);
    return field;
}
