/*
 * Drives the game scene by scene: an update notices a newly loaded scene, moves the finger on, and
 * lets the part registered under the scene's name play. Scenes without a part are simply waited
 * out.
 */
#include "game/core/Autoplayer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/autoplay/HubAutoplay.h"
#include "game/core/autoplay/LevelAutoplay.h"
#include "game/core/autoplay/ResultAutoplay.h"

namespace Kesto {

namespace {
constexpr int kSettleFrames = 30;   // a player takes a moment to look at a new scene
}  // namespace

Autoplayer* Autoplayer::Start(Engine::SceneManager& scenes, int cycles) {
    Engine::SceneObject* o = scenes.CreateObject("Autoplayer");
    scenes.MakePersistent(o);
    auto* player = o->AddComponent<Autoplayer>();
    player->cycles = cycles;
    return player;
}

void Autoplayer::OnCreate() {
    hand_ = std::make_unique<AutoplayHand>(GetRuntime());
    parts_["OrderScene"] = std::make_unique<HubAutoplay>();
    parts_["MainGame"] = std::make_unique<LevelAutoplay>();
    parts_["ResultScene"] = std::make_unique<ResultAutoplay>();
}

void Autoplayer::OnUpdate() {
    auto& scenes = Scenes();
    // Compares load counts, not names, so a reload of the same scene also starts afresh.
    if (scenes.LoadCount() != loadsSeen_) {
        loadsSeen_ = scenes.LoadCount();
        sceneFrames_ = 0;
        hand_->Release();
        const std::string& name = scenes.CurrentName();
        Engine::Log::Debug(fmt::format("autoplay: in {0}", name));
        if (name == "ResultScene") sawResult_ = true;
        // Only a hub reached after a result ends a cycle, so the first hub at start-up does not
        // count.
        if (name == "OrderScene" && sawResult_) {
            sawResult_ = false;
            ++completed_;
            Engine::Log::Info(fmt::format("autoplay: cycle {0} of {1} done", completed_, cycles));
            if (completed_ >= cycles) {
                GetRuntime().RequestQuit();
                return;
            }
        }
        if (auto it = parts_.find(name); it != parts_.end()) it->second->Begin();
    }
    hand_->Step();
    // The finger still steps while waiting; the part first plays on the 30th update of the scene,
    // counting the one that noticed it.
    if (++sceneFrames_ < kSettleFrames) return;
    if (auto it = parts_.find(scenes.CurrentName()); it != parts_.end()) it->second->Play(*hand_);
}

}  // namespace Kesto
