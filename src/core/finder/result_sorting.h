#pragma once

#include "core/engine/voicing.h"
#include "core/store/key_value_store.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The orders in which chord results are listed.
struct SortOption {
    std::string_view value;
    std::string_view displayName;
};

inline constexpr std::array<SortOption, 3> SORT_OPTIONS{{
    {"easiness", "Easiness"},
    {"frets", "Frets"},
    {"favorites", "Favorites"},
}};

inline constexpr std::string_view DEFAULT_SORT_OPTION = "easiness";
inline constexpr const char* SORT_PREFERENCE_KEY = "quendel-sort-preference";

// The option a value stands for; anything unknown is easiness.
const SortOption& sortOption(std::string_view value);

// Controls engaged per played note: (pedals + levers + mechanisms) / played notes, 999 when
// nothing is played. Lower is easier.
double easinessScore(const Voicing& voicing);

// Whether a result is a favourite of the current copedent.
using FavoritePredicate = std::function<bool(const Voicing&)>;

// The results in display order; all orders are stable, so equal entries keep search order.
// "easiness": easiest first, then lower fret. "frets": lower fret, then the longer block of
// adjacent strings, then more usable strings, then the lower ease-of-play score. "favorites":
// favourites first, each group easiest first (no fret tie-break). Unknown options sort as
// easiness.
std::vector<Voicing> applySorting(std::vector<Voicing> results, std::string_view option,
                                  const FavoritePredicate& isFavorite);

// The same, asking the copedent's stored favourites.
std::vector<Voicing> applySorting(std::vector<Voicing> results, std::string_view option,
                                  const KeyValueStore& store, const std::string& copedentId);

// Answers whether each voicing is a favourite of the copedent, reading the favourites once.
std::vector<bool> favoriteMarks(const KeyValueStore& store, const std::string& copedentId,
                                const std::vector<Voicing>& voicings);

// The remembered sort order: a known option value, else "easiness". Failures are logged.
std::string loadSortPreference(const KeyValueStore& store);
// Remembers the order; a failed write is logged and otherwise ignored.
void saveSortPreference(KeyValueStore& store, std::string_view option);

} // namespace quendel
