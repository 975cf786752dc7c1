#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quendel {

// One period of a tone as a band-limited wavetable. A waveform is described by its Fourier
// coefficients (cosine terms `real`, sine terms `imag`; index 0 is the constant term, which a
// tone ignores) and normalised so that its loudest point reaches exactly 1.
//
// To keep high notes free of aliasing the table is kept at several resolutions: each level drops
// the upper half of the harmonics of the one before, and a tone uses the richest level whose
// harmonics all stay below half the sample rate. Waveforms are immutable once built.
class Waveform {
public:
    static constexpr int TABLE_BITS = 12;
    static constexpr int TABLE_SIZE = 1 << TABLE_BITS;

    Waveform(std::vector<double> real, std::vector<double> imag);

    // Number of harmonics of the full waveform (the highest index with a non-zero term).
    int harmonicCount() const { return harmonics_; }

    // The scale applied to the raw coefficients: 1 / the peak of their sum over one period.
    double normalisation() const { return scale_; }

    // The normalised value at a phase given in cycles (0..1 is one period), computed from the
    // coefficients with every harmonic.
    double valueAt(double cycles) const;

    // The table for a tone of this frequency: TABLE_SIZE + 1 samples (the last repeats the first).
    const float* tableFor(double frequency, double sampleRate) const;

private:
    struct Level {
        int harmonics = 0;
        std::vector<float> samples;
    };

    std::vector<double> real_;
    std::vector<double> imag_;
    int harmonics_ = 0;
    double scale_ = 1.0;
    std::vector<Level> levels_; // richest first
};

// The program's one tone: the fundamental with the second, third and fourth harmonics at
// 0.6, 0.4 and 0.2 of its amplitude, all in sine phase. Built once, shared by every note.
std::shared_ptr<const Waveform> toneWaveform();

// A square wave (odd harmonics at 1/k), as used by metronome clicks. Built once.
std::shared_ptr<const Waveform> squareWaveform();

} // namespace quendel
