#include "game/authoring/MainGameScene.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/camera/Camera.h"
#include "engine/camera/ViewBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/paint/ColorCounter.h"
#include "engine/pool/ObjectPool.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"
#include "engine/paint/Stamper.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Models.h"
#include "game/authoring/Pictures.h"
#include "game/level/LevelManager.h"
#include "game/tools/GeneralPool.h"
#include "game/level/steps/DrawStep.h"
#include "game/tools/MarkerTracer.h"
#include "game/ui/hud/CameraMan.h"
#include "game/ui/hud/GuiManager.h"
#include "game/ui/hud/PinToSafeArea.h"

namespace Kesto {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
using L = MainGameLayout;

// Moves a fingertip round an infinity loop: the hint to rub back and forth.
class InfinityHint : public Engine::Component {
public:
    SceneObject* finger = nullptr;
    float width = 2.4f, height = 1.1f, period = 1.6f;
    static glm::vec3 Point(float t, float w, float h) {
        const float s = std::sin(t), c = std::cos(t);
        return {w * c / (1.f + s * s), h * 2.f * s * c / (1.f + s * s), 0.f};
    }

protected:
    void OnEnable() override { phase_ = 0.f; }
    void OnUpdate() override {
        phase_ += GetRuntime().DeltaTime() / period * glm::two_pi<float>();
        if (finger) finger->transform.SetLocalPosition(Point(phase_, width, height) + glm::vec3(0.f, 0.f, -0.05f));
    }

private:
    float phase_ = 0.f;
};

// A felt-tip marker pointing down its local -Z... tip at the origin, body up and towards the camera.
Engine::MeshPtr MarkerModel() {
    auto m = std::make_shared<Engine::Mesh>("Marker");
    const glm::mat4 along = glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(1, 0, 0));
    m->Append(*Engine::Primitives::Cylinder(0.05f, 0.3f, 12), glm::translate(glm::mat4(1.f), {0, 0, -0.15f}) * along);
    m->Append(*Engine::Primitives::Capsule(0.2f, 1.9f, 16, 6), glm::translate(glm::mat4(1.f), {0, 0, -1.2f}) * along);
    return m;
}

SceneObject* UiObject(Engine::SceneManager& s, SceneObject* parent, const std::string& name) {
    SceneObject* o = s.CreateObject(name, parent);
    o->AddComponent<Engine::LayoutRect>();
    return o;
}

Engine::LayoutRect* Rect(SceneObject* o) { return o->GetComponent<Engine::LayoutRect>(); }

struct Cameras {
    CameraMan* man;
};

void BuildCameras(Engine::SceneManager& s) {
    SceneObject* main = s.CreateObject("MainCamera");
    main->transform.SetPosition({0.f, -0.6f, -19.f});
    main->AddComponent<Engine::Camera>();
    main->AddComponent<Engine::ViewBlender>();

    SceneObject* rig = s.CreateObject("CameraMan");
    auto* man = rig->AddComponent<CameraMan>();
    man->defaultCamName = "front_vcam";
    struct Pose { const char* name; glm::vec3 position; glm::vec3 euler; float fov; float blend; };
    const Pose poses[] = {
        {"front_vcam", {0.f, -0.6f, -19.f}, {0.f, 0.f, 0.f}, 60.f, 0.8f},
        {"focus_vcam", {0.f, -0.4f, -19.f}, {0.f, 0.f, 0.f}, 50.f, 0.8f},
        {"shaver_vcam", {0.f, -4.f, -15.f}, {-14.f, 0.f, 0.f}, 55.f, 1.0f},
        {"result_vcam", {0.f, -0.3f, -15.5f}, {0.f, 0.f, 0.f}, 60.f, 1.2f},
    };
    for (const Pose& p : poses) {
        SceneObject* o = s.CreateObject(p.name, rig);
        o->transform.SetPosition(p.position);
        o->transform.SetEulerAngles(p.euler);
        auto* cam = o->AddComponent<Engine::VirtualCamera>();
        cam->fieldOfView = p.fov;
        cam->blendTime = p.blend;
    }
    // The close-up keeps the tool a little below the middle of the view.
    rig->Find("focus_vcam")->GetComponent<Engine::VirtualCamera>()->followOffset = {0.f, -0.6f, -14.f};
}

struct Frame {
    WoodFrame* wood;
    Engine::PaintSurface* ink;
    Engine::PaintSurface* projection;
};

Frame BuildWoodFrame(Engine::SceneManager& s) {
    SceneObject* root = s.CreateObject("WoodFrame");
    auto* wood = root->AddComponent<WoodFrame>();

    SceneObject* frame = s.CreateObject("Frame", root);
    frame->AddComponent<Engine::MeshRenderer>(Models::WoodFrame(L::kBurlapSize, L::kFrameBar, L::kFrameDepth), Pictures::Solid("Wood", "lit", Rgb(168, 116, 68)));
    wood->frame = frame;

    // The burlap: the cloth in the world XY plane, its +Y towards the front camera.
    SceneObject* burlap = s.CreateObject("Burlap", root);
    burlap->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto* ink = burlap->AddComponent<Engine::PaintableTexture>();
    ink->SetBlank(L::kBurlapTexels, L::kBurlapTexels);
    auto* inkSurface = burlap->AddComponent<Engine::PaintSurface>();
    inkSurface->size = {L::kBurlapSize, L::kBurlapSize};
    inkSurface->SetTarget(ink);
    wood->burlap = ink;

    SceneObject* projection = s.CreateObject("ProjectionLayer", burlap);
    auto* projectionLayer = projection->AddComponent<Engine::PaintableTexture>();
    projectionLayer->SetBlank(L::kBurlapTexels, L::kBurlapTexels);
    auto* projectionSurface = projection->AddComponent<Engine::PaintSurface>();
    projectionSurface->size = {L::kBurlapSize, L::kBurlapSize};
    projectionSurface->SetTarget(projectionLayer);

    SceneObject* noYarn = s.CreateObject("NoYarnLayer", burlap);
    auto* noYarnLayer = noYarn->AddComponent<Engine::PaintableTexture>();
    noYarnLayer->SetBlank(L::kBurlapTexels / 2, L::kBurlapTexels / 2);
    wood->noYarnTexture = noYarnLayer;

    auto cloth = Pictures::Solid("Burlap", "burlap", Rgb(200, 172, 124));
    cloth->SetTexture("_BaseMap", ink->Texture());
    cloth->SetTexture("_ProjectionMap", projectionLayer->Texture());
    cloth->SetFloat("_Weave", 160.f);
    burlap->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(L::kBurlapSize, L::kBurlapSize), cloth);

    // The glue layer just above the cloth on the camera's side, its mask and coverage counter.
    SceneObject* glue = s.CreateObject("GlueLayer", burlap);
    glue->transform.SetLocalPosition({0.f, 0.12f, 0.f});
    auto* glueTexture = glue->AddComponent<Engine::PaintableTexture>();
    glueTexture->SetBlank(L::kBurlapTexels / 2, L::kBurlapTexels / 2);
    auto* glueSurface = glue->AddComponent<Engine::PaintSurface>();
    glueSurface->size = {L::kRugSize, L::kRugSize};
    glueSurface->SetTarget(glueTexture);
    auto glueMaterial = Pictures::Solid("Glue", "unlit", Rgb(255, 255, 255));
    glueMaterial->SetTexture("_BaseMap", glueTexture->Texture());
    glueMaterial->transparent = true;
    glue->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(L::kRugSize, L::kRugSize), glueMaterial);
    wood->glueCounter = glue->AddComponent<Engine::ColorCounter>();
    wood->glueColor = Engine::ColorTag{{1.f, 1.f, 1.f, 1.f}, 0.25f};
    SceneObject* mask = s.CreateObject("GlueMask", glue);
    wood->glueMask = mask->AddComponent<Engine::PaintMask>();
    wood->glueMask->SetTarget(glueTexture);

    // The rug on the frame's back, facing the camera once the frame has turned round.
    auto rugQuad = Engine::Primitives::Quad(L::kRugSize, L::kRugSize);
    struct Layer { const char* name; int layer; float scale; Engine::MeshRenderer** slot; };
    Layer layers[] = {{"RugBlackBg", L::kRugBlackBgLayer, 1.035f, &wood->rugBlackBg},
                      {"RugColorBg", L::kRugColorBgLayer, 1.f, &wood->rugColorBg},
                      {"RugSurface", L::kRugSurfaceLayer, 1.f, &wood->rugSurface}};
    for (const Layer& layer : layers) {
        SceneObject* o = s.CreateObject(layer.name, root);
        o->transform.SetLocalPosition({0.f, 0.f, L::BackLayerZ(layer.layer)});
        o->transform.SetLocalEulerAngles({0.f, 180.f, 0.f});
        o->transform.SetLocalScale(glm::vec3(layer.scale, layer.scale, 1.f));
        *layer.slot = o->AddComponent<Engine::MeshRenderer>(rugQuad, nullptr);
    }
    return {wood, inkSurface, projectionSurface};
}

struct HudParts {
    UI::Hud* hud;
};

// One step dot per step that runs.
HudParts BuildHud(Engine::SceneManager& s, int dotCount) {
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
    indicator->sprites = {Engine::Sprite{Pictures::Ring(96, 10.f, {255, 255, 255, 230})},
                          Engine::Sprite{Pictures::Disc(96, {255, 196, 64, 255})},
                          Engine::Sprite{Pictures::CheckDisc(96, {96, 200, 120, 255}, {255, 255, 255, 255})}};
    for (int i = 0; i < dotCount; ++i) {
        SceneObject* dot = UiObject(s, dots, "Dot" + std::to_string(i));
        Rect(dot)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {(i - (dotCount - 1) * 0.5f) * 104.f, 0.f}, {72.f, 72.f});
        auto* image = dot->AddComponent<Engine::UiImage>();
        image->SetRaycastTarget(false);
        indicator->dots.push_back(image);
    }
    hud->stepIndicator = indicator;

    // The progress bar under the dots.
    SceneObject* bar = UiObject(s, safe, "StepProgressBar");
    Rect(bar)->Place({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -160.f}, {440.f, 44.f});
    auto* barBack = bar->AddComponent<Engine::UiImage>();
    barBack->SetTexture(Pictures::RoundedRect(220, 22, 11.f, {255, 255, 255, 255}));
    barBack->SetColor(Rgb(40, 36, 48, 150));
    barBack->SetRaycastTarget(false);
    SceneObject* fill = UiObject(s, bar, "Fill");
    Rect(fill)->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    Rect(fill)->SetPivot({0.f, 0.5f});
    auto* fillImage = fill->AddComponent<Engine::UiImage>();
    fillImage->SetTexture(Pictures::RoundedRect(220, 22, 11.f, {255, 255, 255, 255}));
    fillImage->SetColor(Rgb(255, 186, 64));
    fillImage->SetRaycastTarget(false);
    auto* progress = bar->AddComponent<UI::StepProgressBar>();
    progress->barFill = fillImage;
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
    Rect(picture)->SetOffsetMin({20.f, 20.f});
    Rect(picture)->SetOffsetMax({-20.f, -20.f});
    hud->targetImage = picture->AddComponent<Engine::UiImage>();
    hud->targetImage->SetRaycastTarget(false);

    // The tap-and-hold hint near the bottom.
    SceneObject* tap = UiObject(s, safe, "TapAndHold");
    Rect(tap)->Place({0.5f, 0.f}, {0.5f, 0.f}, {60.f, 330.f}, {260.f, 260.f});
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
    Rect(tapText)->Place({0.5f, 0.f}, {0.5f, 1.f}, {-60.f, -10.f}, {600.f, 80.f});
    auto* tapLabel = tapText->AddComponent<Engine::TextLabel>();
    tapLabel->SetText("Tap and hold");
    tapLabel->SetFontSize(58.f);
    tapLabel->SetBold(true);
    tapLabel->SetColor(Rgb(255, 255, 255));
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
    praiseText->SetColor(Rgb(255, 226, 92, 0));
    floating->label = praiseText;
    floating->appearY = 420.f;
    hud->floatingLabel = floating;
    hud->praisePhrases = {"Great!", "Lovely!", "Nice and steady!", "Perfect line!", "Wonderful!", "Keep going!",
                          "So neat!", "Beautiful!"};

    // The description line at the bottom.
    SceneObject* description = UiObject(s, safe, "Description");
    Rect(description)->Place({0.5f, 0.f}, {0.5f, 0.f}, {0.f, 150.f}, {960.f, 110.f});
    hud->descriptionLabel = description->AddComponent<Engine::TextLabel>();
    hud->descriptionLabel->SetFontSize(54.f);
    hud->descriptionLabel->SetColor(Rgb(255, 255, 255));
    hud->descriptionLabel->SetWrap(true);
    description->SetActive(false);

    // The curtain covers the whole screen, safe area or not, on top of everything.
    SceneObject* curtain = UiObject(s, canvas, "Curtain");
    Rect(curtain)->Stretch();
    curtain->AddComponent<Engine::UiImage>()->SetColor(Rgb(24, 22, 30, 255));
    curtain->SetActive(false);
    hud->curtain = curtain;
    return {hud};
}

UI::WorldSpaceUi* BuildWorldSpaceUi(Engine::SceneManager& s) {
    SceneObject* root = s.CreateObject("WorldSpaceUi");
    root->transform.SetPosition({0.f, 0.f, -1.5f});
    auto* overlay = root->AddComponent<UI::WorldSpaceUi>();

    const glm::vec4 confetti[] = {Rgb(255, 96, 120), Rgb(255, 206, 64), Rgb(96, 200, 255), Rgb(140, 230, 130)};
    const glm::vec3 spots[] = {{-4.f, -3.5f, 0.f}, {4.f, -3.5f, 0.f}, {0.f, 4.5f, 0.f}};
    int index = 0;
    for (const glm::vec3& spot : spots) {
        SceneObject* fxObject = s.CreateObject("LikeItFx" + std::to_string(index), root);
        fxObject->transform.SetLocalPosition(spot);
        auto* fx = fxObject->AddComponent<Engine::ParticleEffect>();
        Engine::ParticleSettings& p = fx->settings;
        p.loop = false;
        p.duration = 0.3f;
        p.rate = 0.f;
        p.bursts = {{0.f, 90}};
        p.lifetimeMin = 1.3f;
        p.lifetimeMax = 2.1f;
        p.speedMin = 4.f;
        p.speedMax = 7.5f;
        p.direction = glm::normalize(glm::vec3(-spot.x * 0.15f, 1.f, -0.4f));
        p.spread = 38.f;
        p.gravity = {0.f, -7.f, 0.f};
        p.startColor = confetti[index % 4];
        p.endColor = glm::vec4(glm::vec3(confetti[(index + 1) % 4]), 0.35f);
        p.startSize = 0.42f;
        p.endSize = 0.16f;
        p.maxParticles = 160;
        p.seed = static_cast<std::uint32_t>(index + 1);
        fx->playOnEnable = true;
        fxObject->AddComponent<Engine::ParticleRenderer>();
        ++index;
        overlay->likeItFxs.push_back(fx);
        fxObject->SetActive(false);
    }

    SceneObject* hint = s.CreateObject("InfinityAndFinger", root);
    hint->transform.SetLocalPosition({0.f, -2.5f, -0.2f});
    auto* loop = hint->AddComponent<Engine::LineRenderer>();
    for (int i = 0; i < 64; ++i) loop->points.push_back(InfinityHint::Point(i / 64.f * glm::two_pi<float>(), 2.4f, 1.1f));
    loop->worldSpace = false;
    loop->loop = true;
    loop->width = 0.12f;
    loop->material = Pictures::Solid("InfinityLine", "line", Rgb(255, 255, 255, 200));
    SceneObject* finger = s.CreateObject("Finger", hint);
    finger->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Sphere(0.32f, 16, 10),
                                               Pictures::Solid("HintFinger", "lit", Rgb(255, 226, 200)));
    hint->AddComponent<InfinityHint>()->finger = finger;
    hint->SetActive(false);
    overlay->infinityAndFinger = hint;
    return overlay;
}

Steps::DrawStep* BuildDrawStep(Engine::SceneManager& s, SceneObject* steps, Engine::PaintSurface* ink) {
    SceneObject* stepObject = s.CreateObject("DrawStep", steps);
    auto* step = stepObject->AddComponent<Steps::DrawStep>();
    step->delayBeforeTerminate = 0.5f;

    SceneObject* marker = s.CreateObject("Marker", stepObject);
    // Waiting at the front right, clear of the tap-and-hold hint under the frame.
    marker->transform.SetPosition({3.4f, -6.4f, -2.f});
    auto* translate = marker->AddComponent<Engine::ManualTranslate>();
    translate->planeNormal = {0.f, 0.f, -1.f};
    auto* multi = marker->AddComponent<Engine::MultiFingerUpdate>();
    auto* pen = marker->AddComponent<Tools::MarkerTracer>();
    pen->assetName = "Draw_Paths";
    pen->activeAreaRadius = 0.6f;
    pen->manualTranslate = translate;
    pen->multiUpdate = multi;

    SceneObject* model = s.CreateObject("Model", marker);
    model->transform.SetLocalPosition({0.f, 0.f, -0.7f});
    model->transform.SetLocalEulerAngles({-28.f, -24.f, 0.f});
    model->AddComponent<Engine::MeshRenderer>(MarkerModel(), Pictures::Solid("MarkerBody", "lit", Rgb(64, 96, 200)));
    auto* stamper = model->AddComponent<Engine::Stamper>();
    stamper->target = ink;
    stamper->radius = 0.09f;
    stamper->color = Rgb(36, 44, 120);
    stamper->contactDistance = 0.05f;
    pen->model = &model->transform;
    pen->modelDroppedLocalPosition = {0.f, 0.f, 0.f};
    step->pen = pen;
    step->MainTarget = &marker->transform;
    return step;
}

}  // namespace

void BuildMainGameScene(Engine::SceneManager& s) {
    auto build = s.Build();
    auto& registry = s.GetRuntime().Service<Engine::RenderRegistry>();
    registry.clearColor = Rgb(236, 222, 200);
    registry.ambient = {0.42f, 0.4f, 0.42f};

    SceneObject* light = s.CreateObject("Light");
    light->transform.SetRotation(Engine::LookRotation(glm::normalize(glm::vec3(0.35f, -0.55f, 1.f))));
    light->AddComponent<Engine::DirectionalLight>();

    SceneObject* wall = s.CreateObject("Wall");
    wall->transform.SetPosition({0.f, 0.f, 8.f});
    wall->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Quad(80.f, 80.f),
                                             Pictures::Solid("Wall", "lit", Rgb(238, 214, 186)));
    SceneObject* table = s.CreateObject("Table");
    // The frame's feet stand on the table top; the table is deep enough to fill the view below.
    table->transform.SetPosition({0.f, L::kTableTop - 3.f, 1.f});
    table->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Box({40.f, 6.f, 14.f}),
                                              Pictures::Solid("Table", "lit", Rgb(150, 104, 70)));

    BuildCameras(s);
    Frame frame = BuildWoodFrame(s);

    SceneObject* projectorObject = s.CreateObject("Projector");
    projectorObject->transform.SetPosition({0.f, 0.f, -1.f});
    auto* projector = projectorObject->AddComponent<Engine::Projector>();
    projector->target = frame.projection;
    projectorObject->SetActive(false);

    UI::WorldSpaceUi* overlay = BuildWorldSpaceUi(s);

    // The level's pool: yarn pixels the gun punches, with and without a collider.
    SceneObject* poolObject = s.CreateObject("GeneralPool");
    auto* pool = poolObject->AddComponent<Engine::ObjectPool>();
    pool->SetPoolName("GeneralPool");
    auto& loader = Engine::AssetLoader::Of(s.GetRuntime());
    for (const char* entry : {GeneralPool::YarnPixel, GeneralPool::YarnPixelCollider}) {
        const std::string file = std::string("Templates/") + entry + ".json";
        auto templ = std::make_shared<const Engine::ObjectTemplate>(
            Engine::ObjectTemplate::Parse(loader.Content().ReadJson(file), file));
        pool->AddEntry(entry, templ, loader.Registry(), &loader.Content());
    }
    poolObject->AddComponent<GeneralPool>()->pool = pool;

    SceneObject* managerObject = s.CreateObject("LevelManager");
    auto* manager = managerObject->AddComponent<LevelManager>();
    SceneObject* steps = s.CreateObject("Steps", managerObject);
    BuildDrawStep(s, steps, frame.ink);
    // The later steps are not in the scene yet: the draw step is the first and only one.
    manager->firstStepIndex = 0;
    BuildHud(s, static_cast<int>(steps->ChildCount()) - manager->firstStepIndex);
    manager->stepsHolder = &steps->transform;
    manager->woodFrame = frame.wood;
    manager->worldSpaceUi = overlay;
    manager->projector = projector;
}

}  // namespace Kesto
