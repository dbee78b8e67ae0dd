#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Design.h"

namespace ContentGen {

// How a colour is seen: with full colour vision, or with one of the three kinds of
// dichromacy (one cone type missing).
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
const char* VisionName(Vision v);

// Two yarn colours of a design (indices into its colours, first < second) that look too
// alike under one kind of vision, with their CIEDE2000 difference as seen that way.
struct ClosePair {
    int first = 0;
    int second = 0;
    Vision vision = Vision::Normal;
    float deltaE = 0.f;
};

// Yarn colours closer than this (CIEDE2000) are hard to tell apart at a glance. Two patches
// side by side differ visibly from about 1-2; but a yarn button and the patch of rug it
// belongs to are seen apart, small, on a phone, so ten times that is asked for.
inline constexpr float kMinColourDifference = 10.f;

// sRGB (0..1) as seen under a vision, in sRGB again.
glm::vec3 SimulateVision(glm::vec3 srgb, Vision v);
// sRGB (0..1) to CIELAB (D65 white).
glm::vec3 SrgbToLab(glm::vec3 srgb);
// The CIEDE2000 colour difference of two CIELAB colours.
float DeltaE2000(glm::vec3 lab1, glm::vec3 lab2);

// Every pair of the colours that is closer than minDifference under some vision, normal
// vision included; pairs in index order, each vision in the order of the enumeration.
std::vector<ClosePair> CheckColourVision(const std::vector<glm::vec4>& colors,
                                         float minDifference = kMinColourDifference);
std::vector<ClosePair> CheckColourVision(const Design& design, float minDifference = kMinColourDifference);

// "colours 1 #ffd23f and 2 #ff9f1c look alike under deuteranopia (ΔE00 7.4)".
std::string Describe(const ClosePair& pair, const std::vector<glm::vec4>& colors);

}  // namespace ContentGen
