// The fast engine against a deliberately plain one written straight from the rules, with note
// texts throughout: same answers over many chords, roots, result counts and copedents.
#include "engine_fixtures.h"

#include "core/engine/chord_identification.h"
#include "core/engine/control_combinations.h"
#include "core/engine/fretted_notes.h"
#include "core/engine/voicing_search.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace quendel {
namespace {

using Ids = std::vector<std::string>;

namespace plain {

// One candidate set of controls, kept by kind; all() concatenates pedals, levers and mechanisms in
// that order, and its size is the ease-of-play count.
struct Combination {
    Ids pedals, levers, mecs;
    Ids all() const {
        Ids out = pedals;
        out.insert(out.end(), levers.begin(), levers.end());
        out.insert(out.end(), mecs.begin(), mecs.end());
        return out;
    }
};

bool contains(const Ids& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Takes its argument by value, so callers can compare two id lists regardless of order without
// reordering either.
Ids sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Ids starting with 'V' are ignored; the rest count toward the left side when they start with 'L',
// otherwise the right, keyed by their third character. Each side may hold at most one distinct
// key: {"LKL", "RKR"} passes, {"LKL", "LKR"} fails.
bool kneeOk(const Ids& levers) {
    std::set<char> left, right;
    for (const auto& id : levers) {
        if (id[0] == 'V') continue;
        (id[0] == 'L' ? left : right).insert(id[2]);
    }
    return left.size() < 2 && right.size() < 2;
}

// The first entry for this mechanism wins; a mechanism with no entry allows nothing, so it cannot
// combine with any other control.
Ids allowedWith(const Copedent& c, const std::string& mechanism) {
    for (const auto& [id, list] : c.mechanismCombinations)
        if (id == mechanism) return list;
    return {};
}

// Doubles the list for each item by copying every subset found so far with the item appended, so
// {a, b} yields {}, {a}, {b}, {a, b}: 2^n lists, each keeping the input order.
std::vector<Ids> subsets(const Ids& items) {
    std::vector<Ids> out{{}};
    for (const auto& item : items) {
        auto copy = out;
        for (auto& s : copy) {
            s.push_back(item);
            out.push_back(s);
        }
    }
    return out;
}

// The result's order matters, because the test compares it element by element with the fast
// generator.
std::vector<Combination> combinations(const Copedent& c) {
    // Pedal numbers are read from the text after the first character, so "P10" sorts after "P9".
    auto number = [](const std::string& id) { return std::stoi(id.substr(1)); };
    Ids pedals;
    for (const auto& p : c.pedals)
        pedals.push_back(p.id);
    std::stable_sort(pedals.begin(), pedals.end(),
                     [&](const auto& a, const auto& b) { return number(a) < number(b); });
    std::vector<Ids> pedalSets{{}};
    for (const auto& p : pedals)
        pedalSets.push_back({p});
    // Only numerically adjacent pedals pair up: pedals P1, P2, P4 give {}, {P1}, {P2}, {P4}, {P1,
    // P2}.
    for (std::size_t i = 1; i < pedals.size(); ++i)
        if (number(pedals[i]) - number(pedals[i - 1]) == 1)
            pedalSets.push_back({pedals[i - 1], pedals[i]});

    Ids active;
    for (const auto& l : c.kneeLevers)
        if (l.active) active.push_back(l.id);
    std::vector<Ids> leverSets;
    for (const auto& s : subsets(active))
        if (kneeOk(s)) leverSets.push_back(s);

    Ids mechanisms;
    for (const auto& m : c.mechanisms)
        mechanisms.push_back(m.id);
    std::vector<Ids> mecSets;
    // A mechanism set is kept only when it is non-empty and each member lists every later member
    // as allowed; only that one direction is checked.
    for (const auto& s : subsets(mechanisms)) {
        bool ok = true;
        for (std::size_t i = 0; i < s.size(); ++i)
            for (std::size_t j = i + 1; j < s.size(); ++j)
                ok = ok && contains(allowedWith(c, s[i]), s[j]);
        if (ok && !s.empty()) mecSets.push_back(s);
    }

    // base crosses every pedal set with every lever set, including the empty one, and comes first;
    // mechanism-only sets follow; then each non-empty base set joined with each mechanism set
    // whose every mechanism allows every control in it.
    std::vector<Combination> base, out;
    for (const auto& p : pedalSets)
        for (const auto& l : leverSets)
            base.push_back({p, l, {}});
    out = base;
    for (const auto& m : mecSets)
        out.push_back({{}, {}, m});
    for (const auto& b : base) {
        // Skipping the empty base set avoids repeating the mechanism-only sets added just above.
        if (b.all().empty()) continue;
        for (const auto& m : mecSets) {
            bool ok = true;
            for (const auto& mec : m)
                for (const auto& id : b.all())
                    ok = ok && contains(allowedWith(c, mec), id);
            if (ok) out.push_back({b.pedals, b.levers, m});
        }
    }
    std::vector<Combination> kept;
    for (const auto& combination : out) {
        bool forbidden = false;
        // A split not set to "include" forbids exactly its pair of controls: with an excluded
        // LKL/P1 split, {P1} + {LKL} is dropped, but {P1} + {LKL} + {M1} stays.
        for (const auto& split : c.detectedSplits) {
            if (split.isIncludedInCalculation == "include") continue;
            Ids pair;
            for (const auto& cc : split.conflictingControls)
                pair.push_back(cc.id);
            forbidden = forbidden || sorted(pair) == sorted(combination.all());
        }
        if (!forbidden) kept.push_back(combination);
    }
    return kept;
}

// Each string's note is its open note raised by the fret, then shifted by the sum of every
// non-zero change the chosen controls apply to that string.
std::vector<StringNote> fretted(const Copedent& c, const Combination& k, const std::string& root,
                                int fret) {
    const std::string normalRoot = normalizeNote(root);
    std::vector<StringNote> out;
    for (const auto& s : c.strings) {
        StringNote n;
        n.stringId = s.id;
        n.originalNote = s.openNote;
        n.fret = fret;
        std::string note = getNoteAtOffset(s.openNote, fret);
        std::vector<int> changes;
        auto collect = [&](const Ids& ids, const std::vector<Control>& controls) {
            for (const auto& id : ids) {
                for (const auto& control : controls) {
                    if (control.id != id) continue;
                    for (const auto& [stringId, change] : control.changes) {
                        if (stringId == s.id && change != 0) {
                            n.activeControls.push_back(id);
                            changes.push_back(change);
                        }
                    }
                    // Only the first control with a matching id is used.
                    break;
                }
            }
        };
        collect(k.pedals, c.pedals);
        collect(k.levers, c.kneeLevers);
        collect(k.mecs, c.mechanisms);
        int total = 0;
        for (int ch : changes)
            total += ch;
        // A split applies only when two or more controls move the string and its control pair
        // equals the active ones. Example: P1 (+2) and M1 (+1) on the same string give 3, and an
        // included split with change 1 replaces that total with 1.
        if (changes.size() >= 2) {
            for (const auto& split : c.detectedSplits) {
                Ids pair;
                for (const auto& cc : split.conflictingControls)
                    pair.push_back(cc.id);
                if (split.stringId != s.id || sorted(pair) != sorted(n.activeControls)) continue;
                n.isOverriddenBySplit = true;
                if (split.isIncludedInCalculation == "include") {
                    n.splitType = "include";
                    total = split.manualSemitoneChange;
                } else {
                    n.splitType = "exclude";
                    n.isMuted = true;
                }
                break;
            }
        }
        // Muted strings leave finalNote and semitonesFromRoot unset.
        if (!n.isMuted) {
            n.finalNote = getNoteAtOffset(note, total);
            n.semitonesFromRoot = getSemitonesBetween(normalRoot, *n.finalNote);
        }
        out.push_back(n);
    }
    return out;
}

// Wraps any offset into 0..11: -1 gives 11, 14 gives 2.
int pitchClass(int semitones) {
    return ((semitones % 12) + 12) % 12;
}

// Targets are pitch classes, so repeated or beyond-octave intervals collapse: {16, 7, 0, 4, 19}
// becomes {0, 4, 7}.
std::vector<Voicing> search(const Copedent& c, const std::string& root,
                            const std::vector<int>& intervals, int n) {
    std::set<int> targets;
    for (int i : intervals)
        targets.insert(pitchClass(i));
    std::string rootName = root;
    // The scale name uses the root without its octave digits, so "Db4" becomes "Db".
    while (!rootName.empty() && std::isdigit(static_cast<unsigned char>(rootName.back())))
        rootName.pop_back();
    const auto all = combinations(c);
    std::vector<Voicing> out;
    for (int fret = 0; fret < 12; ++fret) {
        std::vector<Voicing> positions;
        for (const auto& k : all) {
            Voicing v;
            v.fret = fret;
            v.pedalCombo = k.pedals;
            v.leverCombo = k.levers;
            v.mecCombo = k.mecs;
            v.notes = fretted(c, k, root, fret);
            std::set<int> heard;
            std::vector<int> ids;
            // A string is played when its pitch class is a target; the voicing counts only if at
            // least one string plays and every target is heard.
            for (auto& note : v.notes) {
                if (note.isMuted) continue;
                const int pc = pitchClass(*note.semitonesFromRoot);
                note.isChordTone = note.isPlayedInVoicing = targets.count(pc) > 0;
                if (!note.isPlayedInVoicing) continue;
                heard.insert(pc);
                ids.push_back(note.stringId);
            }
            if (ids.empty() || heard != targets) continue;
            std::sort(ids.begin(), ids.end());
            // best is the longest run of consecutive string ids among the played strings: ids 2,
            // 3, 4, 6 give 3.
            int best = 1, run = 1;
            for (std::size_t i = 1; i < ids.size(); ++i) {
                run = ids[i] == ids[i - 1] + 1 ? run + 1 : 1;
                best = std::max(best, run);
            }
            v.score = {best, static_cast<int>(ids.size()), static_cast<int>(k.all().size())};
            // The parent scale is the first scale in priority order containing every heard pitch
            // class; when none does it stays unset.
            for (auto name : SCALE_PRIORITY()) {
                const Scale* scale = findScale(name);
                if (std::all_of(heard.begin(), heard.end(),
                                [&](int pc) { return scale->intervals.contains(pc); })) {
                    v.parentScale = rootName + " " + std::string(name);
                    break;
                }
            }
            positions.push_back(v);
        }
        // Ranks by larger block, then more strings, then fewer controls; the stable sort keeps
        // combination order among ties.
        std::stable_sort(positions.begin(), positions.end(),
                         [](const Voicing& a, const Voicing& b) {
                             if (a.score.largestBlockSize != b.score.largestBlockSize)
                                 return a.score.largestBlockSize > b.score.largestBlockSize;
                             if (a.score.usableStrings != b.score.usableStrings)
                                 return a.score.usableStrings > b.score.usableStrings;
                             return a.score.easeOfPlay < b.score.easeOfPlay;
                         });
        // Drops any voicing whose controls strictly contain all of a better-ranked survivor's. An
        // empty set is contained in everything, so once an open voicing survives, every voicing
        // with controls at that fret is dropped.
        std::vector<Voicing> survivors;
        for (const auto& p : positions) {
            const Ids mine = p.controlSet();
            bool superset = false;
            for (const auto& k : survivors) {
                const Ids theirs = k.controlSet();
                superset = superset ||
                           (theirs.size() < mine.size() &&
                            std::all_of(theirs.begin(), theirs.end(),
                                        [&](const std::string& id) { return contains(mine, id); }));
            }
            if (!superset) survivors.push_back(p);
        }
        // Voicings are equal when their played strings and notes match, e.g. "3:G#4|5:B4". Only
        // distinct ones count toward the n kept per fret, so out lists up to n per fret, fret by
        // fret in rank order.
        std::vector<std::string> seen;
        int taken = 0;
        for (const auto& p : survivors) {
            Ids parts;
            for (const auto& note : p.notes)
                if (note.isPlayedInVoicing)
                    parts.push_back(std::to_string(note.stringId) + ":" + *note.finalNote);
            std::sort(parts.begin(), parts.end());
            std::string key;
            for (const auto& part : parts)
                key += (key.empty() ? "" : "|") + part;
            if (contains(seen, key)) continue;
            seen.push_back(key);
            if (taken++ < n) out.push_back(p);
        }
    }
    return out;
}

// How uncommon a chord type is, weighed mark by mark from its name.
int rarity(const ChordType& type) {
    // Adds each mark's weight once per occurrence in the name. For example, "7b9#11" gives b9 2 +
    // #11 1 = 3.
    const std::string name(type.name);
    const std::pair<const char*, int> marks[] = {
        {"(no 5)", 1}, {"#11", 1}, {"Minor Major", 1}, {"susb2", 1}, {"sus#4", 1}, {"b9", 2},
        {"#9", 2},     {"b13", 2}, {"b6", 2},          {"#5", 3},    {"b5", 3}};
    const bool halfDiminished =
        type.intervals.contains(3) && type.intervals.contains(6) && type.intervals.contains(10);
    int total = 0;
    for (const auto& [mark, weight] : marks) {
        // A type whose intervals include 3, 6 and 10 scores nothing for "b5".
        if (halfDiminished && std::string(mark) == "b5") continue;
        for (auto at = name.find(mark); at != std::string::npos; at = name.find(mark, at + 1))
            total += weight;
    }
    return total;
}

// Identification, straight from the scoring rules (with both-thirds types read only when both
// thirds or neither sound).
std::vector<std::pair<std::string, double>>
readings(const Copedent& c, int fret, const std::vector<int>& selected, const Combination& k) {
    // The root given here does not affect finalNote, which is all this function reads.
    const auto notes = fretted(c, k, "C4", fret);
    std::set<std::string> distinct;
    for (const auto& n : notes)
        if (!n.isMuted && std::count(selected.begin(), selected.end(), n.stringId))
            distinct.insert(*n.finalNote);
    // Readings need at least three distinct note names among the selected, unmuted strings.
    if (distinct.size() < 3) return {};
    std::string lowest = *distinct.begin();
    for (const auto& note : distinct)
        if (getSemitonesBetween(note, lowest) > 0) lowest = note;
    // Candidate roots take the octave of the lowest sounding note.
    const std::string octave = lowest.substr(lowest.find_first_of("0123456789"));
    std::vector<std::tuple<double, int, const ChordType*>> best;
    for (int r = 0; r < 12; ++r) {
        const std::string root = std::string(CHROMATIC_SCALE_SHARPS[std::size_t(r)]) + octave;
        std::set<int> p;
        for (const auto& note : distinct)
            p.insert(pitchClass(getSemitonesBetween(root, note)));
        std::optional<std::pair<double, const ChordType*>> pick;
        // Each type must cover every heard pitch class. Types holding both thirds, or both 10 and
        // 11, are skipped when only one of the pair sounds.
        for (const auto& type : CHORD_TYPES()) {
            std::set<int> f;
            for (int i : type.intervals)
                f.insert(pitchClass(i));
            if (!std::includes(f.begin(), f.end(), p.begin(), p.end())) continue;
            auto bothOnlyOne = [&](int a, int b) {
                return f.count(a) && f.count(b) && (p.count(a) != p.count(b));
            };
            if (bothOnlyOne(3, 4) || bothOnlyOne(10, 11)) continue;
            // Example: heard {0, 4, 7} against a type with intervals {0, 4, 7} and no tension in
            // its name scores 1000 + 75 (third) + 25 (root) - 15 (size) = 1085.
            double score = static_cast<double>(p.size()) / f.size() * 1000;
            const bool third = p.count(3) || p.count(4), seventh = p.count(10) || p.count(11);
            if (third && seventh) score += 150;
            if (third) score += 75;
            if (seventh) score += 50;
            if (p.count(0)) score += 25;
            if ((f.count(3) || f.count(4)) && !third) score -= 150;
            if ((f.count(10) || f.count(11)) && !seventh) score -= 100;
            const std::string name(type.name);
            bool tensioned = false;
            for (const char* mark : {"9", "11", "13", "b5", "#5", "b9", "#9", "#11", "b13"})
                tensioned = tensioned || name.find(mark) != std::string::npos;
            // A type named with a tension loses 250 once if any of its intervals outside 0, 3, 4,
            // 7, 10 and 11 is not heard.
            if (tensioned)
                for (int t : f)
                    if (!std::set<int>{0, 3, 4, 7, 10, 11}.count(t) && !p.count(t)) {
                        score -= 250;
                        break;
                    }
            score -= 5.0 * f.size();
            // Only a strictly higher score replaces the pick, so for each root the earliest
            // catalogue type wins a tie, and each root gives at most one reading.
            if (!pick || score > pick->first) pick = {score, &type};
        }
        if (pick) best.emplace_back(pick->first, r, pick->second);
    }
    // Equal scores: readings that play their root first, the commoner type first, then catalogue
    // order; readings without their root after them, from C up.
    auto playsRoot = [&](int r) {
        // The octave here does not matter, because only the pitch class is compared.
        const std::string root = std::string(CHROMATIC_SCALE_SHARPS[std::size_t(r)]) + "4";
        for (const auto& note : distinct)
            if (pitchClass(getSemitonesBetween(root, note)) == 0) return true;
        return false;
    };
    auto catalogueIndex = [](const ChordType* type) {
        return std::distance(CHORD_TYPES().data(), type);
    };
    std::sort(best.begin(), best.end(), [&](const auto& a, const auto& b) {
        const auto& [aScore, aRoot, aType] = a;
        const auto& [bScore, bRoot, bType] = b;
        if (aScore != bScore) return aScore > bScore;
        if (playsRoot(aRoot) != playsRoot(bRoot)) return playsRoot(aRoot);
        if (playsRoot(aRoot) && rarity(*aType) != rarity(*bType))
            return rarity(*aType) < rarity(*bType);
        if (playsRoot(aRoot) && aType != bType)
            return catalogueIndex(aType) < catalogueIndex(bType);
        return aRoot < bRoot;
    });
    std::vector<std::pair<std::string, double>> out;
    // At most six readings are returned, each named by its sharp-spelled root without an octave
    // and the type name.
    for (std::size_t i = 0; i < best.size() && i < 6; ++i)
        out.emplace_back(std::string(CHROMATIC_SCALE_SHARPS[std::size_t(std::get<1>(best[i]))]) +
                             " " + std::string(std::get<2>(best[i])->name),
                         std::get<0>(best[i]));
    return out;
}

} // namespace plain

// Comparing as JSON gives both engines one shared form and a readable diff on failure.
Json asJson(const std::vector<Voicing>& voicings) {
    Json out = Json::array();
    for (const auto& v : voicings)
        out.push_back(toJson(v, false));
    return out;
}

// Copedents that the built-in ones do not cover: string ids out of order and with a gap,
// mechanisms that combine with each other, and one too wide for the compiled tables.
std::vector<Copedent> fixtures() {
    std::vector<Copedent> out;
    Copedent gaps = testing::makeCopedent(
        {"E4", "B3", "G#3", "E3", "C#4", "A3"}, {{"P1", {{2, 2}, {6, 2}}}, {"P2", {{3, 1}}}},
        {{"LKL", {{1, 1}, {4, 1}}}, {"LKR", {{1, -1}}}, {"RKR", {{5, -2}}}},
        {{"M1", {{2, 1}}}, {"M2", {{3, -1}, {5, 1}}}},
        {{"M1", {"M2", "P1", "LKL"}}, {"M2", {"P1", "RKR"}}},
        {{2, "P1", "M1", 1, "include"}, {1, "LKL", "P1", 0, "exclude"}});
    // String i gets ids[i], and every change and split string number is remapped the same way: a
    // change on string 2 moves to id 3, and a split on string 1 moves to id 7.
    const int ids[] = {7, 3, 4, 1, 2, 9};
    for (std::size_t i = 0; i < gaps.strings.size(); ++i)
        gaps.strings[i].id = ids[i];
    for (auto* controls : {&gaps.pedals, &gaps.kneeLevers, &gaps.mechanisms})
        for (auto& control : *controls)
            for (auto& [stringId, change] : control.changes)
                stringId = ids[stringId - 1];
    for (auto& split : gaps.detectedSplits)
        split.stringId = ids[split.stringId - 1];
    out.push_back(gaps);

    std::vector<std::string> wide;
    // Seventy strings at pitches 40 + (i * 7) % 24, all between 40 and 63, with changes reaching
    // strings 40 and 69.
    for (int i = 0; i < 70; ++i)
        wide.push_back(noteFromPitch(40 + (i * 7) % 24));
    out.push_back(testing::makeCopedent(wide, {{"P1", {{3, 2}, {40, 1}}}, {"P2", {{5, -1}}}},
                                        {{"VL", {{1, -2}, {69, 1}}}}));
    return out;
}

TEST(ReferenceEngine, CombinationsAndSoundingNotesAgree) {
    std::vector<Copedent> copedents(DEFAULT_COPEDENTS().begin(), DEFAULT_COPEDENTS().end());
    for (const auto& f : fixtures())
        copedents.push_back(f);
    for (const auto& c : copedents) {
        // Both engines must list the same combinations in the same order; each one is then fretted
        // at fret i % 12 so that every fret is exercised.
        const auto fast = generateAllCombinations(c);
        const auto slow = plain::combinations(c);
        ASSERT_EQ(fast.size(), slow.size()) << c.name;
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].pedals, slow[i].pedals);
            ASSERT_EQ(fast[i].levers, slow[i].levers);
            ASSERT_EQ(fast[i].mecs, slow[i].mecs);
            const int fret = static_cast<int>(i % 12);
            const auto a = calculateFrettedNotesWithEffects(
                c.strings, c, fast[i].pedals, fast[i].levers, fast[i].mecs, "Db4", fret);
            const auto b = plain::fretted(c, slow[i], "Db4", fret);
            ASSERT_EQ(a, b) << c.name << " combination " << i;
        }
    }
}

TEST(ReferenceEngine, SearchesAgreeOverChordsRootsAndResultCounts) {
    const char* roots[] = {"C4", "Db4", "D4", "Eb4", "E4", "F4", "F#4",
                           "G4", "Ab4", "A4", "Bb4", "B4", "E3", "Cb4"};
    const auto types = CHORD_TYPES();
    int searches = 0;
    // The root index also depends on n, so each chord type is paired with varying roots, including
    // "E3" and the enharmonic "Cb4".
    auto check = [&](const Copedent& c, std::size_t typeIndex, int n) {
        const auto& type = types[typeIndex % types.size()];
        const std::string root =
            roots[(typeIndex + static_cast<std::size_t>(n)) % std::size(roots)];
        const std::vector<int> intervals(type.intervals.begin(), type.intervals.end());
        ASSERT_EQ(asJson(findChordVoicings(c, root, intervals, n)),
                  asJson(plain::search(c, root, intervals, n)))
            << c.name << ", " << root << " " << type.name << ", N = " << n;
        ++searches;
    };
    for (const auto& c : DEFAULT_COPEDENTS())
        for (std::size_t t = 0; t < types.size(); t += 9)
            check(c, t + (c.strings.size() == 12 ? 4 : 0), static_cast<int>(t % 5) + 1);
    for (const auto& c : fixtures())
        for (std::size_t t = 0; t < types.size(); t += 23)
            check(c, t, static_cast<int>(t % 4) + 2);
    // Interval lists as callers may write them: unordered, repeated, beyond the octave.
    check(DEFAULT_COPEDENTS()[0], 0, 3);
    ASSERT_EQ(asJson(findChordVoicings(DEFAULT_COPEDENTS()[3], "G4", {16, 7, 0, 4, 19}, 4)),
              asJson(plain::search(DEFAULT_COPEDENTS()[3], "G4", {16, 7, 0, 4, 19}, 4)));
    // Keeps the sampling from quietly shrinking to a handful of searches.
    EXPECT_GT(searches, 150);
}

TEST(ReferenceEngine, TwelveStringsWithHalfStopsAgreeAtEveryResultCount) {
    // The copedent with the most combinations, where at many frets the filters drop nearly every
    // candidate: chords of three to seven tones on several roots, one to five per fret and more
    // than any fret holds. Fewer per fret are the first of each fret of the longest answer.
    const Copedent& c = DEFAULT_COPEDENTS()[3];
    ASSERT_EQ(c.id, "default-gfi_12u_7p_5kl_3hs");
    const char* const types[] = {
        "Major Triad",    "Minor Triad", "sus4 Triad", "Diminished Triad", "Augmented Triad",
        "Major 6 (no 5)", "7",           "Major 7",    "Minor 7",          "Minor 7b5",
        "Diminished 7",   "7 sus4",      "9",          "Major 13",         "13"};
    const char* const roots[] = {"E4", "F#4", "A4", "Bb4", "C4", "Eb4", "E4", "Db4",
                                 "G4", "B4",  "D4", "Ab4", "A4", "E4",  "Gb4"};
    for (std::size_t i = 0; i < std::size(types); ++i) {
        const char* type = types[i];
        const char* root = roots[i];
        const ChordType* chord = findChordType(type);
        ASSERT_NE(chord, nullptr) << type;
        const std::vector<int> intervals(chord->intervals.begin(), chord->intervals.end());
        // A limit of 40 gives the full ranked list per fret; each smaller limit must equal its
        // first n entries at every fret.
        const auto longest = plain::search(c, root, intervals, 40);
        for (int n : {1, 2, 3, 4, 5, 40}) {
            std::vector<Voicing> expected;
            std::map<int, int> perFret;
            for (const auto& v : longest)
                if (++perFret[v.fret] <= n) expected.push_back(v);
            ASSERT_EQ(asJson(findChordVoicings(c, root, intervals, n)), asJson(expected))
                << root << " " << type << ", N = " << n;
        }
    }
}

TEST(ReferenceEngine, NotesBelowOctaveZeroFailAlike) {
    // Such notes are refused when measured as text; the fast search must not answer instead.
    const Copedent low = testing::makeCopedent({"C#0", "E1", "G0"}, {{"P1", {{1, -2}}}});
    // Lowering "C#0" by 2 goes below octave zero, so both engines must throw; lowered by 1 it
    // stays in range and both must agree.
    EXPECT_THROW(plain::search(low, "C4", {0, 4, 7}, 1), NoteError);
    EXPECT_THROW(findChordVoicings(low, "C4", {0, 4, 7}, 1), NoteError);
    const Copedent fine = testing::makeCopedent({"C#0", "E1", "G0"}, {{"P1", {{1, -1}}}});
    EXPECT_EQ(asJson(findChordVoicings(fine, "C4", {0, 4, 7}, 2)),
              asJson(plain::search(fine, "C4", {0, 4, 7}, 2)));
}

TEST(ReferenceEngine, IdentificationAgrees) {
    struct Setup {
        const Copedent* copedent;
        int fret;
        plain::Combination controls;
    };
    const auto& d = DEFAULT_COPEDENTS();
    const Setup setups[] = {
        {&d[0], 0, {}},
        {&d[0], 5, {{"P1", "P2"}, {"LKL"}, {}}},
        {&d[0], 3, {{"P2"}, {"LKL", "RKL"}, {}}}, // string 6 muted
        {&d[1], 2, {{"P4"}, {"LKR"}, {}}},
        {&d[3], 7, {{"P3"}, {"LKL"}, {"M1"}}},
    };
    int compared = 0;
    for (const auto& s : setups) {
        const int strings = static_cast<int>(s.copedent->strings.size());
        // Every run of three to five neighbouring strings, and every third-string pattern.
        std::vector<std::vector<int>> selections;
        for (int size = 3; size <= 5; ++size)
            for (int first = 1; first + size - 1 <= strings; ++first) {
                std::vector<int> sel;
                for (int i = 0; i < size; ++i)
                    sel.push_back(first + i);
                selections.push_back(sel);
            }
        // Patterns start at strings 1, 2 and 3 and take every third string.
        for (int first = 1; first <= 3; ++first) {
            std::vector<int> sel;
            for (int i = first; i <= strings; i += 3)
                sel.push_back(i);
            selections.push_back(sel);
        }
        for (const auto& sel : selections) {
            const auto expected = plain::readings(*s.copedent, s.fret, sel, s.controls);
            const auto actual = rankChordReadings(*s.copedent, s.fret, sel, s.controls.pedals,
                                                  s.controls.levers, s.controls.mecs);
            ASSERT_EQ(actual.size(), expected.size());
            for (std::size_t i = 0; i < actual.size(); ++i) {
                std::string root = actual[i].root;
                // The fast result's root carries an octave while the plain reading's does not, so
                // trailing digits are stripped before comparing.
                while (std::isdigit(static_cast<unsigned char>(root.back())))
                    root.pop_back();
                EXPECT_EQ(root + " " + actual[i].chordName, expected[i].first);
                // Scores are compared exactly, because both sides add the same terms in the same
                // order.
                EXPECT_EQ(actual[i].score, expected[i].second);
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

} // namespace
} // namespace quendel
