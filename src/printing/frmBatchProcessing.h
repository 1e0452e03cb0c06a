#pragma once
// The batch LAS export wizard: the run files of one tool of the current project exported to LAS
// in one pass, over four pages - the tool, its files, the logs with the step and decimals, and
// the export with each file's status and size. The rules live in printing/BatchExport; this is
// their view.

#include <QStringList>

#include "platform/Controls.h"
#include "platform/Forms.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace platform {
class PictureBox;
class SBList;
}  // namespace platform

class frmBatchProcessing : public platform::Form,
                           public platform::DefaultInstance<frmBatchProcessing> {
    Q_OBJECT
  public:
    frmBatchProcessing();
    ~frmBatchProcessing() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void toollist_Click();
    void listlogs_Click();
    void comnext_Click();
    void comback_Click();
    void comexport_Click();
    void cmdclose_Click();

    platform::SBList* toollist = nullptr;
    platform::SBList* filesIN = nullptr;
    platform::SBList* filesPROC = nullptr;
    platform::SBList* listlogs = nullptr;
    platform::SBList* proclist = nullptr;
    platform::PictureBox* lbexport = nullptr;
    QStackedWidget* pages = nullptr;
    // Under the tool list, only when there are any: the run files left out and why.
    QScrollArea* leftOutBox = nullptr;
    QLabel* lbleftout = nullptr;
    QLabel* lbreject = nullptr;
    QLabel* lbstandby = nullptr;
    platform::Label lbavail{"Available files"};
    platform::Label lbtool;
    platform::ComboBox datastep{platform::ComboBox::DropdownList,
                                {"single", "2nd", "5th", "10th", "20th"}};
    platform::ComboBox numdecplaces{platform::ComboBox::DropdownList, {"2", "3", "4", "5"}};
    platform::CommandButton comadd{"Add >>"};
    platform::CommandButton comaddall{"Add all files >>"};
    platform::CommandButton comremove{"<< Remove"};
    platform::CommandButton comremoveall{"<< Remove all files"};
    platform::CommandButton comexport{"Export all files"};
    platform::CommandButton comback{"<  Back"};
    platform::CommandButton comnext{"Next  >"};
    platform::CommandButton cmdclose{"Close"};

    // What the status line shows now, a line each with its place.
    QStringList lbexportText;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Shows the rules' state: the page, its captions and which buttons are on.
    void showState();
    void moveFiles(void (*move)());
    bool exporting_ = false;
    int proclistListener_ = 0;
};
