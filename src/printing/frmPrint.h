#pragma once
// The print set-up window ("  Print a log"): the grid, logs, position, range and filter of the
// print of one run file, and Print and Close. Every control shows the print window's model and
// every change goes through the model's routines, so the window itself holds nothing.

#include <QString>

#include <map>

#include "platform/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QTabWidget;
struct PrintList;
struct PrintLabel;
namespace platform {
class SBList;
}

class frmPrint : public platform::Form, public platform::DefaultInstance<frmPrint> {
    Q_OBJECT
  public:
    frmPrint();
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void comprint_Click();
    void comexit_Click();
    // Shows the model's state in every control.
    void refresh();

    QTabWidget* TbPrint = nullptr;
    QPushButton* comprint = nullptr;
    QPushButton* comexit = nullptr;
    QPushButton* comaddlog = nullptr;
    QPushButton* comremovelog = nullptr;
    QPushButton* comupdategrid = nullptr;
    QPushButton* comupdateposns = nullptr;
    QPushButton* comupdaterange = nullptr;
    QPushButton* comupdatefilter = nullptr;
    QCheckBox* chkfinegrid = nullptr;
    QRadioButton* opttrackauto = nullptr;
    QRadioButton* opttrackmanual = nullptr;
    std::map<QString, platform::SBList*> lists;   // by the model's list name
    std::map<QString, QLineEdit*> boxes;          // by the model's box name
    std::map<QString, QLabel*> labels;            // by the model's label name

  private:
    platform::SBList* addList(const QString& name, PrintList& model, void (*click)());
    QLineEdit* addBox(const QString& name, QString& model);
    QLabel* addLabel(const QString& name, PrintLabel& model);
    std::map<QString, QString*> boxModels_;
    std::map<QString, PrintList*> listModels_;
    std::map<QString, PrintLabel*> labelModels_;
    bool refreshing_ = false;
};
