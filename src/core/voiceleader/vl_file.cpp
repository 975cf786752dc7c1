/*
 * Builds, checks and reads Voice Leader file records as JSON objects. createVLFileData assembles a
 * record from the live state through the shared header, arrangementRecord and statisticsFor
 * helpers, so written and checked records have the same shape. checkVLFileData rebuilds every
 * field of an outside record within bounds or from defaults and collects repair notes;
 * readVLFileText and extractVLState both pass through it, and extractVLState then reads fields
 * with plain get calls, relying on the check having made each one present and of its written type.
 * getWorkSummary and workSummaryLines describe the work a load would replace, and
 * validateCopedentMatch compares a record's copedent id with the selected one.
 */
#include "core/voiceleader/vl_file.h"

#include "core/progression/measure_json.h"
#include "core/util/clock.h"
#include "core/util/text.h"
#include "core/voiceleader/progression_file.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quendel {

namespace {

// Bound passed to checkedText for a stored copedent id.
constexpr std::size_t kMaxIdLength = 200;

// The counts come in as arguments rather than being read from a state, so the check can pass the
// sizes of what survived repair; hasArrangement is true for any entry count above zero.
Json statisticsFor(const std::vector<Measure>& measures, std::size_t entries, std::size_t masked,
                   std::size_t locked) {
    Json stats = Json::object();
    stats["totalMeasures"] = measures.size();
    stats["totalChords"] = getChordCount(measures);
    stats["hasArrangement"] = entries > 0;
    stats["maskedStringCount"] = masked;
    stats["lockedVoicingCount"] = locked;
    stats["createdWith"] = "Quendel Voice Leader";
    return stats;
}

// Fixes the arrangement key names in one place for both writing and checking; an absent copedent
// id or name leaves its key out entirely rather than writing null.
Json arrangementRecord(const std::vector<Measure>& measures, const std::string& tonalCenter,
                       const std::string& timeSignature, int tempo, const std::string& displayMode,
                       bool useSymbols, bool useSharps, int resultsPerFret, const Json& filters,
                       double clickVolume, const std::optional<std::string>& copedentId,
                       const std::optional<std::string>& copedentName, const Json& entries,
                       const std::vector<int>& masked, const Json& locks, int playFromMeasure) {
    Json a = Json::object();
    a["measures"] = toJson(measures);
    a["tonalCenter"] = tonalCenter;
    a["timeSignature"] = timeSignature;
    a["tempo"] = tempo;
    a["displayMode"] = displayMode;
    a["useSymbols"] = useSymbols;
    a["useSharps"] = useSharps;
    a["resultsPerFret"] = resultsPerFret;
    a["chordIntervalFilters"] = filters;
    a["clickVolume"] = clickVolume;
    if (copedentId) a["copedentId"] = *copedentId;
    if (copedentName) a["copedentName"] = *copedentName;
    a["voiceLeadingArrangement"] = entries;
    a["maskedStrings"] = masked;
    a["lockedVoicings"] = locks;
    a["playFromMeasure"] = playFromMeasure;
    return a;
}

// fileType and version are always the current constants, so a checked record is restamped with
// this version whatever the file claimed.
Json header(const std::string& timestamp, const std::string& name, const std::string& description,
            const std::string& author, const std::vector<std::string>& tags,
            const std::string& category) {
    Json out = Json::object();
    out["fileType"] = VL_FILE_TYPE;
    out["version"] = VL_FILE_VERSION;
    out["timestamp"] = timestamp;
    out["name"] = name;
    out["description"] = description;
    out["author"] = author;
    out["tags"] = tags;
    out["category"] = category;
    return out;
}

// Passes the singular and the form with "s" appended to counted, so "locked voicing" has the
// plural "locked voicings".
std::string pluralize(int n, const std::string& word) {
    return counted(n, word, word + "s");
}

// Only a real JSON boolean counts: a missing field, a number or the string "true" all give the
// fallback.
bool boolean(const Json* value, bool fallback) {
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

// A missing, non-numeric or non-finite value gives the fallback without a note; any other value is
// rounded and clamped, and a note is logged whenever the result differs from the input, so an
// in-range 2.4 read as 2 is also reported.
int clampedWhole(const Json* value, int lo, int hi, int fallback, std::vector<std::string>& repairs,
                 const char* what) {
    if (!value || !value->is_number()) return fallback;
    const double v = value->get<double>();
    if (!std::isfinite(v)) return fallback;
    // Example: resultsPerFret 7.6 rounds to 8 and clamps to 3, giving 3 and a note.
    const double held = std::clamp(std::round(v), static_cast<double>(lo), static_cast<double>(hi));
    if (held != v) repairs.push_back(std::string(what) + " held to its range");
    return static_cast<int>(held);
}

} // namespace

// The name falls back to one built from `millis`, and the category falls back to the default;
// filters are keyed against the measures so they can be matched to chords again on reading.
Json createVLFileData(const VoiceLeaderState& state, const Copedent& copedent,
                      const FileMetadata& metadata, std::int64_t millis) {
    // For millis 42 the name is "VL Arrangement 42".
    const std::string name =
        metadata.name.empty() ? "VL Arrangement " + std::to_string(millis) : metadata.name;
    Json out = header(isoTime(millis), name, metadata.description, metadata.author, metadata.tags,
                      metadata.category.empty() ? kVLDefaultCategory : metadata.category);
    out["arrangement"] = arrangementRecord(
        state.measures, state.tonalCenter, state.timeSignature, state.tempo, state.displayMode,
        state.useSymbols, state.useSharps, state.resultsPerFret,
        filtersToIndexKeys(state.chordIntervalFilters, state.measures), state.clickVolume,
        copedent.id, copedent.name, toJson(state.voiceLeadingArrangement), state.maskedStrings,
        locksToJson(state.lockedVoicings), state.playFromMeasure);
    // Statistics come from the live state's own sizes here, unlike the check, which counts only
    // the surviving data.
    out["statistics"] = statisticsFor(state.measures, state.voiceLeadingArrangement.size(),
                                      state.maskedStrings.size(), state.lockedVoicings.size());
    return out;
}

// Only two cases are refused, a non-Voice-Leader file and a missing arrangement object; every
// other field is repaired. Order matters: the time signature is read before the measures because
// checkGrid needs it, and the grid is fixed before the play-from measure, entries, locks and
// filters, which are all checked against it.
FileCheck checkVLFileData(const Json& record) {
    FileCheck check;
    // A top level that is not an object gets the same message as a wrong fileType.
    if (!record.is_object()) {
        check.error = "Invalid file type - not a Voice Leader arrangement";
        return check;
    }
    const Json* type = field(record, "fileType");
    if (!type || !type->is_string() || type->get_ref<const std::string&>() != VL_FILE_TYPE) {
        check.error = "Invalid file type - not a Voice Leader arrangement";
        return check;
    }
    const Json* arrangement = field(record, "arrangement");
    if (!arrangement || !arrangement->is_object()) {
        check.error = "Missing arrangement data";
        return check;
    }
    const Json& a = *arrangement;
    auto& repairs = check.repairs;

    const std::string timeSignature = checkedTimeSignature(field(a, "timeSignature"));
    // Defaults stay in place when the measures field is absent; when it is present but checkGrid
    // rejects it, a note is logged and the defaults stay as well.
    std::vector<Measure> measures = defaultMeasures();
    if (const Json* m = field(a, "measures")) {
        if (auto grid = checkGrid(*m, timeSignature)) {
            measures = std::move(grid->measures);
            check.droppedChords = grid->droppedChords;
            repairs.insert(repairs.end(), grid->repairs.begin(), grid->repairs.end());
        } else {
            repairs.push_back("the measures were not a list");
        }
    }
    // Applies only when the measures field is absent altogether, not when it was present but
    // unreadable.
    if (timeSignature == "3/4" && field(a, "measures") == nullptr) measures = emptyMeasures(4, 3);

    // The text is bounded to 20 characters, then anything but the three known modes silently
    // becomes "names" with no repair note.
    std::string displayMode = checkedText(field(a, "displayMode"), 20, "names");
    if (displayMode != "names" && displayMode != "roman" && displayMode != "nashville")
        displayMode = "names";
    // Stays 0.1 when the field is missing or not a number. A non-finite number also keeps 0.1 but
    // logs a note, since 0.1 differs from it; 0.5 becomes 0.25 with a note.
    double clickVolume = 0.1;
    if (const Json* v = field(a, "clickVolume"); v && v->is_number()) {
        const double volume = v->get<double>();
        if (std::isfinite(volume)) clickVolume = std::clamp(volume, 0.0, 0.25);
        if (clickVolume != volume) repairs.push_back("click volume held to 0-0.25");
    }
    const int resultsPerFret =
        clampedWhole(field(a, "resultsPerFret"), 1, 3, 1, repairs, "results per fret");
    // Taken from the repaired grid, so with 8 measures a playFromMeasure of 12 is held to 8.
    const int measureCount = static_cast<int>(measures.size());
    int playFrom =
        clampedWhole(field(a, "playFromMeasure"), 0, measureCount, 0, repairs, "play-from measure");

    // The id is kept only as a non-empty string; the name is kept even when it is an empty string.
    std::optional<std::string> copedentId, copedentName;
    if (const Json* v = field(a, "copedentId");
        v && v->is_string() && !v->get_ref<const std::string&>().empty())
        copedentId = checkedText(v, kMaxIdLength);
    if (const Json* v = field(a, "copedentName"); v && v->is_string())
        copedentName = checkedText(v, kMaxFileNameLength);

    // Entries: readable ones only, frets held to the neck, one per position, each on a chord.
    Json entries = Json::array();
    // Positions already given an entry; the first entry for a position wins and later ones are
    // dropped.
    std::set<Position> taken;
    if (const Json* list = field(a, "voiceLeadingArrangement"); list && list->is_array()) {
        for (const auto& item : *list) {
            // The cap counts kept entries; once it is reached the rest of the list is ignored
            // without a repair note.
            if (entries.size() >= kMaxFileEntries) break;
            Json copy = item;
            // The fret is normalized on a copy before parsing: 30.7 rounds to 31 and is held to
            // 24, and a non-finite fret becomes 0, all without a note.
            if (Json* fret = copy.is_object() && copy.contains("fret") ? &copy["fret"] : nullptr;
                fret && fret->is_number()) {
                const double f = fret->get<double>();
                *fret =
                    std::isfinite(f) ? static_cast<int>(std::clamp(std::round(f), 0.0, 24.0)) : 0;
            }
            // Any pool other than "A", "B" or "C" is erased, so the entry reads as having no pool;
            // extractVLState then puts it on pool A and marks the load as migrated.
            if (copy.is_object() && copy.contains("poolIdentifier")) {
                const Json& pool = copy["poolIdentifier"];
                if (!pool.is_string() || (pool != "A" && pool != "B" && pool != "C"))
                    copy.erase("poolIdentifier");
            }
            auto entry = arrangementEntryFromJson(copy);
            if (!entry) {
                repairs.push_back("an unreadable arrangement entry was dropped");
                continue;
            }
            const Position p = entry->position();
            const ChordInSlot* chord = chordAt(measures, p);
            // The chord test runs first, so a position without a chord never enters `taken` and
            // cannot block a later entry.
            if (!chord || !taken.insert(p).second) {
                repairs.push_back("an arrangement entry without its own chord was dropped");
                continue;
            }
            // Entries are written back from the parsed form, so the record holds their canonical
            // shape rather than the file's text.
            entries.push_back(toJson(*entry));
        }
    }

    // Each id must come through wholeNumber, be at least 1 and not be a repeat; the first 64
    // distinct ids are kept in file order.
    std::vector<int> masked;
    if (const Json* list = field(a, "maskedStrings"); list && list->is_array())
        for (const auto& v : *list)
            if (const auto id = wholeNumber(v, 64);
                id && *id >= 1 && masked.size() < 64 &&
                std::find(masked.begin(), masked.end(), *id) == masked.end())
                masked.push_back(static_cast<int>(*id));
    // Locks and filters are rebuilt against the repaired grid by their own helpers.
    std::vector<Position> locks;
    if (const Json* list = field(a, "lockedVoicings")) locks = locksFromJson(*list, measures);
    std::map<Position, std::vector<int>> filters;
    if (const Json* map = field(a, "chordIntervalFilters"))
        filters = filtersFromIndexKeys(*map, measures);

    const std::string name = checkedText(field(record, "name"), kMaxFileNameLength);
    Json out =
        header(checkedText(field(record, "timestamp"), 40), name,
               checkedText(field(record, "description"), kMaxFileDescriptionLength),
               checkedText(field(record, "author"), kMaxFileAuthorLength),
               checkedTags(field(record, "tags"), kMaxFileTags, kMaxFileTagLength),
               checkedText(field(record, "category"), kMaxCategoryNameLength, kVLDefaultCategory));
    // Ensures a non-empty category even when the checked text comes back empty.
    if (out["category"].get_ref<const std::string&>().empty()) out["category"] = kVLDefaultCategory;
    // Taken before `entries` is moved into the arrangement record below, after which its size can
    // no longer be read.
    const std::size_t entryCount = entries.size();
    // useSymbols falls back to false and useSharps to true; the filters are keyed again against
    // the repaired measures.
    out["arrangement"] = arrangementRecord(
        measures, checkedKey(field(a, "tonalCenter")), timeSignature,
        checkedTempo(field(a, "tempo"), repairs), displayMode,
        boolean(field(a, "useSymbols"), false), boolean(field(a, "useSharps"), true),
        resultsPerFret, filtersToIndexKeys(filters, measures), clickVolume, copedentId,
        copedentName, std::move(entries), masked, locksToJson(locks), playFrom);
    // Statistics are always recomputed from the repaired data; any statistics the file stored are
    // ignored.
    out["statistics"] = statisticsFor(measures, entryCount, masked.size(), locks.size());
    check.record = std::move(out);
    return check;
}

// Parsing is bounded in bytes and depth; a parse failure gets its own message, and a check failure
// is prefixed, as in "Invalid VL file: Missing arrangement data".
FileCheck readVLFileText(std::string_view text) {
    FileCheck check;
    const auto json = parseBoundedJson(text, kMaxExchangeFileBytes, kMaxProgressionJsonDepth);
    if (!json) {
        check.error = "Invalid file format - not a valid VL file";
        return check;
    }
    check = checkVLFileData(*json);
    if (!check.record) check.error = "Invalid VL file: " + check.error;
    return check;
}

// Checks the record again and reads only the checked copy, so a caller may pass an unchecked
// record; `millis` stamps the migrated entries.
ExtractedVLState extractVLState(const Json& record, std::int64_t millis) {
    ExtractedVLState out;
    const FileCheck check = checkVLFileData(record);
    if (!check.record) {
        out.error = "Invalid VL file: " + check.error;
        return out;
    }
    const Json& r = *check.record;
    const Json& a = r["arrangement"];
    LoadedVLState s;
    s.timeSignature = a["timeSignature"].get<std::string>();
    // Relies on the check having left a measures list that checkGrid accepts.
    s.measures = checkGrid(a["measures"], s.timeSignature)->measures;
    s.tonalCenter = a["tonalCenter"].get<std::string>();
    s.tempo = a["tempo"].get<int>();
    s.displayMode = a["displayMode"].get<std::string>();
    s.useSymbols = a["useSymbols"].get<bool>();
    s.useSharps = a["useSharps"].get<bool>();
    s.resultsPerFret = a["resultsPerFret"].get<int>();
    s.clickVolume = a["clickVolume"].get<double>();
    s.chordIntervalFilters = filtersFromIndexKeys(a["chordIntervalFilters"], s.measures);
    if (a.contains("copedentId")) s.copedentId = a["copedentId"].get<std::string>();
    if (a.contains("copedentName")) s.copedentName = a["copedentName"].get<std::string>();
    for (const auto& e : a["voiceLeadingArrangement"]) {
        auto entry = arrangementEntryFromJson(e);
        if (!entry) continue; // the check kept readable entries only
        // An entry without a pool is put on pool A, stamped with `millis` and flags the whole
        // state as migrated.
        if (!entry->poolIdentifier) {
            entry->usePoolA();
            entry->migratedAt = millis;
            s.migrated = true;
        }
        s.voiceLeadingArrangement.push_back(std::move(*entry));
    }
    for (const auto& v : a["maskedStrings"])
        s.maskedStrings.push_back(v.get<int>());
    s.lockedVoicings = locksFromJson(a["lockedVoicings"], s.measures);
    s.playFromMeasure = a["playFromMeasure"].get<int>();
    // An empty name leaves loadedFileName unset rather than an empty string.
    if (const auto& name = r["name"].get_ref<const std::string&>(); !name.empty())
        s.loadedFileName = name;
    out.state = std::move(s);
    return out;
}

// Work counts as present when there are chords, arrangement entries or locks; measures without
// chords and masked strings alone do not count.
WorkSummary getWorkSummary(const VoiceLeaderState& state) {
    WorkSummary w;
    w.chordCount = getChordCount(state.measures);
    w.measureCount = static_cast<int>(state.measures.size());
    w.hasArrangement = !state.voiceLeadingArrangement.empty();
    w.lockedCount = static_cast<int>(state.lockedVoicings.size());
    w.loadedFileName = state.loadedFileName;
    w.hasWork = w.chordCount > 0 || w.hasArrangement || w.lockedCount > 0;
    return w;
}

// Lines come in a fixed order: grid counts, arrangement, locks, then the loaded file name; with no
// work nothing is returned, even when a file name is loaded.
std::vector<std::string> workSummaryLines(const WorkSummary& summary) {
    std::vector<std::string> lines;
    if (!summary.hasWork) return lines;
    lines.push_back("• " + pluralize(summary.measureCount, "measure") + " (" +
                    pluralize(summary.chordCount, "chord") + ")");
    if (summary.hasArrangement) lines.push_back("• Tablature arrangement");
    if (summary.lockedCount > 0)
        lines.push_back("• " + pluralize(summary.lockedCount, "locked voicing"));
    if (summary.loadedFileName && !summary.loadedFileName->empty())
        lines.push_back("Currently loaded: " + *summary.loadedFileName);
    return lines;
}

// Reasons are tried in order: no usable id in the arrangement (including a missing arrangement)
// gives "no_copedent_info", an id absent from `known` gives "copedent_not_found", an id other than
// the selected one gives "copedent_mismatch" with fileCopedent set; otherwise matches is true and
// the reason stays empty. Copedents are compared by id only, and fileCopedentName is filled in
// every case.
CopedentMatch validateCopedentMatch(const Json& record, const Copedent& selected,
                                    const std::vector<Copedent>& known) {
    CopedentMatch match;
    const Json* a = field(record, "arrangement");
    const Json* id = a ? field(*a, "copedentId") : nullptr;
    const Json* name = a ? field(*a, "copedentName") : nullptr;
    match.fileCopedentName =
        name && name->is_string() && !name->get_ref<const std::string&>().empty()
            ? name->get<std::string>()
            : "Unknown";
    if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        match.reason = "no_copedent_info";
        return match;
    }
    const std::string& wanted = id->get_ref<const std::string&>();
    // Linear search; the first copedent with the id is taken.
    const auto found =
        std::find_if(known.begin(), known.end(), [&](const Copedent& c) { return c.id == wanted; });
    if (found == known.end()) {
        match.reason = "copedent_not_found";
        return match;
    }
    if (found->id != selected.id) {
        match.reason = "copedent_mismatch";
        match.fileCopedent = *found;
        return match;
    }
    match.matches = true;
    return match;
}

} // namespace quendel
