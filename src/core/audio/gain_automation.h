#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quendel {

// The scheduled value of a gain stage over clock time, in the manner of audio automation:
// - setValueAtTime(v, t): from t on the value is v;
// - exponentialRampToValueAtTime(v1, t1): from the previous event (t0, v0) the value follows
//   v0 · (v1 / v0)^((t − t0) / (t1 − t0)) and is v1 from t1 on. When v0 and v1 differ in sign or
//   v0 is 0 the value holds v0 until t1. A ramp without an earlier event starts from the default
//   value at the time the automation was scheduled.
// Before the first event the value is the default value. Events are kept in time order; an event
// at the same time as an earlier one comes after it. Times earlier than the moment of scheduling
// count as that moment (see clampToNow).
//
// The events live inline (no allocation), so a gain stage can be handed to the audio thread as it
// is. A stage holds at most CAPACITY events; further events are refused.
class GainAutomation {
public:
    static constexpr std::size_t CAPACITY = 16;

    explicit GainAutomation(double defaultValue = 1.0) : default_(defaultValue) {}

    bool setValueAtTime(double value, double time);
    bool exponentialRampToValueAtTime(double value, double time);

    // Moves every event earlier than `now` to `now` and lets a leading ramp start at `now`.
    void clampToNow(double now);

    double valueAt(double time) const;

    // From a frame on, the values follow value · ratio^k for the next `frames` frames (k = 0, 1,
    // ...; 1 <= frames <= limit): the run lasts until the next event.
    struct Run {
        double value;
        double ratio;
        std::size_t frames;
    };
    Run runAt(std::int64_t frame, double sampleRate, std::size_t limit) const;

    // The values at frames firstFrame, firstFrame + 1, ... (frame n is at n / sampleRate).
    void fill(std::int64_t firstFrame, double sampleRate, float* out, std::size_t count) const;

    std::size_t size() const { return count_; }
    double defaultValue() const { return default_; }

private:
    enum class Kind : std::uint8_t { Set, ExponentialRamp };
    struct Event {
        Kind kind = Kind::Set;
        double time = 0.0;
        double value = 0.0;
    };

    bool insert(Event event);
    // The number of events at or before `time`.
    std::size_t eventsUpTo(double time) const;

    std::array<Event, CAPACITY> events_{};
    std::size_t count_ = 0;
    double default_ = 1.0;
    double origin_ = 0.0; // where a leading ramp starts
};

} // namespace quendel
