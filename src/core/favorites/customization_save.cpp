/*
 * Turns the muted strings of a voicing into colour-state records and saves them as a customization
 * of a stored favourite. detectGreyNotes writes the grey states of a voicing. cardGreyNotes gets
 * them by comparing a result card's working copy with the voicing it was given.
 * saveCustomizationWithValidation checks those states, stores them through
 * addCustomizationToFavorite and turns its error codes into the message and type to show.
 * nextCustomizationId steps through the stored customizations in turn.
 */
#include "core/favorites/customization_save.h"

#include "core/favorites/favorites.h"

#include <algorithm>
#include <map>

namespace quendel {

Json detectGreyNotes(const Voicing& voicing) {
    // Unison strings: chord tones that share their pitch with another chord tone.
    std::map<std::string, int> pitchCount;
    // Every chord tone with a final note is counted, played or not, so an unplayed string is a
    // unison when any other chord tone has its pitch. Example: strings 3 and 8 both sound E4 and 8
    // is unplayed, so key '8' gets originalState 'yellow'.
    for (const auto& note : voicing.notes)
        if (note.isChordTone && note.finalNote) ++pitchCount[*note.finalNote];
    Json states = Json::object();
    for (const auto& note : voicing.notes) {
        if (!note.isChordTone || note.isPlayedInVoicing) continue;
        const bool unison = note.finalNote && pitchCount[*note.finalNote] > 1;
        Json state = Json::object();
        state["originalState"] = unison ? "yellow" : "green";
        state["currentState"] = "grey";
        states[std::to_string(note.stringId)] = std::move(state);
    }
    return states;
}

Json cardGreyNotes(const Voicing& given, const Voicing& working) {
    Voicing muted = given;
    // Rewrites the copy so that detectGreyNotes sees only the strings the given voicing plays as
    // chord tones, and treats one as unplayed when the working copy lacks it or does not play it.
    // Example: given plays 1, 2 and 3 and working plays 1 and 3, so only string 2 ends grey; a
    // string the given voicing does not play is no chord tone and is skipped.
    for (auto& note : muted.notes) {
        const auto it =
            std::find_if(working.notes.begin(), working.notes.end(),
                         [&](const StringNote& w) { return w.stringId == note.stringId; });
        const bool playedNow = it != working.notes.end() && it->isPlayedInVoicing;
        // A string played in the given voicing but not in the working copy counts as grey.
        note.isChordTone = note.isPlayedInVoicing;
        note.isPlayedInVoicing = playedNow || !note.isPlayedInVoicing;
    }
    return detectGreyNotes(muted);
}

int nextCustomizationId(const std::vector<Customization>& saved, int currentId) {
    std::vector<int> ids;
    for (const auto& c : saved)
        if (c.id != 0 && ids.size() < kMaxCustomizations) ids.push_back(c.id);
    if (ids.empty()) return 0;
    if (currentId == 0) return ids.front();
    const auto it = std::find(ids.begin(), ids.end(), currentId);
    if (it == ids.end() || it + 1 == ids.end()) return 0;
    return *(it + 1);
}

CustomizationValidation validateCustomizationChanges(const Json& colorStates) {
    if (!colorStates.is_object() || colorStates.empty())
        return {false, "No changes to save. Customizations must have at least one grey note."};
    return {true, ""};
}

CustomizationSaveOutcome saveCustomizationWithValidation(KeyValueStore& store,
                                                         const std::string& copedentId,
                                                         const std::string& favoriteId,
                                                         const std::string& name,
                                                         const Json& colorStates) {
    const CustomizationValidation validation = validateCustomizationChanges(colorStates);
    if (!validation.isValid) return {false, validation.errorMessage, "info"};
    Json data = Json::object();
    data["name"] = name;
    data["description"] = generateSmartCustomizationName(colorStates);
    data["colorStates"] = colorStates;
    CustomizationResult result;
    try {
        result = addCustomizationToFavorite(store, copedentId, favoriteId, data);
    } catch (const std::exception&) {
        // Any exception from the store becomes system_error, which gets the generic message below.
        result.error = "system_error";
    }
    if (result.success)
        return {true, "Customization \"" + name + "\" saved successfully!", "success"};
    // Codes not listed, system_error among them, keep the generic failure message.
    const std::string& e = result.error;
    std::string message = "Failed to save customization. Please try again.";
    if (e == "duplicate_name")
        message = "A customization with this name already exists. Please choose a different name.";
    else if (e == "duplicate_notes")
        message = "A customization with the same grey notes already exists.";
    else if (e == "limit_reached")
        message = "Maximum 5 customizations reached. Delete one to add a new customization.";
    else if (e == "storage_load_error" || e == "storage_error")
        message = "Storage error. Please try again.";
    else if (e == "favorite_not_found")
        message = "Chord not found in favorites. Please save as favorite first.";
    return {false, message, "error"};
}

} // namespace quendel
