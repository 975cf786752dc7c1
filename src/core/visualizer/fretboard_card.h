#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/engine/voicing_search.h"
#include "core/util/json.h"
#include "core/visualizer/string_colors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// ---- The result card of one voicing: everything it shows, as plain values ----

// The root a chord name starts with: a letter A-G and an optional '##', 'bb', '#' or 'b'.
// "C" when the name does not start with a note letter.
std::string parseChordRoot(std::string_view chordName);

// A root with a sharp or flat can be shown either way.
bool isAccidentalRoot(std::string_view root);

// Sharps unless the root is written with a flat.
bool initialUseSharps(std::string_view root);

// The root as the title shows it: an accidental root in its sharp (Db -> C#) or flat (C# -> Db)
// name; other roots as they are.
std::string getDisplayedRoot(std::string_view root, bool useSharps);

// The chord name with its first occurrence of the root replaced by the displayed root.
std::string getDisplayedChordName(std::string_view chordName, std::string_view root,
                                  bool useSharps);

// Strings that sound the very same note (octave included) in the given voicing.
struct UnisonGroup {
    std::string note;           // the sounding note, sharp spelling with octave
    std::vector<int> stringIds; // ascending
    bool operator==(const UnisonGroup&) const = default;
};

// Every note played on more than one string, in the order the notes first appear.
std::vector<UnisonGroup> findUnisonGroups(const Voicing& voicing);

// The controls the card names: those acting on a played string, pedals / levers / mechanisms,
// each sorted as text.
DisplayedControls getCardDisplayedControls(const Voicing& working);

// The number of played strings.
int countStringsUsed(const Voicing& voicing);

// The strings a voicing does not play.
std::vector<int> getMaskedStrings(const Voicing& working);

// What goes to the PDF export list: the working copy naming only the controls of its played
// strings.
Voicing getExportForm(const Voicing& working);

// The favourite id of a card: the voicing's own `favoriteId` when it carries one, otherwise the
// id of its chord type (the selected type, else the chord name without its root) and its
// control combination.
std::string getCardFavoriteId(const Voicing& voicing, std::string_view chordName);

// The note a row names, spelled for the chord (ASCII, with the octave of the sounding note, "4"
// when it has none); empty when the string sounds nothing.
std::string getSpelledRowNote(const StringNote& note, std::string_view root,
                              std::string_view chordName);

// The interval a row names, in display symbols: "symbols" the ordinal label, "none" nothing,
// anything else the interval name.
std::string getRowIntervalText(const StringNote& note, std::string_view displayedChordName,
                               std::string_view displayMode);

// The names of the controls acting on a string, joined by "+"; an id stands for a control the
// copedent does not have.
std::string getControlNames(const StringNote& note, const Copedent* copedent);

// How a row's state box is drawn.
enum class RowState {
    Played, // coloured by the display-area rule, with the note
    Muted,  // the voicing plays it but the player muted it: grey with a cross
    Unused, // the voicing never plays it: red with a cross
};

// Everything one string row of the card shows. Texts are in display symbols.
struct CardRow {
    int stringId = 0;
    std::string label;    // "S3"
    std::string openNote; // the open note without octave
    RowState state = RowState::Unused;
    bool clickable = false; // the given voicing plays this string
    int fret = 0;
    std::optional<std::string> finalNote; // what the string sounds (ASCII), for playback
    std::string spelledNote;              // with octave; empty when nothing sounds
    std::string intervalText;             // empty in "none"
    std::string markerText;               // note, then the interval in brackets
    std::string controlNames;             // empty when no control acts on the string
    bool isUnison = false;
    std::optional<std::string> splitType;
    DisplayAreaColors area;
    Shade controlTextColor = Shade::DarkGreen;
    Shade stateBackground = Shade::Red;
    bool hasMarker = false; // played with a sounding note

    bool operator==(const CardRow&) const = default;
};

// One timed note of the card's playback.
struct PlaybackStep {
    int stringId = 0;
    std::string note; // sounding note with octave
    int startMs = 0;
    bool operator==(const PlaybackStep&) const = default;
};

// When each string sounds and when the card stops counting as playing.
struct PlaybackPlan {
    std::vector<PlaybackStep> steps;
    int endMs = 0;
    double noteSeconds = 0;
    bool empty() const { return steps.empty(); }
};

inline constexpr int ARPEGGIO_STEP_MS = 333;
inline constexpr int ARPEGGIO_TAIL_MS = 300;
inline constexpr double ARPEGGIO_NOTE_SECONDS = 1.5;
inline constexpr int PLUCK_MS = 1000;
inline constexpr double PLUCK_NOTE_SECONDS = 1.0;
inline constexpr int SINGLE_NOTE_MARK_MS = 300;

// Played notes from the highest string number down, 333 ms apart; over 300 ms after the last.
PlaybackPlan getArpeggioPlan(const Voicing& working);
// Every played note at once; over after a second.
PlaybackPlan getPluckPlan(const Voicing& working);

// The pitch classes the played strings sound, ascending.
std::vector<int> getPlayedPitchClasses(const Voicing& working);

inline constexpr std::string_view NO_VOICING_SCALES_MESSAGE =
    "No common scales found for this specific voicing.";

// What the card hands to the Scale Finder.
struct ScaleHandOff {
    std::string rootNote;
    std::vector<std::string> scales;
    std::string chordName;
    bool operator==(const ScaleHandOff&) const = default;
};

// The scales holding every tone the card plays; nothing when none does.
std::optional<ScaleHandOff> findCardScales(const Voicing& working, std::string_view chordName);

// A saved customization on the given voicing: strings marked grey are muted, every other
// string plays exactly when it is a chord tone. A missing or malformed record changes nothing.
Voicing applyCustomizationStates(const Voicing& given, const Json& colorStates);

// The distance of a marker's left edge from the start of its string bar: 9% of the bar, plus
// the fret's share of 82%, less 24 px.
double getMarkerLeft(int fret, double barWidth);

// The state of one card: the voicing it was given, the working copy the player mutes strings
// of, the unison choices and the title's sharp/flat choice. Giving a new voicing resets all.
class FretboardCard {
public:
    FretboardCard() = default;
    FretboardCard(Voicing voicing, std::string chordName);

    void setVoicing(Voicing voicing, std::string chordName);

    const Voicing& given() const { return given_; }
    const Voicing& working() const { return working_; }
    const std::string& chordName() const { return chordName_; }

    // Root and title
    const std::string& root() const { return root_; }
    bool hasAccidentalRoot() const { return isAccidentalRoot(root_); }
    bool useSharps() const { return useSharps_; }
    void flipAccidentals() { useSharps_ = !useSharps_; }
    std::string displayedRoot() const { return getDisplayedRoot(root_, useSharps_); }
    std::string displayedChordName() const;
    // "{chord name} - Fret {fret} ({count} Strings Used)" in display symbols.
    std::string title() const;
    // The control combination of the played strings, by the voicing's copedent (or the
    // fallback when the voicing carries none); "Open" when no control acts.
    std::string combinationText(const Copedent* fallback = nullptr) const;

    // Unisons
    const std::vector<UnisonGroup>& unisonGroups() const { return unisonGroups_; }
    bool isUnisonString(int stringId) const;
    // The string kept in a group, 0 for "Keep All".
    int unisonChoice(std::size_t group) const;
    // Plays every string of the group (keep 0) or only the one kept. Unknown groups or strings
    // outside the group change nothing.
    bool chooseUnison(std::size_t group, int keepStringId);
    // The pitch label of a group: its note spelled for the chord, in display symbols, with ':'.
    std::string unisonLabel(std::size_t group) const;

    // Mutes
    bool canToggleString(int stringId) const;
    // Flips whether the string is played; only strings the given voicing plays.
    bool toggleString(int stringId);

    // Customizations replace the working copy; a reset returns to the given voicing.
    void setWorkingCopy(Voicing working);
    void resetWorkingCopy();

    // Derived values
    DisplayedControls displayedControls() const { return getCardDisplayedControls(working_); }
    int stringsUsed() const { return countStringsUsed(working_); }
    Voicing exportForm() const { return getExportForm(working_); }
    std::string favoriteId() const { return getCardFavoriteId(given_, chordName_); }
    const Copedent* copedent() const { return given_.selectedCopedent.get(); }

    // One row per note of the working copy, in the voicing's order.
    std::vector<CardRow> rows(std::string_view displayMode,
                              const Copedent* fallback = nullptr) const;

    PlaybackPlan arpeggioPlan() const { return getArpeggioPlan(working_); }
    PlaybackPlan pluckPlan() const { return getPluckPlan(working_); }
    std::optional<ScaleHandOff> findScales() const { return findCardScales(working_, chordName_); }

private:
    const StringNote* givenNote(int stringId) const;
    StringNote* workingNote(int stringId);

    Voicing given_;
    Voicing working_;
    std::string chordName_;
    std::string root_ = "C";
    bool useSharps_ = true;
    std::vector<UnisonGroup> unisonGroups_;
    std::vector<int> unisonChoices_;
};

} // namespace quendel
