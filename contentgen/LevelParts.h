// The parts a level is built from, each made in a file of its own, and the measures they share.
#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Level.h"
#include "Raster.h"

namespace ContentGen {

// The measures every path is written with (LevelPaths.cpp).
float Length(glm::vec2 d);
// Texel points as cloth points.
std::vector<glm::vec2> ToCloth(const Raster& r, const std::vector<glm::vec2>& texels);
// Rounds a point the way it is written, so lengths and durations match the file.
glm::vec3 Snap(glm::vec3 p);
float PolylineLength(glm::vec3 start, const std::vector<glm::vec3>& pts);
// Seconds for a path of that length at that speed, as written (at least a tenth).
float DurationFor(float length, float speed);

std::vector<Path> BuildOutline(const Level& lv);    // LevelOutline.cpp
std::vector<Path> BuildTufting(const Level& lv);    // LevelTufting.cpp
std::vector<Holder> BuildHolders(const Level& lv);  // LevelHolders.cpp
Path BuildCut(const Level& lv);                     // LevelCut.cpp

// LevelPictures.cpp
Image OutlinePicture(const Level& lv);
Image CutoutPicture(const Level& lv);
// The target picture with a bound edge, as a finished rug looks.
Image PerfectPicture(const Level& lv);

}  // namespace ContentGen
