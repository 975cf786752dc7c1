/*
 * Tests for the chord wheel and its overlay. The wheel has three rings of twelve segments laid out
 * on the circle of fifths for a key. A hit test maps a point in wheel units to a segment, a centre
 * half, the outside or nothing. A layout scales the wheel beside a side panel and converts points
 * in both directions. Copy and paste buttons get an enabled flag and a text. Most tests are case
 * tables checked row by row, and each row streams its inputs into the failure message. The hit
 * test is fed points from wheelPointAt, segment label centres and the layout, so geometry and hit
 * testing are checked against each other.
 */
#include "core/voiceleader/radial_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quendel {

// Readable failures for hit-test results.
void PrintTo(const WheelHit& hit, std::ostream* out) {
    *out << "{kind " << int(hit.kind) << ", ring " << int(hit.ring) << ", #" << hit.index << ", '"
         << hit.chordName << "'}";
}

namespace {

// Keeps the order in which wheelSegments returns one ring's segments, so the comparisons check
// order as well as membership.
std::vector<std::string> ringNames(std::string_view key, WheelRing ring) {
    std::vector<std::string> names;
    for (const WheelSegment& s : wheelSegments(key))
        if (s.ring == ring) names.push_back(s.chordName);
    return names;
}

// The expected names show the shape of the wheel. The outer ring steps clockwise by fifths from
// the tonic. Index 0 of the middle ring holds the relative minor (Am for C), and index 0 of the
// inner ring holds a diminished chord (Bdim for C). Neighbours sit a fifth away, so index 11 is a
// fifth below. Spelling follows the key: Eb's outer index 7 is Fb, not E. Indices 12 and -1 give
// an empty name instead of wrapping around, and a minor key such as F#m uses its relative major's
// outer ring.
TEST(RadialWheel, RingsFollowTheCircleOfFifthsFromTheTonic) {
    const std::vector<std::string> outerC{"C",  "G",  "D",  "A",  "E",  "B",
                                          "F#", "Db", "Ab", "Eb", "Bb", "F"};
    EXPECT_EQ(ringNames("C", WheelRing::Outer), outerC);

    // Each row holds a key, a ring, an index and the expected name; the streamed message names the
    // row that failed.
    const struct {
        const char* key;
        WheelRing ring;
        int index;
        const char* name;
    } cases[] = {
        {"C", WheelRing::Middle, 0, "Am"},   {"C", WheelRing::Middle, 11, "Dm"},
        {"C", WheelRing::Middle, 1, "Em"},   {"C", WheelRing::Inner, 0, "Bdim"},
        {"C", WheelRing::Inner, 1, "F#dim"}, {"Eb", WheelRing::Outer, 7, "Fb"},
        {"Eb", WheelRing::Middle, 0, "Cm"},  {"Eb", WheelRing::Inner, 0, "Ddim"},
        {"F#m", WheelRing::Outer, 0, "A"},   {"Bb", WheelRing::Outer, 11, "Eb"},
        {"C", WheelRing::Outer, 12, ""},     {"C", WheelRing::Inner, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wheelChordName(c.key, c.ring, c.index), c.name)
            << c.key << " ring " << int(c.ring) << " #" << c.index;

    // A minor key shows its relative major's wheel.
    for (const WheelRing ring : kWheelRings)
        EXPECT_EQ(ringNames("Am", ring), ringNames("C", ring));
}

// 36 segments are three rings of twelve, in the order outer, middle, inner. So segments[12 + 8] is
// middle index 8 (Fm, beside outer Ab), and segments[24 + 9] is inner index 9.
TEST(RadialWheel, SegmentsCarryDisplayLabelsRolesAndGeometry) {
    const std::vector<WheelSegment> segments = wheelSegments("C");
    ASSERT_EQ(segments.size(), 36u);

    const WheelSegment& fSharp = segments[6];
    // chordName keeps the ASCII '#', while the display label uses the sharp sign U+266F.
    EXPECT_EQ(fSharp.chordName, "F#");
    EXPECT_EQ(fSharp.label, "F\u266F");
    EXPECT_EQ(segments[12 + 8].label, "Fm");
    EXPECT_EQ(segments[24 + 9].label, "Ddim");

    // Seven segments carry a role: the tonic and its two fifth neighbours on the outer ring, the
    // relative minor and its two neighbours on the middle ring, and the leading tone on the inner
    // ring. Every other segment should be Default, which the counter checks as 36 - 7 = 29.
    const struct {
        WheelRing ring;
        int index;
        SegmentRole role;
    } highlighted[] = {
        {WheelRing::Outer, 0, SegmentRole::Tonic},
        {WheelRing::Outer, 11, SegmentRole::Subdominant},
        {WheelRing::Outer, 1, SegmentRole::Dominant},
        {WheelRing::Middle, 0, SegmentRole::RelativeMinor},
        {WheelRing::Middle, 11, SegmentRole::Supertonic},
        {WheelRing::Middle, 1, SegmentRole::Mediant},
        {WheelRing::Inner, 0, SegmentRole::LeadingTone},
    };
    int defaults = 0;
    for (const WheelSegment& s : segments) {
        SegmentRole expected = SegmentRole::Default;
        for (const auto& h : highlighted)
            if (h.ring == s.ring && h.index == s.index) expected = h.role;
        EXPECT_EQ(s.role, expected) << s.chordName;
        defaults += s.role == SegmentRole::Default;

        // Every label sits inside its own segment, and the span runs from 15° before its centre.
        const WheelHit hit = hitTestWheel(s.labelCentre, "C");
        EXPECT_EQ(hit, (WheelHit{WheelHitKind::Segment, s.ring, s.index, s.chordName}));
        // Each segment spans 30°, so index 3 starts at 75° and is centred on 90°; index 0 starts
        // at -15° so that it straddles twelve o'clock.
        EXPECT_DOUBLE_EQ(s.startAngle, s.index * 30.0 - 15.0);
    }
    EXPECT_EQ(defaults, 29);
}

// Ring borders are probed half a unit on each side. The centre ends between 93.5 and 94.5, the
// inner ring between 205.5 and 206.5, the middle ring between 317.5 and 318.5, and the outer ring
// between 430.5 and 431.5. Angles pick the segment through the same 15° offset: 200° gives (200 +
// 15) / 30 = 7.2, so segment 7, and 271° gives 9.5, so segment 9. A hit that is not on a segment
// is expected to carry ring Outer, index -1 and an empty name.
TEST(RadialWheel, HitTestFindsRingsSegmentsAndTheCentreHalves) {
    const struct {
        double radius;
        double angle;
        WheelHitKind kind;
        WheelRing ring;
        int index;
        const char* name;
    } cases[] = {
        // Ring borders, straight up.
        {93.5, 0, WheelHitKind::MoreChords, WheelRing::Outer, -1, ""},
        {94.5, 0, WheelHitKind::Segment, WheelRing::Inner, 0, "Bdim"},
        {205.5, 0, WheelHitKind::Segment, WheelRing::Inner, 0, "Bdim"},
        {206.5, 0, WheelHitKind::Segment, WheelRing::Middle, 0, "Am"},
        {317.5, 0, WheelHitKind::Segment, WheelRing::Middle, 0, "Am"},
        {318.5, 0, WheelHitKind::Segment, WheelRing::Outer, 0, "C"},
        {430.5, 0, WheelHitKind::Segment, WheelRing::Outer, 0, "C"},
        {431.5, 0, WheelHitKind::Outside, WheelRing::Outer, -1, ""},
        {600, 90, WheelHitKind::Outside, WheelRing::Outer, -1, ""},
        // Segment 0 spans the wrap at twelve o'clock.
        {380, 350, WheelHitKind::Segment, WheelRing::Outer, 0, "C"},
        {380, 10, WheelHitKind::Segment, WheelRing::Outer, 0, "C"},
        {380, 16, WheelHitKind::Segment, WheelRing::Outer, 1, "G"},
        {380, 344, WheelHitKind::Segment, WheelRing::Outer, 11, "F"},
        {260, 200, WheelHitKind::Segment, WheelRing::Middle, 7, "Bbm"},
        {150, 271, WheelHitKind::Segment, WheelRing::Inner, 9, "Ddim"},
        // The centre: top half more chords, bottom half erase.
        {50, 300, WheelHitKind::MoreChords, WheelRing::Outer, -1, ""},
        {50, 100, WheelHitKind::Erase, WheelRing::Outer, -1, ""},
        {93.5, 180, WheelHitKind::Erase, WheelRing::Outer, -1, ""},
    };
    for (const auto& c : cases) {
        // Each case is turned from radius and angle into a wheel point before the hit test, so
        // wheelPointAt and hitTestWheel must agree on angle direction and on the origin.
        const WheelHit hit = hitTestWheel(wheelPointAt(c.radius, c.angle), "C");
        EXPECT_EQ(hit, (WheelHit{c.kind, c.ring, c.index, c.name}))
            << "r " << c.radius << " at " << c.angle << "°";
    }

    EXPECT_EQ(hitTestWheel(moreChordsCentre(), "C").kind, WheelHitKind::MoreChords);
    EXPECT_EQ(hitTestWheel(eraseCentre(), "C").kind, WheelHitKind::Erase);
    // The line between the halves, and unreadable points, act on nothing.
    EXPECT_EQ(hitTestWheel({kWheelCentre, kWheelCentre}, "C").kind, WheelHitKind::None);
    // A point 60 units left of centre and only half a unit off the dividing line still counts as
    // the line and triggers nothing.
    EXPECT_EQ(hitTestWheel({kWheelCentre - 60, kWheelCentre + 0.5}, "C").kind, WheelHitKind::None);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN coordinate matches no ring and no half, so the hit test gives None.
    EXPECT_EQ(hitTestWheel({nan, 10}, "C").kind, WheelHitKind::None);
}

TEST(RadialWheel, LayoutScalesTheWheelBesideThePanel) {
    // Read from the expectations below, the sizes are: panel width 320, panel height at most 500,
    // margin 24, and a gap of 32 between wheel and panel.
    const OverlaySizes sizes{320, 500, 24, 32};

    // A wide overlay: the wheel fills the height left by the margins.
    const RadialMenuLayout wide = layoutRadialMenu(1600, 900, sizes);
    // The wheel is square and its side is the height less two margins: 900 - 2 × 24 = 852.
    EXPECT_DOUBLE_EQ(wide.wheel.width, 852);
    EXPECT_DOUBLE_EQ(wide.scale, 852.0 / kWheelSize);
    EXPECT_DOUBLE_EQ(wide.wheel.y, 24);
    EXPECT_DOUBLE_EQ(wide.panel.x, wide.wheel.x + 852 + 32);
    EXPECT_DOUBLE_EQ(wide.panel.width, 320);
    // The panel is centred vertically at its full height: (900 - 500) / 2 = 200.
    EXPECT_DOUBLE_EQ(wide.panel.y, 200);
    // Wheel and panel are centred together.
    EXPECT_DOUBLE_EQ(wide.wheel.x, 1600 - (wide.panel.x + wide.panel.width));

    // Widget points and wheel units convert both ways.
    const WheelPoint centre = wide.fromWheel({kWheelCentre, kWheelCentre});
    // 426 is half of 852, the wheel centre mapped into widget space.
    EXPECT_DOUBLE_EQ(centre.x, wide.wheel.x + 426);
    EXPECT_DOUBLE_EQ(centre.y, 24 + 426);
    const WheelPoint back = wide.toWheel(centre.x, centre.y);
    EXPECT_NEAR(back.x, kWheelCentre, 1e-9);
    EXPECT_NEAR(back.y, kWheelCentre, 1e-9);

    // A narrow overlay limits the wheel by the width beside the panel; a short one the panel.
    const RadialMenuLayout narrow = layoutRadialMenu(800, 900, sizes);
    // With 800 wide, the room beside the panel is 800 - 48 - 32 - 320 = 400, less than the 852 the
    // height would allow, so the width decides. The group then fills the width and starts at the
    // margin.
    EXPECT_DOUBLE_EQ(narrow.wheel.width, 800 - 48 - 32 - 320);
    EXPECT_DOUBLE_EQ(narrow.wheel.x, 24);
    const RadialMenuLayout shortOne = layoutRadialMenu(1600, 300, sizes);
    // The panel shrinks to the height less two margins: 300 - 48 = 252.
    EXPECT_DOUBLE_EQ(shortOne.panel.height, 252);

    // Even with no room the wheel keeps a scale that points can be divided by.
    const RadialMenuLayout none = layoutRadialMenu(0, 0, sizes);
    EXPECT_GT(none.scale, 0);
    EXPECT_DOUBLE_EQ(none.panel.height, 0);
}

// Selected measures are 0-based and the text is 1-based. Copying 2 from index 2 of 4 ends exactly
// at the last measure (2 + 2 = 4) and reads "3-4". Copying 4 from index 2 would need 6 measures,
// so it is refused. A missing selection gets its own message, but -1 falls through to the room
// message.
TEST(RadialWheel, CopyButtonsNeedTheRunToFitForward) {
    const struct {
        int count;
        std::optional<int> selected;
        int measures;
        MenuButtonState state;
    } cases[] = {
        {2, 2, 4, {true, "Copy measures 3-4"}},
        {4, 2, 4, {false, "Need 4 measures available forward"}},
        {4, 0, 4, {true, "Copy measures 1-4"}},
        {16, 16, 32, {true, "Copy measures 17-32"}},
        {16, 17, 32, {false, "Need 16 measures available forward"}},
        {2, std::nullopt, 4, {false, "No measure selected"}},
        {2, -1, 4, {false, "Need 2 measures available forward"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copyButtonState(c.count, c.selected, c.measures), c.state)
            << "Copy " << c.count << " from " << c.selected.value_or(-99);

    // The index is shown 1-based, so index 2 reads Measure 3.
    EXPECT_EQ(currentMeasureText(2), "Current: Measure 3");
    EXPECT_EQ(currentMeasureText(std::nullopt), "No measure selected");
}

// Paste needs a clipboard holding exactly the requested count: 4 measures for a 2-measure paste
// are refused even though they would fit. It also needs selected + count to stay within the
// measures, so 4 from index 1 of 4 is refused and 4 from index 0 fits. When a matching clipboard
// exists, a missing selection is what gets reported.
TEST(RadialWheel, PasteButtonsNeedAMatchingClipboardAndRoom) {
    const struct {
        int count;
        std::optional<int> selected;
        int measures;
        std::optional<int> clipboard;
        MenuButtonState state;
    } cases[] = {
        {4, 1, 4, 4, {false, "Not enough space - need 4 slots forward"}},
        {4, 0, 4, 4, {true, "Paste to measures 1-4"}},
        {2, 1, 4, 2, {true, "Paste to measures 2-3"}},
        {2, 1, 4, 4, {false, "Clipboard has 4 measures, need 2"}},
        {2, 1, 4, std::nullopt, {false, "No clipboard data - copy some measures first"}},
        // The clipboard's problems are named before the lack of room or of a selection.
        {8, 3, 4, std::nullopt, {false, "No clipboard data - copy some measures first"}},
        {8, 3, 4, 2, {false, "Clipboard has 2 measures, need 8"}},
        {2, std::nullopt, 4, 2, {false, "No measure selected"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pasteButtonState(c.count, c.selected, c.measures, c.clipboard), c.state)
            << "Paste " << c.count << " at " << c.selected.value_or(-99);

    // clipboardText reports the stored measure count, or asks for a copy when there is none.
    EXPECT_EQ(clipboardText(4), "Clipboard: 4 measures");
    EXPECT_EQ(clipboardText(std::nullopt), "No clipboard data - copy first");
}

} // namespace
} // namespace quendel
