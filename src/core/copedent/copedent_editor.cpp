/*
 * Holds working copies of a copedent's fields, seeded either from the record being edited or from
 * a default of three strings and one pedal, and moves through pages 1 to 4 for strings and
 * controls, splits, mechanisms and mechanism combinations. Edit methods look up strings and
 * controls by id, ignore unknown ids and clamp semitone changes, so every stored change names an
 * existing string. acceptAndNext validates strings and open notes before redetecting splits, and
 * redetectSplits carries earlier split decisions over by a key built from the string and its
 * controls. acceptAndSave builds a record on top of the original so unshown fields survive, and
 * hasUnsavedChanges compares against an editor rebuilt from that same original.
 */
#include "core/copedent/copedent_editor.h"

#include "core/copedent/copedent_utils.h"
#include "core/theory/notes.h"
#include "core/theory/symbols.h"
#include "core/util/clock.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

namespace quendel {
namespace {

// A fresh control named after its own id, with no changes and inactive; used for the default
// pedal, for added pedals and mechanisms, and for empty lever slots.
Control namedControl(const std::string& id) {
    Control c;
    c.id = id;
    c.name = id;
    return c;
}

// The twelve knee-lever slots in their order, taking each slot's lever from the given list when
// it has one. A copedent read from a file may lack some slots.
std::vector<Control> twelveLeverSlots(const std::vector<Control>& levers) {
    std::vector<Control> out;
    for (const auto& id : kneeLeverIds()) {
        // When a list holds two levers with the same slot id, the first wins; a lever whose id is
        // no slot id is dropped.
        auto it = std::find_if(levers.begin(), levers.end(),
                               [&](const Control& l) { return l.id == id; });
        out.push_back(it != levers.end() ? *it : namedControl(id));
    }
    return out;
}

// Starting at 0 means an empty list, or ids without a number (which give -1), yield 0, so the next
// id is 1. With P1 and P3 this gives 3 and the next pedal is P4; gaps are not refilled.
int highestNumber(const std::vector<Control>& controls) {
    int highest = 0;
    for (const auto& c : controls)
        highest = std::max(highest, controlNumber(c.id));
    return highest;
}

void removeId(std::vector<std::string>& ids, const std::string& id) {
    // Removes every occurrence, not just the first.
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void addId(std::vector<std::string>& ids, const std::string& id) {
    // Keeps each combination list free of duplicates.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

std::string trimmed(std::string_view text) {
    // The cast to unsigned char keeps isspace defined for bytes above 127. An all-blank text trims
    // to an empty string.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

} // namespace

// Keeps only note letters, '#', 'b' and digits after conversion to ASCII, then capitalizes the
// first character: 'f# 4!' becomes 'F#4'. The result may still be no valid note; typeOpenNote
// stores it anyway.
std::string cleanTypedOpenNote(std::string_view typed) {
    const std::string ascii = unicodeToAscii(typed);
    std::string out;
    for (char ch : ascii) {
        const bool letter = (ch >= 'A' && ch <= 'G') || (ch >= 'a' && ch <= 'g');
        if (letter || ch == '#' || ch == 'b' || (ch >= '0' && ch <= '9')) out += ch;
    }
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Accepts leading whitespace, one sign and a run of digits, and ignores anything after the digits:
// '  -3x' gives -3. No digits at all, as in '-' or 'abc', gives nothing. Digits stop accumulating
// once the value reaches 1e9 and the result is capped there, so '12345678901' gives 1000000000 and
// the int never overflows.
std::optional<int> readWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (value < 1'000'000'000) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    value = std::min<long long>(value, 1'000'000'000);
    return static_cast<int>(negative ? -value : value);
}

// Sorting the control ids makes the key independent of their order: string 5 with P2 and L1 gives
// '5_L1_P2' either way. redetectSplits and sameSplits match splits by this key.
std::string splitKey(const Split& split) {
    std::vector<std::string> ids;
    for (const auto& c : split.conflictingControls)
        ids.push_back(c.id);
    std::sort(ids.begin(), ids.end());
    std::string key = std::to_string(split.stringId);
    for (const auto& id : ids)
        key += "_" + id;
    return key;
}

std::string invalidOpenNoteMessage(int stringId) {
    return "String " + std::to_string(stringId) + " has no valid open note.";
}

CopedentEditor::CopedentEditor(const std::optional<Copedent>& copedentToEdit)
    : original_(copedentToEdit) {
    // Knee levers are padded to the twelve slots here, so every later lever lookup by slot id
    // finds a control.
    if (original_) {
        const Copedent& c = *original_;
        copedentName = c.name;
        description = c.metadata.description;
        author = c.metadata.author;
        authorBio = c.metadata.authorBio;
        socialMedia = c.metadata.socialMedia;
        strings = c.strings;
        pedals = c.pedals;
        kneeLevers = twelveLeverSlots(c.kneeLevers);
        detectedSplits = c.detectedSplits;
        mechanisms = c.mechanisms;
        mechanismCombinations = c.mechanismCombinations;
        return;
    }
    // A new copedent: strings 1 to 3 on E3, G#3 and B3, pedal P1, twelve empty lever slots and no
    // mechanisms.
    copedentName = "New Copedent";
    const char* notes[] = {"E3", "G#3", "B3"};
    for (int i = 0; i < 3; ++i) {
        StringRecord s;
        s.id = i + 1;
        s.openNote = notes[i];
        strings.push_back(std::move(s));
    }
    pedals.push_back(namedControl("P1"));
    kneeLevers = twelveLeverSlots({});
}

const StringRecord* CopedentEditor::findString(int stringId) const {
    for (const auto& s : strings)
        if (s.id == stringId) return &s;
    return nullptr;
}

// Casting away const is sound here because this method is only callable on a non-const editor.
StringRecord* CopedentEditor::mutableString(int stringId) {
    return const_cast<StringRecord*>(findString(stringId));
}

std::vector<Control>* CopedentEditor::controlsOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Pedal:
        return &pedals;
    case ControlKind::Lever:
        return &kneeLevers;
    case ControlKind::Mechanism:
        return &mechanisms;
    }
    return nullptr;
}

const Control* CopedentEditor::findControl(ControlKind kind, const std::string& controlId) const {
    // Reuses the mutable search; nothing is modified through the returned pointer.
    return const_cast<CopedentEditor*>(this)->mutableControl(kind, controlId);
}

Control* CopedentEditor::mutableControl(ControlKind kind, const std::string& controlId) {
    for (auto& c : *controlsOf(kind))
        if (c.id == controlId) return &c;
    return nullptr;
}

// The pointers point into kneeLevers and stay valid only while that vector is not resized or
// replaced.
std::vector<const Control*> CopedentEditor::activeLevers() const {
    std::vector<const Control*> out;
    for (const auto& l : kneeLevers)
        if (l.active) out.push_back(&l);
    return out;
}

// --- strings and open notes ---

EditorResult CopedentEditor::addString() {
    // The new id is one above the highest, not the count plus one, so ids stay unique: with ids 1,
    // 2 and 4 the new string is 5. It opens on A4.
    if (strings.size() >= kMaxEditorStrings) return EditorResult::refused(kEditorMaxStrings);
    int highest = 0;
    for (const auto& s : strings)
        highest = std::max(highest, s.id);
    StringRecord s;
    s.id = highest + 1;
    s.openNote = "A4";
    strings.push_back(std::move(s));
    return EditorResult::done();
}

EditorResult CopedentEditor::removeString() {
    if (strings.size() <= kMinEditorStrings) return EditorResult::refused(kEditorMinStrings);
    // Only the last string goes; every control then drops its change for that id so no change
    // points at a missing string. Stored splits are left until the next redetection.
    const int removed = strings.back().id;
    strings.pop_back();
    for (auto* list : {&pedals, &kneeLevers, &mechanisms})
        for (auto& c : *list)
            c.setChange(removed, 0);
    return EditorResult::done();
}

void CopedentEditor::typeOpenNote(int stringId, std::string_view typed) {
    // The cleaned text is kept even when it is not yet a valid note, so a partly typed note
    // survives; leaveOpenNote normalizes it once it is valid.
    if (StringRecord* s = mutableString(stringId)) s->openNote = cleanTypedOpenNote(typed);
}

void CopedentEditor::leaveOpenNote(int stringId) {
    StringRecord* s = mutableString(stringId);
    if (!s || !isValidNote(s->openNote)) return;
    s->openNote = normalizeNote(s->openNote);
}

void CopedentEditor::shiftOpenNote(int stringId, int semitones) {
    StringRecord* s = mutableString(stringId);
    // An invalid note is left untouched rather than shifted.
    if (!s || !isValidNote(s->openNote)) return;
    try {
        s->openNote = getNoteAtOffset(s->openNote, semitones);
    } catch (const NoteError&) {
        // A note beyond the octave range stays where it is.
    }
}

bool CopedentEditor::hasValidOpenNote(int stringId) const {
    const StringRecord* s = findString(stringId);
    return s && isValidNote(s->openNote);
}

std::optional<int> CopedentEditor::firstStringWithInvalidOpenNote() const {
    // Answers the first invalid string in list order, which is the one acceptAndNext reports.
    for (const auto& s : strings)
        if (!isValidNote(s.openNote)) return s.id;
    return std::nullopt;
}

// --- controls ---

EditorResult CopedentEditor::addPedal() {
    if (pedals.size() >= kMaxEditorPedals) return EditorResult::refused(kEditorMaxPedals);
    // Named from the highest existing number, so removing P2 of P1 to P3 still adds P4.
    pedals.push_back(namedControl("P" + std::to_string(highestNumber(pedals) + 1)));
    return EditorResult::done();
}

EditorResult CopedentEditor::removePedal() {
    if (pedals.size() <= kMinEditorPedals) return EditorResult::refused(kEditorMinPedals);
    pedals.pop_back();
    return EditorResult::done();
}

EditorResult CopedentEditor::addMechanism() {
    if (mechanisms.size() >= kMaxEditorMechanisms)
        return EditorResult::refused(kEditorMaxMechanisms);
    mechanisms.push_back(namedControl("M" + std::to_string(highestNumber(mechanisms) + 1)));
    return EditorResult::done();
}

EditorResult CopedentEditor::removeMechanism() {
    // Its entries in the combination lists stay; they name no control any more.
    if (!mechanisms.empty()) mechanisms.pop_back();
    return EditorResult::done();
}

void CopedentEditor::setLeverActive(const std::string& leverId, bool active) {
    if (Control* l = mutableControl(ControlKind::Lever, leverId)) l->active = active;
}

void CopedentEditor::setChangeText(ControlKind kind, const std::string& controlId, int stringId,
                                   std::string_view text) {
    // Unreadable text counts as 0, which removes the change for that string.
    setChange(kind, controlId, stringId, readWholeNumber(text).value_or(0));
}

void CopedentEditor::setChange(ControlKind kind, const std::string& controlId, int stringId,
                               int semitones) {
    Control* c = mutableControl(kind, controlId);
    // Unknown controls or strings are ignored, and the value is clamped to plus or minus
    // kMaxEditorChange before it is stored.
    if (!c || !findString(stringId)) return;
    c->setChange(stringId, std::clamp(semitones, -kMaxEditorChange, kMaxEditorChange));
}

EditorResult CopedentEditor::renameControl(ControlKind kind, const std::string& controlId,
                                           std::string_view name) {
    const std::string clean = trimmed(name);
    // A blank name is refused; an unknown control id still reports success without renaming
    // anything.
    if (clean.empty()) return EditorResult::refused(kEditorEmptyName);
    if (Control* c = mutableControl(kind, controlId)) c->name = clean;
    return EditorResult::done();
}

// A preview of where a change would take a string; nothing when the open note is invalid or the
// result falls outside the note range.
std::optional<std::string> CopedentEditor::resultingNote(int stringId, int semitones) const {
    const StringRecord* s = findString(stringId);
    if (!s || !isValidNote(s->openNote)) return std::nullopt;
    try {
        return getNoteAtOffset(s->openNote, semitones);
    } catch (const NoteError&) {
        return std::nullopt;
    }
}

// --- pages ---

EditorResult CopedentEditor::acceptAndNext() {
    // Counts are checked before notes, so a copedent with too few strings reports that first.
    if (strings.size() < kMinEditorStrings) return EditorResult::refused(kEditorMinStrings);
    if (pedals.empty()) return EditorResult::refused(kEditorNeedPedal);
    // Every search needs a real open note on every string.
    if (auto bad = firstStringWithInvalidOpenNote())
        return EditorResult::refused(invalidOpenNoteMessage(*bad));
    redetectSplits();
    currentPage = 2;
    return EditorResult::done();
}

void CopedentEditor::finishAndReturnToSplits() {
    // Skips the string and note checks of acceptAndNext and only refreshes the splits.
    redetectSplits();
    currentPage = 2;
}

void CopedentEditor::back() {
    if (currentPage > 1) --currentPage;
}

void CopedentEditor::goToMechanisms() {
    if (currentPage == 2) currentPage = 3;
}

void CopedentEditor::goToCombinations() {
    if (currentPage == 3) currentPage = 4;
}

void CopedentEditor::redetectSplits() {
    // The map holds pointers into detectedSplits, so the old list must stay in place until the
    // loop ends; the move below comes last for that reason.
    std::map<std::string, const Split*> known;
    for (const auto& s : detectedSplits)
        known.emplace(splitKey(s), &s);
    std::vector<Split> fresh =
        detectSplits(strings, pedals, kneeLevers, mechanisms, mechanismCombinations);
    for (auto& split : fresh) {
        // A split found again keeps its earlier decision and manual change; one no longer found is
        // dropped, and a new one keeps whatever detectSplits gave it.
        if (auto it = known.find(splitKey(split)); it != known.end()) {
            split.isIncludedInCalculation = it->second->isIncludedInCalculation;
            split.manualSemitoneChange = it->second->manualSemitoneChange;
        }
    }
    detectedSplits = std::move(fresh);
}

// --- splits ---

void CopedentEditor::setSplitDecision(std::size_t index, const std::string& state) {
    if (index >= detectedSplits.size()) return;
    // An index past the end or any other state text is ignored.
    if (state != "include" && state != "exclude" && state != "DEFINE") return;
    detectedSplits[index].isIncludedInCalculation = state;
}

void CopedentEditor::setSplitChangeText(std::size_t index, std::string_view text) {
    if (index >= detectedSplits.size()) return;
    // Unreadable text counts as 0, and the value is clamped like a control change.
    detectedSplits[index].manualSemitoneChange =
        std::clamp(readWholeNumber(text).value_or(0), -kMaxEditorChange, kMaxEditorChange);
}

void CopedentEditor::includeAll() {
    for (auto& s : detectedSplits)
        s.isIncludedInCalculation = "include";
}

void CopedentEditor::excludeAll() {
    for (auto& s : detectedSplits)
        s.isIncludedInCalculation = "exclude";
}

bool CopedentEditor::hasUndecidedSplits() const {
    return std::any_of(detectedSplits.begin(), detectedSplits.end(), [](const Split& s) {
        // Anything but 'include' or 'exclude', including the default 'DEFINE', counts as undecided
        // and blocks saving.
        return s.isIncludedInCalculation != "include" && s.isIncludedInCalculation != "exclude";
    });
}

// --- mechanism combinations ---

std::vector<std::string>* CopedentEditor::existingCombinations(const std::string& controlId) {
    // Answers the first entry with this key.
    for (auto& [key, ids] : mechanismCombinations)
        if (key == controlId) return &ids;
    return nullptr;
}

bool CopedentEditor::isCombinationAllowed(const std::string& mechanismId,
                                          const std::string& controlId) const {
    // Looks only at the mechanism's own entry; no entry means not allowed.
    for (const auto& [key, ids] : mechanismCombinations)
        if (key == mechanismId) return std::find(ids.begin(), ids.end(), controlId) != ids.end();
    return false;
}

void CopedentEditor::toggleCombination(const std::string& mechanismId,
                                       const std::string& controlId) {
    // Flips one pairing. The mirrored entry is only written when the other control is itself a
    // mechanism: toggling M1 with M2 gives M1:[M2] and M2:[M1], while M1 with P1 gives only
    // M1:[P1]. Removing can still create an empty entry for mechanismId, but never for the other
    // side.
    if (mechanismId == controlId) return;
    const bool allow = !isCombinationAllowed(mechanismId, controlId);
    auto entry = [&](const std::string& id) -> std::vector<std::string>& {
        if (auto* ids = existingCombinations(id)) return *ids;
        mechanismCombinations.emplace_back(id, std::vector<std::string>{});
        return mechanismCombinations.back().second;
    };
    if (allow)
        addId(entry(mechanismId), controlId);
    else
        removeId(entry(mechanismId), controlId);
    if (findControl(ControlKind::Mechanism, controlId)) {
        if (allow)
            addId(entry(controlId), mechanismId);
        else if (auto* other = existingCombinations(controlId))
            removeId(*other, mechanismId);
    }
}

void CopedentEditor::toggleAll(const std::string& mechanismId,
                               const std::vector<std::string>& ids) {
    // When every id is already allowed, all of them are removed; otherwise all are added. An empty
    // list counts as all allowed, so nothing changes.
    const bool allAllowed = std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
        return isCombinationAllowed(mechanismId, id);
    });
    if (allAllowed) {
        if (auto* own = existingCombinations(mechanismId))
            for (const auto& id : ids)
                removeId(*own, id);
        for (const auto& id : ids)
            if (auto* theirs = existingCombinations(id)) removeId(*theirs, mechanismId);
        return;
    }
    auto entry = [&](const std::string& id) -> std::vector<std::string>& {
        if (auto* list = existingCombinations(id)) return *list;
        mechanismCombinations.emplace_back(id, std::vector<std::string>{});
        return mechanismCombinations.back().second;
    };
    // Unlike toggleCombination, adding here also writes the mechanism into an entry keyed by each
    // id, creating entries for pedal and lever ids too.
    for (const auto& id : ids)
        addId(entry(mechanismId), id);
    for (const auto& id : ids)
        addId(entry(id), mechanismId);
}

void CopedentEditor::toggleAllPedals(const std::string& mechanismId) {
    std::vector<std::string> ids;
    for (const auto& p : pedals)
        ids.push_back(p.id);
    toggleAll(mechanismId, ids);
}

void CopedentEditor::toggleAllLevers(const std::string& mechanismId) {
    std::vector<std::string> ids;
    // Only active levers are offered, matching the rule that inactive levers take part in nothing.
    for (const auto* l : activeLevers())
        ids.push_back(l->id);
    toggleAll(mechanismId, ids);
}

// --- saving ---

CopedentEditor::SaveAttempt CopedentEditor::acceptAndSave() const {
    SaveAttempt out;
    // Undecided splits are refused before anything is built, so no record leaves with a 'DEFINE'
    // split.
    if (hasUndecidedSplits()) {
        out.result = EditorResult::refused(kEditorUndecidedSplits);
        return out;
    }
    // Fields of the edited record that the editor does not show travel on unchanged.
    Copedent c = original_ ? *original_ : Copedent{};
    // Read once so a new copedent's creation and modification times match exactly.
    const std::string now = isoNow();
    c.name = copedentName;
    CopedentMetadata meta;
    meta.description = description;
    meta.author = author;
    meta.authorBio = authorBio;
    meta.socialMedia = socialMedia;
    // The original creation time is kept unless it is empty, in which case the save time stands
    // in.
    meta.dateCreated = original_ && !original_->metadata.dateCreated.empty()
                           ? original_->metadata.dateCreated
                           : now;
    meta.lastModified = now;
    holdMetadataToLimits(meta);
    c.metadata = std::move(meta);
    c.strings = strings;
    c.pedals = pedals;
    c.kneeLevers = kneeLevers;
    c.detectedSplits = detectedSplits;
    c.mechanisms = mechanisms;
    c.mechanismCombinations = mechanismCombinations;
    // The rules every imported copedent meets too, so that an exported copedent always imports.
    if (auto broken = firstBrokenCopedentRule(c)) {
        out.result = EditorResult::refused(*broken);
        return out;
    }
    out.copedent = std::move(c);
    return out;
}

namespace {

// The fields the editor shows and a save writes; `raw` travels unchanged and is left out.
bool sameControls(const std::vector<Control>& a, const std::vector<Control>& b) {
    // Order matters and lists of different length differ; lever activity counts as a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Control& x, const Control& y) {
                          return x.id == y.id && x.name == y.name && x.changes == y.changes &&
                                 x.active == y.active;
                      });
}

// Splits in any order: a detection may list the stored ones differently.
bool sameSplits(const std::vector<Split>& a, const std::vector<Split>& b) {
    using Decision = std::tuple<std::string, int, std::string>;
    // Keyed by splitKey, so two splits with the same key collapse into one entry; the size check
    // below keeps such lists from comparing equal to a shorter one.
    const auto decisions = [](const std::vector<Split>& splits) {
        std::map<std::string, Decision> out;
        for (const Split& s : splits)
            out[splitKey(s)] = {s.openNote, s.manualSemitoneChange, s.isIncludedInCalculation};
        return out;
    };
    return a.size() == b.size() && decisions(a) == decisions(b);
}

} // namespace

bool CopedentEditor::hasUnsavedChanges() const {
    // Rebuilding an editor from the original applies the same lever padding and, for a new
    // copedent, the same defaults, so an untouched editor reports no changes. Strings compare by
    // id and open note only, and combinations compare in their stored order.
    const CopedentEditor opened(original_);
    const bool sameStrings =
        std::equal(strings.begin(), strings.end(), opened.strings.begin(), opened.strings.end(),
                   [](const StringRecord& x, const StringRecord& y) {
                       return x.id == y.id && x.openNote == y.openNote;
                   });
    return copedentName != opened.copedentName || description != opened.description ||
           author != opened.author || authorBio != opened.authorBio ||
           socialMedia != opened.socialMedia || !sameStrings ||
           !sameControls(pedals, opened.pedals) || !sameControls(kneeLevers, opened.kneeLevers) ||
           !sameControls(mechanisms, opened.mechanisms) ||
           !sameSplits(detectedSplits, opened.detectedSplits) ||
           mechanismCombinations != opened.mechanismCombinations;
}

} // namespace quendel
