#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Kesto {

// A scene's music, started with the scene: the sound table's piece named by `setting`
// ("mainBgm", "levelBgm", "resultBgm"), taking over from the piece before it
// (SoundAndHapticManager::PlayMusic). A table without that piece leaves the music as it is.
// A piece whose file is still on its way (the page fetches the music after its first frame)
// starts in the first frame it is there.
class SceneMusic : public Engine::Component {
public:
    std::string setting = "mainBgm";

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // True once the piece plays, or once there is nothing to wait for.
    bool TryStart();

    bool waiting_ = false;
};

}  // namespace Kesto
