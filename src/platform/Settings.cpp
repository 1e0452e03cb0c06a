#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <optional>
#include <vector>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// ---- texts of the file

// Bytes as text: UTF-8 where they are, else Latin-1 (a file written in a Windows code page).
QString textOf(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QByteArray withoutOuterBlanks(const QByteArray& bytes) {
    qsizetype from = 0, to = bytes.size();
    while (from < to && (bytes[from] == ' ' || bytes[from] == '\t')) ++from;
    while (to > from && (bytes[to - 1] == ' ' || bytes[to - 1] == '\t')) --to;
    return bytes.mid(from, to - from);
}

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QByteArray hexText(int code, int width) {
    return QByteArray::number(code, 16).toUpper().rightJustified(width, '0');
}

// A key (or a section's name) as the file writes it: "/" as "\", every character but letters,
// digits, "_", "-" and "." as "%XX" (or "%UXXXX").
QByteArray escapedKey(const QString& key) {
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == u'/')
            out += '\\';
        else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
                 (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'-' || ch == u'.')
            out += char(ch);
        else if (ch <= 0xFF)
            out += '%' + hexText(ch, 2);
        else
            out += "%U" + hexText(ch, 4);
    }
    return out;
}

// The hex number of `n` characters of text at `from`; none when they are not all hex digits.
std::optional<char16_t> hexAt(const QString& text, qsizetype from, int n) {
    if (from + n > text.size()) return std::nullopt;
    bool ok = false;
    const uint code = text.mid(from, n).toUInt(&ok, 16);
    for (int k = 0; k < n; ++k)
        if (!isHexDigit(text[from + k].unicode())) return std::nullopt;
    if (!ok) return std::nullopt;
    return char16_t(code);
}

QString unescapedKey(const QByteArray& bytes) {
    const QString text = textOf(bytes);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        std::optional<char16_t> code;
        if (c == u'\\') {
            out += u'/';
        } else if (c == u'%' && text.mid(i + 1, 1) == u"U" && (code = hexAt(text, i + 2, 4))) {
            out += QChar(*code);
            i += 5;
        } else if (c == u'%' && (code = hexAt(text, i + 1, 2))) {
            out += QChar(*code);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// A value as the program has always written it: see Settings.h.
QByteArray escapedValue(const QString& value) {
    const QString text = value.contains(QChar(0)) ? "@String(" + value + ")"
                         : value.startsWith(u'@') ? u'@' + value
                                                  : value;
    QByteArray out;
    bool quoted = false;
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u';' || ch == u',' || ch == u'=') quoted = true;
        // After a "\x" escape a hex digit would read as part of it.
        if (escapeHexDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(int(ch), 16);
            continue;
        }
        escapeHexDigit = false;
        switch (ch) {
            case 0:
                out += "\\0";
                escapeHexDigit = true;
                break;
            case u'\a':
                out += "\\a";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            case u'\v':
                out += "\\v";
                break;
            case u'"':
            case u'\\':
                out += '\\';
                out += char(ch);
                break;
            default:
                if (ch <= 0x1F) {
                    out += "\\x" + QByteArray::number(int(ch), 16);
                    escapeHexDigit = true;
                } else if (text[i].isHighSurrogate() && i + 1 < text.size()) {
                    out += text.mid(i, 2).toUtf8();
                    ++i;
                } else {
                    out += QString(text[i]).toUtf8();
                }
        }
    }
    if (quoted || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// The text of a value's escapes ("\n", "\x1f", "\0", "\\", "\"", ...), its other bytes read as
// UTF-8; none when a byte is no UTF-8, an escape is none of those or a quote stands unescaped.
std::optional<QString> unescapedValue(const QByteArray& bytes) {
    QString out;
    QByteArray run;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const auto flush = [&] {
        out += utf8(run);
        run.clear();
        return !utf8.hasError();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            run += c;
            continue;
        }
        if (!flush() || ++i >= bytes.size()) return std::nullopt;
        const char e = bytes[i];
        const char* const simple = "a\ab\bf\fn\nr\rt\tv\v\"\"\\\\";
        const char* found = nullptr;
        for (const char* p = simple; *p; p += 2)
            if (*p == e) found = p;
        if (found) {
            out += QChar(found[1]);
        } else if (e == 'x' || (e >= '0' && e <= '7')) {
            // The digits that follow, as many as there are (an octal escape begins with its
            // first digit).
            const bool hex = e == 'x';
            const qsizetype from = hex ? i + 1 : i;
            qsizetype j = from;
            while (j < bytes.size() &&
                   (hex ? isHexDigit(char16_t(bytes[j])) : (bytes[j] >= '0' && bytes[j] <= '7')))
                ++j;
            bool ok = false;
            const uint code = bytes.mid(from, j - from).toUInt(&ok, hex ? 16 : 8);
            if (!ok || code > 0xFFFF) return std::nullopt;
            out += QChar(char16_t(code));
            i = j - 1;
        } else {
            return std::nullopt;
        }
    }
    if (!flush()) return std::nullopt;
    return out;
}

bool whollyQuoted(const QByteArray& text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// The value of a key line's text after its "=".
QString valueOf(const QByteArray& afterEquals) {
    const QByteArray text = withoutOuterBlanks(afterEquals);
    const QByteArray inner = whollyQuoted(text) ? text.mid(1, text.size() - 2) : text;
    const std::optional<QString> unescaped = unescapedValue(inner);
    if (unescaped) {
        // The program's own form: the text that writes as these very bytes.
        QString value = *unescaped;
        if (value.startsWith("@String(") && value.endsWith(u')'))
            value = value.mid(8, value.size() - 9);
        else if (value.startsWith("@@"))
            value = value.mid(1);
        if (escapedValue(value) == text) return value;
        // A person's quotes around a text.
        if (whollyQuoted(text)) return *unescaped;
    }
    return textOf(inner);
}

// ---- the file as lines

struct IniLine {
    QByteArray text;  // without its end
    QByteArray end;   // "\n", "\r\n", "\r", or nothing (a last line with no end)
};

// What a line is to the store.
struct LineMeaning {
    enum Kind { Other, Comment, Section, Key } kind = Other;
    QString name;  // a section's name, or a key's whole name ("Tarvik/Hole/Company")
    QString value;
    qsizetype valueAt = 0;  // where a key line's value begins
};

class IniDocument {
  public:
    static IniDocument parse(const QByteArray& bytes) {
        IniDocument doc;
        qsizetype from = 0;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            doc.bom_ = bytes.left(3);
            from = 3;
        }
        while (from < bytes.size()) {
            qsizetype to = from;
            while (to < bytes.size() && bytes[to] != '\n' && bytes[to] != '\r') ++to;
            qsizetype end = to;
            if (end < bytes.size())
                end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2
                                                                                                : 1;
            doc.lines_.push_back({bytes.mid(from, to - from), bytes.mid(to, end - to)});
            from = end;
        }
        return doc;
    }

    QByteArray bytes() const {
        QByteArray out = bom_;
        for (const IniLine& line : lines_) out += line.text + line.end;
        return out;
    }

    std::optional<QString> value(const QString& key) const {
        const std::vector<LineMeaning> m = meanings();
        for (size_t i = m.size(); i-- > 0;)
            if (m[i].kind == LineMeaning::Key && m[i].name == key) return m[i].value;
        return std::nullopt;
    }

    // False when the key had that value already.
    bool set(const QString& key, const QString& value) {
        const std::vector<LineMeaning> m = meanings();
        for (size_t i = m.size(); i-- > 0;) {
            if (m[i].kind != LineMeaning::Key || m[i].name != key) continue;
            if (m[i].value == value) return false;
            QByteArray& text = lines_[i].text;
            qsizetype at = m[i].valueAt;
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
            text = text.left(at) + escapedValue(value);
            return true;
        }
        insert(key, value, m);
        return true;
    }

    // Removes the key's lines, or every key under `key` + "/" (a group); false when there was none.
    bool remove(const QString& key, bool group) {
        const std::vector<LineMeaning> m = meanings();
        bool removed = false;
        for (size_t i = m.size(); i-- > 0;) {
            if (m[i].kind != LineMeaning::Key) continue;
            if (group ? !m[i].name.startsWith(key + "/") : m[i].name != key) continue;
            lines_.erase(lines_.begin() + std::ptrdiff_t(i));
            removed = true;
        }
        return removed;
    }

  private:
    std::vector<LineMeaning> meanings() const {
        std::vector<LineMeaning> out;
        QString section;
        for (const IniLine& line : lines_) {
            LineMeaning m;
            const QByteArray t = withoutOuterBlanks(line.text);
            if (t.startsWith(';') || t.startsWith('#')) {
                m.kind = LineMeaning::Comment;
            } else if (t.startsWith('[')) {
                const qsizetype close = t.lastIndexOf(']');
                // Blanks inside the brackets are no part of the name ("[ Tarvik ]").
                section = unescapedKey(
                    withoutOuterBlanks(t.mid(1, close > 0 ? close - 1 : t.size() - 1)));
                // The section of keys with no section of their own.
                if (section == "General") section.clear();
                m.kind = LineMeaning::Section;
                m.name = section;
            } else if (const qsizetype eq = line.text.indexOf('='); eq >= 0) {
                const QByteArray key = withoutOuterBlanks(line.text.left(eq));
                if (!key.isEmpty()) {
                    m.kind = LineMeaning::Key;
                    m.name =
                        section.isEmpty() ? unescapedKey(key) : section + "/" + unescapedKey(key);
                    m.valueAt = eq + 1;
                    m.value = valueOf(line.text.mid(eq + 1));
                }
            }
            out.push_back(m);
        }
        return out;
    }

    QByteArray lineEnd() const {
        for (const IniLine& line : lines_)
            if (!line.end.isEmpty()) return line.end;
        return "\n";
    }

    void insertLine(size_t at, const QByteArray& text) {
        if (at > 0 && lines_[at - 1].end.isEmpty()) lines_[at - 1].end = lineEnd();
        lines_.insert(lines_.begin() + std::ptrdiff_t(at), IniLine{text, lineEnd()});
    }

    // A key not yet in the file goes into the first section of its name, before the first key
    // there that sorts after it (and the comments right above that key), as the program's own
    // files keep their keys in order; a new section goes at the end, after a blank line.
    void insert(const QString& key, const QString& value, const std::vector<LineMeaning>& m) {
        const qsizetype slash = key.indexOf(u'/');
        const QString section = slash < 0 ? QString() : key.left(slash);
        const QString rest = key.mid(slash + 1);
        const QByteArray line = escapedKey(rest) + "=" + escapedValue(value);
        size_t head = m.size();
        for (size_t i = 0; i < m.size() && head == m.size(); ++i)
            if (m[i].kind == LineMeaning::Section && m[i].name == section) head = i;
        if (head == m.size()) {
            if (!lines_.empty() && !withoutOuterBlanks(lines_.back().text).isEmpty())
                insertLine(lines_.size(), QByteArray());
            insertLine(lines_.size(),
                       "[" + escapedKey(section.isEmpty() ? "General" : section) + "]");
            insertLine(lines_.size(), line);
            return;
        }
        size_t at = head + 1;
        for (size_t i = head + 1; i < m.size() && m[i].kind != LineMeaning::Section; ++i) {
            if (m[i].kind != LineMeaning::Key) continue;
            const QString itsRest = section.isEmpty() ? m[i].name : m[i].name.mid(slash + 1);
            if (rest < itsRest) {
                at = i;
                while (at > head + 1 && m[at - 1].kind == LineMeaning::Comment) --at;
                break;
            }
            at = i + 1;
        }
        insertLine(at, line);
    }

    QByteArray bom_;
    std::vector<IniLine> lines_;
};

// ---- the store

// A change the program made, to be made again to the file as it stands should someone else
// have changed it meanwhile.
struct Change {
    QString key;
    bool group = false;
    std::optional<QString> value;  // none: removed
};

struct Store {
    QString file;
    bool loaded = false;
    IniDocument settings;  // as the program has them
    IniDocument onDisk;    // as last read or written
    QByteArray diskBytes;
    QString readProblem;
    std::vector<Change> changes;
};
Store& store() {
    static Store s;
    return s;
}

// The file's bytes (none when there is no file); false, with the reason, when it cannot be read.
bool readSettingsFile(const QString& path, QByteArray& bytes, QString& problem) {
    bytes.clear();
    if (entryKind(path) == EntryKind::Missing) return true;
    QFile file(path);
    if (!openFileForReading(file)) {
        problem = "it is " + entryProblem(path);
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        problem = "it could not be read (" + file.errorString() + ")";
        return false;
    }
    return true;
}

Store& loaded() {
    Store& s = store();
    if (s.loaded) return s;
    s.loaded = true;
    QByteArray bytes;
    if (!readSettingsFile(settingsFilePath(), bytes, s.readProblem)) bytes.clear();
    s.diskBytes = bytes;
    s.settings = s.onDisk = IniDocument::parse(bytes);
    return s;
}

QString keyOf(const QString& appName, const QString& section, const QString& key) {
    return key.isEmpty() ? appName + "/" + section : appName + "/" + section + "/" + key;
}

void apply(IniDocument& doc, const Change& c) {
    if (c.value)
        doc.set(c.key, *c.value);
    else
        doc.remove(c.key, c.group);
}

void change(const Change& c) {
    Store& s = loaded();
    const bool changed =
        c.value ? s.settings.set(c.key, *c.value) : s.settings.remove(c.key, c.group);
    if (changed) s.changes.push_back(c);
}
}  // namespace

void setSettingsFile(const QString& path) {
    if (store().loaded) syncSettings();
    store() = Store{};
    store().file = path;
}

QString settingsFilePath() {
    const QString& file = store().file;
    if (!file.isEmpty()) return file;
    return joinPath(
        joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), "Tarvik"),
        "Tarvik.ini");
}

QString settingsReadProblem() {
    return loaded().readProblem;
}

bool settingChangesOnFile(const QString& appName, const QString& section, const QString& key) {
    const Store& s = loaded();
    const QString name = keyOf(appName, section, key);
    return s.settings.value(name) != s.onDisk.value(name);
}

// The file a save replaces: the settings file itself, or the file a link at its name leads to
// (a person who keeps the settings with their own, elsewhere), replaced in that file's folder and
// the link left as it stands. A link to nothing, or to what is no file, is saved through by no
// one: the save is refused naming the link.
QString savedFilePath(const QString& path) {
    if (entryKind(path) != EntryKind::Link) return path;
    const QString target = QFileInfo(path).canonicalFilePath();
    return !target.isEmpty() && entryKind(target) == EntryKind::File ? target : path;
}

QString syncSettings() {
    Store& s = store();
    if (!s.loaded || s.changes.empty()) return {};
    const QString path = settingsFilePath();
    QByteArray now;
    QString problem;
    // What the store could not read it never writes over.
    if (!readSettingsFile(path, now, problem)) return problem;
    if (now != s.diskBytes) {
        s.settings = s.onDisk = IniDocument::parse(now);
        s.diskBytes = now;
        for (const Change& c : s.changes) apply(s.settings, c);
    }
    const QByteArray out = s.settings.bytes();
    if (out != now) {
        QDir().mkpath(QFileInfo(path).path());
        try {
            replaceFileAtomically(savedFilePath(path), out);
        } catch (const RuntimeFault& fault) {
            return fault.description();
        }
    }
    s.diskBytes = out;
    s.onDisk = s.settings;
    s.readProblem.clear();
    s.changes.clear();
    return {};
}

}  // namespace platform

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    return platform::loaded()
        .settings.value(platform::keyOf(appName, section, key))
        .value_or(defaultValue);
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    platform::change({platform::keyOf(appName, section, key), false, value});
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    platform::change({platform::keyOf(appName, section, key), key.isEmpty(), std::nullopt});
}
