#include "app/IntroScreenReview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"
#include "review/frmFile.h"
#include "setup/LogReviewControls.h"
#include "core/SetupModel.h"

void installFileManager(IntroScreen& screen) {
    introScreenHooks().frmFile = [] { frmFile::instance().showModal(); };
    FileManagerHooks& h = fileManagerHooks();
    h.clearLogPicture = [&screen] { screen.pictlog->Cls(); };
    h.hideMoveLogs = [&screen] {
        for (QWidget* w : screen.movelog) w->hide();
    };
    h.pictureWidth = [&screen] { return int(screen.pictlog->ScaleWidth()); };
    h.pictureTextWidth = [&screen](const QString& text) {
        screen.pictlog->setFontName("Arial");
        screen.pictlog->setFontSize(8);
        return CInt(screen.pictlog->TextWidth(text));
    };
    h.showReviewScroll = [&screen] {
        screen.Log_VScroll->setEnabled(true);
        screen.Log_VScroll->show();
        screen.Log_VScroll->setValue(0);
    };
    h.resetBullseyePanel = [&screen] {
        QWidget* f = screen.framebullseye;
        const auto set = [f](const char* name, const QString& text) {
            if (auto* box = f->findChild<QLineEdit*>(name)) box->setText(text);
        };
        set("bull_circlesize", "0.5");
        set("bull_startdepth", "0");
        set("bull_enddepth", "20");
        set("bull_depthsize", "20");
        if (auto* d = f->findChild<QComboBox*>("bull_direction")) d->setCurrentIndex(0);
        if (auto* size = f->findChild<QLineEdit*>("bull_depthsize")) {
            size->hide();
            if (auto* end = f->findChild<QLineEdit*>("bull_enddepth")) size->move(end->pos());
        }
        if (auto* autoDepth = f->findChild<QCheckBox*>("bull_autodepth")) {
            autoDepth->setChecked(false);
            autoDepth->setEnabled(false);
        }
    };
    h.hideBullseyeTool = [&screen] {
        screen.controlbar.Bands("mainbuttons").Tools("MB-Bullseye").setVisible(false);
        screen.controlbar.RecalcLayout();
    };
    h.showLithology = [] { return setupModel().ShowLithology.ticked(); };
}

void removeFileManager() {
    introScreenHooks().frmFile = nullptr;
    fileManagerHooks() = FileManagerHooks{};
}
