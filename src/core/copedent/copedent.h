#pragma once

#include "core/util/json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quendel {

// One string of the instrument. `openNote` is a note with octave in sharp spelling ('F#4').
struct StringRecord {
    int id = 0;
    std::string openNote;
    Json raw; // the record as read, so that fields this program does not know survive a save
    bool operator==(const StringRecord&) const = default;
};

// A pedal, knee lever or mechanism. `changes` maps string ids to non-zero semitone changes, in the
// order they were written.
struct Control {
    std::string id;
    std::string name;
    std::vector<std::pair<int, int>> changes;
    bool active = false; // knee levers only: only active levers take part in anything
    Json raw;

    // The change this control applies to a string, 0 when it does not move it.
    int changeFor(int stringId) const;
    void setChange(int stringId, int semitones); // 0 removes the entry
    bool operator==(const Control&) const = default;
};

struct ConflictingControl {
    std::string id;
    std::string name;
    std::string type; // 'pedal', 'lever' or 'mechanism'
    Json raw;
    bool operator==(const ConflictingControl&) const = default;
};

// Two controls that move the same string, and what happens when both are engaged.
struct Split {
    int stringId = 0;
    std::string openNote;
    std::vector<ConflictingControl> conflictingControls; // exactly two
    int manualSemitoneChange = 0;
    std::string isIncludedInCalculation = "DEFINE"; // 'include', 'exclude' or 'DEFINE'
    Json raw;
    bool operator==(const Split&) const = default;
};

struct CopedentMetadata {
    std::string description;
    std::string author;
    std::string authorBio;
    std::string socialMedia;
    std::string dateCreated;
    std::string lastModified;
    Json raw;
};

using MechanismCombinations = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A complete pedal steel setup. Values copy deeply; a copy never shares anything with the original.
struct Copedent {
    std::string id; // empty while a new copedent is being edited (written as null)
    std::string name;
    CopedentMetadata metadata;
    std::vector<StringRecord> strings;
    std::vector<Control> pedals;
    std::vector<Control> kneeLevers; // always the twelve slots of KNEE_LEVER_IDS, in that order
    std::vector<Split> detectedSplits;
    std::vector<Control> mechanisms;
    MechanismCombinations mechanismCombinations;
    Json raw;

    bool isCustom() const { return id.rfind("custom-", 0) == 0; }
    const StringRecord* findString(int stringId) const;
    const Control* findPedal(const std::string& controlId) const;
    const Control* findLever(const std::string& controlId) const;
    const Control* findMechanism(const std::string& controlId) const;
    // Any control with this id: pedals, then knee levers, then mechanisms.
    const Control* findControl(const std::string& controlId) const;
    // The control ids a mechanism may be engaged with; null when it has no entry.
    const std::vector<std::string>* combinationsFor(const std::string& controlId) const;
    std::vector<std::string>& combinationsEntry(const std::string& controlId); // created if missing
};

// The twelve knee-lever slots, in their fixed order.
const std::vector<std::string>& kneeLeverIds();

// The number after the letter of a control id ('P12' gives 12); -1 when there is none.
int controlNumber(const std::string& controlId);

// Writes the record in its documented key order (unknown fields of a read record stay in place).
Json toJson(const Copedent& copedent);

// Reads a copedent record. Answers nothing and sets `error` when the value does not have the shape
// of a copedent. Missing lists read as empty lists; missing metadata texts as ''.
std::optional<Copedent> copedentFromJson(const Json& value, std::string* error = nullptr);

} // namespace quendel
