#pragma once
// The main screen's notepad: a panel over the scale frame with the hole list, the notes box, the
// usage gauge and its Update, Cancel and Print buttons, and the scale frame's "Notepad" button.

#include <QString>

class IntroScreen;
class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace platform {
class PictureBox;
}

// Builds the panel into the screen's scale frame and installs the notepad's hooks.
void installNotepad(IntroScreen& screen);
void removeNotepad();

// The notes as the box holds them, every line ending in CR LF as in the notes file.
QString notesText(const QPlainTextEdit& box);

// The routines of the common module, over the panel's controls.
void loadnotesholes(QComboBox& list);
void shownotestext(QPlainTextEdit& box, QComboBox& list);
void shownotesusage(QPlainTextEdit& box, platform::PictureBox& gauge);

// Fills the hole list afresh; false, after saying a hole must be chosen first, when it offers
// none (notes belong to a hole).
bool notepadHoleChosen(IntroScreen& screen);

// The notepad's handlers on the main screen.
void comnotes_Click(IntroScreen& screen);
void comupdatenotes_Click(IntroScreen& screen);
void comcancelnotes_Click(IntroScreen& screen);
void comprintnotes_Click(IntroScreen& screen);
void notesholenames_Click(IntroScreen& screen);
// A typed character: returns false when the key is dropped.
bool Txtnotes_KeyPress(IntroScreen& screen, const QString& key);

// True while the notepad panel is open.
bool notepadOpen(IntroScreen& screen);
// Closes an open notepad the way the operator's leaving it asks (the Notes command again, a mode
// change): typing not yet kept is saved as Update saves it; unchanged notes close as Cancel.
// False when the notes could not be saved (the pad then stays open with them).
bool leaveNotepad(IntroScreen& screen);

// The scale frame's caption (" Notepad " while the notepad is open).
QString scaleFrameCaption(IntroScreen& screen);
