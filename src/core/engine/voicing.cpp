/*
 * Writes voicings and their string notes as JSON records and reads such records back. The writer
 * puts each field under a fixed key, writes null for most absent optionals, and then copies
 * unknown extra fields that do not clash with those keys. The reader checks each field's shape
 * through small helpers that throw ShapeError, fills defaults for missing fields, and keeps
 * unknown keys in `extra`, so that reading and then writing a record preserves them. Shape errors
 * and JSON library errors are caught in one place and reported through the optional error text.
 */
#include "core/engine/voicing.h"

namespace quendel {

// The pedal list is copied through its conversion to a plain vector; an id that appears in two
// groups appears twice.
std::vector<std::string> Voicing::controlSet() const {
    std::vector<std::string> out = pedalCombo;
    out.insert(out.end(), leverCombo.begin(), leverCombo.end());
    out.insert(out.end(), mecCombo.begin(), mecCombo.end());
    return out;
}

Json toJson(const StringNote& n) {
    Json out = Json::object();
    out["stringId"] = n.stringId;
    out["originalNote"] = n.originalNote;
    out["fret"] = n.fret;
    // Written as a plain list, so a list with no storage becomes [].
    out["activeControls"] = n.activeControls.ids();
    out["finalNote"] = n.finalNote ? Json(*n.finalNote) : Json(nullptr);
    out["semitonesFromRoot"] = n.semitonesFromRoot ? Json(*n.semitonesFromRoot) : Json(nullptr);
    out["isMuted"] = n.isMuted;
    out["isChordTone"] = n.isChordTone;
    out["isPlayedInVoicing"] = n.isPlayedInVoicing;
    out["isOverriddenBySplit"] = n.isOverriddenBySplit;
    out["splitType"] = n.splitType ? Json(*n.splitType) : Json(nullptr);
    return out;
}

Json toJson(const Voicing& v, bool withCopedent) {
    Json out = Json::object();
    // The id key is left out when unset, while the other optionals above are written as null.
    if (v.id) out["id"] = *v.id;
    out["fret"] = v.fret;
    out["pedalCombo"] = v.pedalCombo.ids();
    out["leverCombo"] = v.leverCombo.ids();
    out["mecCombo"] = v.mecCombo.ids();
    Json notes = Json::array();
    for (const auto& n : v.notes)
        notes.push_back(toJson(n));
    out["notes"] = std::move(notes);
    out["parentScale"] = v.parentScale ? Json(*v.parentScale) : Json(nullptr);
    out["score"] = {{"largestBlockSize", v.score.largestBlockSize},
                    {"usableStrings", v.score.usableStrings},
                    {"easeOfPlay", v.score.easeOfPlay}};
    // With withCopedent false, the copedent is left out even when one is attached.
    if (withCopedent && v.selectedCopedent) out["selectedCopedent"] = toJson(*v.selectedCopedent);
    if (v.chordName) out["chordName"] = *v.chordName;
    if (v.selectedChordType) out["selectedChordType"] = *v.selectedChordType;
    // Extras are written last and never replace a key already written, so an extra "fret" cannot
    // override the voicing's own fret.
    if (v.extra.is_object())
        for (const auto& [key, value] : v.extra.items())
            if (!out.contains(key)) out[key] = value;
    return out;
}

namespace {

// Carries a message from any helper to the single catch in voicingFromJson.
struct ShapeError {
    std::string message;
};

// A missing or null key gives an empty list; a value that is not an array, or an element that is
// not a string, throws.
std::vector<std::string> idList(const Json& v, const char* key) {
    std::vector<std::string> out;
    auto it = v.find(key);
    if (it == v.end() || it->is_null()) return out;
    if (!it->is_array()) throw ShapeError{std::string(key) + " is not a list"};
    for (const auto& id : *it) {
        if (!id.is_string()) throw ShapeError{std::string(key) + " holds a value that is no id"};
        out.push_back(id.get<std::string>());
    }
    return out;
}

std::optional<std::string> optText(const Json& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw ShapeError{std::string(key) + " is not a text"};
    return it->get<std::string>();
}

std::optional<int> optInt(const Json& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || it->is_null()) return std::nullopt;
    if (!it->is_number_integer()) throw ShapeError{std::string(key) + " is not a whole number"};
    const auto n = it->get<long long>();
    // The bound keeps the value within int before the cast: 200000 throws instead of wrapping.
    if (n < -100000 || n > 100000) throw ShapeError{std::string(key) + " is out of range"};
    return static_cast<int>(n);
}

// Unlike the other helpers, this one never throws: a missing or non-boolean value reads as false.
bool flag(const Json& v, const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

std::optional<Voicing> voicingFromJson(const Json& v, std::string* error) {
    // These are the keys the reader handles itself; every other key goes to `extra`.
    static const char* const kKnown[] = {
        "id",          "fret",  "pedalCombo",       "leverCombo", "mecCombo",         "notes",
        "parentScale", "score", "selectedCopedent", "chordName",  "selectedChordType"};
    try {
        if (!v.is_object()) throw ShapeError{"a voicing is not a record"};
        Voicing out;
        out.id = optText(v, "id");
        out.fret = optInt(v, "fret").value_or(0);
        out.pedalCombo = idList(v, "pedalCombo");
        out.leverCombo = idList(v, "leverCombo");
        out.mecCombo = idList(v, "mecCombo");
        if (auto it = v.find("notes"); it != v.end() && !it->is_null()) {
            if (!it->is_array()) throw ShapeError{"notes is not a list"};
            for (const auto& nv : *it) {
                if (!nv.is_object()) throw ShapeError{"a note is not a record"};
                StringNote n;
                n.stringId = optInt(nv, "stringId").value_or(0);
                n.originalNote = optText(nv, "originalNote").value_or("");
                // A note without its own fret takes the voicing's fret, which is why the fret is
                // read before the notes.
                n.fret = optInt(nv, "fret").value_or(out.fret);
                n.activeControls = idList(nv, "activeControls");
                n.finalNote = optText(nv, "finalNote");
                n.semitonesFromRoot = optInt(nv, "semitonesFromRoot");
                n.isMuted = flag(nv, "isMuted");
                n.isChordTone = flag(nv, "isChordTone");
                n.isPlayedInVoicing = flag(nv, "isPlayedInVoicing");
                n.isOverriddenBySplit = flag(nv, "isOverriddenBySplit");
                n.splitType = optText(nv, "splitType");
                out.notes.push_back(std::move(n));
            }
        }
        out.parentScale = optText(v, "parentScale");
        // A score that is not an object is ignored rather than rejected, and any missing part
        // reads as 0.
        if (auto it = v.find("score"); it != v.end() && it->is_object()) {
            out.score.largestBlockSize = optInt(*it, "largestBlockSize").value_or(0);
            out.score.usableStrings = optInt(*it, "usableStrings").value_or(0);
            out.score.easeOfPlay = optInt(*it, "easeOfPlay").value_or(0);
        }
        if (auto it = v.find("selectedCopedent"); it != v.end() && it->is_object()) {
            std::string copedentError;
            // The copedent reader's own message becomes this reader's error.
            auto copedent = copedentFromJson(*it, &copedentError);
            if (!copedent) throw ShapeError{copedentError};
            out.selectedCopedent = std::make_shared<const Copedent>(std::move(*copedent));
        }
        out.chordName = optText(v, "chordName");
        out.selectedChordType = optText(v, "selectedChordType");
        // Set even when no keys are unknown, so `extra` is always an object for toJson's is_object
        // check.
        out.extra = Json::object();
        for (const auto& [key, value] : v.items()) {
            bool known = false;
            for (const char* k : kKnown)
                known = known || key == k;
            if (!known) out.extra[key] = value;
        }
        return out;
    } catch (const ShapeError& e) {
        // The error pointer may be null, in which case only the empty result reports the failure.
        if (error) *error = e.message;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    }
    // Reached only after a caught error; the partly built voicing is discarded.
    return std::nullopt;
}

} // namespace quendel
