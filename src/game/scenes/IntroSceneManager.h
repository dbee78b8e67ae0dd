#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace Kesto {

// The intro scene: starts the game-start event and the music, then leaves for the hub, or
// for the level the player was in when the game was last interrupted.
class IntroSceneManager : public Engine::Component {
public:
    std::string nextScene = "OrderScene";
    // Where the record's mark of a level left half done leads, and how many steps a level
    // has there; empty: the mark is not looked at (a scene was asked for by name).
    std::string levelScene;
    int levelSteps = 0;

    // Game-start event, master track by the sound switch, main music, music volume 0.5,
    // and the load of SceneToOpen() (a level's once its files are there).
    void Leave();
    // levelScene when the record marks a step of the level it names as the next to play,
    // else nextScene; a mark that names a level or a step the game no longer has is dropped
    // with a warning.
    std::string SceneToOpen();
    void Initialize() { Leave(); }

private:
    // The level's files may still be on their way (a page's first visit): the level opens
    // once they are there.
    Engine::Task<> OpenWhenArrived(std::string scene, int level);
    Engine::Task<> opening_;
};

}  // namespace Kesto
