#pragma once
// Entry boxes whose typed characters pass a key filter first (`numerickeyfilter`,
// `integerkeyfilter`): a character the filter turns to 0 never reaches the box. Keys that type
// nothing (arrows, Home, End, Delete) are left to the box. A text pasted (Ctrl+V, Shift+Insert,
// the box's menu, the middle button) or dropped into the box passes the same filter, character by
// character, as if typed.

class QWidget;

namespace platform {

void filterKeysOf(QWidget* box, void (*filter)(int& key));

}  // namespace platform
