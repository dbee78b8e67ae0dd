#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace Engine {

// A 16-bit PCM WAV file of the clip (what ContentReader::ReadClip reads back): for tools
// that generate content and for test fixtures.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);
// Writes it to a file; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace Engine
