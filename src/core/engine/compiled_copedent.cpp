#include "core/engine/compiled_copedent.h"

#include "core/engine/fretted_notes.h"
#include "core/theory/notes.h"

#include <algorithm>
#include <bit>
#include <list>
#include <mutex>
#include <unordered_map>

namespace quendel {
namespace {

constexpr std::size_t kMemoSize = 8;

int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

void put(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

void put(std::string& out, long long n) {
    out += std::to_string(n);
    out += ';';
}

void putControls(std::string& out, const std::vector<Control>& controls, bool withActive) {
    put(out, static_cast<long long>(controls.size()));
    for (const auto& c : controls) {
        put(out, c.id);
        if (withActive) put(out, c.active ? 1 : 0);
        put(out, static_cast<long long>(c.changes.size()));
        for (const auto& [stringId, change] : c.changes) {
            put(out, stringId);
            put(out, change);
        }
    }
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
        if (s > 0 && string.id != c.stringIds[s - 1] + 1) c.idsConsecutive = false;
    }
    c.idOrder.resize(n);
    for (std::size_t s = 0; s < n; ++s)
        c.idOrder[s] = s;
    std::stable_sort(c.idOrder.begin(), c.idOrder.end(),
                     [&](std::size_t a, std::size_t b) { return c.stringIds[a] < c.stringIds[b]; });
    for (std::size_t i = 1; i < n; ++i)
        if (c.stringIds[c.idOrder[i]] == c.stringIds[c.idOrder[i - 1]]) c.idsUnique = false;
    if (n > CompiledCopedent::kMaxStrings) return nullptr;

    c.combinations = generateAllCombinations(copedent);
    const std::size_t combos = c.combinations.size();

    // One bit per distinct control id.
    std::vector<std::string> ids;
    for (const auto& combination : c.combinations)
        for (const auto& id : combination.controlSet())
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    c.controlWords = std::max<std::size_t>(1, (ids.size() + 63) / 64);

    c.pitch.assign(combos * n, 0);
    c.splitState.assign(combos * n, CompiledCopedent::kNoSplit);
    c.activeBegin.reserve(combos * n + 1);
    c.stringsByPitchClass.assign(combos, {});
    c.pitchClasses.assign(combos, 0);
    c.controlCount.assign(combos, 0);
    c.controlBits.assign(combos * c.controlWords, 0);

    for (std::size_t k = 0; k < combos; ++k) {
        const auto& combination = c.combinations[k];
        const auto set = combination.controlSet();
        c.controlCount[k] = static_cast<int>(set.size());
        for (const auto& id : set) {
            const auto bit =
                static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
            c.controlBits[k * c.controlWords + bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
        const auto engaged =
            resolveControls(copedent, combination.pedals, combination.levers, combination.mecs);
        for (std::size_t s = 0; s < n; ++s) {
            StringEffect effect = stringEffect(copedent, c.stringIds[s], engaged);
            const std::size_t cell = c.cell(k, s);
            c.activeBegin.push_back(static_cast<std::uint32_t>(c.activeIds.size()));
            for (auto& id : effect.activeControls)
                c.activeIds.push_back(std::move(id));
            if (effect.split)
                c.splitState[cell] = effect.isMuted ? CompiledCopedent::kMutedBySplit
                                                    : CompiledCopedent::kIncludeSplit;
            if (effect.isMuted) continue;
            c.pitch[cell] = openPitch[s] + effect.change;
            const int pc = mod12(c.pitch[cell]);
            c.stringsByPitchClass[k][static_cast<std::size_t>(pc)] |= std::uint64_t(1) << s;
            c.pitchClasses[k] |= static_cast<std::uint16_t>(1u << pc);
        }
    }
    c.activeBegin.push_back(static_cast<std::uint32_t>(c.activeIds.size()));
    return out;
}

struct Memo {
    std::mutex mutex;
    // Most recently used first.
    std::list<std::pair<std::string, std::shared_ptr<const CompiledCopedent>>> entries;
};

Memo& memo() {
    static Memo m;
    return m;
}

} // namespace

std::string copedentSearchSignature(const Copedent& copedent) {
    std::string out;
    out.reserve(1024);
    put(out, static_cast<long long>(copedent.strings.size()));
    for (const auto& s : copedent.strings) {
        put(out, s.id);
        put(out, s.openNote);
    }
    putControls(out, copedent.pedals, false);
    putControls(out, copedent.kneeLevers, true);
    putControls(out, copedent.mechanisms, false);
    put(out, static_cast<long long>(copedent.mechanismCombinations.size()));
    for (const auto& [id, allowed] : copedent.mechanismCombinations) {
        put(out, id);
        put(out, static_cast<long long>(allowed.size()));
        for (const auto& a : allowed)
            put(out, a);
    }
    put(out, static_cast<long long>(copedent.detectedSplits.size()));
    for (const auto& split : copedent.detectedSplits) {
        put(out, split.stringId);
        put(out, static_cast<long long>(split.conflictingControls.size()));
        for (const auto& c : split.conflictingControls)
            put(out, c.id);
        put(out, split.manualSemitoneChange);
        put(out, split.isIncludedInCalculation);
    }
    return out;
}

std::shared_ptr<const CompiledCopedent> compileCopedent(const Copedent& copedent) {
    std::string signature = copedentSearchSignature(copedent);
    Memo& m = memo();
    {
        std::lock_guard lock(m.mutex);
        for (auto it = m.entries.begin(); it != m.entries.end(); ++it) {
            if (it->first != signature) continue;
            m.entries.splice(m.entries.begin(), m.entries, it);
            return m.entries.front().second;
        }
    }
    std::shared_ptr<const CompiledCopedent> compiled = build(copedent);
    std::lock_guard lock(m.mutex);
    m.entries.emplace_front(std::move(signature), compiled);
    if (m.entries.size() > kMemoSize) m.entries.pop_back();
    return compiled;
}

} // namespace quendel
