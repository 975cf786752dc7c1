/*
 * Turns a `.cop` file into a Copedent for import, and a Copedent back into `.cop` text.
 * readCopedentFileText checks the size and parses with bounds, then checkCopedentFile checks the
 * shape and refuses the outdated split form. It then reads the record with copedentFromJson,
 * rebuilds the metadata dates and limits, and applies the editor's rules. The first failure sets
 * the refusal message and stops.
 */
#include "core/copedent/cop_file.h"

#include "core/copedent/copedent_rules.h"
#include "core/util/clock.h"
#include "core/util/log.h"

namespace quendel {

CopFileCheck checkCopedentFile(const Json& object) {
    CopFileCheck out;
    if (!object.is_object() || !object.contains("name") || !object["name"].is_string() ||
        object["name"].get<std::string>().empty() || !object.contains("strings") ||
        !object["strings"].is_array()) {
        out.message = kCopInvalidMessage;
        return out;
    }
    // A split that is not an object, carries 'resolution', or lacks 'manualSemitoneChange' gets
    // the outdated-format message.
    if (auto it = object.find("detectedSplits"); it != object.end() && it->is_array()) {
        for (const auto& split : *it) {
            if (!split.is_object() || split.contains("resolution") ||
                !split.contains("manualSemitoneChange")) {
                out.message = kCopOutdatedSplitMessage;
                return out;
            }
        }
    }
    std::string error;
    auto copedent = copedentFromJson(object, &error);
    if (!copedent) {
        logMessage("CopedentImport: " + error);
        // The reason follows the usual text, without its closing full stop.
        const std::string usual = kCopInvalidMessage;
        // E.g. "Import failed: The file does not appear to be a valid copedent (a split is not a
        // record)."; the usual text's last character is its full stop.
        out.message = usual.substr(0, usual.size() - 1) + " (" + error + ").";
        return out;
    }
    const std::string now = isoNow();
    CopedentMetadata& m = copedent->metadata;
    const Json raw = m.raw;
    // A date stored as text is kept; a missing or non-text date becomes the import time, and both
    // dates share the one timestamp taken above.
    auto dated = [&](const char* key) {
        auto f = raw.find(key);
        return f != raw.end() && f->is_string() ? f->get<std::string>() : now;
    };
    m.dateCreated = dated("dateCreated");
    m.lastModified = dated("lastModified");
    m.raw = Json(); // only the six known fields are kept
    holdMetadataToLimits(m);
    if (auto broken = firstBrokenCopedentRule(*copedent)) {
        out.message = "Import failed: " + *broken;
        return out;
    }
    out.ok = true;
    out.copedent = std::move(copedent);
    return out;
}

CopFileCheck readCopedentFileText(std::string_view text) {
    // The length is checked before parsing, so oversized text is never parsed.
    if (text.size() > kMaxCopFileBytes) return {false, kCopTooLargeMessage, std::nullopt};
    std::string error;
    const auto object = parseBoundedJson(text, kMaxCopFileBytes, kMaxCopJsonDepth, &error);
    if (!object) {
        logMessage("CopedentImport: " + error);
        return {false, kCopInvalidMessage, std::nullopt};
    }
    return checkCopedentFile(*object);
}

std::string copedentFileText(const Copedent& copedent) {
    return toJson(copedent).dump(2);
}

} // namespace quendel
