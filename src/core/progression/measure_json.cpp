/*
 * Converts the measure grid to and from its JSON form. The writers emit every field and write an
 * empty slot's chord as null. The readers check shape from the top down: the list, then each
 * measure, then each chord. They stop at the first bad part, return nothing for the whole value,
 * and leave that part's reason in `error` if one was given. Size limits are checked before any
 * element is read.
 */
#include "core/progression/measure_json.h"

namespace quendel {

namespace {

// Writes the reason only when the caller passed a place for it.
template <class T> std::optional<T> fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

} // namespace

Json toJson(const ChordInSlot& chord) {
    Json out = Json::object();
    out["root"] = chord.root;
    out["type"] = chord.type;
    return out;
}

Json toJson(const Measure& measure) {
    Json out = Json::object();
    // The id is written as a number or a string, whichever the variant holds.
    std::visit([&](const auto& id) { out["id"] = id; }, measure.id);
    Json slots = Json::array();
    for (const auto& slot : measure.slots) {
        Json s = Json::object();
        s["beat"] = slot.beat;
        // An empty slot becomes an explicit null, which `measureFromJson` reads back as no chord.
        s["chord"] = slot.chord ? toJson(*slot.chord) : Json(nullptr);
        slots.push_back(std::move(s));
    }
    out["slots"] = std::move(slots);
    return out;
}

Json toJson(const std::vector<Measure>& measures) {
    Json out = Json::array();
    for (const auto& m : measures)
        out.push_back(toJson(m));
    return out;
}

std::optional<ChordInSlot> chordInSlotFromJson(const Json& value, std::string* error) {
    if (!value.is_object()) return fail<ChordInSlot>(error, "a chord is not a record");
    const auto root = value.find("root");
    const auto type = value.find("type");
    // The root must be a non-empty string, but the type may be an empty string.
    if (root == value.end() || !root->is_string() || root->get_ref<const std::string&>().empty())
        return fail<ChordInSlot>(error, "a chord has no root");
    if (type == value.end() || !type->is_string())
        return fail<ChordInSlot>(error, "a chord has no type");
    return ChordInSlot{root->get<std::string>(), type->get<std::string>()};
}

std::optional<Measure> measureFromJson(const Json& value, std::string* error) {
    if (!value.is_object()) return fail<Measure>(error, "a measure is not a record");
    Measure measure;
    // An id that `wholeNumber` accepts with the bound 1,000,000 becomes a number, and otherwise a
    // string id is kept. Any other id leaves the default 0 and does not fail the read.
    if (const auto id = value.find("id"); id != value.end()) {
        if (const auto number = wholeNumber(*id, 1'000'000))
            measure.id = static_cast<int>(*number);
        else if (id->is_string())
            measure.id = id->get<std::string>();
    }
    const auto slots = value.find("slots");
    if (slots == value.end() || !slots->is_array())
        return fail<Measure>(error, "a measure has no slots");
    // The slot count is checked before any slot is read.
    if (slots->size() > kMaxSlotsPerMeasure)
        return fail<Measure>(error, "a measure has too many slots");
    for (const auto& s : *slots) {
        if (!s.is_object()) return fail<Measure>(error, "a slot is not a record");
        Slot slot;
        // A slot's beat defaults to its 1-based place, so the third slot gets 3. A beat that
        // `wholeNumber` rejects with the bound 64 is ignored rather than failing.
        slot.beat = static_cast<int>(measure.slots.size()) + 1;
        if (const auto beat = s.find("beat"); beat != s.end())
            if (const auto number = wholeNumber(*beat, 64)) slot.beat = static_cast<int>(*number);
        // A missing or null chord leaves the slot empty, and any other value must read as a chord
        // record.
        if (const auto chord = s.find("chord"); chord != s.end() && !chord->is_null()) {
            auto read = chordInSlotFromJson(*chord, error);
            // The reason has already been written by `chordInSlotFromJson`.
            if (!read) return std::nullopt;
            slot.chord = std::move(*read);
        }
        measure.slots.push_back(std::move(slot));
    }
    return measure;
}

std::optional<std::vector<Measure>> measuresFromJson(const Json& value, std::size_t maxMeasures,
                                                     std::string* error) {
    if (!value.is_array()) return fail<std::vector<Measure>>(error, "the measures are not a list");
    // The caller chooses `maxMeasures`, and an oversized list fails before any measure is read.
    if (value.size() > maxMeasures)
        return fail<std::vector<Measure>>(error, "there are too many measures");
    std::vector<Measure> measures;
    for (const auto& m : value) {
        auto read = measureFromJson(m, error);
        // One bad measure rejects the whole list, so no partial grid is returned.
        if (!read) return std::nullopt;
        measures.push_back(std::move(*read));
    }
    return measures;
}

} // namespace quendel
