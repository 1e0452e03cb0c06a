#pragma once
// The multi-column list control of the setup, file and calibration windows. Each entry carries a
// display line with inline format codes, a second text and a numeric key, given when it is added
// and read back by position. Codes in the display line: "\B" bold and "\b" regular, "\I" italic
// and "\i" upright, "\0" black, "\1" blue, "\2" red (other digits: that palette entry), "\t" the
// next column (columns start every `ColumnPosition` units of 1/8 of an average character), "\\"
// one backslash. The codes of the first column set how the whole line shows, wherever they stand
// in it ("09:00:00 \B\2text" is bold red). Text that is no code (a file's name, a hole, a
// project) goes into a line through `literal`, so that a name "BH\4_GAM_01.trv" shows as it is
// rather than red. A row shows on one line whatever its text holds: a control character (a line
// feed, a tab in a name) as a sign for it, a name's bytes that are no UTF-8 as the Windows
// code page's characters (platform/NameBytes.h). An entry may carry a small picture, shown before
// its text (a line sample, a colour, a tick). Setting the selected position from code raises Click
// as the operator's choice does, unless the list is told that its code selections are quiet (the
// print window's lists).
//
// The entries are kept in plain rows (`ListRows`): the list's own by default, or rows owned
// elsewhere that the list is bound to, so that what the list holds can be read and filled with no
// window made.

#include <QListWidget>
#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "platform/ListRows.h"

namespace platform {

class SBList : public QListWidget {
    Q_OBJECT
  public:
    explicit SBList(QWidget* parent = nullptr);
    ~SBList() override;

    // Shows `rows` from now on (their present entries at once) and puts every change through them.
    void bindRows(ListRows& rows);
    ListRows& rows() { return *rows_; }
    const ListRows& rows() const { return *rows_; }

    void Clear();
    // Appends an entry; returns its position.
    int AddItem(const QString& display, const QString& secondValue = QString(), int key = 0,
                const QImage& picture = QImage());
    void RemoveItem(int index);
    int ListCount() const { return rows_->count(); }

    // The display line without its format codes ("\t" becomes a tab): a name put in through
    // `literal` comes back as it was.
    QString PlainText(int index) const;
    // The display line as given, codes included.
    QString DisplayText(int index) const;
    QString SecondValue(int index) const;
    int ItemData(int index) const;
    // The entry's picture (null when it has none).
    QImage Picture(int index) const;

    // The background of one shown row (invalid: the list's own).
    void setItemBackColor(int index, const QColor& colour);

    // Selected position, -1 when none. Setting it raises Click (also for -1: no selection),
    // unless code selections are quiet.
    int ListIndex() const;
    void setListIndex(int index);
    // Quiet: setting the selected position from code selects without raising Click.
    void setCodeSelectionQuiet(bool quiet) { codeSelectionQuiet_ = quiet; }

    void setColumnPosition(int position);
    int columnPosition() const { return columnPosition_; }
    // Columns that start at given places instead: column i + 1 at stops[i] pixels from where
    // the text starts (columns past the last stop follow it at the regular spacing).
    void setColumnStops(std::vector<int> stops);
    // Stops that move right where a column's widest text would run into the next column (a
    // proportional font wider than the stops were set for); headings follow `columnsChanged`.
    void setStopsHoldText(bool hold);
    // Keeps room for a row picture before the text of every row, so that rows with and without
    // a picture keep their columns in line.
    void setPictureSpace(bool shown);
    // Where a column's text starts: from a row's left edge (for a regular column spacing of
    // `regularWidth`), and in the list's own coordinates (for headings placed above it).
    int columnOffset(int column, int regularWidth) const;
    int columnLeft(int column) const;
    static constexpr int TextLeft = 2;
    // The colour of lines that carry no colour code of their own (black unless set); shown
    // lines take it at once.
    void setForeColour(const QColor& colour);
    // Gives one of the list's colour codes ("\1" ...) another colour in this list alone; shown
    // lines take it at once.
    void setCodeColour(int code, const QColor& colour);

    // The Click handler (the operator's choice, or ListIndex set from code).
    std::function<void()> onClick;
    std::function<void()> onDblClick;

  Q_SIGNALS:
    // The columns start elsewhere now (stops moved to hold a wider text, or back).
    void columnsChanged();

  public:
    // Text for a display line that shows as it is: no code is read in it.
    static QString literal(const QString& text);

    // The display line split into its plain text and the formatting of its first segment.
    struct Rendered {
        QString text;
        // The text as the row shows it: on one line, a tab code's column break its only tab.
        QString shown;
        bool bold = false;
        bool italic = false;
        int colour = -1;  // the line's colour code; -1 when it has none (the list's colour)
    };
    static Rendered render(const QString& display);

  private:
    void listenToRows();
    void showRow(int index);
    // The text width of each stopped column of one row (trailing blanks left out).
    std::vector<int> columnTextWidths(int index) const;
    void widenFor(const std::vector<int>& widths);
    void refitStops();

    ListRows ownRows_;
    ListRows* rows_ = &ownRows_;
    int listenerId_ = 0;
    int columnPosition_ = 0;
    std::vector<int> columnStops_;
    bool stopsHoldText_ = false;
    std::vector<int> widestText_;  // per stopped column, over the rows shown
    std::vector<int> shownStops_;  // where the columns start: the stops, moved for their texts
    bool pictureSpace_ = false;
    QColor foreColour_{0, 0, 0};
    std::map<int, QColor> codeColours_;
    QColor codeColour(int code) const;
    bool settingFromCode_ = false;
    bool codeSelectionQuiet_ = false;
};

}  // namespace platform
