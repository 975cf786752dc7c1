#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/scale_position.h"

#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Every note of a scale on the neck, frets 0 to 11, with the given controls engaged: by fret,
// then in copedent string order. Notes are spelled for the scale; an unknown scale has no notes.
// Throws NoteError when the root or an open note is not a note.
std::vector<ScalePosition> findScaleOnFretboard(const Copedent& copedent, std::string_view root,
                                                std::string_view scaleName,
                                                const std::vector<std::string>& pedals,
                                                const std::vector<std::string>& levers,
                                                const std::vector<std::string>& mecs = {});

// The names of all scales holding every tone of a chord, in catalogue order.
std::vector<std::string> findScalesForChord(const std::vector<int>& intervals);

} // namespace quendel
