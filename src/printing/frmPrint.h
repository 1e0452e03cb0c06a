#pragma once
// The print set-up window ("  Print a log"): the grid, logs, position, range and filter of the
// print of one run file, and Print and Close. Every control shows the print window's model and
// every change goes through the model's routines, so the window itself holds nothing.

#include <QString>

#include <map>
#include <vector>

#include "platform/Forms.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QAbstractButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QGridLayout;
struct PrintList;
struct PrintLabel;
namespace platform {
class PictureBox;
class SBList;
}  // namespace platform

class frmPrint : public platform::Form, public platform::DefaultInstance<frmPrint> {
    Q_OBJECT
  public:
    frmPrint();
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void comprint_Click();
    void comexit_Click();
    // The template buttons: the settings saved as a template, or a template loaded into the file
    // and shown.
    void comsavesettings_Click();
    void comloadsettings_Click();
    // Shows the model's state in every control.
    void refresh();
    // The page picture and the sprocket strips take the printable page's shape, in millimetres.
    void scalePagePicture();
    void drawSprockets();

    QTabWidget* TbPrint = nullptr;
    QPushButton* comprint = nullptr;
    QPushButton* comexit = nullptr;
    QPushButton* comsavesettings = nullptr;
    QPushButton* comloadsettings = nullptr;
    QPushButton* comaddlog = nullptr;
    QPushButton* comremovelog = nullptr;
    QPushButton* comupdategrid = nullptr;
    QPushButton* comupdateposns = nullptr;
    QPushButton* comupdaterange = nullptr;
    QPushButton* comupdatefilter = nullptr;
    QCheckBox* chkfinegrid = nullptr;
    QRadioButton* opttrackauto = nullptr;
    QRadioButton* opttrackmanual = nullptr;
    QGroupBox* frdepthtrack = nullptr;
    QLabel* lb1to = nullptr;
    QLabel* lbftinch = nullptr;
    QLabel* lbsecscm = nullptr;
    QWidget* spinpanel = nullptr;
    // The spin buttons beside a box, by the box's name: up and down by one.
    std::map<QString, std::pair<QAbstractButton*, QAbstractButton*>> spins;
    // The pointer images beside the choice lists, by name.
    std::map<QString, QLabel*> pointers;
    // "Printers"
    QGroupBox* frprdefault = nullptr;
    platform::PictureBox* picprop = nullptr;
    QPushButton* comselectprinter = nullptr;
    QLabel* lbprintwhen = nullptr;
    QLabel* lbprintused = nullptr;
    // "Style"
    platform::PictureBox* picstyle[2] = {};
    QLabel* lbstyle[2] = {};
    // "Other"
    QCheckBox* optsmallheader = nullptr;
    QCheckBox* optthinlines = nullptr;
    QCheckBox* optlithology = nullptr;
    QCheckBox* optpagenumbers = nullptr;
    QCheckBox* optprintpage = nullptr;
    QCheckBox* optNOTprintlogs = nullptr;
    QCheckBox* includebullseye = nullptr;
    QPushButton* comupdatelitho = nullptr;
    QPushButton* combullseye = nullptr;
    QGroupBox* frame_deviation = nullptr;
    QGroupBox* frame_sonic = nullptr;
    QLabel* imgcompany = nullptr;
    platform::PictureBox* piclogo = nullptr;
    platform::PictureBox* piccorvan = nullptr;
    // The page and its sprocket strips
    platform::PictureBox* picpage = nullptr;
    platform::PictureBox* picsprocket[2] = {};

    std::map<QString, platform::SBList*> lists;  // by the model's list name
    std::map<QString, QLineEdit*> boxes;         // by the model's box name
    std::map<QString, QLabel*> labels;           // by the model's label name

  private:
    void addPrintersPage();
    void addStylePage();
    void addOtherPage();
    void addTemplateButtons(QHBoxLayout* row);
    QHBoxLayout* pageWithSprockets();
    QCheckBox* addOption(QWidget* parent, const QString& caption, int& model, void (*click)());
    void refreshPages();
    platform::SBList* addList(const QString& name, PrintList& model, void (*click)());
    QLineEdit* addBox(const QString& name, QString& model);
    QLabel* addLabel(const QString& name, PrintLabel& model);
    void addSizeRow(QGridLayout* grid, int row, const QString& caption, const QString& box,
                    QString& model, const QString& unitLabel, PrintLabel& unit);
    // Spin buttons that step the number in `box` between `min` and `max()` (no upper limit
    // without it), then run `change`.
    QWidget* addSpin(const QString& box, QString& model, int min, int (*max)(), void (*change)());
    // The list is as tall as its `rows` longest filling, so the pointer meets each row.
    void addPointer(const QString& name, platform::SBList* list, const int& row, int rows);
    // Short lists are as tall as their rows.
    void fitLists();
    // Wide enough that the list's last column, from `lastStop`, shows `widest` whole.
    static void widenToLastColumn(platform::SBList* list, int lastStop, const QString& widest);
    std::vector<std::pair<platform::SBList*, int>> fittedLists_;
    // Each pointer stands beside its list's chosen row.
    void placePointers();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    struct PointerRow {
        platform::SBList* list;
        const int* row;
        int rows;
    };
    std::map<QString, PointerRow> pointerRows_;
    std::map<QString, QString*> boxModels_;
    std::map<QString, PrintList*> listModels_;
    std::map<QString, PrintLabel*> labelModels_;
    bool refreshing_ = false;
};
