/*
 * Turns a voicing and its chord name into what a fretboard card shows and plays: per-string rows,
 * a title, interval texts, unison groups, playback plans and scale lookups. FretboardCard leaves
 * the voicing it was given untouched and edits a working copy. String toggles and unison choices
 * change only that copy, while the given copy decides which strings may be toggled. setVoicing,
 * which the constructor runs, rebuilds the root, the sharp-or-flat preference and the unison
 * groups, keeping them in step with the given voicing.
 */
#include "core/visualizer/fretboard_card.h"

#include "core/copedent/copedent_utils.h"
#include "core/engine/scale_search.h"
#include "core/favorites/favorite_id.h"
#include "core/theory/notes.h"
#include "core/theory/spelling.h"
#include "core/theory/symbols.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

namespace quendel {

namespace {

// getDisplayedRoot swaps only these five pairs; any other accidental root, such as E# or Cb, is
// shown as written.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> SHARP_FLAT_ROOTS{{
    {"C#", "Db"},
    {"D#", "Eb"},
    {"F#", "Gb"},
    {"G#", "Ab"},
    {"A#", "Bb"},
}};

// The trailing digits of a note: "Eb4" gives "4", "C10" gives "10" and "G" gives an empty view.
std::string_view octaveDigits(std::string_view note) {
    std::size_t start = note.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(note[start - 1])))
        --start;
    return note.substr(start);
}

std::string_view withoutOctave(std::string_view note) {
    return note.substr(0, note.size() - octaveDigits(note).size());
}

// Semitones of a row above the chord's root; measured from the sounding note when the record
// does not carry them.
int rowSemitones(const StringNote& note, std::string_view root) {
    // Without a stored value, the sounding note is measured from the root in octave 4. A missing
    // or unreadable note counts as the root itself, 0.
    if (note.semitonesFromRoot) return *note.semitonesFromRoot;
    if (!note.finalNote) return 0;
    try {
        return getSemitonesBetween(std::string(root) + "4", *note.finalNote);
    } catch (const NoteError&) {
        return 0;
    }
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// Two-character accidentals are tried first, so "Cbb7" keeps "Cbb" rather than "Cb". A name that
// does not begin with a capital A to G gives "C".
std::string parseChordRoot(std::string_view chordName) {
    if (chordName.empty() || chordName[0] < 'A' || chordName[0] > 'G') return "C";
    std::string root(1, chordName[0]);
    const std::string_view rest = chordName.substr(1);
    for (std::string_view accidental : {"##", "bb", "#", "b"}) {
        if (rest.substr(0, accidental.size()) == accidental) {
            root += accidental;
            break;
        }
    }
    return root;
}

bool isAccidentalRoot(std::string_view root) {
    return root.find('#') != std::string_view::npos || root.find('b') != std::string_view::npos;
}

bool initialUseSharps(std::string_view root) {
    return root.find('b') == std::string_view::npos;
}

// Swaps only toward the requested spelling: ("Db", true) gives "C#", ("C#", true) stays "C#", and
// a root missing from the table is kept.
std::string getDisplayedRoot(std::string_view root, bool useSharps) {
    if (!isAccidentalRoot(root)) return std::string(root);
    for (const auto& [sharp, flat] : SHARP_FLAT_ROOTS) {
        if (useSharps && root == flat) return std::string(sharp);
        if (!useSharps && root == sharp) return std::string(flat);
    }
    return std::string(root);
}

std::string getDisplayedChordName(std::string_view chordName, std::string_view root,
                                  bool useSharps) {
    std::string name(chordName);
    if (root.empty()) return name;
    // Only the first match is replaced, which is the root for names that start with it: "Dbmaj7"
    // with sharps becomes "C#maj7".
    const auto at = name.find(root);
    if (at == std::string::npos) return name;
    return name.replace(at, root.size(), getDisplayedRoot(root, useSharps));
}

// Groups played strings whose sounding notes are the same text, octave included, in the order
// first seen; a string id listed twice joins only once. Only groups of two or more strings are
// kept, with their ids sorted ascending, so each group's first id is its lowest string.
std::vector<UnisonGroup> findUnisonGroups(const Voicing& voicing) {
    std::vector<UnisonGroup> all;
    for (const auto& n : voicing.notes) {
        if (!n.isPlayedInVoicing || !n.finalNote) continue;
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const UnisonGroup& g) { return g.note == *n.finalNote; });
        if (it == all.end()) {
            all.push_back({*n.finalNote, {n.stringId}});
        } else if (!contains(it->stringIds, n.stringId)) {
            it->stringIds.push_back(n.stringId);
        }
    }
    std::vector<UnisonGroup> groups;
    for (auto& g : all) {
        if (g.stringIds.size() < 2) continue;
        std::sort(g.stringIds.begin(), g.stringIds.end());
        groups.push_back(std::move(g));
    }
    return groups;
}

DisplayedControls getCardDisplayedControls(const Voicing& working) {
    // No strings are passed as masked here, unlike getExportForm, which passes the working copy's
    // muted strings.
    return getDisplayedControls(working, {});
}

int countStringsUsed(const Voicing& voicing) {
    return static_cast<int>(std::count_if(voicing.notes.begin(), voicing.notes.end(),
                                          [](const StringNote& n) { return n.isPlayedInVoicing; }));
}

std::vector<int> getMaskedStrings(const Voicing& working) {
    std::vector<int> masked;
    for (const auto& n : working.notes)
        if (!n.isPlayedInVoicing) masked.push_back(n.stringId);
    return masked;
}

// The copy's control combinations are recomputed with its muted strings masked, while its notes
// stay as in the working copy.
Voicing getExportForm(const Voicing& working) {
    Voicing out = working;
    DisplayedControls shown = getDisplayedControls(working, getMaskedStrings(working));
    out.pedalCombo = std::move(shown.pedalCombo);
    out.leverCombo = std::move(shown.leverCombo);
    out.mecCombo = std::move(shown.mecCombo);
    return out;
}

std::string getCardFavoriteId(const Voicing& voicing, std::string_view chordName) {
    // A non-empty stored favoriteId wins; otherwise the id is built from the chord type and the
    // three combinations.
    if (voicing.extra.is_object()) {
        const auto it = voicing.extra.find("favoriteId");
        if (it != voicing.extra.end() && it->is_string() && !it->get<std::string>().empty())
            return it->get<std::string>();
    }
    std::string chordType;
    if (voicing.selectedChordType) {
        chordType = *voicing.selectedChordType;
    } else {
        std::string_view rest = chordName;
        const std::string root = parseChordRoot(chordName);
        // The root is dropped only when the name really starts with it, because parseChordRoot
        // falls back to "C": "Eb maj7" gives "maj7", while "xyz" stays "xyz".
        if (rest.substr(0, root.size()) == root) rest.remove_prefix(root.size());
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
            rest.remove_prefix(1);
        chordType = std::string(rest);
    }
    return generateFavoriteId(chordType, voicing.pedalCombo, voicing.leverCombo, voicing.mecCombo);
}

std::string getSpelledRowNote(const StringNote& note, std::string_view root,
                              std::string_view chordName) {
    if (!note.finalNote) return {};
    // The note is spelled from its interval above the root for this chord, then given the octave
    // of the sounding note, or 4 when that note has none.
    std::string spelled = getEnharmonicSpelling(root, rowSemitones(note, root), "chord", chordName);
    const auto digits = octaveDigits(*note.finalNote);
    spelled += digits.empty() ? std::string_view("4") : digits;
    return spelled;
}

std::string getRowIntervalText(const StringNote& note, std::string_view displayedChordName,
                               std::string_view displayMode) {
    if (displayMode == "none" || !note.finalNote) return {};
    // The root is taken from the displayed name, so the chosen sharp or flat spelling shapes the
    // interval. "symbols" gives the ordinal label; any other mode gives the interval name with
    // music symbols.
    const int semitones = rowSemitones(note, parseChordRoot(displayedChordName));
    if (displayMode == "symbols") return getIntervalSymbol(semitones, displayedChordName);
    return intervalToUnicode(getChordIntervalName(semitones, displayedChordName));
}

// Joins the active controls with '+'. A control's name is used when the copedent knows it and the
// name is not empty; otherwise the raw id is used, as it is when there is no copedent.
std::string getControlNames(const StringNote& note, const Copedent* copedent) {
    std::string out;
    for (const auto& id : note.activeControls) {
        const Control* control = copedent ? copedent->findControl(id) : nullptr;
        if (!out.empty()) out += "+";
        out += control && !control->name.empty() ? control->name : id;
    }
    return out;
}

PlaybackPlan getArpeggioPlan(const Voicing& working) {
    std::vector<const StringNote*> played;
    for (const auto& n : working.notes)
        if (n.isPlayedInVoicing && n.finalNote) played.push_back(&n);
    // The highest string id sounds first, and the stable sort keeps notes of equal id in their
    // order. Strings 3, 5 and 8 play as 8, 5, 3, starting at 0, ARPEGGIO_STEP_MS and twice that.
    std::stable_sort(played.begin(), played.end(), [](const StringNote* a, const StringNote* b) {
        return a->stringId > b->stringId;
    });
    PlaybackPlan plan;
    plan.noteSeconds = ARPEGGIO_NOTE_SECONDS;
    for (std::size_t i = 0; i < played.size(); ++i)
        plan.steps.push_back(
            {played[i]->stringId, *played[i]->finalNote, static_cast<int>(i) * ARPEGGIO_STEP_MS});
    // An empty plan keeps its default end time.
    if (!plan.steps.empty()) plan.endMs = plan.steps.back().startMs + ARPEGGIO_TAIL_MS;
    return plan;
}

PlaybackPlan getPluckPlan(const Voicing& working) {
    PlaybackPlan plan;
    plan.noteSeconds = PLUCK_NOTE_SECONDS;
    for (const auto& n : working.notes)
        if (n.isPlayedInVoicing && n.finalNote) plan.steps.push_back({n.stringId, *n.finalNote, 0});
    if (!plan.steps.empty()) plan.endMs = PLUCK_MS;
    return plan;
}

// Uses only stored semitones, with no fallback from the sounding note. Negative values wrap, so -1
// gives 11, and the classes come back unique and ascending.
std::vector<int> getPlayedPitchClasses(const Voicing& working) {
    std::vector<int> classes;
    for (const auto& n : working.notes) {
        if (!n.isPlayedInVoicing || !n.semitonesFromRoot) continue;
        const int pc = ((*n.semitonesFromRoot % 12) + 12) % 12;
        if (!contains(classes, pc)) classes.push_back(pc);
    }
    std::sort(classes.begin(), classes.end());
    return classes;
}

std::optional<ScaleHandOff> findCardScales(const Voicing& working, std::string_view chordName) {
    auto scales = findScalesForChord(getPlayedPitchClasses(working));
    if (scales.empty()) return std::nullopt;
    return ScaleHandOff{parseChordRoot(chordName), std::move(scales), std::string(chordName)};
}

// Color states are keyed by string id as decimal text. A "grey" state mutes its string, and every
// other note is played exactly when it is a chord tone, so earlier toggles are overwritten. A
// value that is not an object leaves the voicing as given.
Voicing applyCustomizationStates(const Voicing& given, const Json& colorStates) {
    if (!colorStates.is_object()) return given;
    Voicing out = given;
    for (auto& n : out.notes) {
        const auto it = colorStates.find(std::to_string(n.stringId));
        // value() yields null when the key is absent, so the string check guards the read that
        // follows.
        const bool grey = it != colorStates.end() && it->is_object() &&
                          it->value("currentState", Json()).is_string() &&
                          (*it)["currentState"].get<std::string>() == "grey";
        n.isPlayedInVoicing = !grey && n.isChordTone;
    }
    return out;
}

// Linear across the bar: a 9% margin, twelve frets spanning 82%, then 24 subtracted. On a
// 1000-wide bar, fret 0 lands at 66 and fret 12 at 886.
double getMarkerLeft(int fret, double barWidth) {
    return 0.09 * barWidth + (fret / 12.0) * 0.82 * barWidth - 24.0;
}

// ---- FretboardCard ----

FretboardCard::FretboardCard(Voicing voicing, std::string chordName) {
    setVoicing(std::move(voicing), std::move(chordName));
}

// Every card field is rebuilt from the new voicing, and all unison choices return to 0, meaning
// each string of a group plays.
void FretboardCard::setVoicing(Voicing voicing, std::string chordName) {
    given_ = std::move(voicing);
    working_ = given_;
    chordName_ = std::move(chordName);
    root_ = parseChordRoot(chordName_);
    useSharps_ = initialUseSharps(root_);
    unisonGroups_ = findUnisonGroups(given_);
    unisonChoices_.assign(unisonGroups_.size(), 0);
}

std::string FretboardCard::displayedChordName() const {
    return getDisplayedChordName(chordName_, root_, useSharps_);
}

// Uses the given voicing's fret rather than the working copy's, and shows the chord name in music
// symbols.
std::string FretboardCard::title() const {
    return chordNameToUnicode(displayedChordName()) + " - Fret " + std::to_string(given_.fret) +
           " (" + std::to_string(stringsUsed()) + " Strings Used)";
}

std::string FretboardCard::combinationText(const Copedent* fallback) const {
    // The card's own copedent, when it has one, takes precedence over the caller's fallback.
    const Copedent* cop = copedent() ? copedent() : fallback;
    const DisplayedControls shown = displayedControls();
    return formatControlCombination(shown.pedalCombo, shown.leverCombo, shown.mecCombo, cop);
}

bool FretboardCard::isUnisonString(int stringId) const {
    return std::any_of(unisonGroups_.begin(), unisonGroups_.end(),
                       [&](const UnisonGroup& g) { return contains(g.stringIds, stringId); });
}

int FretboardCard::unisonChoice(std::size_t group) const {
    return group < unisonChoices_.size() ? unisonChoices_[group] : 0;
}

// keepStringId 0 plays every string of the group again; any other id must belong to the group and
// becomes its only played string. Either way, earlier toggles of those strings in the working copy
// are overwritten.
bool FretboardCard::chooseUnison(std::size_t group, int keepStringId) {
    if (group >= unisonGroups_.size()) return false;
    const auto& ids = unisonGroups_[group].stringIds;
    if (keepStringId != 0 && !contains(ids, keepStringId)) return false;
    for (auto& n : working_.notes)
        if (contains(ids, n.stringId))
            n.isPlayedInVoicing = keepStringId == 0 || n.stringId == keepStringId;
    unisonChoices_[group] = keepStringId;
    return true;
}

std::string FretboardCard::unisonLabel(std::size_t group) const {
    if (group >= unisonGroups_.size()) return {};
    const auto& g = unisonGroups_[group];
    // The label uses the group's lowest string spelled for the chord, and falls back to the raw
    // note text only when that string is missing from the given voicing.
    for (const auto& n : given_.notes)
        if (n.stringId == g.stringIds.front())
            return noteNameToUnicode(getSpelledRowNote(n, root_, chordName_)) + ":";
    return noteNameToUnicode(g.note) + ":";
}

const StringNote* FretboardCard::givenNote(int stringId) const {
    for (const auto& n : given_.notes)
        if (n.stringId == stringId) return &n;
    return nullptr;
}

StringNote* FretboardCard::workingNote(int stringId) {
    for (auto& n : working_.notes)
        if (n.stringId == stringId) return &n;
    return nullptr;
}

// Only strings played in the given voicing can be toggled, so a string unused there can never be
// turned on.
bool FretboardCard::canToggleString(int stringId) const {
    const StringNote* n = givenNote(stringId);
    return n && n->isPlayedInVoicing;
}

bool FretboardCard::toggleString(int stringId) {
    if (!canToggleString(stringId)) return false;
    StringNote* n = workingNote(stringId);
    if (!n) return false;
    n->isPlayedInVoicing = !n->isPlayedInVoicing;
    return true;
}

void FretboardCard::setWorkingCopy(Voicing working) {
    // Unison choices are left as they were.
    working_ = std::move(working);
}

void FretboardCard::resetWorkingCopy() {
    // Choices are cleared as well, since the working copy again plays every string of each group.
    working_ = given_;
    unisonChoices_.assign(unisonGroups_.size(), 0);
}

std::vector<CardRow> FretboardCard::rows(std::string_view displayMode,
                                         const Copedent* fallback) const {
    const Copedent* cop = copedent() ? copedent() : fallback;
    const std::string shownName = displayedChordName();
    std::vector<CardRow> out;
    out.reserve(working_.notes.size());
    for (const auto& n : working_.notes) {
        CardRow row;
        row.stringId = n.stringId;
        row.label = "S" + std::to_string(n.stringId);
        row.openNote = noteNameToUnicode(withoutOctave(n.originalNote));
        const StringNote* original = givenNote(n.stringId);
        row.clickable = original && original->isPlayedInVoicing;
        // A row is Played when its string is on in the working copy, Muted when the given voicing
        // played it but the working copy does not, and Unused otherwise.
        row.state = n.isPlayedInVoicing ? RowState::Played
                    : row.clickable     ? RowState::Muted
                                        : RowState::Unused;
        row.fret = n.fret;
        row.finalNote = n.finalNote;
        row.spelledNote = noteNameToUnicode(getSpelledRowNote(n, root_, chordName_));
        row.intervalText = getRowIntervalText(n, shownName, displayMode);
        row.markerText = row.spelledNote;
        // The bracketed interval is appended only when both the spelled note and the interval text
        // are present.
        if (!row.intervalText.empty() && !row.markerText.empty())
            row.markerText += " [" + row.intervalText + "]";
        row.controlNames = getControlNames(n, cop);
        row.isUnison = isUnisonString(n.stringId);
        row.splitType = n.splitType;
        row.area = getDisplayAreaColors(row.isUnison, n.splitType);
        row.controlTextColor = getControlTextColor(row.isUnison, n.splitType);
        // Played rows take the area's background, muted rows grey and unused rows red.
        row.stateBackground = row.state == RowState::Played  ? row.area.background
                              : row.state == RowState::Muted ? Shade::Grey
                                                             : Shade::Red;
        // A marker is drawn only for a played string whose note could be spelled.
        row.hasMarker = row.state == RowState::Played && !row.spelledNote.empty();
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace quendel
