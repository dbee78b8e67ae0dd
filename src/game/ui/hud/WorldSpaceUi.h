#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Engine {
class ParticleEffect;
}

namespace Kesto::UI {

// The overlay beside the frame: the like-it celebration and the rubbing hint.
class WorldSpaceUi : public Engine::Component {
public:
    std::vector<Engine::ParticleEffect*> likeItFxs;
    Engine::SceneObject* infinityAndFinger = nullptr;

    // Plays every effect (activating those whose object is inactive), then the like-it sound.
    void LikeIt();
    void ShowInfinityAndFinger(bool show);
};

}  // namespace Kesto::UI
