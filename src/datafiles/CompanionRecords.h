#pragma once
// The records of a hole's companion files in the project folder:
//
//   <hole>_holedetails.trv   one HoleDetailsRecord of 512 bytes
//   <hole>_lithology.trv     one LithologyRecord of 100 bytes per formation, at most 50
//
// Fields little-endian and packed; Single IEEE; text fixed-width, single-byte, blank-padded, no
// terminator. The spare bytes after the last field are written as zero. Each record lists its
// fields once, in `fields`, for the record codec (platform/RecordLayout.h).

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

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.Company);
        io(30, r.Area);
        io(60, r.Operator);
        io(90, r.DrillerDepth);
        io(94, r.Contractor);
        io(124, r.Prospect);
        io(154, r.HoleCoordinates);
        io(184, r.HoleDiameter);
        io(188, r.PermanentDatum);
        io(192, r.CollarElevation);
        io(196, r.CasingType);
        io(216, r.CasingDepth);
        io(220, r.CasingDiameter);
        io(224, r.CasingThickness);
        io(228, r.FluidType);
        io(248, r.FluidLevel);
        io(252, r.HoleAzimuth);
        io(256, r.HoleInclination);
        io.spare(260, 252);
    }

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

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.TopDepth);
        io(4, r.BottomDepth);
        io(8, r.FormationName);
        io.spare(38, 62);
    }

    static LithologyRecord fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
    bool operator==(const LithologyRecord&) const = default;
};

// The whole records of a lithology file's bytes, in file order, at most MaxFormations; a partial
// record at the end is not one.
std::vector<LithologyRecord> lithologyRecords(const QByteArray& fileBytes);
