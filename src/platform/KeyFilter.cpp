#include "platform/KeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

class KeyFilter : public QObject {
  public:
    KeyFilter(QObject* parent, void (*filter)(int&)) : QObject(parent), filter_(filter) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() != 1) return false;
        int key = text[0].unicode();
        filter_(key);
        return key == 0;
    }

  private:
    void (*filter_)(int&);
};

}  // namespace

void filterKeysOf(QWidget* box, void (*filter)(int& key)) {
    box->installEventFilter(new KeyFilter(box, filter));
}

}  // namespace platform
