#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

namespace Kesto::Tools {

// Authoring tool: lays out a grid of collider yarn pixels under its object, turns it onto
// the cloth, and removes the pixels that lie over other yarn. Run from `contentgen
// pixel-matrix`; the game's flow never runs it.
class PixelMatrixGenerator : public Engine::Component {
public:
    Engine::LayerMask layerMask = Engine::LayerMask::All();
    Engine::MaterialPtr pixelMaterial;
    int columns = 0;
    int rows = 0;
    glm::vec2 interval{0.33f, 0.18f};
    float distanceThreshold = 0.0005f;
    std::vector<Engine::Transform*> pixels;

    // Spawns columns x rows pixels (column by column), turns the grid to (-90, 0, 0) over
    // 0.15 s, and a second later sets the pixels' own rotations upright.
    Engine::Task<> Generate();
    // Returns to the pool every pixel whose forward ray hits another yarn pixel at least
    // distanceThreshold away; they stay listed.
    void DespawnOverlapped();
    // Every pixel back to the pool, the list emptied.
    void CleanUp();
};

}  // namespace Kesto::Tools
