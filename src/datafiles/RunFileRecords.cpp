/*
 * Holds the shared header records, turns them to and from bytes, and resets two of them for a new
 * file. The kind and mode words are spelled once, in the functions that write them, and the
 * reading functions search through those. Both clearing functions change the shared instance in
 * place, so the next header written carries the cleared values.
 */
#include "datafiles/RunFileRecords.h"

#include "platform/RecordLayout.h"
#include "platform/SharedState.h"

QString runFileKindField(RunFileKind kind) {
    switch (kind) {
        case RunFileKind::Original:
            return QStringLiteral("ORIGINAL");
        case RunFileKind::Spliced:
            return QStringLiteral("SPLICED");
        case RunFileKind::Merged:
            return QStringLiteral("MERGED");
        case RunFileKind::OldRuvo:
            return QStringLiteral("OLD RUVO");
        case RunFileKind::Other:
            break;
    }
    return QString();
}

// Tries each kind that has a word against the trimmed field. Other is not tried; it is what
// remains when nothing matches, so a new kind must be added to this list as well as to the switch
// above.
RunFileKind runFileKindOfField(const QString& field) {
    const QString word = field.trimmed();
    for (const RunFileKind kind :
         {RunFileKind::Original, RunFileKind::Spliced, RunFileKind::Merged, RunFileKind::OldRuvo})
        if (word == runFileKindField(kind)) return kind;
    return RunFileKind::Other;
}

QString toolModeField(ToolModeKind mode) {
    switch (mode) {
        case ToolModeKind::Pulse:
            return QStringLiteral("PULSE");
        case ToolModeKind::Mux:
            return QStringLiteral("MUX");
        case ToolModeKind::Merged:
            return QStringLiteral("MERGED");
        case ToolModeKind::Other:
            break;
    }
    return QString();
}

// Works as runFileKindOfField does, through toolModeField, so a mode missing from this list reads
// back as Other.
ToolModeKind toolModeOfField(const QString& field) {
    const QString word = field.trimmed();
    for (const ToolModeKind mode : {ToolModeKind::Pulse, ToolModeKind::Mux, ToolModeKind::Merged})
        if (word == toolModeField(mode)) return mode;
    return ToolModeKind::Other;
}

RunFileRecords& runFileRecords() {
    return platform::ownedState<RunFileRecords>();
}

// Defines both members for a type that declares them; the codec takes the layout from the type's
// own fields list, so changing a field needs no change here.
#define RECORD_CODEC(Type)                          \
    QByteArray Type::toBytes() const {              \
        return record::encode(*this);               \
    }                                               \
    void Type::fromBytes(const QByteArray& bytes) { \
        record::decode(bytes, *this);               \
    }

RECORD_CODEC(RunFileHeader)
RECORD_CODEC(RunHoleHeader)
RECORD_CODEC(RunWinchRecord)
RECORD_CODEC(RunToolRecord)
RECORD_CODEC(RunCalibrationRecord)
RECORD_CODEC(PrintLogRecord)
RECORD_CODEC(PrintSettingsRecord)
RECORD_CODEC(HistoryEntry)
RECORD_CODEC(RunHistoryRecord)
RECORD_CODEC(RunNotesRecord)
RECORD_CODEC(ScanTrailer)

void ClearPrintSettingsRecord() {
    PrintSettingsRecord& p = runFileRecords().PrintSettingsRec;
    p.PrinterName = "";
    p.PrintDate = "";
    p.PrintTime = "";
    p.RangeStart = 0;
    p.RangeEnd = 0;
    p.Spare1 = "";
    p.Style = 0;
    p.vertunits = "";
    p.horizunits = "";
    p.widthpanel1 = 0;
    p.widthpanel2 = 0;
    p.majorhorizdivn = 0;
    p.minorhorizdivn = 0;
    p.vertscale = 0;
    p.vertannotation = 1;
    p.majorvertdivn = 0;
    p.minorvertdivn = 0;
    // A count of 0 is not enough: the record is written whole, so the 20 entries below are reset
    // too, or old ones would reach the file.
    p.LogCount = 0;
    p.Spare2 = "";
    for (PrintLogRecord& e : p.Logs) {
        e.LogName = "";
        e.Units = "";
        e.Calibrated = 0;
        e.Channel = 0;
        e.Panel = 0;
        e.Left = 0;
        e.Right = 0;
        e.LHS = 0;
        e.RHS = 0;
        e.LineStyle = 0;
        e.Colour = 0;
        e.Wrap = 0;
        e.Filter = "None";
        e.SensorOffset = 0;
        e.LineWidth = 1;
        // The entry's spare stays as it was.
    }
    p.comment[0] = "";
    p.comment[1] = "";
    p.Spare3 = "";
    // A new run file prints the same whatever file was printed before it: fine grid lines of the
    // first style, an automatic depth track, the full header, ordinary trace lines, no lithology
    // and no page numbers.
    p.GridStyle = 1;
    // In the flags -1 means on and 0 off; TrackWidth is a float, not a flag.
    p.FineGrid = -1;
    p.TrackWidth = -1;
    p.FullHeader = -1;
    p.ShowLithology = 0;
    p.StandardLines = -1;
    p.PageNumbers = 0;
}

void ClearHistoryRecord() {
    RunFileRecords& rec = runFileRecords();
    RunHistoryRecord& history = rec.HistoryRec;
    history.EntryCount = 0;
    history.EditEntries = 0;
    history.RemovedEntries = 0;
    // The shared entry buffer serves as the blank, so anything a caller had put in it is lost.
    HistoryEntry& blank = rec.HistoryEntryBuf;
    blank.EntryDate = "";
    blank.EntryTime = "";
    blank.EntryText = "";
    // All 50 entries are overwritten, as they are stored whatever EntryCount says. The record's
    // Spare keeps its content.
    history.Entries.fill(blank);
}
