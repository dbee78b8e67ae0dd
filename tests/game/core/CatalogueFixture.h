#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Testing {

// Writes a small, valid set of catalogues with their pictures, materials and clips under
// root (a content folder): `levels` levels L01.. (each with empty outline and tufting paths, no
// holders and a two-waypoint cut path), the rewards below, the twelve sounds.
//   GUN: LEVEL 0, LEVEL 2, RETENTION 1 | SCISSORS: LEVEL 0, LEVEL 5 | SHAVER: LEVEL 1, LEVEL 3
//   TABLE: GOLD 100, LEVEL 0 | GOLD: RETENTION 0, 2..6 (seven RETENTION entries in all)
void WriteTestCatalogue(const std::filesystem::path& root, int levels = 3);

// Loads a JSON file, lets the test change it and writes it back.
void EditJson(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& edit);

}  // namespace Testing
