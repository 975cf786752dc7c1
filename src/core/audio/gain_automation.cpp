/*
 * Evaluates a gain automation over clock time. insert keeps the inline events sorted by time,
 * eventsUpTo counts those that have taken effect at a time, and valueAt answers one value from the
 * events on either side of it. runAt cuts the timeline into runs that each share one formula,
 * either a constant or a geometric sequence, ending at the next event. fill walks those runs to
 * write per-frame values with one multiplication each.
 */
#include "core/audio/gain_automation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quendel {

// Refuses the event (answering false) when the store is full or the time or value is not finite.
// Otherwise later events shift right from the end; the strict > stops at an equal time, so a new
// event lands after the existing ones at its time.
bool GainAutomation::insert(Event event) {
    if (count_ == CAPACITY || !std::isfinite(event.time) || !std::isfinite(event.value))
        return false;
    std::size_t at = count_;
    while (at > 0 && events_[at - 1].time > event.time) {
        events_[at] = events_[at - 1];
        --at;
    }
    events_[at] = event;
    ++count_;
    return true;
}

bool GainAutomation::setValueAtTime(double value, double time) {
    return insert({Kind::Set, time, value});
}

bool GainAutomation::exponentialRampToValueAtTime(double value, double time) {
    return insert({Kind::ExponentialRamp, time, value});
}

void GainAutomation::clampToNow(double now) {
    for (std::size_t i = 0; i < count_; ++i)
        events_[i].time = std::max(events_[i].time, now);
    // origin_ only moves forward, so a leading ramp never begins before the moment of scheduling.
    origin_ = std::max(origin_, now);
}

std::size_t GainAutomation::eventsUpTo(double time) const {
    std::size_t n = 0;
    // The events are sorted, so the scan stops at the first later event: with events at 1.0 and
    // 2.0, time 1.0 gives 1.
    while (n < count_ && events_[n].time <= time)
        ++n;
    return n;
}

namespace {

// v0 · (v1 / v0)^x, holding v0 where the ramp is not defined.
double exponentialValue(double v0, double v1, double x) {
    // Zero or opposite-sign endpoints would make the power undefined, so v0 holds. Example: v0 =
    // 0.001, v1 = 0.5, x = 0.5 gives 0.001 · 500^0.5 ≈ 0.0224.
    if (v0 == 0.0 || v0 * v1 <= 0.0) return v0;
    return v0 * std::pow(v1 / v0, x);
}

} // namespace

double GainAutomation::valueAt(double time) const {
    const std::size_t before = eventsUpTo(time);
    // Past the last event its value holds; with no events at all, the default holds.
    if (before == count_) return count_ == 0 ? default_ : events_[count_ - 1].value;
    const Event& next = events_[before];
    // A Set event ahead changes nothing until it arrives, so the previous value holds.
    if (next.kind != Kind::ExponentialRamp)
        return before == 0 ? default_ : events_[before - 1].value;
    const double t0 = before == 0 ? origin_ : events_[before - 1].time;
    const double v0 = before == 0 ? default_ : events_[before - 1].value;
    if (time < t0) return default_;
    return exponentialValue(v0, next.value, (time - t0) / (next.time - t0));
}

GainAutomation::Run GainAutomation::runAt(std::int64_t frame, double sampleRate,
                                          std::size_t limit) const {
    const double time = static_cast<double>(frame) / sampleRate;
    const std::size_t before = eventsUpTo(time);

    // The frames up to (not including) the next event share one formula.
    std::size_t length = limit;
    auto endAt = [&](double eventTime) {
        // Frames from `frame` to the first frame at or after eventTime, at least 1 so fill always
        // advances. Example: 48000 Hz, frame 100, event at 0.0025 s: ceil(120) − 100 = 20 frames.
        const double span = std::ceil(eventTime * sampleRate) - static_cast<double>(frame);
        if (span < static_cast<double>(length))
            length = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(span, 0.0)));
    };
    if (before < count_) endAt(events_[before].time);

    const bool ramp = before < count_ && events_[before].kind == Kind::ExponentialRamp;
    const double t0 = before == 0 ? origin_ : events_[before - 1].time;
    const double v0 = before == 0 ? default_ : events_[before - 1].value;
    if (ramp && time < t0) {
        // A leading ramp that has not begun yet.
        endAt(t0);
        return {default_, 1.0, length};
    }
    if (!ramp) return {v0, 1.0, length};

    const double v1 = events_[before].value;
    const double t1 = events_[before].time;
    // Example: a ramp from 0.001 to 0.5 over 0.01 s at 48000 Hz multiplies by 500^(1/480) each
    // frame.
    if (v0 == 0.0 || v0 * v1 <= 0.0) return {v0, 1.0, length};
    // Exact at the first frame, then one multiplication per frame.
    return {exponentialValue(v0, v1, (time - t0) / (t1 - t0)),
            std::pow(v1 / v0, 1.0 / ((t1 - t0) * sampleRate)), length};
}

void GainAutomation::fill(std::int64_t firstFrame, double sampleRate, float* out,
                          std::size_t count) const {
    std::size_t k = 0;
    // Each pass covers one run, capped by the frames left, so k always reaches count.
    while (k < count) {
        const Run run = runAt(firstFrame + static_cast<std::int64_t>(k), sampleRate, count - k);
        double v = run.value;
        for (std::size_t end = k + run.frames; k < end; ++k) {
            out[k] = static_cast<float>(v);
            v *= run.ratio;
        }
    }
}

} // namespace quendel
