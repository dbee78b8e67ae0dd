#pragma once
#include <string>
#include <vector>

#include "Level.h"

namespace ContentGen {

// Item pictures (guns, scissors, shavers, tables, the coin) under Rewards/ and the reward
// catalogue naming them.
void WriteRewards(const std::string& contentRoot);
// The level catalogue, the sound table, the tool settings and the shared materials.
void WriteLevelCatalogue(const std::vector<Level>& levels, const std::string& contentRoot);
void WriteSoundTable(const std::string& contentRoot);
void WriteTools(const std::string& contentRoot);
// The build's settings: the web pages of the settings popup.
void WriteSettings(const std::string& contentRoot);
void WriteSharedMaterials(const std::string& contentRoot);

}  // namespace ContentGen
