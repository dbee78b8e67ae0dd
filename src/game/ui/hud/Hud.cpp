/*
 * Passes the level's display requests on to the widgets; a widget that is not set is skipped.
 * CleanUp goes through the same setters, so a reset and a normal update take one path.
 */
#include "game/ui/hud/Hud.h"

#include <random>

namespace Kesto::UI {

void Hud::TargetImageSprite(Engine::TexturePtr texture) {
    if (!targetImage) return;
    // Tested before the move below, which may empty the pointer.
    const bool show = texture != nullptr;
    targetImage->SetTexture(std::move(texture));
    Engine::SceneObject* group = targetImage->Object().Parent();
    // An image with only a parent above it toggles that parent instead.
    if (group && group->Parent()) group = group->Parent();
    if (group) group->SetActive(show);
}

void Hud::ShowTapAndHold(bool show) {
    if (tapAndHold) tapAndHold->Object().SetActive(show);
}

void Hud::ShowPraise() {
    if (praisePhrases.empty() || !floatingLabel) return;
    std::random_device seed;
    std::mt19937 rng(seed());
    // Both bounds are inclusive, hence size - 1; the empty check above keeps it from wrapping.
    std::uniform_int_distribution<size_t> pick(0, praisePhrases.size() - 1);
    auto praise = floatingLabel->Play(praisePhrases[pick(rng)]);
}

void Hud::Description(const std::string& text) {
    if (!descriptionLabel) return;
    descriptionLabel->Object().SetActive(!text.empty());
    descriptionLabel->SetText(text);
}

void Hud::ShowCurtain(bool show) {
    if (curtain) curtain->SetActive(show);
}

void Hud::CleanUp() {
    if (stepIndicator) stepIndicator->CurrentIndex(0);
    TargetImageSprite(nullptr);
    if (stepProgressBar) stepProgressBar->CleanUp();
    ShowTapAndHold(false);
    Description("");
    ShowCurtain(false);
}

}  // namespace Kesto::UI
