#pragma once
// The bench acquisitions of the calibration and test workbench, for a tool lying powered on the
// bench: the test run that streams scans while the engineer watches (`Vek_AcquireData_Test`), the
// calibration reading that averages N scans of a sensor group (`Vek_AcquireData_Calibration`, with
// its single-scan request `Vek_AcquireData_SingleScan`) and the threshold sweep of a pulse-counting
// tool (`Vek_AcquireData_Threshhold`). Each is one loop inside the click that started it, one
// yield and a 20 ms wait a pass.
//
// The runs never reach into the workbench: what they show or switch there goes through
// `BenchScreen`, which the workbench installs while it is loaded (tests install a recorder).

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

#include "platform/OneBased.h"
#include "platform/OneBasedBuffer.h"
#include "state/LinkState.h"

class LinkLamps;

// How the test picture shows the scans: a graph of the sensors, a listing of the chosen sensor's
// values, or a listing of every field of each scan.
enum class BenchTestStyle { Graph, Values, FullScan };
// The style's entry in the workbench's display list: "Graph", "Values", "Full scan".
QString benchTestStyleCaption(BenchTestStyle style);
// The style a display-list entry names (outer blanks aside, exact case); none for any other text,
// as for no entry chosen.
std::optional<BenchTestStyle> benchTestStyleOfCaption(const QString& text);

// ---- what the bench runs touch on the workbench

// One printed line of a text listing on the test picture: pieces of text, each at its own x in
// pixels (-1: where the line stands after the piece before).
struct ListingPiece {
    int x = -1;
    QString text;
};
struct ListingLine {
    bool bold = false;
    std::vector<ListingPiece> pieces;
};
// A listing printed from the top of the cleared test picture in one font size.
struct BenchListing {
    int points = 8;
    std::vector<ListingLine> lines;
};

class BenchScreen {
  public:
    virtual ~BenchScreen() = default;

    // The workbench's own lamps and its current and voltage gauges.
    virtual LinkLamps& benchLamps() = 0;
    virtual void showVekCurrent() = 0;
    // The hourglass pointer while the box is being set up or stopped.
    virtual void setBusyPointer(bool busy) = 0;
    virtual void setCloseEnabled(bool on) = 0;
    // The warm-up the workbench's options ask for, in seconds (5 or 30).
    virtual int warmUpSeconds() const = 0;
    // The event-log window, shown modally.
    virtual void frmEventLog() = 0;

    // ---- "Test"
    virtual void setTestStartEnabled(bool on) = 0;
    virtual void setTestStopEnabled(bool on) = 0;
    // The two ends of the calibrated scale (`dataLHSvalue`, `dataRHSvalue`).
    virtual void setScaleBoxesEnabled(bool on) = 0;
    // The display style chosen (none: no entry chosen), and "Zoom display".
    virtual std::optional<BenchTestStyle> testStyle() const = 0;
    virtual bool testZoomed() const = 0;
    // The sensors offered (`sensornames`) and the one shown (from 1; 0 none).
    virtual int testSensorCount() const = 0;
    virtual int testSensorShown() const = 0;
    // The test picture's inner height in pixels.
    virtual int testPlotHeight() const = 0;
    // The test picture cleared, with "STANDBY ... " in bold on it (`standby`) or blank.
    virtual void clearTestPlot(bool standby) = 0;
    virtual void drawtestlogs() = 0;
    virtual void printListing(const BenchListing& listing) = 0;

    // ---- a calibration reading's status panel (`picstatus`) and its boxes
    // A line printed under the last one on the panel; the panel cleared.
    virtual void printStatusLine(const QString& text) = 0;
    virtual void setWarmUpCaption(const QString& text) = 0;
    // "Last data reading", "Average so far", "Variation % so far".
    virtual void showReadingSoFar(const QString& last, const QString& average,
                                  const QString& variation) = 0;
    virtual void showCalibrationProgress(int done, int total) = 0;

    // ---- "Threshhold setup"
    virtual void setThresholdStartEnabled(bool on) = 0;
    virtual void setThresholdStopEnabled(bool on) = 0;
    // The threshold picture cleared and `text` printed on it in bold.
    virtual void showThresholdText(const QString& text) = 0;
    virtual void drawthreshholdgraph(int steps) = 0;
    virtual void showThresholdProgress(int done, int total) = 0;
};

BenchScreen* benchScreen();
void setBenchScreen(BenchScreen* screen);
// The screen installed; a fault when none is.
BenchScreen& benchScreenInUse();

// ---- the runs

// The whole test run, from power-up to power-down; the loop runs until Stop clears
// `LoggingActive` or the box misbehaves. Start is on, Stop off and the pointer normal after every
// ending.
void Vek_AcquireData_Test();
// Asks the running test to stop (the Stop button).
void stopBenchTest(BenchScreen& screen);

// One calibration reading of `sensorCount` channels `channels(1..)`: the tool set up and warmed
// when `CalibToolWarmedUp` is not set, then `wanted` decoded scans averaged. Gives the readings
// taken (they may be fewer when the box falls silent or misbehaves); `averages` and `variations`
// hold their result per sensor (0 when none was taken).
int Vek_AcquireData_Calibration(int sensorCount, const OneBased<qint16, 10>& channels, int wanted,
                                OneBased<float, 10>& averages, OneBased<float, 10>& variations);
// The single-scan request "U": the reply's bytes in `reply` (sized to the reply), its byte count
// (0 when it did not come whole) and whether more came than announced (`fault` 1).
void Vek_AcquireData_SingleScan(OneBasedBuffer<qint32>& reply, int& bytes, int& fault);

// The threshold sweep: `steps` thresholds `stepWidth` apart from the bottom of the box's range,
// each held `readMs` while the mean raw value of `sensor` is measured.
void Vek_AcquireData_Threshhold(int steps, float stepWidth, int sensor, int readMs);

// ---- their rules, each a plain calculation

// The test run's power command slot: 2 above 500 m of cable, else 1 (0: no box model known).
int benchPowerSlot(VekBoxModel model, int cableLength);
// The rows of the test graph for a picture `height` pixels high (zoomed: half as many).
int testGraphRows(int height, bool zoomed);
// The first row shown when the newest is `index` and `rows` fit.
int firstRowShown(int index, int rows);
// The "Values" listing of sensor `sensor`, rows `first`..`last` of the bench store.
BenchListing valuesListing(bool zoomed, int sensor, int first, int last);
// The "Full scan" listing of rows `first`..`last`, `fields` count fields a row.
BenchListing fullScanListing(int first, int last, int fields);
// A calibration reading's scans: 10, 20, 100, 200 for the options 0 to 3.
int readingsWanted(int option);
// A mean and the mean deviation about it, in per cent of the mean (0 when the mean is not above 0).
void averageAndVariation(const float* readings, int count, float& average, float& variation);
// The sweep's steps and their width for a step size in per cent: "10%" gives 11 of 25.4. A text
// without a positive number takes `fallback`.
void thresholdSteps(const QString& stepText, const QString& fallback, int& steps, float& stepWidth);
// The threshold of step j (from 1): 5 at the bottom, 254 at the top.
int thresholdOfStep(int j, float stepWidth);
// Scans a threshold step waits for, for a read time in ms.
int thresholdScansWanted(int readMs);
