#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/paint/Stamper.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/level/steps/DrawStep.h"
#include "game/tools/MarkerTracer.h"

namespace Kesto::MainGameAuthoring {
namespace {

using Engine::SceneObject;
using Pictures::Rgb;

// A felt-tip marker pointing down its local -Z... tip at the origin, body up and towards the camera.
Engine::MeshPtr MarkerModel() {
    auto m = std::make_shared<Engine::Mesh>("Marker");
    const glm::mat4 along = glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(1, 0, 0));
    m->Append(*Engine::Primitives::Cylinder(0.05f, 0.3f, 12), glm::translate(glm::mat4(1.f), {0, 0, -0.15f}) * along);
    m->Append(*Engine::Primitives::Capsule(0.2f, 1.9f, 16, 6), glm::translate(glm::mat4(1.f), {0, 0, -1.2f}) * along);
    return m;
}

}  // namespace

void BuildDrawStep(const LevelParts& parts) {
    Engine::SceneManager& s = parts.scenes;
    SceneObject* stepObject = s.CreateObject("DrawStep", parts.steps);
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
    FollowTheHand(*marker, "markerPenSfx", 3.f);

    SceneObject* model = MeshParts::Part(s, marker, "Model", MarkerModel(), Pictures::Solid("MarkerBody", "lit", Rgb(64, 96, 200)));
    model->transform.SetLocalPosition({0.f, 0.f, -0.7f});
    model->transform.SetLocalEulerAngles({-28.f, -24.f, 0.f});
    auto* stamper = model->AddComponent<Engine::Stamper>();
    stamper->target = parts.ink;
    stamper->radius = 0.09f;
    stamper->color = Rgb(36, 44, 120);
    stamper->contactDistance = 0.05f;
    pen->model = &model->transform;
    pen->modelDroppedLocalPosition = {0.f, 0.f, 0.f};
    step->pen = pen;
    // Where the outline starts, the symbol of the yarn the rug has there (the step puts it
    // just inside the edge, off the line the marker draws).
    step->startSymbol = BuildSymbolDecal(s, stepObject, "StartSymbol", 0.55f, {0.f, 0.f});
    step->MainTarget = &marker->transform;
}

}  // namespace Kesto::MainGameAuthoring
