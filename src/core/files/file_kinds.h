#pragma once

#include "core/util/clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendel {

// The kinds of file the program writes and reads, by key, with their extensions.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> FILE_EXTENSIONS{{
    {"COPEDENT", ".cop"},
    {"VOICE_LEADER", ".vlead"},
    {"CHORD_PROGRESSION", ".cprog"},
    {"FAVORITES", ".favs"},
    {"MIGRATION", ".quendelbackup"},
    {"PDF", ".pdf"},
}};

// The file name for a kind ('copedent', 'voiceLeader', 'chordProgression', 'favorites',
// 'migration', 'pdf'; any other kind is written as '.json') from a user-given name: only ASCII
// letters, digits, blanks and '-' are kept, runs of blanks become one '_'. Backups and PDF
// charts carry the universal date of `millis` ('Quendel-Backup-2025-03-14.quendelbackup').
// A name of which nothing survives takes the kind's default name ('My_Copedent.cop').
std::string generateFileName(std::string_view kind, std::string_view baseName,
                             std::int64_t millis = nowMillis());

// The file-chooser filter for one kind or several ('.cop,.favs'); a kind without an extension
// gives '.json'. Kinds are matched upper-cased against FILE_EXTENSIONS ('copedent' is COPEDENT).
std::string getFileAcceptAttribute(std::string_view kind);
std::string getFileAcceptAttribute(const std::vector<std::string>& kinds);

// What the export metadata dialog answers: every text trimmed, the name never empty. The
// extended fields are present only when the dialog showed them, the tags only when it showed
// the tags field.
struct ExportMetadata {
    std::string name;
    std::string description;
    std::string author;
    std::optional<std::string> authorBio;
    std::optional<std::string> socialMedia;
    std::optional<std::vector<std::string>> tags;

    bool operator==(const ExportMetadata&) const = default;
};

// The raw texts of the dialog's fields, as typed.
struct ExportMetadataFields {
    std::string name;
    std::string description;
    std::string author;
    std::string authorBio;
    std::string socialMedia;
    std::string tags; // comma-separated
};

// Text without leading and trailing white space.
std::string trimText(std::string_view text);

// The comma-separated parts of a tags text, each trimmed, empty parts dropped
// (' jazz, ,ballad ' gives ['jazz', 'ballad']).
std::vector<std::string> splitTags(std::string_view tagsText);

// Builds the record from the field texts; an empty name falls back to `defaultName`.
ExportMetadata buildExportMetadata(const ExportMetadataFields& fields, std::string_view defaultName,
                                   bool showExtendedFields, bool showTags);

} // namespace quendel
