#include "core/copedent/cop_file.h"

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
        out.message = kCopInvalidMessage;
        return out;
    }
    const std::string now = isoNow();
    CopedentMetadata& m = copedent->metadata;
    const Json raw = m.raw;
    auto dated = [&](const char* key) {
        auto f = raw.find(key);
        return f != raw.end() && f->is_string() ? f->get<std::string>() : now;
    };
    m.dateCreated = dated("dateCreated");
    m.lastModified = dated("lastModified");
    m.raw = Json(); // only the six known fields are kept
    out.ok = true;
    out.copedent = std::move(copedent);
    return out;
}

std::string copedentFileText(const Copedent& copedent) {
    return toJson(copedent).dump(2);
}

} // namespace quendel
