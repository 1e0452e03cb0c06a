#pragma once
// Entry boxes whose typed characters pass a key filter first (`numerickeyfilter`,
// `integerkeyfilter`): a character the filter turns to 0 never reaches the box. Keys that type
// nothing (arrows, Home, End, Delete) and the editing keys (select all, copy, cut, undo) are left
// to the box. A text pasted (Ctrl+V, Shift+Insert,
// the box's menu, the middle button) or dropped into the box passes the same filter, character by
// character, as if typed. A number box gives `refuse`: a paste or a drop whose characters the
// filter would change ("3,5" would type "35") is then refused whole, the box keeping its text,
// and `refuse` is given the text it would have made, to tell the operator what the box takes.
// Control characters (a line end copied with a spreadsheet's cell) are no keys and are left out.

#include <functional>

class QString;
class QWidget;

namespace platform {

void filterKeysOf(QWidget* box, void (*filter)(int& key),
                  std::function<void(const QString& pasted)> refuse = {});

}  // namespace platform
