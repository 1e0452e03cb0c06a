#pragma once
// The review display of a loaded file against time: time grid and labels, an empty lithology
// column when the hole has one, one curve per track of the review display table, and the header
// strip. Every redraw composes the whole picture off screen, copies it in one block, publishes
// the column layout and switches on the review tools.

class ReviewScreen;

void drawreviewtimelogs(ReviewScreen& screen);
