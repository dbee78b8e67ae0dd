/*
 * Builds the in-level HUD as one canvas and wires its widgets into the UI::Hud component that it
 * returns. Everything except the curtain hangs under a SafeArea object, so the curtain alone can
 * cover the full screen. Each block creates its objects, places them, and stores the resulting
 * component in a field of the Hud. The hint, the description and the curtain are left inactive, so
 * they stay hidden until something activates them.
 */
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/SceneWidgets.h"
#include "game/ui/hud/GuiManager.h"
#include "game/ui/hud/PinToSafeArea.h"

namespace Kesto::MainGameAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;

UI::Hud* BuildHud(Engine::SceneManager& s, int dotCount) {
    SceneObject* canvas = s.CreateObject("HUD");
    canvas->AddComponent<Engine::LayoutRect>();
    canvas->AddComponent<Engine::UiCanvas>()->SetOrder(10);
    auto* gui = canvas->AddComponent<UI::GuiManager>();
    auto* hud = canvas->AddComponent<UI::Hud>();
    gui->hud = hud;

    SceneObject* safe = UiObject(s, canvas, "SafeArea");
    Rect(safe)->Stretch();
    safe->AddComponent<UI::PinToSafeArea>();

    // Step dots across the top.
    SceneObject* dots = UiObject(s, safe, "StepIndicator");
    Rect(dots)->Place({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -70.f}, {520.f, 80.f});
    auto* indicator = dots->AddComponent<UI::StepIndicator>();
    // All three pictures are 96 pixels square, so swapping one for another does not change a dot's
    // size.
    indicator->sprites = {Engine::Sprite{Pictures::Ring(96, 10.f, {255, 255, 255, 230})},
                          Engine::Sprite{Pictures::Disc(96, {255, 196, 64, 255})},
                          Engine::Sprite{Pictures::CheckDisc(96, {96, 200, 120, 255}, {255, 255, 255, 255})}};
    for (int i = 0; i < dotCount; ++i) {
        SceneObject* dot = UiObject(s, dots, "Dot" + std::to_string(i));
        // Centres the row for any count: three dots sit at -104, 0 and 104, four at -156, -52, 52
        // and 156. Five span 488 of the 520 wide holder; a sixth would make it 592 and stick out.
        Rect(dot)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {(i - (dotCount - 1) * 0.5f) * 104.f, 0.f}, {72.f, 72.f});
        auto* image = dot->AddComponent<Engine::UiImage>();
        // Keeps the dot from catching touches meant for the game below. The other images in the
        // safe area do the same; the curtain's does not.
        image->SetRaycastTarget(false);
        indicator->dots.push_back(image);
    }
    hud->stepIndicator = indicator;

    // The progress bar under the dots.
    SceneObject* bar = UiObject(s, safe, "StepProgressBar");
    Rect(bar)->Place({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -160.f}, {440.f, 44.f});
    auto* barBack = bar->AddComponent<Engine::UiImage>();
    // Half the bar's size on both axes, with a radius of half the height, so the ends are fully
    // round.
    barBack->SetTexture(Pictures::RoundedRect(220, 22, 11.f, {255, 255, 255, 255}));
    barBack->SetColor(Rgb(40, 36, 48, 150));
    barBack->SetRaycastTarget(false);
    SceneObject* fill = UiObject(s, bar, "Fill");
    // With anchors at both ends of the bar, the fill's size is an offset from the bar's own, and
    // the left pivot keeps its left edge still while the width changes.
    Rect(fill)->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    Rect(fill)->SetPivot({0.f, 0.5f});
    auto* fillImage = fill->AddComponent<Engine::UiImage>();
    fillImage->SetTexture(Pictures::RoundedRect(220, 22, 11.f, {255, 255, 255, 255}));
    fillImage->SetColor(Rgb(255, 186, 64));
    fillImage->SetRaycastTarget(false);
    auto* progress = bar->AddComponent<UI::StepProgressBar>();
    progress->barFill = fillImage;
    // Leaves a stub of 440 - 410 = 30 units at the low end; an offset of 0 would be the bar's full
    // width. Adjust this if the bar's width changes.
    progress->minSizeDeltaX = -410.f;
    progress->maxSizeDeltaY = 0.f;
    hud->stepProgressBar = progress;

    // The target picture in its frame, top right: group > frame > image.
    SceneObject* group = UiObject(s, safe, "TargetPicture");
    Rect(group)->Place({1.f, 1.f}, {1.f, 1.f}, {-36.f, -36.f}, {250.f, 250.f});
    SceneObject* frame = UiObject(s, group, "Frame");
    Rect(frame)->Stretch();
    auto* frameImage = frame->AddComponent<Engine::UiImage>();
    frameImage->SetTexture(Pictures::RoundedRect(125, 125, 22.f, {255, 255, 255, 255}));
    frameImage->SetColor(Rgb(255, 248, 236));
    frameImage->SetRaycastTarget(false);
    SceneObject* picture = UiObject(s, frame, "Image");
    Rect(picture)->Stretch();
    // Insets of 20 on each side leave a 210 square picture inside the 250 frame, and the rest
    // shows as its border.
    Rect(picture)->SetOffsetMin({20.f, 20.f});
    Rect(picture)->SetOffsetMax({-20.f, -20.f});
    hud->targetImage = picture->AddComponent<Engine::UiImage>();
    hud->targetImage->SetRaycastTarget(false);

    // The tap-and-hold hint near the bottom.
    SceneObject* tap = UiObject(s, safe, "TapAndHold");
    // Low and to the right, under the frame: the fingertip never covers the cloth.
    Rect(tap)->Place({0.5f, 0.f}, {0.5f, 0.f}, {300.f, 190.f}, {220.f, 220.f});
    auto* tapAndHold = tap->AddComponent<UI::TapAndHold>();
    SceneObject* up = UiObject(s, tap, "FingerUp");
    Rect(up)->Stretch();
    up->AddComponent<Engine::UiImage>()->SetTexture(Pictures::Fingertip(128, false));
    SceneObject* down = UiObject(s, tap, "FingerDown");
    Rect(down)->Stretch();
    down->AddComponent<Engine::UiImage>()->SetTexture(Pictures::Fingertip(128, true));
    for (SceneObject* o : {up, down}) o->GetComponent<Engine::UiImage>()->SetRaycastTarget(false);
    tapAndHold->fingerUp = up;
    tapAndHold->fingerDown = down;
    SceneObject* tapText = UiObject(s, tap, "Label");
    // Hangs from the hint's bottom edge. The hint sits 300 right of the middle, so the shift of
    // -60 makes the 600 wide label end at 540 rather than 600.
    Rect(tapText)->Place({0.5f, 0.f}, {0.5f, 1.f}, {-60.f, -10.f}, {600.f, 80.f});
    auto* tapLabel = tapText->AddComponent<Engine::TextLabel>();
    tapLabel->SetText("Tap and hold");
    tapLabel->SetFontSize(58.f);
    tapLabel->SetBold(true);
    tapLabel->SetColor(Rgb(255, 255, 255));
    tapLabel->SetOutline(Widgets::kTextOutline, 4.f, {0.f, -2.f});
    // Hides the hint along with both finger pictures, which are themselves left active.
    tap->SetActive(false);
    hud->tapAndHold = tapAndHold;

    // The praise that floats up over the frame.
    SceneObject* praise = UiObject(s, safe, "Praise");
    Rect(praise)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 140.f});
    praise->transform.SetLocalScale(glm::vec3(0.35f));
    auto* floating = praise->AddComponent<UI::FloatingLabel>();
    auto* praiseText = praise->AddComponent<Engine::TextLabel>();
    praiseText->SetFontSize(110.f);
    praiseText->SetBold(true);
    // Alpha 0 hides the praise at the start while its object stays active, unlike the hint and the
    // description.
    praiseText->SetColor(Rgb(255, 226, 92, 0));
    // A dark rim keeps the yellow readable on any picture (the coral heart too).
    praiseText->SetOutline(Widgets::kTextOutline, 7.f, {0.f, -4.f});
    floating->label = praiseText;
    floating->appearY = 420.f;
    hud->floatingLabel = floating;
    hud->praisePhrases = {"Great!", "Lovely!", "Nice and steady!", "Perfect line!", "Wonderful!", "Keep going!",
                          "So neat!", "Beautiful!"};

    // The description line at the bottom.
    SceneObject* description = UiObject(s, safe, "Description");
    // Shares the lower part of the screen with the hint: it is centred on the bottom edge and
    // raised by 80.
    Rect(description)->Place({0.5f, 0.f}, {0.5f, 0.f}, {0.f, 80.f}, {960.f, 110.f});
    hud->descriptionLabel = description->AddComponent<Engine::TextLabel>();
    hud->descriptionLabel->SetFontSize(54.f);
    hud->descriptionLabel->SetColor(Rgb(255, 255, 255));
    hud->descriptionLabel->SetWrap(true);
    hud->descriptionLabel->SetOutline(Widgets::kTextOutline, 3.5f, {0.f, -2.f});
    description->SetActive(false);

    // The curtain covers the whole screen, safe area or not, on top of everything.
    SceneObject* curtain = UiObject(s, canvas, "Curtain");
    // Parented to the canvas and created after SafeArea, which is how it gets past the safe
    // margins and over the other widgets.
    Rect(curtain)->Stretch();
    curtain->AddComponent<Engine::UiImage>()->SetColor(Rgb(24, 22, 30, 255));
    // The colour is fully opaque, so an active curtain would hide the level from the first frame.
    curtain->SetActive(false);
    hud->curtain = curtain;
    return hud;
}

}  // namespace Kesto::MainGameAuthoring
