#pragma once
#include <string>

namespace ContentGen {

// Synthesises every clip of the sound table into contentRoot/Sounds/ as 16-bit WAV.
void WriteSounds(const std::string& contentRoot);

}  // namespace ContentGen
