#pragma once
// The LAS export window: the run file the file manager has just loaded goes out as a LAS 2.0 file
// beside it, with the logs ticked in the list, each with its running-mean filter, over the depth
// range typed, at every 1st to 20th sampling step and with 2 to 5 decimals. A help panel shows for
// 15 seconds when the window opens. Files without scans and time-sampled files are refused in the
// panel; entries that cannot be exported and failed writes are said in the status line.

#include <QStringList>

#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "printing/LasExport.h"

class QLabel;

namespace platform {
class PictureBox;
class SBList;
}  // namespace platform

class frmLASexport : public platform::Form, public platform::DefaultInstance<frmLASexport> {
    Q_OBJECT
  public:
    frmLASexport();

    void Form_Load() override;
    void Start_message();
    void listlogs_Click(int row, int x, int button);
    void comselectall_Click();
    void comdeselectall_Click();
    void comexport_Click();
    void comhelp_Click();
    void cmdclose_Click();
    void picmessage_Click();
    void lastimer_Timer();

    // Seconds left before the help panel closes.
    int HelpCountdown = 0;

    platform::SBList* listlogs = nullptr;
    platform::PictureBox* lbexport = nullptr;
    platform::PictureBox* picmessage = nullptr;
    // The tick of a chosen row, shown in the help panel's first line.
    QLabel* imgyes = nullptr;
    platform::Label Label12{"Logs available      "};
    platform::Label Label1{"Filter"};
    platform::Label Label2{"Output tool depths from"};
    platform::Label Label3{"to"};
    platform::Label Label4{"Output every"};
    platform::Label Label5{"data point."};
    platform::Label Label6{"No. of decimal places for log data"};
    platform::Label lbdepthunits;
    platform::Label lbinterval{"Data was recorded by DEPTH at interval of 10 cms"};
    platform::Label lbscan;
    platform::Label compic{"Closing in 15 secs"};
    platform::TextBox startdepth;
    platform::TextBox enddepth;
    platform::ComboBox datastep{platform::ComboBox::DropdownList,
                                {"single", "2nd", "5th", "10th", "20th"}};
    platform::ComboBox numdecplaces{platform::ComboBox::DropdownList, {"2", "3", "4", "5"}};
    platform::CommandButton comselectall{"Select ALL logs"};
    platform::CommandButton comdeselectall{"De-Select all logs"};
    platform::CommandButton comexport{"Export"};
    platform::CommandButton cmdclose{"Close"};
    platform::CommandButton comhelp{"Show HELP again"};
    platform::Timer lastimer;

    // What the status line and the panel show now, a line each with its place ("3,1:File
    // exported OK").
    QStringList lbexportText;
    QStringList picmessageText;

    // `before` and the path, as much of the path's front left out ("...") as the status line
    // needs to show it on one line.
    QString fittedPath(const QString& before, const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showPanelLines(const QString& first, const QString& second);
    void printInPanel(int x, int y, const QString& text);
    void hideStatus();
    void enableExport();
    void refreshList();
    bool exporting_ = false;
};
