#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The radial chord menu of the measure grid: a wheel of the key's 12 major, 12 minor and 12
// diminished chords by the circle of fifths (tonic at twelve o'clock) around a centre that leads
// to the full chord menu or erases the slot, beside a panel that copies and pastes measures.
//
// The wheel is laid out in its own units: a square of 936 with the centre at (468, 468), y down.
// Angles are degrees clockwise from twelve o'clock.

inline constexpr double kWheelSize = 936;
inline constexpr double kWheelCentre = 468;
inline constexpr double kCentreRadius = 94;
inline constexpr double kSegmentSpan = 30;
inline constexpr int kSegmentsPerRing = 12;

enum class WheelRing { Outer, Middle, Inner };
inline constexpr std::array<WheelRing, 3> kWheelRings{WheelRing::Outer, WheelRing::Middle,
                                                      WheelRing::Inner};

// What a segment stands for in the key; the look of each role is the app's business.
enum class SegmentRole {
    Default,
    Tonic,         // I
    Subdominant,   // IV
    Dominant,      // V
    RelativeMinor, // vi
    Supertonic,    // ii
    Mediant,       // iii
    LeadingTone,   // vii°
};

struct WheelPoint {
    double x = 0;
    double y = 0;
    bool operator==(const WheelPoint&) const = default;
};

struct RingBounds {
    double innerRadius = 0;
    double outerRadius = 0;
};

// Outer 318–431, middle 206–318, inner 94–206.
RingBounds ringBounds(WheelRing ring);
// Segment `index` spans 15° either side of this direction.
double segmentCentreAngle(int index);
SegmentRole segmentRole(WheelRing ring, int index);

// The point at `radius` from the centre in the direction `angle`.
WheelPoint wheelPointAt(double radius, double angleDegrees);

struct WheelSegment {
    WheelRing ring = WheelRing::Outer;
    int index = 0;
    std::string chordName; // ASCII, as placed in the grid: 'C', 'F#m', 'Bbdim'
    std::string label;     // the chord name with music symbols, for display
    SegmentRole role = SegmentRole::Default;
    RingBounds bounds;
    double startAngle = 0; // the span runs clockwise from here for kSegmentSpan degrees
    WheelPoint labelCentre;
};

// The 36 segments of the key's wheel: the outer ring's 12, then the middle's, then the inner's,
// each ring clockwise from twelve o'clock. A minor key shows its relative major's wheel.
std::vector<WheelSegment> wheelSegments(std::string_view key);

// The chord name (ASCII) of one segment.
std::string wheelChordName(std::string_view key, WheelRing ring, int index);

// The two halves of the centre disc and the texts they show.
inline constexpr std::array<std::string_view, 2> kMoreChordsLines{"More", "Chords..."};
inline constexpr std::array<std::string_view, 2> kEraseLines{"Erase", "Chord"};
// Half the width of the line between the halves; a click on it picks neither.
inline constexpr double kCentreDividerHalfWidth = 1;
WheelPoint moreChordsCentre();
WheelPoint eraseCentre();

enum class WheelHitKind {
    None,       // on the wheel but on nothing that acts
    Segment,    // a chord
    MoreChords, // top half of the centre
    Erase,      // bottom half of the centre
    Outside,    // beyond the outer ring
};

struct WheelHit {
    WheelHitKind kind = WheelHitKind::None;
    WheelRing ring = WheelRing::Outer; // for a segment
    int index = -1;                    // for a segment
    std::string chordName;             // for a segment, ASCII
    bool operator==(const WheelHit&) const = default;
};

// What a point (wheel units) lands on. A radius belongs to the ring it starts: 94 is the inner
// ring, 431 still the outer ring; 15° belongs to segment 1.
WheelHit hitTestWheel(WheelPoint point, std::string_view key);

// Where the wheel and the panel stand in the overlay (pixels). The wheel takes the height left
// by the margins (or the width left beside the panel, if less); wheel and panel are centred
// together.
struct OverlaySizes {
    double panelWidth = 0;
    double panelHeight = 0; // the panel's wanted height; limited to the overlay's
    double margin = 0;
    double gap = 0; // between wheel and panel
};

struct MenuRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct RadialMenuLayout {
    MenuRect wheel; // the square of the wheel's 936 units
    MenuRect panel;
    double scale = 1; // pixels per wheel unit

    WheelPoint toWheel(double px, double py) const;
    WheelPoint fromWheel(WheelPoint point) const;
};

RadialMenuLayout layoutRadialMenu(double width, double height, const OverlaySizes& sizes);

// The copy and paste panel. Runs of these lengths are offered, forward from the selected
// measure (0-based index).
inline constexpr std::array<int, 4> kMeasureRunLengths{2, 4, 8, 16};

struct MenuButtonState {
    bool enabled = false;
    std::string tooltip;
    bool operator==(const MenuButtonState&) const = default;
};

// "Current: Measure 3" or "No measure selected".
std::string currentMeasureText(std::optional<int> selectedMeasureIndex);
// "Clipboard: 4 measures" or "No clipboard data - copy first".
std::string clipboardText(std::optional<int> clipboardCount);

MenuButtonState copyButtonState(int count, std::optional<int> selectedMeasureIndex,
                                int measureCount);
MenuButtonState pasteButtonState(int count, std::optional<int> selectedMeasureIndex,
                                 int measureCount, std::optional<int> clipboardCount);

} // namespace quendel
