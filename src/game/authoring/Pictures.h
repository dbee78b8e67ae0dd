#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Material.h"
#include "engine/core/Texture.h"

namespace Kesto::Pictures {

// Small pictures drawn in code for the scenes' UI (anti-aliased, white where a tint goes).
Engine::TexturePtr Disc(int size, glm::u8vec4 color);
Engine::TexturePtr Ring(int size, float thickness, glm::u8vec4 color);
// A rounded rectangle, corner radius in texels.
Engine::TexturePtr RoundedRect(int width, int height, float radius, glm::u8vec4 fill);
// The rim of a rounded rectangle, thickness in texels.
Engine::TexturePtr RoundedOutline(int width, int height, float radius, float thickness, glm::u8vec4 color);
// A check mark in a disc (a finished step).
Engine::TexturePtr CheckDisc(int size, glm::u8vec4 disc, glm::u8vec4 mark);
// A fingertip pressing (pressed) or hovering (not) over a ripple.
Engine::TexturePtr Fingertip(int size, bool pressed);

// A diagonal cross (close buttons), a padlock and a gold coin.
Engine::TexturePtr Cross(int size, float thickness, glm::u8vec4 color);
Engine::TexturePtr Padlock(int size, glm::u8vec4 color);
Engine::TexturePtr Coin(int size);
glm::vec4 Rgb(int r, int g, int b, int a = 255);
Engine::MaterialPtr Solid(const char* name, const char* shader, glm::vec4 color);
// A soft round shadow, darkest in its middle and gone at its rim: one material shared by
// every ground shadow (each sets its own darkness in its renderer's tint).
Engine::MaterialPtr Shadow();

}  // namespace Kesto::Pictures
