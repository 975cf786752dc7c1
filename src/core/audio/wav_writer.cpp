/*
 * Encodes mono float samples as a 16-bit PCM WAV image: a 44-byte RIFF header, then each sample
 * clipped and scaled to a little-endian integer. writeWavFile checks the size fits the 32-bit RIFF
 * fields, encodes, writes a temporary file beside the target and renames it over the target. Every
 * failure removes the temporary file and reports through the optional error string.
 */
#include "core/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <system_error>

namespace quendel {
namespace {

// Writes little-endian fields into a buffer sized beforehand.
struct ByteWriter {
    // Next byte to fill. It is never bounds-checked, so the caller sizes the buffer to exactly the
    // bytes written.
    std::uint8_t* at;

    void put16(std::uint16_t v) {
        *at++ = static_cast<std::uint8_t>(v & 0xFF);
        *at++ = static_cast<std::uint8_t>(v >> 8);
    }
    void put32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            *at++ = static_cast<std::uint8_t>((v >> shift) & 0xFF);
    }
    // Copies only the four letters and drops the string literal's terminating NUL.
    void putTag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i)
            *at++ = static_cast<std::uint8_t>(tag[i]);
    }
};

} // namespace

std::vector<std::uint8_t> encodeWav16(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    ByteWriter w{out.data()};
    w.putTag("RIFF");
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    w.put32(36 + dataBytes);
    w.putTag("WAVE");
    w.putTag("fmt ");
    w.put32(16);                                         // chunk size
    w.put16(1);                                          // PCM
    w.put16(1);                                          // mono
    w.put32(static_cast<std::uint32_t>(sampleRate));     // frames per second
    w.put32(static_cast<std::uint32_t>(sampleRate) * 2); // bytes per second
    w.put16(2);                                          // bytes per frame
    w.put16(16);                                         // bits per sample
    w.putTag("data");
    w.put32(dataBytes);
    for (float s : samples) {
        // Non-finite samples become silence. Example: 0.5 times 32767 is 16383.5, which lrint
        // rounds to 16384 under the default rounding; -1 maps to -32767.
        const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        const auto v = static_cast<std::int16_t>(std::lrint(clipped * 32767.0f));
        w.put16(static_cast<std::uint16_t>(v));
    }
    return out;
}

bool writeWavFile(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
                  std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // The largest sample count for which 36 + 2·n still fits the 32-bit RIFF size field.
    if (samples.size() > (0xFFFFFFFFull - 36) / 2)
        return fail("the sound is too long for a WAV file");
    const std::vector<std::uint8_t> bytes = encodeWav16(samples, sampleRate);

    std::random_device random;
    std::filesystem::path temp = path;
    // A random suffix keeps two writes to the same target from sharing a temporary file.
    temp += ".tmp-" + std::to_string(random());
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return fail("cannot write " + path.string());
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        // Closing flushes the stream, so checking the state after close also catches write
        // failures.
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
