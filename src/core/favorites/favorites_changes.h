#pragma once

#include "core/store/key_value_store.h"

#include <functional>

namespace quendel {

// Everything that shows favourites (the stars of result cards, the tablature's stars, the
// customization buttons) hears of every write of the favourites to a store, whichever dialog or
// view made it, and draws its marks again.
using FavoritesChangeListener = std::function<void(const KeyValueStore& store)>;

// Answers an id for removal.
int addFavoritesChangeListener(FavoritesChangeListener listener);
void removeFavoritesChangeListener(int id);

// Told by the favourites storage after each write that reached the store.
void notifyFavoritesChanged(const KeyValueStore& store);

} // namespace quendel
