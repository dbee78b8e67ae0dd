// A sound clip as read from content: samples decoded, or Ogg Vorbis kept encoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A clip: a WAV file decoded to interleaved signed 16-bit samples, or an Ogg Vorbis file
// kept encoded (vorbis) and decoded as it plays, with its length in sample frames.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
    std::shared_ptr<const std::vector<unsigned char>> vorbis;
    size_t vorbisFrames = 0;
    size_t Frames() const { return vorbis ? vorbisFrames : channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
