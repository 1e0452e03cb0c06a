#pragma once
// What the file manager's Plot leaves for the review: the loaded file in the loaded-log store,
// its channel table, the first logs in the review display table with their colours and scales,
// the depth and lithology columns and the track widths, and the lists the setup window offers.
// Export's preparation (channel tables and the depth and time range) is here too.

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/OneBased.h"

// The setup window's review lists as Plot leaves them: the logs offered, the logs shown, and per
// shown slot k (1 to 8) its scale texts and its swatch's palette colour.
struct ReviewLists {
    QStringList logavailable_list;
    QStringList logdisplay_list;
    OneBased<QString, 8> logdisp_LHSvalue{};
    OneBased<QString, 8> logdisp_RHSvalue{};
    OneBased<int, 8> logdisp_colour{};
};

struct PlotOutcome {
    bool loaded = false;
    QString captionSuffix;  // for the main window's caption
    ReviewLists lists;
};

// Loads a run file for review (the reader in mode 1) and fills the store's channel table, the
// review display table and the track layout. pictureWidth is the log picture's drawing width in
// pixels; textWidth measures a text in the log picture's font (Arial, 8 points); showLithology
// is the setup window's "Show lithology if available". With no log to show no track is laid out.
// A sonic run file, whose waveforms the review does not draw, is refused with a message.
PlotOutcome plotRunFile(const QString& path, int pictureWidth,
                        const std::function<int(const QString&)>& textWidth, bool showLithology);

// The review of the run file a run has just written, as the after-run choice lays it out: the
// same as Plot but every log up to the tool current is offered (the voltage and magnetic marker,
// the file's last two, are not), the first four offered channels are candidates for the tracks
// (a "Speed" log takes none), and the bullseye view is left as it was.
PlotOutcome reviewRunJustLogged(const QString& path, int pictureWidth,
                                const std::function<int(const QString&)>& textWidth,
                                bool showLithology);

// Loads a LAS file for review (the LAS reader with its data) and fills the channel table with its
// curves other than the depth, the first four in the display slots, and the track layout.
PlotOutcome plotLasFile(const QString& path, int pictureWidth,
                        const std::function<int(const QString&)>& textWidth);

// Loads a Ruvo file for review (the Ruvo reader with its data, gains and offsets applied) and
// fills the channel table with its logs other than the depth, the first four in the display
// slots (the speed takes none), and the track layout.
PlotOutcome plotRuvoFile(const QString& path, int pictureWidth,
                         const std::function<int(const QString&)>& textWidth);

// Export's preparation: loads the run file, copies its logs into the channel table as Plot does
// (the depth log gives the print depth range) and sets the export file, the print time range
// (0 to the time steps of the 2nd to last scan, in seconds). False when the reader refused it.
bool prepareExport(const QString& path);

// The caption suffix of a reviewed file: "...", the project, a separator and the file's name.
QString reviewCaption(const QString& fileName);
