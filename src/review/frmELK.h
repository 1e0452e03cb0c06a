#pragma once
// The window of ELK processing: the formation, fluid and instrument parameters (kept in the
// settings store from one start to the next) and "Process", which completes the run file's
// results. Opened after an ELK run and from the file manager.

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

#include "platform/Forms.h"
#include "review/PostProcessing.h"

namespace platform {
class PictureBox;
}

class frmELK : public platform::Form, public platform::DefaultInstance<frmELK> {
    Q_OBJECT
  public:
    frmELK();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void comprocess_Click();
    void cmdclose_Click();

    // The parameter box of this name ("freq1", "numavgcond", ...).
    QLineEdit& box(const QString& name) const;
    // The parameters as the boxes hold them.
    ElkParameters parameters() const;

    // The run file to process, set by the opener.
    QString ELKFileName;

    QTabWidget* TbParameters;
    std::vector<QLineEdit*> boxes;  // in the order of the settings keys
    platform::PictureBox* picmessage;
    QPushButton* comprocess;
    QPushButton* cmdclose;
};

// The 24 boxes from section "ELK tool" of the settings store, each with its default when missing.
void loadelksettings(frmELK& form);
// The 24 box texts to the same keys.
void saveelksettings(const frmELK& form);
