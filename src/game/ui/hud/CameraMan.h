#pragma once
#include <map>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Singleton.h"

namespace Kesto {

// Switches between the scene's virtual cameras by name: the chosen one gets priority 10,
// every other 0, and the view blender moves the view with the chosen camera's blend.
class CameraMan : public Engine::SceneSingleton<CameraMan> {
public:
    static constexpr int kActivePriority = 10;

    Engine::Transform* targetToFollow = nullptr;
    std::string defaultCamName = "front_vcam";

    // Gathers the cameras on this object and its active descendants and activates the default one.
    void Initialize();
    // Unknown names are logged and ignored.
    void Activate(const std::string& camName);

    Engine::Transform* TargetToFollow() const { return targetToFollow; }
    void TargetToFollow(Engine::Transform* target);
    Engine::VirtualCamera* CurrentCamera() const;
    const std::string& CurrentCamName() const { return currentCam; }
    const std::map<std::string, Engine::VirtualCamera*>& Cameras() const { return cameras; }

private:
    std::string currentCam;
    std::map<std::string, Engine::VirtualCamera*> cameras;
};

}  // namespace Kesto
