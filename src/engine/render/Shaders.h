#pragma once
#include <string>

namespace Engine::Shaders {

// Shader sources without their #version line: the GL backend puts the one its
// context speaks in front (desktop 3.3 core or ES 3.0), so every source must stay
// inside what both languages share.
struct Source {
    const char* vertex;
    const char* fragment;
};

// The material shader names the renderer knows: "lit", "unlit", "yarn", "rug", "glue",
// "backing", "burlap", "particle", "line", "ui". Unknown names draw as "lit".
Source Get(const std::string& shaderName);
bool Known(const std::string& shaderName);

}  // namespace Engine::Shaders
