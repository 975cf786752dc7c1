/*
 * Builds the built-in copedents from compact constant tables. The Def structs write strings,
 * controls, combinations and splits as literals. build turns one CopedentDef into a Copedent: it
 * numbers the strings from 1, fills every knee-lever slot, and resolves split names from the
 * controls it has just added. buildDefaults builds all of them with one shared timestamp.
 * DEFAULT_COPEDENTS keeps the result in a function-local static, so the tables are turned into
 * copedents only once, and findDefaultCopedent searches that cached list.
 */
#include "core/copedent/default_copedents.h"

#include "core/util/clock.h"

#include <initializer_list>

namespace quendel {
namespace {

struct ChangeDef {
    int stringId;
    int semitones;
};

// Both `id` and `name` are copied as given, so a table can show a number different from the id, as
// the C6 pedals do.
struct ControlDef {
    const char* id;
    const char* name;
    std::initializer_list<ChangeDef> changes;
};

// `a` and `b` are control ids. `change` is stored as the split's semitone change without being
// worked out again. `state` is copied verbatim into isIncludedInCalculation.
struct SplitDef {
    int stringId;
    const char* a;
    const char* b;
    int change;
    const char* state;
};

// Gives the ids that one mechanism may be engaged with; it becomes that mechanism's entry in
// mechanismCombinations.
struct ComboDef {
    const char* mechanism;
    std::initializer_list<const char*> controls;
};

struct CopedentDef {
    const char* id;
    const char* name;
    const char* description;
    const char* authorBio;
    const char* socialMedia;
    std::initializer_list<const char*> openNotes;
    std::initializer_list<ControlDef> pedals;
    std::initializer_list<ControlDef> levers; // active ones only
    std::initializer_list<ControlDef> mechanisms;
    std::initializer_list<ComboDef> combinations;
    std::initializer_list<SplitDef> splits;
};

// Copies the changes in table order and leaves `active` at the Control default; build sets it for
// levers.
Control makeControl(const ControlDef& d) {
    Control c;
    c.id = d.id;
    c.name = d.name;
    for (const auto& ch : d.changes)
        c.changes.emplace_back(ch.stringId, ch.semitones);
    return c;
}

// rfind with position 0 is a starts-with test. The kind texts match the ones detectSplits and
// canPair compare against.
std::string controlType(const std::string& id) {
    if (id.rfind('P', 0) == 0) return "pedal";
    if (id.rfind('M', 0) == 0) return "mechanism";
    return "lever";
}

// Strings are numbered 1 to n in list order, which matches the numbering rule that
// firstBrokenCopedentRule checks.
Copedent build(const CopedentDef& d, const std::string& now) {
    Copedent c;
    c.id = d.id;
    c.name = d.name;
    c.metadata.description = d.description;
    c.metadata.author = "Quendel";
    c.metadata.authorBio = d.authorBio;
    c.metadata.socialMedia = d.socialMedia;
    c.metadata.dateCreated = now;
    c.metadata.lastModified = now;
    int stringId = 1;
    for (const char* note : d.openNotes)
        c.strings.push_back({stringId++, note, Json()});
    for (const auto& p : d.pedals)
        c.pedals.push_back(makeControl(p));
    // One lever is created for every slot in kneeLeverIds, so the count always matches the rule. A
    // slot with no table entry keeps its id as its name and stays at the default `active`. A table
    // lever whose id is not a slot is never used.
    for (const auto& slot : kneeLeverIds()) {
        Control lever;
        lever.id = slot;
        lever.name = slot;
        // If a slot appears twice in the table, the later entry wins.
        for (const auto& l : d.levers) {
            if (slot == l.id) {
                lever = makeControl(l);
                lever.active = true;
            }
        }
        c.kneeLevers.push_back(std::move(lever));
    }
    for (const auto& m : d.mechanisms)
        c.mechanisms.push_back(makeControl(m));
    for (const auto& combo : d.combinations)
        c.mechanismCombinations.emplace_back(
            combo.mechanism,
            std::vector<std::string>(combo.controls.begin(), combo.controls.end()));
    // Split rows are resolved after all controls exist, so names can be looked up. Each row's
    // string id must be within the table's string count, because the result of findString is used
    // directly.
    for (const auto& s : d.splits) {
        Split split;
        split.stringId = s.stringId;
        split.openNote = c.findString(s.stringId)->openNote;
        for (const char* id : {s.a, s.b}) {
            // A split control that the copedent lacks is shown by its id.
            const Control* control = c.findControl(id);
            split.conflictingControls.push_back(
                {id, control ? control->name : std::string(id), controlType(id), Json()});
        }
        split.manualSemitoneChange = s.change;
        split.isIncludedInCalculation = s.state;
        c.detectedSplits.push_back(std::move(split));
    }
    return c;
}

constexpr const char* kE9Bio =
    "A ten-string E9 setup with the common three pedals, five knee levers and a half stop on "
    "the right knee. Built into Quendel as a starting point.";
constexpr const char* kC6Bio =
    "A ten-string C6 setup with five pedals (numbered P4 to P8 on the instrument) and four knee "
    "levers. Built into Quendel as a starting point.";
constexpr const char* kUniBio =
    "A twelve-string universal tuning that joins the E9 and B6 sides on one neck. Built into "
    "Quendel as a starting point.";
constexpr const char* kLink = "https://quendel.app/copedents";

// Both universal setups share these twelve notes, numbered 1 to 12.
const std::initializer_list<const char*> kUniversalStrings{"F#4", "D#4", "G#4", "E4",  "B3", "G#3",
                                                           "F#3", "E3",  "B2",  "G#2", "E2", "B1"};

// Every copedent gets the same timestamp. The order of the push_back calls is the order callers
// see.
std::vector<Copedent> buildDefaults() {
    const std::string now = isoNow();
    std::vector<Copedent> out;
    // The stored split changes are the sums of the two controls' changes. On string 5, P1 is +2
    // and VL is -1, giving 1. On string 2, RKR is -2 and RKR2 is -1, giving -3.
    out.push_back(build({"default-varo_e9_3p_5kl_1hs",
                         "Varo E9 3P-5KL-1HS",
                         "E9 tuning, 3 pedals, 5 knee levers and a half stop on RKR.",
                         kE9Bio,
                         kLink,
                         {"F#4", "D#4", "G#4", "E4", "B3", "G#3", "F#3", "E3", "D3", "B2"},
                         {{"P1", "P1", {{5, 2}, {10, 2}}},
                          {"P2", "P2", {{3, 1}, {6, 1}}},
                          {"P3", "P3", {{4, 2}, {5, 2}}}},
                         {{"LKL", "LKL", {{4, 1}, {8, 1}}},
                          {"VL", "VL", {{5, -1}, {10, -1}}},
                          {"LKR", "LKR", {{4, -1}, {8, -1}}},
                          {"RKL", "RKL", {{2, 1}, {6, -2}}},
                          {"RKR", "RKR", {{2, -2}, {9, -1}}},
                          {"RKR2", "RKRHS", {{2, -1}}}},
                         {},
                         {},
                         {{2, "RKR", "RKR2", -3, "exclude"},
                          {4, "P3", "LKL", 2, "include"},
                          {4, "P3", "LKR", 1, "include"},
                          {5, "P1", "VL", 1, "include"},
                          {5, "P3", "VL", 1, "include"},
                          {6, "P2", "RKL", -1, "exclude"},
                          {10, "P1", "VL", 1, "include"}}},
                        now));
    // The pedal ids stay P1 to P5 so that adjacency and the id rules work, while the names carry
    // the numbers P4 to P8. On string 3, the control with id P4 is +2 and RKL is -1, giving the
    // stored 1.
    out.push_back(build({"default-varo_c6_5p_4kl",
                         "Varo C6 5P-4KL",
                         "C6 tuning, 5 pedals and 4 knee levers.",
                         kC6Bio,
                         kLink,
                         {"D4", "E4", "C4", "A3", "G3", "E3", "C3", "A2", "F2", "C2"},
                         {{"P1", "P4", {{4, 2}, {8, 2}}},
                          {"P2", "P5", {{5, -1}, {9, 1}, {10, 2}}},
                          {"P3", "P6", {{2, 1}, {6, -1}}},
                          {"P4", "P7", {{3, 2}, {4, 2}}},
                          {"P5", "P8", {{1, 1}, {7, 1}, {9, -1}, {10, -3}}}},
                         {{"LKL", "LKL", {{4, -1}}},
                          {"LKR", "LKR", {{4, 1}}},
                          {"RKL", "RKL", {{3, -1}}},
                          {"RKR", "RKR", {{3, 1}}}},
                         {},
                         {},
                         {{3, "P4", "RKL", 1, "exclude"},
                          {3, "P4", "RKR", 3, "exclude"},
                          {4, "P1", "LKL", 1, "exclude"},
                          {4, "P1", "LKR", 3, "exclude"},
                          {4, "P4", "LKL", 1, "exclude"},
                          {4, "P4", "LKR", 3, "exclude"}}},
                        now));

    // Used by both universal copedents.
    const std::initializer_list<ControlDef> uniPedals{{"P1", "P1", {{5, 2}, {9, 2}}},
                                                      {"P2", "P2", {{3, 1}, {6, 1}, {10, 1}}},
                                                      {"P3", "P3", {{4, 2}, {5, 2}}},
                                                      {"P4", "P4", {{9, 1}, {11, -1}, {12, -3}}},
                                                      {"P5", "P5", {{7, -1}, {11, 1}, {12, 2}}},
                                                      {"P6", "P6", {{4, 1}, {8, -2}}},
                                                      {"P7", "P7", {{5, 2}, {6, 2}}}};
    const std::initializer_list<ControlDef> uniLevers{{"LKL", "LKL", {{4, 1}, {8, 1}}},
                                                      {"VL", "VL", {{5, -1}}},
                                                      {"LKR", "LKR", {{4, -1}, {8, -1}}},
                                                      {"RKL", "RKL", {{1, 1}, {7, 1}}},
                                                      {"RKR", "RKR", {{2, -1}, {9, 3}}}};
    // Each mechanism lists everything it may join. M1 names P2 as its only pedal, so M1 together
    // with P1 is rejected by isFullCombinationValid.
    const std::initializer_list<ComboDef> uniCombos{
        {"M1", {"P2", "VL", "RKL", "RKR", "LKR", "LKL"}},
        {"M2", {"P2", "P4", "VL", "LKR", "LKL", "RKL", "RKR"}},
        {"M3", {"P6", "VL", "LKR", "LKL", "RKL", "RKR"}}};

    // This setup carries the combinations even though its mechanism list is empty. On string 4, P6
    // is +1 and LKR is -1, giving 0. On string 11, the adjacent pedals P4 (-1) and P5 (+1) also
    // give 0.
    out.push_back(build({"default-gfi_12u_7p_5kl",
                         "GFI 12U 7P-5KL",
                         "12-string universal tuning, 7 pedals and 5 knee levers.",
                         kUniBio,
                         kLink,
                         kUniversalStrings,
                         uniPedals,
                         uniLevers,
                         {},
                         uniCombos,
                         {{4, "P3", "LKL", 2, "include"},
                          {4, "P3", "LKR", 1, "include"},
                          {4, "P6", "LKL", 1, "include"},
                          {4, "P6", "LKR", 0, "include"},
                          {5, "P1", "VL", 1, "include"},
                          {5, "P3", "VL", 1, "include"},
                          {5, "P7", "VL", 1, "include"},
                          {7, "P5", "RKL", 0, "include"},
                          {8, "P6", "LKL", -1, "include"},
                          {8, "P6", "LKR", -2, "include"},
                          {9, "P1", "RKR", 3, "include"},
                          {9, "P4", "RKR", 3, "include"},
                          {11, "P4", "P5", 0, "include"},
                          {12, "P4", "P5", -1, "include"}}},
                        now));
    // The lever–mechanism splits list the lever first, the same order detectSplits produces. On
    // string 5, VL is -1 and M1 is +1, giving 0.
    out.push_back(build({"default-gfi_12u_7p_5kl_3hs",
                         "GFI 12U 7P-5KL-3HS",
                         "12-string universal tuning, 7 pedals, 5 knee levers and three half "
                         "stops (P1, P3 and P7).",
                         kUniBio,
                         kLink,
                         kUniversalStrings,
                         uniPedals,
                         uniLevers,
                         {{"M1", "P1HS", {{5, 1}, {9, 1}}},
                          {"M2", "P3HS", {{4, 1}, {5, 1}}},
                          {"M3", "P7HS", {{5, 1}, {6, 1}}}},
                         uniCombos,
                         {{4, "P3", "LKL", 2, "include"},  {4, "P3", "LKR", 1, "include"},
                          {4, "P6", "LKL", 1, "include"},  {4, "P6", "LKR", 0, "include"},
                          {4, "LKL", "M2", 1, "include"},  {4, "LKR", "M2", 0, "include"},
                          {5, "P1", "VL", 1, "include"},   {5, "P3", "VL", 1, "include"},
                          {5, "P7", "VL", 1, "include"},   {5, "VL", "M1", 0, "include"},
                          {5, "VL", "M2", 0, "include"},   {5, "VL", "M3", 0, "include"},
                          {7, "P5", "RKL", 0, "include"},  {8, "P6", "LKL", -1, "include"},
                          {8, "P6", "LKR", -2, "include"}, {9, "P1", "RKR", 3, "include"},
                          {9, "P4", "RKR", 3, "include"},  {9, "RKR", "M1", 3, "include"},
                          {11, "P4", "P5", 0, "include"},  {12, "P4", "P5", -1, "include"}}},
                        now));
    return out;
}

} // namespace

// A function-local static is initialised once, even with several threads calling. The returned
// reference stays valid for the rest of the program.
const std::vector<Copedent>& DEFAULT_COPEDENTS() {
    static const std::vector<Copedent> defaults = buildDefaults();
    return defaults;
}

// Returns a pointer into the cached list, or null when no built-in copedent has that id.
const Copedent* findDefaultCopedent(const std::string& id) {
    for (const auto& c : DEFAULT_COPEDENTS())
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace quendel
