#pragma once
// The per-log settings window "Log characteristics": the range, colour, smoothing, calibration
// style and plot type of the review track the operator clicked (`SelectedLog`). A thin view over
// its controls (LogParamsControls); every change acts on the track at once and redraws. Made
// afresh at every opening: Close unloads it, after which the track's scale pairs are kept in the
// reviewed run file unless the file is read-only.

#include "platform/Forms.h"
#include "setup/LogParams.h"

namespace platform {
class PictureBox;
}

class frmLogParams : public platform::Form,
                     public LogParamsControls,
                     public platform::DefaultInstance<frmLogParams> {
    Q_OBJECT
  public:
    frmLogParams();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void cmdclose_Click();

    // The colour band: fifteen colours, a click picks one for the track.
    platform::PictureBox* logdisp_colourbox = nullptr;

  protected:
    // The window's close control and Esc unload it without keeping anything in the file (only
    // Close does), so the next opening starts afresh.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void buildView();
};
