/*
 * Turns a clicked file into a list of display lines and prints them into a window's details panel.
 * Each showdetail function has its view built first and then hands it to printDetailView, so the
 * building can be done without a window. The builders check that the file opens before they read
 * it, and a refusal becomes a view with readable false and a red reason. Run, LAS and Ruvo files
 * are read by their own readers into shared records, which the view must take its values from
 * right after the read. Companion files are decoded here from their whole bytes.
 */
#include "review/FileDetails.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/FileHelpers.h"
#include "core/HoleNotes.h"
#include "core/Settings.h"
#include "datafiles/CompanionRecords.h"
#include "datafiles/LasReader.h"
#include "datafiles/LogNames.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RuvoReader.h"
#include "equipment/ToolKinds.h"
#include "platform/BinaryFile.h"
#include "platform/DetailsPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/NameBytes.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"

namespace {

// The full size of a notes text in characters, against which notesView works out the percentage
// used.
constexpr int NotesCapacity = 3900;
// Characters to a display line before the closing blank; the reasons for refusing a run file are
// broken to the same width.
constexpr int NotesLineWidth = 52;
// The most lines of a notes file the panel shows: the notepad's full text (3900 characters) takes
// some 80 lines of prose, a few dozen for most holes. A file of thousands, which the notepad never
// wrote, would take minutes to show and grow the panel past the height it can hold.
constexpr int NotesShownLines = 300;

FileDetailLine line(const QString& text, bool bold = false, const QString& colour = "BLK") {
    return FileDetailLine{text, bold, 8, colour};
}
FileDetailLine heading(const QString& text) {
    return FileDetailLine{text, true, 10, "GRN"};
}

QString lengthText(qint64 length) {
    return Format(double(length), "###,###,##0");
}
// The empty format leaves the number of decimals to the value itself, unlike the fixed patterns
// used for lengths and depth ranges.
QString plain(float value) {
    return Format(value, "");
}

// Builds the common refusal: name, length where there is one, a blank line and the reason in red.
// Since readable is set false here, every caller's view is marked as refused without doing so
// itself, the one for a link to a file included.
DetailView cannotRead(const QString& path, const QString& why) {
    DetailView v;
    v.readable = false;
    v.lines.push_back(heading(" " + platform::readableName(QFileInfo(path).fileName())));
    // Only a file has a length: a FIFO, a socket, a folder, a link that reaches no file or an
    // entry gone since it was listed shows none (what the file system gives for it is no length).
    if (platform::reachedKind(path) == platform::EntryKind::File)
        v.lines.push_back(
            line("  File length " + lengthText(platform::entrySize(path)) + " bytes", true));
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" " + why, true, "RED"));
    return v;
}
const QString CannotOpen = QStringLiteral("This file cannot be opened");
const QString TooShort = QStringLiteral("This file is too short to be a Tarvik log file");

DetailView lithologyView(const QByteArray& bytes) {
    DetailView v;
    v.lines.push_back(heading(" File type Tarvik lithology "));
    v.lines.push_back(line("  File length " + lengthText(bytes.size()) + " bytes", true));
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" Depth range       Formation name", true));
    const int count = CLng(double(bytes.size()) / double(LithologyRecord::Size));
    // A hole keeps its first 50 formations: the review, the print and the lithology tab read no
    // more. A file holding more (thousands would grow the panel past what it can hold) lists those
    // and says how many it holds.
    const int shown = std::min(count, LithologyRecord::MaxFormations);
    // Records lie back to back, so record i starts at byte i times the record size. Only the shown
    // ones are decoded, which bounds both the work and the panel's height.
    for (int i = 0; i < shown; ++i) {
        // A cut last record reads as if zero-filled.
        const LithologyRecord r =
            LithologyRecord::fromBytes(bytes.mid(i * LithologyRecord::Size, LithologyRecord::Size));
        // The range is padded to 15 characters so that the names line up: "12.5 - 30.0" has 11 and
        // gets 4 blanks. A longer range is not cut; it pushes its name to the right.
        const QString range =
            (Format(r.TopDepth, "###0.0") + " - " + Format(r.BottomDepth, "###0.0"))
                .leftJustified(15, QLatin1Char(' '));
        v.lines.push_back(line("  " + range + "   " + r.FormationName.str()));
    }
    // The red lines appear only when records were left out, so a hole at or under the limit shows
    // just its table.
    if (count > shown) {
        v.lines.push_back(
            line(" This file holds " + QString::number(count) + " formations:", true, "RED"));
        v.lines.push_back(line("  the first " + QString::number(shown) + ", shown above, are used.",
                               false, "RED"));
    }
    return v;
}

DetailView holeDetailsView(const QByteArray& bytes) {
    DetailView v;
    v.lines.push_back(heading(" File type Tarvik hole details "));
    v.lines.push_back(line("  File length " + lengthText(bytes.size()) + " bytes", true));
    v.lines.push_back(line(" "));
    // Only the first record's worth of bytes is decoded; anything after it counts in the file
    // length above but is not shown.
    const HoleDetailsRecord r = HoleDetailsRecord::fromBytes(bytes.left(HoleDetailsRecord::Size));
    const QStringList texts = {
        " Company : " + r.Company.trimmed(),
        " Area : " + r.Area.trimmed(),
        " Operator : " + r.Operator.str(),
        " Drillers hole depth : " + plain(r.DrillerDepth),
        " Contractor : " + r.Contractor.str(),
        " Prospect : " + r.Prospect.str(),
        " Hole coordinates : " + r.HoleCoordinates.str(),
        " Hole diameter : " + plain(r.HoleDiameter),
        " Permanent datum : " + plain(r.PermanentDatum),
        " Collar elevation : " + plain(r.CollarElevation),
        " Casing type : " + r.CasingType.str(),
        " Casing depth : " + plain(r.CasingDepth),
        " Casing diameter : " + plain(r.CasingDiameter),
        " Casing thickness : " + plain(r.CasingThickness),
        " Fluid type : " + r.FluidType.str(),
        " Fluid level : " + plain(r.FluidLevel),
    };
    for (const QString& t : texts) v.lines.push_back(line(t));
    return v;
}

// Shows a notes text broken into panel lines by GetTextLine, with the share of the notepad it
// fills. The text goes through GetTextLine to its end even after the panel's limit is reached,
// because the closing line has to say how many lines were left out.
DetailView notesView(const QByteArray& bytes) {
    DetailView v;
    const qint64 length = bytes.size();
    // Rounded to a tenth of a percent: 1000 bytes give 25.641, times 10 and rounded 256, shown as
    // 25.6. A file longer than the capacity shows more than 100.
    const double fill = roundHalfEven(double(length) * 100.0 / NotesCapacity * 10.0) / 10.0;
    v.lines.push_back(heading(" File type Tarvik Notepad "));
    v.lines.push_back(line(
        "  File length " + lengthText(length) + " bytes  " + Format(fill, "") + "% full.", true));
    v.lines.push_back(line(" "));
    // Latin-1 makes one character of each byte, so positions in the text are also byte positions
    // and no byte can fail to decode.
    const QString text = QString::fromLatin1(bytes);
    // GetTextLine counts positions from 1, so the text is used up once position passes its size;
    // an empty file never enters the loop.
    int position = 1;
    const platform::RoutineScope routineScope("get text line");
    int more = 0;  // lines past those the panel shows
    while (position <= text.size()) {
        QString l;
        bool isHeading = false;
        GetTextLine(text, int(text.size()), position, NotesLineWidth, l, isHeading);
        // The 3 are the heading, the length line and the blank line already in the view, so the
        // limit counts lines of notes only. Change it if lines are added above.
        if (int(v.lines.size()) - 3 >= NotesShownLines)
            ++more;
        else
            v.lines.push_back(isHeading ? line(l, true, "GRN") : line(l));
    }
    if (more > 0)
        v.lines.push_back(
            line(" The notes go on for " + QString::number(more) + " more lines, not shown.", true,
                 "RED"));
    return v;
}

// Builds the run-file view in stages: header records first, then the version, then the full header
// check, and only then the depth range and channel table. Each early return leaves the lines
// gathered so far, so a refused file still shows its company, hole and date. The caller must have
// made sure that the file reaches the start of the data.
DetailView runFileView(platform::BinaryFile& f, const QString& path) {
    DetailView v;
    // The length is taken while the file is open, since it is closed as soon as the header records
    // are in. The later checks open the file again by its path.
    const qint64 length = f.length();
    readRunHeaderRecords(f, 8);
    f.close();
    // These are references to the shared records that the read above filled, not copies. Another
    // run-file read before the last use below could change what they show.
    const RunFileRecords& rec = runFileRecords();
    const RunFileHeader& h = rec.FileHeaderRec;
    const RunHoleHeader& hole = rec.HoleHeaderRec;
    const RunToolRecord& tool = rec.RunToolRec;

    v.showELK = toolKindOf(tool.ToolID.str()).elk;
    // Blanks and case do not matter here: " Caliper " sets the flag just as "CALIPER" does.
    for (const auto& name : tool.ChannelName)
        if (name.trimmed().toUpper() == QLatin1String("CALIPER")) v.showCaliper = true;

    const ToolModeKind mode = toolModeOfField(h.ToolMode);
    const QString kind = mode == ToolModeKind::Pulse    ? " Pulse tool, version "
                         : mode == ToolModeKind::Mux    ? " Mux tool, version "
                         : mode == ToolModeKind::Merged ? " Merge File, version "
                                                        : " ??? tool, version ";
    const RunFileKind fileKind = runFileKindOfField(hole.FileKind);
    const QString origin = fileKind == RunFileKind::Original  ? "  (Original field file)"
                           : fileKind == RunFileKind::Spliced ? "  (SPLICED data file)"
                           : fileKind == RunFileKind::Merged  ? "  (MERGED data file)"
                           : fileKind == RunFileKind::OldRuvo ? "  (Old RUVO file)"
                                                              : "  ----";
    v.lines.push_back(heading(" Log data - Tarvik" + kind + Format(h.VersionMajor, "##0") + "." +
                              Format(h.VersionMinor, "##0")));
    // Only a stored -1 marks the file as read only; any other value, 1 included, shows plain
    // bytes.
    v.lines.push_back(line("  File length " + lengthText(length) +
                               (h.ReadOnly == -1 ? " bytes (Read Only)" : " bytes") + origin,
                           true));
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" Company " + hole.Company.str(), true, "GRN"));
    v.lines.push_back(line(" Hole/Well " + hole.HoleID.str(), true, "GRN"));
    v.lines.push_back(line("  Date recorded " + hole.Loggingday.trimmed() + ", " +
                           hole.Loggingdate.trimmed() + ", " + hole.LoggingTime.trimmed()));
    v.lines.push_back(line("  Recorded on " + h.InterfaceName.trimmed() + " firmware " +
                           h.InterfaceFirmware.trimmed()));
    v.lines.push_back(line("  Tool firmware " + h.ToolFirmware.trimmed() + "   Serial no. " +
                           tool.SerialNumber.str()));
    v.lines.push_back(line("  File units " + hole.DepthUnits.str().toUpper()));

    // Major and minor are joined into one number, so the minor part counts as hundredths: 1.29
    // gives 129 and is refused, 1.30 gives 130 and passes, 2.5 gives 205.
    if (int(h.VersionMajor) * 100 + int(h.VersionMinor) < 130) {
        v.lines.push_back(line(" "));
        v.lines.push_back(line(" This file is an early BETA version log file", true, "RED"));
        v.lines.push_back(line(" and cannot be viewed or printed with the ", true, "RED"));
        v.lines.push_back(line(" current FULL release software.", true, "RED"));
        // The view stays readable, as the header itself was read; this separate flag is what
        // showdetail_Tarvik passes on to the shared state. Returning here also keeps the header
        // check and the scan reading off such a file.
        v.earlyBeta = true;
        return v;
    }

    // The method read as the run-file reader and the settings read it, whatever its padding.
    const std::optional<SamplingMethod> method = samplingMethodOfField(hole.SamplingMethod.str());
    const QString step = plain(hole.SamplingStep);
    v.lines.push_back(line(
        method == SamplingMethod::Time    ? "  Data recorded by TIME, interval " + step + " secs"
        : method == SamplingMethod::Depth ? "  Data recorded by DEPTH, interval " + step + " cms"
                                          : QStringLiteral("  Unknown data recording method ? ")));
    // A file whose header the run-file check refuses has no scans to show, and offers nothing
    // that would read it; the panel says why, as the check's message did.
    QString problem;
    // This check has to come before checkfiledepthrange, which reads the file for its scans. The
    // ELK and caliper flags were set from the header alone, so they are taken back here.
    if (!readableRunFile(path, &problem)) {
        v.readable = false;
        v.showELK = false;
        v.showCaliper = false;
        v.lines.push_back(line(" "));
        v.lines.push_back(line(" This run file cannot be read:", true, "RED"));
        // Broken at blanks into lines as wide as a notes line, to fit the panel.
        QString rest = problem + ".";
        while (!rest.isEmpty()) {
            qsizetype cut = rest.size();
            if (cut > NotesLineWidth) {
                // The search starts at index 52, so a blank just after 52 characters still lets
                // all of them stay on the line.
                cut = rest.lastIndexOf(QLatin1Char(' '), NotesLineWidth);
                // Without a usable blank the text is cut hard at the width. A search that finds
                // none gives -1, which would take nothing off the rest and keep the loop going for
                // ever. A word of 120 characters comes out as 52, 52 and 16.
                if (cut <= 0) cut = NotesLineWidth;
            }
            v.lines.push_back(line("  " + rest.left(cut), false, "RED"));
            // Trimming drops the blank at the break, so that the next line does not start with it.
            rest = rest.mid(cut).trimmed();
        }
        return v;
    }
    qint32 scans = 0;
    float first = 0.0f;
    float last = 0.0f;
    QString units;
    checkfiledepthrange(path, scans, first, last, units);
    v.lines.push_back(line(scans > 0 ? "  Start depth " + Format(first, "#,##0.000") + "  End " +
                                           Format(last, "#,##0.000")
                                     : QStringLiteral("  Start depth -n/a-    End depth -n/a-")));
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" LOG NAME . . . . . . . . . . . UNITS", true));
    // The channel count comes from the file, so it is held between 0 and the most channels a run
    // file has before it is used as an index. A negative count gives an empty table.
    const int channels = std::clamp<int>(tool.Channels, 0, runfile::MaxChannels);
    // A merged file's logs whose names repeat from run to run are named by their run, as the
    // review display and the printout name them.
    std::vector<QString> names;
    // The first channel is left out, so place i of names, runs and byRun belongs to channel index
    // i + 1. With three channels the lists have two entries, and channel index 2 is found at place
    // 1.
    for (int c = 1; c < channels; ++c) names.push_back(tool.ChannelName[size_t(c)].str());
    const std::vector<QString> runsOfFile = mergedRuns(hole, rec.HistoryRec, names);
    std::vector<QString> runs;
    // Must run over the same channels as the loop for names, because namedByRun compares the two
    // lists place by place.
    for (int c = 1; c < channels; ++c) runs.push_back(runOfLog(runsOfFile, c + 2));
    const std::vector<bool> byRun = namedByRun(names, runs);
    for (int c = 0; c < channels; ++c) {
        const QString units = runChannelUnits(tool, rec.RunCalibrationRec, c);
        QString name = tool.ChannelName[size_t(c)].str();
        // The c >= 1 test guards the index: the first channel has no entry in these lists and
        // keeps its plain name.
        if (c >= 1 && byRun[size_t(c - 1)]) name = nameWithRun(name.trimmed(), runs[size_t(c - 1)]);
        v.lines.push_back(
            line("  " + name.leftJustified(30, ' ') + " " + units.leftJustified(16, ' ')));
    }
    v.lines.push_back(line(" "));
    v.lines.push_back(line("  Number of data scans " + QString::number(scans)));
    return v;
}

// Tries the opening itself instead of asking for permissions, and closes the file again on return.
// The builders call it first so that a file that will not open gets the panel's own message before
// any reader is started.
bool openable(const QString& path) {
    QFile f(path);
    return platform::openFileForReading(f);
}

}  // namespace

FileManagerState& fileManagerState() {
    return platform::ownedState<FileManagerState>();
}

// The companion files are picked out before the length test, since they may well be shorter than a
// run file's header. Whatever is left is taken as a run file.
DetailView tarvikDetailView(const QString& path) {
    const platform::RoutineScope routineScope("show detail tarvik");
    if (!openable(path)) return cannotRead(path, CannotOpen);
    if (path.contains("_lithology.trv")) return lithologyView(platform::readWholeFile(path));
    if (path.contains("_holedetails.trv")) return holeDetailsView(platform::readWholeFile(path));
    if (path.contains("_notes.trv")) return notesView(platform::readWholeFile(path));
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    // A file that ends exactly at the data start passes: it has a whole header and no scans. A
    // shorter one must stop here, before runFileView reads header records that are not all there.
    if (f.length() < runfile::DataStart) return cannotRead(path, TooShort);
    return runFileView(f, path);
}

DetailView unreadableKindView(const QString& path) {
    if (!openable(path)) return cannotRead(path, CannotOpen);
    return cannotRead(path, QStringLiteral("This version cannot read this kind of file"));
}

// Works from the outside in: what kind of entry it is, whether it opens, and last what its name
// promises. The order matters, because the later steps open the entry and the earlier ones only
// ask the folder about it.
DetailView unknownFileView(const QString& path) {
    // An entry that is no file of the folder the program can read says what it is; it is never
    // opened (a FIFO would hold the window until something wrote to it).
    const platform::EntryKind kind = platform::entryKind(path);
    // A link to a file names it on a line of its own: a path does not fit beside the words.
    if (kind == platform::EntryKind::Link && platform::pathExists(path)) {
        // Built as a refusal to get the name and length lines, then the target is added below the
        // reason.
        DetailView v = cannotRead(path, QStringLiteral("This is a link to another file:"));
        v.lines.push_back(
            line("  " + platform::readableName(platform::linkTarget(path)), true, "RED"));
        return v;
    }
    // A missing entry is let through to the next test, where the opening fails and gives the
    // ordinary message.
    if (kind != platform::EntryKind::Missing && !platform::readableFile(path))
        return cannotRead(path, "This is " + platform::entryProblem(path));
    if (!openable(path)) return cannotRead(path, CannotOpen);
    const QString name = QFileInfo(path).fileName();
    // The ending is compared in capitals, so "trv" and "TRV" both count, while the companion names
    // are matched in exact case as in tarvikDetailView.
    if (name.right(3).toUpper() == "TRV" && !path.contains("_lithology.trv") &&
        !path.contains("_holedetails.trv") && !path.contains("_notes.trv")) {
        FileType kind = FileType::Other;
        getfilekind(path, kind);
        if (kind == FileType::RunFile) return cannotRead(path, TooShort);
    }
    // No lines and readable still true: the caller can tell from the empty list that there is
    // nothing to print.
    return DetailView{};
}

// Takes a chunk of at most width characters and looks for a carriage return first, then for the
// last blank, and else takes the chunk whole. Position moves on by at least 1 in every case, which
// the loop in notesView relies on to end.
void GetTextLine(const QString& text, int length, int& position, int width, QString& line,
                 bool& isHeading) {
    // Near the end the chunk shrinks to what is left: with length 60 and position 53 it is 8
    // characters. A position past the end gives 0, not a negative count.
    const int available = std::max(0, std::min(width, length - position + 1));
    const QString chunk = text.mid(position - 1, available);
    const qsizetype cr = chunk.indexOf(QLatin1Char('\r'));
    if (cr >= 0) {
        const int k = int(cr) + 1;
        line = chunk.left(k - 1) + QLatin1Char(' ');
        // Steps over the carriage return and the character after it, the line feed of the pair. In
        // "AB", CR, LF, "CD" from position 1, k is 3, the line is "AB " and position becomes 5,
        // the C.
        position += k + 1;
    } else {
        const qsizetype blank = chunk.lastIndexOf(QLatin1Char(' '));
        const int place = int(blank) + 1;  // 0 for none
        // A blank before place 20 would leave a very short line, so the chunk is kept whole even
        // if that splits a word.
        if (place <= 1 || place < 20) {
            line = chunk + QLatin1Char(' ');
            // The floor of 1 matters when the chunk is empty; without it position would stand
            // still.
            position += std::max(1, int(chunk.size()));
        } else {
            line = chunk.left(place) + QLatin1Char(' ');
            // The blank itself is used up with the line: a last blank at place 47 moves position
            // on by 47, to the first letter of the next word.
            position += place;
        }
    }
    isHeading = readsAsDateOrTime(line.mid(5));
}

// The panel is emptied even when the view has no lines. A caller that wants the panel to stay as
// it was, as for an empty unknownFileView, must not call this.
void printDetailView(const DetailsPanel& panel, const DetailView& view) {
    resetfiledetails(panel);
    for (const FileDetailLine& l : view.lines)
        printfiledetail(panel, l.text, l.bold ? "B" : "", l.size, l.colour);
}

DetailView showdetail_Tarvik(const DetailsPanel& panel, const QString& path, int /*mode*/) {
    // Cleared before the reading, so the mark of the file shown before does not stand while this
    // one is read; it is set again from the finished view.
    fileManagerState().EarlyBetaFile = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DetailView view = tarvikDetailView(path);
    // Qt keeps override cursors on a stack, so this must match the one set above. It is restored
    // before printing.
    QApplication::restoreOverrideCursor();
    fileManagerState().EarlyBetaFile = view.earlyBeta;
    printDetailView(panel, view);
    return view;
}

// LASfileopen fills the shared reader state and the view is copied out of it, so the state is
// looked at only after a successful open.
DetailView lasDetailView(const QString& path, int mode) {
    const platform::RoutineScope routineScope("show detail LAS");
    if (!openable(path)) return cannotRead(path, CannotOpen);
    qint32 count = 0;
    // A file the reader refuses has said so; the panel shows no values of an earlier file.
    if (!LASfileopen(path, mode, count))
        return cannotRead(path, QStringLiteral("This LAS file cannot be read"));
    const LasReaderState& las = lasReader();
    DetailView v;
    v.lines.push_back(heading(" Log data - LAS Version " + plain(las.LASVersion)));
    v.lines.push_back(line("  File length " + lengthText(las.LASFileLength) + " bytes", true));
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" Company " + las.LASCompany, true, "GRN"));
    v.lines.push_back(line(" Hole/Well " + las.LASWell, true, "GRN"));
    v.lines.push_back(line("  Date recorded " + las.LASDate));
    const std::optional<DepthUnits> units = lasDepthUnits(las.LASUnits);
    v.lines.push_back(line(units == DepthUnits::Metres ? "  File units METRES "
                           : units == DepthUnits::Feet ? "  File units FEET "
                                                       : "  File units ??? "));
    // A depth or step the file writes as a word that is no number is said to be none, not 0.
    const auto number = [](float value) {
        return std::isnan(value) ? QStringLiteral("not a number") : plain(value);
    };
    // A step of zero or below reads as irregular. Not-a-number fails every comparison, so it is
    // tested for separately and reaches the "not a number" wording instead of being called
    // irregular.
    const QString step = las.LASStep > 0 || std::isnan(las.LASStep)
                             ? "Step " + number(las.LASStep)
                             : QStringLiteral("Step - Irregular");
    v.lines.push_back(line("  Start depth " + number(las.LASStart) + "  End " +
                           number(las.LASStop) + "  " + step));
    // What the plot will not show as written: curves past those it holds, data lines left out,
    // and values read as gaps.
    const LasDataNotes& n = las.LASNotes;
    // Adds a red line only for a count above zero, so a file without such losses shows none of
    // these notices. The line number names the first case only.
    const auto notice = [&](const QString& what, qint32 count, qint32 first) {
        if (count > 0)
            v.lines.push_back(
                line("  " + what + " " + CStr(count) + ", the first at line " + CStr(first), false,
                     "RED"));
    };
    notice("Curves past the 20th left out", n.curvesLeftOut, n.firstCurveLeftOutLine);
    notice("Data lines left out", n.skippedLines, n.firstSkippedLine);
    notice("Data lines without a depth", n.linesWithoutDepth, n.firstLineWithoutDepth);
    notice("Data lines short of values", n.shortLines, n.firstShortLine);
    notice("Values too large to hold", n.tooLargeValues, n.firstTooLargeLine);
    notice("Values that are not numbers", n.notNumbers, n.firstNotNumberLine);
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" LOG NAME . . . . . . . . . . . UNITS", true));
    // Curves are numbered from 1 in the reader's state, unlike the channels of a run file.
    for (int c = 1; c <= las.LASCurveCount; ++c)
        v.lines.push_back(
            line("  " + las.LASCurveTitle(c).leftJustified(30, ' ') + " " + las.LASCurveUnits(c)));
    return v;
}

DetailView showdetail_LAS(const DetailsPanel& panel, const QString& path, int mode) {
    DetailView view = lasDetailView(path, mode);
    printDetailView(panel, view);
    return view;
}

// Corvan_old_fileopen fills both the shared Ruvo state and the two counts used at the end. The
// basic lines are shown in every mode; the tool, range, command and calibration tables only in
// mode 1.
DetailView ruvoDetailView(const QString& path, int mode) {
    const platform::RoutineScope routineScope("showdetail corvan old");
    if (!openable(path)) return cannotRead(path, CannotOpen);
    qint32 records = 0;
    qint32 scans = 0;
    if (!Corvan_old_fileopen(path, mode, records, scans))
        return cannotRead(path, QStringLiteral("This Ruvo file cannot be read"));
    const RuvoReaderState& r = ruvoReader();
    DetailView v;
    v.lines.push_back(heading(" Log data - RUVO (DOS original version)"));
    v.lines.push_back(line("  File length " + lengthText(r.RuvoFileLength) + " bytes", true));
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" Company " + r.RuvoCompany, true, "GRN"));
    v.lines.push_back(line(" Hole/Well " + r.RuvoHole, true, "GRN"));
    v.lines.push_back(line("  Date recorded " + r.RuvoDate));
    v.lines.push_back(line("  File units METRES "));
    v.lines.push_back(
        line("  Start depth " + plain(r.RuvoStartDepth) + "  End " + plain(r.RuvoEndDepth) + "  " +
             (r.RuvoStep != 0 ? "Step " + plain(r.RuvoStep) : QStringLiteral("Step - Variable"))));
    v.lines.push_back(line(" "));
    v.lines.push_back(line(" LOG NAME . . . . . . . . . . . UNITS", true));
    // The count is capped at the number of logs the state can hold, so a larger one cannot lead
    // perLog past its tables.
    const int logs = std::min<int>(r.RuvoLogCount, RuvoReaderState::MaxLogs);
    // Prints one row for each log, the title padded to 26 characters and then whatever the given
    // function returns for that log number, counted from 1. All tables below share it, so their
    // rows come in the same order.
    auto perLog = [&](const std::function<QString(size_t)>& fields) {
        for (int c = 1; c <= logs; ++c)
            v.lines.push_back(
                line("  " + r.RuvoLogTitle(c).leftJustified(26, ' ') + " " + fields(size_t(c))));
    };
    perLog([&](size_t c) { return r.RuvoLogUnits(c); });
    if (mode == 1) {
        v.lines.push_back(line(" "));
        v.lines.push_back(line(" Tool type " + r.RuvoToolType));
        v.lines.push_back(line(" Tool description " + r.RuvoToolDesc));
        v.lines.push_back(line(" Tool serial number " + r.RuvoToolSerial));
        v.lines.push_back(line(" Spacer channel " + CStr(int(r.RuvoSpace))));
        v.lines.push_back(line(" Spacer size " + r.RuvoSpacer));
        v.lines.push_back(line(" System tool param " + r.RuvoToolParam));
        v.lines.push_back(line(" "));
        v.lines.push_back(line(" LOG NAME . . . . . . . . . . . MIN - MAX", true));
        perLog([&](size_t c) { return plain(r.RuvoLogMin(c)) + " " + plain(r.RuvoLogMax(c)); });
        v.lines.push_back(line(" "));
        v.lines.push_back(line(" LOG NAME . . . . . . . . . . I-CMD . CALIB . OFFSET", true));
        perLog([&](size_t c) {
            return r.RuvoChanMode(c) + " " + r.RuvoChanCode(c) + "   " + plain(r.RuvoChanOffset(c));
        });
        v.lines.push_back(line(" "));
        v.lines.push_back(line(" LOG NAME . . . . . . . . . . CALIB M & B", true));
        perLog([&](size_t c) { return r.RuvoChanScaleA(c) + " " + r.RuvoChanScaleB(c); });
        v.lines.push_back(line(" "));
        v.lines.push_back(line(" LOG NAME . . . . . . . . . . CALIB C1 >> C4", true));
        perLog([&](size_t c) {
            return r.RuvoChanField1(c) + " " + r.RuvoChanField2(c) + " " + r.RuvoChanField3(c) +
                   " " + r.RuvoChanField4(c);
        });
    }
    v.lines.push_back(line(" "));
    // The count shown is of all records; those not counted as scans are the invalid ones. With
    // 1200 records and 1180 scans the red line says 20, and it appears in mode 1 even when the
    // number is 0.
    v.lines.push_back(line(" Number of data scans    " + CStr(records)));
    if (mode == 1)
        v.lines.push_back(line(" Number of invalid scans " + CStr(records - scans), true, "RED"));
    return v;
}

DetailView showdetail_CORVAN_OLD(const DetailsPanel& panel, const QString& path, int mode) {
    DetailView view = ruvoDetailView(path, mode);
    printDetailView(panel, view);
    return view;
}
