#include "core/engine/chord_identification.h"

#include "core/engine/fretted_notes.h"
#include "core/theory/notes.h"

#include <algorithm>
#include <bit>

namespace quendel {
namespace {

constexpr std::size_t kMaxReadings = 6;
constexpr std::uint16_t kThirds = (1u << 3) | (1u << 4);
constexpr std::uint16_t kSevenths = (1u << 10) | (1u << 11);
// Root, thirds, fifth and sevenths; everything else a type holds is a tension.
constexpr std::uint16_t kChordCore = (1u << 0) | kThirds | (1u << 7) | kSevenths;

bool has(std::uint16_t mask, int pc) {
    return ((mask >> pc) & 1) != 0;
}

struct TypeInfo {
    const ChordType* type;
    std::uint16_t mask;
    int size;
    bool namesTensions;
    std::uint16_t tensions;
    int rarity;   // how uncommon the type is; see rarityOf
    int position; // place in the catalogue
};

int occurrences(std::string_view text, std::string_view mark) {
    int n = 0;
    for (auto at = text.find(mark); at != text.npos; at = text.find(mark, at + mark.size()))
        ++n;
    return n;
}

// How uncommon a chord type is, for ordering readings of equal score: 0 for the plain triads,
// sixths, sevenths and their natural extensions (Major Triad, Minor 7, add 9, 13, ...), and a
// weight for every mark in the name that makes the chord less usual:
//   1 for a missing fifth "(no 5)", the mildest colour "#11", a minor chord with a major seventh
//     ("Minor Major") and the unusual suspensions "susb2" and "sus#4";
//   2 for each other altered tension: "b9", "#9", "b13", "b6";
//   3 for an altered fifth "b5" or "#5", since it changes the triad itself; the flat fifth of a
//     half-diminished chord (minor third, flat fifth and minor seventh: "Minor 7b5",
//     "Minor 9b5", ...) is its own fifth and weighs nothing.
// So the notes of a major triad read as a Major Triad (0) before a Minor #5 Triad (3), a minor
// triad as a Minor Triad before a Major 6 (no 5) (1), and C E G Bb D# as a 7#9 (2) before a
// Minor Major 7#5 add #11 (6). The catalogue's own order is not a measure of commonness: it
// lists the chords by family, and many rare chords come before common ones.
int rarityOf(const ChordType& type, std::uint16_t mask) {
    const std::string_view name = type.name;
    int rarity = occurrences(name, "(no 5)") + occurrences(name, "#11") +
                 occurrences(name, "Minor Major") + occurrences(name, "susb2") +
                 occurrences(name, "sus#4");
    for (std::string_view tension : {"b9", "#9", "b13", "b6"})
        rarity += 2 * occurrences(name, tension);
    const bool halfDiminished = has(mask, 3) && has(mask, 6) && has(mask, 10);
    rarity += 3 * (occurrences(name, "#5") + (halfDiminished ? 0 : occurrences(name, "b5")));
    return rarity;
}

const std::vector<TypeInfo>& typeInfos() {
    static const std::vector<TypeInfo> infos = [] {
        std::vector<TypeInfo> out;
        for (const auto& type : CHORD_TYPES()) {
            TypeInfo info{&type, type.intervals.mask(), 0, false, 0, 0, 0};
            info.position = static_cast<int>(out.size());
            info.size = std::popcount(info.mask);
            for (std::string_view mark : {"9", "11", "13", "b5", "#5", "b9", "#9", "#11", "b13"})
                info.namesTensions = info.namesTensions || type.name.find(mark) != type.name.npos;
            info.tensions = static_cast<std::uint16_t>(info.mask & ~kChordCore);
            info.rarity = rarityOf(type, info.mask);
            out.push_back(info);
        }
        return out;
    }();
    return infos;
}

// For every set of pitch classes, the catalogue positions of the types that hold it, in
// catalogue order: the identification then scores only types a reading can be.
struct TypesHolding {
    std::vector<std::uint32_t> begin; // 4097 offsets into `types`
    std::vector<std::uint16_t> types;
};

const TypesHolding& typesHolding() {
    static const TypesHolding table = [] {
        const auto& infos = typeInfos();
        std::vector<std::uint32_t> count(4096, 0);
        auto eachSubset = [](std::uint16_t mask, auto&& visit) {
            for (std::uint16_t sub = mask;; sub = static_cast<std::uint16_t>((sub - 1) & mask)) {
                visit(sub);
                if (sub == 0) break;
            }
        };
        for (const auto& info : infos)
            eachSubset(info.mask, [&](std::uint16_t sub) { ++count[sub]; });
        TypesHolding out;
        out.begin.assign(4097, 0);
        for (std::size_t m = 0; m < 4096; ++m)
            out.begin[m + 1] = out.begin[m] + count[m];
        out.types.resize(out.begin[4096]);
        std::vector<std::uint32_t> next(out.begin.begin(), out.begin.end() - 1);
        for (std::size_t i = 0; i < infos.size(); ++i)
            eachSubset(infos[i].mask, [&](std::uint16_t sub) {
                out.types[next[sub]++] = static_cast<std::uint16_t>(i);
            });
        return out;
    }();
    return table;
}

int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

std::uint16_t rotateDown(std::uint16_t mask, int r) {
    r = mod12(r);
    if (r == 0) return mask;
    return static_cast<std::uint16_t>(((mask >> r) | (mask << (12 - r))) & 0xFFF);
}

// A type holding both thirds (or both sevenths) is not read when exactly one of them sounds: a
// plainly minor or major sound. With both sounding it competes like any other type.
bool onlyOneOfBoth(std::uint16_t type, std::uint16_t played, int a, int b) {
    return has(type, a) && has(type, b) && has(played, a) != has(played, b);
}

double scoreOf(const TypeInfo& info, std::uint16_t played, int playedCount) {
    double score = static_cast<double>(playedCount) / info.size * 1000;
    const bool third = (played & kThirds) != 0;
    const bool seventh = (played & kSevenths) != 0;
    if (third && seventh) score += 150;
    if (third) score += 75;
    if (seventh) score += 50;
    if (has(played, 0)) score += 25;
    if ((info.mask & kThirds) && !third) score -= 150;
    if ((info.mask & kSevenths) && !seventh) score -= 100;
    if (info.namesTensions && (info.tensions & ~played)) score -= 250;
    score -= 5 * info.size; // smaller chords win ties
    return score;
}

bool isSelected(const std::vector<int>& selected, int stringId) {
    return std::find(selected.begin(), selected.end(), stringId) != selected.end();
}

struct PlayedNotes {
    std::uint16_t pitchClasses = 0;
    int distinct = 0;
    int lowest = 0;
};

PlayedNotes playedNotes(const std::vector<StringNote>& notes, const std::vector<int>& selected) {
    PlayedNotes out;
    std::vector<int> pitches;
    for (const auto& n : notes) {
        if (n.isMuted || !n.finalNote || !isSelected(selected, n.stringId)) continue;
        const int pitch = absolutePitch(*n.finalNote);
        if (std::find(pitches.begin(), pitches.end(), pitch) == pitches.end())
            pitches.push_back(pitch);
    }
    out.distinct = static_cast<int>(pitches.size());
    if (pitches.empty()) return out;
    out.lowest = *std::min_element(pitches.begin(), pitches.end());
    for (int p : pitches)
        out.pitchClasses |= static_cast<std::uint16_t>(1u << mod12(p));
    return out;
}

std::vector<ChordReading> readingsOf(const std::vector<StringNote>& notes,
                                     const std::vector<int>& selected) {
    const PlayedNotes played = playedNotes(notes, selected);
    if (played.distinct < 3) return {};
    const int baseOctave = played.lowest >= 0 ? played.lowest / 12 : -((-played.lowest + 11) / 12);

    struct Best {
        int root;
        const TypeInfo* info;
        std::uint16_t played;
        double score;
    };
    std::vector<Best> best;
    const auto& infos = typeInfos();
    const auto& holding = typesHolding();
    for (int root = 0; root < 12; ++root) {
        const std::uint16_t p = rotateDown(played.pitchClasses, root);
        const int playedCount = std::popcount(p);
        std::optional<Best> pick;
        for (std::uint32_t i = holding.begin[p]; i < holding.begin[p + 1u]; ++i) {
            const TypeInfo& info = infos[holding.types[i]];
            if (onlyOneOfBoth(info.mask, p, 3, 4) || onlyOneOfBoth(info.mask, p, 10, 11)) continue;
            const double score = scoreOf(info, p, playedCount);
            if (!pick || score > pick->score) pick = Best{root, &info, p, score};
        }
        if (pick) best.push_back(*pick);
    }
    // Best score first. Among equal scores the readings that play their root come first, the
    // commoner chord type before the rarer (then catalogue order); readings without their root
    // keep chromatic root order from C after them.
    std::stable_sort(best.begin(), best.end(), [](const Best& a, const Best& b) {
        if (a.score != b.score) return a.score > b.score;
        const bool aRoot = has(a.played, 0);
        const bool bRoot = has(b.played, 0);
        if (aRoot != bRoot) return aRoot;
        if (!aRoot) return false;
        if (a.info->rarity != b.info->rarity) return a.info->rarity < b.info->rarity;
        return a.info->position < b.info->position;
    });
    if (best.size() > kMaxReadings) best.resize(kMaxReadings);

    std::vector<ChordReading> out;
    for (const auto& b : best) {
        ChordReading r;
        r.root = std::string(CHROMATIC_SCALE_SHARPS[static_cast<std::size_t>(b.root)]) +
                 std::to_string(baseOctave);
        r.chordName = std::string(b.info->type->name);
        r.fullChordIntervals = b.info->type->intervals;
        for (int pc = 0; pc < 12; ++pc)
            if (has(b.played, pc)) r.playedIntervals.push_back(pc);
        r.score = b.score;
        for (int interval : r.fullChordIntervals)
            if (!has(b.played, mod12(interval)))
                r.missing.push_back(getChordIntervalName(interval, r.chordName));
        out.push_back(std::move(r));
    }
    return out;
}

std::string displayName(const ChordReading& r) {
    std::string name = r.root;
    while (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    name += " " + r.chordName;
    if (!r.missing.empty()) {
        name += " (no ";
        for (std::size_t i = 0; i < r.missing.size(); ++i)
            name += (i ? ", " : "") + r.missing[i];
        name += ")";
    }
    return name;
}

std::vector<StringNote> soundingNotes(const Copedent& copedent, int fret,
                                      const std::vector<std::string>& pedals,
                                      const std::vector<std::string>& levers,
                                      const std::vector<std::string>& mecs) {
    return calculateFrettedNotesWithEffects(copedent.strings, copedent, pedals, levers, mecs, "C4",
                                            fret);
}

} // namespace

std::vector<ChordReading> rankChordReadings(const Copedent& copedent, int fret,
                                            const std::vector<int>& selectedStringIds,
                                            const std::vector<std::string>& pedals,
                                            const std::vector<std::string>& levers,
                                            const std::vector<std::string>& mecs) {
    return readingsOf(soundingNotes(copedent, fret, pedals, levers, mecs), selectedStringIds);
}

namespace {

// `shared` is the copedent the results point to; when null, a copy is made once, and only when
// there is a reading.
std::vector<Voicing> decipher(const Copedent& copedent, std::shared_ptr<const Copedent> shared,
                              int fret, const std::vector<int>& selectedStringIds,
                              const std::vector<std::string>& pedals,
                              const std::vector<std::string>& levers,
                              const std::vector<std::string>& mecs) {
    const auto notes = soundingNotes(copedent, fret, pedals, levers, mecs);
    const auto readings = readingsOf(notes, selectedStringIds);
    if (!readings.empty() && !shared) shared = std::make_shared<const Copedent>(copedent);
    std::vector<Voicing> out;
    out.reserve(readings.size());
    for (const auto& reading : readings) {
        const int rootPitch = absolutePitch(reading.root);
        Voicing v;
        v.fret = fret;
        v.pedalCombo = pedals;
        v.leverCombo = levers;
        v.mecCombo = mecs;
        v.notes = notes;
        for (auto& n : v.notes) {
            const bool selected = isSelected(selectedStringIds, n.stringId);
            n.isChordTone = n.isPlayedInVoicing = selected;
            n.semitonesFromRoot.reset();
            if (selected && n.finalNote)
                n.semitonesFromRoot = absolutePitch(*n.finalNote) - rootPitch;
        }
        v.chordName = displayName(reading);
        v.selectedCopedent = shared;
        out.push_back(std::move(v));
    }
    return out;
}

} // namespace

std::vector<Voicing> decipherChord(std::shared_ptr<const Copedent> copedent, int fret,
                                   const std::vector<int>& selectedStringIds,
                                   const std::vector<std::string>& pedals,
                                   const std::vector<std::string>& levers,
                                   const std::vector<std::string>& mecs) {
    const Copedent& c = *copedent;
    return decipher(c, std::move(copedent), fret, selectedStringIds, pedals, levers, mecs);
}

std::vector<Voicing> decipherChord(const Copedent& copedent, int fret,
                                   const std::vector<int>& selectedStringIds,
                                   const std::vector<std::string>& pedals,
                                   const std::vector<std::string>& levers,
                                   const std::vector<std::string>& mecs) {
    return decipher(copedent, nullptr, fret, selectedStringIds, pedals, levers, mecs);
}

} // namespace quendel
