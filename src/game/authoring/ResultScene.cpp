#include "game/core/SceneLight.h"
#include "game/authoring/Shadows.h"
#include "game/authoring/ResultScene.h"

#include <algorithm>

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
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/SceneWidgets.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/scenes/PerfectRug.h"
#include "game/scenes/PerfectRugHolder.h"
#include "game/scenes/ResultSceneManager.h"
#include "game/scenes/RugPicture.h"
#include "game/scenes/SavePictureButton.h"
#include "game/ui/hud/CameraMan.h"
#include "game/services/SceneMusic.h"
#include "game/tools/YarnPixel.h"

namespace Kesto {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
namespace P = Engine::Primitives;

// Where the scene is seen from: its one virtual camera, which the main camera settles on.
constexpr glm::vec3 kViewPoint{0.f, -0.6f, -13.5f};

void BuildCameras(Engine::SceneManager& s) {
    SceneObject* main = s.CreateObject("MainCamera");
    main->transform.SetPosition({0.f, -0.6f, -15.f});
    main->AddComponent<Engine::Camera>();
    main->AddComponent<Engine::ViewBlender>();
    SceneObject* rig = s.CreateObject("CameraMan");
    rig->AddComponent<CameraMan>()->defaultCamName = "vcam";
    SceneObject* vcam = s.CreateObject("vcam", rig);
    vcam->transform.SetPosition(kViewPoint);
    vcam->transform.SetEulerAngles({9.f, 0.f, 0.f});
    auto* cam = vcam->AddComponent<Engine::VirtualCamera>();
    cam->fieldOfView = 58.f;
    cam->blendTime = 0.6f;
}

void BuildRoom(Engine::SceneManager& s) {
    SceneLight::Build(s);
    MeshParts::Part(s, nullptr, "Wall", P::Quad(60.f, 60.f), Pictures::Solid("Wall", "lit", Rgb(206, 232, 220)))
        ->transform.SetPosition({0.f, 0.f, 6.f});
    MeshParts::Part(s, nullptr, "Floor", P::Plane(60.f, 40.f), Pictures::Solid("Floor", "lit", Rgb(196, 150, 110)))
        ->transform.SetPosition({0.f, -5.25f, 0.f});
}

// The rug's tufted back in its shape, of pooled yarn pixels: from the front it is the rug's
// thickness round its edge.
void BuildTuftedBack(Engine::SceneManager& s, SceneObject* rug, float size) {
    GameDirector* director = GameDirector::Instance();
    if (!director || director->LevelDetails().empty()) return;
    const int level = PlayerData::Load().Level;
    if (level < 0 || level >= director->TotalLevels()) return;
    const MasterData::LevelDetail& detail = director->LevelDetails()[static_cast<size_t>(level)];
    constexpr int kCells = 40;      // yarn pixels across, about
    // Far enough behind the rug's quads that the tufts, standing towards the camera, end behind
    // them: only the rim round the cut shape shows.
    constexpr float kDepth = 0.2f;
    const Engine::TexturePtr shape = detail.AlbedoTexture();
    // Whole texel blocks, and the rug's side split by the blocks the picture really has (a
    // last block may be partial): the back's grid lies square on the rug.
    const glm::ivec2 texels = shape ? glm::ivec2(shape->Width(), shape->Height()) : glm::ivec2(kCells);
    const glm::ivec2 block = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(texels) / float(kCells))));
    // The rug is turned and tilted towards the customer, so a back straight behind it would
    // peep out on one side: it sits on the line of sight through the rug's middle instead,
    // grown by what the extra distance takes, and the rim is as wide all round.
    // The tufts' middle is what is judged: their tips and sides show about equally.
    float tuft = 0.f;
    for (const auto& v : YarnPixel::SharedMesh()->vertices) tuft = std::max(tuft, v.position.y);
    const float seen = kDepth - 0.5f * tuft;
    const glm::vec3 eye = rug->transform.InverseTransformPoint(kViewPoint);   // in front: eye.z < 0
    const float away = eye.z < 0.f ? seen / -eye.z : 0.f;
    const glm::vec2 interval = (1.f + away) * size * glm::vec2(block) / glm::vec2(texels);
    const glm::vec2 middle = -glm::vec2(eye) * away;
    SceneObject* back = s.CreateObject("TuftedBack", rug);
    // Its local XZ plane is the rug's plane, pile towards the camera, rows upwards.
    back->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    const glm::vec2 first = middle - (1.f + away) * size * 0.5f + interval * 0.5f;
    back->transform.SetLocalPosition({first.x, first.y, kDepth});
    auto* tufts = back->AddComponent<PerfectRug>();
    // The picture's alpha is the rug's shape, as the rug material cuts it.
    tufts->colorMap = shape;
    constexpr glm::u8vec4 yarn = RugPicture::kBackYarn;   // the saved picture's rim is the same yarn
    tufts->mat = Pictures::Solid("RugBack", "yarn", Rgb(yarn.r, yarn.g, yarn.b));
    tufts->pixelSize = glm::vec2(block);
    tufts->intervalSize = interval;
}

// The finished rug on an easel, turned a little towards the customer; the level's rug
// material on the pile, its picture on the background.
PerfectRugHolder* BuildRugDisplay(Engine::SceneManager& s) {
    constexpr float kSize = 4.2f;
    auto legs = std::make_shared<Engine::Mesh>("EaselLegs");
    for (float x : {-1.5f, 1.5f}) legs->Append(*P::Cylinder(0.11f, 6.f, 10), glm::translate(glm::mat4(1.f), {x, -1.9f, 0.35f}));
    // The ledge the rug stands on: no wider than the legs' stance, so it ends inside the screen.
    legs->Append(*P::RoundedBox({3.4f, 0.22f, 0.4f}, 0.06f, 2), glm::translate(glm::mat4(1.f), {0.f, -kSize * 0.5f - 0.2f, -0.05f}));
    SceneObject* easel = MeshParts::Part(s, nullptr, "Easel", legs, Pictures::Solid("Easel", "lit", Rgb(150, 100, 64)));
    easel->transform.SetPosition({1.95f, -0.6f, -1.f});
    easel->transform.SetEulerAngles({-8.f, -16.f, 0.f});
    if (SceneObject* floor = s.Find("Floor")) {
        SceneObject* feet = s.CreateObject("ShadowAnchor", easel);
        feet->transform.SetLocalPosition({0.f, -4.9f, 0.35f});
        Shadows::Under(s, easel, feet->transform, floor->transform, {4.2f, 1.4f}, 0.4f);
    }

    SceneObject* rug = s.CreateObject("PerfectRug", easel);
    auto* holder = rug->AddComponent<PerfectRugHolder>();
    auto quad = P::Quad(kSize, kSize);
    SceneObject* bg = s.CreateObject("Bg", rug);
    bg->transform.SetLocalPosition({0.f, 0.f, -0.01f});
    holder->bg = bg->AddComponent<Engine::MeshRenderer>(quad, nullptr);
    SceneObject* surface = s.CreateObject("Surface", rug);
    surface->transform.SetLocalPosition({0.f, 0.f, -0.03f});
    holder->surface = surface->AddComponent<Engine::MeshRenderer>(quad, nullptr);
    BuildTuftedBack(s, rug, kSize);
    return holder;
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

    BuildCameras(s);
    BuildRoom(s);
    MainGameAuthoring::BuildGeneralPool(s);

    s.CreateObject("Music")->AddComponent<SceneMusic>()->setting = "resultBgm";
    SceneObject* managerObject = s.CreateObject("ResultSceneManager");
    auto* manager = managerObject->AddComponent<ResultSceneManager>();
    manager->delayInSec = 1.5f;

    SceneObject* customers = s.CreateObject("Customers");
    customers->transform.SetPosition({-2.15f, -5.15f, -1.8f});
    customers->transform.SetEulerAngles({0.f, 14.f, 0.f});
    customers->transform.SetLocalScale(glm::vec3(1.2f));
    Customers::Build(s, customers);
    manager->customersHolder = &customers->transform;
    manager->perfectRugHolder = BuildRugDisplay(s);
    manager->fxs = BuildEffects(s);

    SceneObject* canvas = Widgets::Canvas(s, "Canvas", 5);
    Widgets::Label(s, canvas, "Title", "Thank you!", {0.5f, 1.f}, {0.f, -260.f}, {1000.f, 170.f}, 130.f,
                   Rgb(255, 236, 120));
    SceneObject* leaveHolder = Widgets::UiObject(s, canvas, "LeaveButtonHolder", {0.5f, 0.f}, {0.f, 230.f}, {600.f, 180.f});
    manager->leaveButton = Widgets::Button(s, leaveHolder, "LeaveButton", "Continue", {0.5f, 0.5f}, {0.f, 0.f},
                                           {600.f, 180.f}, Rgb(255, 140, 90), 80.f);
    // Shown and hidden with the leave button, just above it: clear of the customer and the rug.
    auto* save = leaveHolder->AddComponent<SavePictureButton>();
    save->rugHolder = manager->perfectRugHolder;
    save->button = Widgets::Button(s, leaveHolder, "SavePictureButton", "Save picture", {0.5f, 1.f}, {0.f, 110.f},
                                   {520.f, 130.f}, Rgb(96, 176, 232), 58.f);
    manager->popupForClaimItem = BuildClaimPopup(s, canvas);
}

}  // namespace Kesto
