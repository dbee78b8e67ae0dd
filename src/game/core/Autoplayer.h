#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace Kesto {

// Plays the game by itself for checks and demos: starts the level from the hub, holds the
// finger while a tool works, leaves the result, and after `cycles` rounds (hub, level,
// result, back to the hub) asks the runtime to quit. It presses what a player would press.
class Autoplayer : public Engine::Component {
public:
    int cycles = 1;

    int CompletedCycles() const { return completed_; }
    // A persistent autoplayer for this runtime.
    static Autoplayer* Start(Engine::SceneManager& scenes, int cycles);

protected:
    void OnUpdate() override;

private:
    void Press(bool down);
    bool Click(const char* buttonName);

    int completed_ = 0;
    int loadsSeen_ = -1;
    int sceneFrames_ = 0;
    bool pressed_ = false;
    bool sawResult_ = false;
};

}  // namespace Kesto
