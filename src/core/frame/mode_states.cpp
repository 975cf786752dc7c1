/*
 * Builds the Voice Leader's starting grid: four measures with ids 0 to 3, each with four empty
 * slots for beats 1 to 4.
 */
#include "core/frame/mode_states.h"

namespace quendel {

std::vector<Measure> defaultMeasures() {
    std::vector<Measure> measures;
    for (int id = 0; id < 4; ++id) {
        Measure m;
        m.id = id;
        for (int beat = 1; beat <= 4; ++beat)
            m.slots.push_back({beat, std::nullopt});
        measures.push_back(std::move(m));
    }
    return measures;
}

} // namespace quendel
