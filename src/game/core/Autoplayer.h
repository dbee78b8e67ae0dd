#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "game/core/autoplay/AutoplayHand.h"
#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// Plays the game by itself for checks and demos, as a player would: it sees the screen and
// touches it with one finger (AutoplayHand), and never calls into the game. Each scene has its
// part (hub, level, result); after `cycles` rounds (hub, level, result, back to the hub) it
// asks the runtime to quit.
class Autoplayer : public Engine::Component {
public:
    int cycles = 1;

    int CompletedCycles() const { return completed_; }
    // A persistent autoplayer for this runtime.
    static Autoplayer* Start(Engine::SceneManager& scenes, int cycles);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::unique_ptr<AutoplayHand> hand_;
    std::map<std::string, std::unique_ptr<AutoplayPart>> parts_;
    int completed_ = 0;
    int loadsSeen_ = -1;
    int sceneFrames_ = 0;
    bool sawResult_ = false;
};

}  // namespace Kesto
