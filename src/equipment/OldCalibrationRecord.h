#pragma once
// The older layout of the calibration file, left by earlier versions of the system and told by a
// header version below 200: the same 128-byte header and 600-byte records as the current layout,
// except that each record keeps its points' count rates as whole numbers (Long x 20 at offset 162)
// where the current layout keeps Singles. The upgrade turns such a file into the current layout.

#include <QByteArray>
#include <QString>

#include <functional>

#include "equipment/CalibrationRecords.h"
#include "platform/OneBased.h"

struct OldCalibrationRecord {
    static constexpr int Size = 600;

    // Every field but the point counts, at the offsets of the current layout (its PointCounts are
    // not used here).
    CalibrationRecord Fields;
    OneBased<qint32, 20> PointCounts;  // counts per second of points 1 to 20, whole numbers

    template <class IO, class R>
    static void fields(IO& io, R& r) {
        CalibrationRecord::fieldsWithCounts(io, r.Fields, r.PointCounts);
    }

    static OldCalibrationRecord fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
    // The record in the current layout: every field unchanged, the counts as Singles of the same
    // value (exact up to 16,777,216).
    CalibrationRecord upgraded() const;
};

// Milliseconds to wait after each of n records so that an upgrade takes about five seconds
// whatever the number of records (0 for none).
int calibrationUpgradePause(int records);

// Rewrites the calibration file at `path` in the current layout with header version "201" (its
// date and spare bytes kept). The records the program counts in the file are converted, a short
// last one as if zero-filled; bytes after them stay as they are. The new file replaces the old
// one only when it is complete, so an interruption leaves the old file whole; the old file's
// bytes are first kept beside it ("Corvan-Calibrations.dat.older-layout-<date>", KeptFiles.h).
// `progress` is told after each record (record i of n) and may wait.
void upgradeCalibrationFile(const QString& path,
                            const std::function<void(int i, int n)>& progress = {});
