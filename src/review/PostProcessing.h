#pragma once
// Completing a run of the ELK and EAL tools after it is recorded. The ELK tool records four raw
// components at two source frequencies; its processing turns them, scan by scan, into two
// quadrature components, the logarithm of a permeability, a porosity and a resistivity, written
// over the scan's channels 6 to 10. The EAL tool records four input traces; its output (channel 8)
// is their sum. Both work on the bytes of a whole run file in memory and are written through
// RunFileChange, so a stop mid-way never leaves a half-processed file.

#include <QByteArray>
#include <QString>

#include <vector>

#include "review/RunFileChange.h"

// The formation, fluid and instrument parameters of the ELK maths, as the operator enters them.
struct ElkParameters {
    double f1 = 844;             // sonde low frequency (Hz)
    double f2 = 3000;            // sonde high frequency (Hz)
    double P = 8000000;          // source pressure
    double G1 = 8838;            // gain at low frequency
    double G2 = 9596;            // gain at high frequency
    double theta1 = -20;         // phase for low frequency (degrees)
    double theta2 = 25;          // phase for high frequency (degrees)
    double eta = 0.001;          // pore fluid viscosity
    double Kf = 2.20E+09;        // pore fluid modulus
    double epsilon = 7.611E-10;  // permittivity of pore fluid
    double zeta = 0.06;          // zeta potential
    double kB = 1.38E-23;        // Boltzmann's constant
    double T = 283;              // temperature (Kelvin)
    double n = 2.00E+13;         // ionic concentration
    double e = 1.60E-19;         // charge on electron
    double tortuosity = 3;       // a-infinity
    double Ks = 3.80E+10;        // modulus of solid
    double Km = 1.20E+10;        // modulus of matrix
    double G = 9.00E+09;         // shear modulus
    double k = 1.0000E-14;       // permeability (the box "Input average porosity")
    double psi = 0.3;            // porosity (the box "Input average permeability")
    double c = 1;                // shift applied to the logK curve
    double N = 13;               // points to average for conductivity readings (rounded)
};

// The exponent m of the porosity relation: -18 - 1.85 log10(k), kept within 1.25 to 8.0.
double elkExponent(double k);

// The operator's message when a parameter the maths divide by, take a root or a logarithm of is
// 0 or below (or N, rounded, is below 1), naming the box; empty when the parameters can be used.
QString elkParameterRefusal(const ElkParameters& p);

// The five results of each scan, scaled as the file keeps them, in the order of channels 6 to 10:
// Q1 and Q2 (x 10^12), logK and the porosity (x 10^4), the resistivity (x 10^3).
struct ElkResults {
    std::vector<double> Q1, Q2, logK, porosity, resistivity;
};

// The ELK maths over raw components r1..r4 (the values as read, minus 32768), one per scan.
// The parameters must have passed elkParameterRefusal.
ElkResults elkProcess(const std::vector<double>& r1, const std::vector<double>& r2,
                      const std::vector<double>& r3, const std::vector<double>& r4,
                      const ElkParameters& p);

// The EAL output of one scan: the four inputs as stored, summed.
qint64 ealSum(qint32 in1, qint32 in2, qint32 in3, qint32 in4);

// What a processing did: the scans written, and how many results were written as the file's null
// instead: those that take in an input without data, and those that could not be stored (not a
// number, or beyond a Long).
struct PostProcessCount {
    qint32 scans = 0;
    qint32 withoutData = 0;
    qint32 outOfRange = 0;
};

// The change of a whole run file's bytes; false with `refusal` set when the file is not a run of
// that tool's layout (10 channels for ELK, 8 for EAL) or the parameters cannot be used.
bool elkProcessBytes(QByteArray& bytes, const ElkParameters& p, PostProcessCount& count,
                     QString& refusal);
bool ealProcessBytes(QByteArray& bytes, PostProcessCount& count, QString& refusal);

// Changes a recorded run file's bytes: the file is read whole and checked, the change is made in
// memory and the result written beside the file and renamed over it. A file that cannot be read
// as a run file or is read-only is refused with a message and left as it is.
RunFileChangeResult changeRecordedRunFile(const QString& path, const RunFileBytesChange& change);

// Processes the run file at path in place. A file that cannot be read as a run file, is
// read-only, is not of the tool's layout or cannot be written is refused with a message and
// left as it is.
RunFileChangeResult processElkFile(const QString& path, const ElkParameters& p,
                                   PostProcessCount& count);
RunFileChangeResult processEalFile(const QString& path, PostProcessCount& count);

// " Processed 20 data points", with the results stored as nulls counted when there were any,
// each kind apart: ", 4 results of inputs without data stored as null, 1 result out of range
// stored as null".
QString postProcessedText(const PostProcessCount& count);
