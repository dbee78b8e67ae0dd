#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ContentGen {

// Ogg Vorbis encoding for the rendered music and cues; like the synthesiser, only in
// builds made for `make content`. A fixed stream serial and no comments, so the same
// samples always give the same bytes. The comment header carries our own vendor string.
class VorbisEncoder {
public:
    static bool BuiltIn();
    // Interleaved samples -1..1; quality 0..1 (0.4 is about 128 kbit/s for stereo).
    static std::vector<unsigned char> Encode(const std::vector<float>& samples, int channels, int rate, float quality);

    static constexpr const char* kVendor = "Kesto";
    // A Vorbis comment header packet with this vendor string and no user comments.
    static std::vector<unsigned char> CommentHeader(const std::string& vendor);
};

}  // namespace ContentGen
