#pragma once
// The module `PolyCalibration`: the calibration file's history (saving a bench calibration,
// listing and showing stored calibrations, the curves the calibration graph draws) and the
// least-squares polynomial fit that turns count rates into real values.

#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <utility>
#include <vector>

#include "equipment/ModeArrays.h"

class QImage;

namespace platform {
class ListRows;
class SBList;
}  // namespace platform

// ---- calibration history

// What a save takes from the calibration workbench: its sensors' calibration points and fitted
// coefficients (sensor i = 1..10, point p = 1..20, coefficient k = 1..10), and its controls: the
// number of rows of the points grid `caliblist`, the position of the order list `polyorder`
// ("Linear" at 0), the valid-count boxes, the user and place boxes, and the Field option
// `optfieldtype`, which the save sets when the operator says a calibration is not a factory one.
struct CalibrationWorkbench {
    int CalibSensorCount = 0;
    Grid<double, 10, 20> CalibCounts;
    Grid<double, 10, 20> CalibValues;
    Grid<double, 10, 10> CalibCoefficients;
    int caliblistRows = 0;
    int polyorderIndex = 0;
    QString minvalidcounts;
    QString maxvalidcounts;
    QString username;
    QString location;
    bool optfieldtype = false;
};

// One line of a details panel, as `printfiledetail` prints it: bold "B" or "N", size in points,
// colour "GRN", "BLK" ...
struct DetailLine {
    QString text;
    QString bold;
    int size = 8;
    QString colour;
};

// Appends one record per sensor of the workbench's group for the current tool; `sensors` holds
// the group's sensor names (sensors[0] is sensor 1). The newest record of each tool serial and
// sensor is the one in force. Returns false, with nothing written, when the valid counts range
// does not fit the record.
bool savecalibrationhistorydata(const QStringList& sensors, const QString& units,
                                CalibrationWorkbench& bench);
// Fills the rows of the workbench's history list with the stored calibrations of one tool serial
// and sensor (any case); the rows in force carry the tick picture. `caption` tells about the
// file, which is created when missing. A damaged record of them is told once and not listed.
void loadcalibrationhistorydata(QString& caption, const QString& tool, const QString& serial,
                                const QString& sensor, platform::ListRows& calibhistory,
                                const QImage& tick);
// Reads record `record` into SelCalRec and SelCalSensor and returns its details for the window's
// details panel (which the caller empties first); nothing when there is no calibration file.
QList<DetailLine> showcalibsensordata(int record);
// The previous calibration of `sensor` from the save chosen in the history list (PrevCal...).
void getselectedpreviouscalibdata(const QString& sensor, const platform::SBList& calibhistory);
// The same for the record number the chosen history row carries (0: none chosen).
void getselectedpreviouscalibdata(const QString& sensor, int record);
// The latest factory calibration of `sensor` of the current tool serial (FactoryCal...).
void getlatestfactorycalibdata(const QString& sensor);

// The curve type text of a polynomial order 1-7 ("Linear fit" ... "7th order polynomial").
QString curvetypetext(int order);
// Sum over k = 1 .. order + 1 of coefficients(k) * x^(k - 1); x^0 is 1, also for x = 0.
template <class Coefficients>
double evaluatepolynomial(const Coefficients& coefficients, int order, double x) {
    double sum = 0.0;
    double power = 1.0;
    for (int k = 1; k <= order + 1; ++k) {
        sum += coefficients(k) * power;
        power *= x;
    }
    return sum;
}

// ---- polynomial fit

// A square matrix addressed M(i, j) from 1, row i, column j.
struct SquareMatrix {
    explicit SquareMatrix(int n) : size(n), a(size_t(n) * size_t(n), 0.0) {}
    double& operator()(int i, int j) { return a[index(i, j)]; }
    double operator()(int i, int j) const { return a[index(i, j)]; }
    int size;
    std::vector<double> a;

  private:
    size_t index(int i, int j) const {
        platform::checkIndex(i, 1, size);
        platform::checkIndex(j, 1, size);
        return size_t(i - 1) * size_t(size) + size_t(j - 1);
    }
};

// The calibration points: table(1, k) the count rate x of point k, table(2, k) its real value y.
using CalibrationPoints = Grid<double, 2, 20>;

// Fits y = c1 + c2 x + ... + c(n+1) x^n through `points` points, n = terms - 1: the line through
// both points for two points and order 1, least squares otherwise. On success `status` is "OK",
// `ok` -1 and coefficients[0 .. n] hold c1 .. c(n+1); on failure `ok` is 0, `status` says why and
// the coefficients are untouched. Orders 1 to 7 are fitted, from at least n + 1 distinct points.
void getpolycoefficients(int terms, int points, const CalibrationPoints& table,
                         std::span<double> coefficients, QString& status, int& ok);
// Inverts `matrix` in place by Gauss-Jordan elimination with column pivoting. `ok` -1 and
// "Matrix inversion OK!", or 0 and "Matrix Inversion Error" when a pivot is exactly zero.
void invdet(SquareMatrix& matrix, int size, QString& message, int& ok);

inline void swapdouble(double& a, double& b) {
    std::swap(a, b);
}
inline void swapinteger(int& a, int& b) {
    std::swap(a, b);
}
