/*
 * Builds a WAV file in memory, a 44-byte header followed by the clip's samples, and optionally
 * writes it to disk in one call. The Put helpers append integers low byte first, as the format
 * requires.
 */
#include "engine/assets/WavWriter.h"

#include <fstream>

namespace Engine {

namespace {
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const std::uint16_t channels = std::uint16_t(clip.channels);
    const std::uint32_t rate = std::uint32_t(clip.sampleRate);
    const std::uint32_t dataBytes = std::uint32_t(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: the 36 remaining header bytes plus the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: stereo at 44100 gives 176400 and 4.
    Put32(out, rate * channels * 2);
    Put16(out, std::uint16_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : clip.samples) Put16(out, std::uint16_t(s));
    return out;
}

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
    auto bytes = EncodeWav(clip);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state, so the write does nothing and this
    // returns false.
    return bool(f);
}

}  // namespace Engine
