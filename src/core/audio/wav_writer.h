#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quendel {

// A mono signal as a 16-bit PCM WAV file image. Samples are clipped to [-1, 1].
std::vector<std::uint8_t> encodeWav16(std::span<const float> samples, int sampleRate);

// Writes the file atomically: a temporary file beside it, renamed over the target once complete.
// Answers false with `error` set when it could not be written; the target is then unchanged.
bool writeWavFile(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
                  std::string* error = nullptr);

} // namespace quendel
