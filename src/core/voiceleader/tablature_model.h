#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/progression/measure.h"
#include "core/visualizer/fretboard_card.h"
#include "core/visualizer/string_colors.h"
#include "core/voiceleader/arrangement_manager.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The Voice Leader's progression tablature as plain values: one column per chord of the
// arrangement, in progression order, with one cell per string of the copedent. The view paints
// these values and turns clicks into requests; every decision about what a column says and which
// of its buttons work is taken here.

// Answers whether a voicing is one of the player's favourite shapes.
using FavoriteLookup = std::function<bool(const Voicing&)>;
// Answers how many customizations the player saved for a favourite shape.
using SavedCustomizationCount = std::function<int(const Voicing&)>;

// What a string's button on one chord stands for.
enum class StringButtonState {
    Played,    // the string sounds on this chord
    Available, // a chord tone the player muted: a click lets it sound again
    None,      // not a chord tone: nothing to switch
};

// The buttons in a column's header.
enum class TablatureAction {
    Previous,
    Pool, // the position in the alternatives; opens the chord's pool
    Next,
    Arpeggio,
    Block,
    PlayFrom,
    Lock,
    Favorite,
    CustomizationCycle,
    Manage,
    Filter,
    PlaceholderRefresh,
    PlaceholderRemove,
};

struct TablatureHeaderButton {
    TablatureAction action = TablatureAction::Previous;
    std::string label;   // display text
    std::string tooltip; // plain text
    bool enabled = true; // before the play buttons' wait for a sounding chord
    bool checked = false;
};

// One interval check box of a placeholder.
struct PlaceholderIntervalBox {
    int pitchClass = 0;
    std::string label; // the interval's name, in display symbols
    bool checked = false;
    std::string tooltip;
};

struct TablatureCell {
    int stringId = 0;
    StringButtonState state = StringButtonState::None;
    bool masked = false;    // hidden by its S<id> pill
    bool clickable = false; // a click on the button mutes or restores a chord tone
    Shade buttonShade = Shade::Red;
    Shade cellShade = Shade::White; // behind the tab text
    Shade textShade = Shade::NearBlack;
    bool unison = false;
    std::optional<std::string> splitType;
    std::optional<std::string> finalNote; // what the string sounds when it is played
    std::string tabText;                  // ASCII ('3 A+B - F#-#11'); empty when nothing shows
    std::string tabDisplay;               // the same in display symbols
    std::string tooltip;                  // of the cell, plain text
    std::string buttonTooltip;            // of the string button, plain text

    bool showsNote() const { return !tabText.empty(); }
};

struct TablatureColumn {
    Position position;
    int progressionIndex = 0;
    std::string badge; // 'M3-B2'
    bool placeholder = false;
    ChordInSlot chord;
    std::string chordName;   // '<root> <type>' with '(no …)' for filtered tones; ASCII
    std::string displayName; // the short name in display symbols
    std::string nameTooltip; // plain text
    std::string pool = "A";
    int fret = 0;
    std::optional<Voicing> voicing; // as shown and played; none for a placeholder
    bool locked = false;
    bool filtered = false;
    std::vector<int> typeIntervals; // the type's distinct pitch classes, ascending
    std::vector<int> activeFilter;  // the pitch classes the chord is searched with, ascending
    std::vector<PlaceholderIntervalBox> intervalBoxes; // placeholders only
    std::string placeholderMessage;                    // placeholders only
    std::string controlLine;                           // 'A+B+(LKL)' style, or "Open"
    std::string analysis;                              // Roman or Nashville; empty for 'names'
    CyclingInfo navigation;
    bool favorite = false;
    int customizationId = 0;
    std::vector<UnisonGroup> unisonGroups; // of the played, shown strings
    std::vector<TablatureHeaderButton> buttons;
    std::vector<TablatureCell> cells; // ascending string id, one per string of the copedent

    const TablatureHeaderButton* button(TablatureAction action) const;
    const TablatureCell* cell(int stringId) const;
};

// Every chord of the arrangement in progression order. Chords in the grid without an arrangement
// entry have no column.
std::vector<TablatureColumn>
buildTablature(const VoiceLeaderState& state, VoiceLeader& voiceLeader, const Copedent& copedent,
               const FavoriteLookup& isFavorite = {},
               const SavedCustomizationCount& savedCustomizations = {});

// One cell per string of the copedent, by ascending string id, for the voicing as shown (its
// `chordName` '<root> <type>' names the notes); without a voicing every cell is empty.
std::vector<TablatureCell> tablatureCells(const Voicing* shown, const Copedent& copedent,
                                          const std::vector<int>& maskedStrings,
                                          std::string_view noteDisplayMode);

// Strings sounding the very same note, among the played strings that are not hidden.
std::vector<UnisonGroup> visibleUnisonGroups(const Voicing& shown,
                                             const std::vector<int>& maskedStrings);

// 'M<measure + 1>-B<slot + 1>'.
std::string tablatureBadge(Position position);

// The controls acting on the played strings that are not hidden: pedals, levers, mechanisms,
// each sorted, by their copedent names ('(A+B)+(LKL)'); "Open" when none acts.
std::string tablatureControlLine(const Voicing& shown, const std::vector<int>& maskedStrings,
                                 const Copedent& copedent);

// What a played string shows: its fret, the controls acting on it, then as the note display
// mode asks the note (' - F#') and its interval ('-#11'). ASCII apart from the ordinal labels of
// 'note-symbol'. `chordName` is '<root> <type>'.
std::string tabCellText(const StringNote& note, int fret, std::string_view chordName,
                        const Copedent& copedent, std::string_view noteDisplayMode);

// The state of a string's button; a string the voicing does not list is None.
StringButtonState stringButtonState(const StringNote* note);

// Whether a header button can be pressed now; the play buttons wait while a chord sounds.
bool headerButtonEnabled(const TablatureColumn& column, TablatureAction action, bool sounding);

// The filter a placeholder asks for when one of its boxes is clicked.
std::vector<int> placeholderFilterAfterToggle(const TablatureColumn& column, int pitchClass);

// One row of strings at the left of the tablature.
struct TablatureRow {
    int stringId = 0;
    std::string label;    // 'S3'
    std::string openNote; // without octave, display symbols
    bool masked = false;
    bool toggleAllEnabled = false; // the "TG" button
    std::string toggleAllTooltip;
};

// The string rows, always by ascending string id.
std::vector<TablatureRow> tablatureRows(const Copedent& copedent,
                                        const std::vector<int>& maskedStrings);

// The S<id> pills that hide strings.
struct StringPill {
    int stringId = 0;
    std::string label; // 'S3'
    bool masked = false;
    std::string tooltip;
};

// Ascending string ids, or descending when the string order is reversed.
std::vector<StringPill> stringPills(const Copedent& copedent, const std::vector<int>& maskedStrings,
                                    bool stringOrderReversed);

// The note display button: 'none' → 'note' → 'note-interval' → 'note-symbol' → 'none'; any
// other mode starts again at 'none'.
std::string nextNoteDisplayMode(std::string_view mode);
std::string noteDisplayButtonText(std::string_view mode);
// "Current: {description}. Click to cycle through options."
std::string noteDisplayButtonTooltip(std::string_view mode);

// The colour legend above the tablature.
struct LegendEntry {
    Shade shade = Shade::Green;
    std::string text;
};
std::vector<LegendEntry> tablatureLegend();

inline constexpr std::string_view TABLATURE_EMPTY_TEXT =
    "No results to display. Calculate a progression to see the tablature here.";

} // namespace quendel
