#pragma once
// Entry boxes whose typed characters pass a key filter first (`numerickeyfilter`,
// `integerkeyfilter`): a character the filter turns to 0 never reaches the box. Keys that type
// nothing (arrows, Home, End, Delete) are left to the box.

class QWidget;

namespace platform {

void filterKeysOf(QWidget* box, void (*filter)(int& key));

}  // namespace platform
