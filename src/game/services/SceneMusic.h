#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Kesto {

// A scene's music, started with the scene: the sound table's piece named by `setting`
// ("mainBgm", "levelBgm", "resultBgm"), taking over from the piece before it
// (SoundAndHapticManager::PlayMusic). A table without that piece leaves the music as it is.
class SceneMusic : public Engine::Component {
public:
    std::string setting = "mainBgm";

protected:
    void OnStart() override;
};

}  // namespace Kesto
