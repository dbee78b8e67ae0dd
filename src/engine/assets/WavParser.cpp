// The WAV parser: a RIFF file's format and data chunks read into 16-bit samples.
#include "engine/assets/WavParser.h"

#include <cstdint>
#include <cstring>

#include "engine/assets/ContentError.h"

namespace Engine {

namespace {

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Walks the chunks first and judges the values afterwards, so the format and data chunks may come
// in either order and other chunks are passed over.
AudioClipPtr ParseWav(const std::vector<unsigned char>& b, const std::string& shown) {
    auto bad = [&](const std::string& field, const std::string& problem) -> ContentError {
        return ContentError(shown, field, problem);
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw bad("", "not a WAV file (no RIFF/WAVE header)");
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A tail too short for a chunk header is ignored.
    while (pos + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + pos;
        const std::uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // Compared with what is left, since body never exceeds the file size and the subtraction
        // cannot wrap.
        if (size > b.size() - body) throw bad(std::string(reinterpret_cast<const char*>(chunk), 4), "chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) throw bad("fmt", "format chunk too short");
            const unsigned char* f = b.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            // A rate beyond the int range comes out negative and is refused by the range test
            // below.
            rate = int(U32(f + 4));
            bits = U16(f + 14);
            if (format == 0xFFFE && size >= 40) format = U16(f + 24);  // extensible: the sub-format's tag
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Points into b without copying; if the chunk occurs twice, the later one counts.
            data = b.data() + body;
            dataSize = size;
        }
        // A chunk of 5 bytes takes up 6. When the file ends without the padding byte, pos lands
        // one past the end and the loop stops.
        pos = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFmt) throw bad("fmt", "missing format chunk");
    if (!data) throw bad("data", "missing data chunk");
    if (format != 1) throw bad("fmt.format", "only uncompressed PCM is supported (format " + std::to_string(format) + ")");
    if (channels != 1 && channels != 2) throw bad("fmt.channels", "only mono or stereo is supported (" + std::to_string(channels) + ")");
    if (bits != 8 && bits != 16) throw bad("fmt.bitsPerSample", "only 8- or 16-bit samples are supported (" + std::to_string(bits) + ")");
    if (rate <= 0 || rate > 384000) throw bad("fmt.sampleRate", "implausible sample rate " + std::to_string(rate));
    // 16-bit stereo has 4 bytes a frame, so 1002 bytes of data would be refused.
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    if (dataSize % frameBytes != 0) throw bad("data", "length is not a whole number of sample frames");

    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    // Counts single samples, so a stereo frame counts as two.
    const size_t count = dataSize / size_t(bits / 8);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // 8-bit values are centred on 128 and widened: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        if (bits == 8)
            clip->samples[i] = std::int16_t((int(data[i]) - 128) * 256);  // 8-bit WAV is unsigned
        else
            clip->samples[i] = std::int16_t(U16(data + 2 * i));
    }
    return clip;
}

}  // namespace Engine
