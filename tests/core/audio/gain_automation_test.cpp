/*
 * Checks GainAutomation's curve. Table-driven cases schedule set-values and exponential ramps,
 * then compare valueAt at chosen times with closed-form results. At each probe, fill (the
 * per-frame path) must agree with valueAt on the same frame. A second test fills in odd-sized
 * blocks and compares every frame, and a third checks the event capacity and the refusal of a NaN
 * value.
 */
#include "core/audio/gain_automation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace quendel {
namespace {

// A time to read the curve at, and the gain expected there.
struct Probe {
    double time;
    double expected;
};

// A named way of scheduling events, with the probes it must satisfy.
struct Case {
    const char* name;
    std::function<void(GainAutomation&)> schedule;
    std::vector<Probe> probes;
};

// Exponential interpolation from v0 at t0 to v1 at t1. E.g. from 0.001 to 0.7 over 1.0 to 1.015,
// the midpoint 1.0075 gives 0.001 · 700^0.5 ≈ 0.0265. v0 and v1 must be non-zero and share a sign.
double ramp(double v0, double v1, double t0, double t1, double t) {
    return v0 * std::pow(v1 / v0, (t - t0) / (t1 - t0));
}

TEST(GainAutomation, FollowsSetValuesAndExponentialRamps) {
    const std::vector<Case> cases = {
        {"no events: the default value", [](GainAutomation&) {}, {{0.0, 1.0}, {5.0, 1.0}}},
        {"a note's envelope",
         [](GainAutomation& g) {
             // Before 1.0 s, the default value of 1.0 holds. The set value then makes the first
             // ramp start from 0.001.
             g.setValueAtTime(0.001, 1.0);
             g.exponentialRampToValueAtTime(0.7, 1.015);
             g.exponentialRampToValueAtTime(0.0001, 2.5);
         },
         {{0.5, 1.0},
          {1.0, 0.001},
          {1.0075, ramp(0.001, 0.7, 1.0, 1.015, 1.0075)},
          {1.015, 0.7},
          {2.0, ramp(0.7, 0.0001, 1.015, 2.5, 2.0)},
          {2.5, 0.0001},
          {9.0, 0.0001}}},
        {"a set value after a ramp holds from its time",
         [](GainAutomation& g) {
             g.setValueAtTime(1.0, 0.0);
             g.exponentialRampToValueAtTime(0.5, 1.0);
             // The set value at 2.0 ends the 0.5 that has been held since the ramp reached it at
             // 1.0.
             g.setValueAtTime(0.25, 2.0);
         },
         {{1.5, 0.5}, {2.0, 0.25}, {3.0, 0.25}}},
        {"events given out of order are kept in time order",
         [](GainAutomation& g) {
             // The ramp is given first but lies later in time. Once the events are sorted it runs
             // from the 0.4 set at 1.0.
             g.exponentialRampToValueAtTime(0.1, 2.0);
             g.setValueAtTime(0.4, 1.0);
         },
         {{0.5, 1.0}, {1.0, 0.4}, {1.5, ramp(0.4, 0.1, 1.0, 2.0, 1.5)}, {2.0, 0.1}}},
        {"a ramp from zero holds zero until its end",
         [](GainAutomation& g) {
             // An exponential curve cannot leave zero, so the probes expect 0 to hold until the
             // ramp's end and then jump to 1.0.
             g.setValueAtTime(0.0, 0.0);
             g.exponentialRampToValueAtTime(1.0, 1.0);
         },
         {{0.5, 0.0}, {0.999, 0.0}, {1.0, 1.0}}},
        {"a ramp across a change of sign holds the old value",
         [](GainAutomation& g) {
             g.setValueAtTime(0.5, 0.0);
             g.exponentialRampToValueAtTime(-0.5, 1.0);
         },
         {{0.5, 0.5}, {1.0, -0.5}}},
        {"a leading ramp starts from the default value at the time of scheduling",
         [](GainAutomation& g) {
             g.exponentialRampToValueAtTime(0.01, 3.0);
             // A ramp with no event before it starts from the default value at the clamp time:
             // from 1.0 at 1.0 s to 0.01 at 3.0 s, so at 2.0 s it is 1.0 · 0.01^0.5 = 0.1.
             g.clampToNow(1.0);
         },
         {{0.5, 1.0}, {2.0, ramp(1.0, 0.01, 1.0, 3.0, 2.0)}, {3.0, 0.01}}},
        {"times in the past act as now",
         [](GainAutomation& g) {
             g.setValueAtTime(0.001, 0.2);
             g.exponentialRampToValueAtTime(0.5, 0.3);
             g.exponentialRampToValueAtTime(0.05, 2.0);
             // With now at 1.0, the set value at 0.2 and the ramp ending at 0.3 are both past. The
             // probes expect 1.0 before now, 0.5 at now, then a ramp to 0.05 at 2.0.
             g.clampToNow(1.0);
         },
         {{0.9, 1.0}, {1.0, 0.5}, {1.5, ramp(0.5, 0.05, 1.0, 2.0, 1.5)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GainAutomation gain;
        c.schedule(gain);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(p.time);
            // Relative tolerance, plus an absolute floor so that an expected zero still has a
            // bound.
            EXPECT_NEAR(gain.valueAt(p.time), p.expected, std::abs(p.expected) * 1e-9 + 1e-12);
            // The per-frame values agree with the exact ones.
            const auto frame = static_cast<std::int64_t>(std::llround(p.time * 48000.0));
            float filled = 0.0f;
            gain.fill(frame, 48000.0, &filled, 1);
            EXPECT_NEAR(filled, gain.valueAt(frame / 48000.0), std::abs(p.expected) * 1e-5 + 1e-9);
        }
    }
}

TEST(GainAutomation, FilledFramesTrackTheExactCurveAcrossEvents) {
    // The constructor argument stands in for the 1.0 that a default-constructed curve holds before
    // its first event.
    GainAutomation gain(0.0);
    gain.setValueAtTime(0.001, 0.01);
    gain.exponentialRampToValueAtTime(0.95, 0.02);
    gain.exponentialRampToValueAtTime(0.0001, 1.01);
    gain.setValueAtTime(0.3, 1.2);
    // Blocks of an awkward size, so that events fall inside blocks and on their edges.
    std::vector<float> frames(60000);
    // Blocks of 333 frames over 60000 frames (1.25 s). The events fall on frames 480, 960, 48480
    // and 57600.
    for (std::size_t at = 0; at < frames.size(); at += 333)
        gain.fill(static_cast<std::int64_t>(at), 48000.0, frames.data() + at,
                  std::min<std::size_t>(333, frames.size() - at));
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const double exact = gain.valueAt(double(n) / 48000.0);
        // ASSERT stops at the first frame that is off and names it.
        ASSERT_NEAR(frames[n], exact, exact * 1e-5 + 1e-9) << "frame " << n;
    }
}

TEST(GainAutomation, RefusesEventsBeyondItsCapacity) {
    GainAutomation gain;
    // Exactly CAPACITY events, at times 0, 1, 2 and on, are all accepted.
    for (std::size_t i = 0; i < GainAutomation::CAPACITY; ++i)
        EXPECT_TRUE(gain.setValueAtTime(0.5, double(i)));
    // One event more is refused. The check below shows it never entered the curve, since the last
    // accepted 0.5 still holds at 100.
    EXPECT_FALSE(gain.setValueAtTime(0.1, 100.0));
    // A fresh automation refuses a NaN value even though it has room.
    EXPECT_FALSE(GainAutomation().setValueAtTime(std::nan(""), 1.0));
    EXPECT_EQ(gain.valueAt(100.0), 0.5);
}

} // namespace
} // namespace quendel
