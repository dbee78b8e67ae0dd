#include "game/authoring/ResultScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/ViewBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "game/authoring/Customers.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/SceneWidgets.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/scenes/PerfectRug.h"
#include "game/scenes/PerfectRugHolder.h"
#include "game/scenes/ResultSceneManager.h"
#include "game/ui/hud/CameraMan.h"

namespace Kesto {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
namespace P = Engine::Primitives;

void BuildCameras(Engine::SceneManager& s) {
    SceneObject* main = s.CreateObject("MainCamera");
    main->transform.SetPosition({0.f, 0.4f, -16.f});
    main->AddComponent<Engine::Camera>();
    main->AddComponent<Engine::ViewBlender>();
    SceneObject* rig = s.CreateObject("CameraMan");
    rig->AddComponent<CameraMan>()->defaultCamName = "vcam";
    SceneObject* vcam = s.CreateObject("vcam", rig);
    vcam->transform.SetPosition({0.f, 0.4f, -15.f});
    vcam->transform.SetEulerAngles({4.f, 0.f, 0.f});
    auto* cam = vcam->AddComponent<Engine::VirtualCamera>();
    cam->fieldOfView = 58.f;
    cam->blendTime = 0.6f;
}

void BuildRoom(Engine::SceneManager& s) {
    SceneObject* light = s.CreateObject("Light");
    light->transform.SetRotation(Engine::LookRotation(glm::normalize(glm::vec3(-0.3f, -0.6f, 1.f))));
    light->AddComponent<Engine::DirectionalLight>();
    SceneObject* wall = s.CreateObject("Wall");
    wall->transform.SetPosition({0.f, 0.f, 6.f});
    wall->AddComponent<Engine::MeshRenderer>(P::Quad(60.f, 60.f), Pictures::Solid("Wall", "lit", Rgb(206, 232, 220)));
    SceneObject* floor = s.CreateObject("Floor");
    floor->transform.SetPosition({0.f, -6.6f, 0.f});
    floor->AddComponent<Engine::MeshRenderer>(P::Plane(60.f, 40.f), Pictures::Solid("Floor", "lit", Rgb(196, 150, 110)));
}

// The finished rug on an easel, turned a little towards the customer; the level's rug
// material on the pile, its picture on the background.
PerfectRugHolder* BuildRugDisplay(Engine::SceneManager& s) {
    constexpr float kSize = 4.2f;
    SceneObject* easel = s.CreateObject("Easel");
    easel->transform.SetPosition({2.05f, -1.2f, -1.f});
    easel->transform.SetEulerAngles({-8.f, -16.f, 0.f});
    auto wood = Pictures::Solid("Easel", "lit", Rgb(150, 100, 64));
    auto legs = std::make_shared<Engine::Mesh>("EaselLegs");
    for (float x : {-1.5f, 1.5f}) legs->Append(*P::Cylinder(0.11f, 7.f, 10), glm::translate(glm::mat4(1.f), {x, -1.9f, 0.35f}));
    legs->Append(*P::RoundedBox({kSize + 0.6f, 0.22f, 0.4f}, 0.06f, 2), glm::translate(glm::mat4(1.f), {0.f, -kSize * 0.5f - 0.2f, -0.05f}));
    easel->AddComponent<Engine::MeshRenderer>(legs, wood);

    SceneObject* rug = s.CreateObject("PerfectRug", easel);
    auto* holder = rug->AddComponent<PerfectRugHolder>();
    SceneObject* backing = s.CreateObject("Backing", rug);
    backing->transform.SetLocalPosition({0.f, 0.f, 0.1f});
    backing->AddComponent<Engine::MeshRenderer>(P::RoundedBox({kSize * 0.96f, kSize * 0.96f, 0.16f}, 0.05f, 2),
                                                Pictures::Solid("RugBacking", "lit", Rgb(226, 214, 190)));
    auto quad = P::Quad(kSize, kSize);
    SceneObject* bg = s.CreateObject("Bg", rug);
    bg->transform.SetLocalPosition({0.f, 0.f, -0.01f});
    holder->bg = bg->AddComponent<Engine::MeshRenderer>(quad, nullptr);
    SceneObject* surface = s.CreateObject("Surface", rug);
    surface->transform.SetLocalPosition({0.f, 0.f, -0.03f});
    holder->surface = surface->AddComponent<Engine::MeshRenderer>(quad, nullptr);
    return holder;
}

// A small tufted mat in the rug's shape for the customer to stand on, of pooled yarn pixels.
void BuildMat(Engine::SceneManager& s) {
    GameDirector* director = GameDirector::Instance();
    if (!director || director->LevelDetails().empty()) return;
    const int level = PlayerData::Load().Level;
    if (level < 0 || level >= director->TotalLevels()) return;
    const MasterData::LevelDetail& detail = director->LevelDetails()[static_cast<size_t>(level)];
    SceneObject* mat = s.CreateObject("CustomerMat");
    constexpr float kMat = 3.4f;
    constexpr int kCells = 28;
    mat->transform.SetPosition({-2.45f - kMat * 0.5f, -6.55f, -1.6f - kMat * 0.5f});
    auto* rug = mat->AddComponent<PerfectRug>();
    rug->colorMap = detail.CutoutTexture() ? detail.CutoutTexture() : detail.AlbedoTexture();
    auto yarn = Pictures::Solid("MatYarn", "yarn", detail.Colors().empty() ? Rgb(236, 120, 140) : detail.Colors().front());
    rug->mat = yarn;
    if (rug->colorMap) rug->pixelSize = glm::vec2(float(rug->colorMap->Width()) / kCells, float(rug->colorMap->Height()) / kCells);
    rug->intervalSize = glm::vec2(kMat / kCells);
}

std::vector<SceneObject*> BuildEffects(Engine::SceneManager& s) {
    const glm::vec4 confetti[] = {Rgb(255, 96, 120), Rgb(255, 206, 64), Rgb(96, 200, 255), Rgb(140, 230, 130)};
    const glm::vec3 spots[] = {{-3.8f, -5.f, -3.f}, {3.8f, -5.f, -3.f}, {0.f, 5.5f, -3.f}};
    std::vector<SceneObject*> fxs;
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = s.CreateObject("ResultFx" + std::to_string(i));
        o->transform.SetPosition(spots[i]);
        auto* fx = o->AddComponent<Engine::ParticleEffect>();
        Engine::ParticleSettings& p = fx->settings;
        p.loop = false;
        p.duration = 0.4f;
        p.rate = 0.f;
        p.bursts = {{0.f, 110}};
        p.lifetimeMin = 1.6f;
        p.lifetimeMax = 2.6f;
        p.speedMin = 5.f;
        p.speedMax = 9.f;
        p.direction = glm::normalize(glm::vec3(-spots[i].x * 0.12f, spots[i].y > 0.f ? -0.3f : 1.f, -0.3f));
        p.spread = 40.f;
        p.gravity = {0.f, -7.f, 0.f};
        p.startColor = confetti[i % 4];
        p.endColor = glm::vec4(glm::vec3(confetti[(i + 1) % 4]), 0.35f);
        p.startSize = 0.4f;
        p.endSize = 0.15f;
        p.maxParticles = 200;
        p.seed = static_cast<std::uint32_t>(11 + i);
        fx->playOnEnable = true;
        o->AddComponent<Engine::ParticleRenderer>();
        o->SetActive(false);
        fxs.push_back(o);
    }
    return fxs;
}

}  // namespace

void BuildResultScene(Engine::SceneManager& s) {
    auto build = s.Build();
    auto& registry = s.GetRuntime().Service<Engine::RenderRegistry>();
    registry.clearColor = Rgb(206, 232, 220);
    registry.ambient = {0.46f, 0.44f, 0.46f};

    BuildCameras(s);
    BuildRoom(s);
    MainGameAuthoring::BuildGeneralPool(s);

    SceneObject* managerObject = s.CreateObject("ResultSceneManager");
    auto* manager = managerObject->AddComponent<ResultSceneManager>();
    manager->delayInSec = 1.5f;

    SceneObject* customers = s.CreateObject("Customers");
    customers->transform.SetPosition({-2.45f, -6.5f, -1.6f});
    customers->transform.SetEulerAngles({0.f, 14.f, 0.f});
    Customers::Build(s, customers);
    manager->customersHolder = &customers->transform;
    manager->perfectRugHolder = BuildRugDisplay(s);
    BuildMat(s);
    manager->fxs = BuildEffects(s);

    SceneObject* canvas = Widgets::Canvas(s, "Canvas", 5);
    Widgets::Label(s, canvas, "Title", "Thank you!", {0.5f, 1.f}, {0.f, -260.f}, {1000.f, 170.f}, 130.f,
                   Rgb(255, 236, 120));
    SceneObject* leaveHolder = Widgets::UiObject(s, canvas, "LeaveButtonHolder", {0.5f, 0.f}, {0.f, 230.f}, {600.f, 180.f});
    manager->leaveButton = Widgets::Button(s, leaveHolder, "LeaveButton", "Continue", {0.5f, 0.5f}, {0.f, 0.f},
                                           {600.f, 180.f}, Rgb(255, 140, 90), 80.f);
    manager->popupForClaimItem = BuildClaimPopup(s, canvas);
}

}  // namespace Kesto
