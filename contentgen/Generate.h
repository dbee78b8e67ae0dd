#pragma once
#include <string>
#include <vector>

#include "Design.h"
#include "Level.h"
#include "Sounds.h"

namespace ContentGen {

// What a design's colours tell a designer. `refused`: pairs a player could not tell apart at
// all (alike with normal vision, or alike under a dichromacy and marked by the same colour
// symbol). `notes`: pairs only the colour symbols keep apart under a dichromacy. One line each,
// naming the colours, the vision and their ΔE00.
struct ColourReport {
    std::vector<std::string> refused;
    std::vector<std::string> notes;
};
ColourReport CheckColours(const std::vector<glm::vec4>& colors);
ColourReport CheckColours(const Design& design);

// Reads every design under designsDir (file names sorted; "05_fish.json" becomes level folder
// "L05") and builds the levels in that order. A design whose colours are refused
// (CheckColours) throws with its lines; the notes of every design go to `notes` when given.
std::vector<Level> BuildLevels(const std::string& designsDir, std::vector<std::string>* notes = nullptr);

// Regenerates the whole content folder: levels, catalogues, sounds, thumbnails, tool settings,
// and the contact sheet under Preview/.
// Returns the designs' colour notes.
std::vector<std::string> GenerateAll(const std::string& designsDir, const std::string& contentRoot,
                                     const SoundOptions& sound = {});

}  // namespace ContentGen
