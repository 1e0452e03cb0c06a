#pragma once
// The module `ToolWinchData`: the tools-and-winches databases as the program uses them.
//
// - Versions: `getdatabasecriticalversion` reads the two databases' versions at start-up.
// - Lists: the setup window's factory and user lists of tools and winches and its two choosers
//   (`ToolID`, `WinchID`), the factory `Selected` marks, and adding and removing user equipment.
//   The routines take the window's controls as arguments.
// - The current tool and winch: `loadcurrentttoolwinch` resolves `CurrentTool` and
//   `CurrentWinch` (list texts) into their user-database records and the tool's calibration
//   table; `getcurrentsensorfactors` parses the current mode's sensor format list.
// - Calibration history lists of the workbench and the text listing of the calibration file.
//
// Shared state lives in EquipmentState. File faults end the program through the error exit.

#include <QString>

class QComboBox;
struct ToolRecord;
struct WinchRecord;

namespace platform {
class ComboBox;
class ListRows;
class SBList;
}  // namespace platform

// ---- database versions

// Reads the factory and user database headers into FactoryDBVersion, FactoryDBDate,
// CriticalDBVersion and UserDBVersion (1000.0 when there is no user file). A missing factory file
// is reported in a message box and changes none of the four.
void getdatabasecriticalversion();
// Whether the user database is outdated: its version is not above the factory file's critical
// version. Only a factory header actually read and a user file that exists can make it outdated,
// so a missing factory file never invites the operator to delete his own database.
bool userdatabaseoutdated();

// ---- lists and user-database maintenance

// Fills `list` with the factory tools (record number as each entry's data) and returns the
// factory database heading. `combo` is not used. Nothing happens without a factory file.
void loadcorvantoollist(platform::SBList& list, platform::ComboBox& combo, QString& heading);
// Fills `list` with the factory winches. `combo` is not used.
void loadcorvanwinchlist(platform::SBList& list, platform::ComboBox& combo);
// Clears the current tool and winch, then fills `list` with the user's tools and `combo` with
// their plain texts; with exactly one tool, selects it (raising the chooser's Click, as the
// operator's choice would) and makes it `CurrentTool`.
void loadusertoollist(platform::SBList& list, platform::ComboBox& combo);
// The same for the user's winches and `CurrentWinch`; with exactly one winch its depth factor
// goes into the setup window's `winchscalefactor`.
void loaduserwinchlist(platform::SBList& list, platform::ComboBox& combo);
// Marks each factory tool (winch) `Selected` exactly while the user database holds one of its
// code, and writes each factory record back in place. A user database that is there but damaged
// leaves the marks and the factory file as they are.
void updatecorvantoollist();
void updatecorvanwinchlist();
// `ok` is true when no user tool or winch has that serial number (compared trimmed, as it would
// be stored), and always when there is no user database.
void checkserialnumber(const QString& serial, bool& ok);
// Appends a copy of factory tool (winch) record `index` with the trimmed serial number to the
// user database, creating it from the factory header on the first add.
void addusertool(int index, const QString& serial);
void adduserwinch(int index, const QString& serial);
// Removes the user tools (winches) with that serial number; with none, the file is untouched.
void removeusertool(const QString& serial);
void removeuserwinch(const QString& serial);

// The list entries, with the list control's format codes, and the plain text of an entry (its
// display text without the codes "\B", "\I", "\t", "\0", "\1"), which the choosers hold.
QString factoryToolEntry(const ToolRecord& tool);
QString factoryWinchEntry(const WinchRecord& winch);
QString userToolEntry(const ToolRecord& tool);
QString userWinchEntry(const WinchRecord& winch);
QString listPlainText(const QString& display);

// ---- current tool and winch

// Blanks the identity and command fields of CurrentToolRec and CurrentWinchRec, and forgets a
// refusal of the tool chosen (ToolRefusal).
void clearcurrenttoolwinch();
// Resolves CurrentTool and CurrentWinch into CurrentToolRec/CurrentToolIndex and
// CurrentWinchRec/CurrentWinchIndex, builds the tool's CurrentCalibration, and updates the setup
// window's winch controls (EquipmentState::WinchControls). A tool whose record is damaged is told
// and not in force: ToolRefusal says why.
void loadcurrentttoolwinch();
// The winch options refresh: the setup window's winch controls (EquipmentState::WinchControls)
// show CurrentWinchRec when CurrentWinchIndex names one (a refused value as it is stored, for
// mending), and "-- none selected --" otherwise.
void showwinchoptions();
// Whether the winch options would take a stored depth factor or cable length: a factor is a
// number within their limits and not 0, a length within the Integer they take.
bool depthFactorUsable(double factor);
bool cableLengthUsable(qint16 length);
// What the operator is told of the current winch's refused values: why each is not used and
// where to mend it; empty when the winch has none refused.
QString winchRefusalText();
// SensorFormatType and SensorFormatFactor for ToolModeIndex from the mode's format list.
void getcurrentsensorfactors();
// Stores new display-scale ends of a sensor of the current mode ("UNCAL": CpsMin/CpsMax,
// "CALIB": CalMin/CalMax) in CurrentToolRec and, outside a demo replay, in the user database.
void updatecurrenttoolscales(const QString& kind, int sensor, float left, float right);

// ---- calibration history lists and listing

// Fills `combo` with the user's tools (code, description, serial) and selects the first.
void loadhistusertoollist(QComboBox& combo);
void loadhistusertoollist(platform::ComboBox& combo);
// For the tool chosen in `combo`: CalHistToolID, CalHistSerial, and one row per sensor in `list`.
void loadhistusersensorlist(QComboBox& combo, platform::SBList& list);
void loadhistusersensorlist(platform::ComboBox& combo, platform::ListRows& list);
// One row per stored calibration of that tool serial, sensor (any case) and units; a damaged one
// is told once and not listed.
void showhistsensorcalibrations(const QString& sensor, const QString& units, const QString& tool,
                                const QString& serial, platform::SBList& list);
void showhistsensorcalibrations(const QString& sensor, const QString& units, const QString& tool,
                                const QString& serial, platform::ListRows& list);
// Writes a plain-text listing of every calibration record to "trvcalib.txt" at the root of the
// program's drive.
void listcalibrationfile();
// Where that listing goes.
QString calibrationListingPath();
