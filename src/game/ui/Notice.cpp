/*
 * Builds one notice on the first Show and reuses it afterwards: later calls find the component
 * through the scene manager, swap its text and restart the countdown. OnUpdate runs that countdown
 * and switches off the panel, not the canvas, so the component stays in place for the next
 * message.
 */
#include "game/ui/Notice.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/ui/hud/PinToSafeArea.h"

namespace Kesto::UI {

namespace {
constexpr const char* kObjectName = "Notice";
// A band across the top of the safe area, above what every scene shows in its middle (the
// rug, the customer, the frame): room for three lines, a file name among them.
constexpr glm::vec2 kPanelSize{1000.f, 210.f};
constexpr float kFromTop = 24.f;
constexpr float kFontSize = 42.f;
}

Notice* Notice::Find(Engine::Runtime& runtime) { return runtime.Scenes().FindComponent<Notice>(); }

Notice& Notice::Show(Engine::Runtime& runtime, const std::string& text) {
    Notice* notice = Find(runtime);
    if (!notice) {
        auto& scenes = runtime.Scenes();
        Engine::SceneObject* canvas = scenes.CreateObject(kObjectName);
        scenes.MakePersistent(canvas);
        canvas->AddComponent<Engine::LayoutRect>();
        canvas->AddComponent<Engine::UiCanvas>()->SetOrder(1000);
        notice = canvas->AddComponent<Notice>();
        // Sits between canvas and panel so that the panel's top edge is measured from the safe
        // area instead of the whole screen.
        Engine::SceneObject* safe = scenes.CreateObject("SafeArea", canvas);
        safe->AddComponent<Engine::LayoutRect>()->Stretch();
        safe->AddComponent<PinToSafeArea>();
        notice->panel_ = scenes.CreateObject("Panel", safe);
        notice->panel_->AddComponent<Engine::LayoutRect>()->Place({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -kFromTop}, kPanelSize);
        auto* back = notice->panel_->AddComponent<Engine::UiImage>();
        back->SetColor({0.09f, 0.08f, 0.12f, 0.92f});
        back->SetRaycastTarget(false);
        Engine::SceneObject* line = scenes.CreateObject("Text", notice->panel_);
        // Takes 60 off both sides of the size: 1000 x 210 becomes 940 x 150, which, centred,
        // leaves a margin of 30 all round.
        line->AddComponent<Engine::LayoutRect>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, kPanelSize - 60.f);
        notice->label_ = line->AddComponent<Engine::TextLabel>();
        notice->label_->SetFontSize(kFontSize);
        notice->label_->SetBold(true);
        notice->label_->SetWrap(true);
        notice->label_->SetAlignment(Engine::TextLabel::HAlign::Center, Engine::TextLabel::VAlign::Middle);
        notice->label_->SetColor({1.f, 1.f, 1.f, 1.f});
    }
    notice->text_ = text;
    notice->label_->SetText(text);
    // A replaced message doesn't pass on its remaining time: the new one gets the full `seconds`,
    // 4 by default. A changed `seconds` counts from the next Show.
    notice->left_ = notice->seconds;
    notice->panel_->SetActive(true);
    return *notice;
}

bool Notice::IsShowing() const { return panel_ && panel_->ActiveSelf(); }

void Notice::OnUpdate() {
    if (!IsShowing()) return;
    left_ -= GetRuntime().DeltaTime();
    if (left_ <= 0.f) panel_->SetActive(false);
}

}  // namespace Kesto::UI
