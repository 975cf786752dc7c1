/*
 * Answers which controls can be engaged together and builds the text that shows them. detectSplits
 * looks at each string and pairs every two controls that move it, keeping only the pairs canPair
 * allows. canPair uses pedal adjacency, isLeverCombinationValid, and each mechanism's entry in the
 * combinations list. isFullCombinationValid applies the same kinds of rules to a selection made by
 * hand and returns a message instead of pairs. formatControlCombination and groupControlIds sort
 * ids by their leading letter: P for pedals, M for mechanisms, and otherwise levers.
 */
#include "core/copedent/copedent_utils.h"

#include <algorithm>
#include <cstdlib>

namespace quendel {
namespace {

// Puts the separator only between items; an empty list gives an empty string.
std::string join(const IdList& ids, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += separator;
        out += ids[i];
    }
    return out;
}

// Sorts by id first and only then swaps each id for its control's name, so the shown order follows
// the ids, not the names. An id with no matching control stays as it is. With the built-in C6
// table, ids {"P2","P1"} become {"P4","P5"}.
IdList sortedNames(IdList ids, const std::vector<Control>* controls) {
    std::sort(ids.begin(), ids.end());
    if (controls) {
        for (auto& id : ids) {
            auto it = std::find_if(controls->begin(), controls->end(),
                                   [&](const Control& c) { return c.id == id; });
            if (it != controls->end()) id = it->name;
        }
    }
    return ids;
}

// For example, {"A","B"} becomes "(A+B)".
std::string group(const IdList& names) {
    return "(" + join(names, "+") + ")";
}

// A null list holds nothing, so a mechanism without a combinations entry allows no partner.
bool contains(const std::vector<std::string>* list, const std::string& id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

// One control that moves the current string, with its kind text and its change in semitones for
// that string.
struct Candidate {
    const Control* control;
    std::string type;
    int change;
};

// The checks run in order. A control never pairs with itself. If either control is a mechanism,
// that mechanism's list decides; when both are mechanisms, only a's list is read. Two pedals pair
// only when their numbers differ by 1, so P2 and P3 pair but P1 and P3 do not. Two levers go
// through isLeverCombinationValid. A pedal with a lever always pairs.
bool canPair(const Candidate& a, const Candidate& b, const MechanismCombinations& combos) {
    if (a.control->id == b.control->id) return false;
    // Searches the combinations linearly and returns the first entry whose key matches, or null.
    auto entry = [&](const std::string& id) -> const std::vector<std::string>* {
        for (const auto& [key, ids] : combos)
            if (key == id) return &ids;
        return nullptr;
    };
    if (a.type == "mechanism") return contains(entry(a.control->id), b.control->id);
    if (b.type == "mechanism") return contains(entry(b.control->id), a.control->id);
    if (a.type == "pedal" && b.type == "pedal")
        return std::abs(controlNumber(a.control->id) - controlNumber(b.control->id)) == 1;
    if (a.type == "lever" && b.type == "lever")
        return isLeverCombinationValid({a.control->id, b.control->id});
    return true;
}

} // namespace

// Without a copedent, every id goes into one sorted group of raw ids. With a copedent, ids
// starting with R go to the right group and those starting with L or V to the left group. A lever
// id with any other first letter is not shown.
std::string formatControlCombination(const IdList& pedals, const IdList& levers,
                                     const IdList& mechanisms, const Copedent* copedent) {
    if (!copedent) {
        IdList all = pedals;
        all.insert(all.end(), levers.begin(), levers.end());
        all.insert(all.end(), mechanisms.begin(), mechanisms.end());
        if (all.empty()) return "Open";
        std::sort(all.begin(), all.end());
        return group(all);
    }
    IdList left, right;
    for (const auto& id : levers) {
        if (!id.empty() && id[0] == 'R')
            right.push_back(id);
        else if (!id.empty() && (id[0] == 'L' || id[0] == 'V'))
            left.push_back(id);
    }
    std::vector<std::string> parts;
    if (!pedals.empty()) parts.push_back(group(sortedNames(pedals, &copedent->pedals)));
    if (!left.empty()) parts.push_back(group(sortedNames(left, &copedent->kneeLevers)));
    if (!right.empty()) parts.push_back(group(sortedNames(right, &copedent->kneeLevers)));
    if (!mechanisms.empty()) parts.push_back(group(sortedNames(mechanisms, &copedent->mechanisms)));
    if (parts.empty()) return "Open";
    return join(parts, " + ");
}

// The third character of a lever id gives its direction. LKL with LKR sets both left flags and
// fails, while LKL with RKR passes. Ids shorter than three characters, vertical levers, and ids
// with any other third letter are skipped.
bool isLeverCombinationValid(const IdList& levers) {
    bool left[2] = {false, false};
    bool right[2] = {false, false};
    for (const auto& id : levers) {
        if (id.size() < 3 || id[0] == 'V') continue;
        const int direction = id[2] == 'L' ? 0 : (id[2] == 'R' ? 1 : -1);
        if (direction < 0) continue;
        if (id[0] == 'L') left[direction] = true;
        if (id[0] == 'R') right[direction] = true;
    }
    return !(left[0] && left[1]) && !(right[0] && right[1]);
}

// Inactive knee levers are left out; all pedals and mechanisms take part. The candidates are
// listed as pedals, then levers, then mechanisms, so in a pedal–mechanism pair the mechanism is
// always b and its list is the one read.
std::vector<Split> detectSplits(const std::vector<StringRecord>& strings,
                                const std::vector<Control>& pedals,
                                const std::vector<Control>& kneeLevers,
                                const std::vector<Control>& mechanisms,
                                const MechanismCombinations& mechanismCombinations) {
    std::vector<std::pair<const Control*, std::string>> all;
    for (const auto& p : pedals)
        all.emplace_back(&p, "pedal");
    for (const auto& l : kneeLevers)
        if (l.active) all.emplace_back(&l, "lever");
    for (const auto& m : mechanisms)
        all.emplace_back(&m, "mechanism");

    std::vector<Split> splits;
    for (const auto& s : strings) {
        std::vector<Candidate> moving;
        for (const auto& [control, type] : all) {
            // A change of 0 means the control leaves the string alone, so it cannot take part in a
            // split there.
            const int change = control->changeFor(s.id);
            if (change != 0) moving.push_back({control, type, change});
        }
        for (std::size_t i = 0; i < moving.size(); ++i) {
            for (std::size_t j = i + 1; j < moving.size(); ++j) {
                const Candidate& a = moving[i];
                const Candidate& b = moving[j];
                if (!canPair(a, b, mechanismCombinations)) continue;
                Split split;
                split.stringId = s.id;
                split.openNote = s.openNote;
                split.conflictingControls = {{a.control->id, a.control->name, a.type, Json()},
                                             {b.control->id, b.control->name, b.type, Json()}};
                // The split starts with the sum of both changes. On string 5, a +2 pedal and a -1
                // lever give 1.
                split.manualSemitoneChange = a.change + b.change;
                split.isIncludedInCalculation = "DEFINE";
                splits.push_back(std::move(split));
            }
        }
    }
    return splits;
}

CombinationCheck isFullCombinationValid(const IdList& pedals, const IdList& levers,
                                        const IdList& mechanisms, const Copedent& copedent) {
    // Pedals are compared by controlNumber, so P2 and P3 pass while P1 and P3 fail.
    if (pedals.size() > 2) return {false, "You can select a maximum of two adjacent pedals."};
    if (pedals.size() == 2 && std::abs(controlNumber(pedals[0]) - controlNumber(pedals[1])) != 1)
        return {false, "You can only select two pedals that are adjacent to each other."};
    if (!isLeverCombinationValid(levers))
        return {false, "This knee lever combination is physically impossible."};

    // Messages use the control's name and fall back to the id when the copedent has no such
    // control.
    auto nameOf = [&](const std::string& id) {
        const Control* c = copedent.findControl(id);
        return c ? c->name : id;
    };
    // Every engaged mechanism must list every other engaged mechanism and every engaged pedal and
    // lever. A mechanism whose list is null therefore fails as soon as anything else is engaged.
    for (const auto& mec : mechanisms) {
        const std::vector<std::string>* allowed = copedent.combinationsFor(mec);
        for (const auto& other : mechanisms) {
            if (other != mec && !contains(allowed, other))
                return {false, "Mechanism " + nameOf(mec) + " cannot be combined with " +
                                   nameOf(other) + "."};
        }
        for (const IdList* controls : {&pedals, &levers}) {
            for (const auto& id : *controls) {
                if (!contains(allowed, id))
                    return {false, "Mechanism " + nameOf(mec) + " cannot be combined with " +
                                       nameOf(id) + "."};
            }
        }
    }
    // A default CombinationCheck is valid with an empty message.
    return {};
}

// Anything that does not start with P or M, including an empty id, counts as a lever.
ControlGroups groupControlIds(const IdList& ids) {
    ControlGroups groups;
    for (const auto& id : ids) {
        if (!id.empty() && id[0] == 'P')
            groups.pedals.push_back(id);
        else if (!id.empty() && id[0] == 'M')
            groups.mechanisms.push_back(id);
        else
            groups.levers.push_back(id);
    }
    return groups;
}

} // namespace quendel
