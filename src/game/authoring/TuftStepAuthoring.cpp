#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Runtime.h"
#include "engine/fx/AnimationController.h"
#include "engine/fx/FeedbackSet.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MainGameScene.h"
#include "game/authoring/Models.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/Shadows.h"
#include "game/authoring/ToolSkins.h"
#include "game/core/GameContent.h"
#include "game/core/GeneralPool.h"
#include "game/level/WoodFrame.h"
#include "game/level/steps/TuftStep.h"
#include "game/tools/TuftGunTracer.h"
#include "game/tools/TuftingGun.h"
#include "game/tools/YarnLineDrawer.h"
#include "game/ui/hud/PinToSafeArea.h"
#include "game/ui/hud/YarnButton.h"
#include "game/ui/hud/YarnSelector.h"

namespace Kesto::MainGameAuthoring {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
using L = MainGameLayout;

// The gun's model: tilted so the front camera sees its side, with its needle on the tracer.
constexpr glm::vec3 kGunRaised{0.f, 0.f, -0.6f};
constexpr glm::vec3 kGunDropped{0.f, 0.f, -0.05f};
constexpr glm::vec3 kGunTilt{-30.f, -58.f, 0.f};

Tools::TuftingGun* BuildGun(Engine::SceneManager& s, SceneObject* parent, int index, const Models::TuftingGunMeshes& meshes,
                            const Engine::MaterialPtr& steel) {
    const ToolSkins::Gun& skin = ToolSkins::kGuns[index];
    SceneObject* gun = s.CreateObject("Gun" + std::to_string(index), parent);
    gun->transform.SetLocalPosition(kGunRaised);
    SceneObject* pose = s.CreateObject("Pose", gun);
    pose->transform.SetLocalEulerAngles(kGunTilt);
    const std::string name = "Gun" + std::to_string(index);
    auto palette = std::make_shared<Engine::Texture>(name + "Palette", Models::kGunPaletteSize, 1);
    palette->linearFilter = false;   // each part reads its own texel only
    const glm::vec4 colors[Models::kGunPaletteSize] = {ToolSkins::Color(skin.body), ToolSkins::Color(skin.accent),
                                                       ToolSkins::Color(skin.yarn)};
    for (int i = 0; i < Models::kGunPaletteSize; ++i) palette->SetPixel(i, 0, glm::u8vec4(glm::round(colors[i] * 255.f)));
    auto material = Pictures::Solid(name.c_str(), "lit", Rgb(255, 255, 255));
    material->SetTexture("_BaseMap", palette);
    pose->AddComponent<Engine::MeshRenderer>(meshes.body, material);
    SceneObject* needle = MeshParts::Part(s, pose, "Needle", meshes.needle, steel);

    // Punching: the needle darts in and out and the body jolts a little, ten times a second.
    auto* anim = gun->AddComponent<Engine::AnimationController>();
    Engine::Transform* needleT = &needle->transform;
    Engine::Transform* poseT = &pose->transform;
    anim->AddState({"Idle", 0.f, false, "", nullptr, [needleT, poseT] {
                        needleT->SetLocalPosition(glm::vec3(0.f));
                        poseT->SetLocalPosition(glm::vec3(0.f));
                    }, nullptr});
    anim->AddState({"Punching", 0.1f, true, "", [needleT, poseT](float time, float) {
                        const float wave = 0.5f - 0.5f * std::cos(time / 0.1f * glm::two_pi<float>());
                        needleT->SetLocalPosition({0.f, 0.f, -0.14f * wave});
                        poseT->SetLocalPosition({0.f, 0.f, -0.03f * wave});
                    }, nullptr, nullptr});
    anim->AddFlagTransition(Tools::TuftGunTracer::kPunchingFlag, "Punching", "Idle");

    auto* tufting = gun->AddComponent<Tools::TuftingGun>();
    tufting->anim = anim;
    // The yarn runs from the needle back along the top of the gun and off its back.
    const glm::vec3 points[] = {{0.f, 0.12f, -0.55f}, {0.f, 0.42f, -1.1f}, {0.f, 0.5f, -2.45f}};
    int i = 0;
    for (const glm::vec3& p : points) {
        SceneObject* point = s.CreateObject("LinePoint" + std::to_string(i++), pose);
        point->transform.SetLocalPosition(p);
        tufting->pointsForLineDrawer.push_back(&point->transform);
    }
    return tufting;
}

Tools::TuftGunTracer* BuildTuftGun(const LevelParts& parts, SceneObject* step) {
    Engine::SceneManager& s = parts.scenes;
    SceneObject* tool = s.CreateObject("TuftGun", step);
    // Waiting at the front right until the first path calls it in.
    tool->transform.SetPosition({4.2f, -6.2f, -2.f});
    auto* translate = tool->AddComponent<Engine::ManualTranslate>();
    translate->planeNormal = {0.f, 0.f, -1.f};
    auto* multi = tool->AddComponent<Engine::MultiFingerUpdate>();

    // The guns hang under a holder that the punching shake moves, so the shake never
    // fights the raising and lowering of the model itself.
    SceneObject* shaker = s.CreateObject("Shaker", tool);
    const Models::TuftingGunMeshes meshes = Models::TuftingGun();
    std::vector<Tools::TuftingGun*> guns;
    const Engine::MaterialPtr steel = Pictures::Solid("GunNeedle", "lit", Rgb(206, 212, 220));
    for (int i = 0; i < static_cast<int>(std::size(ToolSkins::kGuns)); ++i) guns.push_back(BuildGun(s, shaker, i, meshes, steel));
    // Each gun's shadow on the cloth, over the yarn and under the glue layer: it shows how
    // high the gun is above the cloth.
    for (Tools::TuftingGun* gun : guns)
        Shadows::Under(s, &gun->Object(), gun->GetTransform(), parts.wood->Burlap()->GetTransform(), {1.3f, 0.9f}, 0.3f, 0.115f);

    auto* feedback = tool->AddComponent<Engine::FeedbackSet>();
    Engine::FeedbackEntry shake;
    shake.label = "Shake";
    shake.kind = Engine::FeedbackEntry::Kind::Shake;
    shake.target = shaker;
    shake.duration = 0.12f;
    shake.strength = {0.025f, 0.025f, 0.f};
    shake.vibrato = 12;
    feedback->entries.push_back(shake);
    Engine::FeedbackEntry haptics;
    haptics.label = "Haptics";
    haptics.kind = Engine::FeedbackEntry::Kind::Haptic;
    haptics.preset = "LightImpact";
    haptics.duration = 0.12f;
    feedback->entries.push_back(haptics);

    // The aim decal on a layer of its own just above the cloth: the projector clears its whole
    // layer whenever what it shows moves or changes colour, which must never touch the ink.
    SceneObject* burlap = &parts.wood->Burlap()->Object();
    SceneObject* aimLayer = s.CreateObject("AimLayer", burlap);
    aimLayer->transform.SetLocalPosition({0.f, 0.01f, 0.f});
    auto* aimTexture = aimLayer->AddComponent<Engine::PaintableTexture>();
    aimTexture->SetBlank(L::kBurlapTexels / 2, L::kBurlapTexels / 2);
    auto* aimSurface = aimLayer->AddComponent<Engine::PaintSurface>();
    aimSurface->size = {L::kBurlapSize, L::kBurlapSize};
    aimSurface->SetTarget(aimTexture);
    auto aimMaterial = Pictures::Solid("AimLayer", "unlit", Rgb(255, 255, 255));
    aimMaterial->SetTexture("_BaseMap", aimTexture->Texture());
    aimMaterial->transparent = true;
    aimLayer->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(L::kBurlapSize, L::kBurlapSize), aimMaterial);
    SceneObject* aimObject = s.CreateObject("Aim", tool);
    auto* aim = aimObject->AddComponent<Engine::Projector>();
    aim->target = aimSurface;
    aim->SetTexture(Pictures::Ring(64, 9.f, {255, 255, 255, 255}));
    aim->radius = 0.32f;
    aim->opacity = 0.95f;
    // The yarn's symbol tags the ring on its upper left, where the gun's body never hangs.
    UI::ColourSymbolMark* aimSymbol = BuildSymbolDecal(s, tool, "AimSymbol", 0.75f, {-0.62f, 0.56f});

    auto* gun = tool->AddComponent<Tools::TuftGunTracer>();
    gun->assetName = "Tuft_Paths";
    gun->activeAreaRadius = 0.6f;
    gun->manualTranslate = translate;
    gun->multiUpdate = multi;
    gun->guns = guns;
    // Every gun shares this placement; the tracer takes its raised position from the model it
    // starts with.
    gun->model = &guns.front()->GetTransform();
    gun->modelDroppedLocalPosition = kGunDropped;
    gun->gunAnimator = guns.front()->anim;
    gun->aim = aim;
    gun->aimSymbol = aimSymbol;
    gun->feedbacks = feedback;
    gun->config = GameContent::Of(s.GetRuntime()).tuftGun;
    return gun;
}

// The yarn's end beside the frame, on a cone of yarn, and the line from the gun to it.
Tools::YarnLineDrawer* BuildYarnLine(Engine::SceneManager& s, SceneObject* step, Engine::Transform*& end) {
    // On the table in front of the frame's right foot, where the front camera sees it.
    const float side = L::kBurlapSize * 0.5f - 0.4f;
    SceneObject* cone = MeshParts::Part(s, step, "YarnCone", Models::YarnCone(), Pictures::Solid("YarnCone", "lit", Rgb(236, 226, 210)));
    cone->transform.SetPosition({side, L::kTableTop, -1.6f});
    SceneObject* lineEnd = s.CreateObject("YarnLineEnd", cone);
    lineEnd->transform.SetLocalPosition({0.f, 1.35f, 0.f});
    end = &lineEnd->transform;

    SceneObject* lineObject = s.CreateObject("YarnLine", step);
    auto* line = lineObject->AddComponent<Engine::LineRenderer>();
    line->worldSpace = true;
    line->width = 0.06f;
    line->material = Pictures::Solid("YarnLine", "line", Rgb(255, 255, 255));
    auto* drawer = lineObject->AddComponent<Tools::YarnLineDrawer>();
    drawer->line = line;
    return drawer;
}

// The pooled colour button: a white rim round the yarn colour, the finger hint on its corner.
SceneObject* BuildYarnButton(Engine::SceneManager& s, SceneObject* parent) {
    SceneObject* root = UiObject(s, parent, "YarnButton");
    Rect(root)->Place({0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {220.f, 220.f});
    auto* rim = root->AddComponent<Engine::UiImage>();
    rim->SetTexture(Pictures::Disc(128, {255, 255, 255, 255}));
    auto* button = root->AddComponent<Engine::UiButton>();
    button->SetTargetGraphic(rim);

    SceneObject* body = UiObject(s, root, "Body");
    Rect(body)->Stretch();
    Rect(body)->SetOffsetMin({18.f, 18.f});
    Rect(body)->SetOffsetMax({-18.f, -18.f});
    auto* bodyImage = body->AddComponent<Engine::UiImage>();
    bodyImage->SetTexture(Pictures::Disc(128, {255, 255, 255, 255}));
    bodyImage->SetRaycastTarget(false);
    SceneObject* sheen = UiObject(s, body, "Sheen");
    Rect(sheen)->Stretch();
    Rect(sheen)->SetOffsetMin({30.f, 30.f});
    Rect(sheen)->SetOffsetMax({-30.f, -30.f});
    auto* sheenImage = sheen->AddComponent<Engine::UiImage>();
    sheenImage->SetTexture(Pictures::Ring(128, 7.f, {255, 255, 255, 90}));
    sheenImage->SetRaycastTarget(false);

    // The colour's symbol in the middle of the yarn, over the sheen.
    SceneObject* symbol = UiObject(s, body, "Symbol");
    Rect(symbol)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {104.f, 104.f});
    auto* symbolImage = symbol->AddComponent<Engine::UiImage>();
    symbolImage->SetRaycastTarget(false);
    symbol->SetActive(false);
    auto* mark = root->AddComponent<UI::ColourSymbolMark>();
    mark->symbol = symbol;
    mark->image = symbolImage;
    mark->pictureSize = 104;

    SceneObject* finger = UiObject(s, root, "Finger");
    Rect(finger)->Place({1.f, 0.f}, {0.5f, 0.5f}, {-30.f, 40.f}, {170.f, 170.f});
    auto* fingerImage = finger->AddComponent<Engine::UiImage>();
    fingerImage->SetTexture(Pictures::Fingertip(128, true));
    fingerImage->SetRaycastTarget(false);
    finger->SetActive(false);

    auto* yarn = root->AddComponent<UI::YarnButton>();
    yarn->button = button;
    yarn->bodyImage = bodyImage;
    yarn->finger = finger;
    yarn->symbol = mark;
    return root;
}

UI::YarnSelector* BuildYarnSelector(Engine::SceneManager& s, SceneObject* step) {
    SceneObject* canvas = s.CreateObject("YarnSelector", step);
    canvas->AddComponent<Engine::LayoutRect>();
    // Under the HUD, so its curtain covers the panel too.
    canvas->AddComponent<Engine::UiCanvas>()->SetOrder(9);
    auto* selector = canvas->AddComponent<UI::YarnSelector>();

    // Over the whole play area: while the panel is up, touches there are over the UI.
    SceneObject* guard = UiObject(s, canvas, "Guard");
    Rect(guard)->Stretch();
    auto* guardImage = guard->AddComponent<Engine::UiImage>();
    guardImage->SetColor(Rgb(0, 0, 0, 0));
    guardImage->SetRaycastTarget(false);
    guard->AddComponent<Engine::UiButton>()->SetTransition(Engine::UiButton::Transition::None);

    SceneObject* safe = UiObject(s, canvas, "SafeArea");
    Rect(safe)->Stretch();
    safe->AddComponent<UI::PinToSafeArea>();
    SceneObject* panel = UiObject(s, safe, "Panel");
    const float height = 300.f;
    Rect(panel)->Place({0.5f, 0.f}, {0.5f, 0.f}, {0.f, -height}, {1040.f, height});
    auto* back = panel->AddComponent<Engine::UiImage>();
    back->SetTexture(Pictures::RoundedRect(208, 60, 26.f, {255, 255, 255, 255}));
    back->SetColor(Rgb(255, 250, 242, 235));
    auto* group = panel->AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0.f);

    SceneObject* viewport = UiObject(s, panel, "Viewport");
    Rect(viewport)->Stretch();
    Rect(viewport)->SetOffsetMin({30.f, 0.f});
    Rect(viewport)->SetOffsetMax({-30.f, 0.f});
    auto* scroll = viewport->AddComponent<Engine::ScrollView>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    SceneObject* row = UiObject(s, viewport, "Row");
    Rect(row)->Place({0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    scroll->SetContent(Rect(row));

    selector->guardImage = guardImage;
    selector->animLength = 0.3f;
    selector->scrollView = Rect(panel);
    selector->container = Rect(row);
    selector->yarnButtonSize = {220.f, 220.f};
    selector->interval = 26.f;
    // Up, the tray stays under the frame's lower bar and the gun waiting over the rug's lowest
    // point, with the description line under it.
    selector->targetY = 190.f;
    selector->canvasGroup = group;
    return selector;
}

}  // namespace

void BuildTuftStep(const LevelParts& parts) {
    Engine::SceneManager& s = parts.scenes;
    SceneObject* stepObject = s.CreateObject("TuftStep", parts.steps);
    auto* step = stepObject->AddComponent<Steps::TuftStep>();
    step->delayBeforeTerminate = 0.5f;
    step->tuftGun = BuildTuftGun(parts, stepObject);
    step->yarnLineDrawer = BuildYarnLine(s, stepObject, step->yarnLineEnd);
    step->yarnSelector = BuildYarnSelector(s, stepObject);
    step->MainTarget = &step->tuftGun->GetTransform();
    parts.pool->pool->AddEntry(GeneralPool::YarnButton, [](Engine::SceneManager& scenes, SceneObject* parent) {
        return BuildYarnButton(scenes, parent);
    });
}

}  // namespace Kesto::MainGameAuthoring
