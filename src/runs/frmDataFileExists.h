#pragma once
// The run-file choice: shown by a recording run when the hole already has run files of the
// current tool and mode. The operator records a new run, appends to the latest run file, or
// abandons the run; the run reads the choice from `AppendToLatestRun` and `AbortRun` after the
// window has hidden itself. The window stays loaded, so the run's two information labels keep
// their texts until the next run fills them.

#include <QColor>

#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

class QCloseEvent;
class QRadioButton;

class frmDataFileExists : public platform::Form,
                          public platform::DefaultInstance<frmDataFileExists> {
    Q_OBJECT
  public:
    frmDataFileExists();

    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void optnewrun_Click();
    void optappend_Click();
    void comadvanced_Click();
    void Timerflash_Timer();
    void comproceed_Click();
    void comabort_Click();

    // Window height in twips: 3930 normally, 5730 with the advanced append options uncovered.
    int Height() const { return height_; }
    void setHeight(int twips);

    // How an option's text is drawn: its colour and weight (the flashing choice).
    struct OptionLook {
        QColor ForeColor = Qt::black;
        bool FontBold = false;
    };
    OptionLook optnewrunLook;
    OptionLook optappendLook;

    platform::Label Label1{"A data file exists for this tool."};
    platform::Label lblastrundate{"Last run date ...."};
    platform::Label lbdepthrange{"Depth range"};
    platform::Label Label4{"Confirm action below"};
    platform::OptionButton optnewrun{"Record data as a complete NEW logging run"};
    platform::OptionButton optappend{"Append this log data to the LATEST run data file"};
    platform::CommandButton comadvanced{"Show advanced append options  >>"};
    platform::CommandButton comabort{"ABORT"};
    platform::CommandButton comproceed{"PROCEED"};
    platform::Frame Frame1{"Append options"};
    // The append always adds the new scans after the existing ones: these choices are shown but
    // disabled.
    platform::OptionArray Optreplace{{"Do NOT replace any overlapping data",
                                      "Replace overlapped data starting from this depth",
                                      "Replace overlapped data starting at current winch depth"}};
    platform::TextBox Text1;
    platform::Timer Timerflash;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showOptionLooks();
    int height_ = 3930;
    QRadioButton* optnewrunView_ = nullptr;
    QRadioButton* optappendView_ = nullptr;
};
