/*
 * Lays out and hit-tests the radial chord wheel in wheel units, and builds the copy and paste
 * panel's texts and button states. wheelSegments and hitTestWheel share the ring radii, the 30°
 * spans with segment 0 centred on twelve o'clock, and the chord names from generateChordCircles,
 * so a drawn segment and a hit name the same chord. layoutRadialMenu supplies the scale that
 * toWheel uses to turn pixels into wheel units before hitTestWheel is called.
 */
#include "core/voiceleader/radial_wheel.h"

#include "core/theory/numbering.h"
#include "core/theory/symbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quendel {

namespace {

// Outer edges of the three rings; the inner ring starts at kCentreRadius, and each ring starts
// where the one inside it ends.
constexpr double kInnerRingOuter = 206;
constexpr double kMiddleRingOuter = 318;
constexpr double kOuterRingOuter = 431;

double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The Outer case breaks out to the final return, so every ring value, even one outside the enum,
// yields a list.
const std::array<std::string, 12>& ringNames(const ChordCircles& circles, WheelRing ring) {
    switch (ring) {
    case WheelRing::Middle:
        return circles.middle;
    case WheelRing::Inner:
        return circles.inner;
    case WheelRing::Outer:
        break;
    }
    return circles.outer;
}

WheelHit hitOf(WheelHitKind kind) {
    WheelHit hit;
    hit.kind = kind;
    return hit;
}

// Guards indexing of the 12-entry name arrays.
bool validIndex(int index) {
    return index >= 0 && index < kSegmentsPerRing;
}

} // namespace

RingBounds ringBounds(WheelRing ring) {
    switch (ring) {
    case WheelRing::Middle:
        return {kInnerRingOuter, kMiddleRingOuter};
    case WheelRing::Inner:
        return {kCentreRadius, kInnerRingOuter};
    case WheelRing::Outer:
        break;
    }
    return {kMiddleRingOuter, kOuterRingOuter};
}

double segmentCentreAngle(int index) {
    // Index 3 gives 90°, three o'clock; index 0 is straight up.
    return index * kSegmentSpan;
}

SegmentRole segmentRole(WheelRing ring, int index) {
    // The key's own chords sit at twelve o'clock and one step either side of it.
    const int tonic = 0;
    // The dominant is the clockwise neighbour of the tonic, the subdominant the last index, one
    // step counter-clockwise.
    const int dominant = 1;
    const int subdominant = kSegmentsPerRing - 1;
    switch (ring) {
    case WheelRing::Outer:
        if (index == tonic) return SegmentRole::Tonic;
        if (index == subdominant) return SegmentRole::Subdominant;
        if (index == dominant) return SegmentRole::Dominant;
        break;
    case WheelRing::Middle:
        if (index == tonic) return SegmentRole::RelativeMinor;
        if (index == subdominant) return SegmentRole::Supertonic;
        if (index == dominant) return SegmentRole::Mediant;
        break;
    case WheelRing::Inner:
        if (index == tonic) return SegmentRole::LeadingTone;
        break;
    }
    return SegmentRole::Default;
}

WheelPoint wheelPointAt(double radius, double angleDegrees) {
    const double a = toRadians(angleDegrees);
    // y is subtracted because wheel y grows downward while angles run clockwise from up: radius
    // 100 at 90° gives (568, 468).
    return {kWheelCentre + radius * std::sin(a), kWheelCentre - radius * std::cos(a)};
}

std::vector<WheelSegment> wheelSegments(std::string_view key) {
    const ChordCircles circles = generateChordCircles(key);
    std::vector<WheelSegment> segments;
    segments.reserve(kWheelRings.size() * kSegmentsPerRing);
    for (const WheelRing ring : kWheelRings) {
        const RingBounds bounds = ringBounds(ring);
        const auto& names = ringNames(circles, ring);
        for (int i = 0; i < kSegmentsPerRing; ++i) {
            WheelSegment s;
            s.ring = ring;
            s.index = i;
            s.chordName = names[static_cast<std::size_t>(i)];
            s.label = chordNameToUnicode(s.chordName);
            s.role = segmentRole(ring, i);
            s.bounds = bounds;
            // Segment 0 starts at -15°, so start angles may be negative.
            s.startAngle = segmentCentreAngle(i) - kSegmentSpan / 2;
            // Labels sit halfway between the ring's inner and outer radius.
            s.labelCentre =
                wheelPointAt((bounds.innerRadius + bounds.outerRadius) / 2, segmentCentreAngle(i));
            segments.push_back(std::move(s));
        }
    }
    return segments;
}

std::string wheelChordName(std::string_view key, WheelRing ring, int index) {
    if (!validIndex(index)) return {};
    // The circles are generated again on each call, for the given key.
    return ringNames(generateChordCircles(key), ring)[static_cast<std::size_t>(index)];
}

WheelPoint moreChordsCentre() {
    return {kWheelCentre, kWheelCentre - kCentreRadius / 2};
}

WheelPoint eraseCentre() {
    return {kWheelCentre, kWheelCentre + kCentreRadius / 2};
}

WheelHit hitTestWheel(WheelPoint point, std::string_view key) {
    // A NaN or infinite point lands on nothing rather than reaching the arithmetic below.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
    const double dx = point.x - kWheelCentre;
    const double dy = point.y - kWheelCentre;
    const double radius = std::hypot(dx, dy);
    // Strict comparison keeps a radius of exactly 431 in the outer ring.
    if (radius > kOuterRingOuter) return hitOf(WheelHitKind::Outside);
    if (radius < kCentreRadius) {
        // dy below zero is above the centre, since y grows downward; points inside the divider
        // band pick neither half.
        if (std::abs(dy) <= kCentreDividerHalfWidth) return {};
        return hitOf(dy < 0 ? WheelHitKind::MoreChords : WheelHitKind::Erase);
    }
    // Strict < puts a boundary radius in the outer of the two rings, the one it starts: 206 is
    // middle.
    const WheelRing ring = radius < kInnerRingOuter    ? WheelRing::Inner
                           : radius < kMiddleRingOuter ? WheelRing::Middle
                                                       : WheelRing::Outer;
    // atan2(dx, -dy) measures clockwise from twelve o'clock: a point straight right (dx > 0, dy =
    // 0) gives 90°.
    double angle = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
    if (angle < 0) angle += 360;
    // Segment 0 straddles twelve o'clock, so shift by half a span before dividing.
    const int index =
        static_cast<int>(std::floor((angle + kSegmentSpan / 2) / kSegmentSpan)) % kSegmentsPerRing;
    return {WheelHitKind::Segment, ring, index, wheelChordName(key, ring, index)};
}

WheelPoint RadialMenuLayout::toWheel(double px, double py) const {
    // Inverse of fromWheel: subtract the wheel's corner, then divide by pixels per unit.
    return {(px - wheel.x) / scale, (py - wheel.y) / scale};
}

WheelPoint RadialMenuLayout::fromWheel(WheelPoint point) const {
    return {wheel.x + point.x * scale, wheel.y + point.y * scale};
}

RadialMenuLayout layoutRadialMenu(double width, double height, const OverlaySizes& sizes) {
    // The wheel side is limited by the height inside the margins and by the width left after the
    // margins, gap and panel.
    const double byHeight = height - 2 * sizes.margin;
    const double byWidth = width - 2 * sizes.margin - sizes.gap - sizes.panelWidth;
    // Never let the wheel vanish: its scale divides hit-test points.
    const double side = std::max(1.0, std::min(byHeight, byWidth));
    // Centres wheel, gap and panel together horizontally; left becomes negative when the overlay
    // is narrower than that group.
    const double left = (width - (side + sizes.gap + sizes.panelWidth)) / 2;

    RadialMenuLayout layout;
    layout.scale = side / kWheelSize;
    layout.wheel = {left, (height - side) / 2, side, side};
    // The wanted panel height is capped by the room inside the margins and never below zero.
    const double panelHeight =
        std::max(0.0, std::min(sizes.panelHeight, height - 2 * sizes.margin));
    layout.panel = {left + side + sizes.gap, (height - panelHeight) / 2, sizes.panelWidth,
                    panelHeight};
    return layout;
}

std::string currentMeasureText(std::optional<int> selectedMeasureIndex) {
    if (!selectedMeasureIndex) return "No measure selected";
    // The index is 0-based, so index 2 shows as "Measure 3".
    return "Current: Measure " + std::to_string(*selectedMeasureIndex + 1);
}

std::string clipboardText(std::optional<int> clipboardCount) {
    if (!clipboardCount) return "No clipboard data - copy first";
    return "Clipboard: " + std::to_string(*clipboardCount) + " measures";
}

namespace {

bool runFits(int count, int start, int measureCount) {
    // A run must fit wholly inside the grid: start 30, count 4 in 32 measures needs 34 and fails.
    return count > 0 && start >= 0 && start + count <= measureCount;
}

std::string measureRange(int start, int count) {
    // 1-based inclusive range: start 2, count 4 gives "3-6".
    return std::to_string(start + 1) + "-" + std::to_string(start + count);
}

} // namespace

MenuButtonState copyButtonState(int count, std::optional<int> selectedMeasureIndex,
                                int measureCount) {
    if (!selectedMeasureIndex) return {false, "No measure selected"};
    if (!runFits(count, *selectedMeasureIndex, measureCount))
        return {false, "Need " + std::to_string(count) + " measures available forward"};
    return {true, "Copy measures " + measureRange(*selectedMeasureIndex, count)};
}

MenuButtonState pasteButtonState(int count, std::optional<int> selectedMeasureIndex,
                                 int measureCount, std::optional<int> clipboardCount) {
    // The checks run in a fixed order and the tooltip names the first that fails, so a missing
    // clipboard is reported even with no measure selected.
    if (!clipboardCount) return {false, "No clipboard data - copy some measures first"};
    if (*clipboardCount != count)
        return {false, "Clipboard has " + std::to_string(*clipboardCount) + " measures, need " +
                           std::to_string(count)};
    if (!selectedMeasureIndex) return {false, "No measure selected"};
    if (!runFits(count, *selectedMeasureIndex, measureCount))
        return {false, "Not enough space - need " + std::to_string(count) + " slots forward"};
    return {true, "Paste to measures " + measureRange(*selectedMeasureIndex, count)};
}

} // namespace quendel
