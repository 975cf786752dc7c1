#pragma once

#include "core/util/json.h"

#include <string>

namespace quendel {

// One scale note on the neck: where it lies and what it is within the scale.
struct ScalePosition {
    int fret = 0;
    int stringId = 0;
    std::string noteName;      // spelled for the scale, with octave
    std::string intervalName;  // the scale's own degree name
    int semitonesFromRoot = 0; // 0..11

    bool operator==(const ScalePosition&) const = default;
};

inline Json toJson(const ScalePosition& p) {
    return Json{{"fret", p.fret},
                {"stringId", p.stringId},
                {"noteName", p.noteName},
                {"intervalName", p.intervalName},
                {"semitonesFromRoot", p.semitonesFromRoot}};
}

} // namespace quendel
