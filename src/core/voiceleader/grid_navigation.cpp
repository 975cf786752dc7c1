/*
 * Computes where an arrow key moves the selected slot in the measure grid, using only the
 * measures' slot counts and never changing them.
 */
#include "core/voiceleader/grid_navigation.h"

#include <algorithm>

namespace quendel {

namespace {

int slotCount(const std::vector<Measure>& measures, int measureIndex) {
    return static_cast<int>(measures[static_cast<std::size_t>(measureIndex)].slots.size());
}

bool inGrid(const std::vector<Measure>& measures, Position p) {
    return p.measureIndex >= 0 && p.measureIndex < static_cast<int>(measures.size()) &&
           p.slotIndex >= 0 && p.slotIndex < slotCount(measures, p.measureIndex);
}

} // namespace

Position stepSlot(const std::vector<Measure>& measures, Position from, GridStep step,
                  int measuresPerRow) {
    if (measures.empty()) return {};
    // An empty grid or a slot outside it returns a default Position instead of a moved one.
    if (!inGrid(measures, from)) return {};
    const int count = static_cast<int>(measures.size());
    Position to = from;
    switch (step) {
    case GridStep::Previous:
        if (from.slotIndex > 0) {
            --to.slotIndex;
        } else {
            // Back into the last beat of the measure before, skipping measures without beats.
            for (int m = from.measureIndex - 1; m >= 0; --m)
                if (slotCount(measures, m) > 0) return {m, slotCount(measures, m) - 1};
        }
        // At the very first slot the loop finds nothing, and this break leaves the slot where it
        // was; Next behaves the same way at the last slot.
        break;
    case GridStep::Next:
        if (from.slotIndex + 1 < slotCount(measures, from.measureIndex)) {
            ++to.slotIndex;
        } else {
            for (int m = from.measureIndex + 1; m < count; ++m)
                if (slotCount(measures, m) > 0) return {m, 0};
        }
        break;
    case GridStep::Up:
    case GridStep::Down: {
        // A measuresPerRow below 1 is treated as 1, so Up and Down still move by a measure.
        const int row = std::max(1, measuresPerRow);
        const int m = from.measureIndex + (step == GridStep::Up ? -row : row);
        if (m < 0 || m >= count || slotCount(measures, m) == 0) break;
        // The beat is kept where it exists. With 4 measures per row, Up from measure 5 slot 3 goes
        // to measure 1, and to slot 1 if that measure has only two slots.
        to = {m, std::min(from.slotIndex, slotCount(measures, m) - 1)};
        break;
    }
    }
    return to;
}

} // namespace quendel
