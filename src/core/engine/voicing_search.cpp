#include "core/engine/voicing_search.h"

#include "core/copedent/copedent_utils.h"

#include "core/engine/compiled_copedent.h"
#include "core/engine/control_combinations.h"
#include "core/engine/fretted_notes.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <set>

namespace quendel {
namespace {

constexpr int kFrets = 12;

int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// The pitch classes of a 12-bit set moved up by r semitones.
std::uint16_t rotateUp(std::uint16_t mask, int r) {
    r = mod12(r);
    if (r == 0) return mask;
    return static_cast<std::uint16_t>(((mask << r) | (mask >> (12 - r))) & 0xFFF);
}

std::string_view withoutOctave(std::string_view root) {
    while (!root.empty() && root.back() >= '0' && root.back() <= '9')
        root.remove_suffix(1);
    return root;
}

// The first scale of the priority list that holds every played pitch class.
std::optional<std::string> parentScaleFor(std::uint16_t played, std::string_view rootName) {
    static const auto priority = [] {
        std::vector<std::pair<std::uint16_t, std::string_view>> out;
        for (auto name : SCALE_PRIORITY())
            if (const Scale* s = findScale(name)) out.emplace_back(s->intervals.mask(), name);
        return out;
    }();
    for (const auto& [mask, name] : priority)
        if ((mask & played) == played) return std::string(rootName) + " " + std::string(name);
    return std::nullopt;
}

std::uint16_t targetTones(const std::vector<int>& intervals) {
    std::uint16_t out = 0;
    for (int i : intervals)
        out |= static_cast<std::uint16_t>(1u << mod12(i));
    return out;
}

// ---- The compiled search -------------------------------------------------------------------

// Bit counting without relying on a processor instruction the build may not target.
int countBits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// For every set of up to 16 strings with consecutive ids: the longest run of neighbouring
// strings (high byte) and the number of strings (low byte).
const std::array<std::uint16_t, 65536>& narrowScores() {
    static const auto table = [] {
        auto out = std::make_unique<std::array<std::uint16_t, 65536>>();
        for (std::uint32_t m = 0; m < 65536; ++m) {
            int block = 0;
            for (std::uint32_t x = m; x; ++block)
                x &= x >> 1;
            (*out)[m] = static_cast<std::uint16_t>((block << 8) | countBits(m));
        }
        return out;
    }();
    return *table;
}

// Note names of the usual pitches, made once.
const std::string& pitchName(int pitch, std::string& scratch) {
    static const auto names = [] {
        std::vector<std::string> out;
        for (int p = 0; p < 12 * 11; ++p)
            out.push_back(noteFromPitch(p));
        return out;
    }();
    if (pitch >= 0 && pitch < static_cast<int>(names.size()))
        return names[static_cast<std::size_t>(pitch)];
    scratch = noteFromPitch(pitch);
    return scratch;
}

int largestBlock(const CompiledCopedent& c, std::uint64_t played) {
    if (c.idsConsecutive) {
        int n = 0;
        for (; played; ++n)
            played &= played >> 1;
        return n;
    }
    int best = 0, run = 0, previous = 0;
    bool any = false;
    for (std::size_t s : c.idOrder) {
        if (!((played >> s) & 1)) continue;
        const int id = c.stringIds[s];
        run = any && id == previous + 1 ? run + 1 : 1;
        best = std::max(best, run);
        previous = id;
        any = true;
    }
    return best;
}

bool isProperSubset(const CompiledCopedent& c, std::size_t smaller, std::size_t larger) {
    if (c.controlCount[smaller] >= c.controlCount[larger]) return false;
    const std::uint64_t* a = &c.controlBits[smaller * c.controlWords];
    const std::uint64_t* b = &c.controlBits[larger * c.controlWords];
    for (std::size_t w = 0; w < c.controlWords; ++w)
        if (a[w] & ~b[w]) return false;
    return true;
}

bool samePlayedNotes(const CompiledCopedent& c, std::size_t a, std::uint64_t playedA, std::size_t b,
                     std::uint64_t playedB) {
    if (c.idsUnique) {
        if (playedA != playedB) return false;
        for (std::uint64_t bits = playedA; bits; bits &= bits - 1) {
            const auto s = static_cast<std::size_t>(std::countr_zero(bits));
            if (c.pitch[c.cell(a, s)] != c.pitch[c.cell(b, s)]) return false;
        }
        return true;
    }
    auto notes = [&](std::size_t k, std::uint64_t played) {
        std::vector<std::pair<int, int>> out;
        for (std::uint64_t bits = played; bits; bits &= bits - 1) {
            const auto s = static_cast<std::size_t>(std::countr_zero(bits));
            out.emplace_back(c.stringIds[s], c.pitch[c.cell(k, s)]);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    return notes(a, playedA) == notes(b, playedB);
}

Voicing makeVoicing(const CompiledCopedent& c, std::size_t k, int fret, std::uint64_t played,
                    int rootPitch, const VoicingScore& score,
                    const std::optional<std::string>& parentScale) {
    const auto& combination = c.combinations[k];
    Voicing v;
    v.fret = fret;
    v.pedalCombo = combination.pedals;
    v.leverCombo = combination.levers;
    v.mecCombo = combination.mecs;
    v.notes.resize(c.stringCount);
    for (std::size_t s = 0; s < c.stringCount; ++s) {
        StringNote& note = v.notes[s];
        const std::size_t cell = c.cell(k, s);
        note.stringId = c.stringIds[s];
        note.originalNote = c.openNotes[s];
        note.fret = fret;
        note.activeControls.assign(c.activeIds.begin() + c.activeBegin[cell],
                                   c.activeIds.begin() + c.activeBegin[cell + 1]);
        const auto state = c.splitState[cell];
        if (state != CompiledCopedent::kNoSplit) {
            note.isOverriddenBySplit = true;
            note.splitType = state == CompiledCopedent::kMutedBySplit ? "exclude" : "include";
        }
        if (state == CompiledCopedent::kMutedBySplit) {
            note.isMuted = true;
            continue;
        }
        const int pitch = c.pitch[cell] + fret;
        std::string scratch;
        note.finalNote = pitchName(pitch, scratch);
        note.semitonesFromRoot = pitch - rootPitch;
        note.isChordTone = note.isPlayedInVoicing = ((played >> s) & 1) != 0;
    }
    v.parentScale = parentScale;
    v.score = score;
    return v;
}

std::vector<Voicing> searchCompiled(const CompiledCopedent& c, int rootPitch, std::uint16_t target,
                                    const std::optional<std::string>& parentScale,
                                    int resultsPerFret) {
    const std::size_t combos = c.combinations.size();
    std::vector<Voicing> out;
    out.reserve(kFrets * std::min(combos, static_cast<std::size_t>(resultsPerFret)));
    std::vector<std::uint64_t> heap;
    heap.reserve(combos);
    std::vector<std::uint32_t> qualifying(combos);
    const std::uint16_t* pitchClasses = c.pitchClasses.data();
    std::vector<std::uint64_t> played(combos, 0);
    std::vector<std::size_t> supersetKept, kept;
    const auto limit = static_cast<std::size_t>(resultsPerFret);

    for (int fret = 0; fret < kFrets; ++fret) {
        // The pitch classes (at fret 0) that sound a target tone at this fret.
        const std::uint16_t wanted = rotateUp(target, rootPitch - fret);
        // Larger block first, then more strings, then fewer controls, then combination order.
        auto rank = [](std::uint64_t block, std::uint64_t usable, std::uint64_t ease,
                       std::size_t k) {
            return ((64 - block) << 56) | ((64 - usable) << 48) | (ease << 32) | k;
        };
        // First the combinations that sound every target tone (a tight, branch-free pass),
        // then the played strings and rank of each.
        std::size_t count = 0;
        for (std::size_t k = 0; k < combos; ++k) {
            qualifying[count] = static_cast<std::uint32_t>(k);
            count += (wanted & ~pitchClasses[k]) == 0;
        }
        heap.resize(count);
        if (c.narrow) {
            const auto& scores = narrowScores();
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t k = qualifying[i];
                const auto& byClass = c.narrowStringsByPitchClass[k];
                unsigned strings = 0;
                for (unsigned bits = wanted; bits; bits &= bits - 1)
                    strings |= byClass[static_cast<std::size_t>(std::countr_zero(bits))];
                played[k] = strings;
                const std::uint16_t score = scores[strings];
                heap[i] = rank(score >> 8, score & 0xFF,
                               static_cast<std::uint64_t>(c.controlCount[k]), k);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t k = qualifying[i];
                const auto& byClass = c.stringsByPitchClass[k];
                std::uint64_t strings = 0;
                for (unsigned bits = wanted; bits; bits &= bits - 1)
                    strings |= byClass[static_cast<std::size_t>(std::countr_zero(bits))];
                played[k] = strings;
                heap[i] = rank(static_cast<std::uint64_t>(largestBlock(c, strings)),
                               static_cast<std::uint64_t>(countBits(strings)),
                               static_cast<std::uint64_t>(c.controlCount[k]), k);
            }
        }
        supersetKept.clear();
        kept.clear();
        auto consider = [&](std::uint64_t key) {
            const auto k = static_cast<std::size_t>(key & 0xFFFFFFFFu);
            // A position that only adds controls to one already kept is dropped.
            for (std::size_t other : supersetKept)
                if (isProperSubset(c, other, k)) return;
            supersetKept.push_back(k);
            // So is one that plays the same notes on the same strings as one kept.
            for (std::size_t other : kept)
                if (samePlayedNotes(c, other, played[other], k, played[k])) return;
            kept.push_back(k);
        };
        // Usually the first few ranked positions fill the fret: take them from a heap, and sort
        // the rest only when the filters drop many.
        constexpr std::size_t kHeapPops = 8;
        std::make_heap(heap.begin(), heap.end(), std::greater<>());
        for (std::size_t pops = 0; pops < kHeapPops && !heap.empty() && kept.size() < limit;
             ++pops) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<>());
            consider(heap.back());
            heap.pop_back();
        }
        if (kept.size() < limit && !heap.empty()) {
            std::sort(heap.begin(), heap.end());
            for (std::size_t i = 0; i < heap.size() && kept.size() < limit; ++i)
                consider(heap[i]);
        }
        for (std::size_t k : kept) {
            const VoicingScore score{largestBlock(c, played[k]), countBits(played[k]),
                                     c.controlCount[k]};
            out.push_back(makeVoicing(c, k, fret, played[k], rootPitch, score, parentScale));
        }
    }
    return out;
}

// ---- Note by note, for copedents too wide for the compiled tables ---------------------------

std::vector<Voicing> searchNoteByNote(const Copedent& copedent, std::string_view root,
                                      std::uint16_t target,
                                      const std::optional<std::string>& parentScale,
                                      int resultsPerFret) {
    const auto combinations = generateAllCombinations(copedent);
    std::vector<Voicing> out;
    for (int fret = 0; fret < kFrets; ++fret) {
        std::vector<Voicing> positions;
        for (const auto& combination : combinations) {
            Voicing v;
            v.fret = fret;
            v.pedalCombo = combination.pedals;
            v.leverCombo = combination.levers;
            v.mecCombo = combination.mecs;
            v.notes =
                calculateFrettedNotesWithEffects(copedent.strings, copedent, combination.pedals,
                                                 combination.levers, combination.mecs, root, fret);
            std::uint16_t sounded = 0;
            std::vector<int> ids;
            for (auto& n : v.notes) {
                if (n.isMuted || !n.semitonesFromRoot) continue;
                const int pc = mod12(*n.semitonesFromRoot);
                if (!((target >> pc) & 1)) continue;
                n.isChordTone = n.isPlayedInVoicing = true;
                sounded |= static_cast<std::uint16_t>(1u << pc);
                ids.push_back(n.stringId);
            }
            if (sounded != target || ids.empty()) continue;
            std::sort(ids.begin(), ids.end());
            int best = 1, run = 1;
            for (std::size_t i = 1; i < ids.size(); ++i) {
                run = ids[i] == ids[i - 1] + 1 ? run + 1 : 1;
                best = std::max(best, run);
            }
            v.score = {best, static_cast<int>(ids.size()), static_cast<int>(combination.size())};
            v.parentScale = parentScale;
            positions.push_back(std::move(v));
        }
        std::stable_sort(positions.begin(), positions.end(),
                         [](const Voicing& a, const Voicing& b) {
                             if (a.score.largestBlockSize != b.score.largestBlockSize)
                                 return a.score.largestBlockSize > b.score.largestBlockSize;
                             if (a.score.usableStrings != b.score.usableStrings)
                                 return a.score.usableStrings > b.score.usableStrings;
                             return a.score.easeOfPlay < b.score.easeOfPlay;
                         });
        std::vector<std::vector<std::string>> supersetKept;
        std::vector<std::multiset<std::pair<int, std::string>>> kept;
        int taken = 0;
        for (auto& v : positions) {
            if (taken >= resultsPerFret) break;
            const auto set = v.controlSet();
            const bool superset =
                std::any_of(supersetKept.begin(), supersetKept.end(), [&](const auto& k) {
                    return k.size() < set.size() &&
                           std::all_of(k.begin(), k.end(), [&](const std::string& id) {
                               return std::find(set.begin(), set.end(), id) != set.end();
                           });
                });
            if (superset) continue;
            supersetKept.push_back(set);
            std::multiset<std::pair<int, std::string>> notes;
            for (const auto& n : v.notes)
                if (n.isPlayedInVoicing) notes.emplace(n.stringId, *n.finalNote);
            if (std::find(kept.begin(), kept.end(), notes) != kept.end()) continue;
            kept.push_back(std::move(notes));
            out.push_back(std::move(v));
            ++taken;
        }
    }
    return out;
}

} // namespace

std::vector<Voicing> findChordVoicings(const Copedent& copedent, std::string_view root,
                                       const std::vector<int>& intervals, int resultsPerFret) {
    const std::string normalizedRoot = normalizeNote(root);
    const int rootPitch = getSemitonesBetween("C0", normalizedRoot);
    const auto compiled = compileCopedent(copedent);
    const std::uint16_t target = targetTones(intervals);
    if (target == 0 || resultsPerFret <= 0) return {};
    // Every played string sounds a target tone and every target tone sounds, so the played pitch
    // classes are the target tones themselves.
    const auto parentScale = parentScaleFor(target, withoutOctave(root));
    if (!compiled) return searchNoteByNote(copedent, root, target, parentScale, resultsPerFret);
    return searchCompiled(*compiled, rootPitch, target, parentScale, resultsPerFret);
}

DisplayedControls getDisplayedControls(const Voicing& voicing,
                                       const std::vector<int>& maskedStringIds) {
    std::set<std::string> ids;
    for (const auto& n : voicing.notes) {
        if (!n.isPlayedInVoicing) continue;
        if (std::find(maskedStringIds.begin(), maskedStringIds.end(), n.stringId) !=
            maskedStringIds.end())
            continue;
        ids.insert(n.activeControls.begin(), n.activeControls.end());
    }
    // A std::set iterates in text order.
    auto [pedals, levers, mechanisms] = groupControlIds(IdList(ids.begin(), ids.end()));
    return {std::move(pedals), std::move(levers), std::move(mechanisms)};
}

} // namespace quendel
