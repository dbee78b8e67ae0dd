#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/VorbisDecoder.h"

namespace Engine {

// What an Ogg voice plays, a block at a time: kBlockFrames frames decoded from its clip,
// starting over at the end when it loops. The OpenAL backend queues the blocks.
class VorbisStream {
public:
    static constexpr size_t kBlockFrames = 8192;

    // Opens the clip's decoder (throws std::runtime_error naming the problem).
    VorbisStream(EncodedBytes bytes, bool loop);

    // The next block, interleaved, Channels() samples a frame; empty once a stream that does
    // not loop is over, or one that loops holds nothing (or nothing more can be decoded).
    const std::vector<std::int16_t>& NextBlock();
    bool Ended() const { return ended_; }
    // From the first sample again.
    void Restart();

    int Channels() const { return decoder_.Channels(); }
    int SampleRate() const { return decoder_.SampleRate(); }

private:
    VorbisDecoder decoder_;
    bool loop_;
    bool ended_ = false;
    std::vector<std::int16_t> block_;
};

}  // namespace Engine
