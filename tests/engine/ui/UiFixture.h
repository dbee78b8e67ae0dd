#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneHarness.h"

namespace UiTesting {

// A real scene with one screen overlay; elements are added to it after the load.
struct UiScene {
    Testing::SceneHarness harness;
    Engine::SceneObject* canvas = nullptr;
    std::vector<Engine::Connection> taps;   // the counting buttons' listeners

    explicit UiScene(int width = 1080, int height = 1920) {
        harness.Runtime().GetScreen().Resize(width, height);
        harness.Build("Ui", [this](Engine::SceneManager& s) {
            canvas = s.CreateObject("Canvas");
            canvas->AddComponent<Engine::UiCanvas>();
        });
    }

    Engine::UiSystem& Ui() { return harness.Runtime().Service<Engine::UiSystem>(); }

    // An object with a layout rectangle at a fixed size, placed by its pivot.
    Engine::SceneObject* Rect(const std::string& name, Engine::SceneObject* parent, glm::vec2 anchor, glm::vec2 pivot,
                              glm::vec2 position, glm::vec2 size) {
        Engine::SceneObject* o = harness.Scenes().CreateObject(name, parent ? parent : canvas);
        o->AddComponent<Engine::LayoutRect>()->Place(anchor, pivot, position, size);
        return o;
    }
    // A white image whose lower-left corner is at `at` (canvas units from the lower-left).
    Engine::UiImage* Image(const std::string& name, glm::vec2 at, glm::vec2 size, Engine::SceneObject* parent = nullptr) {
        return Rect(name, parent, {0.f, 0.f}, {0.f, 0.f}, at, size)->AddComponent<Engine::UiImage>();
    }
    Engine::UiButton* Button(const std::string& name, glm::vec2 at, glm::vec2 size, int* clicks,
                             Engine::SceneObject* parent = nullptr) {
        Engine::UiImage* img = Image(name, at, size, parent);
        auto* b = img->Object().AddComponent<Engine::UiButton>();
        taps.push_back(b->OnClick().Listen([clicks] { ++*clicks; }));
        return b;
    }
    // A full tap: press, optional moves, release, one frame each.
    void Tap(glm::vec2 press, glm::vec2 release) {
        harness.Press(press);
        harness.Step();
        harness.Move(release);
        harness.Step();
        harness.Release();
        harness.Step();
    }
};

}  // namespace UiTesting
