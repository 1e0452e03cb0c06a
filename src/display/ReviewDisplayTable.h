#pragma once
// The review display table: which loaded channels the review display draws, in which order, with
// which colour, scale range, calibration style and plot type, and how wide each track is. Shared
// by every subsystem: the file manager and the editor fill it, the setup window's "Log review" tab
// and the per-log settings window change it, the review drawings and the main screen read it.

#include <QString>
#include <QtGlobal>

#include "platform/OneBased.h"

// One track of the review display (one position of the table).
struct ReviewTrack {
    QString DispName;   // name of the loaded channel drawn in the track
    QString DispTitle;  // long name, listed for the track and heading the per-log window
    QString DispUnits;  // units shown: the channel's units, or "CPS" while it shows counts
    QString
        DispLabel;  // the channel's own units, put back into DispUnits on a switch to calibrated
    // Channel j of the loaded-log store: its scans lie in store log j + 1 (log 1 holds the depth).
    qint16 DispChannel = 0;
    // Left and right edge of the track in the log picture's pixels; its drawn width is their
    // difference.
    qint32 DispLeftPixel = 0;
    qint32 DispRightPixel = 0;
    // Colour number 1 to 16, drawn as entry DispColour - 1 of the 16-colour palette.
    qint32 DispColour = 0;
    float DispLeftValue = 0.0f;  // scale values at the track's left and right edge
    float DispRightValue = 0.0f;
    bool DispHasCalibration = false;  // the channel has a calibration
    bool DispCalibrated = false;      // the track shows calibrated values; False means counts
    // The track's scale pairs while it shows counts and while it shows calibrated values.
    float ChanUncalLeftSet = 0.0f;
    float ChanUncalRightSet = 0.0f;
    float ChanCalLeftSet = 0.0f;
    float ChanCalRightSet = 0.0f;
    // Smoothing width carried with the track by every copy and move; the drawing does not use it.
    qint16 DispFilter = 0;
    // 0 truncation at the track's edge, 1 truncation at the plot's edge, 2 wrap at the track's
    // edge, 3 wrap at the plot's edge.
    qint16 DispPlotType = 0;

    bool operator==(const ReviewTrack&) const = default;
};

struct ReviewDisplayTable {
    static constexpr int MaxTracks = 8;

    // Number of occupied positions (0 to 8); the setup window fills at most 6.
    qint16 DisplayLogCount = 0;
    // Position k (1 to 8) at Track(k), position 1 the leftmost track.
    OneBased<ReviewTrack, MaxTracks> Track{};

    // Background of the review picture: 1 white, 2 black, 3 light blue.
    qint16 ReviewBackColour = 1;
    // Width in pixels of the depth (or time) column, set by whichever routine laid the tracks
    // out; the setup window calls the same value `DepthChannel`.
    qint32 DepthTrackWidth = 0;
    // The track (1 to 8) the per-log settings window edits, stored by the main screen when the
    // operator clicks a track.
    qint16 SelectedLog = 0;
};

ReviewDisplayTable& reviewDisplayTable();

// A track showing channel c of the loaded-log store: its name, title, units (also kept as the
// label), channel number, calibration flag and both scale pairs; the caller sets the rest.
ReviewTrack reviewTrackOfChannel(int c);
