// The Ogg check: a Vorbis clip's pages and headers checked as it is read, kept encoded.
#include "engine/assets/OggClip.h"

#include <stdexcept>
#include <utility>

#include "engine/assets/ContentError.h"
#include "engine/assets/VorbisDecoder.h"

namespace Engine {

// Pages are checked first, then headers, then the stream info is read, and a problem found at each
// stage is thrown as a ContentError naming shown.
AudioClipPtr ReadVorbisClip(std::vector<unsigned char> bytes, const std::string& shown) {
    if (std::string problem = VorbisDecoder::CheckPages(bytes.data(), bytes.size()); !problem.empty())
        throw ContentError(shown, "", problem);
    if (std::string problem = VorbisDecoder::CheckHeaders(bytes.data(), bytes.size()); !problem.empty())
        throw ContentError(shown, "", problem);
    // The bytes are moved, not copied, so the parameter must not be read after this; the clip
    // takes over this shared buffer at the end.
    auto encoded = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    auto clip = std::make_shared<AudioClip>();
    try {
        const VorbisDecoder::Info info = VorbisDecoder::ReadInfo(encoded->data(), encoded->size());
        clip->sampleRate = info.sampleRate;
        clip->channels = info.channels;
        clip->vorbisFrames = info.frames;
    } catch (const std::runtime_error& e) {
        throw ContentError(shown, "", e.what());
    }
    // Readable headers do not prove there is sound, so a stream of zero frames is refused
    // separately.
    if (clip->vorbisFrames == 0) throw ContentError(shown, "", "the stream holds no samples");
    clip->vorbis = std::move(encoded);
    return clip;
}

}  // namespace Engine
