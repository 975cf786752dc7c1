/*
 * Holds the selection dialog's rules, none of which touch its widgets. It maps modes to ids and
 * builds the category lists from the chord and scale catalogues, leaving out slash and poly
 * categories for the Voice Leader. It decides the root and the sharp/flat display the dialog opens
 * with, switches roots between spellings, and produces the dialog's texts. The functions keep no
 * state. openSelection reads the Voice Leader measures only to look at the chord in the chosen
 * slot.
 */
#include "core/harmony/selection_menu_model.h"

#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/theory/numbering.h"
#include "core/theory/symbols.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace quendel {
namespace {

// Only these five pairs are switched; other roots, such as 'E#' or 'Cb', pass through unchanged.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSharpFlatPairs{{
    {"C#", "Db"},
    {"D#", "Eb"},
    {"F#", "Gb"},
    {"G#", "Ab"},
    {"A#", "Bb"},
}};

std::string lowerCase(std::string_view text) {
    std::string out(text);
    // Lowers byte by byte; the cast to unsigned char keeps high bytes from reaching tolower as
    // negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Works for any container whose items compare with a string_view.
bool contains(const auto& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// ChordFinder falls through to the return after the switch, so any value that is not one of the
// named cases also gives "chordFinder".
std::string_view selectionModeId(SelectionMode mode) {
    switch (mode) {
    case SelectionMode::ScaleFinder:
        return "scaleFinder";
    case SelectionMode::VoiceLeader:
        return "voiceLeader";
    case SelectionMode::ChordFinder:
        break;
    }
    return "chordFinder";
}

bool isScaleSelection(SelectionMode mode) {
    return mode == SelectionMode::ScaleFinder;
}

std::vector<SelectionCategory> chordSelectionCategories() {
    std::vector<SelectionCategory> out;
    for (const ChordCategory& category : CHORD_CATEGORIES()) {
        SelectionCategory c{std::string(category.name), {}};
        for (const ChordType& chord : category.chords)
            c.items.emplace_back(chord.name);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<SelectionCategory> scaleSelectionCategories() {
    std::vector<SelectionCategory> out;
    for (const ScaleCategory& category : SCALE_CATEGORIES()) {
        SelectionCategory c{std::string(category.name), {}};
        for (const Scale& scale : category.scales)
            c.items.emplace_back(scale.name);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<SelectionCategory> defaultSelectionCategories(SelectionMode mode) {
    return isScaleSelection(mode) ? scaleSelectionCategories() : chordSelectionCategories();
}

std::vector<SelectionCategory> shownCategories(SelectionMode mode,
                                               const std::vector<SelectionCategory>& categories) {
    // The match is a substring test on the lower-cased name, so "Slash Chords" and "Polychords"
    // are both removed.
    if (mode != SelectionMode::VoiceLeader) return categories;
    std::vector<SelectionCategory> out;
    for (const SelectionCategory& category : categories) {
        const std::string name = lowerCase(category.name);
        if (name.find("slash") == std::string::npos && name.find("poly") == std::string::npos)
            out.push_back(category);
    }
    return out;
}

bool keyUsesFlats(std::string_view key) {
    static constexpr std::array<std::string_view, 7> kFlatKeys{"F",  "Bb", "Eb", "Ab",
                                                               "Db", "Gb", "Cb"};
    // An exact string match on the relative major, so an enharmonic spelling such as 'A#' does not
    // count as 'Bb'.
    return contains(kFlatKeys, getRelativeMajor(key));
}

SelectionOpening openSelection(SelectionMode mode, const SelectionOpeningInput& input,
                               bool currentUseSharps) {
    SelectionOpening opening{input.selectedRoot, currentUseSharps};
    if (mode != SelectionMode::VoiceLeader) {
        // Show the list the root is written in; a root in neither list changes nothing.
        if (!contains(currentUseSharps ? CHROMATIC_SCALE_SHARPS : CHROMATIC_SCALE_FLATS,
                      opening.root) &&
            contains(currentUseSharps ? CHROMATIC_SCALE_FLATS : CHROMATIC_SCALE_SHARPS,
                     opening.root))
            opening.useSharps = !currentUseSharps;
        return opening;
    }

    opening.useSharps = input.useSharpsOverride.has_value() ? *input.useSharpsOverride
                                                            : !keyUsesFlats(input.tonalCenter);
    if (input.selectedSlot) {
        const auto m = static_cast<std::size_t>(input.selectedSlot->measureIndex);
        const auto s = static_cast<std::size_t>(input.selectedSlot->slotIndex);
        // The signed checks reject negative indices before the casted values are used; an
        // out-of-range slot keeps the choice taken from the override or the key.
        if (input.selectedSlot->measureIndex >= 0 && input.selectedSlot->slotIndex >= 0 &&
            m < input.measures.size() && s < input.measures[m].slots.size()) {
            const auto& chord = input.measures[m].slots[s].chord;
            if (chord && !chord->root.empty()) {
                opening.root = chord->root;
                // Any lower-case 'b' in the slot's root means flats: 'Bb' shows flats, 'B' shows
                // sharps.
                opening.useSharps = chord->root.find('b') == std::string::npos;
            }
        }
    }
    return opening;
}

std::string convertRootForAccidentals(std::string_view root, bool toSharps) {
    for (const auto& [sharp, flat] : kSharpFlatPairs) {
        if (toSharps && root == flat) return std::string(sharp);
        if (!toSharps && root == sharp) return std::string(flat);
    }
    return std::string(root);
}

std::optional<int> parseResultsPerFret(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // After trimming, exactly one digit from 1 to 5 passes: " 4 " gives 4, while "0", "10" and
    // "3.0" give nothing.
    if (text.size() != 1 || text[0] < '1' || text[0] > '5') return std::nullopt;
    return text[0] - '0';
}

std::string availableCountLine(std::size_t count, bool scales) {
    std::string line = std::to_string(count) + (scales ? " scale" : " chord type");
    // A count of 1 gives "1 scale available", and 0 gives "0 scales available".
    if (count != 1) line += "s";
    return line + " available";
}

std::string acceptButtonText(std::string_view root, const std::optional<std::string>& stagedName,
                             bool scales) {
    if (!stagedName) return scales ? "Select a scale to continue" : "Select a chord to continue";
    // Both root and name are converted to display symbols; the staged name is shown as given.
    return "Accept " + noteNameToUnicode(root) + " " + asciiToUnicode(*stagedName);
}

} // namespace quendel
