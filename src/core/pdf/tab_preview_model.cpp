/*
 * Builds the small tablature card of a chord entry and the text key that tells chord-list entries
 * apart. Rows come from the copedent's strings sorted by id, each matched against the voicing's
 * notes and the masked list, so a row is shown only for a played, unmasked note. The caption and
 * per-string controls come from formatControlCombination, with brackets stripped per string; note
 * and interval texts come from calculateNoteDisplay under the chosen mode.
 */
#include "core/pdf/tab_preview_model.h"

#include "core/copedent/copedent_utils.h"
#include "core/pdf/chart_layout.h"
#include "core/theory/chord_names.h"
#include "core/theory/symbols.h"

#include <algorithm>

namespace quendel {
namespace {

// Removes every '(' and ')' anywhere in the text, not only an outer pair.
std::string withoutBrackets(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')'; }),
        text.end());
    return text;
}

std::string noteControls(const StringNote& note, const Copedent& copedent) {
    // A string with no active controls gets no text at all rather than the formatter's text for an
    // empty combination.
    if (note.activeControls.empty()) return {};
    const auto [pedals, levers, mechanisms] = groupControlIds(note.activeControls);
    return withoutBrackets(formatControlCombination(pedals, levers, mechanisms, &copedent));
}

} // namespace

TabPreviewModel tabPreviewModel(const Voicing& voicing, const Copedent& copedent,
                                const std::vector<int>& maskedStrings,
                                std::string_view noteDisplayMode, bool useSymbols) {
    TabPreviewModel model;
    const std::string chordName = voicing.chordName.value_or("");
    if (!chordName.empty()) model.chordName = formatChordName(chordName, useSymbols);
    model.caption = formatControlCombination(voicing.pedalCombo, voicing.leverCombo,
                                             voicing.mecCombo, &copedent);

    std::vector<StringRecord> strings = copedent.strings;
    // Sorts a copy, so the copedent keeps its order; strings with equal ids keep their copedent
    // order.
    std::stable_sort(strings.begin(), strings.end(),
                     [](const StringRecord& a, const StringRecord& b) { return a.id < b.id; });
    for (const StringRecord& string : strings) {
        TabPreviewRow row;
        row.stringId = string.id;
        row.openNote = withoutOctave(string.openNote);
        const auto note =
            std::find_if(voicing.notes.begin(), voicing.notes.end(),
                         [&](const StringNote& n) { return n.stringId == string.id; });
        const bool masked =
            std::find(maskedStrings.begin(), maskedStrings.end(), string.id) != maskedStrings.end();
        // Only the first note on a string counts; every shown row gets the voicing's single fret.
        if (note != voicing.notes.end() && note->isPlayedInVoicing && !masked) {
            row.shown = true;
            row.fret = voicing.fret;
            row.controls = noteControls(*note, copedent);
            // When calculateNoteDisplay gives nothing the row is still shown, with empty note and
            // interval texts.
            if (const auto display =
                    calculateNoteDisplay(note->finalNote, chordName, noteDisplayMode)) {
                row.noteText = display->noteText;
                row.intervalText = display->intervalText;
            }
        }
        model.rows.push_back(std::move(row));
    }
    return model;
}

std::string pdfItemKey(const Voicing& voicing) {
    // What tells two entries apart (samePdfEntry): the copedent, then the id or the place, and
    // the chord name.
    std::string key = (voicing.selectedCopedent ? voicing.selectedCopedent->id : "") + "|";
    // With an id, fret and controls do not enter the key; mechanisms never do. Example without
    // copedent or id: fret 3, pedals A and B, no levers, chord "C" gives "|3|A,B,||C".
    if (voicing.id) {
        key += *voicing.id + "|";
    } else {
        key += std::to_string(voicing.fret) + "|";
        for (const auto* ids : {&voicing.pedalCombo, &voicing.leverCombo}) {
            for (const auto& id : *ids)
                key += id + ",";
            key += "|";
        }
    }
    return key + voicing.chordName.value_or("");
}

} // namespace quendel
