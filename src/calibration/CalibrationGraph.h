#pragma once
// The calibration graph of one sensor of the calibration in hand: its points (count rate across,
// real value up), the polynomial fitted to them over the valid count range with the range's box
// and end values, and on request the latest factory calibration and one earlier calibration
// chosen in the history. Drawn whole into a frame and copied onto the picture in one step; it
// publishes where it drew the valid range's markers and its margins (calibState()).

#include <QString>

#include <optional>

namespace platform {
class Canvas;
}

// What the graph reads of the workbench's controls.
struct CalibGraphInputs {
    int points = 0;        // rows of the first points grid, for every sensor of a group
    QString sensorName;    // the sensor drawn
    QString units;         // units of its real values
    QString polymaxcount;  // right end of the counts axis
    QString realminvalue;  // ends of the real-value axis
    QString realmaxvalue;
    int polyorderIndex = 0;  // "Linear" at 0
    QString minvalidcounts;  // the valid count range
    QString maxvalidcounts;
    bool showFactory = false;          // "Also show LATEST factory calibration"
    std::optional<int> historyRecord;  // record number of the history row chosen, if one is
};

// Draws sensor `sensorIndex` (from 1) of the calibration in hand on a picture of width x height
// pixels.
void drawcalibrationgraph(platform::Canvas& picpoly, int width, int height,
                          const CalibGraphInputs& in, int sensorIndex);
