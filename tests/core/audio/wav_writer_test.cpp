/*
 * Tests the WAV encoder and file writer. The encoder must produce a 44-byte header for mono 16-bit
 * PCM followed by clamped samples. Writing a file must replace any earlier one, leave nothing else
 * in the directory, and report failures through the optional error string.
 */
#include "core/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quendel {
namespace {

// Reads little-endian values; the top byte is widened to uint32 before the 24-bit shift so the
// shift cannot move into int's sign bit.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Samples follow the 44-byte header at two bytes each, so sample i starts at byte 44 + 2i.
std::int16_t sampleAt(const std::vector<std::uint8_t>& b, std::size_t index) {
    return static_cast<std::int16_t>(read16(b, 44 + 2 * index));
}

TEST(WavWriter, EncodesMono16BitPcm) {
    const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f};
    const auto bytes = encodeWav16(samples, 48000);
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(read32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(read32(bytes, 16), 16u);
    EXPECT_EQ(read16(bytes, 20), 1); // PCM
    EXPECT_EQ(read16(bytes, 22), 1); // mono
    EXPECT_EQ(read32(bytes, 24), 48000u);
    // The byte rate is 48000 frames per second times 2 bytes per mono 16-bit frame.
    EXPECT_EQ(read32(bytes, 28), 96000u);
    EXPECT_EQ(read16(bytes, 32), 2);
    EXPECT_EQ(read16(bytes, 34), 16);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(read32(bytes, 40), 2 * samples.size());
    // 0.5 gives 16384 and -0.5 gives -16384. ±1.0 and the out-of-range 1.7 and -3.0 all clamp to
    // the symmetric ±32767.
    const std::vector<std::int16_t> expected{0, 16384, -16384, 32767, -32767, 32767, -32767};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sampleAt(bytes, i), expected[i]) << i;
}

TEST(WavWriter, WritesAtomicallyAndReportsFailures) {
    const auto dir = std::filesystem::temp_directory_path() / "quendel-wav-writer-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "note.wav";

    ASSERT_TRUE(writeWavFile(file, std::vector<float>(100, 0.25f), 48000));
    // The second, shorter write must fully replace the first, not leave the old 100-sample data
    // behind.
    ASSERT_TRUE(writeWavFile(file, std::vector<float>(10, 0.5f), 48000)); // replaces it
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.size(), 44u + 20);
    // The last of the ten 0.5 samples encodes as 16384.
    EXPECT_EQ(sampleAt(bytes, 9), 16384);
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    std::string error;
    // The parent directory does not exist, so the write fails and fills the error string.
    EXPECT_FALSE(writeWavFile(dir / "missing" / "note.wav", std::vector<float>(10), 48000, &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quendel
