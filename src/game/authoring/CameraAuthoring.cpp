/*
 * Creates the main camera and a CameraMan rig with one virtual camera for each row of a pose
 * table. The names tie it together: the rig's default name and the later Find both have to match a
 * row.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/ViewBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/ui/hud/CameraMan.h"

namespace Kesto::MainGameAuthoring {

using Engine::SceneObject;

void BuildCameras(Engine::SceneManager& s) {
    SceneObject* main = s.CreateObject("MainCamera");
    // Same position as front_vcam, the default, so the view already starts on that pose.
    main->transform.SetPosition({0.f, -0.6f, -19.f});
    main->AddComponent<Engine::Camera>();
    main->AddComponent<Engine::ViewBlender>();

    SceneObject* rig = s.CreateObject("CameraMan");
    auto* man = rig->AddComponent<CameraMan>();
    man->defaultCamName = "front_vcam";
    struct Pose { const char* name; glm::vec3 position; glm::vec3 euler; float fov; float blend; };
    // Angles are in degrees. The shaver pitch of 36.9 has sine 0.6 and cosine 0.8, so its view
    // line changes height by 0.75 for each unit of depth.
    const Pose poses[] = {
        {"front_vcam", {0.f, -0.6f, -19.f}, {0.f, 0.f, 0.f}, 60.f, 0.8f},
        {"focus_vcam", {0.f, -0.4f, -19.f}, {0.f, 0.f, 0.f}, 50.f, 0.8f},
        // Square on to the rug in its shaving pose, lying back on the table.
        {"shaver_vcam", {0.f, 6.4f, -12.3f}, {36.9f, 0.f, 0.f}, 60.f, 1.0f},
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

}  // namespace Kesto::MainGameAuthoring
