#pragma once
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class SceneManager;
}

namespace Kesto {

// The one light of every scene (hub, level, result) and of the rug's saved picture: the sun
// from the upper left behind the viewer, and the room's ambient.
class SceneLight {
public:
    // The way the light travels, in the world: right, down and away from the front camera.
    static glm::vec3 Direction() { return glm::normalize(glm::vec3(0.3f, -0.6f, 1.f)); }
    static constexpr glm::vec3 kAmbient{0.44f, 0.42f, 0.44f};
    // The light's colour times its intensity (the engine's directional light as it comes).
    static constexpr glm::vec3 kColor{0.8f, 0.776f, 0.736f};

    // The scene's "Light" object and the room's ambient.
    static void Build(Engine::SceneManager& scenes);
};

}  // namespace Kesto
