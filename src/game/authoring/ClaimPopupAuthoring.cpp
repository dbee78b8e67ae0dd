/*
 * Builds the reward popup as a tree under the given canvas: a dimmed full-screen root that carries
 * PopupForClaimItem, and a panel holding the title, effects, icon and button. The widgets the
 * component works with are created and styled here, then handed to it through its fields.
 * Overlapping pieces are created back to front: glow, rings, dark icon backing, icon. The caller
 * gets the component, already attached to the root.
 */
#include "game/authoring/ResultScene.h"

#include "engine/tween/TweenComponents.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/SceneWidgets.h"
#include "game/scenes/PopupForClaimItem.h"

namespace Kesto {

using Engine::SceneObject;
using Pictures::Rgb;

PopupForClaimItem* BuildClaimPopup(Engine::SceneManager& s, SceneObject* canvas) {
    // Full screen: the dimmed hub behind it takes no touch while the popup is open.
    SceneObject* root = Widgets::UiObject(s, canvas, "ClaimPopup", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    root->GetComponent<Engine::LayoutRect>()->Stretch();
    auto* dim = root->AddComponent<Engine::UiImage>();
    dim->SetColor(Rgb(20, 16, 28, 170));
    auto* popup = root->AddComponent<PopupForClaimItem>();

    SceneObject* panel = Widgets::UiObject(s, root, "Panel", {0.5f, 0.5f}, {0.f, 20.f}, {880.f, 1060.f});
    auto* panelImage = panel->AddComponent<Engine::UiImage>();
    // At 220 by 265 the texture is a quarter of the 880 by 1060 panel, so both axes stretch by 4
    // and the corners stay round. Change the two sizes together.
    panelImage->SetTexture(Pictures::RoundedRect(220, 265, 30.f, {255, 255, 255, 255}));
    panelImage->SetColor(Rgb(255, 248, 236));

    Engine::TextLabel* title = Widgets::Label(s, panel, "Title", "NEXT REWARD", {0.5f, 1.f}, {0.f, -120.f},
                                              {840.f, 140.f}, 84.f, Rgb(255, 196, 60));
    auto* pop = title->Object().AddComponent<Engine::TweenAnimation>();
    pop->kind = Engine::TweenAnimationKind::Scale;
    pop->from = glm::vec3(1.f);
    pop->to = glm::vec3(1.22f);
    pop->duration = 0.25f;
    // An even number of yoyo loops brings the title back to its starting scale of 1 when the pulse
    // ends.
    pop->loops = 4;
    pop->loopType = Engine::LoopType::Yoyo;
    popup->titleLabel = title;

    // The two effects behind the picture: a soft glow for progress, turning rings for a new item.
    Engine::UiImage* glow = Widgets::Image(s, panel, "ProgressFx", {0.5f, 0.5f}, {0.f, 40.f}, {640.f, 640.f},
                                           Rgb(255, 214, 120, 150));
    glow->SetTexture(Pictures::Disc(128, {255, 255, 255, 255}));
    SceneObject* rays = Widgets::UiObject(s, panel, "NewItemFx", {0.5f, 0.5f}, {0.f, 40.f}, {700.f, 700.f});
    for (int i = 0; i < 3; ++i) {
        // Sizes step down 700, 550, 400 while green steps up 190, 210, 230, so the inner rings are
        // yellower.
        Engine::UiImage* ring = Widgets::Image(s, rays, "Ring" + std::to_string(i), {0.5f, 0.5f}, {0.f, 0.f},
                                               glm::vec2(700.f - 150.f * i), Rgb(255, 190 + 20 * i, 80, 200));
        ring->SetTexture(Pictures::Ring(128, 9.f, {255, 255, 255, 255}));
    }
    // The tween sits on the parent, so the three rings pulse together.
    auto* spin = rays->AddComponent<Engine::TweenAnimation>();
    spin->kind = Engine::TweenAnimationKind::Scale;
    spin->from = glm::vec3(0.92f);
    spin->to = glm::vec3(1.06f);
    spin->duration = 0.6f;
    spin->loops = -1;
    spin->loopType = Engine::LoopType::Yoyo;
    spin->playOnEnable = true;
    popup->fxs = {&glow->Object(), rays};

    Engine::UiImage* back = Widgets::Image(s, panel, "IconBg", {0.5f, 0.5f}, {0.f, 40.f}, {460.f, 460.f},
                                           Rgb(70, 64, 80, 110));
    // Same place and size as the backing: at fill 0 only the backing shows, and raising the fill
    // uncovers the icon over it.
    Engine::UiImage* icon = Widgets::Image(s, panel, "Icon", {0.5f, 0.5f}, {0.f, 40.f}, {460.f, 460.f},
                                           Rgb(255, 255, 255));
    icon->SetType(Engine::UiImage::DisplayType::Filled);
    icon->SetFillMethod(Engine::UiImage::FillMethod::Vertical);
    icon->SetFillAmount(0.f);
    popup->iconBg = back;
    popup->icon = icon;

    popup->closeButton = Widgets::Button(s, panel, "CloseButton", "OK", {0.5f, 0.f}, {0.f, 140.f}, {520.f, 160.f},
                                         Rgb(80, 150, 240), 76.f);
    // The first colour repeats the one the button is built with.
    popup->buttonColors = {Rgb(80, 150, 240), Rgb(90, 196, 110)};
    popup->fillAmounts = {0.3f, 0.6f, 1.f};
    popup->animLength = 0.5f;
    return popup;
}

}  // namespace Kesto
