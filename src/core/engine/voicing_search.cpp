#include "core/engine/voicing_search.h"

#include "core/copedent/copedent_utils.h"

#include "core/engine/compiled_copedent.h"
#include "core/engine/control_combinations.h"
#include "core/engine/fretted_notes.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <set>

namespace quendel {
namespace {

constexpr int kFrets = 12;
// How many rank comparisons the search spends on scans for the best remaining position before
// it orders the remaining positions in a heap instead.
constexpr std::size_t kScanBudget = 1024;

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

// For every set of up to 16 strings with consecutive ids, the top of its rank key: the longest
// run of neighbouring strings, then the number of strings, each counted down from 64 so that
// more ranks first.
const std::array<std::uint16_t, 65536>& narrowRanks() {
    static const auto table = [] {
        auto out = std::make_unique<std::array<std::uint16_t, 65536>>();
        for (std::uint32_t m = 0; m < 65536; ++m) {
            int block = 0;
            for (std::uint32_t x = m; x; ++block)
                x &= x >> 1;
            (*out)[m] = static_cast<std::uint16_t>(((64 - block) << 8) | (64 - countBits(m)));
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

// Takes out of `pool` every combination that engages each control of combination k and more
// besides; answers how many it took.
std::size_t dropSupersets(const CompiledCopedent& c, std::size_t k, std::uint64_t* pool) {
    const std::size_t words = c.combinationWords;
    const std::uint64_t* more =
        &c.engagingMoreThan[static_cast<std::size_t>(c.controlCount[k]) * words];
    const std::uint64_t* ids = &c.controlBits[k * c.controlWords];
    std::size_t dropped = 0;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t supersets = pool[w] & more[w];
        for (std::size_t iw = 0; iw < c.controlWords && supersets; ++iw)
            for (std::uint64_t bits = ids[iw]; bits && supersets; bits &= bits - 1) {
                const auto id = iw * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                supersets &= c.engagingControl[id * words + w];
            }
        dropped += static_cast<std::size_t>(countBits(supersets));
        pool[w] &= ~supersets;
    }
    return dropped;
}

// Each note is built in place from its first four fields, the others keeping their defaults:
// building notes empty and then filling them in costs a zero fill of every note.
void appendVoicing(const CompiledCopedent& c, const ChordPositions::Position& position,
                   int rootPitch, const std::optional<std::string>& parentScale,
                   std::vector<Voicing>& out) {
    const std::size_t k = position.combination;
    const int fret = position.fret;
    const std::uint64_t played = position.played;
    const auto& combination = c.sharedCombinations[k];
    Voicing& v = out.emplace_back();
    v.fret = fret;
    v.pedalCombo = combination.pedals;
    v.leverCombo = combination.levers;
    v.mecCombo = combination.mecs;
    v.notes.reserve(c.stringCount);
    for (std::size_t s = 0; s < c.stringCount; ++s) {
        const std::size_t cell = c.cell(k, s);
        StringNote& note =
            v.notes.emplace_back(c.stringIds[s], c.openNotes[s], fret, c.active[cell]);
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
    v.score = {largestBlock(c, played), countBits(played), c.controlCount[k]};
}

// Calls f with every combination of a set (one bit per combination).
template <typename F> void forEachIn(const std::uint64_t* set, std::size_t words, F&& f) {
    for (std::size_t w = 0; w < words; ++w)
        for (std::uint64_t bits = set[w]; bits; bits &= bits - 1)
            f(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

// Working space of the compiled search, kept for the next search on the same thread.
struct SearchSpace {
    std::vector<std::uint64_t> played; // per combination, its played strings at this fret
    std::vector<std::uint64_t> rank;   // per combination, its rank key at this fret
    std::vector<std::uint64_t> pool;   // the candidates that may still be kept, one bit each
    std::vector<std::uint64_t> heap;   // rank keys of the candidates after the first
    std::vector<std::size_t> kept;
};

SearchSpace& searchSpace() {
    thread_local SearchSpace space;
    return space;
}

std::vector<ChordPositions::Position> searchCompiled(const CompiledCopedent& c, int rootPitch,
                                                     std::uint16_t target, int resultsPerFret) {
    const std::size_t words = c.combinationWords;
    SearchSpace& space = searchSpace();
    space.played.resize(c.combinations.size());
    space.rank.resize(c.combinations.size());
    space.pool.resize(words);
    std::uint64_t* played = space.played.data();
    std::uint64_t* rank = space.rank.data();
    std::uint64_t* pool = space.pool.data();
    auto& heap = space.heap;
    auto& kept = space.kept;
    const auto limit = static_cast<std::size_t>(resultsPerFret);
    const auto* narrowRank = c.narrow ? &narrowRanks() : nullptr;
    std::vector<ChordPositions::Position> out;
    out.reserve(kFrets * std::min(c.combinations.size(), limit));

    for (int fret = 0; fret < kFrets; ++fret) {
        // The pitch classes (at fret 0) that sound a target tone at this fret.
        const std::uint16_t wanted = rotateUp(target, rootPitch - fret);
        // The candidates: the combinations that sound every one of them.
        std::size_t alive = 0;
        for (std::size_t w = 0; w < words; ++w) {
            std::uint64_t sounding = ~std::uint64_t(0);
            for (unsigned pcs = wanted; pcs; pcs &= pcs - 1) {
                const auto pc = static_cast<std::size_t>(std::countr_zero(pcs));
                sounding &= c.soundingPitchClass[pc * words + w];
            }
            pool[w] = sounding;
            alive += static_cast<std::size_t>(countBits(sounding));
        }
        if (alive == 0) continue;

        // Their played strings and rank keys: larger block first, then more strings, then fewer
        // controls, then combination order.
        std::uint64_t best = ~std::uint64_t(0);
        std::array<std::size_t, 12> classes{};
        std::size_t classCount = 0;
        for (unsigned pcs = wanted; pcs; pcs &= pcs - 1)
            classes[classCount++] = static_cast<std::size_t>(std::countr_zero(pcs));
        if (narrowRank) {
            forEachIn(pool, words, [&](std::size_t k) {
                const auto& byClass = c.narrowStringsByPitchClass[k];
                unsigned strings = 0;
                for (std::size_t i = 0; i < classCount; ++i)
                    strings |= byClass[classes[i]];
                played[k] = strings;
                rank[k] = (static_cast<std::uint64_t>((*narrowRank)[strings]) << 48) |
                          (static_cast<std::uint64_t>(c.controlCount[k]) << 32) | k;
                best = std::min(best, rank[k]);
            });
        } else {
            forEachIn(pool, words, [&](std::size_t k) {
                const auto& byClass = c.stringsByPitchClass[k];
                std::uint64_t strings = 0;
                for (std::size_t i = 0; i < classCount; ++i)
                    strings |= byClass[classes[i]];
                played[k] = strings;
                rank[k] = ((64 - static_cast<std::uint64_t>(largestBlock(c, strings))) << 56) |
                          ((64 - static_cast<std::uint64_t>(countBits(strings))) << 48) |
                          (static_cast<std::uint64_t>(c.controlCount[k]) << 32) | k;
                best = std::min(best, rank[k]);
            });
        }

        // Positions are taken in rank order until the fret is full or none can stay. A position
        // that engages every control of a better one and more besides is dropped: taking a
        // position takes all those out of the pool. So is one that plays the same notes on the
        // same strings as one kept.
        kept.clear();
        auto take = [&](std::size_t k) {
            pool[k / 64] &= ~(std::uint64_t(1) << (k % 64));
            alive -= 1 + dropSupersets(c, k, pool);
            if (std::none_of(kept.begin(), kept.end(), [&](std::size_t other) {
                    return samePlayedNotes(c, other, played[other], k, played[k]);
                }))
                kept.push_back(k);
        };
        // The best ranked always stays, and usually leaves few others in the pool. The next best
        // is found by a scan of the pool while few more are wanted, or else taken from a heap.
        take(static_cast<std::size_t>(best & 0xFFFFFFFFu));
        if (kept.size() < limit && (limit - kept.size()) * alive <= kScanBudget) {
            while (kept.size() < limit && alive > 0) {
                std::uint64_t next = ~std::uint64_t(0);
                forEachIn(pool, words, [&](std::size_t k) { next = std::min(next, rank[k]); });
                take(static_cast<std::size_t>(next & 0xFFFFFFFFu));
            }
        } else if (kept.size() < limit) {
            heap.clear();
            forEachIn(pool, words, [&](std::size_t k) { heap.push_back(rank[k]); });
            std::make_heap(heap.begin(), heap.end(), std::greater<>());
            while (kept.size() < limit && alive > 0 && !heap.empty()) {
                std::pop_heap(heap.begin(), heap.end(), std::greater<>());
                const auto k = static_cast<std::size_t>(heap.back() & 0xFFFFFFFFu);
                heap.pop_back();
                if ((pool[k / 64] >> (k % 64)) & 1) take(k);
            }
        }
        for (std::size_t k : kept)
            out.push_back({fret, static_cast<std::uint32_t>(k), played[k]});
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

std::vector<Voicing> ChordPositions::voicings() const {
    if (!compiled_) return written_ ? *written_ : std::vector<Voicing>{};
    std::vector<Voicing> out;
    out.reserve(positions_.size());
    for (const auto& position : positions_)
        appendVoicing(*compiled_, position, rootPitch_, parentScale_, out);
    return out;
}

ChordPositions findChordPositions(const Copedent& copedent, std::string_view root,
                                  const std::vector<int>& intervals, int resultsPerFret) {
    const std::string normalizedRoot = normalizeNote(root);
    const int rootPitch = getSemitonesBetween("C0", normalizedRoot);
    auto compiled = compileCopedent(copedent);
    const std::uint16_t target = targetTones(intervals);
    ChordPositions out;
    if (target == 0 || resultsPerFret <= 0) return out;
    // Every played string sounds a target tone and every target tone sounds, so the played pitch
    // classes are the target tones themselves.
    out.parentScale_ = parentScaleFor(target, withoutOctave(root));
    if (!compiled) {
        out.written_ = std::make_shared<const std::vector<Voicing>>(
            searchNoteByNote(copedent, root, target, out.parentScale_, resultsPerFret));
        return out;
    }
    out.positions_ = searchCompiled(*compiled, rootPitch, target, resultsPerFret);
    out.rootPitch_ = rootPitch;
    out.compiled_ = std::move(compiled);
    return out;
}

std::vector<Voicing> findChordVoicings(const Copedent& copedent, std::string_view root,
                                       const std::vector<int>& intervals, int resultsPerFret) {
    return findChordPositions(copedent, root, intervals, resultsPerFret).voicings();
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
