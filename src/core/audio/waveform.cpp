/*
 * Turns Fourier coefficients into normalised wavetables. The constructor finds the highest
 * non-zero harmonic and sums the harmonics into a table using a shared sine table and integer
 * index arithmetic. It locates the peak (table maximum refined by a golden-section search on the
 * exact sum), scales everything so that peak is 1, and stores levels that halve the harmonic count
 * down to one. tableFor walks those levels richest first; valueAt evaluates the exact scaled sum.
 */
#include "core/audio/waveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quendel {
namespace {

// With TABLE_SIZE 4096 this is 2047, the highest harmonic the table can hold below its own
// half-size.
constexpr int MAX_HARMONICS = Waveform::TABLE_SIZE / 2 - 1;
constexpr int SQUARE_HARMONICS = 256;

// sin(2π i / TABLE_SIZE) for every table index: a harmonic k at index i is entry (k·i) mod size.
const std::vector<double>& sineTable() {
    static const std::vector<double> table = [] {
        std::vector<double> t(Waveform::TABLE_SIZE);
        for (int i = 0; i < Waveform::TABLE_SIZE; ++i)
            t[i] = std::sin(2.0 * std::numbers::pi * i / Waveform::TABLE_SIZE);
        return t;
    }();
    return table;
}

// Missing coefficients count as zero, so the two lists may differ in length, e.g. the square
// wave's empty cosine list.
double term(const std::vector<double>& v, int k) {
    return k < static_cast<int>(v.size()) ? v[k] : 0.0;
}

} // namespace

Waveform::Waveform(std::vector<double> real, std::vector<double> imag)
    : real_(std::move(real)), imag_(std::move(imag)) {
    const int terms = static_cast<int>(std::max(real_.size(), imag_.size()));
    // Index 0, the constant term, is skipped. harmonics_ ends at the highest non-zero harmonic and
    // stays 0 when all terms are zero.
    for (int k = 1; k < terms && k <= MAX_HARMONICS; ++k)
        if (term(real_, k) != 0.0 || term(imag_, k) != 0.0) harmonics_ = k;

    // The raw sums, one table per level, using exact table-index arithmetic for the harmonics.
    const auto& sine = sineTable();
    constexpr int mask = TABLE_SIZE - 1;
    auto rawTable = [&](int harmonics) {
        std::vector<double> t(TABLE_SIZE, 0.0);
        for (int k = 1; k <= harmonics; ++k) {
            const double a = term(real_, k), b = term(imag_, k);
            if (a == 0.0 && b == 0.0) continue;
            for (int i = 0; i < TABLE_SIZE; ++i) {
                // Because TABLE_SIZE is a power of two, masking gives (k·i) mod TABLE_SIZE
                // exactly. The cosine reads the sine a quarter period later, since cos x = sin(x +
                // π/2).
                const int idx = (k * i) & mask;
                t[i] += b * sine[idx] + a * sine[(idx + TABLE_SIZE / 4) & mask];
            }
        }
        return t;
    };

    // The peak of the full waveform: the loudest table sample, then refined between its
    // neighbours by a golden-section search on the exact sum.
    const std::vector<double> full = rawTable(harmonics_);
    int best = 0;
    for (int i = 1; i < TABLE_SIZE; ++i)
        if (std::abs(full[i]) > std::abs(full[best])) best = i;
    auto rawAt = [&](double cycles) {
        double sum = 0.0;
        for (int k = 1; k <= harmonics_; ++k) {
            const double w = 2.0 * std::numbers::pi * k * cycles;
            sum += term(real_, k) * std::cos(w) + term(imag_, k) * std::sin(w);
        }
        return std::abs(sum);
    };
    // The search brackets one table step on either side of the loudest sample; a negative phase at
    // best = 0 is fine because the sum is periodic.
    double lo = (best - 1.0) / TABLE_SIZE, hi = (best + 1.0) / TABLE_SIZE;
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    double f1 = rawAt(x1), f2 = rawAt(x2);
    // Each step keeps 0.618 of the interval, so 60 steps narrow it to about 3e-13 of its first
    // width.
    for (int iteration = 0; iteration < 60; ++iteration) {
        if (f1 < f2) {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = rawAt(x2);
        } else {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = rawAt(x1);
        }
    }
    // Taking the table sample into the maximum means no scaled table entry can exceed 1 in
    // magnitude.
    const double peak = std::max({std::abs(full[best]), f1, f2});
    // An all-zero waveform has no peak and is left unscaled.
    scale_ = peak > 0.0 ? 1.0 / peak : 1.0;

    // Example: the square wave's 255 harmonics give levels of 255, 127, 63, 31, 15, 7, 3 and 1
    // harmonics; the tone's 4 give 4, 2 and 1. A waveform with no harmonics still gets one
    // (silent) level.
    for (int h = std::max(harmonics_, 1); h >= 1; h /= 2) {
        const std::vector<double> raw = h == harmonics_ ? full : rawTable(h);
        Level level;
        level.harmonics = h;
        level.samples.resize(TABLE_SIZE + 1);
        for (int i = 0; i < TABLE_SIZE; ++i)
            level.samples[i] = static_cast<float>(raw[i] * scale_);
        // A guard sample equal to the first, so reading between the last entry and the wrap needs
        // no index wrap.
        level.samples[TABLE_SIZE] = level.samples[0];
        levels_.push_back(std::move(level));
        if (h == 1) break;
    }
}

double Waveform::valueAt(double cycles) const {
    double sum = 0.0;
    for (int k = 1; k <= harmonics_; ++k) {
        const double w = 2.0 * std::numbers::pi * k * cycles;
        sum += term(real_, k) * std::cos(w) + term(imag_, k) * std::sin(w);
    }
    return sum * scale_;
}

const float* Waveform::tableFor(double frequency, double sampleRate) const {
    const double nyquist = sampleRate / 2.0;
    // Example at 48000 Hz: a 1000 Hz square wave rejects levels 255 through 31 and uses 15, since
    // 15000 < 24000. When no level fits, the single-harmonic one is used.
    for (const Level& level : levels_)
        if (level.harmonics * std::abs(frequency) < nyquist) return level.samples.data();
    return levels_.back().samples.data();
}

std::shared_ptr<const Waveform> toneWaveform() {
    // Cosine terms are all zero; the sine terms 1, 0.6, 0.4 and 0.2 are harmonics 1 to 4.
    static const auto tone = std::make_shared<const Waveform>(
        std::vector<double>{0, 0, 0, 0, 0}, std::vector<double>{0, 1, 0.6, 0.4, 0.2});
    return tone;
}

std::shared_ptr<const Waveform> squareWaveform() {
    static const auto square = [] {
        std::vector<double> imag(SQUARE_HARMONICS + 1, 0.0);
        // 4/(πk) on odd k is the Fourier series of a unit square wave; its overshoot near the
        // edges is scaled back to 1 by the normalisation.
        for (int k = 1; k <= SQUARE_HARMONICS; k += 2)
            imag[k] = 4.0 / (std::numbers::pi * k);
        return std::make_shared<const Waveform>(std::vector<double>{}, std::move(imag));
    }();
    return square;
}

} // namespace quendel
