#include "app/IntroScreenNotepad.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/IntroScreen.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenScaleFrame.h"
#include "app/Notepad.h"
#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "core/HoleNotes.h"
#include "display/LogPicture.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/GdiObjects.h"
#include "platform/MsgBox.h"
#include "platform/NamedChild.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "setup/SetupModel.h"
#include "state/PrintState.h"

namespace {

struct NotepadState {
    // The usage last drawn on the gauge; -1 draws the next one whatever it is.
    double LastNotesUsage = -1.0;
    // The notes as last loaded or saved: what the box holds beyond them is typing not yet kept.
    QString ShownText;
    // The hole the operator chose in the list, and the project folder it was chosen in: the
    // list, filled again at each opening, keeps it chosen while the project stays.
    QString OperatorsHole;
    QString OperatorsFolder;
};
NotepadState& notepadState() {
    return platform::ownedState<NotepadState>();
}

// The panel's own controls, found in the scale frame they were built into.
template <class T>
T* part(IntroScreen& screen, const char* name) {
    return platform::namedChild<T>(*controls(screen).framescale, name);
}

void setCaption(IntroScreen& screen, const QString& caption) {
    part<QLabel>(screen, "framescalecaption")->setText(caption);
}

void setNotesText(QPlainTextEdit& box, const QString& text) {
    box.setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void caretToEnd(QPlainTextEdit& box) {
    QTextCursor c = box.textCursor();
    c.movePosition(QTextCursor::End);
    box.setTextCursor(c);
}

// Typing in the notes box goes through the notepad's key rule first.
class NotesKeyFilter : public QObject {
  public:
    explicit NotesKeyFilter(IntroScreen& screen)
        : QObject(controls(screen).Txtnotes), screen_(screen) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // Escape is no character of the notes: it goes on to the screen, which closes the pad.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty()) return false;
        bool typed = true;
        platform::handleEvent("Txtnotes keypress",
                              [&] { typed = Txtnotes_KeyPress(screen_, text); });
        return !typed;
    }

  private:
    IntroScreen& screen_;
};

}  // namespace

QString notesText(const QPlainTextEdit& box) {
    return box.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void loadnotesholes(QComboBox& list) {
    const platform::RoutineScope routineScope("Utilities_loadnotesholes");
    list.clear();
    int chosen = -1;
    const NotepadState& st = notepadState();
    const QString folder = projectFolder();
    const QStringList holes =
        notesHoleList(folder, settings().Hole.HoleID, chosen,
                      st.OperatorsFolder == folder ? st.OperatorsHole : QString());
    platform::setStep(1);
    list.addItems(holes);
    platform::setStep(2);
    list.setCurrentIndex(chosen);
}

void shownotestext(QPlainTextEdit& box, QComboBox& list) {
    const platform::RoutineScope routineScope("Utilities_shownotestext");
    box.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    readnotestext(list.currentText(), text);
    addDateLine(text, platform::clock().now().date());
    setNotesText(box, text);
    if (box.isVisible()) box.setFocus();
    caretToEnd(box);
    notepadState().LastNotesUsage = -1.0;
    notepadState().ShownText = notesText(box);
    QApplication::restoreOverrideCursor();
}

void shownotesusage(QPlainTextEdit& box, platform::PictureBox& gauge) {
    const platform::RoutineScope routineScope("Utilities_shownotesusage");
    const double usage = notesUsage(notesText(box).size());
    NotepadState& st = notepadState();
    if (usage == st.LastNotesUsage) return;
    gauge.Cls();
    const double width = gauge.ScaleWidth();
    if (usage > 0)
        gauge.Box(0, 0, width * usage / 100.0 - 1, gauge.ScaleHeight() - 1, platform::QBColor(13),
                  true);
    DoEvents();
    const QString text = notesUsageText(usage);
    gauge.setCurrentX((width - gauge.TextWidth(text)) / 2);
    gauge.setCurrentY(0);
    gauge.Print(text);
    st.LastNotesUsage = usage;
}

QString scaleFrameCaption(IntroScreen& screen) {
    auto* label = part<QLabel>(screen, "framescalecaption");
    return label ? label->text() : QString();
}

bool notepadHoleChosen(IntroScreen& screen) {
    // The pad opens on the hole being set up, even one made since the list was filled.
    loadnotesholes(*controls(screen).notesholenames);
    if (!controls(screen).notesholenames->currentText().trimmed().isEmpty()) return true;
    MsgBox(
        "Choose a hole first (the Hole tab of the setup window): the notepad keeps the "
        "notes of one hole.",
        vbOKOnly + vbExclamation, "Notepad");
    return false;
}

void comnotes_Click(IntroScreen& screen) {
    // Notes belong to a hole: with none chosen there is nothing to open.
    if (!notepadHoleChosen(screen)) {
        comcancelnotes_Click(screen);
        return;
    }
    QWidget* panel = part<QWidget>(screen, "picnotes");
    const QFrame* frame = controls(screen).framescale;
    const int tx = std::max(1, appState().TwipsPerPixelX);
    const int ty = std::max(1, appState().TwipsPerPixelY);
    // Inset as the frame's caption needs: below the caption wherever this font puts it.
    QLabel* caption = part<QLabel>(screen, "framescalecaption");
    if (frame->layout()) frame->layout()->activate();
    const int top = std::max(240 / ty, caption->geometry().bottom() + 2);
    panel->setGeometry(60 / tx, top, frame->width() - 120 / tx, frame->height() - top - 60 / ty);
    panel->show();
    panel->raise();
    setCaption(screen, " Notepad ");
    shownotestext(*controls(screen).Txtnotes, *controls(screen).notesholenames);
    shownotesusage(*controls(screen).Txtnotes,
                   *part<platform::PictureBox>(screen, "picspacenotes"));
}

void notesholenames_Click(IntroScreen& screen) {
    NotepadState& st = notepadState();
    st.OperatorsHole = controls(screen).notesholenames->currentText();
    st.OperatorsFolder = projectFolder();
    shownotestext(*controls(screen).Txtnotes, *controls(screen).notesholenames);
}

bool Txtnotes_KeyPress(IntroScreen& screen, const QString& /*key*/) {
    QPlainTextEdit& box = *controls(screen).Txtnotes;
    shownotesusage(box, *part<platform::PictureBox>(screen, "picspacenotes"));
    switch (notesKeyAction(notesText(box).size())) {
        case NotesKey::Drop:
            caretToEnd(box);
            return false;
        case NotesKey::MarkFull:
            setNotesText(box, notesText(box) + NotepadFullLine);
            caretToEnd(box);
            return false;
        case NotesKey::Take:
            break;
    }
    return true;
}

namespace {
// Cancel from its third step: the scale frame closes outside a run, Print is disabled and the
// review is drawn again.
void closeNotepad(IntroScreen& screen) {
    const ProgramMode mode = appState().ProgramMode;
    if (mode != ProgramMode::Acquire) cmdclosescale_Click(screen);
    controls(screen).comprintnotes->setEnabled(false);
    if (mode == ProgramMode::Review) redrawReviewDisplay();
}

// Saves the box's notes; false (after the saver's message) when they could not be kept.
bool saveNotes(IntroScreen& screen) {
    QString text = notesText(*controls(screen).Txtnotes);
    const QString before = text;
    if (!savenotestext(text, controls(screen).notesholenames->currentText())) return false;
    // The added line end shows in the box too.
    if (text != before) {
        setNotesText(*controls(screen).Txtnotes, text);
        caretToEnd(*controls(screen).Txtnotes);
    }
    notepadState().ShownText = text;
    return true;
}
}  // namespace

void comupdatenotes_Click(IntroScreen& screen) {
    // Notes that could not be kept stay open in the box.
    if (!saveNotes(screen)) return;
    setCaption(screen, " Log characteristics ");
    part<QWidget>(screen, "picnotes")->hide();
    closeNotepad(screen);
}

void comcancelnotes_Click(IntroScreen& screen) {
    part<QWidget>(screen, "picnotes")->hide();
    setCaption(screen, " Log characteristics ");
    closeNotepad(screen);
}

bool notepadOpen(IntroScreen& screen) {
    return !part<QWidget>(screen, "picnotes")->isHidden();
}

bool leaveNotepad(IntroScreen& screen) {
    if (!notepadOpen(screen)) return true;
    // Typing is kept as Update keeps it; notes left as they were close as Cancel closes them,
    // so merely opening and leaving the pad writes no file.
    if (notesText(*controls(screen).Txtnotes) == notepadState().ShownText) {
        comcancelnotes_Click(screen);
        return true;
    }
    comupdatenotes_Click(screen);
    return !notepadOpen(screen);
}

void comprintnotes_Click(IntroScreen& screen) {
    if (!saveNotes(screen)) return;
    const std::optional<QString> path =
        notesFilePath(controls(screen).notesholenames->currentText());
    if (!path) return;
    printState().PrintFileName = *path;
    introScreenHooks().printnotes();
}

void installNotepad(IntroScreen& screen) {
    QFrame* frame = controls(screen).framescale;
    delete frame->layout();
    auto* outer = new QVBoxLayout(frame);
    auto* caption = new QLabel(" Log characteristics ", frame);
    caption->setObjectName("framescalecaption");
    outer->addWidget(caption);
    auto* comnotes = new QPushButton("Notepad", frame);
    comnotes->setObjectName("comnotes");
    outer->addWidget(comnotes);
    outer->addStretch();

    // The panel lies over the frame, inset as the frame's caption needs.
    auto* picnotes = new QWidget(frame);
    picnotes->setObjectName("picnotes");
    picnotes->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(picnotes);
    controls(screen).notesholenames->setParent(picnotes);
    controls(screen).Txtnotes->setParent(picnotes);
    controls(screen).comprintnotes->setParent(picnotes);
    auto* gauge = new platform::PictureBox(picnotes);
    gauge->setObjectName("picspacenotes");
    gauge->setFixedHeight(16);
    auto* update = new QPushButton("Update", picnotes);
    update->setObjectName("comupdatenotes");
    auto* cancel = new QPushButton("Cancel", picnotes);
    cancel->setObjectName("comcancelnotes");
    v->addWidget(controls(screen).notesholenames);
    v->addWidget(controls(screen).Txtnotes, 1);
    v->addWidget(gauge);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update);
    buttons->addWidget(cancel);
    buttons->addWidget(controls(screen).comprintnotes);
    v->addLayout(buttons);
    picnotes->hide();

    IntroScreen* s = &screen;
    platform::onEvent(comnotes, &QPushButton::clicked, frame, [s] { comnotes_Click(*s); });
    platform::onEvent(update, &QPushButton::clicked, frame, [s] { comupdatenotes_Click(*s); });
    platform::onEvent(cancel, &QPushButton::clicked, frame, [s] { comcancelnotes_Click(*s); });
    platform::onEvent(controls(screen).comprintnotes, &QPushButton::clicked, frame,
                      [s] { comprintnotes_Click(*s); });
    platform::onEvent(controls(screen).notesholenames, qOverload<int>(&QComboBox::activated), frame,
                      [s] { notesholenames_Click(*s); });
    controls(screen).Txtnotes->installEventFilter(new NotesKeyFilter(screen));

    IntroScreenHooks& h = introScreenHooks();
    h.loadnotesholes = [s] { loadnotesholes(*controls(s).notesholenames); };
    h.comnotes_Click = [s] { comnotes_Click(*s); };
}

void removeNotepad() {
    IntroScreenHooks& h = introScreenHooks();
    h.loadnotesholes = nullptr;
    h.comnotes_Click = nullptr;
}
