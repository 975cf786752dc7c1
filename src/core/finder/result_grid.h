#pragma once

namespace quendel {

// The grid of result cards (Chord Finder, Chord Decipher): as many columns as fit cards of a
// comfortable reading width, so wide windows show three or more cards side by side and a card
// never grows wider than two narrow ones.
inline constexpr int RESULT_CARD_MIN_WIDTH = 542;
inline constexpr int RESULT_CARD_GAP = 16;
// The widest a card grows: just short of room for a second column.
inline constexpr int RESULT_CARD_MAX_WIDTH = 2 * RESULT_CARD_MIN_WIDTH + RESULT_CARD_GAP - 1;

// The number of columns for a grid of the given width (at least one).
int resultGridColumns(int availableWidth);

// The width of each card in that many columns.
int resultCardWidth(int availableWidth, int columns);

} // namespace quendel
