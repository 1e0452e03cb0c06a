#pragma once
// The live display table: which channels of the current tool the live display draws, in which
// order, with which names, units and scale ends, how they are smoothed and plotted, and how wide
// each column of the log picture is. The live set-up fills it before every run (and the
// deviation tool's runs switch it between their two channel sets); the live displays, the live
// filter and the main screen's mouse and scale-frame handlers read it, and the scale frame edits
// single entries during a run.
//
// Per-log arrays run 1 to 20, by the log's position on the display. Strings copied from
// fixed-width record fields keep their trailing blanks; readers trim them. The table is all zero
// until the first set-up; entries beyond `AcqLogCount` keep whatever they last held.
//
// The depth window of the run (`TopDepthLimit`, `DrillerDepthValue`), which the scan decoders
// read too, stands beside it in DisplayState.

#include <QString>

#include "core/Settings.h"
#include "platform/OneBased.h"

struct LiveDisplayTable {
    static constexpr int MaxLogs = 20;
    template <class T>
    using PerLog = OneBased<T, MaxLogs>;

    // ---- per log
    PerLog<QString> AcqLogName;    // the sensor name as stored (20 characters, blank-padded)
    PerLog<QString> AcqLogTitle;   // long name of the track header
    PerLog<QString> AcqLogUnits;   // sensor units, "CPS" uncalibrated, "N/A" derived
    PerLog<qint16> AcqLogChannel;  // the scan channel drawn (its ring row is channel + 2)
    PerLog<qint32> AcqLogColour;   // colour number 1 to 16 (palette entry number - 1)
    PerLog<float> AcqLogLeft;      // scale values at the track's left and right edge
    PerLog<float> AcqLogRight;
    PerLog<bool> AcqLogCalibrated;      // the log has a calibration
    PerLog<bool> AcqLogShowCalibrated;  // drawn from the calibrated rings (else the raw ones)
    PerLog<qint16> AcqLogFilter;        // moving-average width in scans: 0, 3, 7 or 15
    // 0 clip at the track's edges, 1 clip at the picture's edges, 2 wrap at the track's edges,
    // 3 wrap at the picture's edges.
    PerLog<qint16> AcqLogPlotType;
    // First and last pixel of the log's track, counted from the start of the log area.
    PerLog<qint16> AcqLogStartOffset;
    PerLog<qint16> AcqLogEndOffset;

    // ---- per column position, as the live display last drew them (the mouse's hit tests):
    // every log plus the depth, marker and lithology columns.
    static constexpr int MaxColumns = MaxLogs + 3;
    OneBased<qint16, MaxColumns> AcqTrackLeft;
    OneBased<qint16, MaxColumns> AcqTrackWidth;

    // ---- scalars
    qint16 AcqLogCount = 0;         // logs drawn; 0 draws nothing
    qint16 AcqDepthTrack = 0;       // column position of the depth (or time) track, from 1
    qint32 AcqDepthTrackWidth = 0;  // pixels
    qint32 AcqLithWidth = 0;        // lithology column: 75 with a lithology table, else 0
    qint16 AcqLithTrack = 0;        // its column position (0: none), set by the live display
    qint32 AcqMarkerWidth = 0;      // magnetic-marker column: 50 or 0
    qint16 AcqMarkerTrack = 0;      // its column position (0: none), set by the live display
    qint16 AcqLineThickness = 0;    // pen width of the curves; above 1 the texts are weight 600
    qint16 AcqBackColour = 0;       // background: 1 white, 2 black, 3 light blue
    qint16 AcqSelectedLog = 0;      // the log picked with the mouse; the scale frame edits it
    ::DepthUnits AcqUnits = ::DepthUnits::Metres;  // the depth track's units
    QString AcqCasingDepthText;                    // the setup window's casing depth, as typed
};

LiveDisplayTable& liveDisplayTable();
