#include "game/level/steps/BrushStep.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/GameDirector.h"
#include "game/level/LevelManager.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Steps {

namespace {
const MasterData::SoundSetting* BrushSfx() {
    GameDirector* director = GameDirector::Instance();
    return director && director->SeAndBgm() ? &director->SeAndBgm()->BrushSfx() : nullptr;
}
}  // namespace

Engine::Task<> BrushStep::Initialize() {
    if (!glueBrush) throw std::logic_error("brush step without a brush");
    if (placeHolder) placeHolder->Object().SetActive(true);
    co_await StepBase::Initialize();
}

void BrushStep::AutoRun() {
    StepBase::AutoRun();
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar()) hud->StepProgressBar()->CleanUp();
    Engine::Transform* holder = glueBrush->GetTransform().Parent();
    auto& tweens = Engine::TweenRunner::Of(GetRuntime());
    entry_ = tweens.Sequence();
    if (placeHolder)
        entry_.Append(tweens.MoveAxis(*placeHolder, Engine::Axis::X, 0.f, appearAnimDuration)
                          .SetDelay(appearAnimDelay)
                          .SetEase(Engine::Ease::OutBack));
    if (holder) {
        using Engine::Space;
        entry_.Append(tweens.MoveAxis(*holder, Engine::Axis::Y, 2.f, 0.25f, Space::Local).SetRelative());
        entry_.Append(tweens.Move(*holder, {-8.f, 1.f, 0.f}, 0.35f, Space::Local).SetRelative());
        entry_.Append(tweens.Rotate(*holder, {-90.f, 0.f, 0.f}, 0.15f, Space::Local).SetRelative());
        entry_.Append(tweens.MoveAxis(*holder, Engine::Axis::Z, 0.98f, 0.05f, Space::Local).SetRelative());
    }
    entry_.SetOwner(*this).OnComplete([this] { AwaitUserActions(); });
}

void BrushStep::RestoreFinished() {
    glueBrush->IsInteractable(false);
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->WoodFrame()) return;
    level->WoodFrame()->SpreadGlue();
    Engine::Log::Debug(fmt::format("BrushStep: restored the glue, {0:.2f} of the rug", level->WoodFrame()->CheckGlueRatio()));
}

void BrushStep::AwaitUserActions() {
    LevelManager* level = LevelManager::Instance();
    if (level && level->WorldSpaceUi()) level->WorldSpaceUi()->ShowInfinityAndFinger(true);
    if (UI::Hud* hud = UI::CurrentHud()) hud->Description(LevelManager::isNeedTutorial() ? "apply glue" : "");
    press_.Await(*this, [this](Engine::Finger& f) { OnFingerDown(f); });
}

void BrushStep::OnFingerDown(Engine::Finger&) {
    LevelManager* level = LevelManager::Instance();
    if (level && level->WorldSpaceUi()) level->WorldSpaceUi()->ShowInfinityAndFinger(false);
    if (UI::Hud* hud = UI::CurrentHud()) hud->Description("");
    EnableUserAction();
}

void BrushStep::EnableUserAction() {
    glueBrush->IsInteractable(true);
    glueBrush->RotateTip();
    if (const auto* sfx = BrushSfx()) SoundAndHapticManager::Play(*sfx);
}

void BrushStep::OnUpdate() {
    if (!glueBrush || !glueBrush->IsInteractable()) return;
    if (glueBrush->isDragging) SoundAndHapticManager::Vibrate("Warning");
    liftHint_.Update(GetRuntime());
    LevelManager* level = LevelManager::Instance();
    const float ratio = level && level->WoodFrame() ? level->WoodFrame()->CheckGlueRatio() : 0.f;
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar()) hud->StepProgressBar()->Percentage(ratio / minRatioToComplete);
    if (ratio < minRatioToComplete) return;
    if (const auto* sfx = BrushSfx()) SoundAndHapticManager::Free(*sfx);
    glueBrush->IsInteractable(false);
    if (blurBrush) blurBrush->SetActive(true);
    if (level && level->WorldSpaceUi()) level->WorldSpaceUi()->ShowInfinityAndFinger(false);
    terminate_ = Terminate();
}

void BrushStep::OnDestroy() {
    press_.Cancel();
}

}  // namespace Kesto::Steps
