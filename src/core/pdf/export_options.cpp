/*
 * Supplies the display-mode choices of the export dialogs and the timing of their play buttons.
 * Two static tables, one for diagrams and one for tablature, back every lookup; the scale chart
 * reuses the diagram table. The cycle, format-change, label and command-word helpers all search a
 * table by id and fall back to 'none', the id itself or nothing. The playback helpers wrap
 * getArpeggioPlan, getPluckPlan and getScaleBaseNotes and set when each plan ends.
 */
#include "core/pdf/export_options.h"

#include "core/harmony/scale_playback.h"

#include <algorithm>

namespace quendel {
namespace {

const std::vector<DisplayModeOption>& diagramModes() {
    // Built once on first use; the returned reference stays valid for the rest of the program.
    static const std::vector<DisplayModeOption> modes{
        {"none", "None"}, {"intervals", "Intervals"}, {"symbols", "Symbols"}};
    return modes;
}

const std::vector<DisplayModeOption>& tablatureModes() {
    static const std::vector<DisplayModeOption> modes{{"none", "None"},
                                                      {"note", "Note"},
                                                      {"note-interval", "Note+Int"},
                                                      {"note-symbol", "Note+Sym"}};
    return modes;
}

} // namespace

const std::vector<DisplayModeOption>& displayModesForFormat(std::string_view format) {
    // Any text other than "tablature", including an empty or unknown one, gets the diagram modes.
    return format == "tablature" ? tablatureModes() : diagramModes();
}

const std::vector<DisplayModeOption>& scaleDisplayModes() {
    return diagramModes();
}

std::string nextDisplayMode(std::string_view format, std::string_view current) {
    const auto& modes = displayModesForFormat(format);
    const auto it = std::find_if(modes.begin(), modes.end(),
                                 [&](const DisplayModeOption& m) { return m.id == current; });
    // Example: tablature at 'note-symbol', the last entry, wraps to 'none'; an id the table lacks
    // also gives the first entry, which is 'none' in both tables.
    if (it == modes.end() || it + 1 == modes.end()) return std::string(modes.front().id);
    return std::string((it + 1)->id);
}

std::string displayModeForFormat(std::string_view format, std::string_view current) {
    for (const auto& m : displayModesForFormat(format))
        if (m.id == current) return std::string(current);
    return "none";
}

std::string displayModeLabel(std::string_view mode) {
    for (const auto* modes : {&diagramModes(), &tablatureModes()})
        for (const auto& m : *modes)
            if (m.id == mode) return std::string(m.label);
    return std::string(mode);
}

std::optional<std::string> displayModeForWord(std::string_view format, std::string_view word) {
    for (const auto& m : displayModesForFormat(format))
        if (m.id == word) return std::string(word);
    // Example: "intervals" matches no tablature id, so it maps to 'note-interval'; for diagrams
    // "notes" matches nothing and gives no mode.
    if (format == "tablature") {
        if (word == "notes") return "note";
        if (word == "intervals") return "note-interval";
        if (word == "symbols") return "note-symbol";
    }
    return std::nullopt;
}

PlaybackPlan exportArpeggioPlan(const Voicing& voicing) {
    PlaybackPlan plan = getArpeggioPlan(voicing);
    if (!plan.steps.empty()) plan.endMs = plan.steps.back().startMs + EXPORT_ARPEGGIO_TAIL_MS;
    return plan;
}

PlaybackPlan exportBlockPlan(const Voicing& voicing) {
    return getPluckPlan(voicing);
}

ScaleExportPlay exportScalePlan(std::string_view rootNote, std::string_view scaleName) {
    ScaleExportPlay play;
    play.notes = getScaleBaseNotes(rootNote, scaleName);
    for (std::size_t i = 0; i < play.notes.size(); ++i)
        play.startMs.push_back(static_cast<int>(i) * SCALE_PLAY_STEP_MS);
    if (!play.startMs.empty()) play.endMs = play.startMs.back() + SCALE_PLAY_STEP_MS;
    return play;
}

} // namespace quendel
