#pragma once
// The diagnostics window: a service window for talking to the box directly. The operator finds
// the box, sends single commands or a list of them, watches the status bits and the port's CTS
// line, presets the box's depth counter and follows it in a winch test, and streams data scans
// into a scrolling log of raw counts. While it is open every event-log line also goes to its
// status list, and a failed command shows no message box (the list says it).
//
// Closing it, however it is closed, first ends a running scan stream or winch test and puts back
// the status check after commands as it was before the window opened.

#include <QLabel>
#include <QPlainTextEdit>

#include <array>

#include "link/Diagnostics.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/ListRows.h"

namespace platform {
class Odometer;
class SBList;
}  // namespace platform

class frmDiagnostics : public platform::Form, public platform::DefaultInstance<frmDiagnostics> {
    Q_OBJECT
  public:
    frmDiagnostics();
    ~frmDiagnostics() override;

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    void cmdclose_Click();
    void comfindVek_Click();
    void singlecommand_KeyPress(int& KeyAscii);
    void batchcommand_KeyPress(int& KeyAscii);
    void comsend_Click();
    void comclear_Click();
    void comreset_Click();
    void comclearlog_Click();
    void comclearstatus_Click();
    void cominitdepth_Click();
    void comwinchtest_Click();
    void depth_timer_Timer();

    // The acquisition loop a "V" command starts; it runs until stopped, a time-out, a status
    // change or an overflow.
    void Diag_StartDataAcquisition();
    void diag_logdata();
    void Diag_showstatusbits();
    int Diag_CommsStatus();

    // The controls, as models the window's widgets show.
    platform::TabStrip vektab{{"Testing", "Data scans"}};
    platform::CommandButton comfindVek{"Locate Vek"};
    platform::CommandButton comreset{"Stop Data Acquire"};
    platform::CommandButton cmdclose{"CLOSE"};
    platform::CommandButton comclearstatus{"Clear status list"};
    platform::ListRows diagstat;
    platform::Frame frsingle{"Single command "};
    platform::TextBox singlecommand;
    platform::Frame frbatch{"Batch commands"};
    platform::TextBox batchcommand;
    platform::ListRows cmdlist;
    platform::CommandButton comsend{"Send commands"};
    platform::CommandButton comclear{"Clear list"};
    platform::CheckBox optcheckstatus{"Check Vek status after sending each command", 1};
    platform::Label lbstatusbits{"- - - - - - - -"};
    int acqstatus = -1;  // palette colour of the status lamp (-1: not coloured yet)
    int CTSStatus = -1;  // palette colour of the CTS lamp
    platform::CommandButton comclearbits{"Clear"};
    platform::CommandButton comwinchtest{winchTestCaption(WinchTest::Stopped)};
    platform::CommandButton cominitdepth{"Initialise depth"};
    platform::TextBox initdepth{"500.00"};
    platform::Timer depth_timer;
    struct AcquisitionFrame {
        platform::TextBox acqpoints;
        platform::TextBox bytesperscan;
        platform::TextBox toolcurrent;
        platform::TextBox toolvoltage;
        platform::Label lbvoltage{"Voltage"};
    };
    std::array<AcquisitionFrame, 2> fracq;
    std::array<platform::Frame, 2> picopen;
    platform::Frame picperform;
    platform::TextBox veklogdata;
    platform::TextBox loglabel;
    platform::CommandButton comclearlog{"Clear logged data"};

    // The odometer's value (what the operator reads under "DEPTH").
    double odometerValue() const;
    bool acquiring() const { return acquiring_; }
    // The log reached its limit: it takes nothing more until cleared.
    bool DiagLogFull = false;

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Sends one command as the operator typed it; true for "V", which starts a scan stream.
    bool sendOne(const QString& command);
    void startAcquisition();
    void showCommandFrames(bool shown);
    void showAcquisition(const QString& scans, const QString& bytes);
    void scrollLogToEnd();
    // Ends what runs, lets go of the event log and the command check (once).
    void closeDown();

    platform::Odometer* Odometer = nullptr;
    platform::SBList* diagstatView = nullptr;
    QPlainTextEdit* veklogdataView = nullptr;
    QWidget* singlecommandView = nullptr;
    QWidget* batchcommandView = nullptr;
    QLabel* acqstatusLamp = nullptr;
    QLabel* ctsLamp = nullptr;
    WinchTest winchTest_ = WinchTest::Stopped;
    bool acquiring_ = false;
    bool closeAfterAcquisition_ = false;
    bool closed_ = false;
    bool savedCheckStatus_ = true;
};
