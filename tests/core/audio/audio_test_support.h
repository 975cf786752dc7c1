#pragma once

#include "core/audio/waveform.h"
#include "core/util/log.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

namespace quendel::testing {

// The amplitude of the component at `frequency` in samples [from, to), seen through a Hann
// window: for a steady sine of amplitude a this is a.
inline double amplitudeAt(const std::vector<float>& x, double frequency, double sampleRate,
                          std::size_t from, std::size_t to) {
    std::complex<double> sum = 0.0;
    const std::complex<double> step =
        std::polar(1.0, -2.0 * std::numbers::pi * frequency / sampleRate);
    std::complex<double> rotation = 1.0;
    const double length = double(to - from);
    for (std::size_t n = from; n < to; ++n) {
        const double window =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(n - from) / length);
        sum += double(x[n]) * window * rotation;
        rotation *= step;
    }
    return 4.0 * std::abs(sum) / length;
}

// The gain applied to a tone that started at `startFrame`: the sample divided by the unit
// waveform at the same phase. Only meaningful where the waveform is far from zero.
struct GainProbe {
    const std::vector<float>& samples;
    std::size_t startFrame;
    double frequency;
    double sampleRate = 48000.0;

    double waveAt(std::size_t frame) const {
        const double cycles = double(frame - startFrame) * frequency / sampleRate;
        return toneWaveform()->valueAt(cycles - std::floor(cycles));
    }
    // The gain at a frame, or NaN where the waveform is too close to zero to tell.
    double gainAt(std::size_t frame) const {
        if (frame < startFrame || frame >= samples.size()) return std::nan("");
        const double w = waveAt(frame);
        return std::abs(w) > 0.5 ? samples[frame] / w : std::nan("");
    }
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    LogSink previous_;
};

} // namespace quendel::testing
