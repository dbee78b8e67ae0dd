// The WAV parser: a RIFF file's format and data chunks read into 16-bit samples.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"

namespace Engine {

// Uncompressed PCM, mono or stereo, 8 or 16 bits, as signed 16-bit samples; anything else
// throws ContentError naming shown and the field. The clip has no name yet.
AudioClipPtr ParseWav(const std::vector<unsigned char>& bytes, const std::string& shown);

}  // namespace Engine
