#pragma once
// The records of a hole's companion files in the project folder:
//
//   <hole>_holedetails.trv   one HoleDetailsRecord of 512 bytes
//   <hole>_lithology.trv     one LithologyRecord of 100 bytes per formation, at most 50
//
// Fields little-endian and packed; Single IEEE; text fixed-width, single-byte, blank-padded, no
// terminator. The spare bytes after the last field are written as zero.

#include <QByteArray>
#include <QString>

#include <vector>

#include "platform/FixedText.h"

struct HoleDetailsRecord {
    static constexpr int Size = 512;

    FixedText<30> Company;
    FixedText<30> Area;
    FixedText<30> Operator;
    float DrillerDepth = 0;
    FixedText<30> Contractor;
    FixedText<30> Prospect;
    FixedText<30> HoleCoordinates;
    float HoleDiameter = 0;
    float PermanentDatum = 0;
    float CollarElevation = 0;
    FixedText<20> CasingType;
    float CasingDepth = 0;
    float CasingDiameter = 0;
    float CasingThickness = 0;
    FixedText<20> FluidType;
    float FluidLevel = 0;
    float HoleAzimuth = 0;
    float HoleInclination = 0;

    // A short record (a cut file) reads as if zero-filled.
    static HoleDetailsRecord fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
    bool operator==(const HoleDetailsRecord&) const = default;
};

struct LithologyRecord {
    static constexpr int Size = 100;
    // The lithology loader's table holds this many formations; the file never holds more.
    static constexpr int MaxFormations = 50;

    float TopDepth = 0;
    float BottomDepth = 0;
    FixedText<30> FormationName;

    static LithologyRecord fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
    bool operator==(const LithologyRecord&) const = default;
};

// The whole records of a lithology file's bytes, in file order, at most MaxFormations; a partial
// record at the end is not one.
std::vector<LithologyRecord> lithologyRecords(const QByteArray& fileBytes);
