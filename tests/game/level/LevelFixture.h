#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/paint/Projector.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiCanvas.h"
#include "game/Game.h"
#include "game/core/CatalogueFixture.h"
#include "game/level/LevelManager.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"

namespace Testing {

// A level scene's fixed parts built in code: the camera director with its cameras, a HUD
// with n dots, a progress bar, a tap hint, a praise label and a curtain, and a level manager
// whose steps the test adds, with an inactive projector. The game boots first (director, catalogues) with the fixture
// catalogue, then the scene loads.
class LevelFixture {
public:
    explicit LevelFixture(int levels = 3) {
        WriteTestCatalogue(content.Path(), levels);
        // The marker's sound loops under its own identifier, as the shipped one does.
        EditJson(content.Path() / "Catalogue/sounds.json", [](nlohmann::json& j) {
            j["markerPenSfx"] = {{"clip", "Sounds/markerPenSfx.wav"}, {"loop", true}, {"id", "marker"}};
        });
    }

    // Builds the scene with `dots` step dots; addSteps puts the steps under the holder.
    void Start(int dots, const std::function<void(Engine::SceneManager&, Engine::SceneObject* holder)>& addSteps,
               int firstStepIndex = 1) {
        h.Scenes().Register("Done", [](Engine::SceneManager&) {});
        h.Scenes().Register("Level", [=, this](Engine::SceneManager& s) {
            auto build = s.Build();
            Engine::SceneObject* rig = s.CreateObject("CameraMan");
            rig->AddComponent<Kesto::CameraMan>();
            for (const char* name : {"front_vcam", "focus_vcam", "result_vcam"})
                rig->CreateChild(name)->AddComponent<Engine::VirtualCamera>();
            BuildHud(s, dots);
            Engine::SceneObject* overlay = s.CreateObject("WorldSpaceUi");
            worldSpaceUi = overlay->AddComponent<Kesto::UI::WorldSpaceUi>();
            Engine::SceneObject* managerObject = s.CreateObject("LevelManager");
            manager = managerObject->AddComponent<Kesto::LevelManager>();
            manager->nextScene = "Done";
            manager->firstStepIndex = firstStepIndex;
            manager->worldSpaceUi = worldSpaceUi;
            Engine::SceneObject* projectorObject = s.CreateObject("Projector");
            manager->projector = projectorObject->AddComponent<Engine::Projector>();
            projectorObject->SetActive(false);
            Engine::SceneObject* holder = managerObject->CreateChild("Steps");
            manager->stepsHolder = &holder->transform;
            addSteps(s, holder);
        });
        Kesto::Game::BootOrThrow(h.Runtime(), {content.Path(), "Level"});
        h.StepUntil([&] { return h.Scenes().CurrentName() == "Level"; }, 10);
    }

    Kesto::UI::Hud* Hud() { return hud; }
    Kesto::CameraMan* Cameras() { return Kesto::CameraMan::Instance(); }

    TempDir content;
    SceneHarness h;
    Kesto::LevelManager* manager = nullptr;
    Kesto::UI::WorldSpaceUi* worldSpaceUi = nullptr;
    Kesto::UI::Hud* hud = nullptr;

private:
    Engine::SceneObject* Ui(Engine::SceneObject* parent, const std::string& name) {
        Engine::SceneObject* o = parent->CreateChild(name);
        o->AddComponent<Engine::LayoutRect>();
        return o;
    }
    void BuildHud(Engine::SceneManager& s, int dots) {
        Engine::SceneObject* root = s.CreateObject("HUD");
        root->AddComponent<Engine::LayoutRect>();
        root->AddComponent<Engine::UiCanvas>();
        auto* gui = root->AddComponent<Kesto::UI::GuiManager>();
        hud = root->AddComponent<Kesto::UI::Hud>();
        gui->hud = hud;
        hud->stepIndicator = Ui(root, "Steps")->AddComponent<Kesto::UI::StepIndicator>();
        for (int i = 0; i < dots; ++i)
            hud->stepIndicator->dots.push_back(Ui(&hud->stepIndicator->Object(), "Dot")->AddComponent<Engine::UiImage>());
        Engine::SceneObject* bar = Ui(root, "Bar");
        hud->stepProgressBar = bar->AddComponent<Kesto::UI::StepProgressBar>();
        hud->stepProgressBar->barFill = Ui(bar, "Fill")->AddComponent<Engine::UiImage>();
        Engine::SceneObject* tap = Ui(root, "Tap");
        hud->tapAndHold = tap->AddComponent<Kesto::UI::TapAndHold>();
        tap->SetActive(false);
        Engine::SceneObject* praise = Ui(root, "Praise");
        hud->floatingLabel = praise->AddComponent<Kesto::UI::FloatingLabel>();
        hud->floatingLabel->label = praise->AddComponent<Engine::TextLabel>();
        hud->praisePhrases = {"Great!"};
        hud->curtain = Ui(root, "Curtain");
        hud->curtain->SetActive(false);
    }
};

}  // namespace Testing
