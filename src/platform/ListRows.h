#pragma once
// The rows of a list, apart from any widget: each row a display line (with the list's inline
// format codes), a second text, a numeric key and an optional small picture shown before the text.
// A list control bound to the rows shows them and follows every change, so the program can fill and
// read a list whose window was never made.

#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace platform {

struct ListRow {
    QString display;
    QString second;
    int key = 0;
    QImage picture = QImage();
};

// The 16 x 16 picture of a row that can be ticked: an empty box, or the box with a tick.
QImage tickPicture(bool ticked);

class ListRows {
  public:
    enum class Change { Added, Removed, Cleared };
    // index: the row added or removed; -1 for Cleared.
    using Listener = std::function<void(Change, int index)>;

    // Appends a row; returns its position.
    int add(ListRow row);
    // Removes the row at `index`; a position outside the rows does nothing.
    void remove(int index);
    void clear();

    int count() const { return int(rows_.size()); }
    // The row at `index`; a position outside the rows gives an empty row.
    const ListRow& at(int index) const;
    const std::vector<ListRow>& rows() const { return rows_; }

    // A view hears every change from now on, until it stops listening with the id returned.
    int listen(Listener listener);
    void stopListening(int id);

  private:
    void tell(Change change, int index);

    std::vector<ListRow> rows_;
    std::map<int, Listener> listeners_;
};

}  // namespace platform
