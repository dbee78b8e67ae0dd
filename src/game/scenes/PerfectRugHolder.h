#pragma once
#include "engine/core/Component.h"
#include "engine/core/Material.h"

namespace Engine {
class MeshRenderer;
}

namespace Kesto {

// Dresses the result scene's rug display for the level just played: a copy of the level's rug
// material, cut to the rug's shape, on the pile surface, and a copy of the catalogue's rug
// background showing the level's picture on the background. The copies are this holder's.
class PerfectRugHolder : public Engine::Component {
public:
    Engine::MeshRenderer* surface = nullptr;
    Engine::MeshRenderer* bg = nullptr;

    // Reads the record's Level: call it before the record advances.
    void Initialize();
    const Engine::MaterialPtr& BackgroundInstance() const { return bgInstance_; }
    const Engine::MaterialPtr& SurfaceInstance() const { return surfaceInstance_; }
    // The catalogue index of the level whose rug is on show; -1 before Initialize.
    int Level() const { return level_; }

protected:
    void OnDestroy() override;

private:
    Engine::MaterialPtr bgInstance_;
    Engine::MaterialPtr surfaceInstance_;
    int level_ = -1;
};

}  // namespace Kesto
