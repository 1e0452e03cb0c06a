#pragma once
// A path of whole-pixel points built for Canvas::MoveToEx and PolylineTo, without the points that
// paint nothing of their own. A live curve has tens of points on each row of the picture (a scan
// every centimetre, a row for every 20 cm); along one row a solid pen paints only the span the
// run's points reach, so of each run of points on one row the path keeps the first, the leftmost,
// the rightmost and the last, in an order that paints exactly the pixels the whole run paints:
//
// - a one-pixel pen paints each step from its start up to but not including its end, so the run's
//   span loses its leftmost (rightmost) pixel when the run only ends there; the order of the kept
//   points keeps that;
// - a wider pen paints the round-ended stroke from the leftmost to the rightmost point.
//
// The steps between rows are those of the whole path. Dashed pens count their pattern along
// every step: they, and a surface that records its calls, take every point (`merge` false).

#include <QPoint>

#include <vector>

namespace platform {

class RowRunPath {
  public:
    // The points after the first go into `rest`, which is cleared.
    RowRunPath(std::vector<QPoint>& rest, bool merge) : rest_(rest), merge_(merge) {
        rest_.clear();
    }

    void add(int x, int y) {
        if (y == y_ && merge_ && started_) {
            alongRow(x);
            return;
        }
        addPoint(x, y);
    }

    // Ends the path: the last run's points go in.
    void finish() {
        if (started_ && merge_) finishRun();
    }

    bool empty() const { return !started_; }
    // The first point (MoveToEx); the rest is what PolylineTo takes.
    QPoint start() const { return start_; }

  private:
    void alongRow(int x) {
        repeated_ = true;
        if (x > last_) {
            cover(last_, x - 1);
            if (x > high_) high_ = x;
        } else if (x < last_) {
            cover(x + 1, last_);
            if (x < low_) low_ = x;
        }
        last_ = x;
    }
    [[gnu::noinline]] void addPoint(int x, int y) {
        if (!started_) {
            started_ = true;
            start_ = QPoint(x, y);
            begin(x, y);
            return;
        }
        if (merge_) finishRun();
        rest_.emplace_back(x, y);
        begin(x, y);
    }
    void begin(int x, int y) {
        y_ = y;
        first_ = last_ = low_ = high_ = x;
        coverFrom_ = 1;
        coverTo_ = 0;
        repeated_ = false;
    }
    // The run paints [from, to] (a one-pixel pen) on its row so far.
    void cover(int from, int to) {
        if (coverFrom_ > coverTo_) {
            coverFrom_ = from;
            coverTo_ = to;
        } else {
            if (from < coverFrom_) coverFrom_ = from;
            if (to > coverTo_) coverTo_ = to;
        }
    }
    void put(int x) {
        const QPoint p(x, y_);
        const QPoint& before = rest_.empty() ? start_ : rest_.back();
        if (p != before) rest_.push_back(p);
    }
    // The points of the run after its first: the span it paints is reached from the first point
    // and left at the last, each end painted exactly as the run paints it.
    void finishRun() {
        if (coverFrom_ > coverTo_) {
            // Every point on the first: a wide pen paints its dot, which a path of that one
            // point alone would not.
            if (repeated_) rest_.push_back(QPoint(first_, y_));
            return;
        }
        const int low = low_, high = high_, end = last_;
        const bool lowPainted = coverFrom_ == low, highPainted = coverTo_ == high;
        if (end == high && !highPainted) {
            put(low);
            put(high);
        } else if (end == high) {
            put(high);
            put(low);
            put(high);
        } else if (end == low && !lowPainted) {
            put(high);
            put(low);
        } else if (end == low) {
            put(low);
            put(high);
            put(low);
        } else {
            // The last point lies between the ends, each of which the run leaves, so each is
            // painted; a first point on one end paints that end when the path leaves it.
            if (first_ == high) {
                put(low);
            } else if (first_ == low) {
                put(high);
            } else {
                put(low);
                put(high);
            }
            put(end);
        }
    }

    std::vector<QPoint>& rest_;
    bool merge_;
    bool started_ = false;
    QPoint start_;
    int y_ = 0;
    int first_ = 0, last_ = 0;         // the run's first and latest points' x
    int low_ = 0, high_ = 0;           // the leftmost and rightmost x of its points
    int coverFrom_ = 1, coverTo_ = 0;  // what it paints with a one-pixel pen (none while from > to)
    bool repeated_ = false;            // more than one point in the run
};

}  // namespace platform
