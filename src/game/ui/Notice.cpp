/*
 * Shows a short text on a panel for a limited time. The first Show builds a persistent canvas with
 * the panel and label; later calls find that same notice and reuse it. OnUpdate counts the time
 * down and hides the panel, leaving the objects in place for the next call.
 */
#include "game/ui/Notice.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"

namespace Kesto::UI {

namespace {
constexpr const char* kObjectName = "Notice";
}

Notice* Notice::Find(Engine::Runtime& runtime) { return runtime.Scenes().FindComponent<Notice>(); }

Notice& Notice::Show(Engine::Runtime& runtime, const std::string& text) {
    Notice* notice = Find(runtime);
    if (!notice) {
        auto& scenes = runtime.Scenes();
        Engine::SceneObject* canvas = scenes.CreateObject(kObjectName);
        // Made persistent so the notice outlives a scene change and can be found again afterwards.
        scenes.MakePersistent(canvas);
        canvas->AddComponent<Engine::LayoutRect>();
        canvas->AddComponent<Engine::UiCanvas>()->SetOrder(1000);
        notice = canvas->AddComponent<Notice>();
        notice->panel_ = scenes.CreateObject("Panel", canvas);
        notice->panel_->AddComponent<Engine::LayoutRect>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {940.f, 300.f});
        auto* back = notice->panel_->AddComponent<Engine::UiImage>();
        back->SetColor({0.09f, 0.08f, 0.12f, 0.92f});
        // The panel is no raycast target, so it does not take touches meant for what lies beneath.
        back->SetRaycastTarget(false);
        Engine::SceneObject* line = scenes.CreateObject("Text", notice->panel_);
        line->AddComponent<Engine::LayoutRect>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 240.f});
        notice->label_ = line->AddComponent<Engine::TextLabel>();
        notice->label_->SetFontSize(50.f);
        notice->label_->SetBold(true);
        notice->label_->SetWrap(true);
        notice->label_->SetAlignment(Engine::TextLabel::HAlign::Center, Engine::TextLabel::VAlign::Middle);
        notice->label_->SetColor({1.f, 1.f, 1.f, 1.f});
    }
    notice->text_ = text;
    notice->label_->SetText(text);
    // A call during a showing notice replaces its text and restarts the full time; texts do not
    // queue.
    notice->left_ = notice->seconds;
    notice->panel_->SetActive(true);
    return *notice;
}

bool Notice::IsShowing() const { return panel_ && panel_->ActiveSelf(); }

void Notice::OnUpdate() {
    if (!IsShowing()) return;
    left_ -= GetRuntime().DeltaTime();
    // Only the panel is switched off, not the object carrying this component.
    if (left_ <= 0.f) panel_->SetActive(false);
}

}  // namespace Kesto::UI
