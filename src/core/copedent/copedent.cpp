/*
 * Reads a copedent record from JSON into Copedent and writes it back. Reading throws ReadError at
 * the first malformed field, and copedentFromJson turns that, like a JSON library exception, into
 * an error text and an empty result. Each structure read keeps its source object in `raw`. Writing
 * emits the known fields and then, through inKeyOrder, the raw fields it does not model, so those
 * survive a round trip. Knee levers are always fitted into the twelve fixed slots.
 */
#include "core/copedent/copedent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quendel {
namespace {

// Semitone values beyond eight octaves are not an instrument; they are refused as malformed.
constexpr int kMaxSemitones = 96;
// String ids run from 1 to 1000, both for strings and for the keys of change maps.
constexpr int kMaxStringId = 1000;

// Thrown by fail() and caught in copedentFromJson, which turns it into an error text.
struct ReadError {
    std::string message;
};

[[noreturn]] void fail(const std::string& what) {
    throw ReadError{what};
}

// A value that is not whole, or lies outside [lo, hi], fails with the caller's wording; the
// callers' bounds fit in int, so the cast keeps the value.
int boundedInt(const Json& v, long long lo, long long hi, const std::string& what) {
    auto n = wholeNumber(v, 1'000'000'000'000'000LL);
    if (!n || *n < lo || *n > hi) fail(what + " is not a whole number in range");
    return static_cast<int>(*n);
}

// A change-map key must be one to four decimal digits naming an id from 1 to 1000, e.g. "05" reads
// 5 while "0" and "a1" fail. The digit check keeps std::stoi from throwing.
int stringIdFromKey(const std::string& key) {
    if (key.empty() || key.size() > 4 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        fail("a change names the string '" + key + "', which is not a string id");
    const int id = std::stoi(key);
    if (id < 1 || id > kMaxStringId) fail("a change names an impossible string id " + key);
    return id;
}

// A missing or null field yields the fallback; a present value of another type is an error rather
// than being converted.
std::string text(const Json& obj, const char* key, const std::string& fallback = "") {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_string()) fail(std::string("the field '") + key + "' is not a text");
    return it->get<std::string>();
}

// A missing or null list reads as no list (nullptr); any other non-array value fails.
const Json* list(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_array()) fail(std::string("the field '") + key + "' is not a list");
    return &*it;
}

// A record written in its documented key order: the known fields first, in that order, then the
// fields this program does not know, in the order they were read.
Json inKeyOrder(Json known, const Json& raw) {
    // Known fields already set win over raw fields of the same key; the remaining raw fields are
    // appended.
    if (raw.is_object())
        for (const auto& [key, value] : raw.items())
            if (!known.contains(key)) known[key] = value;
    return known;
}

// A missing name falls back to the id. Changes of zero are dropped, so changes lists only the
// strings the control moves. 'active' is read for levers only, and is true only when stored as the
// boolean true.
Control readControl(const Json& v, bool isLever) {
    if (!v.is_object()) fail("a control is not a record");
    Control c;
    c.raw = v;
    c.id = text(v, "id");
    if (c.id.empty()) fail("a control has no id");
    c.name = text(v, "name", c.id);
    if (auto it = v.find("changes"); it != v.end() && !it->is_null()) {
        if (!it->is_object()) fail("the changes of " + c.id + " are not a map");
        for (const auto& [key, value] : it->items()) {
            const int change =
                boundedInt(value, -kMaxSemitones, kMaxSemitones, "a change of " + c.id);
            if (change != 0) c.changes.emplace_back(stringIdFromKey(key), change);
        }
    }
    if (isLever) {
        auto it = v.find("active");
        c.active = it != v.end() && it->is_boolean() && it->get<bool>();
    }
    return c;
}

std::vector<Control> readControls(const Json& obj, const char* key, bool isLever) {
    std::vector<Control> out;
    if (const Json* arr = list(obj, key))
        for (const auto& v : *arr)
            out.push_back(readControl(v, isLever));
    return out;
}

// The knee levers as the twelve slots in their fixed order: a slot the record does not list is
// an inactive lever named after its id. A lever id that is no slot, or a slot listed twice, is
// not a copedent this program can have written.
std::vector<Control> twelveLeverSlots(std::vector<Control> read) {
    // Every slot starts as an inactive placeholder named by its id; each lever read replaces its
    // slot, keeping its own name and state. E.g. a record listing only "RKR" fills index 5 and
    // leaves eleven placeholders.
    std::vector<Control> slots;
    for (const auto& id : kneeLeverIds()) {
        Control slot;
        slot.id = id;
        slot.name = id;
        slots.push_back(std::move(slot));
    }
    std::vector<bool> seen(slots.size(), false);
    for (auto& lever : read) {
        const auto& ids = kneeLeverIds();
        const auto at = std::find(ids.begin(), ids.end(), lever.id);
        if (at == ids.end())
            fail("the knee lever '" + lever.id + "' is not one of the twelve slots");
        const auto index = static_cast<std::size_t>(at - ids.begin());
        if (seen[index]) fail("the knee lever " + lever.id + " appears twice");
        seen[index] = true;
        slots[index] = std::move(lever);
    }
    return slots;
}

Split readSplit(const Json& v) {
    if (!v.is_object()) fail("a split is not a record");
    Split s;
    s.raw = v;
    // value() gives null when 'stringId' is absent, and boundedInt refuses null, so the id is
    // required.
    s.stringId = boundedInt(v.value("stringId", Json()), 1, kMaxStringId, "a split's string id");
    s.openNote = text(v, "openNote");
    const Json* controls = list(v, "conflictingControls");
    // A missing list and a list without exactly two entries are refused alike.
    if (!controls || controls->size() != 2) fail("a split does not name exactly two controls");
    for (const auto& cv : *controls) {
        if (!cv.is_object()) fail("a split control is not a record");
        ConflictingControl cc;
        cc.raw = cv;
        cc.id = text(cv, "id");
        cc.name = text(cv, "name", cc.id);
        cc.type = text(cv, "type");
        s.conflictingControls.push_back(std::move(cc));
    }
    s.manualSemitoneChange = boundedInt(v.value("manualSemitoneChange", Json()), -kMaxSemitones,
                                        kMaxSemitones, "a split's change");
    // A missing state reads as "DEFINE"; only the three known states are accepted.
    s.isIncludedInCalculation = text(v, "isIncludedInCalculation", "DEFINE");
    if (s.isIncludedInCalculation != "include" && s.isIncludedInCalculation != "exclude" &&
        s.isIncludedInCalculation != "DEFINE")
        fail("a split has the unknown state '" + s.isIncludedInCalculation + "'");
    return s;
}

Copedent readCopedent(const Json& v) {
    if (!v.is_object()) fail("the value is not a record");
    Copedent c;
    c.raw = v;
    // A missing id or name reads as empty here; checkCopedentFile requires the name separately.
    c.id = text(v, "id");
    c.name = text(v, "name");
    if (auto it = v.find("metadata"); it != v.end() && it->is_object()) {
        const Json& m = *it;
        c.metadata.raw = m;
        // Metadata fields that are missing or not texts read as empty instead of failing, unlike
        // the record's other texts.
        auto soft = [&](const char* key) {
            auto f = m.find(key);
            return f != m.end() && f->is_string() ? f->get<std::string>() : std::string();
        };
        c.metadata.description = soft("description");
        c.metadata.author = soft("author");
        c.metadata.authorBio = soft("authorBio");
        c.metadata.socialMedia = soft("socialMedia");
        c.metadata.dateCreated = soft("dateCreated");
        c.metadata.lastModified = soft("lastModified");
    }
    if (const Json* strings = list(v, "strings")) {
        for (const auto& sv : *strings) {
            if (!sv.is_object()) fail("a string is not a record");
            StringRecord s;
            s.raw = sv;
            s.id = boundedInt(sv.value("id", Json()), 1, kMaxStringId, "a string id");
            s.openNote = text(sv, "openNote");
            // A string id that appears twice is refused; each new string is compared with all
            // those already read.
            if (std::any_of(c.strings.begin(), c.strings.end(),
                            [&](const StringRecord& o) { return o.id == s.id; }))
                fail("the string id " + std::to_string(s.id) + " appears twice");
            c.strings.push_back(std::move(s));
        }
    }
    c.pedals = readControls(v, "pedals", false);
    // Levers are read as listed first, then fitted into the twelve slots.
    c.kneeLevers = twelveLeverSlots(readControls(v, "kneeLevers", true));
    if (const Json* splits = list(v, "detectedSplits"))
        for (const auto& sv : *splits)
            c.detectedSplits.push_back(readSplit(sv));
    c.mechanisms = readControls(v, "mechanisms", false);
    // Each combination list must hold only text ids; the entries keep the map's iteration order.
    if (auto it = v.find("mechanismCombinations"); it != v.end() && !it->is_null()) {
        if (!it->is_object()) fail("the mechanism combinations are not a map");
        for (const auto& [key, value] : it->items()) {
            if (!value.is_array()) fail("the combinations of " + key + " are not a list");
            std::vector<std::string> ids;
            for (const auto& id : value) {
                if (!id.is_string()) fail("a combination of " + key + " is not a control id");
                ids.push_back(id.get<std::string>());
            }
            c.mechanismCombinations.emplace_back(key, std::move(ids));
        }
    }
    return c;
}

// Keys are written as decimal texts, e.g. {3, -1} becomes {"3": -1}.
Json changesJson(const std::vector<std::pair<int, int>>& changes) {
    Json out = Json::object();
    for (const auto& [stringId, semitones] : changes)
        out[std::to_string(stringId)] = semitones;
    return out;
}

// Writes id, name, changes and, for levers, active, followed by the raw record's other fields.
Json controlJson(const Control& c, bool isLever) {
    Json out = Json::object();
    out["id"] = c.id;
    out["name"] = c.name;
    out["changes"] = changesJson(c.changes);
    if (isLever) out["active"] = c.active;
    return inKeyOrder(std::move(out), c.raw);
}

Json controlsJson(const std::vector<Control>& controls, bool isLever) {
    Json out = Json::array();
    for (const auto& c : controls)
        out.push_back(controlJson(c, isLever));
    return out;
}

} // namespace

// A string the control does not change reads as 0.
int Control::changeFor(int stringId) const {
    for (const auto& [id, semitones] : changes)
        if (id == stringId) return semitones;
    return 0;
}

// Keeps changes free of zero entries: setting 0 removes the string's entry; any other value
// updates the entry in place or appends one.
void Control::setChange(int stringId, int semitones) {
    auto it = std::find_if(changes.begin(), changes.end(),
                           [&](const auto& e) { return e.first == stringId; });
    if (semitones == 0) {
        if (it != changes.end()) changes.erase(it);
    } else if (it != changes.end()) {
        it->second = semitones;
    } else {
        changes.emplace_back(stringId, semitones);
    }
}

const StringRecord* Copedent::findString(int stringId) const {
    for (const auto& s : strings)
        if (s.id == stringId) return &s;
    return nullptr;
}

namespace {
const Control* findIn(const std::vector<Control>& controls, const std::string& id) {
    for (const auto& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}
} // namespace

const Control* Copedent::findPedal(const std::string& id) const {
    return findIn(pedals, id);
}
const Control* Copedent::findLever(const std::string& id) const {
    return findIn(kneeLevers, id);
}
const Control* Copedent::findMechanism(const std::string& id) const {
    return findIn(mechanisms, id);
}

// Searches pedals, then levers, then mechanisms; an id present in more than one kind resolves to
// the first found.
const Control* Copedent::findControl(const std::string& id) const {
    if (const Control* c = findPedal(id)) return c;
    if (const Control* c = findLever(id)) return c;
    return findMechanism(id);
}

const std::vector<std::string>* Copedent::combinationsFor(const std::string& id) const {
    for (const auto& [key, ids] : mechanismCombinations)
        if (key == id) return &ids;
    return nullptr;
}

// Adds an empty entry when id has none; the returned reference holds only until
// mechanismCombinations grows again.
std::vector<std::string>& Copedent::combinationsEntry(const std::string& id) {
    for (auto& [key, ids] : mechanismCombinations)
        if (key == id) return ids;
    mechanismCombinations.emplace_back(id, std::vector<std::string>{});
    return mechanismCombinations.back().second;
}

// The slot order that twelveLeverSlots and the written kneeLevers follow.
const std::vector<std::string>& kneeLeverIds() {
    static const std::vector<std::string> ids{"LKL",  "VL",  "LKR",  "RKL",  "VR",  "RKR",
                                              "LKL2", "VL2", "LKR2", "RKL2", "VR2", "RKR2"};
    return ids;
}

// Reads the digits after the first character, e.g. "P12" gives 12. An id shorter than 2 or longer
// than 9 characters, or with a non-digit after the first, gives -1; the length limit keeps the at
// most eight digits within int.
int controlNumber(const std::string& controlId) {
    if (controlId.size() < 2 || controlId.size() > 9) return -1;
    int n = 0;
    for (std::size_t i = 1; i < controlId.size(); ++i) {
        const char ch = controlId[i];
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n;
}

Json toJson(const Copedent& c) {
    Json out = Json::object();
    // An empty id is written as null.
    out["id"] = c.id.empty() ? Json(nullptr) : Json(c.id);
    out["name"] = c.name;

    Json meta = Json::object();
    meta["description"] = c.metadata.description;
    meta["author"] = c.metadata.author;
    meta["authorBio"] = c.metadata.authorBio;
    meta["socialMedia"] = c.metadata.socialMedia;
    meta["dateCreated"] = c.metadata.dateCreated;
    meta["lastModified"] = c.metadata.lastModified;
    out["metadata"] = inKeyOrder(std::move(meta), c.metadata.raw);

    Json strings = Json::array();
    for (const auto& s : c.strings) {
        Json sj = Json::object();
        sj["id"] = s.id;
        sj["openNote"] = s.openNote;
        // String changes are not modelled: the 'changes' value read is written back as it was, or
        // as an empty object when there was none.
        const bool hasChanges = s.raw.is_object() && s.raw.contains("changes");
        sj["changes"] = hasChanges ? s.raw["changes"] : Json::object();
        strings.push_back(inKeyOrder(std::move(sj), s.raw));
    }
    out["strings"] = std::move(strings);
    out["pedals"] = controlsJson(c.pedals, false);
    out["kneeLevers"] = controlsJson(c.kneeLevers, true);

    Json splits = Json::array();
    for (const auto& s : c.detectedSplits) {
        Json sj = Json::object();
        sj["stringId"] = s.stringId;
        sj["openNote"] = s.openNote;
        Json controls = Json::array();
        for (const auto& cc : s.conflictingControls) {
            Json cj = Json::object();
            cj["id"] = cc.id;
            cj["name"] = cc.name;
            cj["type"] = cc.type;
            controls.push_back(inKeyOrder(std::move(cj), cc.raw));
        }
        sj["conflictingControls"] = std::move(controls);
        sj["manualSemitoneChange"] = s.manualSemitoneChange;
        sj["isIncludedInCalculation"] = s.isIncludedInCalculation;
        splits.push_back(inKeyOrder(std::move(sj), s.raw));
    }
    out["detectedSplits"] = std::move(splits);
    out["mechanisms"] = controlsJson(c.mechanisms, false);

    Json combos = Json::object();
    for (const auto& [key, ids] : c.mechanismCombinations)
        combos[key] = ids;
    out["mechanismCombinations"] = std::move(combos);
    // Unknown top-level fields from the record read follow the known ones.
    return inKeyOrder(std::move(out), c.raw);
}

// Both the readers' own errors and JSON library exceptions become an error text and an empty
// result; error may be null when the reason is not wanted.
std::optional<Copedent> copedentFromJson(const Json& value, std::string* error) {
    try {
        return readCopedent(value);
    } catch (const ReadError& e) {
        if (error) *error = e.message;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

} // namespace quendel
