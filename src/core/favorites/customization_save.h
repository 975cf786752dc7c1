#pragma once

#include "core/engine/voicing.h"
#include "core/store/key_value_store.h"
#include "core/util/json.h"

#include <string>

namespace quendel {

// Saving a set of muted strings as a customization of a favourite, shared by the result card and
// the Voice Leader's tablature.

// The states of every chord tone the voicing does not play: {originalState 'yellow' for a
// unison string, else 'green'; currentState 'grey'}, keyed by string id.
Json detectGreyNotes(const Voicing& voicing);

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
