#pragma once
// The log edits the kill test repeats, shared by the test and the program it kills
// (tests/programs/log-edit-loop.cpp): on a run file of hole "BH-7", edit n saves a changed value
// (n % 3 == 1), shifts every depth by 1 cm (n % 3 == 2) or renames the hole between "BH-7" and
// "BH-8" (n % 3 == 0), whose file follows. Run on a virtual clock from the same moment, edit n of
// the program and of the test write the same bytes under the same name.

#include <QDateTime>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "review/LogEditor.h"

namespace testing_support {

inline QDateTime logEditLoopStart() {
    return QDateTime(QDate(2025, 6, 2), QTime(9, 30, 0));
}

// Edit n on the file being edited (logEditorState().File); whether it was written.
inline bool logEditStep(int n) {
    LogEditorState& ed = logEditorState();
    if (!loadFileForEditing(ed.File.path)) return false;
    if (n % 3 == 1) {
        LoadedLogStore& st = loadedLogStore();
        st.setLogData(2, 3, 1 + n % st.ScanCount, float(n));
        return saveTraceEdits(2) == RunFileChangeResult::Written;
    }
    if (n % 3 == 2) return applyBulkShift("1") == RunFileChangeResult::Written;
    HeaderBoxes boxes = headerBoxesOf(runFileRecords().HoleHeaderRec);
    boxes.holename = boxes.holename == "BH-7" ? "BH-8" : "BH-7";
    bool back = false;
    return updateHeader(boxes, back) == RunFileChangeResult::Written;
}

}  // namespace testing_support
