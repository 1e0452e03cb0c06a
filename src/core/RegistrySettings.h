#pragma once
// The working context kept from one run of the program to the next in the per-user settings
// store (application "Tarvik"): the project location, the current hole's details, the current
// tool and winch with the sampling choices, the box-search options ("Project", "Hole",
// "WinchTool", "Setup"), and the parameters of the ELK post-processing ("ELK tool").
//
// While the program runs these values live in `settings()` and a few shared variables:
// `loadregsettings` copies the store into them once at start-up, `saveregsettings` copies them
// back (at exit, at the setup window's OK, after the toolbar's box-search toggle).
//
// A stored value the program cannot use (not a number, an option the control does not offer, a
// project name or hole id that would lead out of its folder) is replaced by that key's default,
// told once by name with a red line in the event log, so a damaged store never stops the program
// from starting. A save changes only what the program changed (platform/Settings.h); before a save
// that would replace such a value on file, the file is kept beside it ("<name>.replaced-<date>",
// core/KeptFiles.h, never over an earlier copy), with an event-log line, and a file that cannot be
// kept is not saved over. A save the disk refuses is told once a spell of refusals (a red line and
// a "Warning" message naming the file and the cause), and at exit; the settings stay, to be saved
// at the next save.

#include <QString>

#include <functional>

#include "platform/Controls.h"
#include "platform/Hooks.h"

// The current tool and winch ("WinchTool"/"CurrentTool", "CurrentWinch") are the equipment's
// own state: the store hands the two texts it reads to `setCurrentToolWinch` and saves what
// `currentTool` and `currentWinch` give. The equipment's handlers are installed by the shell at
// start-up (`installStoredEquipment`); reading or writing the store with none installed is a
// fault.
struct StoredSettingsHooks {
    Hook<void(const QString& tool, const QString& winch)> setCurrentToolWinch{
        "storedSettingsHooks.setCurrentToolWinch"};
    Hook<QString()> currentTool{"storedSettingsHooks.currentTool"};
    Hook<QString()> currentWinch{"storedSettingsHooks.currentWinch"};
};
StoredSettingsHooks& storedSettingsHooks();

// A save while the program runs, or the one at its exit, after which nothing saves again.
enum class SettingsSave { WhileRunning, AtExit };
// The four sections, into and out of the settings.
void loadregsettings();
void saveregsettings(SettingsSave when = SettingsSave::WhileRunning);
// Writes what the settings changed to the store's file, keeping the file beside first when the
// save replaces a value the program could not take. A save that fails is told: the first of a
// spell of refused saves while the program runs (the next that goes through ends the spell, with
// an event-log line), and one at exit always. False when the file was not written.
bool saveSettingsFile(SettingsSave when = SettingsSave::WhileRunning);
// While a demonstration replays a file, the hole it shows (id, drillers and casing depths,
// sampling, direction, depth units) is not the operator's: `holdHoleSettings` notes the
// operator's values as a save would store them, and every save until `releaseHoleSettings`
// stores those in place of what the setup window shows. A second hold keeps the first.
void holdHoleSettings();
void releaseHoleSettings();
// The box-search codes ("Setup"/"VekComms") of the setup's six search options 0 to 5 (0 for
// another option), and the option of a code (-1 when the code is none of them).
qint16 searchCode(int option);
int searchOption(qint16 code);

// The boxes of the ELK post-processing window whose texts are kept in the "ELK tool" section.
struct ElkSettingsBoxes {
    platform::TextBox freq1, freq2, phaselow, phasehigh, source, gainlow, gainhigh, eta, Kf,
        epsilon, zeta, Boltzman, KelvinTemp, Ionic, echarge, tortuosity, Ks, Km, shearG, kinterface,
        psiinterface, corr, numavg1, numavgcond;
};

// A stored number's text ("Tarvik"/section/key), as stored, or the key's default (with a red line
// in the event log) when the number it holds is beyond a Double's range.
QString storedNumberText(const QString& section, const QString& key, const QString& dflt);

// Copies the "ELK tool" section into the boxes, and the boxes back into it, texts as they are (a
// number beyond a Double's range reads as the key's default).
void loadelksettings(ElkSettingsBoxes& boxes);
void saveelksettings(const ElkSettingsBoxes& boxes);
