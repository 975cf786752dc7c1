#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quendel {

// Semitones above a root, 0..11, in the order a chord or scale presents them.
struct IntervalList {
    std::array<std::int8_t, 12> values{};
    std::uint8_t count = 0;

    constexpr const std::int8_t* begin() const { return values.data(); }
    constexpr const std::int8_t* end() const { return values.data() + count; }
    constexpr std::size_t size() const { return count; }
    constexpr int operator[](std::size_t i) const { return values[i]; }
    constexpr bool contains(int v) const {
        for (std::size_t i = 0; i < count; ++i)
            if (values[i] == v) return true;
        return false;
    }
    // The pitch classes as a 12-bit set (bit n = n semitones above the root).
    constexpr std::uint16_t mask() const {
        std::uint16_t m = 0;
        for (std::size_t i = 0; i < count; ++i)
            m |= std::uint16_t(1u << ((values[i] % 12 + 12) % 12));
        return m;
    }
};

struct ChordType {
    std::string_view name;
    IntervalList intervals;
};

struct ChordCategory {
    std::string_view name;
    std::span<const ChordType> chords;
};

struct Scale {
    std::string_view name;
    IntervalList intervals;                        // ascending, from 0
    std::span<const std::string_view> degreeNames; // SCALE_INTERVAL_NAMES: one per interval
};

struct ScaleCategory {
    std::string_view name;
    std::span<const Scale> scales;
};

// The 356 chord types in catalogue order (category order, then row order); ties between chord
// types are decided by this order.
std::span<const ChordType> CHORD_TYPES();
// The 28 chord categories of the menus; their chords are the entries of CHORD_TYPES.
std::span<const ChordCategory> CHORD_CATEGORIES();
// The 127 scales in iteration order (which differs from the menu order in one place).
std::span<const Scale> SCALES();
// The 20 scale categories in menu order.
std::span<const ScaleCategory> SCALE_CATEGORIES();
// The 24 scales tried, in order, when naming a voicing's parent scale.
std::span<const std::string_view> SCALE_PRIORITY();

// Lookups by exact name; null when the name is not in the catalogue.
const ChordType* findChordType(std::string_view name);
const Scale* findScale(std::string_view name);

} // namespace quendel
