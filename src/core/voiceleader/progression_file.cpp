/*
 * Reads a progression file from JSON and converts position-keyed grid data to and from its file
 * form. readProgressionFile accepts either a bare grid or a "voice-leader-arrangement" wrapper
 * whose arrangement object holds the grid plus the voice-leading fields; any other fileType is
 * rejected. Measures and entries fail the whole read when malformed, while filters, locks and
 * numeric lists drop bad items and keep going. Filters are stored under progression indices and
 * locks under position keys, so both conversions need the measure list. The checked* helpers and
 * checkGrid repair values instead of failing, recording repairs and counting dropped chords.
 */
#include "core/voiceleader/progression_file.h"

#include "core/progression/measure_json.h"
#include "core/theory/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quendel {

namespace {

// The whole key must be a non-negative decimal: "3" and "03" give 3, while "", "-1" and "3a" give
// nothing.
std::optional<int> indexFromKey(const std::string& key) {
    int value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc{} || end != key.data() + key.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<std::string> text(const Json& record, const char* name) {
    const auto it = record.find(name);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The larger of |lo| and |hi| is the bound passed to wholeNumber, and the result must then lie in
// [lo, hi]; for a tempo range of 1 to 10000, a value of 20000 gives nothing.
std::optional<int> number(const Json& record, const char* name, long long lo, long long hi) {
    const auto it = record.find(name);
    if (it == record.end()) return std::nullopt;
    const auto n = wholeNumber(*it, std::max(std::abs(lo), std::abs(hi)));
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return static_cast<int>(*n);
}

// A non-array gives an empty list. Items that are not whole numbers or are out of range are
// skipped without failing, and `max` counts only kept values, so skipped items do not use up the
// cap.
std::vector<int> numberList(const Json& value, long long lo, long long hi, std::size_t max) {
    std::vector<int> out;
    if (!value.is_array()) return out;
    for (const auto& v : value) {
        if (out.size() >= max) break;
        const auto n = wholeNumber(v, std::max(std::abs(lo), std::abs(hi)));
        if (n && *n >= lo && *n <= hi) out.push_back(static_cast<int>(*n));
    }
    return out;
}

} // namespace

// Keys that are not indices, values that are not arrays, and indices beyond the last chord are
// skipped. Each filter keeps at most 24 intervals in -48..48, and "3" and "03" land on the same
// slot, the later one winning.
std::map<Position, std::vector<int>> filtersFromIndexKeys(const Json& filters,
                                                          const std::vector<Measure>& measures) {
    std::map<Position, std::vector<int>> out;
    if (!filters.is_object()) return out;
    for (const auto& [key, value] : filters.items()) {
        const auto index = indexFromKey(key);
        if (!index || !value.is_array()) continue;
        if (const auto position = positionForProgressionIndex(measures, *index))
            out[*position] = numberList(value, -48, 48, 24);
    }
    return out;
}

// A lock may be a position-key string or a numeric index. It is kept only when its slot holds a
// chord and it is not already in the list.
std::vector<Position> locksFromJson(const Json& locks, const std::vector<Measure>& measures) {
    std::vector<Position> out;
    if (!locks.is_array()) return out;
    for (const auto& lock : locks) {
        std::optional<Position> position;
        if (lock.is_string()) {
            position = parsePositionKey(lock.get_ref<const std::string&>());
        } else if (const auto index = wholeNumber(lock, kMaxFileEntries)) {
            // Older files lock a chord by its progression index.
            position = positionForProgressionIndex(measures, static_cast<int>(*index));
        }
        if (position && chordAt(measures, *position) &&
            std::find(out.begin(), out.end(), *position) == out.end())
            out.push_back(*position);
    }
    return out;
}

// Filters whose slot has no progression index (a negative result) are left out of the file.
Json filtersToIndexKeys(const std::map<Position, std::vector<int>>& filters,
                        const std::vector<Measure>& measures) {
    Json out = Json::object();
    for (const auto& [position, intervals] : filters) {
        const int index =
            getProgressionIndexForSlot(measures, position.measureIndex, position.slotIndex);
        if (index >= 0) out[std::to_string(index)] = intervals;
    }
    return out;
}

Json locksToJson(const std::vector<Position>& locks) {
    Json out = Json::array();
    for (const Position p : locks)
        out.push_back(positionKey(p));
    return out;
}

// Accepts one letter A–G, optionally followed by '#' or 'b': "Bb" passes, while "Bbb", "H" and ""
// fail.
bool isRootName(std::string_view text) {
    if (text.empty() || text.size() > 2 || text[0] < 'A' || text[0] > 'G') return false;
    return text.size() == 1 || text[1] == '#' || text[1] == 'b';
}

bool isKeyName(std::string_view text) {
    // Strips a single trailing 'm', so "F#m" checks "F#" and a lone "m" checks "" and fails.
    if (!text.empty() && text.back() == 'm') text.remove_suffix(1);
    return isRootName(text);
}

// A non-object record gives null, so callers can chain lookups on malformed measures and slots.
const Json* field(const Json& record, const char* name) {
    if (!record.is_object()) return nullptr;
    const auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

std::string checkedTimeSignature(const Json* value) {
    // Anything but exactly "3/4", including a missing value, becomes "4/4".
    return value && value->is_string() && value->get_ref<const std::string&>() == "3/4" ? "3/4"
                                                                                        : "4/4";
}

std::string checkedKey(const Json* value) {
    if (value && value->is_string() && isKeyName(value->get_ref<const std::string&>()))
        return value->get<std::string>();
    return "C";
}

int checkedTempo(const Json* value, std::vector<std::string>& repairs) {
    if (!value || !value->is_number()) {
        if (value) repairs.push_back("tempo is not a number");
        return 120;
    }
    const double tempo = value->get<double>();
    if (!std::isfinite(tempo)) return 120;
    const double held = std::clamp(std::round(tempo), 40.0, 500.0);
    if (held != tempo) repairs.push_back("tempo held to 40-500");
    return static_cast<int>(held);
}

namespace {

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string cutText(std::string text, std::size_t limit) {
    // Text within the limit is returned unchanged, so text[end] below is read only when end is
    // inside the string.
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    // Backs up over continuation bytes to the lead byte of the split character. For the bytes
    // "ab", a 3-byte character and "x", with limit 4: indices 4 and 3 are continuations, so the
    // cut lands at 2 and gives "ab".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

} // namespace

std::string checkedText(const Json* value, std::size_t limit, const std::string& fallback) {
    if (!value || !value->is_string()) return fallback;
    // A non-string gives the fallback uncut; a string is cut to the limit.
    return cutText(value->get<std::string>(), limit);
}

std::vector<std::string> checkedTags(const Json* value, std::size_t maxTags, std::size_t limit) {
    std::vector<std::string> tags;
    if (!value || !value->is_array()) return tags;
    for (const auto& tag : *value) {
        if (tags.size() >= maxTags) break;
        // Empty strings are skipped and do not count towards maxTags.
        if (tag.is_string() && !tag.get_ref<const std::string&>().empty())
            tags.push_back(cutText(tag.get<std::string>(), limit));
    }
    return tags;
}

// A non-array gives nothing. Otherwise every kept measure gets exactly `beats` slots numbered from
// 1, missing slots become empty, and a chord survives only with a valid root and a known type.
// Example: in 3/4, a measure listing four slots with chords keeps three and counts one dropped.
std::optional<GridCheck> checkGrid(const Json& value, std::string_view timeSignature) {
    if (!value.is_array()) return std::nullopt;
    GridCheck check;
    const int beats = beatsPerMeasure(timeSignature);
    const std::size_t count = std::min<std::size_t>(value.size(), kMaxGridMeasures);
    if (value.size() > count) {
        check.repairs.push_back("measures beyond the " + std::to_string(kMaxGridMeasures) +
                                "th were cut");
        // The non-null chords in cut measures are counted as dropped, so the caller can report
        // what was lost.
        for (std::size_t m = count; m < value.size(); ++m)
            if (const Json* slots = field(value[m], "slots"); slots && slots->is_array())
                for (const auto& slot : *slots)
                    if (const Json* chord = field(slot, "chord"); chord && !chord->is_null())
                        ++check.droppedChords;
    }
    for (std::size_t m = 0; m < count; ++m) {
        const Json& item = value[m];
        Measure measure;
        measure.id = static_cast<int>(m);
        // A whole-number id up to 1,000,000 or a string id of at most 50 characters is kept;
        // otherwise the id stays the measure's index.
        if (const Json* id = field(item, "id")) {
            if (const auto number = wholeNumber(*id, 1'000'000))
                measure.id = static_cast<int>(*number);
            else if (id->is_string() && id->get_ref<const std::string&>().size() <= 50)
                measure.id = id->get<std::string>();
        }
        // A non-record measure is still kept, as an empty one, because field returns null for
        // every lookup on it.
        if (!item.is_object()) check.repairs.push_back("a measure was not a record");
        const Json* slots = field(item, "slots");
        const std::size_t given = slots && slots->is_array() ? slots->size() : 0;
        for (int s = 0; s < beats; ++s) {
            Slot slot;
            slot.beat = s + 1;
            if (static_cast<std::size_t>(s) < given) {
                const Json* chord = field((*slots)[static_cast<std::size_t>(s)], "chord");
                if (chord && !chord->is_null()) {
                    const Json* root = field(*chord, "root");
                    const Json* type = field(*chord, "type");
                    if (root && root->is_string() &&
                        isRootName(root->get_ref<const std::string&>()) && type &&
                        type->is_string() && findChordType(type->get_ref<const std::string&>()))
                        slot.chord =
                            ChordInSlot{root->get<std::string>(), type->get<std::string>()};
                    else
                        ++check.droppedChords;
                }
            }
            measure.slots.push_back(std::move(slot));
        }
        // This runs only when `given` exceeds `beats`, which requires `slots` to be an array, so
        // the dereference is reached only then.
        for (std::size_t s = static_cast<std::size_t>(beats); s < given; ++s)
            if (const Json* chord = field((*slots)[s], "chord"); chord && !chord->is_null())
                ++check.droppedChords;
        check.measures.push_back(std::move(measure));
    }
    // A grid with no measures gets one empty measure, so callers always get at least one.
    if (check.measures.empty()) {
        check.measures = emptyMeasures(1, beats);
        check.repairs.push_back("an empty grid was given one measure");
    }
    return check;
}

ProgressionFileRead readProgressionFile(std::string_view content) {
    ProgressionFileRead read;
    std::string error;
    const auto json =
        parseBoundedJson(content, kMaxProgressionFileBytes, kMaxProgressionJsonDepth, &error);
    if (!json) {
        read.error = error;
        return read;
    }
    if (!json->is_object()) {
        read.error = "the file is not a progression";
        return read;
    }
    ProgressionFile file;
    file.name = text(*json, "name");
    const Json* grid = &*json;
    // A non-string fileType reads as nullopt and fails this comparison, so it falls through to the
    // rejection below.
    if (text(*json, "fileType") == "voice-leader-arrangement") {
        const auto arrangement = json->find("arrangement");
        if (arrangement == json->end() || !arrangement->is_object()) {
            read.error = "Missing arrangement data";
            return read;
        }
        file.isVoiceLeaderFile = true;
        grid = &*arrangement;
    } else if (json->contains("fileType")) {
        read.error = "Invalid file type - not a Voice Leader arrangement";
        return read;
    }
    // Looked up in the arrangement object for Voice Leader files and in the root record otherwise.
    const auto measures = grid->find("measures");
    if (measures == grid->end()) {
        read.error = "the file has no measures";
        return read;
    }
    auto readMeasures = measuresFromJson(*measures, kMaxFileMeasures, &error);
    if (!readMeasures) {
        read.error = error;
        return read;
    }
    file.measures = std::move(*readMeasures);
    // These fields are only read here, not checked; a missing or non-string value stays nullopt.
    file.timeSignature = text(*grid, "timeSignature");
    file.tonalCenter = text(*grid, "tonalCenter");
    file.tempo = number(*grid, "tempo", 1, 10000);
    if (file.isVoiceLeaderFile) {
        const Json& a = *grid;
        // Filters and locks are resolved against file.measures, so they must be read after the
        // measures.
        file.resultsPerFret = number(a, "resultsPerFret", 1, 3);
        if (const auto it = a.find("chordIntervalFilters"); it != a.end())
            file.chordIntervalFilters = filtersFromIndexKeys(*it, file.measures);
        if (const auto it = a.find("lockedVoicings"); it != a.end())
            file.lockedVoicings = locksFromJson(*it, file.measures);
        if (const auto it = a.find("maskedStrings"); it != a.end())
            file.maskedStrings = numberList(*it, 1, 64, 64);
        file.playFromMeasure = number(a, "playFromMeasure", 0, 100000);
        file.copedentId = text(a, "copedentId");
        file.copedentName = text(a, "copedentName");
        if (const auto it = a.find("voiceLeadingArrangement"); it != a.end()) {
            // Unlike filters and locks, a non-array, an oversized list or any single bad entry
            // fails the whole read.
            if (!it->is_array() || it->size() > kMaxFileEntries) {
                read.error = "the arrangement is not a list of entries";
                return read;
            }
            for (const auto& e : *it) {
                auto entry = arrangementEntryFromJson(e, &error);
                if (!entry) {
                    read.error = error;
                    return read;
                }
                file.voiceLeadingArrangement.push_back(std::move(*entry));
            }
        }
    }
    read.file = std::move(file);
    return read;
}

} // namespace quendel
