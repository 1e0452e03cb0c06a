#include "printing/PrintTemplates.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/EventLog.h"
#include "core/FileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "printing/PrintSettings.h"
#include "state/PrintState.h"

namespace {

const QString kTitle = QStringLiteral("Print template");

void tell(const QString& text) {
    MsgBox(text, vbExclamation, kTitle);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why the run file cannot take a template; empty when it can.
QString runFileFault(const QString& path) {
    if (platform::reachedKind(path) != platform::EntryKind::File)
        return QStringLiteral("the file is missing");
    if (runFileReadOnly(path)) return QStringLiteral("the file is read-only");
    if (platform::entrySize(path) < runfile::PrintSettingsOffset + runfile::PrintSettingsSize)
        return QStringLiteral("it is not a run file");
    QFile f(path);
    if (!platform::openFileForReading(f)) return QStringLiteral("the file cannot be read");
    if (f.read(6) != "TARVIK") return QStringLiteral("it is not a run file");
    return QString();
}

}  // namespace

QStringList templateNames() {
    QStringList files = folderFiles(platform::programFolder(), QStringLiteral("*.tpr"));
    // In name order, capitals first, as the list has always shown them.
    std::sort(files.begin(), files.end());
    QStringList names;
    for (const QString& file : files) names << file.left(file.size() - 4);
    return names;
}

QString templateFile(const QString& name) {
    const QString file = name.trimmed() + ".tpr";
    // The list shows ".TPR" files too (templates brought from another machine): the name must
    // reach the file it was listed for, whatever the case of its extension.
    const QString folder = platform::programFolder();
    const QString path = platform::joinPath(folder, file);
    if (!platform::pathExists(path))
        for (const QString& other : folderFiles(folder, QStringLiteral("*.tpr")))
            if (other.compare(file, Qt::CaseInsensitive) == 0 && other.startsWith(name.trimmed()))
                return platform::joinPath(folder, other);
    return path;
}

bool loadTemplate(const QString& name) {
    const QString tpr = templateFile(name);
    QFile t(tpr);
    if (!platform::openFileForReading(t)) {
        tell("The template " + name.trimmed() + " could not be loaded: " + shown(tpr) +
             " cannot be read.");
        return false;
    }
    const QByteArray bytes = t.readAll();
    t.close();
    if (bytes.size() != PrintSettingsRecord::Size) {
        tell("The template " + name.trimmed() + " could not be loaded: " + shown(tpr) +
             " is not a print template.");
        return false;
    }
    // A template that cannot be true is refused whole: loaded, it would become the run file's own
    // damaged record.
    PrintSettingsRecord loaded;
    loaded.fromBytes(bytes);
    if (const std::optional<QString> damage = printLogsDamage(loaded)) {
        tell("The template " + name.trimmed() + " could not be loaded: the print settings in " +
             shown(tpr) + " cannot all be used: " + *damage + ".");
        return false;
    }
    const QString path = printState().PrintFileName;
    const QString fault = runFileFault(path);
    if (!fault.isEmpty()) {
        tell("The template " + name.trimmed() + " could not be loaded into " + shown(path) + ": " +
             fault + ".");
        return false;
    }
    // Nor is one naming a log the run file does not have: its channels are the file's logs.
    if (const std::optional<QString> damage = printLogsDamage(loaded, lastPrintedChannel(path))) {
        tell("The template " + name.trimmed() + " could not be loaded into " + shown(path) +
             ": the print settings in " + shown(tpr) + " cannot all be used: " + *damage + ".");
        return false;
    }
    RunFileRecords& rec = runFileRecords();
    const PrintSettingsRecord before = rec.PrintSettingsRec;
    // A disk that refuses the copy kept beside or the record is told: the run file and the
    // window keep the settings they had, and the template may be loaded again.
    try {
        keepDamagedPrintRecord(path, runfile::PrintSettingsOffset);
        rec.PrintSettingsRec = loaded;
        platform::BinaryFile file(path, platform::BinaryFile::ReadWrite);
        readRunHeaderRecords(file, 5);
        check_sensoroffsets();
        file.write(runfile::PrintSettingsOffset, rec.PrintSettingsRec.toBytes());
    } catch (const platform::WriteFault& f) {
        platform::resumeRoutine();
        rec.PrintSettingsRec = before;
        tell("The template " + name.trimmed() + " could not be loaded into " + shown(path) + ": " +
             platform::writeFailureText(f) + ".");
        return false;
    }
    return true;
}

void check_sensoroffsets() {
    RunFileRecords& rec = runFileRecords();
    PrintSettingsRecord& t = rec.PrintSettingsRec;
    const RunToolRecord& tool = rec.RunToolRec;
    const int logs = std::clamp<int>(t.LogCount, 0, kMaxPlotLogs);
    const int channels = std::clamp<int>(tool.Channels, 0, int(tool.ChannelName.size()));
    QString report = QStringLiteral("SENSOR OFFSET ERRORS\r\n\r\n");
    // Template log and channel, in the order found: the last channel of a name is the one kept.
    std::vector<std::pair<int, int>> differing;
    for (int i = 1; i <= logs; ++i) {
        const PrintLogRecord& log = t.Logs[size_t(i - 1)];
        for (int j = 1; j <= channels; ++j) {
            if (log.LogName.trimmed() != tool.ChannelName[size_t(j - 1)].trimmed()) continue;
            // The template holds metres, the tool header centimetres.
            const float templateCm = float(log.SensorOffset * 100.0);
            const float fileCm = tool.SensorOffset[size_t(j - 1)];
            // Offsets a hundredth of a millimetre apart are the same: metres saved from the file's
            // own centimetres (1.2 m from 120 cm) come back a few millionths off, and "120 whilst
            // 120" helps no one.
            if (std::lround(double(templateCm) * 1000.0) == std::lround(double(fileCm) * 1000.0))
                continue;
            report += log.LogName.trimmed() + " has template offset value of " + CStr(templateCm) +
                      " whilst file tool header is " + CStr(fileCm) + "\r\n";
            differing.emplace_back(i, j);
        }
    }
    if (differing.empty()) return;
    report += QStringLiteral(
        "\r\nThe loaded values will be forced to match the file values\r\n\r\n"
        "NOTE : Original template values will remain unchanged");
    MsgBox(report, vbExclamation + vbOKOnly, QStringLiteral("Problems with template loading.."));
    for (const auto& [i, j] : differing)
        t.Logs[size_t(i - 1)].SensorOffset = float(tool.SensorOffset[size_t(j - 1)] * 0.01);
}

bool deleteTemplate(const QString& name) {
    const QString tpr = templateFile(name);
    if (!QFile::remove(tpr)) {
        tell("The template " + name.trimmed() + " could not be removed: " + shown(tpr) +
             " cannot be deleted.");
        return false;
    }
    logstatus("The print template " + name.trimmed() + " (" + shown(tpr) + ") was deleted.", false,
              "BLK");
    return true;
}
