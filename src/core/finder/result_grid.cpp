/*
 * Turns a grid width into a column count and the card width that fills those columns.
 */
#include "core/finder/result_grid.h"

#include <algorithm>

namespace quendel {

int resultGridColumns(int availableWidth) {
    // Adding one gap lets n cards share n-1 gaps: 1100 gives 1116/558 = 2 columns, and anything
    // under 542 still gives 1.
    return std::max(1,
                    (availableWidth + RESULT_CARD_GAP) / (RESULT_CARD_MIN_WIDTH + RESULT_CARD_GAP));
}

int resultCardWidth(int availableWidth, int columns) {
    columns = std::max(1, columns);
    // With 1100 and 2 columns: (1100-16)/2 = 542.
    return std::max(0, (availableWidth - RESULT_CARD_GAP * (columns - 1)) / columns);
}

} // namespace quendel
