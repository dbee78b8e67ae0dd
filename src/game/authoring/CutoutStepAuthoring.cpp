#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/ToolSkins.h"
#include "game/level/steps/CutoutStep.h"

namespace Kesto::MainGameAuthoring {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;

// Turns the scissors so their blades point the way they travel (in the cloth's plane) and
// opens and closes the blades while they move.
class ScissorsMotion : public Engine::Component {
public:
    struct Half {
        Engine::Transform* transform;
        float side;   // +1 opens one way, -1 the other
    };
    std::vector<Half> halves;   // of every model; only the one that shows is seen
    float snipsPerSecond = 3.f;
    float openDegrees = 14.f;

protected:
    void OnEnable() override {
        last_ = GetTransform().Position();
        phase_ = 0.f;
    }
    void OnAfterUpdate() override {
        const glm::vec3 p = GetTransform().Position();
        const glm::vec2 d{p.x - last_.x, p.y - last_.y};
        last_ = p;
        if (glm::length(d) < 1e-4f) return;
        // +Y of the scissors along the way they go.
        const float angle = std::atan2(-d.x, d.y);
        GetTransform().SetEulerAngles({0.f, 0.f, glm::degrees(angle)});
        phase_ += GetRuntime().DeltaTime() * snipsPerSecond * glm::two_pi<float>();
        const float open = openDegrees * (0.5f + 0.5f * std::sin(phase_));
        for (const Half& h : halves) h.transform->SetLocalEulerAngles({0.f, 0.f, -h.side * open});
    }

private:
    glm::vec3 last_{0.f};
    float phase_ = 0.f;
};

// One half of the scissors in the XY plane, facing the camera: a blade from the pivot up to
// its point, a ring handle below. side -1 or +1 mirrors it.
void ScissorsHalf(Engine::SceneManager& s, SceneObject* parent, const char* name, float side,
                  const Engine::MaterialPtr& blade, const Engine::MaterialPtr& handle) {
    SceneObject* half = s.CreateObject(name, parent);
    MeshParts::Part(s, half, "Blade",
                    MeshParts::Placed(std::string(name) + "Blade", Engine::Primitives::Box({0.16f, 1.5f, 0.04f}),
                                      glm::rotate(MeshParts::At({side * 0.06f, 0.75f, side * 0.02f}), side * 0.08f,
                                                  glm::vec3(0, 0, 1))),
                    blade);
    auto handleMesh = std::make_shared<Engine::Mesh>(std::string(name) + "Handle");
    const glm::mat4 face = glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(1, 0, 0));
    handleMesh->Append(*Engine::Primitives::Torus(0.32f, 0.09f, 20, 8),
                       glm::translate(glm::mat4(1.f), {-side * 0.42f, -0.72f, side * 0.02f}) * face);
    handleMesh->Append(*Engine::Primitives::Box({0.12f, 0.45f, 0.08f}),
                       glm::rotate(glm::translate(glm::mat4(1.f), {-side * 0.18f, -0.22f, side * 0.02f}),
                                   side * 0.6f, glm::vec3(0, 0, 1)));
    MeshParts::Part(s, half, "Handle", handleMesh, handle);
}

SceneObject* ScissorsModel(Engine::SceneManager& s, SceneObject* holder, int index, const ToolSkins::Scissors& skin) {
    SceneObject* model = s.CreateObject("Scissors" + std::to_string(index), holder);
    model->transform.SetLocalScale(glm::vec3(1.3f));   // big enough to read against the rug
    auto blade = Pictures::Solid("ScissorsBlade", "lit", ToolSkins::Color(skin.blade));
    auto handle = Pictures::Solid("ScissorsHandle", "lit", ToolSkins::Color(skin.handle));
    // The pivot sits a little below the cutting point, which is the model's origin.
    SceneObject* pivot = s.CreateObject("Pivot", model);
    pivot->transform.SetLocalPosition({0.f, -0.35f, 0.f});
    ScissorsHalf(s, pivot, "Upper", 1.f, blade, handle);
    ScissorsHalf(s, pivot, "Lower", -1.f, blade, handle);
    MeshParts::Part(s, pivot, "Screw", Engine::Primitives::Cylinder(0.09f, 0.14f, 12),
                    Pictures::Solid("ScissorsScrew", "lit", Rgb(92, 92, 110)))
        ->transform.SetLocalEulerAngles({90.f, 0.f, 0.f});
    return model;
}

// Bits of burlap thread flying off the blades.
Engine::ParticleEffect* CuttingFx(Engine::SceneManager& s, SceneObject* holder) {
    SceneObject* o = s.CreateObject("KasFx", holder);
    o->transform.SetLocalPosition({0.f, 0.1f, -0.1f});
    auto* fx = o->AddComponent<Engine::ParticleEffect>();
    Engine::ParticleSettings& p = fx->settings;
    p.loop = true;
    p.duration = 1.f;
    p.rate = 36.f;
    p.lifetimeMin = 0.35f;
    p.lifetimeMax = 0.8f;
    p.speedMin = 1.2f;
    p.speedMax = 2.6f;
    p.direction = {0.f, 0.f, -1.f};
    p.spread = 70.f;
    p.gravity = {0.f, -6.f, 0.f};
    p.startColor = Rgb(214, 184, 134);
    p.endColor = Rgb(190, 160, 110, 0);
    p.startSize = 0.12f;
    p.endSize = 0.06f;
    p.maxParticles = 80;
    p.seed = 11;
    o->AddComponent<Engine::ParticleRenderer>();
    return fx;
}

}  // namespace

void BuildCutoutStep(const LevelParts& parts) {
    Engine::SceneManager& s = parts.scenes;
    SceneObject* stepObject = s.CreateObject("CutoutStep", parts.steps);
    auto* step = stepObject->AddComponent<Steps::CutoutStep>();
    step->delayBeforeTerminate = 0.8f;

    // The holder rides the level's cut path once the step has loaded it.
    SceneObject* holder = s.CreateObject("ScissorsHolder", stepObject);
    auto* motion = holder->AddComponent<ScissorsMotion>();
    int index = 0;
    for (const ToolSkins::Scissors& skin : ToolSkins::kScissors)
        step->scissorsModels.push_back(ScissorsModel(s, holder, index++, skin));
    for (SceneObject* model : step->scissorsModels) {
        motion->halves.push_back({&model->Find("Pivot/Upper")->transform, 1.f});
        motion->halves.push_back({&model->Find("Pivot/Lower")->transform, -1.f});
    }
    step->kasFx = CuttingFx(s, holder);
    step->model = holder;
    step->MainTarget = &holder->transform;
}

}  // namespace Kesto::MainGameAuthoring
