/*
 * Decodes into one reused buffer, so the block NextBlock returns holds only until the next call;
 * once ended_ is set, blocks stay empty until Restart.
 */
#include "engine/audio/VorbisStream.h"

namespace Engine {

VorbisStream::VorbisStream(EncodedBytes bytes, bool loop) : decoder_(std::move(bytes)), loop_(loop) {}

const std::vector<std::int16_t>& VorbisStream::NextBlock() {
    block_.clear();
    if (ended_) return block_;
    const size_t ch = size_t(decoder_.Channels());
    block_.resize(kBlockFrames * ch);
    size_t got = decoder_.Read(block_.data(), kBlockFrames);
    // A looping clip shorter than a block is repeated to fill it: 3000 frames give 3000 + 3000 +
    // 2192 = 8192.
    while (got < kBlockFrames && loop_) {
        decoder_.Rewind();
        const size_t more = decoder_.Read(block_.data() + got * ch, kBlockFrames - got);
        if (more == 0) break;   // an empty stream would loop for ever
        got += more;
    }
    if (got < kBlockFrames && !loop_) ended_ = true;
    if (got == 0) ended_ = true;
    block_.resize(got * ch);
    return block_;
}

void VorbisStream::Restart() {
    decoder_.Rewind();
    ended_ = false;
}

}  // namespace Engine
