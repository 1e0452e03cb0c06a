// The program on the real main screen, headless, meeting a stored count that cannot be true (999,
// -5, one past the most, 32767) in a run file's records, a print template or a hole's lithology,
// through every act that reads it: the file's details and Plot, Print to the PDF printer, LAS
// Export, the editor's tabs, the splice and merge pages, a template loaded. Nothing ends the
// program; wherever the record is used it is told once in plain words naming the file, or read
// as it stands where it can be true; no file changes but by what the operator's print writes, and
// a damaged record a print writes over is kept beside first.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <optional>
#include <ostream>

#include "ReviewShellTest.h"
#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "datafiles/CompanionRecords.h"
#include "datafiles/RunFileIO.h"
#include "platform/BinaryFile.h"
#include "platform/ControlBar.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "printing/PrintTemplates.h"
#include "printing/frmLASexport.h"
#include "printing/frmPrint.h"
#include "printing/frmPrintTemplate.h"
#include "review/frmEdit.h"
#include "review/frmFile.h"
#include "support/CaseNames.h"
#include "support/IntroScreenTestView.h"

namespace {

// Where the damaged count is stored.
enum class Kept { RunFile, Template, Lithology };

struct Row {
    const char* what;
    Kept in;
    qint64 at;  // offset of the Integer (or Long) in the run file or template
    int size;   // 2 or 4 bytes; for the lithology, unused: the count is the file's formations
    std::array<qint32, 4> values;
    // What is told of the file for each value ("%1" the value), nullptr where it can be true.
    std::array<const char*, 4> told;
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.what;
}

constexpr qint64 T = runfile::ToolRecordOffset;
constexpr qint64 C = runfile::CalibrationOffset;
constexpr qint64 P = runfile::PrintSettingsOffset;
constexpr qint64 H = runfile::HistoryOffset;

const char* const kRun = "BH1_K120_01.trv";
const char* const kRefused = "The run file BH1_K120_01.trv cannot be read: ";
const char* const kPrint = "The print settings kept in BH1_K120_01.trv cannot all be used: ";

// The run recorded for each row: Gamma, Density and SP (channels 1 to 4 with the speed; the tool
// current, voltage and marker 5 to 7), its print record naming Gamma and Density, one edit.
const Row kRows[] = {
    {"tool record Channels",
     Kept::RunFile,
     T + 96,
     2,
     {999, -5, 17, 32767},
     {"its Channels is %1 (1 to 16 are read).", "its Channels is %1 (1 to 16 are read).",
      "its Channels is %1 (1 to 16 are read).", "its Channels is %1 (1 to 16 are read)."}},
    {"file header ScanLength",
     Kept::RunFile,
     80,
     4,
     {999, -5, 45, 32767},
     {"its ScanLength is %1 (a scan of 4 channels is 44 bytes).",
      "its ScanLength is %1 (a scan of 4 channels is 44 bytes).",
      "its ScanLength is %1 (a scan of 4 channels is 44 bytes).",
      "its ScanLength is %1 (a scan of 4 channels is 44 bytes)."}},
    {"file header DataStart",
     Kept::RunFile,
     64,
     2,
     {999, -5, 26189, 32767},
     {"its DataStart is %1 (the scans start at 26188).",
      "its DataStart is %1 (the scans start at 26188).",
      "its DataStart is %1 (the scans start at 26188).",
      "its DataStart is %1 (the scans start at 26188)."}},
    {"calibration CalPoints of Density",
     Kept::RunFile,
     C + 4080 + 2 * 2,
     2,
     {999, -5, 21, 32767},
     {"its log Density has %1 calibration points (0 to 20 are read).",
      "its log Density has %1 calibration points (0 to 20 are read).",
      "its log Density has %1 calibration points (0 to 20 are read).",
      "its log Density has %1 calibration points (0 to 20 are read)."}},
    // Below 1 the channel is uncalibrated.
    {"calibration FitOrder of Density",
     Kept::RunFile,
     C + 7640 + 2 * 2,
     2,
     {999, -5, 20, 32767},
     {"its log Density has a calibration of order %1 (up to 19 is read).", nullptr,
      "its log Density has a calibration of order %1 (up to 19 is read).",
      "its log Density has a calibration of order %1 (up to 19 is read)."}},
    {"print record LogCount",
     Kept::RunFile,
     P + 152,
     2,
     {999, -5, 21, 32767},
     {"they list %1 logs, where a print holds 0 to 20.",
      "they list %1 logs, where a print holds 0 to 20.",
      "they list %1 logs, where a print holds 0 to 20.",
      "they list %1 logs, where a print holds 0 to 20."}},
    // -5: the tool current in counts; the file's last channel is 7.
    {"print record channel of log 1",
     Kept::RunFile,
     P + 200 + 38,
     2,
     {999, -5, 8, 32767},
     {"their log 1 (Gamma) names channel %1, which no run file has.", nullptr,
      "their log 1 (Gamma) names channel %1, which the file does not have.",
      "their log 1 (Gamma) names channel %1, which no run file has."}},
    {"edit history EntryCount",
     Kept::RunFile,
     H,
     2,
     {999, -5, 51, 32767},
     {"its edit history counts %1 entries, where it holds 0 to 50.",
      "its edit history counts %1 entries, where it holds 0 to 50.",
      "its edit history counts %1 entries, where it holds 0 to 50.",
      "its edit history counts %1 entries, where it holds 0 to 50."}},
    {"print template LogCount",
     Kept::Template,
     152,
     2,
     {999, -5, 21, 32767},
     {"they list %1 logs, where a print holds 0 to 20.",
      "they list %1 logs, where a print holds 0 to 20.",
      "they list %1 logs, where a print holds 0 to 20.",
      "they list %1 logs, where a print holds 0 to 20."}},
    {"print template channel of log 1",
     Kept::Template,
     200 + 38,
     2,
     {999, -5, 20, 32767},
     {"their log 1 (Gamma) names channel %1, which no run file has.", nullptr,
      "their log 1 (Gamma) names channel %1, which no run file has.",
      "their log 1 (Gamma) names channel %1, which no run file has."}},
    // The lithology's count is its length (no count below 0): the first 50 formations are drawn
    // and printed, and the details say how many the file holds beyond.
    {"lithology formations",
     Kept::Lithology,
     0,
     0,
     {999, 50, 51, 32767},
     {nullptr, nullptr, nullptr, nullptr}},
};

QByteArray littleEndian(qint32 v, int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

class DamagedRunRecords : public ReviewShellTest, public ::testing::WithParamInterface<Row> {
  protected:
    // The sound run: 41 scans from 0 to 20 m, printed once, one bulk shift in its history.
    QByteArray soundRun() {
        std::vector<float> depths;
        for (int n = 0; n <= 40; ++n) depths.push_back(float(n) * 0.5f);
        const QString path = recordNamedRun(kRun, {"Gamma", "Density", "SP"}, depths);
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        readRunHeaderRecords(f, 8);
        PrintSettingsRecord& r = runFileRecords().PrintSettingsRec;
        r = printedRecord("Office laser");
        RunHistoryRecord& h = runFileRecords().HistoryRec;
        h.EntryCount = 1;
        h.Entries[0].EntryDate = "01-Jan-25";
        h.Entries[0].EntryTime = "10:00:00";
        h.Entries[0].EntryText = "BULKSHIFT,0.1";
        h.EditEntries = 1;
        f.write(0, runHeaderBytes());
        return fileBytes(path);
    }
    // Two logs, Gamma and Density in their own units, over 0 to 20 m at 1:200.
    static PrintSettingsRecord printedRecord(const QString& printer) {
        PrintSettingsRecord r;
        r.PrinterName = printer;
        r.PrintDate = "03-Feb-2025";
        r.PrintTime = "02:15 pm";
        r.vertunits = "cms";
        r.horizunits = "cms";
        r.RangeEnd = 20;
        r.widthpanel1 = 8, r.widthpanel2 = 10, r.majorhorizdivn = 2, r.minorhorizdivn = 0.4f;
        r.vertscale = 200, r.vertannotation = 1, r.majorvertdivn = 1, r.minorvertdivn = 0.2f;
        r.GridStyle = 1;
        r.LogCount = 2;
        for (int k = 0; k < 2; ++k) {
            PrintLogRecord& e = r.Logs[size_t(k)];
            e.LogName = k == 0 ? "Gamma" : "Density";
            e.Units = "cps";
            e.Calibrated = -1;
            e.Channel = qint16(k + 2);
            e.Panel = 1;
            e.Left = float(k * 4), e.Right = float(k * 4 + 4), e.RHS = 100;
            e.LineStyle = 1, e.LineWidth = 1, e.Colour = 1, e.Wrap = 1;
            e.Filter = "None";
            e.SensorOffset = 0.1f * float(k + 1);  // the run's, in metres
        }
        return r;
    }

    // "MB-Open", every file listed, `name` chosen, then `act` as the operator.
    void fileManager(IntroScreen& screen, const QString& name,
                     const std::function<void(frmFile&)>& act) {
        modal.expect("frmFile", [&](QDialog& d) {
            auto& f = static_cast<frmFile&>(d);
            f.show_all->setChecked(true);
            f.show_all_Click();
            for (int row = 0; row < f.entryCount(); ++row)
                if (f.entry(row).path.endsWith(name)) f.filelist->setListIndex(row);
            act(f);
        });
        controls(screen).controlbar.click("MB-Open");
    }

    // The acts that read a run file, each from the file manager as the operator takes it.
    std::vector<std::pair<const char*, std::function<void()>>> runFileActs(IntroScreen& screen) {
        const auto on = [this, &screen](const std::function<void(frmFile&)>& act) {
            return [this, &screen, act] { fileManager(screen, kRun, act); };
        };
        return {
            {"details and Plot", on([](frmFile& f) { f.complot->click(); })},
            {"Print", on([](frmFile& f) { f.comprint->click(); })},
            {"Export", on([](frmFile& f) { f.comexport->click(); })},
            {"Edit", on([](frmFile& f) { f.comedit->click(); })},
            {"Splice", on([](frmFile& f) {
                 f.TBSelect_Click(1);
                 f.DrillHoles_Click();
                 for (int r = 0; r < f.runlist->ListCount(); ++r) {
                     f.runlist->setListIndex(r);
                     f.runlist_Click();
                 }
                 if (f.complotsplice->isEnabled()) f.complotsplice->click();
                 f.cmdclose[1]->click();
             })},
            {"Merge", on([](frmFile& f) {
                 f.TBSelect_Click(2);
                 f.DrillHolesMerge_Click();
                 f.comselectall_Click();
                 if (f.commerge->isEnabled()) f.commerge->click();
                 f.cmdclose[2]->click();
             })},
        };
    }
};

}  // namespace

TEST_P(DamagedRunRecords, NothingEndsTheRecordIsToldWhereUsedAndNoFileChangesUnkept) {
    const Row& row = GetParam();
    const QByteArray sound = soundRun();
    const QString run = projectFile(kRun);
    // A sound run of the same hole and tool beside it, for the splice and merge pages.
    writeBytes(projectFile("BH1_K120_02.trv"), sound);
    const QString tpr = platform::joinPath(platform::programFolder(), "house.tpr");
    Main();
    IntroScreen& screen = IntroScreen::instance();
    appState().ProjectRoot = platform::projectsRoot(root());
    appState().Current_project = "Proj";

    // Every window the acts open, played as the operator plays it.
    bool printing = true;
    modal.always("frmPrint", [&](QDialog& d) {
        auto& w = static_cast<frmPrint&>(d);
        if (row.in == Kept::Template) w.comloadsettings->click();
        if (row.in == Kept::Lithology && !w.optlithology->isChecked()) w.optlithology->click();
        if (printing) w.comprint->click();
        w.comexit->click();
    });
    modal.always("frmPrintTemplate", [](QDialog& d) {
        auto& t = static_cast<frmPrintTemplate&>(d);
        t.listtemplate->setListIndex(0);
        t.comload.Click();
    });
    modal.always("frmLASexport", [](QDialog& d) {
        auto& w = static_cast<frmLASexport&>(d);
        w.comexport.Click();
        w.cmdclose.Click();
    });
    modal.always("frmEdit", [](QDialog& d) {
        auto& w = static_cast<frmEdit&>(d);
        for (int tab = 1; tab < w.tbMain.Tabs(); ++tab) w.tbMain.setTab(tab);
        w.cmdclose.Click();
    });
    msgbox.answerAllWith(vbOK);

    for (size_t v = 0; v < row.values.size(); ++v) {
        const qint32 value = row.values[v];
        SCOPED_TRACE(QString("%1 of %2").arg(value).arg(row.what).toStdString());
        const std::optional<QString> told =
            row.told[v] ? std::optional(QString(row.told[v]).arg(value)) : std::nullopt;

        // The damaged file, and a sound run under review.
        QString damaged = run;
        QByteArray bytes = sound;
        if (row.in == Kept::RunFile)
            bytes.replace(int(row.at), row.size, littleEndian(value, row.size));
        writeBytes(run, bytes);
        if (row.in == Kept::Template) {
            damaged = tpr;
            bytes = printedRecord("Loaded template").toBytes();
            bytes.replace(int(row.at), row.size, littleEndian(value, row.size));
            writeBytes(tpr, bytes);
        } else if (row.in == Kept::Lithology) {
            damaged = projectFile("BH-7_lithology.trv");
            bytes.clear();
            for (int k = 0; k < value; ++k) {
                LithologyRecord r;
                r.TopDepth = float(k % 20), r.BottomDepth = float(k % 20) + 0.5f;
                r.FormationName = "Sandstone";
                bytes += r.toBytes();
            }
            writeBytes(damaged, bytes);
            writeBytes(projectFile("BH1_lithology.trv"), bytes);
        }

        // What is told of the file, where it is used.
        const QString head =
            row.in == Kept::Template
                ? "The template house could not be loaded: the print settings in " +
                      QDir::toNativeSeparators(tpr) + " cannot all be used: "
            : QString(row.what).startsWith("print record") ? QString(kPrint)
            : QString(row.what).startsWith("edit history")
                ? QString(
                      "The edit history kept in BH1_K120_01.trv cannot all be "
                      "used: ")
                : QString(kRefused);
        // A run file whose header the reader refuses is refused by every act; any other record is
        // told by the one act that uses it.
        const bool refused = told && head == kRefused;

        std::vector<std::pair<const char*, std::function<void()>>> acts;
        if (row.in == Kept::RunFile) {
            acts = runFileActs(screen);
        } else {
            const auto on = [&](const QString& file, const std::function<void(frmFile&)>& act) {
                return [this, &screen, file, act] { fileManager(screen, file, act); };
            };
            // The review draws the lithology of the hole the file is named after, the print that
            // of the hole its header names.
            if (row.in == Kept::Lithology)
                acts.emplace_back("details", on("BH1_lithology.trv", [](frmFile&) {}));
            acts.emplace_back("Plot", on(kRun, [](frmFile& f) { f.complot->click(); }));
            acts.emplace_back("Print", on(kRun, [](frmFile& f) { f.comprint->click(); }));
            // The template is loaded into the run, and the window closed unprinted: the run keeps
            // its bytes unless the template was loaded.
            printing = row.in == Kept::Lithology;
        }
        QStringList boxes;
        for (const auto& [name, act] : acts) {
            SCOPED_TRACE(name);
            const size_t before = msgbox.shown().size();
            const QByteArray runBefore = fileBytes(run);
            EXPECT_EQ(expectProgramEnd(act), -1);
            EXPECT_EQ(modal.pending(), 0);
            const size_t shown = msgbox.shown().size() - before;
            EXPECT_LE(shown, 1u) << msgbox.transcript().toStdString();
            for (size_t i = before; i < msgbox.shown().size(); ++i) boxes << msgbox.at(i).prompt;
            const QByteArray now = fileBytes(run);
            if (QString(name) != "Print" || (row.in == Kept::Template && told)) {
                EXPECT_EQ(now, runBefore);
                continue;
            }
            // A print, or a template loaded, writes the run's print record and nothing else of it;
            // a damaged one is kept beside first.
            if (!refused) {
                EXPECT_NE(now, runBefore);
            }
            EXPECT_EQ(now.size(), runBefore.size());
            EXPECT_EQ(now.left(int(P)), runBefore.left(int(P)));
            EXPECT_EQ(now.mid(int(P) + runfile::PrintSettingsSize),
                      runBefore.mid(int(P) + runfile::PrintSettingsSize));
            const QStringList kept = QDir(projectDir()).entryList({QString(kRun) + ".damaged-*"});
            if (now != runBefore && told && QString(row.what).startsWith("print record")) {
                ASSERT_EQ(kept.size(), 1);
                EXPECT_EQ(fileBytes(projectFile(kept[0])), runBefore);
            } else {
                EXPECT_TRUE(kept.isEmpty());
            }
        }
        if (row.in != Kept::RunFile) {
            EXPECT_EQ(fileBytes(damaged), bytes);
        }

        // Told in plain words naming the file where it is used, and nothing else said.
        if (told) {
            EXPECT_EQ(boxes.size(), refused ? qsizetype(acts.size()) : 1);
            for (const QString& box : boxes)
                EXPECT_TRUE(box.startsWith(head + *told)) << box.toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
        }

        // What the acts left beside the two runs goes before the next value.
        for (const QString& f : QDir(projectDir()).entryList(QDir::Files))
            if (f != "BH1_K120_02.trv") QFile::remove(projectFile(f));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCount, DamagedRunRecords, ::testing::ValuesIn(kRows),
                         testing_support::NamedByWhat{});
