/*
 * Carries out the Voice Leader's user operations on a VoiceLeaderState together with the
 * VoiceLeader services: key and tempo changes, play-from-chord, resets, cycling and picking
 * voicings, results per fret, interval filters and placeholders, and string muting. An entry is
 * changed by reading a copy with serviceEntry (the service's entry first, else the state's),
 * editing it, and writing it back with writeEntry, which updates the service and the state
 * together. Voicings are always looked up again from the pools through the service's entry, so a
 * write has to come before any voicing or results that depend on it are read. Most operations
 * return a VLUpdate telling the view whether anything changed, what to show and whether to stop
 * playback.
 */
#include "core/voiceleader/voice_leader_operations.h"

#include "core/engine/chord_cache.h"
#include "core/finder/interval_filters.h"
#include "core/theory/keys.h"
#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/voiceleader/chord_customizations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace quendel {

namespace {

// Trims spaces (only the space character) at both ends, then parses a signed integer prefix: " 120
// " gives 120, "12ab" gives 12 because only an empty parse is refused, while "abc", "" and values
// beyond long long give nullopt.
std::optional<long long> readNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

// Writes a changed entry to the arrangement service and to the state.
void writeEntry(VoiceLeaderState& state, VoiceLeader& voiceLeader, const ArrangementEntry& entry) {
    // With no current copedent only the state's copy changes. The state loop replaces the entry at
    // the same position and never appends, so an entry missing from the state is written to the
    // service only.
    if (state.currentCopedentId)
        voiceLeader.voiceLeadingArrangementManager.replaceArrangementEntry(*state.currentCopedentId,
                                                                           entry);
    for (auto& e : state.voiceLeadingArrangement)
        if (e.position() == entry.position()) e = entry;
}

// The entry as the service holds it (never older than the state's copy).
std::optional<ArrangementEntry> serviceEntry(const VoiceLeaderState& state,
                                             VoiceLeader& voiceLeader, Position position) {
    // Returns a copy, so callers may edit it freely; nothing is stored until writeEntry.
    if (state.currentCopedentId)
        if (const auto* entry =
                voiceLeader.voiceLeadingArrangementManager.getArrangementEntryForSlot(
                    *state.currentCopedentId, position))
            return *entry;
    if (const auto* entry = entryAt(state, position)) return *entry;
    return std::nullopt;
}

// Fills `pools` with the ranked pools for the entry's chord and filtered intervals and returns the
// cycling map built from them; every caller keeps its `pools` in scope while it reads the returned
// items.
std::vector<CyclingItem> cyclingMapOf(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                      const Copedent& copedent, const ArrangementEntry& entry,
                                      RankedPools& pools) {
    pools = voiceLeader.poolRegistryManager.getMultiPoolsByChordType(
        copedent, entry.chord, entryIntervals(entry, state.chordIntervalFilters),
        state.resultsPerFret);
    return MultiPoolManager::createCyclingMap(pools);
}

// Clears the caches and the current copedent's service arrangement and pools, but not the state;
// callers clear the state afterwards, since this needs currentCopedentId still set.
void clearTablature(VoiceLeaderState& state, VoiceLeader& voiceLeader) {
    clearEntireChordCache();
    voiceLeader.multiPoolManager.clearCache();
    if (state.currentCopedentId) {
        voiceLeader.voiceLeadingArrangementManager.clearArrangement(*state.currentCopedentId);
        voiceLeader.poolRegistryManager.clearPoolsForCopedent(*state.currentCopedentId);
    }
}

// Takes the vector by value so only the copy is sorted.
std::vector<std::string> sortedIds(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Two voicings match when fret and the three control sets agree in any order: pedals {"B","A"}
// equal {"A","B"}. Notes and chord name are not compared.
bool sameShape(const Voicing& a, const Voicing& b) {
    return a.fret == b.fret && sortedIds(a.pedalCombo) == sortedIds(b.pedalCombo) &&
           sortedIds(a.leverCombo) == sortedIds(b.leverCombo) &&
           sortedIds(a.mecCombo) == sortedIds(b.mecCombo);
}

// Mutes the chord tone, or lets it sound again when the player had muted it.
bool toggleStringOnEntry(ArrangementEntry& entry, const Voicing& voicing, int stringId) {
    const auto note = std::find_if(voicing.notes.begin(), voicing.notes.end(),
                                   [&](const StringNote& n) { return n.stringId == stringId; });
    // Only a string that sounds in this voicing as a chord tone can be toggled; anything else
    // returns false and the entry is left untouched.
    if (note == voicing.notes.end() || !note->isChordTone) return false;
    ColorButtonStates states = entry.customizations.colorButtonStates.value_or(ColorButtonStates{});
    const std::string key = ColorButtonStates::keyFor(stringId);
    // A string with no state or a true state becomes false (muted); a false state is erased,
    // returning it to the default rather than storing true.
    if (states.get(key) == false)
        states.erase(key);
    else
        states.set(key, false);
    entry.customizations.colorButtonStates = std::move(states);
    // The new time stamp marks the entry as changed.
    entry.updatedAt = nowMillis();
    return true;
}

// Rebuilds the whole results array from the state's arrangement, so it must run after writeEntry
// has updated both copies.
void replaceResult(VoiceLeaderState& state, VoiceLeader& voiceLeader, const Copedent& copedent) {
    state.results = toResultsArray(state.voiceLeadingArrangement, state.chordIntervalFilters,
                                   state.resultsPerFret, copedent, state.useFavorites,
                                   voiceLeader.poolRegistryManager);
}

} // namespace

// The service's arrangement is cleared before the id is reset, because the id names which
// arrangement to clear. Measures, filters and locks stay.
void dropArrangement(VoiceLeaderState& state, VoiceLeader& voiceLeader) {
    if (state.currentCopedentId)
        voiceLeader.voiceLeadingArrangementManager.clearArrangement(*state.currentCopedentId);
    state.voiceLeadingArrangement.clear();
    state.currentCopedentId.reset();
    state.results.reset();
    state.alternativesByStep.reset();
}

// --- key, tempo, playback start ---

bool keyChangeNeedsConfirmation(const VoiceLeaderState& state, std::string_view newKey) {
    // Matches changeKey, which drops the arrangement only in this case.
    return newKey != state.tonalCenter && !state.voiceLeadingArrangement.empty();
}

VLUpdate changeKey(VoiceLeaderState& state, VoiceLeader& voiceLeader, const std::string& newKey) {
    VLUpdate update;
    if (newKey == state.tonalCenter) return update;
    update.changed = true;
    // Transposes before tonalCenter is overwritten, since the old key is the source of the
    // transposition.
    state.measures = transposeProgression(state.measures, state.tonalCenter, newKey);
    state.tonalCenter = newKey;
    if (state.voiceLeadingArrangement.empty()) {
        update.toast("Key changed to " + newKey, "info");
        return update;
    }
    // Playback stops because the arrangement it plays is dropped next.
    update.stopPlayback = true;
    dropArrangement(state, voiceLeader);
    update.toast("Key changed to " + newKey + ". Progression tablature reset.", "warning");
    return update;
}

// Unparsable input gives kMinTempo; anything else is clamped to the tempo range, so a too-large
// number gives kMaxTempo.
int tempoFromInput(std::string_view text) {
    const auto value = readNumber(text);
    if (!value) return kMinTempo;
    return static_cast<int>(std::clamp<long long>(*value, kMinTempo, kMaxTempo));
}

// Clamps to 1..measureCount; std::max keeps the upper bound at least 1, so with 0 measures any
// input gives 1. With 4 measures "7" gives 4 and "0" gives 1.
int playFromMeasureFromInput(std::string_view text, int measureCount) {
    const auto value = readNumber(text);
    if (!value) return 1;
    return static_cast<int>(std::clamp<long long>(*value, 1, std::max(1, measureCount)));
}

std::optional<int> TapTempo::tap(std::int64_t nowMs) {
    // A pause of more than 3000 ms since the last tap starts a new series.
    if (!taps_.empty() && nowMs - taps_.back() > 3000) taps_.clear();
    taps_.push_back(nowMs);
    // Only the last four taps are kept, so the average follows recent taps.
    if (taps_.size() > 4) taps_.erase(taps_.begin());
    if (taps_.size() < 2) return std::nullopt;
    // Mean interval over the kept taps: taps at 0, 500, 1000, 1500 ms give 1500 / 3 = 500 ms, so
    // 60000 / 500 = 120 bpm.
    const double mean =
        static_cast<double>(taps_.back() - taps_.front()) / static_cast<double>(taps_.size() - 1);
    // Taps with the same time stamp give a zero mean, which would divide by zero.
    if (mean <= 0) return std::nullopt;
    const int bpm = static_cast<int>(std::lround(60000.0 / mean));
    // An out-of-range rate returns nothing, but the tap stays recorded for the next call.
    if (bpm < kMinTempo || bpm > kMaxTempo) return std::nullopt;
    return bpm;
}

void startPlayFromChord(VoiceLeaderState& state, Position chord) {
    // A run from a chord that replaces another such run keeps the start measure of before both.
    if (!state.playFromChordInitiated)
        state.originalPlayFromMeasure = clampedPlayFromMeasure(state);
    // measureIndex counts from 0 while playFromMeasure counts from 1.
    state.playFromMeasure = chord.measureIndex + 1;
    state.playFromMeasure = clampedPlayFromMeasure(state);
    state.playFromChordInitiated = true;
    state.shouldStartPlayback = true;
}

void finishPlayFromChord(VoiceLeaderState& state) {
    // Without a run started by startPlayFromChord the measure is left alone.
    if (!state.playFromChordInitiated) return;
    // Restores the measure saved before the run, or 1 when none was saved, clamped to the current
    // measure count.
    state.playFromMeasure = state.originalPlayFromMeasure.value_or(1);
    state.playFromMeasure = clampedPlayFromMeasure(state);
    state.originalPlayFromMeasure.reset();
    state.playFromChordInitiated = false;
    state.shouldStartPlayback = false;
}

// Gives one element per arrangement entry in arrangement order, nullopt where no voicing is found,
// so positions stay aligned with the entries.
std::vector<std::optional<Voicing>> voicingsForPlayback(const VoiceLeaderState& state,
                                                        VoiceLeader& voiceLeader,
                                                        const Copedent& copedent) {
    std::vector<std::optional<Voicing>> voicings;
    for (const auto& entry : inArrangementOrder(state.voiceLeadingArrangement)) {
        ArrangementEntry plain = entry;
        // The pool is searched with the string states removed, and with favourites off whatever
        // useFavorites says; the entry's string states are applied to the found voicing
        // afterwards.
        plain.customizations.colorButtonStates.reset();
        auto voicing = getVoicingFromPool(plain, entryIntervals(entry, state.chordIntervalFilters),
                                          state.resultsPerFret, copedent, false,
                                          voiceLeader.poolRegistryManager);
        if (voicing) {
            voicing = applyEntryStringStates(*voicing, entry);
            voicing->selectedChordType = entry.chord.type;
        }
        voicings.push_back(std::move(voicing));
    }
    return voicings;
}

// --- resets ---

VLUpdate resetTablatureOnly(VoiceLeaderState& state, VoiceLeader& voiceLeader) {
    // Keeps measures, key, locks and tempo, but unlike dropArrangement it also clears interval
    // filters and the chord caches.
    VLUpdate update;
    update.changed = true;
    update.stopPlayback = true;
    clearTablature(state, voiceLeader);
    state.voiceLeadingArrangement.clear();
    state.currentCopedentId.reset();
    state.chordIntervalFilters.clear();
    state.results.reset();
    state.alternativesByStep.reset();
    update.toast("Voice Leading arrangement cleared", "info");
    return update;
}

VLUpdate resetMeasureGrid(VoiceLeaderState& state, VoiceLeader& voiceLeader) {
    VLUpdate update;
    update.changed = true;
    update.stopPlayback = true;
    clearTablature(state, voiceLeader);
    // clearTablature runs first because the state reset would lose currentCopedentId; then every
    // state field returns to its default.
    state = VoiceLeaderState{};
    update.toast("Voice Leader reset: measures, arrangement, and tablature cleared", "info");
    return update;
}

// --- chord actions ---

const ArrangementEntry* entryAt(const VoiceLeaderState& state, Position position) {
    // Returns the first match as a pointer into the state's vector, valid only until that vector
    // changes.
    for (const auto& entry : state.voiceLeadingArrangement)
        if (entry.position() == position) return &entry;
    return nullptr;
}

std::optional<Voicing> currentVoicing(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                      const Copedent& copedent, Position position) {
    // Reads the service's entry, so it reflects a writeEntry done just before.
    const auto entry = serviceEntry(state, voiceLeader, position);
    if (!entry) return std::nullopt;
    return getVoicingFromPool(*entry, entryIntervals(*entry, state.chordIntervalFilters),
                              state.resultsPerFret, copedent, state.useFavorites,
                              voiceLeader.poolRegistryManager);
}

void toggleLock(VoiceLeaderState& state, Position position) {
    const auto it = std::find(state.lockedVoicings.begin(), state.lockedVoicings.end(), position);
    // An existing lock is removed whether or not a chord is still there.
    if (it != state.lockedVoicings.end()) {
        state.lockedVoicings.erase(it);
        return;
    }
    // A new lock needs a chord at the position in the measures; otherwise it is only logged.
    if (!chordAt(state.measures, position)) {
        logMessage("VoiceLeader: Could not convert chord at " + positionKey(position) +
                   " to position key");
        return;
    }
    state.lockedVoicings.push_back(position);
}

std::optional<Voicing> cycleChord(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                  const Copedent& copedent, Position position, int direction) {
    const auto entry = serviceEntry(state, voiceLeader, position);
    if (!entry) return std::nullopt;
    // The cycling service returns the moved entry without storing it, so it is written here first
    // and then read back through currentVoicing.
    const ArrangementEntry moved = voiceLeader.vlCyclingManager.cycleEntryVoicing(
        *entry, entryIntervals(*entry, state.chordIntervalFilters), state.resultsPerFret, copedent,
        direction);
    writeEntry(state, voiceLeader, moved);
    return currentVoicing(state, voiceLeader, copedent, position);
}

std::vector<AlternativeRow> alternativeRows(const VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                            const Copedent& copedent, Position position,
                                            std::string_view sortBy,
                                            const std::function<bool(const Voicing&)>& isFavorite) {
    std::vector<AlternativeRow> rows;
    const ChordInSlot* chord = chordAt(state.measures, position);
    // No rows without a chord in the measures or for a chord type with no intervals.
    if (!chord || chordTypeIntervals(chord->type).empty()) return rows;
    // The probe keeps any existing entry's fields but takes position and chord from the measures,
    // so rows follow the slot's current chord even if the entry holds an older one.
    ArrangementEntry probe;
    if (const auto entry = serviceEntry(state, voiceLeader, position)) probe = *entry;
    probe.measureIndex = position.measureIndex;
    probe.slotIndex = position.slotIndex;
    probe.chord = *chord;
    // Without an entry no row can be marked current.
    const auto current = serviceEntry(state, voiceLeader, position)
                             ? currentVoicing(state, voiceLeader, copedent, position)
                             : std::nullopt;
    RankedPools pools;
    for (const auto& item : cyclingMapOf(state, voiceLeader, copedent, probe, pools)) {
        AlternativeRow row;
        row.pool = item.pool;
        row.fret = item.fret;
        row.voicing = *item.voicing;
        row.voicing.chordName = chord->root + " " + chord->type;
        // The control count is pedals plus levers plus the third combo; it is the key for sorting
        // by "pedals".
        row.controlCount =
            static_cast<int>(row.voicing.pedalCombo.size() + row.voicing.leverCombo.size() +
                             row.voicing.mecCombo.size());
        row.isCurrent = current && sameShape(*current, row.voicing);
        row.isFavorite = isFavorite && isFavorite(row.voicing);
        rows.push_back(std::move(row));
    }
    // Stable sorts keep the cycling map's order among ties; any sortBy other than "pedals" sorts
    // by fret.
    if (sortBy == "pedals")
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.controlCount < b.controlCount;
        });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.fret < b.fret; });
    return rows;
}

VLUpdate chooseAlternative(VoiceLeaderState& state, VoiceLeader& voiceLeader, Position position,
                           const std::string& pool, int fret) {
    VLUpdate update;
    auto entry = serviceEntry(state, voiceLeader, position);
    if (!entry) return update;
    // An empty pool name falls back to "A". Without an entry at the position nothing changes.
    entry->poolIdentifier = pool.empty() ? "A" : pool;
    entry->fret = fret;
    entry->updatedAt = nowMillis();
    writeEntry(state, voiceLeader, *entry);
    update.changed = true;
    return update;
}

// --- results per fret ---

ResultsPerFretCheck checkResultsPerFretChange(const VoiceLeaderState& state, int newValue) {
    ResultsPerFretCheck check;
    for (const auto& entry : inArrangementOrder(state.voiceLeadingArrangement)) {
        const std::string pool = entry.pool();
        // Pool B needs at least 2 results per fret and pool C at least 3. With entries in B and C
        // and newValue 1, both are affected; with newValue 2 only the C entry is.
        if ((pool == "B" && newValue < 2) || (pool == "C" && newValue < 3))
            check.affected.push_back(entry.position());
    }
    // A warning is only asked for when the value goes down and some entry would be reset.
    check.needsWarning = newValue < state.resultsPerFret && !check.affected.empty();
    return check;
}

VLUpdate changeResultsPerFret(VoiceLeaderState& state, VoiceLeader& voiceLeader, int newValue) {
    VLUpdate update;
    // Clamped to 1..3 before checking, so the check and the stored value agree.
    newValue = std::clamp(newValue, 1, 3);
    const ResultsPerFretCheck check = checkResultsPerFretChange(state, newValue);
    const std::int64_t now = nowMillis();
    for (const Position position : check.affected) {
        auto entry = serviceEntry(state, voiceLeader, position);
        if (!entry) continue;
        // Each affected entry moves to pool A and loses all customizations, string states
        // included.
        entry->usePoolA();
        entry->customizations = EntryCustomizations{};
        entry->updatedAt = now;
        writeEntry(state, voiceLeader, *entry);
    }
    const int oldValue = state.resultsPerFret;
    state.resultsPerFret = newValue;
    // changed is also true when the value stays the same but entries were reset.
    update.changed = oldValue != newValue || !check.affected.empty();
    if (!check.affected.empty())
        update.toast("Results per fret changed to " + std::to_string(newValue) + ". " +
                         std::to_string(check.affected.size()) + " chord(s) were reset to Pool A.",
                     "info");
    return update;
}

// --- interval filters and placeholders ---

FilterDialogModel openFilterDialog(VoiceLeaderState& state, Position position) {
    FilterDialogModel model;
    // The chord's own type: a catalogue type such as '7 (no 5)' stays itself.
    if (const ChordInSlot* chord = chordAt(state.measures, position))
        model.chordType = chord->type;
    else if (const auto* entry = entryAt(state, position))
        model.chordType = entry->chord.type;
    else
        model.chordType = "Major Triad";
    model.intervals = chordTypePitchClasses(model.chordType);
    // Types with fewer pitch classes than MIN_FILTERABLE_PITCH_CLASSES cannot be filtered.
    model.filterable = model.intervals.size() >= MIN_FILTERABLE_PITCH_CLASSES;
    // Opening the dialog seeds the filter with the full pitch-class set, only the first time and
    // only for a slot with a chord in the measures; an existing filter is kept.
    if (model.filterable && !state.chordIntervalFilters.count(position) &&
        chordAt(state.measures, position))
        state.chordIntervalFilters[position] = model.intervals;
    return model;
}

void toggleChordFilterInterval(VoiceLeaderState& state, Position position, int pitchClass) {
    const ChordInSlot* chord = chordAt(state.measures, position);
    if (!chord) return;
    auto it = state.chordIntervalFilters.find(position);
    // Without a stored filter the toggle starts from the chord type's full pitch-class set.
    std::vector<int> current =
        it != state.chordIntervalFilters.end() ? it->second : chordTypePitchClasses(chord->type);
    state.chordIntervalFilters[position] = toggleIntervalInFilters(std::move(current), pitchClass);
}

VLUpdate refreshFilterDialog(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             const Copedent& copedent, Position position) {
    VLUpdate update;
    auto entry = serviceEntry(state, voiceLeader, position);
    const ChordInSlot* chord = chordAt(state.measures, position);
    if (!entry || !chord) return update;
    std::vector<int> intervals = chordIntervalsAt(state, position, chord->type);
    // An empty interval list falls back to the chord type's intervals before the base pool is
    // checked.
    if (intervals.empty()) intervals = chordTypeIntervals(chord->type);
    if (voiceLeader.chordPoolManager.getBasePool(copedent, *chord, intervals, state.resultsPerFret)
            ->empty()) {
        update.toast("No voicings found with current interval filters.", "error");
        return update;
    }
    entry->poolIndex = 0;
    entry->updatedAt = nowMillis();
    entry->lastOperation = "refresh-filters";
    // The entry is written before the check so the check sees the reset pool index; the check then
    // re-places every filtered entry in the arrangement.
    writeEntry(state, voiceLeader, *entry);
    automaticFilterCheck(state, voiceLeader, copedent);
    update.changed = true;
    update.toast("Chord refreshed with interval filters!", "success");
    return update;
}

VLUpdate changePlaceholderFilter(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                 const Copedent& copedent, Position position,
                                 std::vector<int> intervals) {
    VLUpdate update;
    auto entry = serviceEntry(state, voiceLeader, position);
    if (!entry || !chordAt(state.measures, position)) return update;
    // The filter is stored first because cyclingMapOf reads the state's filters through
    // entryIntervals.
    state.chordIntervalFilters[position] = std::move(intervals);
    RankedPools pools;
    const auto map = cyclingMapOf(state, voiceLeader, copedent, *entry, pools);
    entry->updatedAt = nowMillis();
    // No match makes the entry a placeholder on pool A, fret 0; otherwise it moves to the first
    // item of the cycling map.
    if (map.empty()) {
        entry->isPlaceholder = true;
        entry->usePoolA();
        entry->fret = 0;
        entry->lastOperation = "filter-reset-impossible";
    } else {
        entry->isPlaceholder = false;
        entry->poolIdentifier = map.front().pool;
        entry->fret = map.front().fret;
        entry->lastOperation = "filter-reset";
    }
    writeEntry(state, voiceLeader, *entry);
    update.changed = true;
    return update;
}

VLUpdate refreshPlaceholder(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                            const Copedent& copedent, Position position) {
    VLUpdate update;
    auto entry = serviceEntry(state, voiceLeader, position);
    if (!entry) return update;
    RankedPools pools;
    const auto map = cyclingMapOf(state, voiceLeader, copedent, *entry, pools);
    // Uses the filters already stored; with no match only an error toast is returned and the entry
    // stays a placeholder.
    if (map.empty()) {
        update.toast("No voicings found with current interval filters.", "error");
        return update;
    }
    entry->isPlaceholder = false;
    entry->poolIdentifier = map.front().pool;
    entry->fret = map.front().fret;
    entry->updatedAt = nowMillis();
    entry->lastOperation = "refresh-placeholder";
    writeEntry(state, voiceLeader, *entry);
    update.changed = true;
    update.toast("Chord refreshed successfully!", "success");
    return update;
}

VLUpdate automaticFilterCheck(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                              const Copedent& copedent) {
    VLUpdate update;
    // Without any filter there is nothing to re-check.
    if (state.chordIntervalFilters.empty()) return update;
    const std::int64_t now = nowMillis();
    for (const auto& stateEntry : Arrangement(state.voiceLeadingArrangement)) {
        // Only entries whose position has a filter are checked.
        if (!state.chordIntervalFilters.count(stateEntry.position())) continue;
        auto entry = serviceEntry(state, voiceLeader, stateEntry.position());
        if (!entry) continue;
        RankedPools pools;
        const auto map = cyclingMapOf(state, voiceLeader, copedent, *entry, pools);
        if (map.empty()) {
            // An entry already a placeholder is left as is; otherwise it becomes one, keeping its
            // pool and fret.
            if (entry->isPlaceholder == true) continue;
            entry->isPlaceholder = true;
            entry->lastOperation = "filter-effect-impossible";
        } else {
            const bool present = std::any_of(map.begin(), map.end(), [&](const CyclingItem& i) {
                return i.pool == entry->pool() && i.fret == entry->fret;
            });
            // A voicing still in the map on a non-placeholder entry needs nothing; a placeholder
            // whose voicing is back is cleared in place.
            if (present && entry->isPlaceholder != true) continue;
            if (!present) {
                // A voicing no longer in the map is replaced by the first item of the map.
                entry->poolIdentifier = map.front().pool;
                entry->fret = map.front().fret;
            }
            entry->isPlaceholder = false;
            entry->lastOperation = "filter-effect-reset";
        }
        // Every entry changed in this pass gets the same time stamp.
        entry->updatedAt = now;
        writeEntry(state, voiceLeader, *entry);
        update.changed = true;
    }
    return update;
}

// --- strings ---

VLUpdate toggleString(VoiceLeaderState& state, VoiceLeader& voiceLeader, const Copedent& copedent,
                      Position position, int stringId) {
    VLUpdate update;
    auto entry = serviceEntry(state, voiceLeader, position);
    if (!entry) return update;
    const auto voicing = currentVoicing(state, voiceLeader, copedent, position);
    // Nothing is written when there is no voicing or the string is not a chord tone in it.
    if (!voicing || !toggleStringOnEntry(*entry, *voicing, stringId)) return update;
    writeEntry(state, voiceLeader, *entry);
    // Results are rebuilt after the write so they include the new string state.
    replaceResult(state, voiceLeader, copedent);
    update.changed = true;
    return update;
}

VLUpdate toggleStringOnAllChords(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                 const Copedent& copedent, int stringId) {
    VLUpdate update;
    // A masked string is refused on all chords at once.
    if (std::find(state.maskedStrings.begin(), state.maskedStrings.end(), stringId) !=
        state.maskedStrings.end())
        return update;
    for (const auto& stateEntry : Arrangement(state.voiceLeadingArrangement)) {
        auto entry = serviceEntry(state, voiceLeader, stateEntry.position());
        const auto voicing = currentVoicing(state, voiceLeader, copedent, stateEntry.position());
        // Entries without a voicing or where the string is no chord tone are skipped, the rest
        // toggled one by one.
        if (!entry || !voicing || !toggleStringOnEntry(*entry, *voicing, stringId)) continue;
        writeEntry(state, voiceLeader, *entry);
        update.changed = true;
    }
    // Results are rebuilt once at the end and only when some entry changed.
    if (update.changed) replaceResult(state, voiceLeader, copedent);
    return update;
}

// Adds the string to the masked list or removes it, so the list never holds it twice.
void toggleStringMask(VoiceLeaderState& state, int stringId) {
    auto& masked = state.maskedStrings;
    const auto it = std::find(masked.begin(), masked.end(), stringId);
    if (it != masked.end())
        masked.erase(it);
    else
        masked.push_back(stringId);
}

} // namespace quendel
