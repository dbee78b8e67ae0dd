#pragma once
#include <cstdlib>
#include <string>

#include <glm/vec4.hpp>

namespace Kesto::ToolSkins {

// The colours of the tool skins, in the order of their reward items (the order of the models
// in the level scene). The item pictures and the 3D models share them. Skins added later go
// at the end, so the item indices kept in players' records still name the same skins.
struct Gun {
    const char* body;
    const char* accent;
    const char* yarn;
    int level;   // the level that earns it, or kLoginGift
};
inline constexpr int kLoginGift = -1;   // given on the fifth login day instead
inline constexpr Gun kGuns[] = {{"#ff7b54", "#ffd56b", "#e63950", 0},          {"#4d96ff", "#6bcbff", "#ffd23f", 2},
                                {"#6bcb77", "#c9f29b", "#9b5de5", 5},          {"#b388eb", "#f7aef8", "#00bbf9", 8},
                                {"#ffd23f", "#ff9f1c", "#2ec4b6", kLoginGift}, {"#2ec4b6", "#cbf3f0", "#ff9f1c", 14},
                                {"#3d405b", "#ffd23f", "#ef476f", 18}};

struct Scissors {
    const char* handle;
    const char* blade;
    int level;   // the level that earns it
};
inline constexpr Scissors kScissors[] = {{"#e63950", "#c9d1d9", 0},  {"#2ec4b6", "#e0e6ea", 3},  {"#9b5de5", "#ffe08a", 7},
                                         {"#ff9f1c", "#e0e6ea", 12}, {"#06d6a0", "#ffd166", 20}};

struct Shaver {
    const char* body;
    const char* head;
    int level;
};
inline constexpr Shaver kShavers[] = {{"#3a86ff", "#8ecae6", 0},  {"#ff006e", "#ffafcc", 4},  {"#2b2d42", "#ffd166", 9},
                                      {"#06d6a0", "#caffbf", 16}, {"#f15bb5", "#fee440", 22}};

// "#rrggbb" as an opaque colour.
inline glm::vec4 Color(const char* hex) {
    const long v = std::strtol(hex + 1, nullptr, 16);
    return {((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f, (v & 0xff) / 255.f, 1.f};
}

}  // namespace Kesto::ToolSkins
