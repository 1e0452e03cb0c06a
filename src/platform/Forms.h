#pragma once
// Windows of the program. Each window is a class named as the window, with one default instance
// created on first use (`frmSetup::instance()`), whose Load handler runs then; `unload()` runs its
// Unload handler and destroys it, and the next use loads it afresh. Showing it modally runs its
// Activate handler and then the modal loop (scripted in tests).

#include <QDialog>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/SharedState.h"

namespace platform {

// Where a window is moved so that the operator can reach its title bar, from what Qt reports of
// where it stands. The window manager places a window as it is shown, and until it has (the
// window is active) Qt's reports are not where the window will stand: the manager's new frame
// stands for a moment at the screen's corner. A position asked for on the strength of that would
// go out again with every size the window takes (as one whose contents grow while it loads does),
// and the manager would put the window there, its title bar above the screen. So nothing is asked
// while the manager places a window; once it is placed, a title bar above or left of the screen
// is brought onto it (a window the program placed keeps its place as far as the screen allows;
// one the manager placed is centred). Afterwards the window is the operator's: one dragged
// partly past an edge stays where it is put, and a title bar above the screen comes down just
// far enough to be reached again.
class WindowPlacing {
  public:
    // The window is being shown: the window manager places it.
    void shown() { beingPlaced_ = true; }
    // Where the frame is to be moved, if anywhere, when Qt reports it at `frame` on a screen whose
    // usable area is `screen`.
    std::optional<QPoint> moved(const QRect& frame, const QRect& screen) const;
    // Likewise when the window becomes active: the window manager has placed it.
    std::optional<QPoint> activated(const QRect& frame, const QRect& screen, bool placedByProgram);

  private:
    bool beingPlaced_ = false;
};

class Form : public QDialog {
    Q_OBJECT
  public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    // The window's handlers, named as the program names them.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Set cancel to true to refuse the unload.
    virtual void Form_Unload(int& cancel) { (void)cancel; }

    // Shows the window modally: Activate, then the modal loop until the window is hidden. A
    // window unloaded while it is being shown (even by its own Activate) is not shown further and
    // is destroyed when its showing ends.
    void showModal();
    // Hides the window (ends its modal loop); the instance and its contents stay.
    void hideForm();
    bool isShownModally() const { return modalDepth_ > 0; }
    // Runs `action` once the window's showing has ended (at once when it is not being shown):
    // for a window that its own handler opens again, which cannot happen inside its showing.
    void whenShowingEnds(std::function<void()> action);

    // Window size and position in twips (converted through the screen's twips per pixel).
    void setTwipsGeometry(int left, int top, int width, int height);

    // Destroys the window now, or, while it is being shown, hides it and destroys it when the
    // showing ends (used by unloading).
    void destroyWhenFree();

    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A window opens where the window manager or the program places it, with its title bar on
    // the screen, and its title bar never stands above the screen.
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;
    // A window whose Activate handler takes time (loading lists behind a standby indicator) is
    // put on the screen first, so the operator sees it load; by default Activate runs before the
    // window shows.
    void setShownBeforeActivate(bool on) { shownBeforeActivate_ = on; }

  private:
    // Moves the frame to `at`, when there is somewhere to move it.
    void standAt(const std::optional<QPoint>& at);
    QRect screenArea() const;
    WindowPlacing placing_;
    // The program moved a window the window manager places: it is given a native window afresh
    // when it is shown again, which the manager places (a window once given a position keeps
    // asking for it).
    bool placeAfresh_ = false;
    bool shownBeforeActivate_ = false;
    QString name_;
    int modalDepth_ = 0;
    bool unloaded_ = false;
    std::vector<std::function<void()>> afterShowing_;
    void showingEnded();
};

// The program's main window, which every other window the program opens stands above. A window
// manager that keeps the focus on a full-screen main window stacks a window that belongs to no
// other below it, where the operator never sees it; one that belongs to the main window it keeps
// above it. The main window registers itself; it is forgotten when destroyed.
void setMainWindow(QWidget* window);
// Makes a window with no parent belong to the main window while that is shown, before the window
// is put on the screen (from its show event). Only the window system hears of it: the window keeps
// its owner, its place, its size and its modality.
void belongToMainWindow(QWidget& window);

// Places a control of a window at a position and size given in twips.
void placeTwips(QWidget* control, int left, int top, int width, int height);

// Where a window whose frame (title bar included) is `frame` must stand on a screen whose usable
// area is `screen` for its title bar to be on it, where the operator can reach it: not above the
// top and not left of the left edge. A window taller than the screen keeps its title bar at the
// top.
QPoint framePlacedOnScreen(const QRect& frame, const QRect& screen);

// The default instance of window T (T derives from Form and is default-constructible).
template <class T>
class DefaultInstance {
  public:
    static T& instance() {
        if (!instance_) {
            instance_ = new T();
            ensureResetRegistered();
            instance_->Form_Load();
        }
        return *instance_;
    }
    static bool isLoaded() { return instance_ != nullptr; }
    // Runs Unload and destroys the instance; returns false when Unload refused.
    static bool unload() {
        if (!instance_) return true;
        int cancel = 0;
        instance_->Form_Unload(cancel);
        if (cancel) return false;
        T* p = instance_;
        instance_ = nullptr;
        p->destroyWhenFree();
        return true;
    }

  private:
    static void ensureResetRegistered() {
        static bool registered = [] {
            // Between test cases a window is destroyed without its Unload handler.
            onReset([] {
                T* p = instance_;
                instance_ = nullptr;
                delete p;
            });
            return true;
        }();
        (void)registered;
    }
    inline static T* instance_ = nullptr;
};

// The mouse pointer as the hourglass for as long as it lives, over every window of the program.
class Hourglass {
  public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Places a control of a window at a position and size given in twips.
void placeControlTwips(QWidget* control, int left, int top, int width, int height);

}  // namespace platform
