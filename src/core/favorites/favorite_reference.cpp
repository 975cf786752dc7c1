/*
 * Finds the fret at which a favourite's pedal, lever and mechanism combination plays its chord
 * type with C4 as root, using the cached voicing search with one result per fret. Each combination
 * is sorted before comparison, so the stored order of control names does not matter. Search errors
 * are logged and give nothing.
 */
#include "core/favorites/favorite_reference.h"

#include "core/engine/chord_cache.h"
#include "core/theory/catalogue.h"
#include "core/util/log.h"

#include <algorithm>

namespace quendel {
namespace {

std::vector<std::string> sorted(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

std::optional<int> favoriteReferenceFret(const Copedent& copedent, const FavoriteChord& favorite) {
    const ChordType* type = findChordType(favorite.chordType);
    if (!type) return std::nullopt;
    const std::vector<int> intervals(type->intervals.begin(), type->intervals.end());
    try {
        const auto pedals = sorted(favorite.pedalCombo);
        const auto levers = sorted(favorite.leverCombo);
        const auto mecs = sorted(favorite.mecCombo);
        for (const auto& v : findChordVoicingsWithCache(copedent, "C4", intervals, 1))
            if (sorted(v.pedalCombo) == pedals && sorted(v.leverCombo) == levers &&
                sorted(v.mecCombo) == mecs)
                return v.fret;
    } catch (const std::exception& e) {
        logMessage(std::string("FavoriteChordsManager: No reference fret: ") + e.what());
    }
    return std::nullopt;
}

} // namespace quendel
