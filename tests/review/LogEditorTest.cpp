// The log editor's changes of a run file, on real files recorded by the run-file writer: each
// change writes the whole file anew or nothing, writes the bytes the file format asks for and no
// others, keeps its history, and refuses a file that is no longer the one loaded.

#include <QProcess>
#include <QtEndian>
#include <functional>
#include <set>

#include "ReviewFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "equipment/CalibrationRecords.h"
#include "platform/SystemInfo.h"
#include "review/FileDetails.h"
#include "review/LogEditRules.h"
#include "review/LogEditor.h"
#include "review/ReviewPlot.h"
#include "state/PrintState.h"
#include "support/FailingDisk.h"
#include "support/LoggedLines.h"

namespace {

class LogEditorTest : public ReviewTest {
  protected:
    // Records a run of three sensors (S1..S3) at the given depths and opens it for editing.
    QString openRun(const QString& name, const std::vector<float>& depths) {
        giveTool("K305", 3);
        const QString path = recordRun(name, depths);
        edit(path);
        return path;
    }
    void edit(const QString& path) {
        fileManagerState().EditFileName = path;
        EXPECT_TRUE(loadFileForEditing(path));
    }
    // S2 of the run shifted by half a step (2.5 cm): the scans (from 0) that then hold `null`.
    std::vector<size_t> nullsAfterAHalfStepShiftOfS2(const QString& path, qint32 null) {
        edit(path);
        msgbox.expect(vbOK);
        EXPECT_EQ(applySensorShift(3, "S2", "2.5"), RunFileChangeResult::Written);
        std::vector<size_t> at;
        const std::vector<qint32> after = scanColumn(path, 4 + 4 * 3);
        for (size_t s = 0; s < after.size(); ++s)
            if (after[s] == null) at.push_back(s);
        return at;
    }
    // A run of three sensors at 12 even depths whose scan 5 (from 0) has a time step of 0.
    QString runWithoutATimeStepAtScan5() {
        giveTool("K305", 3);
        const QString path = recordRun("BH1_K305_01.trv", evenDepths(12));
        QByteArray bytes = fileBytes(path);
        const RunFileHeader f = headerOf(path);
        qToLittleEndian<qint32>(0, bytes.data() + f.DataStart + 5 * f.ScanLength + 4);
        writeBytes(path, bytes);
        return path;
    }
    static std::vector<float> evenDepths(int n, float from = 10.0f, float step = 0.05f) {
        std::vector<float> d;
        for (int i = 0; i < n; ++i) d.push_back(from + step * float(i));
        return d;
    }
    // The byte offsets where two files differ.
    static std::vector<qint64> differences(const QByteArray& a, const QByteArray& b) {
        std::vector<qint64> at;
        EXPECT_EQ(a.size(), b.size());
        for (qint64 i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) at.push_back(i);
        return at;
    }
    static RunHistoryRecord historyOf(const QString& p) {
        return recordOf<RunHistoryRecord>(p, runfile::HistoryOffset, runfile::HistoryRecordSize);
    }
    static void setDepthUnits(const QString& path, const QString& units) {
        QByteArray bytes = fileBytes(path);
        RunHoleHeader h = recordAt<RunHoleHeader>(bytes, runfile::HoleHeaderOffset);
        h.DepthUnits = units;
        putRecordAt(bytes, runfile::HoleHeaderOffset, h);
        writeBytes(path, bytes);
    }
    static void setStoredDepths(const QString& path, const std::vector<qint32>& depths) {
        QByteArray bytes = fileBytes(path);
        const RunFileHeader h = headerOf(path);
        for (size_t s = 0; s < depths.size(); ++s) {
            const qint64 at = h.DataStart + qint64(s) * h.ScanLength;
            qToLittleEndian<qint32>(depths[s], bytes.data() + at);
        }
        writeBytes(path, bytes);
    }
};

TEST_F(LogEditorTest, ValuesAreStoredAsTheFileStoresThem) {
    struct Case {
        float value;
        float version;
        std::optional<qint32> stored;
    } cases[] = {
        {12.5f, 2.31f, 1250},
        {0.125f, 2.31f, 12},  // half to even
        {57.0f, 1.99f, 57},
        {2.5f, 1.99f, 2},
        {-1.0f, 2.31f, -1},  // the loaded null is stored as the file's null
        // and no value is: -0.01 and -0.014 are kept a hundredth apart from it, on their side
        {-0.01f, 2.31f, 0},
        {-0.014f, 2.31f, -2},
        {-0.006f, 2.31f, 0},
        {3e9f, 1.99f, std::nullopt},
        {3e7f, 2.31f, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedChannelValue(c.value, c.version, -1.0f, -1), c.stored) << c.value;
}

TEST_F(LogEditorTest, SaveWritesOnlyEachChangedValueAndTheEditedCount) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const QByteArray before = fileBytes(path);
    LoadedLogStore& st = loadedLogStore();
    // Loaded channel 2 is tool channel 2 (S1), store log 3.
    st.setLogData(2, 3, 4, 77.25f);
    st.setLogData(2, 3, 9, 1.0f);
    ASSERT_EQ(unsavedEdits(2), 2);
    ASSERT_EQ(saveTraceEdits(2), RunFileChangeResult::Written);

    const QByteArray after = fileBytes(path);
    const RunFileHeader h = headerOf(path);
    std::vector<qint64> allowed;
    for (int scan : {4, 9})
        for (int b = 0; b < 4; ++b)
            allowed.push_back(h.DataStart + (scan - 1) * h.ScanLength + 12 + b);
    for (qint64 at : differences(before, after)) {
        const bool value = std::find(allowed.begin(), allowed.end(), at) != allowed.end();
        const bool count = at == 2920 + 2 * (2 - 1) || at == 2920 + 2 * (2 - 1) + 1;
        EXPECT_TRUE(value || count) << at;
    }
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2)[3], 7725);
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2)[8], 100);
    EXPECT_EQ(toolOf(path).EditedScans[1], 2);
    EXPECT_EQ(logEditorState().ChanEditedScans(2), 2);
    EXPECT_EQ(unsavedEdits(2), 0);

    // The same scan changed and saved again counts again.
    st.setLogData(2, 3, 4, 5.0f);
    ASSERT_EQ(saveTraceEdits(2), RunFileChangeResult::Written);
    EXPECT_EQ(toolOf(path).EditedScans[1], 3);
    EXPECT_EQ(previouslyChangedText(0), "No scans previously changed.");
    EXPECT_EQ(previouslyChangedText(1), "1 scan previously changed.");
    EXPECT_EQ(previouslyChangedText(2), "2 scans previously changed.");
}

TEST_F(LogEditorTest, AnOlderFileTakesUnscaledValues) {
    giveTool("K305", 3);
    const QString path = recordRun("BH1_K305_01.trv", evenDepths(12));
    setVersion(path, 1, 99);
    edit(path);
    loadedLogStore().setLogData(2, 3, 2, 42.0f);
    ASSERT_EQ(saveTraceEdits(2), RunFileChangeResult::Written);
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2)[1], 42);
}

TEST_F(LogEditorTest, AValueBeyondALongIsRefusedAndNothingWritten) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const QByteArray before = fileBytes(path);
    loadedLogStore().setLogData(2, 3, 2, 1e9f);
    msgbox.expect(vbOK, "too large to be stored");
    EXPECT_EQ(saveTraceEdits(2), RunFileChangeResult::Refused);
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(LogEditorTest, EditedScansHoldsAtItsLargestCount) {
    QByteArray bytes;
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    bytes = fileBytes(path);
    RunToolRecord tool = recordAt<RunToolRecord>(bytes, runfile::ToolRecordOffset);
    tool.EditedScans[1] = 32766;
    putRecordAt(bytes, runfile::ToolRecordOffset, tool);
    const qint32 pos = loadedLogStore().ScanFilePos(1);
    EXPECT_EQ(writeChannelEdits(bytes, 2, {{pos, 1}, {pos, 2}, {pos, 3}}), 32767);
}

TEST_F(LogEditorTest, ABulkShiftMovesEveryDepthAndItsUndoPutsThemBackInOneChange) {
    clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0)));
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const std::vector<qint32> depths = scanColumn(path, 0);
    msgbox.expect(vbOK, "This operation will shift all depths on file by 25 cms");
    ASSERT_EQ(applyBulkShift("25"), RunFileChangeResult::Written);
    const std::vector<qint32> shifted = scanColumn(path, 0);
    for (size_t s = 0; s < depths.size(); ++s) EXPECT_EQ(shifted[s], depths[s] + 250);
    RunHistoryRecord h = historyOf(path);
    ASSERT_EQ(h.EntryCount, 1);
    EXPECT_EQ(h.EditEntries, 1);
    EXPECT_EQ(historyLine(h.Entries[0]).trimmed(),
              "05-Mar-24  10:30:00   Shifted ALL channels DOWN by 25 cms");
    // The store was loaded again.
    EXPECT_FLOAT_EQ(loadedLogStore().logData(1, 1, 1), 10.25f);

    // The history keeps the shift and tells its undo.
    clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 45, 0)));
    msgbox.expect(vbOK, "UNDO the previous change");
    undoHistoryEntry(1, {}, {});
    EXPECT_EQ(scanColumn(path, 0), depths);
    h = historyOf(path);
    ASSERT_EQ(h.EntryCount, 2);
    EXPECT_EQ(historyLine(h.Entries[0]).trimmed(),
              "05-Mar-24  10:30:00   Shifted ALL channels DOWN by 25 cms");
    EXPECT_EQ(historyLine(h.Entries[1]).trimmed(),
              "05-Mar-24  10:45:00   Undid the shift of 05-Mar-24 10:30:00 (ALL channels DOWN by "
              "25 cms)");
    EXPECT_EQ(h.EditEntries, 0);
    EXPECT_EQ(h.RemovedEntries, 0);
    EXPECT_TRUE(logEditorState().EditRecordHistory);
}

TEST_F(LogEditorTest, CancelKeepsEveryByte) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const QByteArray before = fileBytes(path);
    msgbox.expect(vbCancel, "shift all depths");
    EXPECT_EQ(applyBulkShift("25"), RunFileChangeResult::Unchanged);
    msgbox.expect(vbCancel, "shift the depth on sensor : S1 by 5 cms");
    EXPECT_EQ(applySensorShift(2, "S1", "5"), RunFileChangeResult::Unchanged);
    msgbox.expect(vbCancel, "remove the calibration");
    EXPECT_EQ(removeFileCalibration(2), RunFileChangeResult::Unchanged);
    EXPECT_EQ(fileBytes(path), before);
}

// A typed shift no Long of the file holds (or no Double) is refused with a message, the file as
// it was, not a fault that ends the program.
TEST_F(LogEditorTest, AShiftNoRunFileCanTakeIsRefused) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const QByteArray before = fileBytes(path);
    for (const QString typed : {"1e9", "-3e8", "1e400"}) {
        SCOPED_TRACE(typed.toStdString());
        msgbox.expect(vbOK, "shift all depths");
        msgbox.expect(
            vbOK, "A shift of " + typed + " cms is more than the depths of a run file can take.");
        EXPECT_EQ(applyBulkShift(typed), RunFileChangeResult::Refused);
        msgbox.expect(vbOK, "shift the depth on sensor : S1");
        msgbox.expect(vbOK, "A shift of " + typed + " cms is more than");
        EXPECT_EQ(applySensorShift(2, "S1", typed), RunFileChangeResult::Refused);
        EXPECT_EQ(msgbox.pending(), 0);
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(depthShiftUnits(214748364.6, "Metres"), 2147483646);
    EXPECT_EQ(depthShiftUnits(214748364.8, "Metres"), std::nullopt);
}

// A bulk shift that would take a depth past the depths a run file holds is refused, the file as it
// was: the depth turned over to the Long's other end, or read as no scan. A scan marked as no scan
// is no depth to shift, and stays marked.
TEST_F(LogEditorTest, ABulkShiftPastTheDepthsARunFileHoldsIsRefused) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(3));
    struct Case {
        std::vector<qint32> depths;
        const char* typed;
        std::vector<qint32> after;  // empty: refused
    };
    const Case cases[] = {
        {{2147483000, 2147483600, 2147483647}, "4.6", {2147483046, 2147483646, 2147483647}},
        {{2147483000, 2147483600, 2147483647}, "4.7", {}},
        {{-2147483000, -2147483600, 2000000}, "-4.6", {-2147483046, -2147483646, 1999954}},
        {{-2147483000, -2147483600, 2000000}, "-4.7", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setStoredDepths(path, c.depths);
        edit(path);
        const QByteArray before = fileBytes(path);
        msgbox.expect(vbOK, "shift all depths");
        if (c.after.empty()) {
            msgbox.expect(vbOK, QString("A shift of ") + c.typed +
                                    " cms is more than the depths of a run file can take.");
            EXPECT_EQ(applyBulkShift(c.typed), RunFileChangeResult::Refused);
            EXPECT_EQ(fileBytes(path), before);
        } else {
            EXPECT_EQ(applyBulkShift(c.typed), RunFileChangeResult::Written);
            EXPECT_EQ(scanColumn(path, 0), c.after);
        }
        EXPECT_EQ(msgbox.pending(), 0);
    }
}

TEST_F(LogEditorTest, FeetFilesMoveByTheFootEquivalentAndUndoExactly) {
    giveTool("K305", 3);
    const QString path = recordRun("BH1_K305_01.trv", evenDepths(12));
    setDepthUnits(path, "Feet");
    edit(path);
    const std::vector<qint32> depths = scanColumn(path, 0);
    msgbox.expect(vbOK);
    ASSERT_EQ(applyBulkShift("25"), RunFileChangeResult::Written);
    EXPECT_EQ(firstOf(scanColumn(path, 0)), firstOf(depths) + 820);
    EXPECT_EQ(historyOf(path).Entries[0].EntryText.trimmed(), "BULKSHIFT,25");
    msgbox.expect(vbOK);
    undoHistoryEntry(1, {}, {});
    EXPECT_EQ(scanColumn(path, 0), depths);
    EXPECT_EQ(depthShiftUnits(-25, "Metres"), -250);
    EXPECT_EQ(depthShiftUnits(2.5, "Metres"), 25);
}

TEST_F(LogEditorTest, ShiftsBeyondTheListedOnesAreAppliedButNotListed) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const qint32 first = scanColumn(path, 0)[0];
    msgbox.answerAllWith(vbOK);
    for (int i = 1; i <= 20; ++i) ASSERT_EQ(applyBulkShift("1"), RunFileChangeResult::Written);
    EXPECT_EQ(scanColumn(path, 0)[0], first + 200);
    RunHistoryRecord h = historyOf(path);
    EXPECT_EQ(h.EditEntries, 20);
    EXPECT_EQ(h.EntryCount, 19);
    EXPECT_TRUE(historyHasUnlistedEdits(h));
    // An undo's entry is no shift of those listed: one undone, one still applied and unlisted.
    undoHistoryEntry(3, {}, {});
    h = historyOf(path);
    EXPECT_EQ(h.EditEntries, 19);
    EXPECT_EQ(h.EntryCount, 20);
    EXPECT_TRUE(historyHasUnlistedEdits(h));
}

// A shift is applied only with its history entry written. A file from another logger may hold
// all 50 entries a history has room for, and a damaged one a count no history holds: either
// shift is refused, saying why, and the file keeps every byte.
TEST_F(LogEditorTest, AShiftItsHistoryCannotTakeIsRefusedAndTheFileKeepsEveryByte) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const QByteArray recorded = fileBytes(path);
    const struct {
        qint16 entries, edits, undone;
        const char* why;
    } cases[] = {
        {-5, 0, 0, "its edit history counts -5 entries, where it holds 0 to 50"},
        {-1, 0, 0, "its edit history counts -1 entries, where it holds 0 to 50"},
        {51, 0, 0, "its edit history counts 51 entries, where it holds 0 to 50"},
        {32767, 0, 0, "its edit history counts 32767 entries, where it holds 0 to 50"},
        {3, -2, 0, "its edit history counts -2 edits, where no count is below 0"},
        {3, 1, -4, "its edit history counts -4 entries undone, where no count is below 0"},
        {50, 0, 0, "its edit history holds 50 entries, the most it keeps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QByteArray bytes = recorded;
        RunHistoryRecord history = recordAt<RunHistoryRecord>(bytes, runfile::HistoryOffset);
        for (int k = 1; k <= runfile::MaxHistoryEntries; ++k) {
            HistoryEntry& e = history.Entries[size_t(k - 1)];
            e.EntryDate = "05-Mar-24";
            e.EntryTime = "10:30";
            e.EntryText = QString("SPLICE, run %1 from depth 0 to 10").arg(k, 2, 10, QChar('0'));
        }
        history.EntryCount = c.entries;
        history.EditEntries = c.edits;
        history.RemovedEntries = c.undone;
        putRecordAt(bytes, runfile::HistoryOffset, history);
        writeBytes(path, bytes);
        edit(path);

        const QString refusal =
            QString("The file BH1_K305_01.trv cannot take this shift: ") + c.why + ".";
        msgbox.expect(vbOK, "shift all depths on file by 10 cms");
        msgbox.expect(vbOK, refusal);
        EXPECT_EQ(applyBulkShift("10"), RunFileChangeResult::Refused);
        msgbox.expect(vbOK, "shift the depth on sensor : S1 by 5 cms");
        msgbox.expect(vbOK, refusal);
        EXPECT_EQ(applySensorShift(2, "S1", "5"), RunFileChangeResult::Refused);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

TEST_F(LogEditorTest, ActionsInWords) {
    const struct {
        const char* action;
        const char* words;
    } cases[] = {
        {"SHIFT,gamma,25", "Shifted GAMMA channel DOWN by 25 cms"},
        {"SHIFT,GAMMA,-25", "Shifted GAMMA channel UP by 25 cms"},
        {"SHIFT,GAMMA,0", "Shifted GAMMA channel UP by 0 cms"},
        {"BULKSHIFT,2.5", "Shifted ALL channels DOWN by 2.5 cms"},
        {"BULKSHIFT;-10", "Shifted ALL channels UP by 10 cms"},
        {"SPLICE, run 01 from depth 0 to 10", "SPLICE  run 01 from depth 0 to 10"},
        // A shift no Double holds is an entry the history cannot read: shown as it stands.
        {"BULKSHIFT,1E400", "BULKSHIFT 1E400"},
        {"SHIFT,GAMMA,-1E400", "SHIFT GAMMA -1E400"},
    };
    for (const auto& c : cases) EXPECT_EQ(interpretaction(c.action), c.words) << c.action;
}

TEST_F(LogEditorTest, AnEntryTheHistoryCannotReadCannotBeUndone) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    QByteArray bytes = fileBytes(path);
    RunHistoryRecord h = historyOf(path);
    addHistoryEntry(h, QDateTime::currentDateTime(), "BULKSHIFT,1E400");
    addHistoryEntry(h, QDateTime::currentDateTime(), "SHIFT,S1,1E400");
    putRecordAt(bytes, runfile::HistoryOffset, h);
    writeBytes(path, bytes);
    msgbox.expect(vbOK, "This action (BULKSHIFT) cannot be undone.");
    msgbox.expect(vbOK, "This action (SHIFT) cannot be undone.");
    undoHistoryEntry(1, {"S1"}, {2});
    undoHistoryEntry(2, {"S1"}, {2});
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST_F(LogEditorTest, SensorShiftMovesOneSensorByWholeSteps) {
    // 12 scans 5 cm apart: a shift of one step moves each value one scan deeper.
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const std::vector<qint32> before = scanColumn(path, 4 + 4 * 3);
    const std::vector<qint32> other = scanColumn(path, 4 + 4 * 2);
    msgbox.expect(vbOK);
    ASSERT_EQ(applySensorShift(3, "S2", "5"), RunFileChangeResult::Written);
    const std::vector<qint32> after = scanColumn(path, 4 + 4 * 3);
    EXPECT_EQ(firstOf(after), -1);
    ASSERT_GE(after.size(), before.size());
    for (size_t s = 1; s < before.size(); ++s) EXPECT_EQ(after[s], before[s - 1]) << s;
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2), other);
    EXPECT_EQ(historyOf(path).Entries[0].EntryText.trimmed(), "SHIFT,S2,5");

    // Undone: back where it was, the last value too.
    msgbox.expect(vbOK);
    undoHistoryEntry(1, {"S1", "S2", "S3"}, {2, 3, 4});
    EXPECT_EQ(scanColumn(path, 4 + 4 * 3), before);
    EXPECT_EQ(historyOf(path).EntryCount, 2);
}

// A run converted from a Ruvo log earlier holds its no data as -999900 (its NullValue -9999
// times 100). A sensor shift by half a step takes it for no data, as the loader does: the two
// scans between it and its neighbours become null, never a value half-way to -9999.00.
TEST_F(LogEditorTest, ASensorShiftTakesAnEarlierConversionsNoDataForNoData) {
    giveTool("K305", 3);
    const QString path = recordRun("BH1_K305_01.trv", evenDepths(12));
    QByteArray bytes = fileBytes(path);
    RunHoleHeader h = recordAt<RunHoleHeader>(bytes, runfile::HoleHeaderOffset);
    h.FileKind = runFileKindField(RunFileKind::OldRuvo);
    h.NullValue = -9999;
    putRecordAt(bytes, runfile::HoleHeaderOffset, h);
    const RunFileHeader f = headerOf(path);
    qToLittleEndian<qint32>(-999900, bytes.data() + f.DataStart + 5 * f.ScanLength + 16);
    writeBytes(path, bytes);
    EXPECT_EQ(nullsAfterAHalfStepShiftOfS2(path, -9999), (std::vector<size_t>{0, 5, 6}));

    // Undone without the values it replaced (the program closed since) from a file that holds
    // such a no data again at scan 9: it is shifted back as no data too.
    logEditorState().KeptShifts.clear();
    bytes = fileBytes(path);
    qToLittleEndian<qint32>(-999900, bytes.data() + f.DataStart + 8 * f.ScanLength + 16);
    writeBytes(path, bytes);
    msgbox.expect(vbOK);
    undoHistoryEntry(1, {"S1", "S2", "S3"}, {2, 3, 4});
    const std::vector<qint32> back = scanColumn(path, 4 + 4 * 3);
    ASSERT_EQ(back.size(), 12u);
    const std::set<size_t> nulls = {0, 4, 5, 6, 7, 8, 11};
    for (size_t s = 0; s < back.size(); ++s)
        EXPECT_EQ(back[s] == -9999, nulls.count(s) == 1) << s << " " << back[s];
}

// A scan whose time step is 0 has no readings, whatever it holds: a sensor shift takes its value
// for no data, as every reader does, so that no value moves from it to a scan that reads.
TEST_F(LogEditorTest, ASensorShiftTakesAScanWithoutATimeStepForNoData) {
    const QString path = runWithoutATimeStepAtScan5();
    EXPECT_EQ(nullsAfterAHalfStepShiftOfS2(path, -1), (std::vector<size_t>{0, 5, 6}));
}

// A shift that puts a value into a scan without a time step (a whole step down moves scan 5's
// neighbour into it) is undone exactly all the same: the values it replaced come back as they were.
TEST_F(LogEditorTest, AShiftIntoAScanWithoutATimeStepIsUndoneExactly) {
    const QString path = runWithoutATimeStepAtScan5();
    const std::vector<qint32> before = scanColumn(path, 4 + 4 * 3);
    edit(path);
    msgbox.expect(vbOK);
    ASSERT_EQ(applySensorShift(3, "S2", "5"), RunFileChangeResult::Written);
    ASSERT_NE(scanColumn(path, 4 + 4 * 3)[5], -1);
    msgbox.expect(vbOK,
                  "This operation will UNDO the previous change made to the file\r\n\r\nAre you "
                  "sure you wish to proceed ?");
    undoHistoryEntry(1, {"S1", "S2", "S3"}, {2, 3, 4});
    EXPECT_EQ(scanColumn(path, 4 + 4 * 3), before);
    EXPECT_EQ(msgbox.pending(), 0);
}

// A sensor shift by a part of a step in a run in feet (15.24 cm, 500 thousandths of a foot,
// 15.15 steps) re-places every value between two others and leaves the top scans null: its undo
// gives back every value it replaced, the ends too, and the file is as it was but for its history,
// which keeps the shift and tells its undo. A second undo of the same shift is refused.
TEST_F(LogEditorTest, AnUndoGivesBackEveryValueItsShiftReplaced) {
    clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0)));
    giveTool("K305", 3);
    const QString path = recordRun("BH1_K305_01.trv", evenDepths(40, 10.0f, 0.033f));
    setDepthUnits(path, "Feet");
    QByteArray bytes = fileBytes(path);
    std::vector<qint32> uneven;
    for (int s = 0; s < 40; ++s) uneven.push_back(21800 + (s * s * 37) % 1000);
    putScanLongs(bytes, scanChannelOffset(2), uneven);
    writeBytes(path, bytes);
    edit(path);
    msgbox.expect(vbOK, "shift the depth on sensor : S1 by 15.24 cms");
    ASSERT_EQ(applySensorShift(2, "S1", "15.24"), RunFileChangeResult::Written);
    ASSERT_NE(scanColumn(path, 4 + 4 * 2), uneven);

    clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 31, 12)));
    msgbox.expect(vbOK);
    undoHistoryEntry(1, {"S1", "S2", "S3"}, {2, 3, 4});
    EXPECT_EQ(msgbox.last().prompt,
              "This operation will UNDO the previous change made to the file\r\n\r\nAre you sure "
              "you wish to proceed ?");
    const QByteArray after = fileBytes(path);
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2), uneven);
    for (const qint64 at : differences(bytes, after)) {
        EXPECT_GE(at, runfile::HistoryOffset);
        EXPECT_LT(at, runfile::HistoryOffset + runfile::HistoryRecordSize);
    }
    const RunHistoryRecord h = historyOf(path);
    ASSERT_EQ(h.EntryCount, 2);
    EXPECT_EQ(historyLine(h.Entries[0]).trimmed(),
              "05-Mar-24  10:30:00   Shifted S1 channel DOWN by 15.24 cms");
    EXPECT_EQ(historyLine(h.Entries[1]).trimmed(),
              "05-Mar-24  10:31:12   Undid the shift of 05-Mar-24 10:30:00 (S1 channel DOWN by "
              "15.24 cms)");
    EXPECT_EQ(h.EditEntries, 0);
    EXPECT_FALSE(historyHasUnlistedEdits(h));
    // The editor shows what the file holds.
    EXPECT_FLOAT_EQ(loadedLogStore().logData(1, 3, 1), 218.0f);

    msgbox.expect(vbOK, "This action (SHIFT) has already been undone.");
    undoHistoryEntry(1, {"S1", "S2", "S3"}, {2, 3, 4});
    EXPECT_EQ(fileBytes(path), after);
    EXPECT_EQ(msgbox.pending(), 0);
}

// Two shifts alike (one sensor, one number, one second) have entries alike: each undo, the latest
// first, still gives back what its own shift replaced, without a question of values lost.
TEST_F(LogEditorTest, ShiftsAlikeAreEachUndoneExactly) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const std::vector<qint32> before = scanColumn(path, 4 + 4 * 2);
    msgbox.answerAllWith(vbOK);
    ASSERT_EQ(applySensorShift(2, "S1", "3"), RunFileChangeResult::Written);
    ASSERT_EQ(applySensorShift(2, "S1", "3"), RunFileChangeResult::Written);
    const QString exact =
        "This operation will UNDO the previous change made to the file\r\n\r\nAre you sure you "
        "wish to proceed ?";
    undoHistoryEntry(2, {"S1"}, {2});
    EXPECT_EQ(msgbox.last().prompt, exact);
    undoHistoryEntry(1, {"S1"}, {2});
    EXPECT_EQ(msgbox.last().prompt, exact);
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2), before);
}

// Where the values a shift replaced cannot be given back (the sensor's values changed since, or
// the program was closed since the shift), the question says first what will not come back;
// declined, nothing changes; accepted, the values are shifted back and re-interpolated.
TEST_F(LogEditorTest, AnUndoThatCannotGiveTheValuesBackSaysSoFirst) {
    const struct {
        const char* since;
        const char* why;
    } cases[] = {
        {"a value saved",
         "The S2 values were changed after this shift, so the values it "
         "replaced cannot be put back as they were."},
        {"the program closed",
         "The values this shift replaced are no longer kept (they are kept "
         "only until the program is closed), so they cannot be put back "
         "as they were."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since);
        const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
        msgbox.expect(vbOK);
        ASSERT_EQ(applySensorShift(3, "S2", "5"), RunFileChangeResult::Written);
        if (QString(c.since) == "a value saved") {
            loadedLogStore().setLogData(2, 4, 6, 5.0f);
            ASSERT_EQ(saveTraceEdits(3), RunFileChangeResult::Written);
        } else {
            logEditorState().KeptShifts.clear();
        }
        const QByteArray before = fileBytes(path);
        const QString question = QString(
                                     "This operation will UNDO the previous change made to "
                                     "the file\r\n\r\n") +
                                 c.why +
                                 "\r\n\r\nThe S2 values will be shifted back and "
                                 "re-interpolated: 1 scan will become null, and the other values "
                                 "may differ from those before the shift.\r\n\r\nAre you sure you "
                                 "wish to proceed ?";
        msgbox.expect(vbCancel);
        undoHistoryEntry(1, {"S1", "S2", "S3"}, {2, 3, 4});
        EXPECT_EQ(msgbox.last().prompt, question);
        EXPECT_EQ(fileBytes(path), before);

        msgbox.expect(vbOK, question);
        undoHistoryEntry(1, {"S1", "S2", "S3"}, {2, 3, 4});
        const std::vector<qint32> was = scanColumn(path, 4 + 4 * 3);
        EXPECT_EQ(scanColumn(path, 4 + 4 * 3),
                  sensorShiftValues(scanColumn(path, 0), scanLongs(before, scanChannelOffset(3)),
                                    -50, -1));
        EXPECT_EQ(lastOf(was), -1);
        EXPECT_EQ(historyOf(path).EntryCount, 2);
        EXPECT_EQ(msgbox.pending(), 0);
        QFile::remove(path);
    }
}

// An undo is written with its entry or not at all: a history of 50 entries is told before the
// question, and the file keeps every byte.
TEST_F(LogEditorTest, AnUndoItsHistoryCannotTakeIsRefused) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    QByteArray bytes = fileBytes(path);
    RunHistoryRecord h = historyOf(path);
    for (int k = 1; k <= runfile::MaxHistoryEntries; ++k) {
        HistoryEntry& e = h.Entries[size_t(k - 1)];
        e.EntryDate = "05-Mar-24";
        e.EntryTime = "10:30:00";
        e.EntryText = k == 1 ? "BULKSHIFT,25" : "SPLICE, run 01 from depth 0 to 10";
    }
    h.EntryCount = runfile::MaxHistoryEntries;
    h.EditEntries = 1;
    putRecordAt(bytes, runfile::HistoryOffset, h);
    writeBytes(path, bytes);
    edit(path);
    msgbox.expect(vbOK,
                  "The file BH1_K305_01.trv cannot take this undo: its edit history holds "
                  "50 entries, the most it keeps.\r\n\r\nNothing was changed.");
    undoHistoryEntry(1, {}, {});
    EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.transcript().toStdString();
    EXPECT_EQ(fileBytes(path), bytes);
}

// Every shift the history lists can be undone: a shift is refused while the history, taking it,
// would leave no place for the undo of each shift in force; the file keeps every byte.
TEST_F(LogEditorTest, AShiftIsRefusedWhereItsUndoWouldFindNoPlace) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    QByteArray bytes = fileBytes(path);
    RunHistoryRecord h = historyOf(path);
    for (int k = 1; k <= 47; ++k) {
        HistoryEntry& e = h.Entries[size_t(k - 1)];
        e.EntryDate = "05-Mar-24";
        e.EntryTime = "10:30";
        e.EntryText = "SPLICE, run 01 from depth 0 to 10";
    }
    h.EntryCount = 47;
    putRecordAt(bytes, runfile::HistoryOffset, h);
    writeBytes(path, bytes);
    edit(path);
    msgbox.answerAllWith(vbOK);
    ASSERT_EQ(applyBulkShift("10"), RunFileChangeResult::Written);

    const auto refused = [&](int entries) {
        const QByteArray before = fileBytes(path);
        EXPECT_EQ(applySensorShift(2, "S1", "5"), RunFileChangeResult::Refused);
        EXPECT_EQ(msgbox.last().prompt,
                  "The file BH1_K305_01.trv cannot take this shift: its edit history holds " +
                      QString::number(entries) +
                      " of the 50 entries it keeps, too many to leave a place for the undo of "
                      "this shift and of each shift in force.\r\n\r\nNothing was changed.");
        EXPECT_EQ(fileBytes(path), before);
    };
    refused(48);
    undoHistoryEntry(48, {"S1", "S2", "S3"}, {2, 3, 4});
    EXPECT_EQ(historyOf(path).EntryCount, 49);
    refused(49);
}

TEST_F(LogEditorTest, SensorShiftRules) {
    const qint32 null = -1;
    // Upward files are shifted as downward ones: the value recorded at d is found at d + 50.
    const std::vector<qint32> down = {0, 50, 100, 150, 200, 250, 300, 350, 400, 450};
    const std::vector<qint32> values = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const std::vector<qint32> shifted = sensorShiftValues(down, values, 50, null);
    EXPECT_EQ(shifted, (std::vector<qint32>{-1, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    std::vector<qint32> up(down.rbegin(), down.rend()), upValues(values.rbegin(), values.rend());
    std::vector<qint32> upShifted = sensorShiftValues(up, upValues, 50, null);
    EXPECT_EQ(std::vector<qint32>(upShifted.rbegin(), upShifted.rend()), shifted);
    // Between two shifted depths: the value between, or the null beside a null.
    EXPECT_EQ(sensorShiftValues(down, values, 25, null)[1], 15);  // 25: halfway 10..20 -> 15
    std::vector<qint32> withNull = values;
    withNull[1] = null;
    const std::vector<qint32> r = sensorShiftValues(down, withNull, 25, null);
    EXPECT_EQ(r[1], null);
    EXPECT_EQ(r[2], null);
    EXPECT_EQ(r[3], 35);
    // A value between two values is never the null: halfway from -2 to 0 is kept apart from it.
    std::vector<qint32> crossing = values;
    crossing[0] = -2;
    crossing[1] = 0;
    EXPECT_EQ(sensorShiftValues(down, crossing, 25, null)[1], 0);
    // Equal shifted depths divide by nothing.
    const std::vector<qint32> twice = {0, 0, 100, 100, 200, 200, 300, 300, 400, 400};
    EXPECT_NO_THROW(sensorShiftValues(twice, values, 50, null));
    // Too few scans.
    EXPECT_EQ(sensorShiftRefusal(9), "Only 9 on file.  Unable to do operation");
    EXPECT_EQ(sensorShiftRefusal(10), "");
}

TEST_F(LogEditorTest, ASensorShiftOnTooFewScansIsRefused) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(9));
    const QByteArray before = fileBytes(path);
    msgbox.expect(vbOK, "shift the depth on sensor");
    msgbox.expect(vbOK, "Only 9 on file.  Unable to do operation");
    EXPECT_EQ(applySensorShift(2, "S1", "5"), RunFileChangeResult::Refused);
    EXPECT_EQ(fileBytes(path), before);
    ASSERT_EQ(msgbox.shown().size(), 2u);
    EXPECT_EQ(msgbox.at(1).title, "Error");
    EXPECT_EQ(msgbox.at(1).buttons, vbOKOnly | vbCritical);
}

TEST_F(LogEditorTest, UndoOfOtherActionsAndOfUnlistedSensors) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    QByteArray bytes = fileBytes(path);
    RunHistoryRecord h = historyOf(path);
    addHistoryEntry(h, QDateTime::currentDateTime(), "SPLICE, run 01 from depth 0 to 10");
    h.EditEntries = 0;
    addHistoryEntry(h, QDateTime::currentDateTime(), "SHIFT,GONE,5");
    putRecordAt(bytes, runfile::HistoryOffset, h);
    writeBytes(path, bytes);
    msgbox.expect(vbOK, "This action (SPLICE) cannot be undone.");
    undoHistoryEntry(1, {"S1"}, {2});
    EXPECT_EQ(fileBytes(path), bytes);
    // A sensor shift whose sensor the file no longer lists: once confirmed, its undo is told and
    // nothing is shifted.
    msgbox.expect(vbOK, "UNDO");
    undoHistoryEntry(2, {"S1"}, {2});
    EXPECT_EQ(msgbox.shown().size(), 2u);
    const QByteArray after = fileBytes(path);
    const RunHistoryRecord left = historyOf(path);
    ASSERT_EQ(left.EntryCount, 3);
    EXPECT_EQ(left.Entries[0].EntryText.trimmed(), "SPLICE, run 01 from depth 0 to 10");
    EXPECT_EQ(left.Entries[1].EntryText.trimmed(), "SHIFT,GONE,5");
    EXPECT_EQ(left.Entries[2].EntryText.trimmed(), undoAction(h.Entries[1]));
    EXPECT_EQ(left.RemovedEntries, h.RemovedEntries);
    EXPECT_EQ(after.left(runfile::HistoryOffset), bytes.left(runfile::HistoryOffset));
    EXPECT_EQ(after.mid(runfile::HistoryOffset + runfile::HistoryRecordSize),
              bytes.mid(runfile::HistoryOffset + runfile::HistoryRecordSize));
}

TEST_F(LogEditorTest, AFileThatIsNoLongerTheOneLoadedIsRefusedByName) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    // Another run appended to the file since it was opened.
    QByteArray bytes = fileBytes(path);
    bytes += bytes.right(headerOf(path).ScanLength);
    writeBytes(path, bytes);
    msgbox.expect(vbOK);
    msgbox.expect(vbOK, "BH1_K305_01.trv is no longer the file loaded");
    EXPECT_EQ(applyBulkShift("25"), RunFileChangeResult::Refused);
    EXPECT_EQ(fileBytes(path), bytes);
    // Gone altogether.
    QFile::remove(path);
    msgbox.expect(vbOK, "BH1_K305_01.trv cannot be read");
    EXPECT_EQ(changeSerialNumber("X"), RunFileChangeResult::Refused);
}

TEST_F(LogEditorTest, SpikesAreFoundOneAfterAnother) {
    std::vector<float> v(20, 100.0f);
    v[9] = 500.0f;  // scan 10
    qint32 from = 0, skip = -1;
    SpikeSearchStep s = nextSpike(v.data(), 20, 1, 2.0f, from, skip);
    EXPECT_EQ(s.found, 10);
    s = nextSpike(v.data(), 20, 1, 2.0f, from, skip);
    EXPECT_EQ(s.found, 0);
    EXPECT_FALSE(s.noSpikes);
    s = nextSpike(v.data(), 20, 1, 2.0f, from, skip);
    EXPECT_EQ(s.found, 10);

    // None at all, and a file of two scans: the box.
    std::vector<float> flat(20, 100.0f);
    from = 0, skip = -1;
    EXPECT_TRUE(nextSpike(flat.data(), 20, 1, 2.0f, from, skip).noSpikes);
    from = 0, skip = -1;
    EXPECT_TRUE(nextSpike(flat.data(), 2, 2, 2.0f, from, skip).noSpikes);

    // The last scan but one is reported; the next search starts from the beginning.
    std::vector<float> late(20, 100.0f);
    late[18] = 1.0f;   // scan 19: a low spike
    late[4] = 900.0f;  // scan 5
    from = 10, skip = -1;
    EXPECT_EQ(locatespikes(late.data(), 20, 1, 2.0f, from, -1), 19);
    EXPECT_EQ(from, 0);
    // Against the average.
    from = 0;
    EXPECT_EQ(locatespikes(late.data(), 20, 2, 3.0f, from, -1), 5);
}

TEST_F(LogEditorTest, StatisticsOfATrace) {
    const std::vector<float> v = {5, 10, 20, 10, 5};
    const std::vector<float> d = {1, 2, 3, 4, 5};
    const TraceStatistics t = tracestatistics(v.data(), d.data(), 5, 0.5f);
    EXPECT_FLOAT_EQ(t.average, 10.0f);
    EXPECT_FLOAT_EQ(t.minValue, 5);
    EXPECT_FLOAT_EQ(t.minDepth, 1.5f);
    EXPECT_FLOAT_EQ(t.maxDepth, 3.5f);
    EXPECT_DOUBLE_EQ(t.share[19], 20.0);  // 20 x 20 / 20 + 0.5 -> 20
    EXPECT_DOUBLE_EQ(t.share[9], 40.0);   // 20 x 10 / 20 + 0.5 = 10.5 -> 10
    EXPECT_DOUBLE_EQ(t.share[5], 40.0);   // 5.5 -> 6
    const std::vector<float> negative = {-5, -1, 0};
    const TraceStatistics n = tracestatistics(negative.data(), d.data(), 3, 0);
    EXPECT_DOUBLE_EQ(n.share[0], 100.0);
    EXPECT_EQ(statisticsRowHeight(230), 10);
}

TEST_F(LogEditorTest, HoleNameKeys) {
    EXPECT_EQ(holeNameKey("BH", 'a'), "BHA");
    EXPECT_EQ(holeNameKey("BH", '#'), "BH");
    EXPECT_EQ(holeNameKey("BH", '-'), "BH-");
    EXPECT_EQ(holeNameKey("BH", '7'), "BH7");
    EXPECT_EQ(holeNameKey("BH", 8), "B");
    EXPECT_EQ(holeNameKey("", 8), "");
}

TEST_F(LogEditorTest, HeaderChangesWithoutAndWithARename) {
    const QString path = openRun("BH-7_K305_01.trv", evenDepths(12));
    HeaderBoxes boxes = headerBoxesOf(holeOf(path));
    boxes.CasingDepth = "14.5";
    bool back = false;
    ASSERT_EQ(updateHeader(boxes, back), RunFileChangeResult::Written);  // no question
    EXPECT_FLOAT_EQ(holeOf(path).CasingDepth, 14.5f);

    // A box that is not a number: refused by name, nothing written.
    const QByteArray before = fileBytes(path);
    boxes.FluidLevel = "";
    msgbox.expect(vbOK, "\"Fluid level\" does not hold a number");
    EXPECT_EQ(updateHeader(boxes, back), RunFileChangeResult::Refused);
    EXPECT_EQ(fileBytes(path), before);
    boxes.FluidLevel = "3";

    // A new hole: the file follows, after the question.
    boxes.holename = "BH2";
    msgbox.expect(vbOK, "New file name will be BH2_K305_01.trv");
    ASSERT_EQ(updateHeader(boxes, back), RunFileChangeResult::Written);
    const QString renamed = projectFile("BH2_K305_01.trv");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(loggedTexts().filter(" was renamed "),
              QStringList{"The run file " + path + " was renamed BH2_K305_01.trv."});
    EXPECT_EQ(holeOf(renamed).HoleID.trimmed(), "BH2");
    EXPECT_EQ(fileManagerState().EditFileName, renamed);

    // Onto a file that exists: refused, the old name comes back, nothing written.
    giveTool("K305", 3);
    recordRun("BH3_K305_01.trv", evenDepths(3));
    const QByteArray kept = fileBytes(renamed);
    boxes.holename = "BH3";
    msgbox.expect(vbOK, "New file name will be BH3_K305_01.trv");
    msgbox.expect(vbOK, "Attempted rename to a file that already exists.");
    EXPECT_EQ(updateHeader(boxes, back), RunFileChangeResult::Refused);
    EXPECT_TRUE(back);
    EXPECT_EQ(fileBytes(renamed), kept);
}

TEST_F(LogEditorTest, AFileWhoseNameDoesNotHoldTheHoleIsNotRenamed) {
    const QString path = openRun("survey_K305_01.trv", evenDepths(12));
    const QByteArray before = fileBytes(path);
    HeaderBoxes boxes = headerBoxesOf(holeOf(path));
    boxes.holename = "BH9";
    bool back = false;
    msgbox.expect(vbOK, "does not hold the hole name BH-7");
    EXPECT_EQ(updateHeader(boxes, back), RunFileChangeResult::Refused);
    EXPECT_TRUE(back);
    EXPECT_EQ(fileBytes(path), before);
    QString newPath;
    EXPECT_TRUE(renamedHolePath("/p/BH1_K305_01.trv", "BH1", "BH2", newPath));
    EXPECT_EQ(newPath, "/p/BH2_K305_01.trv");
    EXPECT_FALSE(renamedHolePath("/BH1/x.trv", "BH1", "BH2", newPath));
}

TEST_F(LogEditorTest, CalibrationPutInAndTakenOut) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    CalibrationView v = currentCalibrationView(calibrationOf(path), 2);
    EXPECT_EQ(v.lines[1].text.trimmed(),
              "This sensor had NO calibration data at time of recording");
    EXPECT_FALSE(v.removable);

    CalibrationRecord stored;
    stored.CalType = "Linear fit";
    stored.CalReference = "050324-00001";
    stored.CalDate = "05-Mar-2024";
    stored.CalTime = "10:30:00";
    stored.CalSource = "Field";
    stored.CalUser = "JS";
    stored.CalPlace = "Yard";
    stored.Units = "API";
    stored.CalPoints = 2;
    stored.PointCounts(1) = 10.5f;
    stored.PointCounts(2) = 100.0f;
    stored.PointValues(1) = 1.0f;
    stored.PointValues(2) = 50.0f;
    stored.FitOrder = 1;
    stored.Coefficients(1) = 0.5;
    stored.Coefficients(2) = 2.0;
    stored.CountMin = 10;
    stored.CountMax = 100;
    ASSERT_EQ(changeCalibration(2, stored), RunFileChangeResult::Written);
    const RunCalibrationRecord cal = calibrationOf(path);
    EXPECT_EQ(cal.PointCounts[1][0], 10);  // 10.5 to even
    EXPECT_EQ(toolOf(path).ChannelUnits[1].trimmed(), "API");
    v = currentCalibrationView(cal, 2);
    EXPECT_TRUE(v.removable);
    QStringList texts;
    for (const auto& l : v.lines) texts << l.text;
    EXPECT_TRUE(texts.contains(" Calibration reference code 050324-00001        "))
        << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("    2   2.0000E+00"));
    EXPECT_TRUE(texts.contains("  Calibration real value range : 1 to 50"));

    msgbox.expect(vbOK, "remove the calibration");
    ASSERT_EQ(removeFileCalibration(2), RunFileChangeResult::Written);
    const RunCalibrationRecord removed = calibrationOf(path);
    EXPECT_EQ(removed.CalSource[1].trimmed(), "None");
    EXPECT_EQ(removed.Units[1].trimmed(), "API");
    EXPECT_FALSE(currentCalibrationView(removed, 2).removable);
}

}  // namespace

namespace {

// Makes a folder refuse new files: its permissions, or for a super-user its immutable flag.
// Returns false when neither can be had here.
bool lockFolder(const QString& folder, bool lock) {
    QFile::setPermissions(
        folder, lock ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (lock) {
        QFile probe(folder + "/probe");
        if (!probe.open(QIODevice::WriteOnly)) return true;
        probe.close();
        probe.remove();
    }
    return QProcess::execute("chattr", {lock ? "+i" : "-i", folder}) == 0 && lock;
}

TEST_F(LogEditorTest, AFileThatCannotBeWrittenIsRefusedByNameAndKept) {
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const QByteArray before = fileBytes(path);
    if (!lockFolder(projectDir(), true)) GTEST_SKIP() << "no way to make a folder read-only here";
    loadedLogStore().setLogData(2, 3, 4, 5.0f);
    msgbox.expect(vbOK, "BH1_K305_01.trv cannot be written");
    const RunFileChangeResult result = saveTraceEdits(2);
    lockFolder(projectDir(), false);
    EXPECT_EQ(result, RunFileChangeResult::Refused);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(unsavedEdits(2), 1);  // the value stays to be saved
}

// A disk that refuses the changed run file part-way (full, or a file past the size this user may
// write) ends nothing: Save says once which file and why, the run file stays byte for byte with
// nothing left beside it, and the edited value stays to be saved again once there is room.
TEST_F(LogEditorTest, ASaveTheDiskRefusesIsToldOnceAndTheEditStaysToSaveAgain) {
    using namespace testing_support;
    const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
    const QByteArray before = fileBytes(path);
    loadedLogStore().setLogData(2, 3, 4, 5.0f);
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        expectRefusalToldOnce(msgbox, r, 16384,
                              "The file " + QDir::toNativeSeparators(path) +
                                  " cannot be written: " + refusalWords(r) + ".",
                              projectDir(),
                              [&] { EXPECT_EQ(saveTraceEdits(2), RunFileChangeResult::Refused); });
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(unsavedEdits(2), 1);
    }
    ASSERT_EQ(saveTraceEdits(2), RunFileChangeResult::Written);
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2)[3], 500);
}

// A run file of the longest name the disk takes is saved as any other: what it is written to
// before it takes its name fits the disk too.
TEST_F(LogEditorTest, ARunFileOfTheLongestNameIsSaved) {
    const QString name = "BH1_K305_" + QString(242, '1') + ".trv";
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    const QString path = openRun(name, evenDepths(12));
    loadedLogStore().setLogData(2, 3, 4, 5.0f);
    ASSERT_EQ(saveTraceEdits(2), RunFileChangeResult::Written);
    EXPECT_EQ(scanColumn(path, 4 + 4 * 2)[3], 500);
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), QStringList{name});
}

// A run file marked read-only is left as it is, whoever runs the program: the superuser, whom the
// file system lets write it, too.
TEST_F(LogEditorTest, AFileMarkedReadOnlyIsRefusedAndKeepsItsBytesAndMark) {
    const struct {
        const char* what;
        std::function<void(const QString&)> mark;
    } cases[] = {
        {"its read-only attribute", [](const QString& p) { platform::setReadOnly(p, true); }},
        {"its header's flag",
         [](const QString& p) {
             QByteArray bytes = fileBytes(p);
             RunFileHeader h = headerOf(p);
             h.ReadOnly = -1;
             putRecordAt(bytes, 0, h);
             writeBytes(p, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = openRun("BH1_K305_01.trv", evenDepths(12));
        c.mark(path);
        const QByteArray before = fileBytes(path);
        const auto mode = QFile::permissions(path);
        loadedLogStore().setLogData(2, 3, 4, 5.0f);
        msgbox.expect(vbOK, "The file " + QDir::toNativeSeparators(path) +
                                " is read-only.\r\n\r\nNothing was changed.");
        EXPECT_EQ(saveTraceEdits(2), RunFileChangeResult::Refused);
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(QFile::permissions(path), mode);
        platform::setReadOnly(path, false);
        QFile::remove(path);
    }
}

// Edit and Export read a run file's scans as logs, as Plot does: each refuses a sonic run file
// saying why, loads nothing and leaves the file as it was, where both read its waveform frames as
// scans of channels (traces against depths the run never reached, edits written into the frames,
// a LAS file of curves the run never had).
TEST_F(LogEditorTest, EditAndExportRefuseASonicRunFileSayingWhy) {
    const QString path = recordSonicRun("BH1_SON_01.trv", {20.0f, 20.05f, 20.1f});
    const QByteArray bytes = fileBytes(path);
    const struct {
        const char* what;
        std::function<bool()> open;
        QString why;
    } cases[] = {
        {"Edit", [&] { return loadFileForEditing(path); },
         "The run file BH1_SON_01.trv cannot be edited: it holds the waveforms of a sonic run, "
         "which the editor does not read."},
        {"Export", [&] { return prepareExport(path); },
         "The run file BH1_SON_01.trv cannot be exported: it holds the waveforms of a sonic run, "
         "which the LAS export does not write."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What an earlier file left loaded and chosen for export.
        loadedLogStore().ScanCount = 7;
        printState().ExportFileName = projectFile("BH1_K120_01.trv");
        msgbox = {};
        msgbox.expect(vbOK);
        EXPECT_FALSE(c.open());
        EXPECT_EQ(msgbox.shown().size(), 1u);
        if (!msgbox.shown().empty()) {
            EXPECT_EQ(msgbox.last().prompt, c.why);
        }
        EXPECT_EQ(loadedLogStore().ScanCount, 7);
        EXPECT_EQ(printState().ExportFileName, projectFile("BH1_K120_01.trv"));
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

}  // namespace
