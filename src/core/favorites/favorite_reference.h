#pragma once

#include "core/copedent/copedent.h"
#include "core/favorites/favorites.h"

#include <optional>

namespace quendel {

// Where the favourite's shape plays its chord type with C as root: the fret of the first voicing
// of a search at C (one per fret) whose pedals, levers and mechanisms are the favourite's.
// Nothing when the type is not in the catalogue or the shape never plays it.
std::optional<int> favoriteReferenceFret(const Copedent& copedent, const FavoriteChord& favorite);

} // namespace quendel
