#pragma once
// What the print set-up window shows and the operator sets, apart from any widget: the texts of
// its boxes and labels, the ticks of its check boxes, the rows and selections of its lists. The
// print routines read and write the controls here by their names; the window binds its controls
// to this model, so that everything it does can be run and tested with no window made.

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/ListRows.h"

// A list of the window: its rows and the selected row (-1 for none). Selecting from code raises
// no click: where the click's effect is wanted, the code calls the click handler itself.
struct PrintList {
    platform::ListRows rows;
    int ListIndex = -1;
    int ListCount() const { return rows.count(); }
    // The row's text without its format codes.
    QString PlainText(int index) const;
    QString DisplayText(int index) const { return rows.at(index).display; }
    int ItemData(int index) const { return rows.at(index).key; }
    void Clear() {
        rows.clear();
        ListIndex = -1;
    }
    void AddItem(const QString& display, int key = 0, const QImage& picture = QImage()) {
        rows.add(platform::ListRow{display, QString(), key, picture});
    }
    void RemoveItem(int index);
};

struct PrintLabel {
    QString Caption;
    bool bold = false;
    int colour = 0;  // palette colour
};

struct PrintWindowModel {
    // The unit lists hold their fixed entries, the first chosen.
    PrintWindowModel();

    // Units
    PrintList vertunits;   // "cms", "inches", "seconds"
    PrintList horizunits;  // "cms", "inches"
    // Size and scale, panel size
    QString vertscale, majorvertdivn, minorvertdivn, vertannotation;
    QString majorhorizdivn, minorhorizdivn, widthpanel1, widthpanel2;
    PrintLabel lbvertunit[2];
    PrintLabel lbhorizunit[6];
    PrintLabel lbplotstart, lbplotend;
    bool lbftinchVisible = false, lbsecscmVisible = false;
    // Depth track width
    QString depthtrackwidth;
    bool opttrackauto = true;  // else opttrackmanual
    bool depthtrackwidthEnabled = false;
    bool frdepthtrackVisible = false;
    // Minor division line style
    PrintList gridlistline;
    int chkfinegrid = 0;
    // Depth - Time
    QString startindex, endindex, printstartvalue, printendvalue;
    PrintLabel lbdepth, lbprintlength, lbdepthrange;
    // Logs, Position, Range, Filter
    PrintList listlogavail, listlogreqd, listposition, listrange, listfilter;
    PrintList listwidth, listcolour, listline, listwrap;
    // The row each choice list's pointer image stands beside (-1: where it was placed, the top).
    int pointlinewidth = -1, pointcolour = -1, pointlinestyle = -1, pointlinewrap = -1,
        pointgrid = -1;
    bool comaddlogEnabled = false, comremovelogEnabled = false;
    QString posnstartindex, posnendindex, posnstart, posnend, panelnumber;
    int spinpanelMax = 1;
    QString LHSvalue, RHSvalue, filterlevel;
    // Other
    int optsmallheader = 0, optthinlines = 0, optlithology = 0, optpagenumbers = 0,
        optprintpage = 0;
    int optNOTprintlogs = 0, includebullseye = 0;
    QString lithologywidth;
    QString comment[2];
    QString deviation_circlesize = QStringLiteral("10.0");
    bool frame_deviationVisible = false, frame_sonicVisible = false;
    QString combullseyeCaption = QStringLiteral("Preview");
    QString sonic_timescale, sonic_amplitude;
    // Printers
    PrintList prlist;
    QString frprdefault;
    QStringList picprop;  // the lines of the printer's properties
    QString lbprintwhen, lbprintused;
    // What was told of the printed file's print record while the window is open: the same damage
    // is told once, not again each time the record is read (after a template is loaded or not).
    QString recordDamageTold;
    // Style
    PrintLabel lbstyle[2];
    PrintLabel lbpanel[2];
    bool widthpanel2Visible = false;

    // Draws the page preview (the window sets it); nothing is drawn while it is empty.
    std::function<void()> drawPreview;
    // The page picture (in millimetres of the printable page) cleared, and a text printed on it
    // with its top-left corner at (x, y).
    std::function<void()> clearPage;
    std::function<void(double x, double y, const QString& text)> printOnPage;
    // Draws the page-style sample `index` (0 single panel, 1 two panels), framed when selected.
    std::function<void(int index, bool selected)> drawStyleSample;
    // Draws the bullseye plan view of a deviation run on the page picture.
    std::function<void()> drawBullseye;
};

PrintWindowModel& printWindow();
