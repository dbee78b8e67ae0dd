#include "game/core/Autoplayer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"

namespace Kesto {

namespace {
// A point of the screen no control covers: the middle of the frame.
glm::vec2 HoldPoint(const Engine::Screen& s) { return {s.width * 0.5f, s.height * 0.45f}; }
constexpr int kSettleFrames = 30;   // lets a scene start and its buttons wake before pressing
}  // namespace

Autoplayer* Autoplayer::Start(Engine::SceneManager& scenes, int cycles) {
    Engine::SceneObject* o = scenes.CreateObject("Autoplayer");
    scenes.MakePersistent(o);
    auto* player = o->AddComponent<Autoplayer>();
    player->cycles = cycles;
    return player;
}

void Autoplayer::Press(bool down) {
    if (down == pressed_) return;
    auto& rt = GetRuntime();
    const glm::vec2 p = HoldPoint(rt.GetScreen());
    if (down) rt.Pointer().Down(p);
    else rt.Pointer().Up(p);
    pressed_ = down;
}

bool Autoplayer::Click(const char* buttonName) {
    Engine::SceneObject* o = Scenes().Find(buttonName);
    auto* button = o ? o->GetComponent<Engine::UiButton>() : nullptr;
    if (!button || !o->ActiveInHierarchy()) return false;
    button->Click();
    return true;
}

void Autoplayer::OnUpdate() {
    auto& scenes = Scenes();
    if (scenes.LoadCount() != loadsSeen_) {
        loadsSeen_ = scenes.LoadCount();
        sceneFrames_ = 0;
        Press(false);
        if (scenes.CurrentName() == "ResultScene") sawResult_ = true;
        if (scenes.CurrentName() == "OrderScene" && sawResult_) {
            sawResult_ = false;
            ++completed_;
            Engine::Log::Info(fmt::format("autoplay: cycle {0} of {1} done", completed_, cycles));
            if (completed_ >= cycles) {
                GetRuntime().RequestQuit();
                return;
            }
        }
    }
    if (++sceneFrames_ < kSettleFrames) return;
    const std::string& scene = scenes.CurrentName();
    if (scene == "OrderScene") Click("StartButton");
    else if (scene == "ResultScene") Click("ContinueButton");
    else if (scene == "MainGame") Press(true);   // holding is all the tools need
}

}  // namespace Kesto
