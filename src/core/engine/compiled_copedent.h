#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/control_combinations.h"
#include "core/engine/shared_id_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quendel {

// A copedent turned into the tables the voicing search runs on: every control combination, and
// for each combination what every string sounds at fret 0 as an absolute pitch, which strings a
// split mutes, and which strings sound each pitch class. Built once per copedent content.
struct CompiledCopedent {
    static constexpr std::size_t kMaxStrings = 64; // one bit per string in the masks

    std::size_t stringCount = 0;
    std::vector<int> stringIds;
    std::vector<std::string> openNotes;
    bool idsUnique = true;
    bool idsConsecutive = true;       // ids ascend by exactly 1 in copedent order
    std::vector<std::size_t> idOrder; // string indices by ascending id

    std::vector<ControlCombination> combinations;
    // The same combinations as lists the voicings share.
    struct SharedCombination {
        SharedIdList pedals;
        SharedIdList levers;
        SharedIdList mecs;
    };
    std::vector<SharedCombination> sharedCombinations;

    // Per combination and string (row-major, stringCount wide).
    std::vector<int> pitch;               // absolute pitch at fret 0 (unused when muted)
    std::vector<std::uint8_t> splitState; // kNoSplit, kIncludeSplit or kMutedBySplit
    std::vector<SharedIdList> active;     // per cell, the controls that move the string

    // Per combination.
    std::vector<std::array<std::uint64_t, 12>> stringsByPitchClass; // sounding strings
    // The same in 16 bits, filled when the copedent has at most 16 strings whose ids ascend by 1
    // (every built-in one): the search then reads block sizes and string counts from a table.
    bool narrow = false;
    std::vector<std::array<std::uint16_t, 12>> narrowStringsByPitchClass;
    std::vector<std::uint16_t> pitchClasses; // classes sounded at fret 0
    std::vector<int> controlCount;
    std::size_t controlWords = 1;           // 64-bit words per control set
    std::vector<std::uint64_t> controlBits; // one bit per distinct control id

    // Sets of combinations, one bit per combination in `combinationWords` 64-bit words each: the
    // search intersects them instead of testing combinations one by one.
    std::size_t combinationWords = 1;
    std::vector<std::uint64_t> soundingPitchClass; // 12 sets: the combinations sounding the class
    std::vector<std::uint64_t> engagingControl;    // per control bit: the combinations engaging it
    std::vector<std::uint64_t> engagingMoreThan;   // per count m: the ones engaging more than m

    static constexpr std::uint8_t kNoSplit = 0;
    static constexpr std::uint8_t kIncludeSplit = 1;
    static constexpr std::uint8_t kMutedBySplit = 2;

    std::size_t cell(std::size_t combination, std::size_t string) const {
        return combination * stringCount + string;
    }
};

// The compiled tables of a copedent. Results are remembered for a few copedents, found by
// comparing everything the search reads (strings, controls, mechanism rules, splits) and never
// by id, so a copedent edited under the same id is compiled afresh. Throws NoteError when an open
// note is not a note. Copedents with more strings than kMaxStrings, or whose controls lower a
// string below octave 0, answer null; the search then works note by note.
std::shared_ptr<const CompiledCopedent> compileCopedent(const Copedent& copedent);

// True when the search reads the same content from both copedents (names, metadata and ids
// aside).
bool sameSearchContent(const Copedent& a, const Copedent& b);

} // namespace quendel
