#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/shared_id_list.h"
#include "core/util/json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// What one string sounds for one fret and one set of engaged controls.
struct StringNote {
    int stringId = 0;
    std::string originalNote;
    int fret = 0;
    SharedIdList activeControls;          // the controls that move this string
    std::optional<std::string> finalNote; // null when a split mutes the string
    std::optional<int> semitonesFromRoot; // null when muted
    bool isMuted = false;
    bool isChordTone = false;
    bool isPlayedInVoicing = false;
    bool isOverriddenBySplit = false;
    std::optional<std::string> splitType; // 'include', 'exclude' or null

    bool operator==(const StringNote&) const = default;
};

struct VoicingScore {
    int largestBlockSize = 0;
    int usableStrings = 0;
    int easeOfPlay = 0;

    bool operator==(const VoicingScore&) const = default;
};

// A voicing: a fret with one combination of engaged controls and what every string sounds there.
// The search fills the first seven fields; views attach the rest. Identification results use the
// same record without `id`.
struct Voicing {
    int fret = 0;
    SharedIdList pedalCombo;
    SharedIdList leverCombo;
    SharedIdList mecCombo;
    std::vector<StringNote> notes;
    std::optional<std::string> parentScale;
    VoicingScore score;

    std::optional<std::string> id;
    std::shared_ptr<const Copedent> selectedCopedent; // shared read-only; never changed in place
    std::optional<std::string> chordName;
    std::optional<std::string> selectedChordType;
    Json extra; // further fields a view or a file attached, kept as they are

    // Every engaged control id: pedals, then levers, then mechanisms.
    std::vector<std::string> controlSet() const;
};

Json toJson(const StringNote& note);
Json toJson(const Voicing& voicing, bool withCopedent = true);

// Reads a voicing written by toJson; answers nothing when the shape is wrong.
std::optional<Voicing> voicingFromJson(const Json& value, std::string* error = nullptr);

} // namespace quendel
