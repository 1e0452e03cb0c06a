#include "setup/ToolWinchEditor.h"

#include <QScrollBar>
#include <QWidget>

#include <cmath>
#include <functional>

#include "core/BoxNumbers.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "platform/BinaryFile.h"
#include "platform/DetailsPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "setup/ToolParameters.h"

namespace {
constexpr qint16 True = -1;
}  // namespace

// ---- Serial-number entry

QString serialNumberAfterKey(const QString& text, int keyAscii) {
    // The serial number is stored in single-byte text: a character beyond it would be stored as
    // another, and two numbers could then be stored alike.
    if (keyAscii > 32 && keyAscii <= 255) return text + QChar(keyAscii);
    if (keyAscii == 8) return text.size() <= 1 ? QString() : text.left(text.size() - 1);
    return text;
}

bool serialNumberComplete(const QString& text) {
    return text.trimmed().size() > 3;
}

QString serialNumberShortText(const QString& text) {
    if (text.trimmed().isEmpty() || serialNumberComplete(text)) return QString();
    return QStringLiteral("ADD needs a serial number of at least 4 characters.");
}

// ---- Tool details

QList<ToolDetailLine> tooldetaillines(const ToolRecord& tool) {
    QList<ToolDetailLine> out;
    int step = 0;
    auto add = [&](const QString& text, const QString& bold = "N", const QString& colour = "BLK",
                   int size = 8) {
        out.push_back({{text, bold, size, colour}, step});
    };
    const bool dual = tool.DualMode == True;

    add(" Model : " + tool.ToolID.trimmed() + "  (" + tool.ModeName(1).trimmed() + ")", "B", "GRN",
        10);
    add(" ");
    step = 1;
    add(" Description : " + tool.Description.trimmed());
    if (dual) add(" NOTE : This tool can operate in 2 modes", "B", "RED");
    if (tool.DualMode == 0)
        add(" File identifier : " + tool.FileIdentifier(1).trimmed());
    else
        add(" File identifiers for each mode : " + tool.FileIdentifier(1).trimmed() + "  " +
            tool.FileIdentifier(2).trimmed());
    add(" Tool length : " + Str(tool.ToolLength) + " cms");
    if (tool.CaliperArm == True) {
        add(" NOTE : This tool has a CALIPER arm which means it", "B", "RED");
        add("        can only run logs in an upward direction.", "B", "RED");
    }
    add(" ");

    for (int m = 1; m <= (dual ? 2 : 1); ++m) {
        if (dual) {
            if (m == 2) add(" ");
            add(" TOOL MODE " + CStr(m), "B", "GRN");
        }
        add(" Sensors                Units         Offset(cms)", "B", "GRN");
        for (int s = 1; s <= tool.SensorCount(m); ++s)
            add(" " + tool.SensorName(m, s).str() + "   " + tool.SensorUnits(m, s).str() + "  " +
                Str(tool.SensorOffset(m, s)));
        if (m == 1) step = 2;
        if (tool.CalibGroup(m, 1) != 0) {
            QString line = " This mode calibrates channels";
            bool first = true;
            for (int s = 1; s <= tool.SensorCount(m); ++s) {
                if (tool.CalibGroup(m, s) == 0) continue;
                line += (first ? " " : ", ") + CStr(tool.CalibGroup(m, s));
                first = false;
            }
            add(line + " simultaneously");
        }
        add(" ");
        add(" Vek Control", "B", "GRN");
        add(" ");
        const char* fixedFormats = toolKindOf(tool.ToolID.str()).fixedFormats;
        const QString formats =
            (m == 1 && fixedFormats) ? QString::fromLatin1(fixedFormats) : tool.ICommand(m).str();
        add(" I command " + formats);
        add(" Threshhold command " + tool.ThresholdCommand(m).str());
        for (int band = 1; band <= 2; ++band)
            add(" Power command Vek2 - " + CStr(band) + " " + tool.PowerCommandVek2(m, band).str());
        for (int band = 1; band <= 4; ++band)
            add(" Power command Vek4 - " + CStr(band) + " " + tool.PowerCommandVek4(m, band).str());
        if (m == 1) step = 3;
    }
    return out;
}

void showtooldetails(const DetailsPanel& panel, int toolNumber) {
    const platform::RoutineScope routineScope("showtooldetails");
    platform::setStep(0);
    if (!toolDatabaseUsable(factoryDatabasePath())) return;
    ToolRecord tool;
    {
        platform::BinaryFile file(factoryDatabasePath(), platform::BinaryFile::ReadOnly);
        const ToolDatabaseHeader header = readDatabaseHeader(file);
        if (toolNumber < 1 || toolNumber > header.ToolCount)
            platform::raiseFault(platform::errBadRecordNumber);
        tool = readToolRecord(file, toolNumber);
    }
    resetfiledetails(panel);
    panel.filedetscroll->setValue(0);
    if (!toolRecordTakes(factoryDatabasePath(), tool, "shown")) return;
    for (const ToolDetailLine& l : tooldetaillines(tool)) {
        platform::setStep(l.step);
        printfiledetail(panel, l.line.text, l.line.bold, l.line.size, l.line.colour);
    }
}

// ---- Winch updates

namespace {
// Changes the current winch's record in the user database, found by identifier and serial
// number: the record number held may name another winch after a removal. Returns false, with
// nothing written, when there is no user database or the winch is no longer in it (the operator
// is told so).
bool changeCurrentWinch(const std::function<bool(WinchRecord&)>& change) {
    const QString path = userDatabasePath();
    if (!toolDatabaseUsable(path)) return false;
    EquipmentState& eq = equipmentState();
    ToolDatabase db = readToolDatabase(path);
    const QString id = eq.CurrentWinchRec.WinchID.trimmed();
    const QString serial = eq.CurrentWinchRec.SerialNumber.trimmed();
    int found = 0;
    for (int j = 1; j <= int(db.winches.size()); ++j) {
        const WinchRecord& w = db.winches[size_t(j - 1)];
        if (!id.isEmpty() && w.WinchID.trimmed() == id && w.SerialNumber.trimmed() == serial)
            found = j;
    }
    if (found == 0) {
        MsgBox(
            "The current winch is no longer in the user database.  Choose the winch again and "
            "try again.",
            vbOKOnly | vbExclamation, "Error");
        return false;
    }
    if (!change(db.winches[size_t(found - 1)])) return false;
    if (!writeToolDatabase(path, db)) return false;
    eq.CurrentWinchIndex = qint16(found);
    return true;
}
}  // namespace

void updatewinchdepthfactor(const QString& text) {
    double factor = 0;
    bool signDropped = false;
    const bool written = changeCurrentWinch([&](WinchRecord& w) {
        // The factor is taken without its sign: -1.02 is 1.02.
        const std::optional<double> typed = boxNumber(
            BoxNumber::DepthFactor, text, "the depth scaling factor", "Error", vbCritical);
        if (!typed) return false;
        factor = std::fabs(*typed);
        signDropped = *typed < 0;
        if (factor == 0) {
            MsgBox(
                "A depth scale factor of 0 would make every depth read 0.  Correct entry and "
                "try again.",
                vbOKOnly | vbCritical, "Error");
            return false;
        }
        w.DepthFactor = factor;
        return true;
    });
    if (!written) return;
    EquipmentState& eq = equipmentState();
    eq.CurrentWinchRec.DepthFactor = factor;
    // A factor mended here is in force from now on.
    eq.RefusedDepthFactor.reset();
    eq.WinchRefusalTold = winchRefusalText();
    // The box shows the factor stored: the refresh below must not bring back the factor it was
    // filled with (a refused one shown for mending would look as if it were still stored), nor
    // keep a sign the winch does not store.
    eq.WinchControls.newscalefactor = CStr(factor);
    showWinchDepthFactor(CStr(factor));
    eq.WinchControls.changed();
    if (signDropped)
        MsgBox("A depth scale factor is stored without its sign: the winch " +
                   listPlainText(userWinchEntry(eq.CurrentWinchRec)) + " now has the factor " +
                   CStr(factor) + ".",
               vbOKOnly | vbInformation, "Depth scaling factor");
}

void updatewinchcablelength(const QString& text) {
    double length = 0;
    const bool written = changeCurrentWinch([&](WinchRecord& w) {
        // The length is taken without its sign and to the whole metre: -60 is 60.
        const std::optional<double> typed =
            boxNumber(BoxNumber::CableLength, text, "the winch cable length", "Error", vbCritical);
        if (!typed) return false;
        length = roundHalfEven(std::fabs(*typed));
        if (length < 50 || length > 2000) {
            const int answer =
                MsgBox("New winch cable length of " + CStr(length) +
                           " metres appears incorrect\r\n\r\nDo you wish to proceed ? ",
                       vbOKCancel | vbCritical, "Possible error");
            if (answer == vbCancel) return false;
        }
        w.CableLength = qint16(length);
        return true;
    });
    if (!written) return;
    EquipmentState& eq = equipmentState();
    eq.CurrentWinchRec.CableLength = qint16(length);
    eq.RefusedCableLength.reset();
    eq.WinchRefusalTold = winchRefusalText();
    // As for the factor: a later refresh of the winch options shows the length typed, not the
    // one the box was filled with.
    eq.WinchControls.newcablelength = text;
}
