#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Kesto {

// The intro scene: starts the game-start event and the music, then leaves for the hub.
class IntroSceneManager : public Engine::Component {
public:
    std::string nextScene = "OrderScene";

    // Game-start event, master track by the sound switch, main music, music volume 0.5,
    // and the load of nextScene.
    void Leave();
    void Initialize() { Leave(); }
};

}  // namespace Kesto
