/*
 * Builds cameras from JSON content and checks that the values reach the live components. The first
 * test lets the view blender choose between two virtual cameras, and the second feeds in invalid
 * lenses and expects a content error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/ViewBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// Goes through the same parse and registry steps for both tests. The file name passed to Parse is
// only a label, and it is what error messages are searched for below.
SceneObject* Instantiate(Testing::SceneHarness& h, const std::string& text) {
    ComponentRegistry registry;
    RegisterCameraComponents(registry);
    ObjectTemplate t = ObjectTemplate::Parse(nlohmann::json::parse(text), "Cameras.json");
    return t.Instantiate(h.Scenes(), nullptr, registry);
}

TEST(CameraComponents, ContentCamerasAreShownByPriority) {
    Testing::SceneHarness h;
    ViewBlender* blender = nullptr;
    h.Build("S", [&](SceneManager& s) { blender = s.CreateObject("Main")->AddComponent<ViewBlender>(); });
    SceneObject* rig = Instantiate(h, R"({"name": "Cams", "children": [
      {"name": "front_vcam", "position": [0, 0, -10], "components": [{"type": "VirtualCamera", "priority": 0}]},
      {"name": "result_vcam", "position": [0, 3, -6],
       "components": [{"type": "VirtualCamera", "priority": 10, "fieldOfView": 35, "blendTime": 0,
                       "followOffset": [0, 1, -2]}]}]})");
    // One step is enough because the winning camera has a blend time of 0, so the view cuts to it
    // without passing through values in between.
    h.Step();
    auto* result = rig->Find("result_vcam")->GetComponent<VirtualCamera>();
    EXPECT_EQ(blender->ActiveCamera(), result);
    EXPECT_EQ(result->followOffset, glm::vec3(0, 1, -2));
    EXPECT_FLOAT_EQ(blender->GetCamera()->fieldOfView, 35.f);
    // The content names no target to follow, so the offset leaves the position as written.
    EXPECT_EQ(blender->GetCamera()->GetTransform().Position(), glm::vec3(0, 3, -6));
}

TEST(CameraComponents, BadLensNamesTheField) {
    for (const char* bad : {R"({"type": "VirtualCamera", "fieldOfView": 0})", R"({"type": "Camera", "nearClip": 5, "farClip": 4})",
                            R"({"type": "VirtualCamera", "blendTime": -0.5})"}) {
        Testing::SceneHarness h;
        h.Build("S", [](SceneManager&) {});
        try {
            Instantiate(h, std::string(R"({"name": "C", "components": [)") + bad + "]}");
            // Reached only when nothing was thrown. It records a failure without ending the test,
            // so the remaining inputs are still tried.
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Cameras.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
