/*
 * Builds the level's pause UI: a canvas with a round pause button and a full-screen dimmer holding
 * a panel, all wired into one LevelPause component. The button sits under a safe-area object,
 * while the screen hangs directly from the canvas so that it dims the margins too. BuildPause only
 * creates objects and fills in LevelPause's pointers; it attaches no click handlers and does not
 * switch the screen off.
 */
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/SceneWidgets.h"
#include "game/ui/hud/LevelPause.h"
#include "game/ui/hud/PinToSafeArea.h"

namespace Kesto::MainGameAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;

UI::LevelPause* BuildPause(Engine::SceneManager& s) {
    // Over the HUD and its curtain: the pause screen covers whatever the level shows.
    SceneObject* canvas = s.CreateObject("Pause");
    canvas->AddComponent<Engine::LayoutRect>();
    canvas->AddComponent<Engine::UiCanvas>()->SetOrder(20);
    auto* pause = canvas->AddComponent<UI::LevelPause>();

    SceneObject* safe = UiObject(s, canvas, "SafeArea");
    Rect(safe)->Stretch();
    safe->AddComponent<UI::PinToSafeArea>();

    // Top left, clear of the step dots and the target picture; 130 units are 47 CSS pixels on
    // a 390-point phone, above the 44 a fingertip needs.
    SceneObject* button = UiObject(s, safe, "PauseButton");
    Rect(button)->Place({0.f, 1.f}, {0.f, 1.f}, {30.f, -30.f}, {130.f, 130.f});
    auto* disc = button->AddComponent<Engine::UiImage>();
    disc->SetTexture(Pictures::Disc(130, {255, 255, 255, 255}));
    // The texture is plain white and only gives the shape; this tint supplies the colour and the
    // see-through alpha.
    disc->SetColor(Rgb(40, 36, 48, 150));
    pause->pauseButton = button->AddComponent<Engine::UiButton>();
    // Each bar is 20 wide and centred 17 from the middle, so it spans 7 to 27 and the gap between
    // the two is 14.
    for (float x : {-17.f, 17.f}) {
        SceneObject* bar = UiObject(s, button, x < 0.f ? "BarLeft" : "BarRight");
        Rect(bar)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.f}, {20.f, 58.f});
        auto* image = bar->AddComponent<Engine::UiImage>();
        image->SetTexture(Pictures::RoundedRect(10, 29, 4.f, {255, 255, 255, 255}));
        // A tap on a bar has to fall through to the disc, whose object carries the UiButton.
        image->SetRaycastTarget(false);
    }

    SceneObject* screen = UiObject(s, canvas, "PauseScreen");
    Rect(screen)->Stretch();
    screen->AddComponent<Engine::UiImage>()->SetColor(Rgb(24, 22, 30, 170));   // dims the level, takes every touch
    SceneObject* panel = Widgets::UiObject(s, screen, "Panel", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 760.f});
    auto* panelImage = panel->AddComponent<Engine::UiImage>();
    // A quarter of the panel's 860 by 760, so the 14-texel corner shows as 56 units.
    panelImage->SetTexture(Pictures::RoundedRect(215, 190, 14.f, {255, 255, 255, 255}));
    panelImage->SetColor(Rgb(255, 248, 236));
    Widgets::Label(s, panel, "Title", "Paused", {0.5f, 1.f}, {0.f, -110.f}, {760.f, 120.f}, 84.f, Rgb(255, 140, 90));
    Engine::TextLabel* line = Widgets::Label(s, panel, "Line", "Your rug is kept. From the shop you come back to this step.",
                                             {0.5f, 1.f}, {0.f, -250.f}, {740.f, 150.f}, 46.f, Rgb(110, 64, 48));
    line->SetOutline(glm::vec4(0.f), 0.f);
    line->SetBold(false);
    line->SetWrap(true);
    // Both buttons are placed from the panel's bottom edge; 190 between their positions less the
    // 150 height leaves a gap of 40.
    pause->goOnButton = Widgets::Button(s, panel, "GoOn", "Go on", {0.5f, 0.f}, {0.f, 330.f}, {620.f, 150.f},
                                        Rgb(90, 190, 120), 68.f);
    pause->hubButton = Widgets::Button(s, panel, "BackToShop", "Back to the shop", {0.5f, 0.f}, {0.f, 140.f},
                                       {620.f, 150.f}, Rgb(255, 170, 60), 60.f);
    pause->screen = screen;
    return pause;
}

}  // namespace Kesto::MainGameAuthoring
