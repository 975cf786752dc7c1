/*
 * Raises a note's octave by adding one to its octave digits as text, and gives back unchanged any
 * text that is not a letter A-G, an optional accidental and digits.
 */
#include "core/engine/octave_shift.h"

namespace quendel {

std::string shiftNoteUpOctave(std::string_view note) {
    if (note.empty() || note[0] < 'A' || note[0] > 'G') return std::string(note);
    std::size_t i = 1;
    // Two-character accidentals are tried before the single ones they begin with, so 'F##3' takes
    // both sharps instead of stopping after one '#'.
    for (std::string_view accidental : {"##", "bb", "b", "#", "x"}) {
        if (note.substr(1).starts_with(accidental)) {
            i += accidental.size();
            break;
        }
    }
    const std::string_view digits = note.substr(i);
    // The octave must be present and all digits: 'C#' and 'Bb-1' come back as given.
    if (digits.empty()) return std::string(note);
    for (char c : digits)
        if (c < '0' || c > '9') return std::string(note);
    // Raise the octave number by one, digit by digit, so that no length overflows.
    std::string octave(digits.substr(digits.find_first_not_of('0') == std::string_view::npos
                                         ? digits.size() - 1
                                         : digits.find_first_not_of('0')));
    // The carry runs from the last digit leftwards, so '19' becomes '20'; leading zeros were
    // dropped first, so '04' gives '5'.
    int carry = 1;
    for (auto it = octave.rbegin(); it != octave.rend() && carry; ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            carry = 0;
        }
    }
    // A carry left over means every digit was nine: '9' becomes '10'.
    if (carry) octave.insert(octave.begin(), '1');
    return std::string(note.substr(0, i)) + octave;
}

} // namespace quendel
