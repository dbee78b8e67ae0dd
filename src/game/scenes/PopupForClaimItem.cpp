/*
 * Takes the reward popup from hidden to filled. OnCreate hides the effects, title and close
 * button; Show then sets texts, colours and picture and starts AnimateProgress, which brings the
 * hidden parts back, moves the icon's fill and plays the sounds. The result scene activates the
 * popup's object before it calls Show, so the hiding comes ahead of the reveal.
 */
#include "game/scenes/PopupForClaimItem.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/async/Scheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenComponents.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameDirector.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto {

namespace {
// Taking a getter instead of a setting puts off the lookup until the director and its catalogue
// are known to exist; without either, no sound plays.
void PlaySound(const MasterData::SoundSetting& (MasterData::SeAndBgmMasterData::*which)() const) {
    GameDirector* director = GameDirector::Instance();
    if (director && director->SeAndBgm()) SoundAndHapticManager::Play(((*director->SeAndBgm()).*which)());
}
}  // namespace

void PopupForClaimItem::OnCreate() {
    for (Engine::SceneObject* fx : fxs)
        if (fx) fx->SetActive(false);
    ToggleOthers(false);
}

void PopupForClaimItem::OnDestroy() { sprite.reset(); }

void PopupForClaimItem::ToggleOthers(bool value) {
    if (titleLabel) titleLabel->Object().SetActive(value);
    if (closeButton) closeButton->Object().SetActive(value);
}

void PopupForClaimItem::Show(Engine::TexturePtr thumbnail, FillType fillType) {
    const bool full = fillType == FillType::FULL;
    if (titleLabel) titleLabel->SetText(full ? "NEW ITEM" : "NEXT REWARD");
    // With fewer than two colours the button keeps the ones it has.
    if (closeButton && buttonColors.size() >= 2) {
        const glm::vec4 color = buttonColors[full ? 1 : 0];
        if (Engine::UiGraphic* target = closeButton->TargetGraphic()) target->SetColor(color);
        if (auto* image = closeButton->Object().GetComponent<Engine::UiImage>()) image->SetColor(color);
    }
    if (closeButton)
        if (auto* caption = closeButton->Object().GetComponentInChildren<Engine::TextLabel>())
            caption->SetText(full ? "Claim" : "OK");
    // Without a thumbnail both images keep their present sprites, and the fill still runs.
    if (thumbnail) {
        sprite = Engine::Sprite::FromTexels(thumbnail, {0.f, 0.f},
                                            {float(thumbnail->Width()), float(thumbnail->Height())});
        if (iconBg) iconBg->SetSprite(*sprite);
        if (icon) icon->SetSprite(*sprite);
    }
    { auto run = AnimateProgress(fillType); }
}

Engine::Routine PopupForClaimItem::AnimateProgress(FillType fillType) {
    co_await Engine::EndOfFrame();
    const bool full = fillType == FillType::FULL;
    if (fxs.size() >= 2) {
        if (fxs[0]) fxs[0]->SetActive(!full);
        if (fxs[1]) fxs[1]->SetActive(full);
    }
    ToggleOthers(true);
    // A missing amount counts as 0. With 0.3, 0.6 and 1 set, SIXTY fills from 0.3 to 0.6, starting
    // where THIRTY ended.
    auto amount = [this](size_t i) { return i < fillAmounts.size() ? fillAmounts[i] : 0.f; };
    float from = 0.f, to = 0.f;
    switch (fillType) {
        case FillType::THIRTY: from = 0.f, to = amount(0); break;
        case FillType::SIXTY: from = amount(0), to = amount(1); break;
        case FillType::FULL: from = amount(1), to = amount(2); break;
        default: throw std::invalid_argument(fmt::format("Unknown FillType: {0}", static_cast<int>(fillType)));
    }
    PlaySound(&MasterData::SeAndBgmMasterData::ProgressUpSfx);
    float elapsed = 0.f;
    while (elapsed < animLength) {
        elapsed += GetRuntime().DeltaTime();
        // The clamp makes the last step land on the end amount: over 0.5 s, frames of 0.2 s give
        // 0.4, 0.8, then 1.2 cut to 1.
        if (icon) icon->SetFillAmount(from + (to - from) * std::clamp(elapsed / animLength, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
    if (!full) co_return;
    PlaySound(&MasterData::SeAndBgmMasterData::RewardObtainSfx);
    if (icon) Engine::TweenShakeScale(icon->GetTransform(), 0.5f, 1.f, 10, 90.f, true);
    if (titleLabel)
        if (auto* animation = titleLabel->Object().GetComponent<Engine::TweenAnimation>()) animation->Play();
}

}  // namespace Kesto
