#pragma once
// State of the log display that other subsystems read.

#include <QtGlobal>

struct DisplayState {
    // The depth window of a run, set at each run's set-up: the top limit (-1.0) and the driller's
    // depth of the hole (metres). The scan decoders test the tool's depth against both.
    float TopDepthLimit = -1.0f;
    float DrillerDepthValue = 0.0f;

    // The bullseye plan view: ring size and depth window (metres); with the automatic depth
    // scale the window is DepthSize deep.
    float BullseyeCircleSize = 0.5f;
    float BullseyeStartDepth = 0.0f;
    float BullseyeEndDepth = 20.0f;
    float BullseyeDepthSize = 20.0f;
    bool BullseyeAutoDepth = false;
    // Gains of the sonic display's near and far traces (100 to 2000).
    float SonicNearGain = 100.0f;
    float SonicFarGain = 100.0f;

    // Rows drawn so far in the live sonic display; 0 starts it again at the top.
    qint32 SonicRowCount = 0;
    // Rows the sonic run found room for above its panel: wiggle-trace rows (15 pixels) and colour
    // rows (3 pixels, five times as many).
    qint32 SonicMaxRowsTraces = 0;
    qint32 SonicMaxRowsColour = 0;
    // Rows drawn by either sonic view since the program started: the depth labels follow it.
    qint32 SonicRowTotal = 0;
};

DisplayState& displayState();
