/*
 * Locates, checks, reads and writes the factory and user databases of tools and winches, both in
 * the program folder. A file is a header, then its tool records, then its winch records, so the
 * header's counts fix where each record lies and how long the file must be. Checks run on two
 * levels: the file as a whole, then single tool records, each giving a text that says what is
 * wrong or nothing when sound. The wrappers around them turn that text into what the operator is
 * told. Changes are made on a whole database in memory, which then replaces the file in one step.
 */
#include "equipment/ToolDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/EventLog.h"
#include "core/KeptFiles.h"
#include "equipment/DamagedFiles.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

QString factoryDatabasePath() {
    return platform::joinPath(platform::programFolder(), "CorvanTools-Winches.dat");
}

QString userDatabasePath() {
    return platform::joinPath(platform::programFolder(), "UserTools-Winches.dat");
}

ToolDatabaseHeader readDatabaseHeader(platform::BinaryFile& file) {
    return ToolDatabaseHeader::fromBytes(file.read(0, ToolDatabaseHeader::Size));
}

ToolRecord readToolRecord(platform::BinaryFile& file, int i) {
    return ToolRecord::fromBytes(file.read(toolRecordOffset(i), ToolRecord::Size));
}

// Winches follow the last tool, so the place of winch j depends on the tool count; a count other
// than the file's own would read from the middle of some other record.
WinchRecord readWinchRecord(platform::BinaryFile& file, int toolCount, int j) {
    return WinchRecord::fromBytes(file.read(winchRecordOffset(toolCount, j), WinchRecord::Size));
}

namespace {

// An exact comparison of the text: a path spelled in another way counts as the user database, and
// takes its messages and its checks.
bool isFactoryDatabase(const QString& path) {
    return path == factoryDatabasePath();
}

const EquipmentFileKind& databaseKind(const QString& path) {
    static const EquipmentFileKind factory{
        "The Tools and Winches database", "Database error",
        "No tool or winch can be added, and no user database is found out of date, until it "
        "is replaced by the one supplied with the program: rename it or move it away, and the "
        "program puts the one supplied in its place when it next starts."};
    static const EquipmentFileKind user{
        "Your tools and winches database", "Database error",
        "Your tools and winches are not listed; when a tool or winch is next added, a new "
        "database is started and this one is kept beside it under another name."};
    return isFactoryDatabase(path) ? factory : user;
}

}  // namespace

// Nothing is returned for a sound file and for a missing one alike, so a caller that needs the
// file must test for it as well. The checks go from the outside in: length, versions, counts, then
// the length those counts call for.
std::optional<QString> toolDatabaseProblem(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
    const qint64 length = file.length();
    if (length < ToolDatabaseHeader::Size)
        return "it is shorter than its header (" + CStr(length) + " bytes)";
    const ToolDatabaseHeader h = readDatabaseHeader(file);
    // Has to pass before the number is taken, since the dereference that follows does not look
    // whether there is one.
    if (auto problem = versionProblem("version", h.DatabaseVersion.str())) return problem;
    // No database was ever given a version of 0 or below: a user database of such a version would
    // be found out of date by every factory database, and deleted.
    const float version = *versionNumber(h.DatabaseVersion.str());
    if (version <= 0)
        return "its version \"" + shownField(h.DatabaseVersion.str()) +
               "\" is below any version a database has";
    // Only the factory database's critical version is used. A user database made from the factory
    // database takes its version, and is out of date when that is not above the critical version:
    // a critical version at or above the factory database's own would find every one out of date.
    if (isFactoryDatabase(path)) {
        if (auto problem = versionProblem("critical version", h.CriticalVersion.str()))
            return problem;
        const float critical = *versionNumber(h.CriticalVersion.str());
        if (critical >= version)
            return "its critical version \"" + shownField(h.CriticalVersion.str()) + "\" is " +
                   (critical > version ? "above" : "the same as") + " its own version \"" +
                   shownField(h.DatabaseVersion.str()) + "\"";
    }
    const auto counted = [](int n, const QString& one, const QString& many) {
        return CStr(n) + " " + (n == 1 ? one : many);
    };
    const QString counts = "its header counts " + counted(h.ToolCount, "tool", "tools") + " and " +
                           counted(h.WinchCount, "winch", "winches");
    // Negative counts are turned away before they go into the offset sum, where they could give a
    // length that means nothing.
    if (h.ToolCount < 0 || h.WinchCount < 0) return counts + ", and a count cannot be below 0";
    // The place of the winch after the last one is the end of the file: with 3 tools and 2
    // winches, winch 3 would start just where the file must stop. The match is exact, so extra
    // bytes at the end are a problem as much as missing ones.
    const qint64 needed = winchRecordOffset(h.ToolCount, h.WinchCount + 1);
    if (needed != length)
        return counts + " (" + CStr(needed) + " bytes), but the file holds " + CStr(length) +
               " bytes";
    return std::nullopt;
}

bool toolDatabaseUsable(const QString& path) {
    return QFileInfo(path).isFile() &&
           usableUnlessDamaged(databaseKind(path), path, toolDatabaseProblem(path));
}

// A missing database has no problem to report, so nothing is kept in that case.
void keepDamagedUserDatabase() {
    const QString path = userDatabasePath();
    if (toolDatabaseProblem(path)) keepDamagedFile(databaseKind(path), path);
}

// Returns the first problem found. The counts of both modes are checked before any group, because
// the second loop runs up to those counts.
std::optional<QString> toolRecordProblem(const ToolRecord& tool) {
    constexpr int mostSensors = 20;
    const QString sensors = "where a mode has sensors 1 to " + CStr(mostSensors);
    for (int m = 1; m <= 2; ++m) {
        const int count = tool.SensorCount(m);
        if (count < 0 || count > mostSensors)
            return "its mode " + CStr(m) + " has a sensor count of " + CStr(count) +
                   ", where a mode has 0 to " + CStr(mostSensors) + " sensors";
    }
    for (int m = 1; m <= 2; ++m) {
        for (int j = 1; j <= tool.SensorCount(m); ++j) {
            // 0 passes here as a place that names no sensor; only the first place of a named group
            // has to hold 1 to 20.
            const int member = tool.CalibGroup(m, j);
            if (member < 0 || member > mostSensors)
                return "place " + CStr(j) + " of its mode " + CStr(m) +
                       " calibration group names sensor " + CStr(member) + ", " + sensors;
        }
        // The bench takes a named group's units from the sensor in its first place.
        const QString group = tool.CalibGroupName(m).trimmed();
        // Mode 1 is held to the rule for every tool, mode 2 only when DualMode is set; a group
        // name left in an unused second mode does no harm.
        const bool worked = m == 1 || tool.DualMode != 0;
        // Read whatever the sensor count is: with a count of 0 the loop above checks no place, and
        // a named group is still caught here.
        const int first = tool.CalibGroup(m, 1);
        if (worked && !group.isEmpty() && (first < 1 || first > mostSensors))
            return "its mode " + CStr(m) + " calibration group \"" + group + "\" names " +
                   (first == 0 ? QStringLiteral("no sensor in its first place")
                               : "sensor " + CStr(first) + " in its first place, " + sensors);
    }
    return std::nullopt;
}

// The text must go on starting with "The", which keepUserDatabaseBeforeRemoving cuts off by its
// three characters.
QString toolRecordName(const ToolRecord& tool) {
    const QString serial = tool.SerialNumber.trimmed();
    return "The tool " + tool.ToolID.trimmed() + (serial.isEmpty() ? QString() : " SN-" + serial);
}

namespace {
// What becomes of a damaged tool record, as the operator is told.
QString damagedToolOutcome(const QString& path) {
    if (isFactoryDatabase(path))
        return "The tool cannot be added or shown, and the file is left as it is.";
    return "The tool is not used, and the file is left as it is. Choose another tool on the "
           "Winch-Tool tab of SETUP, or remove this one there: the database is first kept beside "
           "it under another name.";
}
}  // namespace

bool toolRecordUsable(const QString& path, const ToolRecord& tool) {
    const std::optional<QString> problem = toolRecordProblem(tool);
    if (!problem) return true;
    tellDamagedRecord(databaseKind(path), path, toolRecordName(tool), *problem,
                      damagedToolOutcome(path));
    return false;
}

namespace {
// "<tool> in <file> cannot be <act>: <why>."; empty for a sound record.
QString refusalLine(const QString& path, const ToolRecord& tool, const QString& act) {
    // An empty line stands for a sound record, and both callers below test for that rather than
    // running the check again.
    const std::optional<QString> problem = toolRecordProblem(tool);
    if (!problem) return QString();
    return toolRecordName(tool) + " in " + QFileInfo(path).fileName() + " cannot be " + act + ": " +
           *problem + ".";
}
}  // namespace

// The log gets the one-line refusal alone, while the message box adds what becomes of the record.
bool toolRecordTakes(const QString& path, const ToolRecord& tool, const QString& act) {
    const QString refusal = refusalLine(path, tool, act);
    if (refusal.isEmpty()) return true;
    logstatus(refusal, false, "RED");
    MsgBox(refusal + "\r\n\r\n" + damagedToolOutcome(path), vbOKOnly + vbExclamation,
           databaseKind(path).title);
    return false;
}

// Gives the same text as toolRecordTakes shows, but leaves the telling to the caller and logs
// nothing.
QString toolRecordRefusal(const QString& path, const ToolRecord& tool, const QString& act) {
    const QString refusal = refusalLine(path, tool, act);
    return refusal.isEmpty() ? refusal : refusal + "\r\n\r\n" + damagedToolOutcome(path);
}

// False means that no copy was kept and the operator has been told; the removal relies on the
// copy, so it should go ahead only on true.
bool keepUserDatabaseBeforeRemoving(const ToolRecord& tool) {
    try {
        // Cutting three characters turns "The tool AB SN-7" into " tool AB SN-7", which reads on
        // as "the damaged record of the tool AB SN-7".
        keepFileBeside(userDatabasePath(), KeepHow::Copy, "damaged",
                       databaseKind(userDatabasePath()).what,
                       " before the damaged record of the" + toolRecordName(tool).mid(3) +
                           " is removed from it");
    } catch (const platform::WriteFault& f) {
        tellDatabaseNotWritten(userDatabasePath(), f);
        return false;
    }
    return true;
}

// Takes the header's counts at their word and does not compare them with the file's length; that
// is the work of toolDatabaseProblem, to be done first.
ToolDatabase readToolDatabase(const QString& path) {
    platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
    ToolDatabase db;
    db.header = readDatabaseHeader(file);
    for (int i = 1; i <= db.header.ToolCount; ++i) db.tools.push_back(readToolRecord(file, i));
    for (int j = 1; j <= db.header.WinchCount; ++j)
        db.winches.push_back(readWinchRecord(file, db.header.ToolCount, j));
    return db;
}

QByteArray toolDatabaseBytes(const ToolDatabase& db) {
    // A copy, so the caller's header keeps its counts. Those written come from the lists
    // themselves, so adding or removing a record needs no change to the header; each list must
    // stay within a qint16, at most 32767 records.
    ToolDatabaseHeader header = db.header;
    header.ToolCount = qint16(db.tools.size());
    header.WinchCount = qint16(db.winches.size());
    QByteArray bytes = header.toBytes();
    for (const auto& t : db.tools) bytes += t.toBytes();
    for (const auto& w : db.winches) bytes += w.toBytes();
    return bytes;
}

bool writeToolDatabase(const QString& path, const ToolDatabase& db) {
    // A database the operator made read-only stays as it is: the rename would replace it anyway.
    if (QFile::exists(path) && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        platform::raiseFault(platform::errPermissionDenied);
    // Only a failed write ends in a message and false. The read-only refusal above is raised
    // outside this block and goes on to the caller as a fault.
    try {
        platform::replaceFileAtomically(path, toolDatabaseBytes(db));
    } catch (const platform::WriteFault& f) {
        tellDatabaseNotWritten(path, f);
        return false;
    }
    return true;
}

// The closing words hold because both callers here leave the database whole on failure: one
// replaces it in a single step, the other was only copying it.
void tellDatabaseNotWritten(const QString& path, const platform::WriteFault& fault) {
    platform::resumeRoutine();
    MsgBox(databaseKind(path).what + " " + QDir::toNativeSeparators(path) + " is not written: " +
               platform::writeFailureText(fault) + ". It is as it was: nothing was changed.",
           vbOKOnly + vbExclamation, databaseKind(path).title);
}
