#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/ParticleEffect.h"
#include "engine/input/ConstrainToBox.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/paint/ColorCounter.h"
#include "engine/paint/ColorReader.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Stamper.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MainGameScene.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/ToolSkins.h"
#include "game/level/WoodFrame.h"
#include "game/level/steps/ShaveStep.h"
#include "game/tools/SimpleDraggable.h"

namespace Kesto::MainGameAuthoring {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
using L = MainGameLayout;

constexpr int kShavedTexels = 256;
constexpr float kShaverLift = 0.03f;   // the shaver's head above the shaved layer

// A layer on the frame's back, in the plane the rug shows in: its local +Y faces the camera
// once the frame has turned round, with u to the right and v up as the rug's own quad has them.
SceneObject* BackLayer(Engine::SceneManager& s, SceneObject* frame, const char* name, int layer) {
    SceneObject* o = s.CreateObject(name, frame);
    o->transform.SetLocalPosition({0.f, 0.f, L::BackLayerZ(layer)});
    o->transform.SetLocalEulerAngles({-90.f, 180.f, 0.f});
    auto* surface = o->AddComponent<Engine::PaintSurface>();
    surface->size = {L::kRugSize, L::kRugSize};
    return o;
}

// A fabric shaver in its model's space: the round head flat on the rug at the origin (the
// rug's normal along +Y), the body trailing behind it along +Z.
SceneObject* ShaverModel(Engine::SceneManager& s, SceneObject* parent, int index, const ToolSkins::Shaver& skin) {
    SceneObject* model = s.CreateObject("Shaver" + std::to_string(index), parent);
    auto head = MeshParts::Placed("ShaverHead", Engine::Primitives::Cylinder(0.62f, 0.32f, 24), MeshParts::At({0.f, 0.2f, 0.f}));
    auto body = std::make_shared<Engine::Mesh>("ShaverBody");
    body->Append(*Engine::Primitives::Cylinder(0.5f, 0.3f, 24), glm::translate(glm::mat4(1.f), {0.f, 0.5f, 0.f}));
    body->Append(*Engine::Primitives::Capsule(0.36f, 2.6f, 16, 6),
                 glm::translate(glm::mat4(1.f), {0.f, 0.75f, 0.05f}) *
                     glm::rotate(glm::mat4(1.f), 1.05f, glm::vec3(1, 0, 0)) *
                     glm::translate(glm::mat4(1.f), {0.f, 1.2f, 0.f}));
    auto guard = MeshParts::Placed("ShaverGuard", Engine::Primitives::Torus(0.62f, 0.07f, 28, 8), MeshParts::At({0.f, 0.07f, 0.f}));
    MeshParts::Part(s, model, "Head", head, Pictures::Solid("ShaverHead", "lit", ToolSkins::Color(skin.head)));
    MeshParts::Part(s, model, "Body", body, Pictures::Solid("ShaverBody", "lit", ToolSkins::Color(skin.body)));
    MeshParts::Part(s, model, "Guard", guard, Pictures::Solid("ShaverGuard", "lit", Rgb(214, 214, 226)));
    return model;
}

// Fluff flying off the head: three sprays sharing one tintable material.
Engine::ParticleEffect* Fluff(Engine::SceneManager& s, SceneObject* parent, int index, glm::vec3 direction,
                              const Engine::MaterialPtr& material) {
    SceneObject* o = s.CreateObject("Fluff" + std::to_string(index), parent);
    o->transform.SetLocalPosition({0.f, 0.15f, 0.f});
    auto* fx = o->AddComponent<Engine::ParticleEffect>();
    Engine::ParticleSettings& p = fx->settings;
    p.loop = false;
    p.duration = 0.35f;
    p.rate = 40.f;
    p.bursts = {{0.f, 4}};
    p.lifetimeMin = 0.4f;
    p.lifetimeMax = 0.9f;
    p.speedMin = 1.2f;
    p.speedMax = 3.f;
    p.direction = direction;
    p.spread = 35.f;
    p.gravity = {0.f, -5.f, 0.f};
    p.startColor = Rgb(255, 255, 255);
    p.endColor = Rgb(255, 255, 255, 0);
    p.startSize = 0.2f;
    p.endSize = 0.1f;
    p.maxParticles = 60;
    p.seed = static_cast<std::uint32_t>(21 + index);
    fx->material = material;
    fx->colorParameter = "_Color";
    o->AddComponent<Engine::ParticleRenderer>();
    return fx;
}

}  // namespace

void BuildShaveStep(const LevelParts& parts) {
    Engine::SceneManager& s = parts.scenes;
    SceneObject* stepObject = s.CreateObject("ShaveStep", parts.steps);
    auto* step = stepObject->AddComponent<Steps::ShaveStep>();
    step->delayBeforeTerminate = 0.5f;
    step->cutOutColor = Engine::ColorTag{{1.f, 0.f, 1.f, 1.f}, 0.1f};

    // The frame's shaving pose: the cut rug lies back on the table under "shaver_vcam".
    SceneObject* pose = s.CreateObject("ShavePose", stepObject);
    pose->transform.SetPosition(L::kShavePosePosition);
    pose->transform.SetEulerAngles(L::kShavePoseEuler);
    step->placeHolder = &pose->transform;

    // On the frame's back: the shaved layer the shaver paints and counts, the read surface that
    // shows the picture where it has been shaved, and the perfect cut-out for the end.
    SceneObject* frame = &parts.wood->Object();
    SceneObject* shaved = BackLayer(s, frame, "ShavedLayer", L::kShavedLayer);
    auto* shavedTexture = shaved->AddComponent<Engine::PaintableTexture>();
    shavedTexture->SetBlank(kShavedTexels, kShavedTexels);
    shaved->GetComponent<Engine::PaintSurface>()->SetTarget(shavedTexture);
    step->colorCounter = shaved->AddComponent<Engine::ColorCounter>();
    step->colorCounter->SetTarget(shavedTexture);
    SceneObject* mask = s.CreateObject("CutOutMask", shaved);
    step->cutOutMask = mask->AddComponent<Engine::PaintMask>();
    step->cutOutMask->SetTarget(shavedTexture);
    shaved->SetActive(false);

    SceneObject* read = BackLayer(s, frame, "ColorToRead", L::kColorToReadLayer);
    step->colorToRead = read->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(L::kRugSize, L::kRugSize), nullptr);
    // Only read from: the rug surface itself draws the shaved pile, lower than the rest.
    step->colorToRead->SetEnabled(false);
    auto* reader = read->AddComponent<Engine::ColorReader>();
    reader->maxDistance = 0.3f;
    reader->minMove = 0.04f;
    Engine::MeshRenderer* readRenderer = step->colorToRead;
    reader->SetTextureSource([readRenderer]() -> Engine::TexturePtr {
        Engine::MaterialPtr m = readRenderer->GetMaterial();
        return m ? m->MainTexture() : nullptr;
    });
    step->colorReader = reader;
    read->SetActive(false);

    SceneObject* perfect = BackLayer(s, frame, "PerfectCutout", L::kPerfectCutoutLayer);
    step->perfectCutout = perfect->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(L::kRugSize, L::kRugSize), nullptr);
    perfect->SetActive(false);

    // The shaver rides the rug's plane in the pose: its own space is the rug's, -Z towards the
    // camera, so the box keeps it over the rug whatever the pose.
    SceneObject* area = s.CreateObject("ShaverArea", pose);
    area->transform.SetLocalPosition({0.f, 0.f, L::BackLayerZ(L::kShavedLayer)});
    area->transform.SetLocalEulerAngles({0.f, 180.f, 0.f});
    const glm::vec3 towardsCamera = Engine::EulerToQuat(L::kShavePoseEuler) * glm::vec3(0.f, 0.f, 1.f);

    SceneObject* shaverObject = s.CreateObject("Shaver", area);
    // Waiting beside the rug's lower right corner until the first touch.
    shaverObject->transform.SetLocalPosition({3.4f, -5.6f, -kShaverLift});
    auto* translate = shaverObject->AddComponent<Engine::ManualTranslate>();
    translate->planeNormal = towardsCamera;
    auto* multi = shaverObject->AddComponent<Engine::MultiFingerUpdate>();
    multi->translate = translate;
    auto* box = shaverObject->AddComponent<Engine::ConstrainToBox>();
    box->space = Engine::ConstrainToBox::Space::Parent;
    box->center = {0.f, 0.f, -kShaverLift};
    box->size = {L::kRugSize - 0.6f, L::kRugSize - 0.6f, 0.f};
    auto* shaver = shaverObject->AddComponent<Tools::SimpleDraggable>();
    shaver->manualTranslate = translate;
    shaver->multiUpdate = multi;
    shaver->constrainToBox = box;
    shaver->worldUp = towardsCamera;
    FollowTheHand(*shaverObject, "shaverSfx", 6.f);
    shaver->IsInteractable(false);

    SceneObject* model = s.CreateObject("Model", shaverObject);
    // Upright on the rug with the body trailing downhill until it first moves.
    model->transform.SetRotation(Engine::LookRotation(Engine::EulerToQuat(L::kShavePoseEuler) * glm::vec3(0.f, -1.f, 0.f),
                                                      towardsCamera));
    int index = 0;
    for (const ToolSkins::Shaver& skin : ToolSkins::kShavers) step->shaverModels.push_back(ShaverModel(s, model, index++, skin));
    auto* stamper = model->AddComponent<Engine::Stamper>();
    stamper->target = shaved->GetComponent<Engine::PaintSurface>();
    stamper->radius = 0.62f;
    stamper->color = step->cutOutColor.color;
    stamper->contactDistance = 0.15f;
    reader->tool = model;
    shaver->model = &model->transform;
    shaver->prevPos = model->transform.Position();   // no turn until it really moves
    step->shaver = shaver;

    step->particleMat = std::make_shared<Engine::Material>("Fluff", "particle");
    step->particleMat->SetColor(step->materialColorParameter, {1.f, 1.f, 1.f, 1.f});
    const glm::vec3 sprays[] = {{0.f, 1.f, 0.4f}, {0.8f, 0.8f, 0.2f}, {-0.8f, 0.8f, 0.2f}};
    for (int i = 0; i < 3; ++i) step->particles.push_back(Fluff(s, model, i, glm::normalize(sprays[i]), step->particleMat));
    step->MainTarget = &shaverObject->transform;
}

}  // namespace Kesto::MainGameAuthoring
