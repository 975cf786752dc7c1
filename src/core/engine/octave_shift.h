#pragma once

#include <string>
#include <string_view>

namespace quendel {

// The same note one octave higher ('F#3' gives 'F#4', 'Cx4' gives 'Cx5'). Only a letter A-G with
// at most one accidental ('#', 'b', '##', 'bb' or 'x') and octave digits is moved; any other text
// comes back unchanged.
std::string shiftNoteUpOctave(std::string_view note);

} // namespace quendel
