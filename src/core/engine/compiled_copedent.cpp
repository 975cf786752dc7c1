/*
 * Turns a copedent into flat tables of pitch, split state and pitch classes for every control
 * combination, then into bitsets over combinations, and remembers recent results. compileCopedent
 * first searches a small process-wide most-recently-used list under a mutex, comparing copedents
 * by search content. On a miss it calls build outside the lock and stores a stripped copy of the
 * copedent (searchContent) with the result at the front. build enumerates combinations with
 * generateAllCombinations and asks resolveControls and stringEffect what each string sounds, so
 * its tables follow the same rules as the note-by-note calculation. A null result from build is
 * stored like any other, so the same copedent is not rebuilt while it stays in the list.
 */
#include "core/engine/compiled_copedent.h"

#include "core/engine/fretted_notes.h"
#include "core/theory/notes.h"

#include <algorithm>
#include <bit>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>

namespace quendel {
namespace {

// At most eight copedents are kept; adding a ninth drops the least recently used.
constexpr std::size_t kMemoSize = 8;

// C++ `%` keeps the sign of the dividend, so the extra +12 is needed: for -1, -1 % 12 is -1, +12
// gives 11, and 11 % 12 stays 11.
int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// Compares id, active state and changes pair by pair in list order, so the same controls in
// another order count as different content; names are not compared.
bool sameControls(const std::vector<Control>& a, const std::vector<Control>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].active != b[i].active || a[i].changes != b[i].changes)
            return false;
    return true;
}

// Only what the search reads, so that the memo holds no more than it needs.
Copedent searchContent(const Copedent& c) {
    // Keeps exactly the fields sameSearchContent compares and empties the rest. If a compared
    // field were dropped here, the stored copy would never match its copedent again and every call
    // would rebuild.
    Copedent out;
    for (const auto& s : c.strings)
        out.strings.push_back({s.id, s.openNote, Json()});
    for (auto [from, to] :
         {std::pair{&c.pedals, &out.pedals}, std::pair{&c.kneeLevers, &out.kneeLevers},
          std::pair{&c.mechanisms, &out.mechanisms}})
        for (const auto& control : *from)
            to->push_back({control.id, "", control.changes, control.active, Json()});
    out.mechanismCombinations = c.mechanismCombinations;
    // Split controls keep only their ids, the one part of them sameSearchContent reads.
    for (const auto& split : c.detectedSplits) {
        Split copy;
        copy.stringId = split.stringId;
        for (const auto& control : split.conflictingControls)
            copy.conflictingControls.push_back({control.id, "", "", Json()});
        copy.manualSemitoneChange = split.manualSemitoneChange;
        copy.isIncludedInCalculation = split.isIncludedInCalculation;
        out.detectedSplits.push_back(std::move(copy));
    }
    return out;
}

std::shared_ptr<CompiledCopedent> build(const Copedent& copedent) {
    auto out = std::make_shared<CompiledCopedent>();
    CompiledCopedent& c = *out;
    const std::size_t n = copedent.strings.size();
    c.stringCount = n;
    std::vector<int> openPitch;
    for (std::size_t s = 0; s < n; ++s) {
        const auto& string = copedent.strings[s];
        c.stringIds.push_back(string.id);
        c.openNotes.push_back(string.openNote);
        // The same checks and spelling rules as the note-by-note computation.
        openPitch.push_back(absolutePitch(getNoteAtOffset(string.openNote, 0)));
        // Ids 1, 2, 3 are consecutive; 1, 3 or 2, 1 are not, since each id must be the previous
        // one plus 1.
        if (s > 0 && string.id != c.stringIds[s - 1] + 1) c.idsConsecutive = false;
    }
    c.idOrder.resize(n);
    for (std::size_t s = 0; s < n; ++s)
        c.idOrder[s] = s;
    // After the stable sort, equal ids sit next to each other, so one pass over neighbours finds
    // duplicates; ties keep copedent order.
    std::stable_sort(c.idOrder.begin(), c.idOrder.end(),
                     [&](std::size_t a, std::size_t b) { return c.stringIds[a] < c.stringIds[b]; });
    for (std::size_t i = 1; i < n; ++i)
        if (c.stringIds[c.idOrder[i]] == c.stringIds[c.idOrder[i - 1]]) c.idsUnique = false;
    // Each string takes one bit of a 64-bit mask, so a longer copedent cannot be represented; the
    // caller falls back to the note-by-note search.
    if (n > CompiledCopedent::kMaxStrings) return nullptr;

    // May throw TooManyCombinationsError, which leaves compileCopedent before anything is stored.
    c.combinations = generateAllCombinations(copedent);
    const std::size_t combos = c.combinations.size();
    c.sharedCombinations.reserve(combos);
    for (const auto& combination : c.combinations)
        c.sharedCombinations.push_back({combination.pedals, combination.levers, combination.mecs});

    // One bit per distinct control id.
    std::vector<std::string> ids;
    for (const auto& combination : c.combinations)
        for (const auto& id : combination.controlSet())
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    // Control ids get bits in first-seen order. The word count is the id count divided by 64,
    // rounded up, and at least 1: 70 ids take 2 words.
    c.controlWords = std::max<std::size_t>(1, (ids.size() + 63) / 64);

    c.pitch.assign(combos * n, 0);
    c.splitState.assign(combos * n, CompiledCopedent::kNoSplit);
    c.active.resize(combos * n);
    // Cells moved by the same controls share one list.
    std::map<std::vector<std::string>, SharedIdList> lists;
    c.stringsByPitchClass.assign(combos, {});
    c.pitchClasses.assign(combos, 0);
    c.controlCount.assign(combos, 0);
    c.controlBits.assign(combos * c.controlWords, 0);

    for (std::size_t k = 0; k < combos; ++k) {
        const auto& combination = c.combinations[k];
        const auto set = combination.controlSet();
        c.controlCount[k] = static_cast<int>(set.size());
        for (const auto& id : set) {
            // The bit index is the id's position in `ids`; bit 70 lands in word 1 at bit 6.
            const auto bit =
                static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
            c.controlBits[k * c.controlWords + bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
        const auto engaged =
            resolveControls(copedent, combination.pedals, combination.levers, combination.mecs);
        for (std::size_t s = 0; s < n; ++s) {
            StringEffect effect = stringEffect(copedent, c.stringIds[s], engaged);
            const std::size_t cell = c.cell(k, s);
            // Strings that no engaged control moves keep an empty `active` entry.
            if (!effect.activeControls.empty()) {
                auto [it, added] = lists.try_emplace(effect.activeControls);
                if (added) it->second = SharedIdList(std::move(effect.activeControls));
                c.active[cell] = it->second;
            }
            // The split state is recorded before the mute check, so a muted cell still says which
            // split muted it. Muted cells keep pitch 0 and join no pitch class.
            if (effect.split)
                c.splitState[cell] = effect.isMuted ? CompiledCopedent::kMutedBySplit
                                                    : CompiledCopedent::kIncludeSplit;
            if (effect.isMuted) continue;
            // Open pitch plus the change from stringEffect, which is the summed control changes or
            // an included split's manual change.
            c.pitch[cell] = openPitch[s] + effect.change;
            // Notes below octave 0 are refused when measured as text; leave such copedents to
            // the note-by-note search, which fails the same way.
            if (c.pitch[cell] < 0) return nullptr;
            const int pc = mod12(c.pitch[cell]);
            // Bit `s` is the string's index in copedent order, not its id.
            c.stringsByPitchClass[k][static_cast<std::size_t>(pc)] |= std::uint64_t(1) << s;
            c.pitchClasses[k] |= static_cast<std::uint16_t>(1u << pc);
        }
    }

    // Transposes the per-combination data into sets over combinations: combination k is bit k % 64
    // of word k / 64 in every set, so k = 130 is bit 2 of word 2.
    const std::size_t words = std::max<std::size_t>(1, (combos + 63) / 64);
    c.combinationWords = words;
    const int mostControls =
        combos == 0 ? 0 : *std::max_element(c.controlCount.begin(), c.controlCount.end());
    c.soundingPitchClass.assign(12 * words, 0);
    c.engagingControl.assign(c.controlWords * 64 * words, 0);
    // Rows run from 0 to the largest control count. A combination engaging c controls is set in
    // rows 0 to c - 1, so a two-control combination sits in rows 0 and 1, and row m holds exactly
    // those engaging more than m.
    c.engagingMoreThan.assign(static_cast<std::size_t>(mostControls + 1) * words, 0);
    for (std::size_t k = 0; k < combos; ++k) {
        const std::uint64_t bit = std::uint64_t(1) << (k % 64);
        const std::size_t word = k / 64;
        for (std::size_t pc = 0; pc < 12; ++pc)
            if ((c.pitchClasses[k] >> pc) & 1) c.soundingPitchClass[pc * words + word] |= bit;
        // Walks every bit position of the control words, including unused ones past the last id,
        // which stay zero.
        for (std::size_t id = 0; id < c.controlWords * 64; ++id)
            if ((c.controlBits[k * c.controlWords + id / 64] >> (id % 64)) & 1)
                c.engagingControl[id * words + word] |= bit;
        for (int m = 0; m < c.controlCount[k]; ++m)
            c.engagingMoreThan[static_cast<std::size_t>(m) * words + word] |= bit;
    }
    // With at most 16 strings every string mask fits in 16 bits, so the narrow copy loses nothing.
    c.narrow = n <= 16 && c.idsConsecutive;
    if (c.narrow) {
        c.narrowStringsByPitchClass.resize(combos);
        for (std::size_t k = 0; k < combos; ++k)
            for (std::size_t pc = 0; pc < 12; ++pc)
                c.narrowStringsByPitchClass[k][pc] =
                    static_cast<std::uint16_t>(c.stringsByPitchClass[k][pc]);
    }
    return out;
}

struct Memo {
    std::mutex mutex;
    // Most recently used first.
    std::list<std::pair<Copedent, std::shared_ptr<const CompiledCopedent>>> entries;
};

// A function-local static, initialised once even when several threads call first.
Memo& memo() {
    static Memo m;
    return m;
}

} // namespace

// Order-sensitive throughout: strings, controls and splits are compared position by position, so
// reordering alone makes content differ.
bool sameSearchContent(const Copedent& a, const Copedent& b) {
    if (a.strings.size() != b.strings.size()) return false;
    for (std::size_t i = 0; i < a.strings.size(); ++i)
        if (a.strings[i].id != b.strings[i].id || a.strings[i].openNote != b.strings[i].openNote)
            return false;
    if (!sameControls(a.pedals, b.pedals) || !sameControls(a.kneeLevers, b.kneeLevers) ||
        !sameControls(a.mechanisms, b.mechanisms) ||
        a.mechanismCombinations != b.mechanismCombinations ||
        a.detectedSplits.size() != b.detectedSplits.size())
        return false;
    for (std::size_t i = 0; i < a.detectedSplits.size(); ++i) {
        const Split& x = a.detectedSplits[i];
        const Split& y = b.detectedSplits[i];
        if (x.stringId != y.stringId || x.manualSemitoneChange != y.manualSemitoneChange ||
            x.isIncludedInCalculation != y.isIncludedInCalculation ||
            x.conflictingControls.size() != y.conflictingControls.size())
            return false;
        for (std::size_t j = 0; j < x.conflictingControls.size(); ++j)
            if (x.conflictingControls[j].id != y.conflictingControls[j].id) return false;
    }
    return true;
}

std::shared_ptr<const CompiledCopedent> compileCopedent(const Copedent& copedent) {
    Memo& m = memo();
    {
        std::lock_guard lock(m.mutex);
        for (auto it = m.entries.begin(); it != m.entries.end(); ++it) {
            if (!sameSearchContent(it->first, copedent)) continue;
            // splice moves the hit to the front without copying, which makes it the last to be
            // evicted.
            m.entries.splice(m.entries.begin(), m.entries, it);
            return m.entries.front().second;
        }
    }
    // The build runs without the lock, so a slow compile does not hold up lookups for other
    // copedents. If two threads miss on the same content, both build and both insert; lookups
    // return the front-most match.
    std::shared_ptr<const CompiledCopedent> compiled = build(copedent);
    std::lock_guard lock(m.mutex);
    m.entries.emplace_front(searchContent(copedent), compiled);
    if (m.entries.size() > kMemoSize) m.entries.pop_back();
    return compiled;
}

} // namespace quendel
