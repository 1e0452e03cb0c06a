#pragma once
// Run-file routines of the common module `Utilities`: a run file's scan count, depth range and
// sampling method, and the copy of a hole's notes in a run file's notes record.

#include <QString>

#include <optional>

// The depth range of a run file's whole scans, with the depths as the file holds them.
struct RunFileDepthRange {
    qint32 scans = 0;        // whole scans
    qint32 firstStored = 0;  // depth of the first whole scan, thousandths of the file's unit
    qint32 lastStored = 0;   // depth of the last whole scan
    QString units;           // the file's depth unit without outer blanks
};

// Reads records 1 and 2 of a run file into the shared records and gives its range; a file without
// whole scans gives 0 scans and depths 0. Nothing, after the run-file check's message, for a file
// the check refuses (no record is read).
std::optional<RunFileDepthRange> runFileDepthRange(const QString& path);

// A depth as a run file holds it (thousandths of its unit) in that unit, as a Single: the nearest
// Single to the depth, as the text of the depth with three decimals reads.
float storedDepthValue(qint32 thousandths);

// The refusal of `act` ("export", "splice", "merge") on a run file whose depth unit (its hole
// header's word) is neither "Metres" nor "Feet", outer blanks aside (a damaged header): its depths
// name no unit to be read in. "Depth units not Metres or Feet: no <act>"; empty for a file in
// either unit. Every reader that takes a file's depths in its unit refuses such a file so.
QString depthUnitsRefusal(const QString& depthUnits, const QString& act);

// Whether a run file's depths are thousandths of a foot: they are for any depth unit but
// "Metres" (a unit that is neither word is refused first, depthUnitsRefusal).
bool depthsInFeet(const QString& depthUnits);

// A depth held in thousandths of a foot as a run file in metres holds the same depth: in
// thousandths of a metre, to the nearest (halves to even). A depth whole to the millimetre that
// was stored in feet comes back as it was.
qint64 metreThousandthsOfFeet(qint64 feetThousandths);

// Reads records 1 and 2 of a run file into the shared records and gives the number of whole scans
// in the file, the depths of the first and of the last whole scan (storedDepthValue, in the
// file's unit) and the file's depth unit without outer blanks. A partial scan at the end is not
// counted; a file without whole scans gives 0 scans and depths 0. A file whose header the run-file
// check refuses gives false after its message, 0 scans and depths 0, and no record is read.
bool checkfiledepthrange(const QString& path, qint32& scans, float& firstDepth, float& lastDepth,
                         QString& units);

// Reads records 1 and 2 of a run file into the shared records and gives its sampling method
// without outer blanks ("TIME" or "DEPTH").
void getfilesamplingmethod(const QString& path, QString& method);

// Copies a hole's notes into the notes record of an existing run file (cut or blank-padded to its
// 4000 characters); records 1 to 7 are read into the shared records on the way. A run file that
// is not there, or a refused hole id, leaves everything alone (no file is made).
void updatefilenotestext(const QString& hole, const QString& runFile);

// Cuts a scan left partly written at the end of a run file (a run ended mid-write), so that every
// scan after it stays aligned, and gives the number of bytes cut (0 when the file ends in a whole
// scan). A file the run-file check refuses is left alone. Faults when the file cannot be
// shortened.
qint64 cutPartialLastScan(const QString& path);

// A run logs at most 15 sensors beside the speed. Shows why ("Data error") and returns false for a
// tool mode of more.
bool checkRunSensorLimit(int sensors);
