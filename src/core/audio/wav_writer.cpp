#include "core/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <system_error>

namespace quendel {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

std::vector<std::uint8_t> encodeWav16(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);                                         // chunk size
    put16(out, 1);                                          // PCM
    put16(out, 1);                                          // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));     // frames per second
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2); // bytes per second
    put16(out, 2);                                          // bytes per frame
    put16(out, 16);                                         // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        const auto v = static_cast<std::int16_t>(std::lrint(clipped * 32767.0f));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool writeWavFile(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
                  std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (samples.size() > (0xFFFFFFFFull - 36) / 2)
        return fail("the sound is too long for a WAV file");
    const std::vector<std::uint8_t> bytes = encodeWav16(samples, sampleRate);

    std::random_device random;
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(random());
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return fail("cannot write " + path.string());
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return fail("cannot write " + path.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail("cannot write " + path.string() + ": " + ec.message());
    }
    return true;
}

} // namespace quendel
