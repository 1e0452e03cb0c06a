#include "platform/KeyFilter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include "platform/Events.h"

namespace platform {

namespace {

class KeyFilter : public QObject {
  public:
    KeyFilter(QWidget* box, void (*filter)(int&), std::function<void(const QString&)> refuse)
        : QObject(box),
          box_(qobject_cast<QLineEdit*>(box)),
          filter_(filter),
          refuse_(std::move(refuse)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (box_ && key->matches(QKeySequence::Paste)) {
                    paste(QClipboard::Clipboard);
                    return true;
                }
                // The filter judges the characters a key types; the editing keys (Ctrl+A, C, X,
                // Z, whose texts are control characters) and the keys that type nothing are the
                // box's own.
                const QString text = key->text();
                if (text.size() != 1 || !text[0].isPrint()) return false;
                int code = text[0].unicode();
                filter_(code);
                return code == 0;
            }
            case QEvent::ContextMenu:
                if (!box_) return false;
                showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            case QEvent::Drop: {
                if (!box_) return false;
                auto* drop = static_cast<QDropEvent*>(event);
                if (!box_->isReadOnly() && drop->mimeData()->hasText()) {
                    box_->setCursorPosition(box_->cursorPositionAt(drop->position().toPoint()));
                    insert(drop->mimeData()->text());
                    box_->setFocus();
                }
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                return true;
            }
            case QEvent::MouseButtonRelease: {
                // The middle button pastes the selection of another window.
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (!box_ || mouse->button() != Qt::MiddleButton ||
                    !QApplication::clipboard()->supportsSelection())
                    return false;
                box_->setCursorPosition(box_->cursorPositionAt(mouse->position().toPoint()));
                paste(QClipboard::Selection);
                return true;
            }
            default:
                return false;
        }
    }

  private:
    // A pasted or dropped text as its characters typed one by one: those the filter refuses are
    // left out, as they would be typed. Control characters are no keys a paste types.
    QString filtered(const QString& text) const {
        QString kept;
        for (QChar c : text) {
            if (c.unicode() < 32) continue;
            int code = c.unicode();
            filter_(code);
            if (code != 0) kept += QChar(code);
        }
        return kept;
    }

    void paste(QClipboard::Mode mode) {
        if (box_->isReadOnly()) return;
        insert(QApplication::clipboard()->text(mode));
    }

    // A text given the box at its caret (over its selection): through the filter as typed, or,
    // for a number box, whole or not at all.
    void insert(const QString& text) {
        QString keys = text;
        keys.removeIf([](QChar c) { return c.unicode() < 32; });
        const QString kept = filtered(keys);
        if (!refuse_ || kept == keys) {
            box_->insert(kept);
            return;
        }
        QString pasted = box_->text();
        int at = box_->cursorPosition();
        if (box_->hasSelectedText()) {
            at = box_->selectionStart();
            pasted.remove(at, box_->selectedText().size());
        }
        pasted.insert(at, keys);
        refuse_(pasted);
    }

    // The box's own menu, its Paste going through the filter.
    void showMenu(const QPoint& at) {
        QMenu* menu = box_->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The menu's Paste is the entry that shows the paste key.
        const QString pasteKey =
            QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (pasteKey.isEmpty() || action->text().section(QLatin1Char('\t'), 1) != pasteKey)
                continue;
            action->disconnect();
            onEvent(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        }
        menu->popup(at);
    }

    QLineEdit* box_;
    void (*filter_)(int&);
    std::function<void(const QString&)> refuse_;
};

}  // namespace

void filterKeysOf(QWidget* box, void (*filter)(int& key),
                  std::function<void(const QString& pasted)> refuse) {
    box->installEventFilter(new KeyFilter(box, filter, std::move(refuse)));
}

}  // namespace platform
