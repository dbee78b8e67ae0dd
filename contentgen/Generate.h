#pragma once
#include <string>
#include <vector>

#include "Design.h"
#include "Level.h"
#include "Sounds.h"

namespace ContentGen {

// Reads every design under designsDir (file names sorted; "05_fish.json" becomes level folder
// "L05") and builds the levels in that order; each design passes CheckColourSymbols first.
std::vector<Level> BuildLevels(const std::string& designsDir);
// Throws, naming the file and the colours, when two colours of the design look alike under
// some vision (CheckColourVision) and carry the same colour symbol.
void CheckColourSymbols(const Design& design);

// Regenerates the whole content folder: levels, catalogues, sounds, thumbnails, tool settings,
// and the contact sheet under Preview/.
void GenerateAll(const std::string& designsDir, const std::string& contentRoot, const SoundOptions& sound = {});

}  // namespace ContentGen
