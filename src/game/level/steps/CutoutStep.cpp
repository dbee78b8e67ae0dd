/*
 * Sends the scissors along a loaded cut path and ends the step when that path's tween completes.
 * Initialize loads the asset, hangs the scissors holder on it and counts the waypoints. AutoRun
 * turns the frame, then plays the tween, whose waypoint callbacks drive the progress and the
 * snips. WillTerminate and RestoreFinished share ShowCut for the final picture.
 */
#include "game/level/steps/CutoutStep.h"

#include "engine/async/Scheduler.h"
#include "engine/bus/MessageBus.h"
#include "engine/core/Runtime.h"
#include "game/level/InUseModel.h"
#include "game/level/LevelManager.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::Steps {

Engine::Task<> CutoutStep::Initialize() {
    LevelManager* level = LevelManager::Instance();
    if (!level || !model) throw std::logic_error("cutout step without a level or a scissors holder");
    ShowInUseModel(scissorsModels, Item::Types::SCISSORS);
    Engine::SceneObject* loaded = co_await level->LoadLevelAsset(assetName);
    loaded->SetParent(&Object(), true);
    model->SetParent(loaded, false);
    model->transform.SetLocalPosition({0.f, 0.f, 0.f});
    path_ = loaded->GetComponent<Engine::TweenPath>();
    if (!path_) throw std::runtime_error("cutout step: \"" + assetName + "\" has no path");
    // One more than the waypoints: a path of 12 gives 13, so the third callback shows 3/13 of the
    // progress.
    totalPoints = path_->WaypointCount() + 1;
    pointsCounter = 0;
    model->SetActive(false);
}

void CutoutStep::AutoRun() {
    ResetProgress();
    model->SetActive(true);
    Engine::Tween tween = path_->GetTween();
    tween.SetOwner(*this)
        .OnComplete([this] { Finish(); })
        .OnWaypointChange([this](int index) { OnWaypoint(index); });
    WoodFrame* frame = Frame();
    if (!frame) {
        tween.Play();
        return;
    }
    // The path waits for the half-second turn. The callback keeps its own copy of the tween
    // handle, because the local one is gone by then.
    Engine::TweenRotate(frame->GetTransform(), kTurnedFrame, 0.5f)
        .SetOwner(*this)
        .OnComplete([tween]() mutable { tween.Play(); });
}

void CutoutStep::OnWaypoint(int index) {
    // TogglePause flips the state, so this pause and the one in OnFirstTouch must stay a pair; an
    // extra toggle would let the scissors run on untouched or leave them standing.
    if (index == 1) {
        path_->GetTween().TogglePause();
        ShowTapAndHold(true);
        AwaitFirstTouch([this] { OnFirstTouch(); });
    }
    // Each cut segment snips; a pair of scissors closes at most about four times a second.
    if (index >= 2 && GetRuntime().Time() - lastSnip_ >= kSnipInterval) {
        // Starting from -1, the first snip passes the interval at once. Waypoints at 3.00, 3.10
        // and 3.25 s then snip at the first and third.
        lastSnip_ = GetRuntime().Time();
        if (const auto* snip = SoundAndHapticManager::Setting("cutSnipSfx")) SoundAndHapticManager::PlayAccent(*snip);
    }
    ++pointsCounter;
    ShowProgress(static_cast<float>(pointsCounter) / static_cast<float>(totalPoints));
}

void CutoutStep::OnFirstTouch() {
    ShowTapAndHold(false);
    if (kasFx) kasFx->Play();
    path_->GetTween().TogglePause();
    ToolSound(SoundAndHapticManager::Play);
}

void CutoutStep::ShowCut() {
    model->SetActive(false);
    if (WoodFrame* frame = Frame()) {
        frame->Hide();
        frame->ShouldCutOut(true);
    }
}

void CutoutStep::RestoreFinished() {
    // Where the turn at the start of the cut leaves the frame.
    if (WoodFrame* frame = Frame()) frame->GetTransform().SetEulerAngles(kTurnedFrame);
    // No waypoint callback runs on a restore, so the counter is set to its full value by hand.
    pointsCounter = totalPoints;
    ShowCut();
}

Engine::Task<> CutoutStep::WillTerminate() {
    co_await Engine::EndOfFrame();
    ToolSound(SoundAndHapticManager::Free);
    if (kasFx) kasFx->Stop();
    ShowCut();
    LikeIt();
    co_await StepBase::WillTerminate();
}

}  // namespace Kesto::Steps
