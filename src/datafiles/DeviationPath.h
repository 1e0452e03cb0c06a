#pragma once
// The hole's path as a run of the deviation tool leaves it in the loaded-log store: log 12 holds
// each scan's offset east of the collar and log 13 its offset north (metres, current values), log
// 1 its depth (as read). The bullseye of a reviewed file and its printout draw the path from here.

#include <QString>
#include <QStringView>

#include <functional>

constexpr int DeviationEastLog = 12;
constexpr int DeviationNorthLog = 13;

// Whether the store holds the path of a deviation run: the scans of a run file ("Tarvik") that a
// tool recorded for which `isDeviationTool` holds, with the two offset logs among its channels.
// Any other file (a LAS or Ruvo file, a run of another tool) holds no path, whatever its logs 12
// and 13 are.
bool holdsDeviationPath(const std::function<bool(QStringView toolCode)>& isDeviationTool);

// Scan i's offsets east and north. False when either is the file's null value: the scan has no
// place on the path.
bool deviationPoint(int scan, float& east, float& north);
