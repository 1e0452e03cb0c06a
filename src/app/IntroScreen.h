#pragma once
// The main screen: the toolbar with its menus and main buttons, the log picture where logs are
// drawn live and in review, the side frame of a logging run, the status and progress bars. It
// covers the whole screen; every other window is shown modally over it.
//
// Loading it (`IntroScreen::instance()`) sets the help file, the depth units and the caption and
// shows it; its first activation runs the one-time start-up (display checks, layout, settings,
// databases, the event log's header). The toolbar's clicks go to `ControlBar_ToolClick`.

#include <QFrame>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "app/IntroScreenLayout.h"
#include "app/ShellHooks.h"
#include "app/ToolbarKeys.h"
#include "core/Settings.h"
#include "datafiles/RunFileScreen.h"
#include "platform/Clock.h"
#include "platform/ControlBar.h"
#include "platform/Forms.h"

class QCheckBox;
class QComboBox;
class QDateTime;
class QGroupBox;
class QLabel;
class QLCDNumber;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QToolBar;
class QUrl;
enum class Lamp;

namespace platform {
class Odometer;
class PictureBox;
class StatusBar;
}  // namespace platform

class IntroScreen : public platform::Form,
                    public platform::DefaultInstance<IntroScreen>,
                    public RunFileScreen {
    Q_OBJECT
    friend struct IntroScreenControls;

  public:
    IntroScreen();
    ~IntroScreen() override;

    // ---- life cycle
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void Form_Terminate();

    // ---- toolbar
    void ControlBar_ToolClick(platform::BarTool& Tool);
    void controlbar_ComboChange(platform::BarTool& Tool);
    void controlbar_BeforeCustomize(platform::BarTool& Tool, bool& Cancel);

    // ---- run panel (IntroScreenRunPanel.cpp)
    void comstartlogging_Click();
    void comstoplogging_Click();
    void comrunwinch_Click();
    void comabortdemo_Click();
    void comcontrolwinch_Click();
    void comcalipercontrol_Click();
    void comwatersampler_Click();
    void chkrecording_Click();
    void imgdirection_DblClick();
    void Odometer_DblClick(int Index);
    void LoggingTime_Timer();

    // ---- developer buttons
    void Command1_Click();
    void Command3_Click();

    // The first panel of the status bar (text and picture) and the progress bar, as the box link
    // keeps them too.
    void showStatus(const QString& text, const QString& picture);
    void showProgress(int value);
    // A run's own status texts (elapsed time, finish estimate) in the first panel; the text they
    // replaced comes back when the run ends, together with the run's stop hints.
    void showRunStatus(const QString& text, const QString& picture);
    // A logging run's clock in the first panel, in place of its picture, until the run ends.
    void showRunClock();
    void endRunIndicators();

    // The screen covers the taskbar (full screen) or leaves it visible.
    void coverScreen(bool on);
    // Opens the program folder's help file, when it is there (the F1 key).
    void showHelp();
    // The application's help file: the program folder's "help/tarvik.chm".
    const QString& HelpFile() const { return helpFile_; }
    // The toolbar's "Setup-Veksearch" tool shows whether the box search is on.
    void showSearchTick();
    // Whether the toolbar command `key` opens something in this version (its window's hook is
    // installed, the help file is there).
    bool commandAvailable(std::optional<ToolbarKey> key) const;

    // A control's place in twips (converted through the screen's twips per pixel).
    static void placeTwips(QWidget* control, const TwipsRect& r);

    // The value shown on the speed odometer (`Odometer` index 1), depth units per minute.
    double speedOdometerValue() const;

    // ---- RunFileScreen
    void setLastValidDepth(const QString& caption) override;
    void setScansOnFile(const QString& caption) override;
    void setStatusPanel(const QString& text) override;
    void setProgress(int percent) override;
    void setBusyPointer(bool busy) override;
    void clearReviewDisplay() override;

    // The boundary line over the log picture, from row Y1 to row Y2.
    void setLineBoundary(int y1, int y2);

    // Design sizes of the side frame's contents, in twips.
    static SideFrameDesign sideFrameDesign();

    // ---- what the rest of the shell asks of the screen (IntroScreenUtilities.cpp)
    // Clears the log picture back to its own colour, hides the track-move buttons, the
    // information picture and the bullseye panel, disables printing, and forgets that review
    // logs are shown.
    void clearLogDisplay();
    // Lays out the side frame `width` twips wide (0 hides it) and widens the log picture over
    // the rest of the screen.
    void layOutSideFrame(int width);
    // The odometer's depth and speed labels for the depth units.
    void showUnitLabels();
    // The "STANDBY" banner in the log picture; an empty first line hides it and clears the
    // picture.
    void showInformation(const QString& line1, const QString& line2);
    // Lights the lamp of the mode button `key` and puts the other two out.
    void lightModeLamp(ToolbarKey key);
    // Hides the voltage and tension gauges with their labels.
    void hideGauges();
    // Places the run panel 5 pixels below the interface panel.
    void placeRunPanelBelowInterface();
    // The menus and main buttons on or off around a logging run.
    void setMenuState(MenuState state);
    // The status bar's second and third panels and the hole's name over the side frame, as a
    // prepared run shows them.
    void showRunTexts(const QString& panel2, const QString& panel3, const QString& hole);
    // The same texts for the winch, tool and hole the setup holds in force now.
    void showEquipmentInForce();
    double logPictureScaleWidth() const;
    // Centres the winch panel over the log picture.
    void centreWinchPanel();
    void hideSplash();
    // As the operator's click on the toolbar's tool `key`.
    void clickTool(ToolbarKey key);
    // The side frame's top left corner on the screen.
    QPoint sideFrameCorner() const;
    void showVersion(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // ---- controls: the screen's own files name them through controls(screen)
    // (app/IntroScreenControls.h); every other file goes through the functions above.
    platform::ControlBar controlbar;
    QMenuBar* trvmenu = nullptr;
    QToolBar* mainbuttons = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    platform::StatusBar* StatusBar1 = nullptr;
    QFrame* framecover = nullptr;
    QFrame* pictframe = nullptr;
    platform::PictureBox* pictlog = nullptr;
    QScrollBar* Log_VScroll = nullptr;
    QFrame* framebullseye = nullptr;
    // The boundary line over the log picture.
    QFrame* line_boundary = nullptr;
    QFrame* framesplash = nullptr;
    QLabel* picsplash = nullptr;
    QLabel* imgcomplogo = nullptr;
    QLabel* lblVersion = nullptr;
    QFrame* framewinch = nullptr;
    QFrame* framescale = nullptr;
    QComboBox* notesholenames = nullptr;
    QPlainTextEdit* Txtnotes = nullptr;
    QPushButton* comprintnotes = nullptr;
    std::array<QWidget*, 6> movelog{};
    QLabel* img_information = nullptr;
    QLabel* lbstopwinch = nullptr;
    QLabel* picstopwinch = nullptr;
    QFrame* SideFrame = nullptr;
    QLabel* holename = nullptr;
    QGroupBox* Depframe = nullptr;
    QGroupBox* Interfaceframe = nullptr;
    QGroupBox* Loggingframe = nullptr;
    std::array<QLabel*, 2> OdometerLabel{};
    std::array<platform::Odometer*, 2> Odometer{};
    QLabel* Status_Comms = nullptr;
    QLabel* Status_Vek = nullptr;
    QLabel* Status_Data = nullptr;
    QLabel* Status_Depth = nullptr;
    QLabel* lbvoltage = nullptr;
    QLabel* lbcurrent = nullptr;
    platform::PictureBox* probecurrent = nullptr;
    platform::PictureBox* probevoltage = nullptr;
    QLabel* lbTension = nullptr;
    QProgressBar* probetension = nullptr;
    // The run panel: its captions, enabled and shown states live in the run-panel model
    // (link/RunPanel.h), which these widgets show.
    QPushButton* comrunwinch = nullptr;
    QPushButton* comstartlogging = nullptr;
    QPushButton* comstoplogging = nullptr;
    QPushButton* comabortdemo = nullptr;
    QPushButton* comcontrolwinch = nullptr;
    QPushButton* comcalipercontrol = nullptr;
    QPushButton* comwatersampler = nullptr;
    QCheckBox* chkrecording = nullptr;
    QLabel* lbrecording = nullptr;
    QLabel* imgdirection = nullptr;
    QLabel* lbdirection = nullptr;
    QLabel* Logging_method = nullptr;
    QLabel* LastValidDepth = nullptr;
    QLabel* ScansOnFile = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    platform::Timer LoggingTime;

    // Natural size of the company logo, as the unstretched image `imgcompany` learnt it.
    QSize imgcompany;

    void buildView();
    // Shows what the box link keeps of this screen (status panel, progress, interface frame).
    void showLinkScreen();
    QLabel* lampLabel(Lamp which) const;
    // Shows the odometers as the run's status displays left them.
    void showRunDisplays();
    // Shows the run panel as its model holds it.
    void showRunPanel();
    void buildSideFrame();
    void buildRunPanel();
    // Start's whole sequence, once; true when a repeating demo asks for the next pass.
    bool startLoggingSequence();
    void installRunPanel();
    void removeRunPanel();
    void buildLogPicturePanels();
    void startUp();
    void layOutWindowFrame();
    void showCompanyLogo();
    void writeStartHeader();
    void exitRoad();
    void liveViewCycle();
    void sonicViewCycle();
    void bullseyeViewCycle();
    void showNotepad();
    void showDetails();
    void openSetup(int tab);

    QString helpFile_;
    // A run was started from Start: its data lamp, progress and counts go idle when it ends.
    bool runFiguresShown_ = false;
    // The status text and picture before the run's first status text, and the run's last one.
    bool runStatusShown_ = false;
    QString beforeRunStatus_;
    QString beforeRunPicture_;
    QString runStatus_;
    // Made before the constructor installs the shell's hooks; puts them all back as this screen
    // goes, before its controls go.
    ShellHookScope hookScope_;
};

struct RunState;
// The run-time text of the status bar for the run's time values: the elapsed time, or on the
// second of a depth run's alternating ticks the finish estimate (finish time from `now`).
QString loggingTimeText(const RunState& run, const QDateTime& now);

// How the help file is shown (the desktop's viewer; tests replace it).
void setHelpViewer(std::function<bool(const QUrl&)> viewer);
