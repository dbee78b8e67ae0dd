/*
 * Puts one virtual camera of this object's tree above the rest by priority. Initialize fills the
 * name map and activates the default; until it has run, Activate finds no name and a follow target
 * is only remembered.
 */
#include "game/ui/hud/CameraMan.h"

#include "engine/core/Log.h"

namespace Kesto {

void CameraMan::Initialize() {
    cameras.clear();
    for (Engine::VirtualCamera* cam : Object().GetComponentsInChildren<Engine::VirtualCamera>(true)) {
        cam->SetPriority(0);
        // emplace keeps the first camera of a name; a second one with that name stays at priority
        // 0.
        cameras.emplace(cam->Name(), cam);
    }
    Activate(defaultCamName);
}

void CameraMan::Activate(const std::string& camName) {
    if (cameras.find(camName) == cameras.end()) {
        Engine::Log::Warning("camera named: " + camName + " does not exist");
        return;
    }
    currentCam = camName;
    for (auto& [name, cam] : cameras) cam->SetPriority(name == camName ? kActivePriority : 0);
}

void CameraMan::TargetToFollow(Engine::Transform* target) {
    targetToFollow = target;
    // With no current camera (the default one is missing) only the target is kept.
    if (Engine::VirtualCamera* cam = CurrentCamera()) cam->SetFollow(target);
}

Engine::VirtualCamera* CameraMan::CurrentCamera() const {
    auto it = cameras.find(currentCam);
    return it == cameras.end() ? nullptr : it->second;
}

}  // namespace Kesto
