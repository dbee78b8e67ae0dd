/*
 * Runs the gluing: the brush enters by tween, the first touch hands it to the player, and OnUpdate
 * measures the glue until enough is covered. The brush's IsInteractable flag serves as the step's
 * state. OnUpdate does nothing before EnableUserAction sets it, and clearing it at the end keeps
 * Finish from being called again on the next frame.
 */
#include "game/level/steps/BrushStep.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/level/LevelManager.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::Steps {

Engine::Task<> BrushStep::Initialize() {
    if (!glueBrush) throw std::logic_error("brush step without a brush");
    if (placeHolder) placeHolder->Object().SetActive(true);
    co_await StepBase::Initialize();
}

void BrushStep::AutoRun() {
    StepBase::AutoRun();
    ResetProgress();
    Engine::Transform* holder = glueBrush->GetTransform().Parent();
    auto& tweens = Engine::TweenRunner::Of(GetRuntime());
    entry_ = tweens.Sequence();
    if (placeHolder)
        entry_.Append(tweens.MoveAxis(*placeHolder, Engine::Axis::X, 0.f, appearAnimDuration)
                          .SetDelay(appearAnimDelay)
                          .SetEase(Engine::Ease::OutBack));
    if (holder) {
        using Engine::Space;
        // Each part starts where the one before left the holder: in all 3 along Y, -8 along X and
        // 0.98 along Z, with a quarter turn about X, in 0.8 seconds.
        entry_.Append(tweens.MoveAxis(*holder, Engine::Axis::Y, 2.f, 0.25f, Space::Local).SetRelative());
        entry_.Append(tweens.Move(*holder, {-8.f, 1.f, 0.f}, 0.35f, Space::Local).SetRelative());
        entry_.Append(tweens.Rotate(*holder, {-90.f, 0.f, 0.f}, 0.15f, Space::Local).SetRelative());
        entry_.Append(tweens.MoveAxis(*holder, Engine::Axis::Z, 0.98f, 0.05f, Space::Local).SetRelative());
    }
    entry_.SetOwner(*this).OnComplete([this] { InviteToRub("apply glue", [this] { EnableUserAction(); }); });
}

void BrushStep::RestoreFinished() {
    glueBrush->IsInteractable(false);
    WoodFrame* frame = Frame();
    if (!frame) return;
    frame->SpreadGlue();
    Engine::Log::Debug(fmt::format("BrushStep: restored the glue, {0:.2f} of the rug", frame->CheckGlueRatio()));
}

void BrushStep::EnableUserAction() {
    glueBrush->IsInteractable(true);
    glueBrush->RotateTip();
    ToolSound(SoundAndHapticManager::Play);
}

void BrushStep::OnUpdate() {
    if (!glueBrush || !glueBrush->IsInteractable()) return;
    if (glueBrush->isDragging) SoundAndHapticManager::Vibrate("Warning");
    liftHint_.Update(GetRuntime());
    WoodFrame* frame = Frame();
    const float ratio = frame ? frame->CheckGlueRatio() : 0.f;
    // The bar is full at the ratio that ends the step, not at full cover: were the minimum 0.8, a
    // ratio of 0.4 would show as 0.5.
    ShowProgress(ratio / minRatioToComplete);
    if (ratio < minRatioToComplete) return;
    ToolSound(SoundAndHapticManager::Free);
    glueBrush->IsInteractable(false);
    if (blurBrush) blurBrush->SetActive(true);
    // The lift hint may be showing, and with the brush off OnUpdate no longer feeds it to take it
    // away.
    ShowInfinityAndFinger(false);
    Finish();
}

}  // namespace Kesto::Steps
