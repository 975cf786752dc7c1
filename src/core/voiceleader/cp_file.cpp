/*
 * Writes, checks and reads chord progression records as JSON. createCPFileData builds a record
 * from the state's grid, key, time signature and tempo, plus the given metadata. checkCPFileData
 * rebuilds a record field by field from bounded, repaired values and refuses one with no measures
 * list. readCPFileText parses text within size and depth limits and then runs that check.
 * progressionFromRecord turns a record into what loading applies, taking only the fields that are
 * present and of the right type.
 */
#include "core/voiceleader/cp_file.h"

#include "core/progression/measure_json.h"
#include "core/util/clock.h"
#include "core/voiceleader/progression_file.h"

namespace quendel {

namespace {

Json metadataFor(const std::vector<Measure>& measures) {
    Json m = Json::object();
    m["totalMeasures"] = measures.size();
    m["chordsCount"] = getChordCount(measures);
    return m;
}

} // namespace

Json createCPFileData(const VoiceLeaderState& state, const FileMetadata& metadata,
                      std::int64_t millis) {
    Json out = Json::object();
    // A work without a name is named from the time, for example "Progression_" followed by
    // `millis`.
    out["name"] = metadata.name.empty() ? "Progression_" + std::to_string(millis) : metadata.name;
    out["description"] = metadata.description;
    out["author"] = metadata.author;
    out["tags"] = metadata.tags;
    out["category"] = metadata.category.empty() ? CP_DEFAULT_CATEGORY : metadata.category;
    out["measures"] = toJson(state.measures);
    out["timeSignature"] = state.timeSignature;
    out["tonalCenter"] = state.tonalCenter;
    out["tempo"] = state.tempo;
    out["timestamp"] = isoTime(millis);
    out["version"] = CP_FILE_VERSION;
    out["metadata"] = metadataFor(state.measures);
    return out;
}

FileCheck checkCPFileData(const Json& record) {
    FileCheck check;
    const Json* measures = field(record, "measures");
    // This check must run before the grid is read; the refused record leaves `check.record` unset.
    if (!record.is_object() || !measures || !measures->is_array()) {
        check.error = "the file has no measures";
        return check;
    }
    const std::string timeSignature = checkedTimeSignature(field(record, "timeSignature"));
    // Chords dropped and fields repaired while the grid is fitted to the time signature are
    // reported to the caller.
    auto grid = checkGrid(*measures, timeSignature);
    check.droppedChords = grid->droppedChords;
    check.repairs = grid->repairs;

    Json out = Json::object();
    out["name"] = checkedText(field(record, "name"), kMaxFileNameLength);
    out["description"] = checkedText(field(record, "description"), kMaxFileDescriptionLength);
    out["author"] = checkedText(field(record, "author"), kMaxFileAuthorLength);
    out["tags"] = checkedTags(field(record, "tags"), kMaxFileTags, kMaxFileTagLength);
    std::string category =
        checkedText(field(record, "category"), kMaxCategoryNameLength, CP_DEFAULT_CATEGORY);
    // The category falls back to the default both when it is missing and when checking leaves it
    // empty.
    out["category"] = category.empty() ? CP_DEFAULT_CATEGORY : category;
    out["measures"] = toJson(grid->measures);
    // A file without key, time signature or tempo keeps the current ones when imported.
    if (field(record, "timeSignature")) out["timeSignature"] = timeSignature;
    if (field(record, "tonalCenter")) out["tonalCenter"] = checkedKey(field(record, "tonalCenter"));
    if (field(record, "tempo")) out["tempo"] = checkedTempo(field(record, "tempo"), check.repairs);
    out["timestamp"] = checkedText(field(record, "timestamp"), 40);
    out["version"] = checkedText(field(record, "version"), 20, CP_FILE_VERSION);
    const Json* placeholder = field(record, "isPlaceholder");
    // Only a boolean true marks a placeholder; any other value counts as a normal record.
    const bool isPlaceholder = placeholder && placeholder->is_boolean() && placeholder->get<bool>();
    // Placeholders carry no counts; every other record has its counts recomputed from the checked
    // grid, not taken from the file.
    if (!isPlaceholder) out["metadata"] = metadataFor(grid->measures);
    if (const Json* modified = field(record, "lastModified"); modified && modified->is_string())
        out["lastModified"] = checkedText(modified, 40);
    if (isPlaceholder) out["isPlaceholder"] = true;
    check.record = std::move(out);
    return check;
}

FileCheck readCPFileText(std::string_view text) {
    FileCheck check;
    const auto json = parseBoundedJson(text, kMaxExchangeFileBytes, kMaxProgressionJsonDepth);
    if (json) check = checkCPFileData(*json);
    // A parse failure and a refused record both end with this one message, which replaces the
    // check's own error.
    if (!check.record) check.error = "Error importing progression - invalid file format";
    return check;
}

ProgressionToLoad progressionFromRecord(const Json& record) {
    ProgressionToLoad p;
    const Json* timeSignature = field(record, "timeSignature");
    // The beat count is computed even without a time-signature field, so the grid can still be
    // checked against it.
    const std::string beats = checkedTimeSignature(timeSignature);
    if (const Json* measures = field(record, "measures"))
        if (auto grid = checkGrid(*measures, beats)) p.measures = std::move(grid->measures);
    if (timeSignature && timeSignature->is_string()) p.timeSignature = beats;
    if (const Json* key = field(record, "tonalCenter"); key && key->is_string())
        p.tonalCenter = checkedKey(key);
    if (const Json* tempo = field(record, "tempo"); tempo && tempo->is_number()) {
        // The tempo repairs are collected only to satisfy the call and are then discarded.
        std::vector<std::string> repairs;
        p.tempo = checkedTempo(tempo, repairs);
    }
    // An empty name leaves `name` unset, as if the field were missing.
    if (const Json* name = field(record, "name");
        name && name->is_string() && !name->get_ref<const std::string&>().empty())
        p.name = checkedText(name, kMaxFileNameLength);
    return p;
}

} // namespace quendel
