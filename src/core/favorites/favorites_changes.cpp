/*
 * Keeps one process-wide registry of favourites-change callbacks, each under an id from a counter
 * that starts at 1 and only grows, so a removed id is never handed out again. Adding, removing and
 * copying the registry all take the one mutex, but the callbacks run unlocked.
 */
#include "core/favorites/favorites_changes.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace quendel {
namespace {

struct Listeners {
    std::mutex mutex;
    std::vector<std::pair<int, FavoritesChangeListener>> all;
    int nextId = 1;
};

// Built on first use and shared by every caller in the process.
Listeners& listeners() {
    static Listeners instance;
    return instance;
}

} // namespace

int addFavoritesChangeListener(FavoritesChangeListener listener) {
    Listeners& l = listeners();
    std::lock_guard lock(l.mutex);
    const int id = l.nextId++;
    l.all.emplace_back(id, std::move(listener));
    return id;
}

void removeFavoritesChangeListener(int id) {
    Listeners& l = listeners();
    std::lock_guard lock(l.mutex);
    // An id that is not registered leaves the list unchanged.
    std::erase_if(l.all, [&](const auto& entry) { return entry.first == id; });
}

void notifyFavoritesChanged(const KeyValueStore& store) {
    Listeners& l = listeners();
    std::vector<std::pair<int, FavoritesChangeListener>> current;
    {
        std::lock_guard lock(l.mutex);
        // A listener added while the loop below runs is not in this copy, so it first hears the
        // next write.
        current = l.all;
    }
    // Outside the lock: a listener reads the favourites again and may add or remove listeners.
    // One removed by an earlier listener is not called.
    for (const auto& [id, listener] : current) {
        bool registered = false;
        {
            std::lock_guard lock(l.mutex);
            registered = std::any_of(l.all.begin(), l.all.end(),
                                     [id = id](const auto& entry) { return entry.first == id; });
        }
        if (registered) listener(store);
    }
}

} // namespace quendel
