// make-factory-db: turns the readable factory table (data/factory-tools.txt) into the factory
// tools-and-winches database "CorvanTools-Winches.dat", written with the program's own records.
//
//   make-factory-db <table.txt> <output.dat>
//
// Any mistake in the table (an unknown key, a number that is not one, a text too wide for its
// field, a gap in a mode's sensors) stops the build with the file and line.

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>
#include <optional>

#include "equipment/ToolDatabaseFile.h"

namespace {

struct Failure {
    int line;
    QString message;
};

// Being marked noreturn lets a function such as flag() end in a call to this without a return
// statement behind it.
[[noreturn]] void fail(int line, const QString& message) {
    throw Failure{line, message};
}

// Returns the text unchanged, or fails; it never shortens. A text of exactly `width` characters
// passes. Characters up to U+00FF are accepted, so a micro sign (U+00B5) passes and a Greek omega
// (U+03A9) does not. `what` names the field in the message.
QString fitted(int line, const QString& text, int width, const char* what) {
    if (text.size() > width)
        fail(line, QString("%1 \"%2\" is longer than %3 characters").arg(what, text).arg(width));
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            fail(line, QString("%1 \"%2\" is not single-byte text").arg(what, text));
    }
    return text;
}

double number(int line, const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) fail(line, QString("\"%1\" is not a number").arg(text));
    return v;
}

// The limits are those of qint16, so 32768 is refused here instead of wrapping to -32768 in the
// cast.
qint16 integer(int line, const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        fail(line, QString("\"%1\" is not a whole number").arg(text));
    return qint16(v);
}

// Yes is stored as -1, not 1, and no as 0; finishTool() tests the dual mode flag against 0.
qint16 flag(int line, const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == "yes") return -1;
    if (t == "no") return 0;
    fail(line, QString("\"%1\" is neither yes nor no").arg(text));
}

// Splits at each bar and demands exactly `count` values. Empty values are kept, so "a||b" counts
// as three; an empty one is accepted as text by fitted() but refused by number() and integer().
QStringList fields(int line, const QString& value, int count) {
    QStringList f = value.split('|');
    for (auto& s : f) s = s.trimmed();
    if (f.size() != count)
        fail(line, QString("%1 values expected, %2 given").arg(count).arg(f.size()));
    return f;
}

// "<key> <n>" or "<key> <m>.<s>": the numbers after the key word.
std::vector<int> indexes(int line, const QString& key, const QString& word) {
    // "sensor 1.12" leaves "1.12", which gives {1, 12}. A missing part, as in "sensor 1.", reaches
    // integer() as empty text and fails there. How many numbers are allowed is for the caller to
    // check.
    const QString rest = key.mid(word.size()).trimmed();
    std::vector<int> out;
    for (const QString& part : rest.split('.')) out.push_back(integer(line, part));
    return out;
}

// Both limits are inclusive.
void checkRange(int line, int value, int low, int high, const char* what) {
    if (value < low || value > high)
        fail(line, QString("%1 %2 outside %3 to %4").arg(what).arg(value).arg(low).arg(high));
}

// Reads the table in one pass, line by line. A heading opens a block and sets block_, and the
// indented lines below it go to that block's property method. A tool is collected in tool_ and
// joins the database only when finishTool() has checked it, which happens at the next heading or
// at the end. The state is not reset between calls, so each reader serves for one table.
class TableReader {
  public:
    ToolDatabase read(const QStringList& lines) {
        for (int i = 0; i < lines.size(); ++i) {
            const int line = i + 1;
            QString text = lines[i];
            // A hash starts a comment anywhere in a line, so no value can contain one.
            const int hash = text.indexOf('#');
            if (hash >= 0) text = text.left(hash);
            if (text.trimmed().isEmpty()) continue;
            // Indentation alone separates headings from properties, so the test must look at the
            // untrimmed text. The check above guarantees that there is a first character.
            if (!text[0].isSpace()) {
                startBlock(line, text.trimmed());
            } else {
                // Only the first colon divides, so a value may contain more of them. The key is
                // lowered for the comparisons below; the value keeps its case.
                const int colon = text.indexOf(':');
                if (colon < 0) fail(line, "\"key: value\" expected");
                property(line, text.left(colon).trimmed().toLower(), text.mid(colon + 1).trimmed());
            }
        }
        // No heading follows the last tool, so it has to be closed here or it would be missing
        // from the result.
        finishTool();
        if (!haveDatabase_) fail(0, "no \"database\" block");
        return db_;
    }

  private:
    void startBlock(int line, const QString& heading) {
        // Closing the previous tool first means its mistakes are reported before any in this
        // heading, and that tool_ is free for the next one.
        finishTool();
        const QStringList words = heading.split(' ', Qt::SkipEmptyParts);
        if (words.size() == 1 && words[0] == "database") {
            block_ = Block::Database;
            haveDatabase_ = true;
        } else if (words.size() == 2 && words[0] == "tool") {
            // Once the first winch is stored, a further tool heading is refused.
            if (!db_.winches.empty()) fail(line, "tools come before the winches");
            block_ = Block::Tool;
            tool_ = ToolRecord();
            tool_->ToolID = fitted(line, words[1], 8, "tool code");
            toolLine_ = line;
            // These entries belong to one tool; left in place, they would count as sensors of the
            // next.
            sensorLines_.clear();
        } else if (words.size() == 2 && words[0] == "winch") {
            block_ = Block::Winch;
            // A winch has no checks at its end, so it is stored at once and its properties are
            // written straight into the last element.
            db_.winches.emplace_back();
            db_.winches.back().WinchID = fitted(line, words[1], 8, "winch code");
        } else {
            fail(line, QString("unknown block \"%1\"").arg(heading));
        }
    }

    // Derives the sensor counts from the lines seen and runs the checks that need the whole block.
    // Does nothing when no tool is open, so it can be called at every heading.
    void finishTool() {
        if (!tool_) return;
        ToolRecord& t = *tool_;
        for (int m = 1; m <= 2; ++m) {
            // Counts the sensors numbered without a gap from 1. With 1.1, 1.2 and 1.4 given, the
            // count stops at 2, and the loop below then fails on the line of 1.4.
            int count = 0;
            while (count < 20 && sensorLines_.count({m, count + 1})) ++count;
            for (const auto& [key, line] : sensorLines_) {
                if (key.first == m && key.second > count)
                    fail(line, QString("sensor %1.%2 follows a gap").arg(m).arg(key.second));
            }
            t.SensorCount(m) = qint16(count);
        }
        // These checks wait until the block ends because "dual mode" may stand below the sensor
        // lines.
        if (t.SensorCount(1) == 0) fail(toolLine_, "a tool needs at least one sensor in mode 1");
        if (t.DualMode == 0 && t.SensorCount(2) != 0)
            fail(toolLine_, "mode 2 sensors given for a tool that is not dual mode");
        db_.tools.push_back(t);
        // Emptying tool_ keeps the next call from storing the same tool again.
        tool_.reset();
    }

    void property(int line, const QString& key, const QString& value) {
        switch (block_) {
            case Block::Database:
                databaseProperty(line, key, value);
                break;
            case Block::Tool:
                toolProperty(line, key, value);
                break;
            case Block::Winch:
                winchProperty(line, key, value);
                break;
            case Block::None:
                fail(line, "a property outside any block");
        }
    }

    void databaseProperty(int line, const QString& key, const QString& value) {
        ToolDatabaseHeader& h = db_.header;
        if (key == "version") {
            h.DatabaseVersion = fitted(line, value, 10, "version");
        } else if (key == "date") {
            h.DatabaseDate = fitted(line, value, 20, "date");
        } else if (key == "critical") {
            h.CriticalVersion = fitted(line, value, 10, "critical version");
        } else {
            fail(line, QString("unknown database key \"%1\"").arg(key));
        }
    }

    void toolProperty(int line, const QString& key, const QString& value) {
        // Holds a record whenever block_ is Tool: startBlock() sets both together, and any other
        // heading either changes block_ or ends the run.
        ToolRecord& t = *tool_;
        if (key == "description") {
            t.Description = fitted(line, value, 40, "description");
        } else if (key == "length") {
            t.ToolLength = float(number(line, value));
        } else if (key == "max current") {
            t.MaxCurrent = integer(line, value);
        } else if (key == "dual mode") {
            t.DualMode = flag(line, value);
        } else if (key == "caliper arm") {
            t.CaliperArm = flag(line, value);
        } else if (key == "bridle") {
            const QStringList f = fields(line, value, 3);
            // The bridle line's presence sets the flag; no value in the line stands for it.
            t.BridleFlag = -1;
            t.BridleLength = float(number(line, f[0]));
            t.BridleElectrode = float(number(line, f[1]));
            t.OffsetsCorrected = flag(line, f[2]);
        } else if (key.startsWith("mode ")) {
            const int m = mode(line, key, "mode");
            // The start command is optional. Three bars mean four values; any other number of bars
            // is held to five, so a line with three values is reported as "5 values expected, 3
            // given".
            const QStringList f = fields(line, value, value.count('|') == 3 ? 4 : 5);
            t.ModeName(m) = fitted(line, f[0], 10, "mode name");
            t.FileIdentifier(m) = fitted(line, f[1], 12, "file identifier");
            t.ICommand(m) = fitted(line, f[2], 20, "format list");
            t.ThresholdCommand(m) = fitted(line, f[3], 10, "threshold");
            if (f.size() == 5) t.StartCommand(m) = fitted(line, f[4], 20, "start command");
        } else if (key.startsWith("power ")) {
            const int m = mode(line, key, "power");
            const QStringList f = fields(line, value, 6);
            // The six values are two Vek2 bands followed by four Vek4 bands: f[0] and f[1], then
            // f[2] to f[5], hence the differing offsets from `band`.
            for (int band = 1; band <= 2; ++band)
                t.PowerCommandVek2(m, band) = fitted(line, f[band - 1], 10, "power command");
            for (int band = 1; band <= 4; ++band)
                t.PowerCommandVek4(m, band) = fitted(line, f[band + 1], 10, "power command");
        } else if (key.startsWith("sensor ")) {
            const std::vector<int> ms = indexes(line, key, "sensor");
            if (ms.size() != 2) fail(line, "\"sensor <mode>.<sensor>\" expected");
            const int m = ms[0], s = ms[1];
            checkRange(line, m, 1, 2, "mode");
            checkRange(line, s, 1, 20, "sensor");
            // emplace leaves an existing entry alone and reports false, which is how a repeated
            // sensor is found. The stored line number serves the gap message in finishTool().
            if (!sensorLines_.emplace(std::pair{m, s}, line).second)
                fail(line, QString("sensor %1.%2 given twice").arg(m).arg(s));
            const QStringList f = fields(line, value, 7);
            t.SensorName(m, s) = fitted(line, f[0], 20, "sensor name");
            t.SensorUnits(m, s) = fitted(line, f[1], 16, "units");
            t.SensorOffset(m, s) = float(number(line, f[2]));
            t.CpsMin(m, s) = float(number(line, f[3]));
            t.CpsMax(m, s) = float(number(line, f[4]));
            t.CalMin(m, s) = float(number(line, f[5]));
            t.CalMax(m, s) = float(number(line, f[6]));
        } else if (key.startsWith("group ")) {
            const int m = mode(line, key, "group");
            const QStringList f = fields(line, value, 2);
            t.CalibGroupName(m) = fitted(line, f[0], 30, "group name");
            // The list order is kept: "1,3,4" puts 1, 3 and 4 into places 1, 2 and 3. An empty
            // list yields one empty member, which integer() refuses.
            const QStringList members = f[1].split(',');
            if (members.size() > 20) fail(line, "more than 20 sensors in a group");
            for (int j = 1; j <= members.size(); ++j) {
                const qint16 s = integer(line, members[j - 1]);
                checkRange(line, s, 1, 20, "group sensor");
                t.CalibGroup(m, j) = s;
            }
        } else if (key.startsWith("winch slot ")) {
            const std::vector<int> k = indexes(line, key, "winch slot");
            if (k.size() != 1) fail(line, "\"winch slot <k>\" expected");
            checkRange(line, k[0], 1, 3, "winch slot");
            const QStringList f = fields(line, value, 3);
            t.ThresholdWinch(k[0]) = fitted(line, f[0], 40, "winch description");
            // Both thresholds belong to the same slot and differ only in the first index.
            t.WinchThreshold(1, k[0]) = fitted(line, f[1], 10, "threshold");
            t.WinchThreshold(2, k[0]) = fitted(line, f[2], 10, "threshold");
        } else {
            fail(line, QString("unknown tool key \"%1\"").arg(key));
        }
    }

    void winchProperty(int line, const QString& key, const QString& value) {
        WinchRecord& w = db_.winches.back();
        if (key == "description") {
            w.Description = fitted(line, value, 40, "description");
        } else if (key == "type") {
            w.WinchType = integer(line, value);
        } else if (key == "depth factor") {
            w.DepthFactor = number(line, value);
        } else if (key == "cable length") {
            // Being a 16-bit whole number, the length can be 32767 at most.
            w.CableLength = integer(line, value);
        } else {
            fail(line, QString("unknown winch key \"%1\"").arg(key));
        }
    }

    // Reads a key with a single mode number; "mode 1.2" gives two numbers and is refused.
    int mode(int line, const QString& key, const QString& word) {
        const std::vector<int> m = indexes(line, key, word);
        if (m.size() != 1) fail(line, QString("\"%1 <mode>\" expected").arg(word));
        checkRange(line, m[0], 1, 2, "mode");
        return m[0];
    }

    enum class Block { None, Database, Tool, Winch };
    // Stays None until the first heading, so an indented line above it is reported as outside any
    // block.
    Block block_ = Block::None;
    bool haveDatabase_ = false;
    ToolDatabase db_;
    // Set only while a tool block is open.
    std::optional<ToolRecord> tool_;
    // The heading's line, for faults that are found only when the tool is closed.
    int toolLine_ = 0;
    // Maps mode and sensor number to the line that gave them. Being ordered, it makes the gap
    // check report the lowest misplaced sensor first.
    std::map<std::pair<int, int>, int> sensorLines_;
};

}  // namespace

// Exits with 2 for wrong usage, 1 for a failure and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-factory-db <table.txt> <output.dat>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    // With CRLF line ends the carriage return stays on each line; the reader's trimming removes
    // it.
    const QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
    try {
        // The whole table is parsed and checked before the writing starts, so a mistake in it
        // leaves the output file untouched.
        const ToolDatabase db = TableReader().read(lines);
        writeToolDatabase(target, db);
        std::printf("%s: %d tools, %d winches\n", argv[2], int(db.tools.size()),
                    int(db.winches.size()));
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], f.line, qPrintable(f.message));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
