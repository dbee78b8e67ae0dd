#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/bus/MessageBus.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace Kesto::Tools {

// The strand of yarn from the gun's line points to a fixed end beside the frame, redrawn
// every frame; it takes the colour the player picks in the yarn selector.
class YarnLineDrawer : public Engine::Component {
public:
    Engine::LineRenderer* line = nullptr;   // its own material's "_BaseColor" is the yarn colour

    // The line gets points.size() + 1 points, the last at lastYarnPos (world), in the first colour.
    void Initialize(const std::vector<glm::vec4>& colors, glm::vec3 lastYarnPos, const std::vector<Engine::Transform*>& points);
    // No points and no more updates; the colour still follows later picks.
    void CleanUp();
    void OnYarnSelected(Engine::Message& message);

    bool IsInitialized() const { return isInitialized; }
    glm::vec3 EndPosition() const { return endPosition; }

protected:
    void OnAfterUpdate() override;

private:
    glm::vec3 endPosition{0.f};
    std::vector<glm::vec4> colors;
    bool isInitialized = false;
    std::vector<Engine::Transform*> pointTransforms;
    Engine::Connection selected_;
};

}  // namespace Kesto::Tools
