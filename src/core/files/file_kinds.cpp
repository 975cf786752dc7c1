/*
 * Turns a name the user typed and a file kind into a file name, builds the file chooser's
 * extension filter, and trims the export dialog's texts into an ExportMetadata record.
 * generateFileName runs the name through safeFileName, swaps in the kind's default name when only
 * '_' and '-' remain, and then adds the kind's suffix; backups and PDFs get a dated suffix. The
 * filter path works differently: it upper-cases the kind and looks it up in FILE_EXTENSIONS.
 */
#include "core/files/file_kinds.h"

namespace quendel {
namespace {

// Only the six ASCII blanks count. The bytes of non-ASCII text are neither blanks nor kept.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Everything else is dropped, including '.', '_', '/' and every byte of a multi-byte character, so
// the user's text can bring in no dot and no path separator.
bool isKeptInFileName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           isAsciiSpace(c);
}

// Letters, digits, blanks and '-' only; every run of blanks becomes '_'.
std::string safeFileName(std::string_view baseName) {
    std::string out;
    // A blank sets inBlanks, and only a kept non-blank clears it, so dropped characters between
    // blanks do not split the run: 'a ! b' gives 'a_b'. Leading blanks still give a leading '_'.
    bool inBlanks = false;
    for (char c : baseName) {
        if (!isKeptInFileName(c)) continue;
        if (isAsciiSpace(c)) {
            if (!inBlanks) out += '_';
            inBlanks = true;
        } else {
            out += c;
            inBlanks = false;
        }
    }
    return out;
}

// The name a file of the kind takes when nothing of the chosen name survives the rule above
// ("!!!" must not give the hidden file ".cop").
std::string_view defaultBaseName(std::string_view kind) {
    // Kinds without an entry here, 'migration' among them, get 'Quendel'. The backup name ignores
    // the base name anyway.
    if (kind == "copedent") return "My_Copedent";
    if (kind == "voiceLeader") return "VL_Arrangement";
    if (kind == "chordProgression") return "Chord_Progression";
    // The '-Favorites.favs' suffix makes this 'My-Favorites.favs'.
    if (kind == "favorites") return "My";
    if (kind == "pdf") return "Quendel";
    return "Quendel";
}

std::string_view extensionOf(std::string_view kind) {
    // The kind is upper-cased one ASCII letter at a time and then compared with the table keys. A
    // kind that matches no key gives '.json'.
    std::string key(kind);
    for (auto& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& [name, extension] : FILE_EXTENSIONS)
        if (name == key) return extension;
    return ".json";
}

} // namespace

std::string generateFileName(std::string_view kind, std::string_view baseName,
                             std::int64_t millis) {
    std::string safe = safeFileName(baseName);
    // A result that is empty or made only of '_' and '-' counts as nothing surviving: ' - '
    // becomes '_-_', so it is replaced by the default name.
    if (safe.find_first_not_of("_-") == std::string::npos) safe = defaultBaseName(kind);
    // These suffixes are written out per kind rather than read from FILE_EXTENSIONS. Any kind not
    // handled in this chain ends in '.json'.
    if (kind == "copedent") return safe + ".cop";
    if (kind == "voiceLeader") return safe + ".vlead";
    if (kind == "chordProgression") return safe + ".cprog";
    if (kind == "favorites") return safe + "-Favorites.favs";
    if (kind == "migration") return "Quendel-Backup-" + isoDate(millis) + ".quendelbackup";
    if (kind == "pdf") return safe + "-Chords-" + isoDate(millis) + ".pdf";
    return safe + ".json";
}

std::string getFileAcceptAttribute(std::string_view kind) {
    return std::string(extensionOf(kind));
}

std::string getFileAcceptAttribute(const std::vector<std::string>& kinds) {
    std::string out;
    // Extensions are joined by ',' with no spaces, and an empty list gives an empty filter.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) out += ',';
        out += extensionOf(kinds[i]);
    }
    return out;
}

std::string trimText(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::vector<std::string> splitTags(std::string_view tagsText) {
    std::vector<std::string> tags;
    std::size_t start = 0;
    // The test uses <= so that the part after the last comma is still visited: for 'a,' the loop
    // takes 'a', then the empty part at start 2, which is dropped. At start 3 it stops.
    while (start <= tagsText.size()) {
        auto end = tagsText.find(',', start);
        if (end == std::string_view::npos) end = tagsText.size();
        std::string tag = trimText(tagsText.substr(start, end - start));
        if (!tag.empty()) tags.push_back(std::move(tag));
        start = end + 1;
    }
    return tags;
}

ExportMetadata buildExportMetadata(const ExportMetadataFields& fields, std::string_view defaultName,
                                   bool showExtendedFields, bool showTags) {
    ExportMetadata metadata;
    metadata.name = trimText(fields.name);
    // The default name is trimmed too, so the name ends up empty only when both texts are blank.
    if (metadata.name.empty()) metadata.name = trimText(defaultName);
    metadata.description = trimText(fields.description);
    metadata.author = trimText(fields.author);
    // Without the flags these optional fields stay unset rather than empty, and operator== tells
    // the two apart.
    if (showExtendedFields) {
        metadata.authorBio = trimText(fields.authorBio);
        metadata.socialMedia = trimText(fields.socialMedia);
    }
    if (showTags) metadata.tags = splitTags(fields.tags);
    return metadata;
}

} // namespace quendel
