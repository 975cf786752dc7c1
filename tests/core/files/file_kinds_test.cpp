/*
 * Checks the file-kind helpers by comparing their output with fixed expectations. It covers
 * download names built from a kind, a typed base name and a millisecond timestamp, file-chooser
 * filters for one kind or several, and export metadata built from raw field texts. Every test
 * calls free functions only, so no state is shared.
 */
#include "core/files/file_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendel {
namespace {

// 14 March 2025, 23:30 UTC: still the 14th in universal time.
constexpr std::int64_t MARCH_14_2025 = 1741995000000;

// Each row fixes one rule. The extension and any suffix or date follow the kind, and an
// unrecognised kind, including a wrongly cased one, gets .json. Runs of blanks or tabs become one
// underscore, and other punctuation is dropped.
TEST(FileKinds, FileNamesPerKind) {
    struct Case {
        const char* kind;
        const char* baseName;
        const char* fileName;
    };
    const Case cases[] = {
        {"copedent", "My E9 (custom)!", "My_E9_custom.cop"},
        {"favorites", "Jazz  Set", "Jazz_Set-Favorites.favs"},
        {"migration", "anything at all", "Quendel-Backup-2025-03-14.quendelbackup"},
        {"pdf", "Set 1", "Set_1-Chords-2025-03-14.pdf"},
        {"voiceLeader", "Blue\tBossa - take 2", "Blue_Bossa_-_take_2.vlead"},
        {"chordProgression", "Autumn/Leaves", "AutumnLeaves.cprog"},
        {"notes", "My notes", "My_notes.json"},
        {"Copedent", "E9", "E9.json"}, // kinds are matched exactly
        // Only ASCII letters, digits, blanks and '-' survive.
        {"copedent", "Caf\u00E9 \u266F", "Caf_.cop"},
        // Nothing left: the kind's default name, never a hidden file.
        {"copedent", "()!", "My_Copedent.cop"},
        {"copedent", "!!!", "My_Copedent.cop"},
        {"voiceLeader", "\u266F\u266F", "VL_Arrangement.vlead"},
        {"chordProgression", "?", "Chord_Progression.cprog"},
        {"favorites", "", "My-Favorites.favs"},
        {"copedent", "  padded  ", "_padded_.cop"},
    };
    // Failing rows are labelled with their kind and base name. The epoch check after the loop
    // catches a local-time conversion, since any offset west of universal time would give the
    // previous day.
    for (const auto& c : cases)
        EXPECT_EQ(generateFileName(c.kind, c.baseName, MARCH_14_2025), c.fileName)
            << c.kind << " '" << c.baseName << "'";
    // The date is the universal one.
    EXPECT_EQ(generateFileName("migration", "", 0), "Quendel-Backup-1970-01-01.quendelbackup");
}

// Several kinds join their filters with commas in the order given. The upper-case PDF and the
// spelling voice_leader are both recognised here, while other and x fall back to .json.
TEST(FileKinds, FileChooserFilters) {
    EXPECT_EQ(getFileAcceptAttribute("copedent"), ".cop");
    EXPECT_EQ(getFileAcceptAttribute("favorites"), ".favs");
    EXPECT_EQ(getFileAcceptAttribute("migration"), ".quendelbackup");
    EXPECT_EQ(getFileAcceptAttribute("PDF"), ".pdf");
    EXPECT_EQ(getFileAcceptAttribute("other"), ".json");
    EXPECT_EQ(getFileAcceptAttribute(std::vector<std::string>{"copedent", "favorites"}),
              ".cop,.favs");
    EXPECT_EQ(getFileAcceptAttribute(std::vector<std::string>{"voice_leader", "x"}),
              ".vlead,.json");
}

// Every text is trimmed. The third argument lets authorBio and socialMedia through, and the fourth
// lets tags through, split on commas with empty pieces dropped.
TEST(FileKinds, ExportMetadataFromFieldTexts) {
    ExportMetadataFields fields;
    fields.name = "  Blue Bossa ";
    fields.description = "\tSlow one\n";
    fields.author = " Ann ";
    fields.authorBio = " Plays since 1990 ";
    fields.socialMedia = " site ";
    fields.tags = " jazz, ,ballad ";

    const ExportMetadata withTags = buildExportMetadata(fields, "VL_2025-03-14", false, true);
    EXPECT_EQ(withTags.name, "Blue Bossa");
    EXPECT_EQ(withTags.description, "Slow one");
    EXPECT_EQ(withTags.author, "Ann");
    EXPECT_EQ(withTags.tags, (std::vector<std::string>{"jazz", "ballad"}));
    EXPECT_FALSE(withTags.authorBio.has_value());
    EXPECT_FALSE(withTags.socialMedia.has_value());

    const ExportMetadata extended = buildExportMetadata(fields, "My Copedent", true, false);
    EXPECT_EQ(extended.authorBio, "Plays since 1990");
    EXPECT_EQ(extended.socialMedia, "site");
    EXPECT_FALSE(extended.tags.has_value());

    // A blank name falls back to the second argument. Tags made only of empty pieces give an empty
    // list rather than a missing one.
    fields.name = "   ";
    fields.tags = " , ";
    const ExportMetadata fallback = buildExportMetadata(fields, "VL_2025-03-14", false, true);
    EXPECT_EQ(fallback.name, "VL_2025-03-14");
    EXPECT_EQ(fallback.tags, std::vector<std::string>{});

    EXPECT_EQ(splitTags("a,b,,c "), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(splitTags("").empty());
}

} // namespace
} // namespace quendel
