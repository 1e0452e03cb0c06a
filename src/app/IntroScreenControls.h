/*
 * Gives the screen's own files direct use of its private controls through a bundle of references.
 * Each call of controls() builds a new bundle bound to the screen's members, so nothing is copied
 * and the bundle has no state of its own. Assigning through it changes the screen itself, which is
 * how code outside the class can fill in a control's pointer.
 */
#pragma once
// The main screen's controls by name, for the screen's own files (IntroScreen*, and its faces
// towards the review drawings and the system test) and for the tests:
// `controls(screen).comstartlogging->click()`. Every other file reaches the screen through its
// public functions and hooks; the include test holds that.

#include <QSize>

#include <array>

#include "app/IntroScreen.h"

// IntroScreen names this struct as a friend, which is what lets the constructor bind private
// members. A control added here needs both a reference below and an initialiser in the
// constructor; a reference without one does not compile. Keep the two lists in the same order,
// since members are initialised in the order they are declared.
struct IntroScreenControls {
    // Binds references without following any pointer, so it also works while controls are still
    // null. Using such a control does need it to have been built.
    explicit IntroScreenControls(IntroScreen& screen)
        : controlbar(screen.controlbar),
          trvmenu(screen.trvmenu),
          mainbuttons(screen.mainbuttons),
          ProgressBar1(screen.ProgressBar1),
          StatusBar1(screen.StatusBar1),
          framecover(screen.framecover),
          pictframe(screen.pictframe),
          pictlog(screen.pictlog),
          Log_VScroll(screen.Log_VScroll),
          framebullseye(screen.framebullseye),
          line_boundary(screen.line_boundary),
          framesplash(screen.framesplash),
          picsplash(screen.picsplash),
          imgcomplogo(screen.imgcomplogo),
          lblVersion(screen.lblVersion),
          framewinch(screen.framewinch),
          framescale(screen.framescale),
          notesholenames(screen.notesholenames),
          Txtnotes(screen.Txtnotes),
          comprintnotes(screen.comprintnotes),
          movelog(screen.movelog),
          img_information(screen.img_information),
          lbstopwinch(screen.lbstopwinch),
          picstopwinch(screen.picstopwinch),
          SideFrame(screen.SideFrame),
          holename(screen.holename),
          Depframe(screen.Depframe),
          Interfaceframe(screen.Interfaceframe),
          Loggingframe(screen.Loggingframe),
          OdometerLabel(screen.OdometerLabel),
          Odometer(screen.Odometer),
          Status_Comms(screen.Status_Comms),
          Status_Vek(screen.Status_Vek),
          Status_Data(screen.Status_Data),
          Status_Depth(screen.Status_Depth),
          lbvoltage(screen.lbvoltage),
          lbcurrent(screen.lbcurrent),
          probecurrent(screen.probecurrent),
          probevoltage(screen.probevoltage),
          lbTension(screen.lbTension),
          probetension(screen.probetension),
          comrunwinch(screen.comrunwinch),
          comstartlogging(screen.comstartlogging),
          comstoplogging(screen.comstoplogging),
          comabortdemo(screen.comabortdemo),
          comcontrolwinch(screen.comcontrolwinch),
          comcalipercontrol(screen.comcalipercontrol),
          comwatersampler(screen.comwatersampler),
          chkrecording(screen.chkrecording),
          lbrecording(screen.lbrecording),
          imgdirection(screen.imgdirection),
          lbdirection(screen.lbdirection),
          Logging_method(screen.Logging_method),
          LastValidDepth(screen.LastValidDepth),
          ScansOnFile(screen.ScansOnFile),
          Command1(screen.Command1),
          Command3(screen.Command3),
          LoggingTime(screen.LoggingTime),
          imgcompany(screen.imgcompany) {}

    // The bar is a member object of the screen, not a pointer, so it can be used before any widget
    // is made.
    platform::ControlBar& controlbar;
    // A reference to the pointer, not a copy of it: a bundle taken while the pointer is null sees
    // the widget once the screen's pointer is set. The other pointer members work the same way.
    QMenuBar*& trvmenu;
    QToolBar*& mainbuttons;
    QProgressBar*& ProgressBar1;
    platform::StatusBar*& StatusBar1;
    QFrame*& framecover;
    QFrame*& pictframe;
    platform::PictureBox*& pictlog;
    QScrollBar*& Log_VScroll;
    QFrame*& framebullseye;
    QFrame*& line_boundary;
    QFrame*& framesplash;
    QLabel*& picsplash;
    QLabel*& imgcomplogo;
    QLabel*& lblVersion;
    QFrame*& framewinch;
    QFrame*& framescale;
    QComboBox*& notesholenames;
    QPlainTextEdit*& Txtnotes;
    QPushButton*& comprintnotes;
    // The whole array is bound, so its size stays part of the type and must match the screen's
    // declaration.
    std::array<QWidget*, 6>& movelog;
    QLabel*& img_information;
    QLabel*& lbstopwinch;
    QLabel*& picstopwinch;
    QFrame*& SideFrame;
    QLabel*& holename;
    QGroupBox*& Depframe;
    QGroupBox*& Interfaceframe;
    QGroupBox*& Loggingframe;
    std::array<QLabel*, 2>& OdometerLabel;
    // Index 1 is the speed odometer, as speedOdometerValue() in the screen's class has it.
    std::array<platform::Odometer*, 2>& Odometer;
    QLabel*& Status_Comms;
    QLabel*& Status_Vek;
    QLabel*& Status_Data;
    QLabel*& Status_Depth;
    QLabel*& lbvoltage;
    QLabel*& lbcurrent;
    platform::PictureBox*& probecurrent;
    platform::PictureBox*& probevoltage;
    QLabel*& lbTension;
    QProgressBar*& probetension;
    QPushButton*& comrunwinch;
    QPushButton*& comstartlogging;
    QPushButton*& comstoplogging;
    QPushButton*& comabortdemo;
    QPushButton*& comcontrolwinch;
    QPushButton*& comcalipercontrol;
    QPushButton*& comwatersampler;
    QCheckBox*& chkrecording;
    QLabel*& lbrecording;
    QLabel*& imgdirection;
    QLabel*& lbdirection;
    QLabel*& Logging_method;
    QLabel*& LastValidDepth;
    QLabel*& ScansOnFile;
    QPushButton*& Command1;
    QPushButton*& Command3;
    // The timer itself, so starting or stopping it here acts on the screen's own.
    platform::Timer& LoggingTime;
    // A plain size, not a widget; writing to it sets the screen's stored logo size.
    QSize& imgcompany;
};

// The bundle is a temporary, but a reference taken from it, as in `auto& p = controls(s).pictlog`,
// names the screen's member and stays good for as long as the screen does.
inline IntroScreenControls controls(IntroScreen& screen) {
    return IntroScreenControls(screen);
}
// For callers that hold a pointer, which must not be null as it is dereferenced at once.
inline IntroScreenControls controls(IntroScreen* screen) {
    return IntroScreenControls(*screen);
}
