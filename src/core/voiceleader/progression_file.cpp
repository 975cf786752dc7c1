#include "core/voiceleader/progression_file.h"

#include "core/progression/measure_json.h"

#include <algorithm>
#include <charconv>

namespace quendel {

namespace {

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

std::optional<int> number(const Json& record, const char* name, long long lo, long long hi) {
    const auto it = record.find(name);
    if (it == record.end()) return std::nullopt;
    const auto n = wholeNumber(*it, std::max(std::abs(lo), std::abs(hi)));
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return static_cast<int>(*n);
}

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
    file.timeSignature = text(*grid, "timeSignature");
    file.tonalCenter = text(*grid, "tonalCenter");
    file.tempo = number(*grid, "tempo", 1, 10000);
    if (file.isVoiceLeaderFile) {
        const Json& a = *grid;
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
