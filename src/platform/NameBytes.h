#pragma once
// Names as the file system gives them. A Linux name is bytes, not text: a file copied from a
// drive written elsewhere may be named in a single-byte code page ("Soci\xE9t\xE9.trv"), which is
// no UTF-8. Qt's own conversion turns such a byte into U+FFFD and back into three other bytes, so
// the name it hands over opens nothing. Here every name round-trips: the bytes that are UTF-8 are
// read as such, and each byte that is not is kept as one lone surrogate (U+DC80 to U+DCFF), which
// no UTF-8 text ever decodes to and which turns back into that byte. Every path the program hands
// to the file system goes through `nameBytes`, and every name it reads from one through
// `nameText`; Qt's own file calls (QFile, QFileInfo, QDir) are not given a name that holds such a
// byte, as they would look for another file.

#include <QByteArray>
#include <QString>

namespace platform {

// The bytes a path or name stands for: UTF-8, and each kept byte as it was.
QByteArray nameBytes(const QString& name);

// The text of a path or name the file system gave: UTF-8 read as such, each other byte kept.
QString nameText(const QByteArray& bytes);
QString nameText(const char* bytes);

// Whether the name holds a byte that is no part of UTF-8: Qt's file calls cannot reach it.
bool holdsKeptBytes(const QString& name);

// The name as a list shows it, on one line and readably: each kept byte as the character it is
// in the Windows code page (in which such names mostly come), a line feed or a carriage return as
// "\u21B5", a tab as "\u2192" and any other control character as "\uFFFD" (signs the program's
// fonts hold), every other character as it is.
QString readableName(const QString& name);

}  // namespace platform
