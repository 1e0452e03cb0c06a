#pragma once
// The run-file writer: the eight header records of a new run file, then one scan record per
// recorded scan, appended with one open, write and close each so the file on disk is complete up
// to the last scan at every moment.

#include <QString>

// The setup window's values that a new run file records: texts as the operator typed them (the
// numeric ones are read as the number their text starts with, 0 when none).
struct RunSetupFields {
    QString HoleID;
    QString Company;
    QString Area;
    QString Operator;
    QString Contractor;
    QString Prospect;
    QString HoleCoordinates;
    QString CasingType;
    QString FluidType;
    QString SamplingMethod;  // "DEPTH" or "TIME"
    QString Loggingday;      // the day name shown by the setup window
    QString Loggingdate;     // the date shown by the setup window, "dd-mmm-yyyy"
    QString SamplingStep;    // centimetres for depth sampling, seconds for time sampling
    QString DrillerDepth;
    QString HoleDiameter;
    QString HoleAzimuth;
    QString HoleInclination;
    QString PermanentDatum;
    QString CollarElevation;
    QString CasingDepth;
    QString CasingDiameter;
    QString CasingThickness;
    QString FluidLevel;
};

// The hole's details, the logging day and the sampling as the setup holds them now.
RunSetupFields runSetupFieldsFromHoleAndSampling();

// Fills records 1 to 8 from the setup values, the current tool, winch, mode and calibration, the
// box and the hole's notes, and writes them as a new file `RunFileName`. Returns false, with a
// message and no file written, when the tool mode has more sensors than a run file holds or when
// a file of that name already holds data. With `RunFileName` empty the records are only filled.
// Faults for a mode outside 1 to 2 and for a file that cannot be written.
bool Vek_SetupFileHeader(const RunSetupFields& setup);
// The same with the setup window's values.
bool Vek_SetupFileHeader();

// Append the scan just decoded to `RunFileName` (an ordinary or a sonic scan); nothing when it is
// empty. Each sets `LastScanDepth` and shows the depth and the scans on file. A depth the file
// cannot hold (runFileHoldsDepth) is never written: it faults, and the runs ask first.
void Vek_SaveScan();
void Vek_SaveSonicScan();

// Whether a run file in the depth unit in force holds a scan at `metres` (the box's depth):
// thousandths of the unit from -2147483646 to 2147483646, that is about 2147 km either way.
bool runFileHoldsDepth(float metres);
// The depths a run file in the unit in force holds: "-2,147,483.646 to 2,147,483.646 ft".
QString runFileDepthLimits();

// Bytes of a scan record of a recorded sonic run with n samples per waveform.
int sonicScanLength(int samples);
