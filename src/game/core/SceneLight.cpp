/*
 * Sets up a scene's lighting: the ambient goes to the runtime's render registry, the sun onto a
 * new scene object.
 */
#include "game/core/SceneLight.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderRegistry.h"

namespace Kesto {

void SceneLight::Build(Engine::SceneManager& scenes) {
    scenes.GetRuntime().Service<Engine::RenderRegistry>().ambient = kAmbient;
    Engine::SceneObject* light = scenes.CreateObject("Light");
    light->transform.SetRotation(Engine::LookRotation(Direction()));
    auto* sun = light->AddComponent<Engine::DirectionalLight>();
    sun->color = kColor;
    // Stays at 1 because kColor already has the intensity multiplied in.
    sun->intensity = 1.f;
}

}  // namespace Kesto
