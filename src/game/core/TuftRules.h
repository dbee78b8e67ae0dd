#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Kesto::Tools {

// Footprint of one yarn piece at unit scale, in its local x (across the yarn) and local z
// (along it). Punched pixels and holder pixels are scaled from it; the content is laid out
// so that neighbouring pieces just overlap.
inline constexpr glm::vec2 kYarnPieceSize{0.22f, 0.12f};

// The work a level may ask of the gun: stitches at least kMinPaintInterval apart and at most
// kMaxYarnPixels of them along all its paths (the longest shipped level lays about 1,400).
inline constexpr float kMinPaintInterval = 0.02f;
inline constexpr int kMaxYarnPixels = 20000;

// The points where the gun punches yarn after travelling from `from` (where it was when the
// last points were laid, or where it was lowered) to `to`, one every `interval` world units:
// none while the distance is below the interval (the caller keeps `from` so the distance
// accumulates), otherwise n = floor(d / interval) + 1 points from `from` up to, not including,
// `to`, and never more than kMaxYarnPixels (they spread out then). A non-positive or
// non-finite interval, or a non-finite distance, punches nothing.
std::vector<glm::vec3> PunchPoints(glm::vec3 from, glm::vec3 to, float interval);

// True when a last punch point exists; (0, 0, 0) stands for "none yet".
bool HasPunchPoint(glm::vec3 prev);

// A punched pixel's local Euler angles (degrees, each in [0, 360)) with its turn about the
// cloth's normal folded into [0, 180]: a yarn piece looks the same both ways round.
glm::vec3 FoldedYarnEuler(glm::vec3 localEuler);

// Largest local-z step to the next pixel of a column that still counts as adjacent in the
// pixel reveal: 0.2, or 0.4 for levels whose reward condition (their catalogue index) is above 5.
float RevealRowStep(int rewardCondition);

// Whether the reveal runs on from the current pixel to the next without lifting the gun:
// same world x (exact comparison) and the next pixel's local z at most one row step further.
bool IsAdjacentPixel(float currentWorldX, float currentLocalZ, float nextWorldX, float nextLocalZ, float rowStep);

}  // namespace Kesto::Tools
