/*
 * Turns the Voice Leader's state into plain values for the tablature view. buildTablature walks
 * the chord grid in order and keeps only the chords that have an arrangement entry. For each one
 * it fetches a voicing from the pool, names the chord, and fills the header buttons and one cell
 * per string. A column with no voicing becomes a placeholder with interval boxes and refresh and
 * remove buttons instead. Cells, rows and pills all use stringsAscending, so their string order
 * agrees, and the masked strings are passed to the unison and control-line helpers.
 */
#include "core/voiceleader/tablature_model.h"

#include "core/copedent/copedent_utils.h"
#include "core/engine/voicing_search.h"
#include "core/finder/interval_filters.h"
#include "core/theory/chord_names.h"
#include "core/theory/notes.h"
#include "core/theory/numbering.h"
#include "core/theory/symbols.h"
#include "core/voiceleader/chord_customizations.h"

#include <algorithm>

namespace quendel {

namespace {

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// " + " between the control groups becomes "+": the tablature's columns are narrow.
std::string tightened(std::string text) {
    // The search resumes where the replacement was made, so 'A + B + C' becomes 'A+B+C' in one
    // pass; the shorter '+' cannot form a new ' + '.
    for (auto at = text.find(" + "); at != std::string::npos; at = text.find(" + ", at))
        text.replace(at, 3, "+");
    return text;
}

std::string withoutBrackets(std::string text) {
    std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
    return text;
}

std::string withoutOctave(std::string_view note) {
    // Only trailing digits are stripped: 'F#4' gives 'F#', and a name without digits comes back
    // whole.
    while (!note.empty() && note.back() >= '0' && note.back() <= '9')
        note.remove_suffix(1);
    return std::string(note);
}

// The controls acting on one string, by name: 'A+B', 'A+LKL'; empty when none acts.
std::string noteControls(const StringNote& note, const Copedent& copedent) {
    if (note.activeControls.empty()) return {};
    const auto [pedals, levers, mechanisms] = groupControlIds(note.activeControls);
    const std::string text = formatControlCombination(pedals, levers, mechanisms, &copedent);
    // 'Open' means no control acts and is shown as nothing; otherwise, for example, '(A + B)'
    // becomes 'A+B'.
    return text == "Open" ? std::string() : withoutBrackets(tightened(text));
}

// The pieces of a played string's tab text.
struct TabParts {
    std::string fret;
    std::string controls;
    std::string note;     // ASCII
    std::string interval; // ASCII, or ordinal labels with symbols in 'note-symbol'
};

// The fret and the controls are always filled; the note and the interval stay empty when
// calculateNoteDisplay gives nothing for this mode.
TabParts tabParts(const StringNote& note, int fret, std::string_view chordName,
                  const Copedent& copedent, std::string_view mode) {
    TabParts parts;
    parts.fret = std::to_string(fret);
    parts.controls = noteControls(note, copedent);
    if (const auto display = calculateNoteDisplay(note.finalNote, chordName, mode)) {
        parts.note = display->noteText;
        parts.interval = display->intervalText;
    }
    return parts;
}

// Builds text such as '3 A+B - F#-#11'. The controls follow after a space, then ' - ' and the
// note, then '-' and the interval. The interval appears only after a note, and symbols change only
// the note and interval parts.
std::string joinTab(const TabParts& parts, bool symbols) {
    std::string text = parts.fret;
    if (!parts.controls.empty()) text += " " + parts.controls;
    if (!parts.note.empty()) {
        text += " - " + (symbols ? noteNameToUnicode(parts.note) : parts.note);
        if (!parts.interval.empty())
            text += "-" + (symbols ? intervalToUnicode(parts.interval) : parts.interval);
    }
    return text;
}

// A numeral's leading accidentals as music symbols ('bVII' -> '♭VII', '#4°' -> '♯4°').
std::string analysisDisplay(std::string text) {
    std::string out;
    std::size_t i = 0;
    // Only leading 'b' and '#' characters are converted: 'bVII' gives FLAT then 'VII', while a
    // later 'b' stays as it is.
    for (; i < text.size() && (text[i] == 'b' || text[i] == '#'); ++i)
        out += text[i] == 'b' ? music_symbol::FLAT : music_symbol::SHARP;
    return out + text.substr(i);
}

std::string analysisFor(const VoiceLeaderState& state, const ChordInSlot& chord) {
    // Any mode other than 'roman' or 'nashville' gives an empty analysis, which leaves the bracket
    // out of the name tooltip.
    if (state.displayMode == "roman")
        return analysisDisplay(getRomanNumeral(chord, state.tonalCenter));
    if (state.displayMode == "nashville")
        return analysisDisplay(getNashvilleNumber(chord, state.tonalCenter));
    return {};
}

std::string stringLabel(int stringId) {
    return "S" + std::to_string(stringId);
}

std::vector<StringRecord> stringsAscending(const Copedent& copedent) {
    std::vector<StringRecord> strings = copedent.strings;
    // The stable sort works on a copy, so the copedent is untouched and strings with equal ids
    // keep their copedent order.
    std::stable_sort(strings.begin(), strings.end(),
                     [](const StringRecord& a, const StringRecord& b) { return a.id < b.id; });
    return strings;
}

const StringNote* noteOn(const Voicing& voicing, int stringId) {
    // The first note listed for the string wins; a string the voicing does not list gives null,
    // which stringButtonState maps to None.
    for (const auto& n : voicing.notes)
        if (n.stringId == stringId) return &n;
    return nullptr;
}

std::string intervalNameOf(const StringNote& note, std::string_view chordName) {
    // A note with no finalNote, or one the display cannot name, gives an empty interval, which
    // callers show as 'N/A' or leave out.
    if (!note.finalNote) return {};
    const auto display = calculateNoteDisplay(note.finalNote, chordName, "note-interval");
    return display ? intervalToUnicode(display->intervalText) : std::string();
}

// Fills the cell in stages: masked strings return early, then the button shade and button tooltip
// are set, and only played strings go on to get tab text and a cell tooltip.
TablatureCell makeCell(const StringRecord& string, const Voicing* shown,
                       const std::vector<UnisonGroup>& unisons, const std::vector<int>& masked,
                       const Copedent& copedent, std::string_view noteDisplayMode) {
    TablatureCell cell;
    cell.stringId = string.id;
    cell.masked = contains(masked, string.id);
    const std::string label = "String " + std::to_string(string.id);
    // A hidden string gets only the masked button colours and a tooltip; its state stays None and
    // its tabText stays empty, so showsNote is false.
    if (cell.masked) {
        cell.buttonShade =
            getStringButtonColors(false, false, false, std::nullopt, true).background;
        cell.buttonTooltip = label + " is hidden. Show it again with its S" +
                             std::to_string(string.id) + " button above.";
        return cell;
    }
    // Without a shown voicing, note is null and the cell ends in state None with the 'Not
    // available' tooltip.
    const StringNote* note = shown ? noteOn(*shown, string.id) : nullptr;
    cell.state = stringButtonState(note);
    if (note) {
        cell.splitType = note->splitType;
        cell.finalNote = note->finalNote;
    }
    cell.unison = std::any_of(unisons.begin(), unisons.end(), [&](const UnisonGroup& g) {
        return contains(g.stringIds, string.id);
    });
    const StringButtonColors colors = getStringButtonColors(
        cell.state == StringButtonState::Played, cell.state == StringButtonState::Available,
        cell.unison, cell.splitType, false);
    cell.buttonShade = colors.background;
    // A click needs a listed chord-tone note as well as colours that allow clicking.
    cell.clickable = colors.clickable && note && note->isChordTone;

    // '<note>[<interval>]': the note spelled for the chord and its interval from the root.
    if (cell.state != StringButtonState::None && note->finalNote) {
        const auto display =
            calculateNoteDisplay(note->finalNote, shown->chordName.value_or(""), "note-interval");
        std::string noteName = noteNameToUnicode(*note->finalNote);
        if (display) {
            // Takes the octave digits from the first digit onward, for example '4' from 'F#4', or
            // nothing when there are none, and appends them to the note name as spelled for the
            // chord.
            const std::string octave = note->finalNote->substr(
                note->finalNote->find_first_of("0123456789") == std::string::npos
                    ? note->finalNote->size()
                    : note->finalNote->find_first_of("0123456789"));
            noteName = noteNameToUnicode(display->noteText) + octave;
        }
        const std::string interval = intervalNameOf(*note, shown->chordName.value_or(""));
        cell.buttonTooltip = noteName + "[" + (interval.empty() ? "N/A" : interval) + "]";
    } else {
        cell.buttonTooltip = "Not available for this chord";
    }

    // Only a played string with a sounding note gets tab text, cell shades and a cell tooltip;
    // other cells keep the default shades and empty text.
    if (cell.state == StringButtonState::Played && note->finalNote) {
        const std::string chordName = shown->chordName.value_or("");
        const DisplayAreaColors area = getDisplayAreaColors(cell.unison, cell.splitType);
        cell.cellShade = area.background;
        cell.textShade = area.text;
        const TabParts parts = tabParts(*note, shown->fret, chordName, copedent, noteDisplayMode);
        // Both texts come from the same parts, so they differ only in the note and interval
        // symbols.
        cell.tabText = joinTab(parts, false);
        cell.tabDisplay = joinTab(parts, true);
        std::string tip = label + ": " + noteNameToUnicode(*note->finalNote);
        if (const std::string interval = intervalNameOf(*note, chordName); !interval.empty())
            tip += " (" + interval + ")";
        tip += " at fret " + std::to_string(shown->fret);
        // Tab text, controls and fret come from the shown voicing, so a cell reads, for example,
        // 'String 3: F♯ (♯11) at fret 3 with A+B'.
        tip += parts.controls.empty() ? ", open" : " with " + parts.controls;
        if (cell.unison) tip += ". Another string sounds the same note";
        if (isIncludeSplit(cell.splitType)) tip += ". A split sets this note";
        cell.tooltip = tip + ". Click to hear it.";
    }
    return cell;
}

std::vector<TablatureHeaderButton> chordButtons(const TablatureColumn& c, int savedCustomizations) {
    const CyclingInfo& nav = c.navigation;
    // currentIndex is zero-based, so index 2 of 5 shows '3/5'; with no alternatives the counter
    // reads '0/0'.
    const std::string position = nav.totalCount == 0 ? std::string("0/0")
                                                     : std::to_string(nav.currentIndex + 1) + "/" +
                                                           std::to_string(nav.totalCount);
    const std::string name = c.chordName;
    // Only the direction buttons honour a lock: cycling, the pool and the filter work on a
    // locked chord like on any other.
    const int nextCustomization =
        c.customizationId >= std::min(savedCustomizations, 5) ? 0 : c.customizationId + 1;
    // Customization cycling and Manage are enabled only for favourite voicings, and the cycle
    // button is checked when a non-default customization is chosen.
    return {
        {TablatureAction::Previous, "\u25C0", "Previous voicing", nav.canGoPrevious, false},
        {TablatureAction::Pool, position + " " + nav.poolInfo, "Choose from Chord Pool",
         nav.totalCount > 0, false},
        {TablatureAction::Next, "\u25B6", "Next voicing", nav.canGoNext, false},
        {TablatureAction::Arpeggio, "Arp", "Play " + name + " as Arpeggio", true, false},
        {TablatureAction::Block, "Block", "Play " + name + " as Block Chord", true, false},
        {TablatureAction::PlayFrom, "\u25B6\uFE0F\u27A1\uFE0F", "Play from this chord onwards",
         true, false},
        {TablatureAction::Lock, c.locked ? "\U0001F512" : "\U0001F513",
         c.locked ? "Unlock voicing - will be changed during recalculation/optimization"
                  : "Lock voicing - preserve during recalculation and optimization",
         true, c.locked},
        {TablatureAction::Favorite, c.favorite ? "\u2605" : "\u2606",
         c.favorite ? "Remove from favorites" : "Add to favorites", true, c.favorite},
        {TablatureAction::CustomizationCycle,
         "\U0001F39B\uFE0F(" + std::to_string(c.customizationId) + ")",
         savedCustomizations == 0
             ? std::string("No customizations available")
             : "Click to switch to: " +
                   (nextCustomization == 0 ? std::string("Default")
                                           : "Customization " + std::to_string(nextCustomization)),
         c.favorite, c.customizationId != 0},
        {TablatureAction::Manage, "\u2699\uFE0F", "Manage customizations", c.favorite, false},
        {TablatureAction::Filter, "Filter",
         "Filter intervals for " + name + (c.filtered ? " (filtered)" : ""), true, c.filtered},
    };
}

std::vector<TablatureHeaderButton> placeholderButtons() {
    return {
        {TablatureAction::PlaceholderRefresh, "Refresh Results",
         "Search again with the ticked intervals", true, false},
        {TablatureAction::PlaceholderRemove, "\u00D7", "Remove", true, false},
    };
}

} // namespace

// Returns the first button with the action, or null; headerButtonEnabled treats null as disabled.
const TablatureHeaderButton* TablatureColumn::button(TablatureAction action) const {
    for (const auto& b : buttons)
        if (b.action == action) return &b;
    return nullptr;
}

// Returns the first cell for the string, or null for an id the copedent does not have.
const TablatureCell* TablatureColumn::cell(int stringId) const {
    for (const auto& c : cells)
        if (c.stringId == stringId) return &c;
    return nullptr;
}

std::vector<UnisonGroup> visibleUnisonGroups(const Voicing& shown,
                                             const std::vector<int>& maskedStrings) {
    // Works on a copy, so the shown voicing keeps its played flags; hidden strings are marked
    // unplayed so they cannot form a unison.
    Voicing visible = shown;
    for (auto& n : visible.notes)
        if (contains(maskedStrings, n.stringId)) n.isPlayedInVoicing = false;
    return findUnisonGroups(visible);
}

std::vector<TablatureCell> tablatureCells(const Voicing* shown, const Copedent& copedent,
                                          const std::vector<int>& maskedStrings,
                                          std::string_view noteDisplayMode) {
    // Unison groups are worked out once per call and shared by every cell; without a voicing there
    // are none.
    const std::vector<UnisonGroup> unisons =
        shown ? visibleUnisonGroups(*shown, maskedStrings) : std::vector<UnisonGroup>{};
    std::vector<TablatureCell> cells;
    cells.reserve(copedent.strings.size());
    for (const auto& string : stringsAscending(copedent))
        cells.push_back(makeCell(string, shown, unisons, maskedStrings, copedent, noteDisplayMode));
    return cells;
}

std::string tablatureBadge(Position position) {
    // Zero-based indices are shown one-based: measure 2, slot 0 gives 'M3-B1'.
    return "M" + std::to_string(position.measureIndex + 1) + "-B" +
           std::to_string(position.slotIndex + 1);
}

std::string tablatureControlLine(const Voicing& shown, const std::vector<int>& maskedStrings,
                                 const Copedent& copedent) {
    const DisplayedControls controls = getDisplayedControls(shown, maskedStrings);
    return tightened(formatControlCombination(controls.pedalCombo, controls.leverCombo,
                                              controls.mecCombo, &copedent));
}

std::string tabCellText(const StringNote& note, int fret, std::string_view chordName,
                        const Copedent& copedent, std::string_view noteDisplayMode) {
    return joinTab(tabParts(note, fret, chordName, copedent, noteDisplayMode), false);
}

StringButtonState stringButtonState(const StringNote* note) {
    if (!note) return StringButtonState::None;
    // Played is checked first, so a played note counts as Played whether or not it is a chord
    // tone.
    if (note->isPlayedInVoicing) return StringButtonState::Played;
    if (note->isChordTone) return StringButtonState::Available;
    return StringButtonState::None;
}

bool headerButtonEnabled(const TablatureColumn& column, TablatureAction action, bool sounding) {
    const TablatureHeaderButton* b = column.button(action);
    if (!b) return false;
    const bool plays = action == TablatureAction::Arpeggio || action == TablatureAction::Block ||
                       action == TablatureAction::PlayFrom;
    // A play button is disabled while a chord sounds even when the column enables it; the other
    // buttons ignore sounding.
    if (plays && sounding) return false;
    return b->enabled;
}

std::vector<int> placeholderFilterAfterToggle(const TablatureColumn& column, int pitchClass) {
    // The toggle starts from the column's active filter, not the type's intervals, so boxes ticked
    // earlier are kept.
    return toggleIntervalInFilters(column.activeFilter, pitchClass);
}

std::vector<TablatureColumn> buildTablature(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                            const Copedent& copedent,
                                            const FavoriteLookup& isFavorite,
                                            const SavedCustomizationCount& savedCustomizations) {
    std::vector<TablatureColumn> columns;
    int progressionIndex = 0;
    for (const auto& [position, chord] : getChordPositions(state.measures)) {
        // The index counts every chord in the grid, including chords skipped for lacking an entry,
        // so indices follow grid order and may have gaps.
        const int index = progressionIndex++;
        const ArrangementEntry* entry = nullptr;
        // When several entries share the position, the last one wins.
        for (const auto& e : state.voiceLeadingArrangement)
            if (e.position() == position) entry = &e;
        if (!entry) continue;

        TablatureColumn c;
        c.position = position;
        c.progressionIndex = index;
        c.badge = tablatureBadge(position);
        c.chord = entry->chord;
        c.pool = entry->pool();
        c.fret = entry->fret;
        c.locked = isLocked(state, position);
        const std::string longName = c.chord.root + " " + c.chord.type;

        c.typeIntervals = chordTypePitchClasses(c.chord.type);
        const auto filter = state.chordIntervalFilters.find(position);
        // Without a stored filter, the active filter is the type's own pitch classes. A stored
        // filter counts as filtered only when its distinct pitch classes differ, so a filter that
        // ticks every interval leaves the plain name.
        c.activeFilter = filter != state.chordIntervalFilters.end()
                             ? distinctPitchClasses(filter->second)
                             : c.typeIntervals;
        c.filtered =
            filter != state.chordIntervalFilters.end() && c.activeFilter != c.typeIntervals;
        c.chordName = c.filtered
                          ? generateFilteredChordName(c.chord.root, c.chord.type, c.activeFilter,
                                                      chordTypeIntervals(c.chord.type))
                          : longName;
        c.displayName = formatChordName(c.chordName, state.useSymbols);
        c.analysis = analysisFor(state, c.chord);

        const std::vector<int> intervals = entryIntervals(*entry, state.chordIntervalFilters);
        // The colour-button states are cleared on a copy, so they take no part in the pool lookup;
        // the entry's own states are then applied to the pooled voicing by applyEntryStringStates.
        ArrangementEntry plain = *entry;
        plain.customizations.colorButtonStates.reset();
        if (entry->isPlaceholder != true)
            if (auto pooled =
                    getVoicingFromPool(plain, intervals, state.resultsPerFret, copedent,
                                       state.useFavorites, voiceLeader.poolRegistryManager)) {
                Voicing shown = applyEntryStringStates(*pooled, *entry);
                // The voicing is named by the long '<root> <type>' name, not the filtered name, so
                // the cells spell notes against the full chord type.
                shown.chordName = longName;
                shown.selectedChordType = c.chord.type;
                // The column's fret is replaced by the fret of the pooled voicing.
                c.fret = shown.fret;
                c.voicing = std::move(shown);
            }
        // A column is a placeholder exactly when no voicing was found, whether the entry was
        // marked as a placeholder or the pool returned nothing.
        c.placeholder = !c.voicing;

        std::string tip = chordNameToUnicode(c.chordName);
        if (!c.analysis.empty()) tip += " (" + c.analysis + ")";
        tip += "\nMeasure " + std::to_string(position.measureIndex + 1) + ", beat " +
               std::to_string(position.slotIndex + 1);

        if (c.placeholder) {
            // One box per interval of the chord type, ticked when that pitch class is in the
            // active filter.
            for (int pc : c.typeIntervals) {
                std::string label = intervalFilterLabel(pc, c.chord.type, "intervals");
                std::string tooltip = intervalFilterTooltip(label);
                c.intervalBoxes.push_back(
                    {pc, std::move(label), contains(c.activeFilter, pc), std::move(tooltip)});
            }
            c.placeholderMessage = "\u26A0\uFE0F Chord Not Possible";
            c.nameTooltip = tip + "\nNo voicing: tick the intervals to search with, then refresh";
            c.buttons = placeholderButtons();
        } else {
            c.navigation = voiceLeader.vlCyclingManager.getCyclingInfo(
                *entry, intervals, state.resultsPerFret, copedent);
            // Empty callbacks count as not a favourite and as zero saved customizations.
            c.favorite = isFavorite && isFavorite(*c.voicing);
            // Without a selected customization, customizationId stays 0, the default.
            if (const auto chosen = state.selectedCustomizations.find(position);
                chosen != state.selectedCustomizations.end())
                c.customizationId = chosen->second;

            c.unisonGroups = visibleUnisonGroups(*c.voicing, state.maskedStrings);
            c.controlLine = tablatureControlLine(*c.voicing, state.maskedStrings, copedent);
            tip += "\nFret " + std::to_string(c.fret) + ", pool " + c.pool + ": " + c.controlLine;
            if (c.filtered) tip += "\nSearched without the tones named in brackets";
            if (c.locked) tip += "\nLocked";
            c.nameTooltip = tip;
            c.buttons = chordButtons(c, savedCustomizations ? savedCustomizations(*c.voicing) : 0);
        }

        // Placeholder columns still get one cell per string, all in state None.
        c.cells = tablatureCells(c.voicing ? &*c.voicing : nullptr, copedent, state.maskedStrings,
                                 state.noteDisplayMode);
        columns.push_back(std::move(c));
    }
    return columns;
}

std::vector<TablatureRow> tablatureRows(const Copedent& copedent,
                                        const std::vector<int>& maskedStrings) {
    std::vector<TablatureRow> rows;
    for (const auto& string : stringsAscending(copedent)) {
        TablatureRow row;
        row.stringId = string.id;
        row.label = stringLabel(string.id);
        row.openNote = noteNameToUnicode(withoutOctave(string.openNote));
        row.masked = contains(maskedStrings, string.id);
        // A masked string's toggle-all button is disabled and its tooltip says why.
        row.toggleAllEnabled = !row.masked;
        row.toggleAllTooltip = row.masked ? "String " + std::to_string(string.id) + " is masked"
                                          : "Toggle all green/yellow notes for string " +
                                                std::to_string(string.id) + " to OFF/ON";
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<StringPill> stringPills(const Copedent& copedent, const std::vector<int>& maskedStrings,
                                    bool stringOrderReversed) {
    std::vector<StringPill> pills;
    for (const auto& string : stringsAscending(copedent)) {
        const bool masked = contains(maskedStrings, string.id);
        pills.push_back({string.id, stringLabel(string.id), masked,
                         (masked ? "Show string " : "Hide string ") + std::to_string(string.id)});
    }
    // The pills are reversed after the ascending sort, which gives descending ids; rows and cells
    // are never reversed.
    if (stringOrderReversed) std::reverse(pills.begin(), pills.end());
    return pills;
}

std::string nextNoteDisplayMode(std::string_view mode) {
    // Any unknown mode, 'note-symbol' included, goes to 'none'.
    if (mode == "none") return "note";
    if (mode == "note") return "note-interval";
    if (mode == "note-interval") return "note-symbol";
    return "none";
}

std::string noteDisplayButtonText(std::string_view mode) {
    if (mode == "note") return "F\u266F Note";
    if (mode == "note-interval") return "F\u266F(\u266F11) Note+Int";
    if (mode == "note-symbol") return "F\u266F[\u266F11th] Note+Sym";
    return "\u25CB None";
}

std::string noteDisplayButtonTooltip(std::string_view mode) {
    // Any mode not listed, 'none' included, is described as hiding note names.
    const char* description = mode == "note"            ? "Show note names only"
                              : mode == "note-interval" ? "Show note names with intervals"
                              : mode == "note-symbol"   ? "Show note names with interval symbols"
                                                        : "Hide note names";
    return std::string("Current: ") + description + ". Click to cycle through options.";
}

// The legend's labels are fixed text and do not depend on the column or cell state.
std::vector<LegendEntry> tablatureLegend() {
    return {
        {Shade::Green, "Played (Click to Mute)"}, {Shade::Yellow, "Unison Strings"},
        {Shade::Indigo, "Split Applied"},         {Shade::Grey, "Muted (Click to Activate)"},
        {Shade::Red, "Unused in Voicing"},
    };
}

} // namespace quendel
