#pragma once

#include "core/engine/voicing.h"
#include "core/favorites/favorites.h"
#include "core/store/key_value_store.h"
#include "core/util/json.h"

#include <string>
#include <vector>

namespace quendel {

// Saving a set of muted strings as a customization of a favourite, shared by the result card and
// the Voice Leader's tablature.

// The states of every chord tone the voicing does not play: {originalState 'yellow' for a
// unison string, else 'green'; currentState 'grey'}, keyed by string id.
Json detectGreyNotes(const Voicing& voicing);

// The grey states of a result card: every string the given voicing plays that the card's
// working copy does not.
Json cardGreyNotes(const Voicing& given, const Voicing& working);

// The customization after `currentId` in the stored order: the first after Default (0), Default
// after the last, and Default when the current one no longer exists. Ids need not be
// consecutive: a deleted customization leaves no gap to step into.
int nextCustomizationId(const std::vector<Customization>& saved, int currentId);

struct CustomizationValidation {
    bool isValid = false;
    std::string errorMessage;
};
CustomizationValidation validateCustomizationChanges(const Json& colorStates);

struct CustomizationSaveOutcome {
    bool saved = false;
    std::string message;
    std::string type; // 'success', 'error' or 'info'
};
// Stores the customization under the favourite and answers the message to show.
CustomizationSaveOutcome saveCustomizationWithValidation(KeyValueStore& store,
                                                         const std::string& copedentId,
                                                         const std::string& favoriteId,
                                                         const std::string& name,
                                                         const Json& colorStates);

} // namespace quendel
