#pragma once
#include <string>
#include <vector>

#include "Level.h"
#include "Sounds.h"

namespace ContentGen {

// Reads every design under designsDir (file names sorted; "05_fish.json" becomes level folder
// "L05") and builds the levels in that order.
std::vector<Level> BuildLevels(const std::string& designsDir);

// Regenerates the whole content folder: levels, catalogues, sounds, thumbnails, tool settings,
// and the contact sheet under Preview/.
void GenerateAll(const std::string& designsDir, const std::string& contentRoot, const SoundOptions& sound = {});

}  // namespace ContentGen
