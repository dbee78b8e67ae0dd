/*
 * Turns the back key and the three buttons into Open and Close, with open_ as the state that makes
 * a repeated call do nothing. Hold switches the time scale, the touch filter and the master track
 * together. These belong to the runtime, not to this component, so each way out of an open pause
 * has to pass through Hold(false).
 */
#include "game/ui/hud/LevelPause.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Touch.h"
#include "engine/platform/BackKey.h"
#include "game/core/LevelInPlay.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void LevelPause::OnCreate() {
    SceneSingleton::OnCreate();
    if (screen) screen->SetActive(false);
    // Back never leaves the game from inside a level: it pauses.
    Engine::BackKey::SetWanted(GetRuntime(), true);
    back_ = Engine::MessageBus::Of(GetRuntime()).Listen(Engine::BackKey::kPressed, [this](Engine::Message& m) { OnBack(m); }, LifeToken());
    if (pauseButton) pressed_ = pauseButton->OnPress().Listen([this] { Open(); }, LifeToken());
    if (goOnButton) goOn_ = goOnButton->OnClick().Listen([this] {
        // Closing first lets the master track play again before the tap feedback is asked for.
        Close();
        SoundAndHapticManager::OnButtonTapped();
    }, LifeToken());
    if (hubButton) hub_ = hubButton->OnClick().Listen([this] { BackToHub(); }, LifeToken());
}

void LevelPause::OnDestroy() {
    SceneSingleton::OnDestroy();
    // A scene torn down while paused would otherwise leave time stopped, touches limited to the UI
    // and the sound held for whatever comes next.
    if (open_) Hold(false);
    open_ = false;
    Engine::BackKey::SetWanted(GetRuntime(), false);
}

void LevelPause::OnBack(Engine::Message& message) {
    message.handled = true;
    if (open_) Close();
    else Open();
}

void LevelPause::Open() {
    if (open_) return;
    const LevelInPlay* level = LevelInPlay::Current();
    // Without a level in play the pause still opens; a level that is over refuses it.
    if (level && level->IsOver()) return;
    open_ = true;
    // No click: the sounds hold from here, and the silence is the answer.
    SoundAndHapticManager::Vibrate("RigidImpact");
    Hold(true);
    if (screen) screen->SetActive(true);
    if (pauseButton) pauseButton->Object().SetActive(false);
    Engine::Log::Debug("LevelPause: paused");
}

void LevelPause::Close() {
    if (!open_) return;
    open_ = false;
    Hold(false);
    if (screen) screen->SetActive(false);
    if (pauseButton) pauseButton->Object().SetActive(true);
    Engine::Log::Debug("LevelPause: going on");
}

void LevelPause::BackToHub() {
    // Releases the hold before leaving, so that the way to the hub doesn't start with time at 0.
    Close();
    SoundAndHapticManager::OnButtonTapped();
    if (LevelInPlay* level = LevelInPlay::Current()) level->LeaveToHub();
}

void LevelPause::Hold(bool on) {
    Engine::Runtime& runtime = GetRuntime();
    runtime.SetTimeScale(on ? 0.f : 1.f);
    Engine::Touch::Of(runtime).SetUiOnly(on);
    auto& sound = Engine::SoundManager::Of(runtime);
    if (on) sound.PauseTrack(Engine::SoundTrack::Master);
    else sound.PlayTrack(Engine::SoundTrack::Master);
}

}  // namespace Kesto::UI
