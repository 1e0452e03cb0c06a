#pragma once
// The review display of a loaded file against depth: depth grid and labels, lithology column,
// one curve per track of the review display table, and the header band with titles, units,
// scale ends and colour swatches. Every redraw composes the whole picture off screen, copies it
// in one block, publishes the column layout and switches on the review tools.

class ReviewScreen;

void drawreviewdepthlogs(ReviewScreen& screen);
