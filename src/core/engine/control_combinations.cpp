/*
 * Lists every control combination the voicing search tries. Pedal sets come from single pedals and
 * numeric neighbours, lever sets from subsets of the active levers that isLeverCombinationValid
 * accepts, and mechanism sets from subsets that the copedent's mechanism-combination rules allow.
 * generateAllCombinations crosses these with each other, then drops any set that exactly matches
 * the controls of a split not marked "include". The sizes are checked before and during building,
 * so an oversized copedent raises TooManyCombinationsError instead of producing a huge list.
 */
#include "core/engine/control_combinations.h"

#include "core/copedent/copedent_utils.h"

#include <algorithm>

namespace quendel {
namespace {

using IdLists = std::vector<std::vector<std::string>>;

// Every subset, built by adding each item in turn to a copy of every subset found so far:
// none, A, B, A+B, C, A+C, B+C, A+B+C, ...
IdLists allSubsets(const std::vector<std::string>& items) {
    // 2^13 subsets already exceed what any combination list may hold.
    if (items.size() > 13) throw TooManyCombinationsError();
    // Each item doubles the list: 3 items give 8 subsets, always starting with the empty one.
    IdLists out{{}};
    for (const auto& item : items) {
        const std::size_t count = out.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto subset = out[i];
            subset.push_back(item);
            out.push_back(std::move(subset));
        }
    }
    return out;
}

// A null entry lists nothing, so a mechanism without a combination entry joins no other control.
bool lists(const std::vector<std::string>* allowed, const std::string& id) {
    return allowed && std::find(allowed->begin(), allowed->end(), id) != allowed->end();
}

// Example: pedals numbered 1, 2, 3 and 5 give none, the four single pedals, then 1+2 and 2+3,
// seven sets in all; 3 and 5 are not neighbours. The sort is stable, so pedals with equal numbers
// keep copedent order.
IdLists pedalCombinations(const Copedent& copedent) {
    std::vector<const Control*> sorted;
    for (const auto& p : copedent.pedals)
        sorted.push_back(&p);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Control* a, const Control* b) {
        return controlNumber(a->id) < controlNumber(b->id);
    });
    IdLists out{{}};
    for (const Control* p : sorted)
        out.push_back({p->id});
    // Pedals combine only with their numeric neighbours, and never more than two.
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
        if (controlNumber(sorted[i + 1]->id) - controlNumber(sorted[i]->id) == 1)
            out.push_back({sorted[i]->id, sorted[i + 1]->id});
    return out;
}

// Only active levers enter the subsets, and isLeverCombinationValid filters them.
IdLists leverCombinations(const Copedent& copedent) {
    std::vector<std::string> active;
    for (const auto& l : copedent.kneeLevers)
        if (l.active) active.push_back(l.id);
    IdLists out;
    for (auto& subset : allSubsets(active))
        if (isLeverCombinationValid(subset)) out.push_back(std::move(subset));
    return out;
}

// A subset is kept only when, for each pair, the earlier mechanism's entry lists the later one.
// The empty subset and single mechanisms have no pairs and always pass.
IdLists mechanismCombinations(const Copedent& copedent) {
    std::vector<std::string> ids;
    for (const auto& m : copedent.mechanisms)
        ids.push_back(m.id);
    IdLists out;
    for (auto& subset : allSubsets(ids)) {
        bool allowed = true;
        for (std::size_t i = 0; i < subset.size() && allowed; ++i) {
            const auto* entry = copedent.combinationsFor(subset[i]);
            for (std::size_t j = i + 1; j < subset.size() && allowed; ++j)
                allowed = lists(entry, subset[j]);
        }
        if (allowed) out.push_back(std::move(subset));
    }
    return out;
}

// Sorts a copy so that two control sets compare equal regardless of order.
std::vector<std::string> sorted(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

std::vector<std::string> ControlCombination::controlSet() const {
    std::vector<std::string> out = pedals;
    out.insert(out.end(), levers.begin(), levers.end());
    out.insert(out.end(), mecs.begin(), mecs.end());
    return out;
}

TooManyCombinationsError::TooManyCombinationsError()
    : std::runtime_error("This copedent allows more than " +
                         std::to_string(kMaxControlCombinations) +
                         " control combinations, too many to search. Use fewer knee levers or "
                         "mechanisms, or allow fewer mechanism combinations.") {}

// The base count is pedal sets times lever sets: 7 pedal sets and 4 lever sets give 28. Mechanisms
// joined to base sets are not known yet, so they are checked one by one below.
std::vector<ControlCombination> generateAllCombinations(const Copedent& copedent) {
    const IdLists pedals = pedalCombinations(copedent);
    const IdLists levers = leverCombinations(copedent);
    const IdLists mechanisms = mechanismCombinations(copedent);
    // Counted before anything is built: base sets, mechanisms alone, mechanisms with a base set.
    const std::size_t baseCount = pedals.size() * levers.size();
    if (baseCount > kMaxControlCombinations ||
        baseCount + mechanisms.size() > kMaxControlCombinations)
        throw TooManyCombinationsError();

    // Each pedal set with each lever set in turn, so the first entry is the one with no controls
    // at all.
    std::vector<ControlCombination> base;
    base.reserve(pedals.size() * levers.size());
    for (const auto& p : pedals)
        for (const auto& l : levers)
            base.push_back({p, l, {}});

    std::vector<ControlCombination> all = base;
    // The empty mechanism subset is skipped here because the all-empty base set already stands for
    // it.
    for (const auto& m : mechanisms)
        if (!m.empty()) all.push_back({{}, {}, m});
    // The all-empty base set is skipped because mechanisms alone were added just above. A
    // mechanism set joins a base set only when every mechanism's entry lists every pedal and lever
    // in it.
    for (const auto& b : base) {
        if (b.pedals.empty() && b.levers.empty()) continue;
        for (const auto& m : mechanisms) {
            if (m.empty()) continue;
            bool allowed = true;
            for (const auto& mec : m) {
                const auto* entry = copedent.combinationsFor(mec);
                for (const auto* ids : {&b.pedals, &b.levers})
                    for (const auto& id : *ids)
                        allowed = allowed && lists(entry, id);
            }
            if (!allowed) continue;
            // Checked before each addition, since this phase's size was not counted in advance.
            if (all.size() >= kMaxControlCombinations) throw TooManyCombinationsError();
            all.push_back({b.pedals, b.levers, m});
        }
    }

    // A pair that a split excludes is never offered on its own; larger sets containing it stay
    // (the split then mutes the string).
    std::vector<std::vector<std::string>> forbidden;
    // Splits marked "include" get a manual change instead of muting, so they forbid nothing.
    for (const auto& split : copedent.detectedSplits) {
        if (split.isIncludedInCalculation == "include") continue;
        std::vector<std::string> ids;
        for (const auto& c : split.conflictingControls)
            ids.push_back(c.id);
        forbidden.push_back(sorted(std::move(ids)));
    }
    if (!forbidden.empty()) {
        // The whole sorted control set must equal a split's sorted ids. Any larger set containing
        // the pair is kept, and stringEffect then mutes the string.
        std::erase_if(all, [&](const ControlCombination& combination) {
            const auto set = sorted(combination.controlSet());
            return std::find(forbidden.begin(), forbidden.end(), set) != forbidden.end();
        });
    }
    return all;
}

} // namespace quendel
