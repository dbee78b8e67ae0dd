#pragma once
#include <cstdlib>
#include <string>

#include <glm/vec4.hpp>

namespace Kesto::ToolSkins {

// The colours of the scissors and shaver skins, in the order of their reward items (the
// order of the models in the level scene). The item pictures and the 3D models share them.
struct Scissors {
    const char* handle;
    const char* blade;
    int level;   // the level that earns it
};
inline constexpr Scissors kScissors[] = {{"#e63950", "#c9d1d9", 0}, {"#2ec4b6", "#e0e6ea", 3}, {"#9b5de5", "#ffe08a", 7}};

struct Shaver {
    const char* body;
    const char* head;
    int level;
};
inline constexpr Shaver kShavers[] = {{"#3a86ff", "#8ecae6", 0}, {"#ff006e", "#ffafcc", 4}, {"#2b2d42", "#ffd166", 9}};

// "#rrggbb" as an opaque colour.
inline glm::vec4 Color(const char* hex) {
    const long v = std::strtol(hex + 1, nullptr, 16);
    return {((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f, (v & 0xff) / 255.f, 1.f};
}

}  // namespace Kesto::ToolSkins
