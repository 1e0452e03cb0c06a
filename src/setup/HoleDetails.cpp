#include "setup/HoleDetails.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "core/FileHelpers.h"
#include "core/KeptFiles.h"
#include "platform/BinaryFile.h"
#include "platform/Controls.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "platform/WholeFile.h"
#include "runs/DemoSetup.h"
#include "setup/SetupModel.h"

namespace holes {

namespace {
const QString kHoleDetailsEnding = QStringLiteral("_holedetails.trv");
const QString kSaveTitle = QStringLiteral("Save hole details error");

// The number boxes and their fields, listed once for saving and showing.
struct NumberField {
    platform::TextBox SetupModel::*box;
    float HoleDetailsRecord::*field;
};
const NumberField kNumbers[] = {
    {&SetupModel::DrillerDepth, &HoleDetailsRecord::DrillerDepth},
    {&SetupModel::HoleDiameter, &HoleDetailsRecord::HoleDiameter},
    {&SetupModel::PermanentDatum, &HoleDetailsRecord::PermanentDatum},
    {&SetupModel::CollarElevation, &HoleDetailsRecord::CollarElevation},
    {&SetupModel::CasingDepth, &HoleDetailsRecord::CasingDepth},
    {&SetupModel::CasingDiameter, &HoleDetailsRecord::CasingDiameter},
    {&SetupModel::CasingThickness, &HoleDetailsRecord::CasingThickness},
    {&SetupModel::FluidLevel, &HoleDetailsRecord::FluidLevel},
    {&SetupModel::HoleAzimuth, &HoleDetailsRecord::HoleAzimuth},
    {&SetupModel::HoleInclination, &HoleDetailsRecord::HoleInclination},
};

// Whether the hole's details file holds what its boxes cannot show, so that saving them would
// drop it: anything but one record as the program writes it.
bool holeDetailsDamaged(const QString& path) {
    QFile file(path);
    if (!platform::openFileForReading(file)) return false;
    const QByteArray bytes = file.readAll();
    return bytes != HoleDetailsRecord::fromBytes(bytes).toBytes();
}

// Whether the hole's details file is there and holds other details than `bytes`; a file that
// cannot be read may hold any.
bool holeDetailsOtherThan(const QString& path, const QByteArray& bytes) {
    if (platform::reachedKind(path) != platform::EntryKind::File) return false;
    QFile file(path);
    return !platform::openFileForReading(file) || file.readAll() != bytes;
}

// A hole-detail box's number as the Hole tab takes it (its Save refuses a text it cannot take
// first): the number the box showed for one it cannot take.
float boxNumber(const SetupModel& s, const platform::TextBox& box) {
    return float(usableBoxNumber(s.kindOf(box), s.numberInForce(box)).value_or(0.0));
}
}  // namespace

void holeIdKeyPress(platform::TextBox& box, int& KeyAscii) {
    const int key = KeyAscii;
    KeyAscii = 0;
    // Typed letters follow the id itself, never a blank left in the box; a selection (Ctrl+A, a
    // triple click) is replaced, as the operator selected it to type another id.
    const bool selected = box.SelLength() > 0;
    QString text = box.unselectedText().trimmed();
    if (key == '-' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
        (key >= 'a' && key <= 'z')) {
        if (text.size() >= kHoleIdLength) return;
        text += QChar(key).toUpper();
    } else if (key == 8 && (selected || !text.isEmpty())) {
        if (!selected) text.chop(1);
    } else {
        return;
    }
    box.setText(text);
    box.setSelStart(int(text.size()));
}

HoleDetailsRecord holeDetailsFromBoxes(const SetupModel& s) {
    HoleDetailsRecord r;
    r.Company = s.Company.Text();
    r.Area = s.Area.Text();
    r.Operator = s.Operator.Text();
    r.Contractor = s.Contractor.Text();
    r.Prospect = s.Prospect.Text();
    r.HoleCoordinates = s.HoleCoordinates.Text();
    r.CasingType = s.CasingType.Text();
    r.FluidType = s.FluidType.Text();
    for (const NumberField& n : kNumbers) r.*n.field = boxNumber(s, s.*n.box);
    return r;
}

void showHoleDetails(SetupModel& s, const HoleDetailsRecord& r) {
    s.Company.setText(r.Company.trimmed());
    s.Area.setText(r.Area.trimmed());
    s.Operator.setText(r.Operator.trimmed());
    s.Contractor.setText(r.Contractor.trimmed());
    s.Prospect.setText(r.Prospect.trimmed());
    s.HoleCoordinates.setText(r.HoleCoordinates.trimmed());
    s.CasingType.setText(r.CasingType.trimmed());
    s.FluidType.setText(r.FluidType.trimmed());
    for (const NumberField& n : kNumbers) (s.*n.box).setText(CStr(r.*n.field));
    s.noteShownNumbers();
}

QString missingForHoleFile(const QString& drive, const QString& project, const QString& hole) {
    if (drive.trimmed().isEmpty()) return "No project file drive has yet been selected.";
    if (project.trimmed().isEmpty()) return "No project has yet been selected.";
    if (hole.trimmed().isEmpty()) return "No HOLE identifier has yet been entered.";
    return QString();
}

QString replaceHoleFile(const QString& path, const QByteArray& bytes,
                        const std::function<QString()>& keepFirst) {
    const QString shown = QDir::toNativeSeparators(path);
    const auto failed = [&](const QString& reason) {
        return "The file " + shown + " could not be written (" + reason +
               "). It was left as it was.";
    };
    if (QFileInfo::exists(path) && platform::isReadOnly(path)) return failed("it is read-only");
    // Written whole: a disk that refuses it part-way leaves the file as it was.
    try {
        platform::WholeFile whole(path, platform::WholeFile::Replace);
        {
            platform::BinaryFile f(whole.path(), platform::BinaryFile::ReadWrite);
            f.write(0, bytes);
        }
        if (keepFirst) {
            const QString notKept = keepFirst();
            if (!notKept.isEmpty()) return notKept;
        }
        whole.putInPlace();
    } catch (const platform::RuntimeFault& e) {
        platform::resumeRoutine();
        return failed(platform::writeFailureText(e));
    }
    return QString();
}

namespace {
// Keeps a hole file beside it under `tag` before a save replaces it; the message that nothing was
// saved when it cannot be kept.
QString keepHoleFile(const QString& path, const QString& tag, const QString& subject,
                     const QString& reason, const QString& saved) {
    try {
        keepFileBeside(path, KeepHow::Copy, tag, subject, reason);
    } catch (const platform::RuntimeFault& f) {
        platform::resumeRoutine();
        const QString why = dynamic_cast<const platform::WriteFault*>(&f)
                                ? " (" + platform::writeFailureText(f) + ")"
                                : QString();
        return "The file " + QDir::toNativeSeparators(path) + " could not be kept beside it" + why +
               ", so " + saved + " not saved. It was left as it was.";
    }
    return QString();
}
}  // namespace

QString keepDamagedHoleFile(const QString& path, const QString& subject, const QString& reason,
                            const QString& saved) {
    return keepHoleFile(path, "damaged", subject, reason, saved);
}

bool saveHoleDetails(SetupModel& s) {
    // A demonstration shows the replayed file's hole id and depths over the operator's other
    // details: saved, they would replace that hole's own details file with a mix of the two.
    if (holeHeldForDemo()) {
        MsgBox("Hole details cannot be saved during a demonstration.", vbCritical | vbOKOnly,
               kSaveTitle);
        return false;
    }
    const AppState& app = appState();
    const QString missing =
        missingForHoleFile(app.Project_drive, app.Current_project, s.HoleID.Text());
    if (!missing.isEmpty()) {
        MsgBox(missing, vbCritical | vbOKOnly, kSaveTitle);
        return false;
    }
    const std::optional<QString> path = holeFilePath(s.HoleID.Text(), kHoleDetailsEnding);
    if (!path) return false;
    const QByteArray bytes = holeDetailsFromBoxes(s).toBytes();
    const QString subject = QStringLiteral("The hole details file");
    const QString reason = QStringLiteral(" before the hole details saved replace it");
    const QString saved = QStringLiteral("the hole details were");
    // Details the boxes do not hold (typed over by blank boxes, or by a hole id typed for a hole
    // that has details) are never lost to a save: the file is kept beside it first, as a damaged
    // one is. A file marked read-only, or one the running user may not write, is refused below,
    // nothing kept of it.
    const QFileInfo existing(*path);
    const auto keep = [&]() -> QString {
        if (existing.exists() && (platform::isReadOnly(*path) || !existing.isWritable()))
            return QString();
        if (holeDetailsDamaged(*path)) return keepDamagedHoleFile(*path, subject, reason, saved);
        if (holeDetailsOtherThan(*path, bytes))
            return keepHoleFile(*path, "replaced", subject, reason, saved);
        return QString();
    };
    const QString failure = replaceHoleFile(*path, bytes, keep);
    if (!failure.isEmpty()) {
        MsgBox(failure, vbCritical | vbOKOnly, kSaveTitle);
        return false;
    }
    return true;
}

bool loadHoleDetails(SetupModel& s, const QString& hole) {
    // The demonstration puts back only the hole id, depths and sampling it took: another hole's
    // details switched to meanwhile would stay under the operator's hole id and reach its runs.
    if (holeHeldForDemo()) {
        MsgBox("Another hole cannot be chosen during a demonstration.", vbCritical | vbOKOnly,
               "Load hole details error");
        return false;
    }
    const std::optional<QString> found = holeFilePath(hole, kHoleDetailsEnding);
    if (!found) return false;
    const QString& path = *found;
    QByteArray bytes;
    try {
        bytes = platform::readWholeFile(path);
    } catch (const platform::RuntimeFault& e) {
        MsgBox("The file " + QDir::toNativeSeparators(path) + " could not be read (" +
                   platform::faultDescription(e.number()) + ").",
               vbCritical | vbOKOnly, "Load hole details error");
        return false;
    }
    showHoleDetails(s, HoleDetailsRecord::fromBytes(bytes));
    s.HoleID.setText(hole.trimmed());
    appState().CurrentHole = s.HoleID.Text();
    s.TbHole.setTab(0);
    return true;
}

QStringList otherHoles(const QString& currentHole) {
    QStringList holes;
    if (appState().Current_project.trimmed().isEmpty()) return holes;
    // A hole is one whatever the case its file is named in ("bh1_holedetails.trv" is BH1's):
    // listed once, in capitals as the hole id box holds it, and never beside the current hole.
    for (const QString& file : folderFiles(projectFolder(), "*" + kHoleDetailsEnding)) {
        const QString hole = runFileHole(file);
        const auto listed = [&](const QString& h) { return sameHole(h, hole); };
        if (!sameHole(hole, currentHole) && std::none_of(holes.begin(), holes.end(), listed))
            holes << holeKey(hole);
    }
    return holes;
}

}  // namespace holes
