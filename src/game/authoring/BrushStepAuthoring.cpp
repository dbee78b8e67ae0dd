#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/ParticleEffect.h"
#include "engine/input/ConstrainToBox.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/Stamper.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MainGameScene.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/level/WoodFrame.h"
#include "game/level/steps/BrushStep.h"
#include "game/tools/GlueBrush.h"

namespace Kesto::MainGameAuthoring {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;
using L = MainGameLayout;
using MeshParts::Part;
using MeshParts::Placed;

// Where the stand waits off screen and where it stops on the table, in front of the frame;
// the brush holder starts with the bristles in the pot. The entry's fixed moves (up 2, then
// (-8, +1, 0), a quarter turn about X, then 0.98 in) bring the tip onto the glue layer.
constexpr glm::vec3 kStandStart{12.f, L::kTableTop, -1.1f};
constexpr glm::vec3 kHolderStart{4.f, 0.5f, 0.f};   // in the stand
constexpr float kGluePlaneZ = -0.12f;               // the glue layer, 0.12 in front of the cloth
// The tip once the entry is over: the stand at x 0, the holder moved by the entry.
constexpr glm::vec3 kBrushAtRest{kHolderStart.x - 8.f, L::kTableTop + kHolderStart.y + 3.f, kStandStart.z + 0.98f};
static_assert(kBrushAtRest.z > kGluePlaneZ - 1e-4f && kBrushAtRest.z < kGluePlaneZ + 1e-4f, "the entry ends on the glue");

// The model's +Z points back along the motion: the handle leans ahead (-Z) and the bristles,
// once tilted, drag behind.
constexpr float kLean = -0.3f;   // radians about X

// Parts of the brush in the model's space: the tip on the glue at the origin, the brush
// standing along +Y (towards the camera once it lies on the frame), leaning ahead.
glm::mat4 Along(float from, float length) {
    return glm::rotate(glm::mat4(1.f), kLean, glm::vec3(1, 0, 0)) *
           glm::translate(glm::mat4(1.f), {0.f, from + length * 0.5f, 0.f});
}

// Glints over the frame once the glue is on.
Engine::ParticleEffect* GlueShine(Engine::SceneManager& s, SceneObject* parent) {
    SceneObject* o = s.CreateObject("BlurBrush", parent);
    o->transform.SetPosition({0.f, 0.f, kGluePlaneZ - 0.4f});
    auto* fx = o->AddComponent<Engine::ParticleEffect>();
    Engine::ParticleSettings& p = fx->settings;
    p.loop = false;
    p.duration = 0.4f;
    p.rate = 0.f;
    p.bursts = {{0.f, 40}, {0.2f, 30}};
    p.lifetimeMin = 0.5f;
    p.lifetimeMax = 1.1f;
    p.speedMin = 1.5f;
    p.speedMax = 4.f;
    p.direction = {0.f, 0.f, -1.f};
    p.spread = 80.f;
    p.gravity = {0.f, -1.5f, 0.f};
    p.startColor = Rgb(255, 255, 255, 230);
    p.endColor = Rgb(255, 244, 200, 0);
    p.startSize = 0.28f;
    p.endSize = 0.05f;
    p.maxParticles = 120;
    p.seed = 7;
    fx->playOnEnable = true;
    o->AddComponent<Engine::ParticleRenderer>()->additive = true;
    o->SetActive(false);
    return fx;
}

}  // namespace

void BuildBrushStep(const LevelParts& parts) {
    Engine::SceneManager& s = parts.scenes;
    SceneObject* stepObject = s.CreateObject("BrushStep", parts.steps);
    auto* step = stepObject->AddComponent<Steps::BrushStep>();
    step->delayBeforeTerminate = 0.6f;

    // The stand: a glue pot on the table that slides in from the right with the brush in it.
    SceneObject* stand = s.CreateObject("BrushStand", stepObject);
    stand->transform.SetPosition(kStandStart);
    Part(s, stand, "GluePot", Engine::Primitives::Cylinder(0.75f, 1.2f, 24),
          Pictures::Solid("GluePot", "lit", Rgb(86, 140, 196)))
        ->transform.SetLocalPosition({kHolderStart.x, 0.6f, 0.f});
    Part(s, stand, "GlueInPot", Engine::Primitives::Cylinder(0.66f, 0.04f, 24),
          Pictures::Solid("GlueInPot", "lit", Rgb(246, 244, 236)))
        ->transform.SetLocalPosition({kHolderStart.x, 1.16f, 0.f});
    stand->SetActive(false);  // until the level prepares its steps

    SceneObject* holder = s.CreateObject("BrushHolder", stand);
    holder->transform.SetLocalPosition(kHolderStart);

    SceneObject* brushObject = s.CreateObject("GlueBrush", holder);
    auto* translate = brushObject->AddComponent<Engine::ManualTranslate>();
    translate->planeNormal = {0.f, 0.f, -1.f};
    auto* multi = brushObject->AddComponent<Engine::MultiFingerUpdate>();
    multi->translate = translate;
    // Over the rug's square, on the glue.
    auto* box = brushObject->AddComponent<Engine::ConstrainToBox>();
    box->center = {0.f, 0.f, kGluePlaneZ};
    box->size = {L::kRugSize - 0.6f, L::kRugSize - 0.6f, 0.f};
    auto* brush = brushObject->AddComponent<Tools::GlueBrush>();
    brush->manualTranslate = translate;
    brush->multiUpdate = multi;
    brush->constrainToBox = box;
    FollowTheHand(*brushObject, "brushSfx", 6.f);
    // The handle rises towards the camera, leaning up so it shows as a brush from the front.
    brush->worldUp = glm::normalize(glm::vec3(0.f, 0.6f, -1.f));
    brush->tipAngle = -24.f;
    // The brush rests where the entry leaves it, so its first brushing frame turns nothing.
    brush->prevPos = kBrushAtRest;
    // Locked until the first touch: the box would pull the brush out of its pot.
    brush->IsInteractable(false);

    SceneObject* model = s.CreateObject("Model", brushObject);
    Part(s, model, "Handle", Placed("BrushHandle", Engine::Primitives::Capsule(0.2f, 2.3f, 14, 5), Along(1.3f, 2.3f)),
          Pictures::Solid("BrushHandle", "lit", Rgb(196, 62, 52)));
    Part(s, model, "Ferrule", Placed("BrushFerrule", Engine::Primitives::Cylinder(0.42f, 0.4f, 18), Along(0.9f, 0.4f)),
          Pictures::Solid("BrushFerrule", "lit", Rgb(200, 204, 212)));
    SceneObject* tip = s.CreateObject("TipOrigin", model);
    tip->transform.SetLocalPosition(glm::vec3(Along(0.9f, 0.f) * glm::vec4(0.f, 0.f, 0.f, 1.f)));
    Part(s, tip, "Bristles", Placed("BrushBristles", Engine::Primitives::Cylinder(0.4f, 0.9f, 18),
                                   glm::rotate(glm::mat4(1.f), kLean, glm::vec3(1, 0, 0)) *
                                       glm::translate(glm::mat4(1.f), {0.f, -0.45f, 0.f})),
          Pictures::Solid("BrushBristles", "lit", Rgb(244, 232, 204)));
    auto* stamper = model->AddComponent<Engine::Stamper>();
    stamper->target = parts.wood->glueCounter->Object().GetComponent<Engine::PaintSurface>();
    stamper->radius = 0.5f;
    stamper->color = parts.wood->glueColor.color;
    stamper->contactDistance = 0.15f;
    brush->model = &model->transform;
    brush->tipOrigin = &tip->transform;

    step->glueBrush = brush;
    step->placeHolder = &stand->transform;
    step->blurBrush = &GlueShine(s, stepObject)->Object();
    step->MainTarget = &brushObject->transform;
}

}  // namespace Kesto::MainGameAuthoring
