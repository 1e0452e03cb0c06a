#include "app/IntroScreenReview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include "app/IntroScreen.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "app/MainCaption.h"
#include "app/ScreenHelpers.h"
#include "datafiles/RuvoConvert.h"
#include "datafiles/frmRuvoConvert.h"
#include "platform/GdiObjects.h"
#include "platform/NamedChild.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "printing/BatchExport.h"
#include "printing/PrintEntry.h"
#include "printing/PrintNotes.h"
#include "printing/frmBatchProcessing.h"
#include "printing/frmLASexport.h"
#include "printing/frmPrint.h"
#include "review/FileDetails.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"
#include "review/frmCaliperFunctions.h"
#include "review/frmELK.h"
#include "review/frmEdit.h"
#include "review/frmFile.h"
#include "setup/LogReviewControls.h"
#include "setup/SetupModel.h"

void installFileManager(IntroScreen& screen) {
    introScreenHooks().frmFile = [] { frmFile::instance().showModal(); };
    FileManagerHooks& h = fileManagerHooks();
    introScreenHooks().frmBatchProcessing = [] {
        frmBatchProcessing::instance().showModal();
        frmBatchProcessing::unload();
    };
    batchExportHooks().hideSplash = [&screen] { controls(screen).framesplash->hide(); };
    // Each export opens the window afresh on the file just loaded. The log picture is cleared as
    // it opens, banner and all: nothing is shown there any more, so nothing can be printed either.
    h.frmLASexport = [] {
        clearlogdisplay();
        frmLASexport::instance().showModal();
        frmLASexport::unload();
    };
    // The editor opens afresh on the file chosen each time.
    h.frmEdit = [] {
        frmEdit::instance().showModal();
        frmEdit::unload();
    };
    h.frmELK = [] {
        frmELK& w = frmELK::instance();
        w.ELKFileName = fileManagerState().ELKFileName;
        w.showModal();
        // However it was closed, the next file opens it afresh, with nothing of this one.
        frmELK::unload();
    };
    h.frmCaliperFunctions = [] {
        frmCaliperFunctions::instance().showModal();
        frmCaliperFunctions::unload();
    };
    h.frmRuvoConvert = [](const QString& path) {
        ruvoConvertState().RuvoConvertFile = path;
        frmRuvoConvert::unload();
        frmRuvoConvert::instance().showModal();
        frmRuvoConvert::unload();
    };
    h.ruvoconvert = [](const QString& path) { ruvoconvert(path); };
    h.clearlogdisplay = [] { clearlogdisplay(); };
    h.showinformation = [](const QString& line1, const QString& line2) {
        showinformation(line1, line2);
    };
    h.setmaincaption = [](const QString& suffix) { setmaincaption(suffix); };
    // Print: the main screen's tool and the file manager's button read the file and open the
    // print window.
    const auto print = [](const QString& path) { doprintlog(path); };
    introScreenHooks().doprintlog = print;
    h.doprintlog = print;
    // The notepad's Print: the notes just saved, named in the print state.
    introScreenHooks().printnotes = [] { printnotes(); };
    PrintEntryHooks& p = printEntryHooks();
    p.clearlogdisplay = [] { clearlogdisplay(); };
    p.showinformation = [](const QString& a, const QString& b) { showinformation(a, b); };
    p.setmaincaption = [](const QString& suffix) { setmaincaption(suffix); };
    p.showPrintWindow = [] {
        frmPrint::instance().showModal();
        frmPrint::unload();
    };
    h.clearLogPicture = [&screen] { controls(screen).pictlog->Cls(); };
    h.hideMoveLogs = [&screen] {
        for (QWidget* w : controls(screen).movelog) w->hide();
    };
    h.pictureWidth = [&screen] { return int(controls(screen).pictlog->ScaleWidth()); };
    h.pictureTextWidth = [&screen](const QString& text) {
        controls(screen).pictlog->setFontName("Arial");
        controls(screen).pictlog->setFontSize(8);
        return CInt(controls(screen).pictlog->TextWidth(text));
    };
    h.showReviewScroll = [&screen] {
        controls(screen).Log_VScroll->setEnabled(true);
        controls(screen).Log_VScroll->show();
        controls(screen).Log_VScroll->setValue(0);
    };
    h.resetBullseyePanel = [&screen] { resetBullseyePanel(screen, true); };
    h.hideBullseyeTool = [&screen] {
        controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye").setVisible(false);
        controls(screen).controlbar.RecalcLayout();
    };
    h.showLithology = [] { return setupModel().ShowLithology.ticked(); };
}

void removeFileManager() {
    introScreenHooks().frmFile = nullptr;
    introScreenHooks().doprintlog = nullptr;
    introScreenHooks().printnotes = nullptr;
    fileManagerHooks() = FileManagerHooks{};
    printEntryHooks() = PrintEntryHooks{};
    batchExportHooks() = BatchExportHooks{};
}
