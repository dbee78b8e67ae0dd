#pragma once
#include "engine/core/SceneManager.h"

namespace Kesto::Customers {

// The trigger names of every customer's animation controller.
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kGreeting = "Greeting";
inline constexpr const char* kHappy = "Happy";
inline constexpr const char* kClap = "Clap";
inline constexpr int kCount = 6;

// Six distinct cat customers, facing the front camera (-Z), each with its animation
// controller (idle, greeting, happy, clap), as children of parent in customer order. About
// 4.4 units tall, feet at the parent's origin. All active.
void Build(Engine::SceneManager& scenes, Engine::SceneObject* parent);

}  // namespace Kesto::Customers
