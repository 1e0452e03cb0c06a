#include "equipment/ToolWinchData.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStringList>

#include <cmath>
#include <optional>

#include "core/BoxNumbers.h"
#include "core/EventLog.h"
#include "datafiles/lumbra_file.h"
#include "equipment/CalibrationFile.h"
#include "equipment/DamagedFiles.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolKinds.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/ErrorTrap.h"
#include "platform/ListRows.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/WholeFile.h"
#include "state/RunState.h"

namespace {

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

// The user database as it stands, or a new one that starts with the factory header of the day. A
// damaged one is kept as it is under another name first, and the new one takes its place.
ToolDatabase userDatabaseOrNew(const ToolDatabaseHeader& factoryHeader) {
    if (toolDatabaseUsable(userDatabasePath())) return readToolDatabase(userDatabasePath());
    keepDamagedUserDatabase();
    ToolDatabase user;
    user.header = factoryHeader;
    return user;
}

// A serial number as the add routines store it: trimmed and cut to the field's 20 characters.
QString storedSerial(const QString& serial) {
    return serial.trimmed().left(20).trimmed();
}

// The code (before the first blank) and the serial number (after the first "SN-" from there on)
// of a list text. Without a blank both are empty; without "SN-" the serial is a single blank.
void splitListText(const QString& text, QString& code, QString& serial) {
    code.clear();
    serial.clear();
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) return;
    code = text.left(blank);
    const int sn = text.indexOf(QStringLiteral("SN-"), blank);
    serial = sn >= 0 ? text.mid(sn + 3) : QStringLiteral(" ");
}

// Fills a chooser with the plain texts of a list's entries. With exactly one entry that entry
// is shown and chosen (its Click runs); otherwise nothing is chosen. Returns the chosen text
// (empty when none).
QString fillChooser(platform::ComboBox& combo, const QStringList& texts) {
    combo.Clear();
    for (const auto& t : texts) combo.AddItem(t);
    if (combo.ListCount() == 1) {
        combo.setListIndex(0);
        return combo.List(0);
    }
    return {};
}

// Gives sensor (1, s) the fixed calibration of the tool models that have one.
void setDefaultEntry(SensorCalibrationTable& table, const ToolRecord& tool, int s,
                     const QString& source, double gain) {
    const int m = 1;
    table.CalSource(m, s) = source;
    table.SensorName(m, s) = tool.SensorName(m, s);
    table.FitOrder(m, s) = 1;
    table.CalType(m, s) = "Linear";
    table.CalReference(m, s) = "001-001";
    table.CalDate(m, s) = "01-Jan-2001";
    table.CalTime(m, s) = "09:00:00";
    table.CalUser(m, s) = "Manufacturer";
    table.CalPlace(m, s) = "Factory";
    table.CountMin(m, s) = -10000;
    table.CountMax(m, s) = 10000;
    table.Coefficients(m, s, 1) = 0.0;
    table.Coefficients(m, s, 2) = gain;
}

// Copies a calibration record in force into entry (m, s) of the table.
void takeCalibrationRecord(SensorCalibrationTable& table, int m, int s,
                           const CalibrationRecord& r) {
    table.CalDate(m, s) = r.CalDate;
    table.CalTime(m, s) = r.CalTime;
    table.CalUser(m, s) = r.CalUser;
    table.CalPlace(m, s) = r.CalPlace;
    table.CalSource(m, s) = r.CalSource;
    table.FitOrder(m, s) = r.FitOrder;
    table.CalType(m, s) = r.CalType;
    table.CalReference(m, s) = r.CalReference;
    for (int k = 1; k <= r.FitOrder + 1; ++k) table.Coefficients(m, s, k) = r.Coefficients(k);
    table.CountMin(m, s) = r.CountMin;
    table.CountMax(m, s) = r.CountMax;
    table.CalPoints(m, s) = r.CalPoints;
    table.Units(m, s) = r.Units;
    for (int p = 1; p <= r.CalPoints; ++p) {
        table.PointCounts(m, s, p) = CLng(r.PointCounts(p));
        table.PointValues(m, s, p) = r.PointValues(p);
    }
}

// The calibration table of a tool: its own sensors, uncalibrated, then the factory's defaults of
// the kinds calibrated from them alone, or else the records in force of the calibration file (when
// there is one) and the synthetic temperature channels of the kinds that have them. Nothing of an
// earlier tool survives.
SensorCalibrationTable buildCalibrationTable(const ToolRecord& tool) {
    SensorCalibrationTable table;
    table.ToolID = tool.ToolID;
    table.Description = tool.Description;
    table.SerialNumber = tool.SerialNumber;
    for (int m = 1; m <= 2; ++m) {
        table.SensorCount(m) = tool.SensorCount(m);
        for (int s = 1; s <= tool.SensorCount(m); ++s) {
            table.CalSource(m, s) = "None";
            table.SensorName(m, s) = tool.SensorName(m, s);
            table.FitOrder(m, s) = 0;
        }
    }

    const QString id = tool.ToolID.trimmed();
    const ToolKind& kind = toolKindOf(id);
    if (kind.factoryDefaultCalibration) {
        for (int s = 1; s <= tool.SensorCount(1); ++s) {
            const double gain = s <= kind.unitGainSensors ? 1.0 : 0.0001;
            setDefaultEntry(table, tool, s, "Factory", gain);
        }
        return table;
    }

    if (calibrationFileUsable()) {
        platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
        const std::vector<CalibrationRecord> records = readCalibrationRecords(file);
        const QString serial = tool.SerialNumber.trimmed();
        for (int m = 1; m <= 2; ++m) {
            for (int s = 1; s <= tool.SensorCount(m); ++s) {
                const QString name = tool.SensorName(m, s).trimmed();
                const QString units = tool.SensorUnits(m, s).trimmed();
                // A later record in force replaces an earlier one; a damaged one is left out.
                for (size_t k = 0; k < records.size(); ++k) {
                    const CalibrationRecord& r = records[k];
                    if (r.ToolID.trimmed() == id && r.SerialNumber.trimmed() == serial &&
                        r.SensorName.trimmed() == name && r.Units.trimmed() == units &&
                        r.LatestFlag == -1) {
                        if (calibrationRecordUsable(r, int(k + 1)))
                            takeCalibrationRecord(table, m, s, r);
                    }
                }
            }
        }
    }

    if (const int firstSynthetic = kind.firstSyntheticTemperature; firstSynthetic > 0) {
        setDefaultEntry(table, tool, firstSynthetic, "Synthetic", 0.001);
        setDefaultEntry(table, tool, firstSynthetic + 1, "Synthetic", 0.001);
    }
    return table;
}

}  // namespace

// ---- database versions

void getdatabasecriticalversion() {
    const platform::RoutineScope routineScope("ToolWinchData_getdatabasecriticalversion");
    EquipmentState& eq = equipmentState();
    const QString factory = factoryDatabasePath();
    if (!fileExists(factory)) {
        MsgBox(QStringList{"Unable to locate the Tools and Winches database file", "", factory, "",
                           "This file is necessary for ALL data acquisition operations."}
                   .join("\r\n"),
               vbCritical, "Database error");
        return;
    }
    // A damaged factory database is told and then taken as missing: its versions, which are no
    // version numbers, find no user database out of date.
    if (!toolDatabaseUsable(factory)) {
        eq.FactoryDBHeaderRead = false;
        return;
    }
    {
        platform::BinaryFile file(factory, platform::BinaryFile::ReadOnly);
        const ToolDatabaseHeader h = readDatabaseHeader(file);
        eq.CriticalDBVersion = versionNumber(h.CriticalVersion).value_or(0.0f);
        eq.FactoryDBVersion = versionNumber(h.DatabaseVersion).value_or(0.0f);
        eq.FactoryDBDate = h.DatabaseDate;
        eq.FactoryDBHeaderRead = true;
    }
    // A damaged user database is told, left as it is and gone on without, as a missing one is.
    const QString user = userDatabasePath();
    if (toolDatabaseUsable(user)) {
        platform::BinaryFile file(user, platform::BinaryFile::ReadOnly);
        eq.UserDBVersion = versionNumber(readDatabaseHeader(file).DatabaseVersion).value_or(0.0f);
    } else {
        eq.UserDBVersion = 1000.0f;
    }
}

bool userdatabaseoutdated() {
    const EquipmentState& eq = equipmentState();
    // Without a user file there is nothing outdated to delete, whatever the critical version; nor
    // is there when either file is damaged: a damaged file decides nothing.
    return eq.FactoryDBHeaderRead && fileExists(userDatabasePath()) &&
           !(eq.UserDBVersion > eq.CriticalDBVersion) &&
           toolDatabaseUsable(factoryDatabasePath()) && toolDatabaseUsable(userDatabasePath());
}

// ---- list entries

QString factoryToolEntry(const ToolRecord& tool) {
    if (tool.Selected != 0) return "\\1\\B" + tool.ToolID.str() + "\\0\\t" + tool.Description.str();
    return "\\B" + tool.ToolID.str() + "\\t" + tool.Description.str();
}

QString factoryWinchEntry(const WinchRecord& winch) {
    if (winch.Selected != 0)
        return "\\1\\B" + winch.WinchID.trimmed() + "  \\0" + winch.Description.str();
    return "\\B" + winch.WinchID.trimmed() + "  " + winch.Description.str();
}

QString userToolEntry(const ToolRecord& tool) {
    return "\\B" + tool.ToolID.str() + "\\t" + tool.Description.trimmed() + "\\I\\1  SN-" +
           tool.SerialNumber.trimmed();
}

QString userWinchEntry(const WinchRecord& winch) {
    return "\\B" + winch.WinchID.trimmed() + "  " + winch.Description.trimmed() + "  SN-" +
           winch.SerialNumber.trimmed();
}

QString listPlainText(const QString& display) {
    static const QStringList codes = {"\\B", "\\I", "\\t", "\\0", "\\1"};
    QString plain;
    for (int i = 0; i < display.size(); ++i) {
        if (display[i] == QLatin1Char('\\') && codes.contains(display.mid(i, 2))) {
            ++i;
            continue;
        }
        plain += display[i];
    }
    return plain;
}

// ---- factory lists

void loadcorvantoollist(platform::SBList& list, platform::ComboBox& combo, QString& heading) {
    Q_UNUSED(combo);
    const platform::RoutineScope routineScope("ToolWinchData_loadcorvantoollist");
    if (!toolDatabaseUsable(factoryDatabasePath())) return;
    platform::BinaryFile file(factoryDatabasePath(), platform::BinaryFile::ReadOnly);
    const ToolDatabaseHeader h = readDatabaseHeader(file);
    heading = "CORVAN Winch and Tool database version " + h.DatabaseVersion.trimmed() + "  date " +
              h.DatabaseDate.trimmed();
    list.Clear();
    list.setColumnPosition(50);
    for (int i = 1; i <= h.ToolCount; ++i) {
        const ToolRecord tool = readToolRecord(file, i);
        list.AddItem(factoryToolEntry(tool), tool.Selected != 0 ? "YES" : "NO", i);
        DoEvents();
    }
}

void loadcorvanwinchlist(platform::SBList& list, platform::ComboBox& combo) {
    Q_UNUSED(combo);
    const platform::RoutineScope routineScope("ToolWinchData_loadcorvanwinchlist");
    if (!toolDatabaseUsable(factoryDatabasePath())) return;
    platform::BinaryFile file(factoryDatabasePath(), platform::BinaryFile::ReadOnly);
    const ToolDatabaseHeader h = readDatabaseHeader(file);
    list.Clear();
    for (int j = 1; j <= h.WinchCount; ++j) {
        const WinchRecord winch = readWinchRecord(file, h.ToolCount, j);
        list.AddItem(factoryWinchEntry(winch), winch.Selected != 0 ? "YES" : "NO", j);
        DoEvents();
    }
}

// ---- user lists

void loadusertoollist(platform::SBList& list, platform::ComboBox& combo) {
    const platform::RoutineScope routineScope("ToolWinchData_loadusertoollist");
    clearcurrenttoolwinch();
    if (!toolDatabaseUsable(userDatabasePath())) return;
    const ToolDatabase db = readToolDatabase(userDatabasePath());
    list.Clear();
    list.setColumnPosition(50);
    QStringList texts;
    for (int i = 1; i <= int(db.tools.size()); ++i) {
        const ToolRecord& tool = db.tools[size_t(i - 1)];
        const QString entry = userToolEntry(tool);
        list.AddItem(entry, tool.SerialNumber.trimmed(), i);
        texts << listPlainText(entry);
    }
    const QString only = fillChooser(combo, texts);
    if (texts.size() == 1) equipmentState().CurrentTool = only;
}

void loaduserwinchlist(platform::SBList& list, platform::ComboBox& combo) {
    const platform::RoutineScope routineScope("ToolWinchData_loaduserwinchlist");
    clearcurrenttoolwinch();
    if (!toolDatabaseUsable(userDatabasePath())) return;
    const ToolDatabase db = readToolDatabase(userDatabasePath());
    list.Clear();
    QStringList texts;
    for (int j = 1; j <= int(db.winches.size()); ++j) {
        const WinchRecord& winch = db.winches[size_t(j - 1)];
        const QString entry = userWinchEntry(winch);
        list.AddItem(entry, winch.SerialNumber.trimmed(), j);
        texts << listPlainText(entry);
    }
    const QString only = fillChooser(combo, texts);
    if (texts.size() == 1) {
        EquipmentState& eq = equipmentState();
        eq.CurrentWinch = only;
        showWinchDepthFactor(CStr(db.winches.front().DepthFactor));
        eq.WinchControls.changed();
    }
}

// ---- factory marks

namespace {
// The codes of the user database's tools (or winches), all 8 characters, case included: none
// for a user database that is missing. Nothing at all for one that is there but damaged: it says
// nothing of the operator's equipment, so the factory marks and their file stay as they are.
std::optional<QStringList> userCodes(bool tools) {
    const QString user = userDatabasePath();
    if (!fileExists(user)) return QStringList();
    if (!toolDatabaseUsable(user)) return std::nullopt;
    QStringList codes;
    const ToolDatabase db = readToolDatabase(user);
    if (tools)
        for (const auto& t : db.tools) codes << t.ToolID.str();
    else
        for (const auto& w : db.winches) codes << w.WinchID.str();
    return codes;
}
}  // namespace

void updatecorvantoollist() {
    const platform::RoutineScope routineScope("ToolWinchData_updatecorvantoollist");
    if (!toolDatabaseUsable(factoryDatabasePath())) return;
    const std::optional<QStringList> codes = userCodes(true);
    if (!codes) return;
    ToolDatabase factory = readToolDatabase(factoryDatabasePath());
    for (ToolRecord& tool : factory.tools) {
        // All 8 characters of the code, case included. A damaged record is left byte for byte
        // as it is: no user tool is ever made from it.
        if (!toolRecordProblem(tool)) tool.Selected = codes->contains(tool.ToolID.str()) ? -1 : 0;
        DoEvents();
    }
    writeToolDatabase(factoryDatabasePath(), factory);
}

void updatecorvanwinchlist() {
    const platform::RoutineScope routineScope("ToolWinchData_updatecorvanwinchlist");
    if (!toolDatabaseUsable(factoryDatabasePath())) return;
    const std::optional<QStringList> codes = userCodes(false);
    if (!codes) return;
    ToolDatabase factory = readToolDatabase(factoryDatabasePath());
    for (WinchRecord& winch : factory.winches) {
        winch.Selected = codes->contains(winch.WinchID.str()) ? -1 : 0;
        DoEvents();
    }
    writeToolDatabase(factoryDatabasePath(), factory);
}

// ---- user-database maintenance

void checkserialnumber(const QString& serial, bool& ok) {
    const platform::RoutineScope routineScope("ToolWinchData_checkserialnumber");
    ok = true;
    if (!toolDatabaseUsable(userDatabasePath())) return;
    // Compared as the add would store it, so two serial numbers that would be stored alike are
    // never both accepted (removal works by serial number).
    const QString wanted = storedSerial(serial);
    const ToolDatabase db = readToolDatabase(userDatabasePath());
    for (const auto& t : db.tools)
        if (t.SerialNumber.trimmed() == wanted) ok = false;
    for (const auto& w : db.winches)
        if (w.SerialNumber.trimmed() == wanted) ok = false;
}

void addusertool(int index, const QString& serial) {
    const platform::RoutineScope routineScope("ToolWinchData_addusertool");
    if (!toolDatabaseUsable(factoryDatabasePath())) return;
    ToolDatabaseHeader factoryHeader;
    ToolRecord tool;
    {
        platform::BinaryFile file(factoryDatabasePath(), platform::BinaryFile::ReadOnly);
        factoryHeader = readDatabaseHeader(file);
        if (index < 1 || index > factoryHeader.ToolCount)
            platform::raiseFault(platform::errBadRecordNumber);
        tool = readToolRecord(file, index);
    }
    if (!toolRecordTakes(factoryDatabasePath(), tool, "added")) return;
    tool.SerialNumber = storedSerial(serial);
    ToolDatabase user = userDatabaseOrNew(factoryHeader);
    user.tools.push_back(tool);
    writeToolDatabase(userDatabasePath(), user);
}

void adduserwinch(int index, const QString& serial) {
    const platform::RoutineScope routineScope("ToolWinchData_adduserwinch");
    if (!toolDatabaseUsable(factoryDatabasePath())) return;
    ToolDatabaseHeader factoryHeader;
    WinchRecord winch;
    {
        platform::BinaryFile file(factoryDatabasePath(), platform::BinaryFile::ReadOnly);
        factoryHeader = readDatabaseHeader(file);
        if (index < 1 || index > factoryHeader.WinchCount)
            platform::raiseFault(platform::errBadRecordNumber);
        winch = readWinchRecord(file, factoryHeader.ToolCount, index);
    }
    winch.SerialNumber = storedSerial(serial);
    ToolDatabase user = userDatabaseOrNew(factoryHeader);
    user.winches.push_back(winch);
    writeToolDatabase(userDatabasePath(), user);
}

void removeusertool(const QString& serial) {
    const platform::RoutineScope routineScope("ToolWinchData_removeusertool");
    if (!toolDatabaseUsable(userDatabasePath())) return;
    ToolDatabase db = readToolDatabase(userDatabasePath());
    const auto removing = [&](const ToolRecord& t) {
        return t.SerialNumber.trimmed() == serial.trimmed();
    };
    // A damaged record is the only copy of what it holds: the database is kept as it was first.
    for (const ToolRecord& t : db.tools) {
        if (removing(t) && toolRecordProblem(t)) {
            if (!keepUserDatabaseBeforeRemoving(t)) return;
            break;
        }
    }
    const auto removed = std::erase_if(db.tools, removing);
    if (removed == 0) return;  // nothing matched: the file stays as it is
    writeToolDatabase(userDatabasePath(), db);
}

void removeuserwinch(const QString& serial) {
    const platform::RoutineScope routineScope("ToolWinchData_removeuserwinch");
    if (!toolDatabaseUsable(userDatabasePath())) return;
    ToolDatabase db = readToolDatabase(userDatabasePath());
    const auto removed = std::erase_if(db.winches, [&](const WinchRecord& w) {
        return w.SerialNumber.trimmed() == serial.trimmed();
    });
    if (removed == 0) return;
    writeToolDatabase(userDatabasePath(), db);
}

// ---- current tool and winch

namespace {
// Blanks the identity and command fields of CurrentToolRec.
void clearCurrentToolRec() {
    ToolRecord& t = equipmentState().CurrentToolRec;
    t.ToolID = "";
    t.Description = "";
    for (int m = 1; m <= 2; ++m) {
        t.FileIdentifier(m) = "";
        t.ICommand(m) = "";
        for (int band = 1; band <= 2; ++band) t.PowerCommandVek2(m, band) = "";
        for (int band = 1; band <= 4; ++band) t.PowerCommandVek4(m, band) = "";
    }
    t.CaliperArm = 0;
    t.Selected = 0;
}
}  // namespace

void clearcurrenttoolwinch() {
    EquipmentState& eq = equipmentState();
    clearCurrentToolRec();
    eq.ToolRefusal.clear();
    WinchRecord& w = eq.CurrentWinchRec;
    w.WinchID = "";
    w.Description = "";
    w.WinchType = 0;
    w.Spare70 = 0;
    w.CableLength = 0;
    w.DepthFactor = 0.0;
    eq.RefusedDepthFactor.reset();
    eq.RefusedCableLength.reset();
}

bool depthFactorUsable(double factor) {
    const BoxLimits limits = boxLimits(BoxNumber::DepthFactor);
    return std::isfinite(factor) && factor != 0 && factor >= limits.least && factor <= limits.most;
}

bool cableLengthUsable(qint16 length) {
    const BoxLimits limits = boxLimits(BoxNumber::CableLength);
    return length >= limits.least && length <= limits.most;
}

QString winchRefusalText() {
    const EquipmentState& eq = equipmentState();
    if (!eq.RefusedDepthFactor && !eq.RefusedCableLength) return {};
    const QString winch = listPlainText(userWinchEntry(eq.CurrentWinchRec));
    QStringList lines;
    // Each value is told with what the winch options take in its place, so the operator knows
    // what to type there.
    const BoxLimits factor = boxLimits(BoxNumber::DepthFactor);
    const BoxLimits cable = boxLimits(BoxNumber::CableLength);
    if (eq.RefusedDepthFactor)
        lines << "The depth scale factor of the winch " + winch + " is " +
                     CStr(*eq.RefusedDepthFactor) + ", where a winch takes a number from " +
                     CStr(factor.least) + " to " + CStr(factor.most) +
                     " other than 0: no depth is read with it.";
    if (eq.RefusedCableLength)
        lines << "The cable length of the winch " + winch + " is " +
                     CStr(int(*eq.RefusedCableLength)) +
                     " metres, where a winch takes a number from " + CStr(cable.least) + " to " +
                     CStr(cable.most) + ": the tool's power is not chosen by it.";
    lines << "The winch cannot log until this is corrected under \"Update winch parameters\" on "
             "the Options page of the Winch-Tool tab in SETUP.";
    return lines.join("\r\n");
}

namespace {
// A winch whose stored record the winch options would refuse is loaded with 0 in place of each
// refused value, and the operator is told once (message and event log) which value and why.
void holdBackRefusedWinchValues() {
    EquipmentState& eq = equipmentState();
    WinchRecord& w = eq.CurrentWinchRec;
    eq.RefusedDepthFactor.reset();
    eq.RefusedCableLength.reset();
    if (eq.CurrentWinchIndex > 0 && !depthFactorUsable(w.DepthFactor)) {
        eq.RefusedDepthFactor = w.DepthFactor;
        w.DepthFactor = 0.0;
    }
    if (eq.CurrentWinchIndex > 0 && !cableLengthUsable(w.CableLength)) {
        eq.RefusedCableLength = w.CableLength;
        w.CableLength = 0;
    }
    const QString told = winchRefusalText();
    if (told == eq.WinchRefusalTold) return;
    eq.WinchRefusalTold = told;
    if (told.isEmpty()) return;
    const QString winch = listPlainText(userWinchEntry(w));
    if (eq.RefusedDepthFactor)
        logstatus("Winch " + winch + " : depth scale factor " + CStr(*eq.RefusedDepthFactor) +
                      " could not be used - no depth is read with this winch",
                  true, "RED");
    if (eq.RefusedCableLength)
        logstatus("Winch " + winch + " : cable length " + CStr(int(*eq.RefusedCableLength)) +
                      " could not be used",
                  true, "RED");
    MsgBox(told, vbOKOnly | vbCritical, "Error");
}
}  // namespace

void loadcurrentttoolwinch() {
    const platform::RoutineScope routineScope("ToolWinchData_loadcurrentttoolwinch");
    EquipmentState& eq = equipmentState();
    QString toolCode, toolSerial, winchCode, winchSerial;
    splitListText(eq.CurrentTool, toolCode, toolSerial);
    splitListText(eq.CurrentWinch, winchCode, winchSerial);
    eq.CurrentToolIndex = 0;
    eq.CurrentWinchIndex = 0;
    eq.ToolRefusal.clear();
    if (!toolDatabaseUsable(userDatabasePath())) return;

    const ToolDatabase db = readToolDatabase(userDatabasePath());
    platform::setStep(1);
    // The last matching record wins; a damaged one is told and left out.
    std::optional<ToolRecord> damagedMatch;
    for (int i = 1; i <= int(db.tools.size()); ++i) {
        const ToolRecord& t = db.tools[size_t(i - 1)];
        if (t.ToolID.trimmed() == toolCode.trimmed() &&
            t.SerialNumber.trimmed() == toolSerial.trimmed()) {
            if (!toolRecordUsable(userDatabasePath(), t)) {
                damagedMatch = t;
                continue;
            }
            eq.CurrentToolRec = t;
            eq.CurrentToolIndex = qint16(i);
        }
    }
    // The tool chosen cannot be used: no other tool stays in force under its name, and the
    // windows that name the tool in force name the refusal instead.
    if (damagedMatch && eq.CurrentToolIndex == 0) {
        clearCurrentToolRec();
        eq.ToolRefusal = toolRecordRefusal(userDatabasePath(), *damagedMatch, "used");
    }
    for (int j = 1; j <= int(db.winches.size()); ++j) {
        const WinchRecord& w = db.winches[size_t(j - 1)];
        if (w.WinchID.trimmed() == winchCode.trimmed() &&
            w.SerialNumber.trimmed() == winchSerial.trimmed()) {
            eq.CurrentWinchRec = w;
            eq.CurrentWinchIndex = qint16(j);
        }
    }

    holdBackRefusedWinchValues();

    if (eq.CurrentToolIndex > 0) {
        platform::setStep(2);
        eq.CurrentCalibration = buildCalibrationTable(eq.CurrentToolRec);
        platform::setStep(3);
    }
    showwinchoptions();
}

void showwinchoptions() {
    const EquipmentState& eq = equipmentState();
    SetupWinchControls& wc = equipmentState().WinchControls;
    const bool found = eq.CurrentWinchIndex > 0;
    wc.lbscalefactorVisible = found;
    wc.winchscalefactorVisible = found;
    wc.comupdatedepthscalingEnabled = found;
    wc.comupdatewinchEnabled = found;
    if (found) {
        // A refused value shows as stored, for the operator to mend.
        const double factor = eq.RefusedDepthFactor.value_or(eq.CurrentWinchRec.DepthFactor);
        showWinchDepthFactor(CStr(factor));
        wc.lbwinchname = "Current winch : " + eq.CurrentWinchRec.Description.trimmed();
        wc.newcablelength =
            CStr(int(eq.RefusedCableLength.value_or(eq.CurrentWinchRec.CableLength)));
        wc.newscalefactor = CStr(factor);
    } else {
        wc.lbwinchname = "Current winch : -- none selected --";
        wc.newcablelength.clear();
        wc.newscalefactor.clear();
    }
    wc.changed();
}

void getcurrentsensorfactors() {
    const platform::RoutineScope routineScope("ToolWinchData_getcurrentsensorfactors");
    EquipmentState& eq = equipmentState();
    const ToolRecord& tool = eq.CurrentToolRec;
    const int m = eq.ToolModeIndex;
    QString formats = tool.ICommand(m);
    const ToolKind& kind = toolKindOf(tool.ToolID.str());
    if (kind.fixedFormats) formats = kind.fixedFormats;

    if (formats.trimmed() == "pr8") {
        for (int s = 1; s <= tool.SensorCount(m); ++s) {
            eq.SensorFormatType(s) = 5;
            eq.SensorFormatFactor(s) = 1.0f;
        }
    } else {
        for (int s = 1; s <= tool.SensorCount(m); ++s) {
            const QString field = GetDelimitedField(formats, s);
            const QChar c = field.isEmpty() ? QChar() : field[0];
            const QChar upper = c.toUpper();
            if (upper >= QLatin1Char('A') && upper <= QLatin1Char('E')) {
                eq.SensorFormatType(s) = 1;
                eq.SensorFormatFactor(s) = 1.0f;
            } else if (upper >= QLatin1Char('F') && upper <= QLatin1Char('J')) {
                if (const std::optional<float> factor = singleValue(field.mid(1))) {
                    eq.SensorFormatType(s) = 2;
                    eq.SensorFormatFactor(s) = *factor;
                } else {
                    // A damaged list: the sensor gives no value rather than a frequency from a
                    // factor that cannot be kept.
                    eq.SensorFormatType(s) = 4;
                    logstatus("Sensor format " + field.trimmed() + " of tool " +
                                  tool.ToolID.trimmed() +
                                  " is not used: its factor is a number no Single holds",
                              false, "RED");
                }
            } else if (c >= QLatin1Char('P') && c <= QLatin1Char('S')) {
                eq.SensorFormatType(s) = 3;
                eq.SensorFormatFactor(s) = 1.0f;
            } else {
                eq.SensorFormatType(s) = 4;  // no value; the factor stays as it was
            }
            if (field.startsWith(QLatin1String("pr"))) {
                eq.SensorFormatType(s) = 1;
                eq.SensorFormatFactor(s) = 1.0f;
            }
        }
    }
    for (int s : kind.countSensors) {
        eq.SensorFormatType(s) = 1;
        eq.SensorFormatFactor(s) = 1.0f;
    }
}

void updatecurrenttoolscales(const QString& kind, int sensor, float left, float right) {
    const platform::RoutineScope routineScope("ToolWinchData_updatecurrenttoolscales");
    EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    auto applyTo = [&](ToolRecord& tool) {
        if (kind.trimmed() == "UNCAL") {
            tool.CpsMin(m, sensor) = left;
            tool.CpsMax(m, sensor) = right;
        } else if (kind.trimmed() == "CALIB") {
            tool.CalMin(m, sensor) = left;
            tool.CalMax(m, sensor) = right;
        }
    };
    if (runState().DemoMode) {
        applyTo(eq.CurrentToolRec);
        return;
    }
    if (!toolDatabaseUsable(userDatabasePath())) return;
    applyTo(eq.CurrentToolRec);
    if (eq.CurrentToolIndex < 1) return;  // no user tool is current: no record to change
    // Only the two scale ends change in the stored record: the record in memory may carry
    // run-time command substitutions that must not reach the database.
    ToolDatabase db = readToolDatabase(userDatabasePath());
    if (eq.CurrentToolIndex > int(db.tools.size())) return;
    ToolRecord& stored = db.tools[size_t(eq.CurrentToolIndex - 1)];
    // After a remove the number may name another tool: that one keeps its scales.
    if (stored.ToolID.trimmed() != eq.CurrentToolRec.ToolID.trimmed() ||
        stored.SerialNumber.trimmed() != eq.CurrentToolRec.SerialNumber.trimmed())
        return;
    applyTo(stored);
    writeToolDatabase(userDatabasePath(), db);
}

// ---- calibration history lists

namespace {

// The history's tool list, one entry per tool of the user's database; none without that file.
std::optional<QStringList> histUserToolEntries() {
    if (!toolDatabaseUsable(userDatabasePath())) return std::nullopt;
    QStringList entries;
    for (const auto& t : readToolDatabase(userDatabasePath()).tools)
        entries << t.ToolID.trimmed() + "  " + t.Description.trimmed() + "  SN-" +
                       t.SerialNumber.trimmed();
    return entries;
}

}  // namespace

void loadhistusertoollist(platform::ComboBox& combo) {
    const platform::RoutineScope routineScope("ToolWinchData_loadhistusertoollist");
    const std::optional<QStringList> entries = histUserToolEntries();
    if (!entries) return;
    combo.Clear();
    for (const QString& entry : *entries) combo.AddItem(entry);
    if (combo.ListCount() > 0) combo.setListIndex(0);
}

void loadhistusertoollist(QComboBox& combo) {
    const platform::RoutineScope routineScope("ToolWinchData_loadhistusertoollist");
    const std::optional<QStringList> entries = histUserToolEntries();
    if (!entries) return;
    {
        const QSignalBlocker block(&combo);
        combo.clear();
        combo.addItems(*entries);
        combo.setCurrentIndex(-1);
    }
    // Choosing the first tool runs the list's own click handling, as the operator's choice does.
    if (combo.count() > 0) combo.setCurrentIndex(0);
}

namespace {

// The sensors of user tool `number` (from 1), both modes of a dual-mode tool; CalHistToolID and
// CalHistSerial become its own. Nothing when the user tools file is missing.
std::vector<platform::ListRow> histSensorRows(int number) {
    if (!toolDatabaseUsable(userDatabasePath())) return {};
    platform::BinaryFile file(userDatabasePath(), platform::BinaryFile::ReadOnly);
    readDatabaseHeader(file);
    const ToolRecord tool = readToolRecord(file, number);
    EquipmentState& eq = equipmentState();
    eq.CalHistToolID = tool.ToolID.trimmed();
    eq.CalHistSerial = tool.SerialNumber.trimmed();
    std::vector<platform::ListRow> rows;
    if (!toolRecordUsable(userDatabasePath(), tool)) return rows;
    const int modes = tool.DualMode == -1 ? 2 : 1;
    for (int m = 1; m <= modes; ++m) {
        for (int s = 1; s <= tool.SensorCount(m); ++s)
            rows.push_back({tool.SensorName(m, s), tool.SensorUnits(m, s), 0});
    }
    return rows;
}

std::vector<platform::ListRow> histCalibrationRows(const QString& sensor, const QString& units,
                                                   const QString& tool, const QString& serial) {
    // The history shown starts a new file in place of a damaged one, kept beside it, as the
    // damaged file's message says.
    if (calibrationFileProblem() && !ensurecalibrationfile()) return {};
    if (!calibrationFileUsable()) return {};
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    readCalibrationHeader(file);
    const std::vector<CalibrationRecord> records = readCalibrationRecords(file);
    std::vector<platform::ListRow> rows;
    for (int k = 1; k <= int(records.size()); ++k) {
        const CalibrationRecord& r = records[size_t(k - 1)];
        // A damaged calibration of the sensor is told once, not left out of its history unsaid.
        if (r.ToolID.trimmed() == tool && r.SerialNumber.trimmed() == serial &&
            r.Units.trimmed() == units &&
            r.SensorName.trimmed().compare(sensor, Qt::CaseInsensitive) == 0 &&
            calibrationRecordUsable(r, k)) {
            rows.push_back({r.CalDate.trimmed() + ", " + r.CalUser.trimmed(), " ", k});
        }
    }
    return rows;
}

}  // namespace

void loadhistusersensorlist(QComboBox& combo, platform::SBList& list) {
    const platform::RoutineScope routineScope("ToolWinchData_loadhistusersensorlist");
    const int number = combo.currentIndex() + 1;
    if (number < 1) return;
    list.Clear();
    for (const platform::ListRow& row : histSensorRows(number))
        list.AddItem(row.display, row.second);
}

void loadhistusersensorlist(platform::ComboBox& combo, platform::ListRows& list) {
    const platform::RoutineScope routineScope("ToolWinchData_loadhistusersensorlist");
    const int number = combo.ListIndex() + 1;
    if (number < 1) return;
    list.clear();
    for (const platform::ListRow& row : histSensorRows(number)) list.add(row);
}

void showhistsensorcalibrations(const QString& sensor, const QString& units, const QString& tool,
                                const QString& serial, platform::SBList& list) {
    const platform::RoutineScope routineScope("ToolWinchData_showhistsensorcalibrations");
    list.Clear();
    for (const platform::ListRow& row : histCalibrationRows(sensor, units, tool, serial))
        list.AddItem(row.display, row.second, row.key);
}

void showhistsensorcalibrations(const QString& sensor, const QString& units, const QString& tool,
                                const QString& serial, platform::ListRows& list) {
    const platform::RoutineScope routineScope("ToolWinchData_showhistsensorcalibrations");
    list.clear();
    for (const platform::ListRow& row : histCalibrationRows(sensor, units, tool, serial))
        list.add(row);
}

QString calibrationListingPath() {
    return platform::joinPath(platform::dataRoot(), "trvcalib.txt");
}

void listcalibrationfile() {
    QStringList lines;
    if (calibrationFileUsable()) {
        platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
        readCalibrationHeader(file);
        const std::vector<CalibrationRecord> records = readCalibrationRecords(file);
        for (int k = 1; k <= int(records.size()); ++k) {
            const CalibrationRecord& r = records[size_t(k - 1)];
            lines << " " + CStr(k) + " " + "  " + r.ToolID.str() + "  " + r.SerialNumber.str() +
                         "  " + r.Units.str() + "  " + r.SensorName.str();
        }
    }
    QString text;
    for (const auto& l : lines) text += l + "\r\n";
    // Written whole: a disk that refuses it leaves the listing before as it was, and says why.
    const QString refused =
        platform::writeFileWhole(calibrationListingPath(), platform::toFileText(text));
    if (!refused.isEmpty())
        MsgBox("The calibration listing " + QDir::toNativeSeparators(calibrationListingPath()) +
                   " is not written: " + refused + ".",
               vbOKOnly + vbExclamation, "Calibration file");
}
