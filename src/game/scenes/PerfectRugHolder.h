#pragma once
#include "engine/core/Component.h"
#include "engine/core/Material.h"

namespace Engine {
class MeshRenderer;
}

namespace Kesto {

// Dresses the result scene's rug display for the level just played: the level's rug
// material on the pile surface, a copy of the catalogue's rug background showing the
// level's picture on the background. The copy is this holder's.
class PerfectRugHolder : public Engine::Component {
public:
    Engine::MeshRenderer* surface = nullptr;
    Engine::MeshRenderer* bg = nullptr;

    // Reads the record's Level: call it before the record advances.
    void Initialize();
    const Engine::MaterialPtr& BackgroundInstance() const { return bgInstance_; }

protected:
    void OnDestroy() override;

private:
    Engine::MaterialPtr bgInstance_;
};

}  // namespace Kesto
