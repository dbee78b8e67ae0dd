#include "game/core/SceneLight.h"
#include "game/authoring/Shadows.h"
#include "game/authoring/MainGameScene.h"

#include "engine/core/Runtime.h"
#include "engine/paint/Projector.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/level/LevelManager.h"
#include "game/level/WoodFrame.h"
#include "game/services/SceneMusic.h"

namespace Kesto {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
using L = MainGameLayout;
namespace A = MainGameAuthoring;

// The level's steps in play order; each builder authors its step in a file of its own.
constexpr void (*kStepBuilders[])(const A::LevelParts&) = {
    A::BuildDrawStep,
    A::BuildTuftStep,
    A::BuildBrushStep,
    A::BuildCutoutStep,
    A::BuildShaveStep,
};

// The frame's soft shadow on the table, one long one under its bottom bar and both feet (one
// draw: the frame's draws count).
void BuildFrameShadow(Engine::SceneManager& s, SceneObject* frameModel, Engine::Transform& tableTop) {
    const float edge = L::kBurlapSize * 0.5f + L::kFrameBar * 0.5f;
    SceneObject* bar = s.CreateObject("ShadowAnchor", frameModel);
    bar->transform.SetLocalPosition({0.f, L::kTableTop + 0.4f, 0.f});
    Shadows::Under(s, frameModel, bar->transform, tableTop, {2.f * edge + 1.6f, 1.5f}, 0.5f);
}

void BuildRoom(Engine::SceneManager& s) {
    auto& registry = s.GetRuntime().Service<Engine::RenderRegistry>();
    registry.clearColor = Rgb(236, 222, 200);
    SceneLight::Build(s);

    MeshParts::Part(s, nullptr, "Wall", Engine::Primitives::Quad(80.f, 80.f), Pictures::Solid("Wall", "lit", Rgb(238, 214, 186)))
        ->transform.SetPosition({0.f, 0.f, 8.f});
    SceneObject* table = MeshParts::Part(s, nullptr, "Table", Engine::Primitives::Box({40.f, 6.f, 14.f}),
                                         Pictures::Solid("Table", "lit", Rgb(150, 104, 70)));
    // The frame's feet stand on the table top; the table is deep enough to fill the view below.
    table->transform.SetPosition({0.f, L::kTableTop - 3.f, 1.f});
    s.CreateObject("TableTop", table)->transform.SetLocalPosition({0.f, 3.f, -1.f});
}

Engine::Projector* BuildProjector(Engine::SceneManager& s, SceneObject* frame, Engine::PaintSurface* target) {
    // On the frame, a unit in front of the cloth: the picture stays put on the burlap while the
    // frame turns and tilts, as if painted there, instead of sliding across it.
    SceneObject* projectorObject = s.CreateObject("Projector", frame);
    projectorObject->transform.SetLocalPosition({0.f, 0.f, -1.f});
    auto* projector = projectorObject->AddComponent<Engine::Projector>();
    projector->target = target;
    projectorObject->SetActive(false);
    return projector;
}

}  // namespace

int MainGameStepCount() { return static_cast<int>(std::size(kStepBuilders)); }

void BuildMainGameScene(Engine::SceneManager& s) {
    auto build = s.Build();
    BuildRoom(s);
    A::BuildCameras(s);
    const A::Frame frame = A::BuildWoodFrame(s);
    BuildFrameShadow(s, frame.wood->frame, s.Find("Table")->Find("TableTop")->transform);
    Engine::Projector* projector = BuildProjector(s, &frame.wood->Object(), frame.projection);
    UI::WorldSpaceUi* overlay = A::BuildWorldSpaceUi(s);
    GeneralPool* pool = A::BuildGeneralPool(s);

    s.CreateObject("Music")->AddComponent<SceneMusic>()->setting = "levelBgm";
    SceneObject* managerObject = s.CreateObject("LevelManager");
    auto* manager = managerObject->AddComponent<LevelManager>();
    SceneObject* steps = s.CreateObject("Steps", managerObject);
    const A::LevelParts parts{s, steps, frame.wood, frame.ink, frame.projection, projector, pool};
    for (auto buildStep : kStepBuilders) buildStep(parts);

    // The step dots are counted from the step list, so the HUD comes after it.
    manager->firstStepIndex = 0;
    A::BuildHud(s, static_cast<int>(steps->ChildCount()) - manager->firstStepIndex);
    A::BuildPause(s);
    manager->stepsHolder = &steps->transform;
    manager->woodFrame = frame.wood;
    manager->worldSpaceUi = overlay;
    manager->projector = projector;
}

}  // namespace Kesto
