/*
 * Fills one bonus slot, skipping parts that are not set. IsCleared switches the mark directly,
 * while AnimateClear shows it and then starts its tween.
 */
#include "game/ui/popups/DailyBonusSlot.h"

#include "engine/async/Scheduler.h"
#include "engine/tween/TweenComponents.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"

namespace Kesto::UI {

void DailyBonusSlot::IsCleared(bool value) {
    if (clearedMark) clearedMark->SetActive(value);
}

void DailyBonusSlot::Thumbnail(Engine::TexturePtr texture) {
    if (itemThumbnail) itemThumbnail->SetTexture(std::move(texture));
}

void DailyBonusSlot::IsNextBonus(bool value) {
    if (isNextBonusMark) isNextBonusMark->SetActive(value);
}

void DailyBonusSlot::Description(const std::string& text) {
    if (descriptionLabel) descriptionLabel->SetText(text);
}

Engine::Task<void> DailyBonusSlot::AnimateClear() {
    // With no mark the task ends at once, so an awaiting caller is not held up.
    if (!clearedMark) co_return;
    Engine::TweenAnimation* animation = clearedMark->GetComponentInChildren<Engine::TweenAnimation>(false);
    clearedMark->SetActive(true);
    co_await Engine::EndOfFrame();
    // Play is not awaited: the task ends as the tween starts.
    if (animation) animation->Play();
}

}  // namespace Kesto::UI
