#pragma once

#include "core/progression/measure.h"

#include <vector>

namespace quendel {

// The arrow keys on the measure grid.
enum class GridStep { Previous, Next, Up, Down };

// Where an arrow key moves the grid's slot, the grid showing `measuresPerRow` measures a row:
// Previous and Next run along the beats and on into the neighbouring measure; Up and Down go to
// the measure a row above or below, on the same beat (its last beat when it has fewer). At the
// grid's edges the slot stays. A slot outside the grid comes back to the grid's first slot.
Position stepSlot(const std::vector<Measure>& measures, Position from, GridStep step,
                  int measuresPerRow);

} // namespace quendel
