#pragma once
// The caliper log of one run file, opened from the file manager: the hole volume and diameters
// between two depths, and the change of the caliper channel's unit.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <array>

#include "platform/Forms.h"
#include "review/CaliperFunctions.h"

namespace platform {
class PictureBox;
}

class frmCaliperFunctions : public platform::Form,
                            public platform::DefaultInstance<frmCaliperFunctions> {
    Q_OBJECT
  public:
    frmCaliperFunctions();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void cmdclose_Click();
    void ShowCurrentCaliperDetails();
    void comcalc_Click();
    void comchange_Click();

    // The file the file manager chose (its CaliperFileName, read at loading).
    QString CaliperFileName;

    // What the file's header says of its caliper channel, and the caliper log's depth range.
    std::optional<CaliperChannel> caliper;
    // The file's depth unit as the window shows it (its word in small letters) and reads it; none
    // for a word that is neither "Metres" nor "Feet", which gives no volume.
    QString CaliperDepthUnits;
    std::optional<DepthUnits> depthUnits;
    float CaliperStartDepth = 0.0f;
    float CaliperEndDepth = 0.0f;

    QLabel* lbfilename;
    QTabWidget* calTab;
    QLabel* lbdepthrange;
    QLineEdit* startdepth;
    QLineEdit* enddepth;
    QPushButton* comcalc;
    platform::PictureBox* picvol;
    platform::PictureBox* piceng;
    platform::PictureBox* picinfo;
    std::array<QRadioButton*, 3> optunits;
    QPushButton* comchange;
    QPushButton* cmdclose;

  private:
    void showVolumeRefusal(const QString& line);
    void drawIllustration();
};
