// The Ogg check: a Vorbis clip's pages and headers checked as it is read, kept encoded.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"

namespace Engine {

// An Ogg Vorbis clip stays encoded; every page is checked first so damage shows now, not
// mid-song (throws ContentError naming shown).
AudioClipPtr ReadVorbisClip(std::vector<unsigned char> bytes, const std::string& shown);

}  // namespace Engine
