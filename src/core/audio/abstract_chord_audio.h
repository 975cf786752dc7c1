#pragma once

#include "core/audio/sound_service.h"
#include "core/engine/voicing.h"

#include <string_view>
#include <vector>

namespace quendel {

// Sounding a chord type from the catalogue without any copedent, for previews in the menus.

// The chord's notes from the root in `baseOctave` ('C', 'Major 9' gives C3 E3 G3 B3 D4), each
// with `finalNote` and `stringId` = its position in the chord's interval list. In a chord with
// extensions (a name containing 9, 11 or 13) the ninths, elevenths and thirteenths from the fourth
// interval on sound an octave higher. An unknown chord type gives no notes.
std::vector<StringNote> generateAbstractChordNotes(std::string_view root,
                                                   std::string_view chordTypeName,
                                                   int baseOctave = 3);

// Plays the notes one after another, 333 ms apart, each as a single note of 1.5 s. Answers how
// long the preview lasts in milliseconds (notes × 333 + 300), or 0 when there are no notes.
int playAbstractChordArpeggio(std::string_view root, std::string_view chordTypeName,
                              int baseOctave = 3, SoundService& sound = soundService());

// Plays the notes together as a block chord of 1 s.
void playAbstractChordBlock(std::string_view root, std::string_view chordTypeName,
                            int baseOctave = 3, SoundService& sound = soundService());

} // namespace quendel
