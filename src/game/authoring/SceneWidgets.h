#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/SceneManager.h"

namespace Engine {
class TextLabel;
class UiButton;
class UiImage;
}  // namespace Engine

namespace Kesto::Widgets {

// Small pieces the hub and the result scene are built from. Positions are canvas units
// from the anchor (fractions of the parent), sizes in canvas units.

// A screen overlay drawn in the given order (higher on top).
Engine::SceneObject* Canvas(Engine::SceneManager& scenes, const std::string& name, int order = 0);
Engine::SceneObject* UiObject(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                              glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// Bold text with a dark outline, so it reads on any picture.
Engine::TextLabel* Label(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                         const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
                         glm::vec4 color);
Engine::UiImage* Image(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color);
// A rounded button with a caption (its first text label), named as given.
Engine::UiButton* Button(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                         const std::string& caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, float fontSize = 70.f);

// The least a tap target measures each way, in canvas units: 130 units are 47 CSS pixels on
// the narrowest phone page (390 points for the layout's 1080), above the 44 a fingertip needs.
inline constexpr float kMinTouch = 130.f;
// Widens where a tap on a small control lands to at least kMinTouch each way, round its middle,
// with a clear child that catches the finger for it; the control looks as it did.
void TouchArea(Engine::SceneManager& scenes, Engine::SceneObject* control, glm::vec2 size);

// The outline every caption over a picture carries.
inline constexpr glm::vec4 kTextOutline{0.18f, 0.1f, 0.08f, 0.85f};

}  // namespace Kesto::Widgets
