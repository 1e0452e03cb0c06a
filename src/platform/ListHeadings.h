#pragma once
// Column headings over a multi-column list: each caption stands where its column's text starts,
// so the values of every row read under their heading whatever the font and the list's place.

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace platform {

class SBList;

class ListHeadings : public QWidget {
  public:
    ListHeadings(SBList& list, QWidget* parent);

    // A caption over `column` of the list, on heading line `line` (0 the top one); `shift`
    // pixels right of where the column's text starts.
    QLabel* add(int column, const QString& caption, int line = 0, int shift = 0);

    // Puts the captions over their columns again (the list moved or its columns changed).
    void place();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Caption {
        QLabel* label;
        int column;
        int line;
        int shift;
    };
    SBList& list_;
    std::vector<Caption> captions_;
    int lines_ = 0;
};

}  // namespace platform
