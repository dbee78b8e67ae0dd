// The scissors ride each level's cut path in front of the rug: once the cutout step has turned
// the frame round, the uncut rug surface is an opaque 9 x 9 square, and anything behind it is
// hidden from the camera the step is seen through.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenComponents.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/GameDirector.h"
#include "game/level/LevelManager.h"
#include "support/SceneHarness.h"

using namespace Kesto;

namespace {

// Depth along the view of the point where the ray through `world` meets the plane of `surface`.
float PlaneDepthBehind(const Engine::CameraView& view, glm::vec3 world, const Engine::Transform& surface) {
    const glm::vec3 n = surface.TransformDirection({0.f, 0.f, 1.f});
    const glm::vec3 dir = glm::normalize(world - view.position);
    const float t = glm::dot(surface.Position() - view.position, n) / glm::dot(dir, n);
    return glm::dot(dir * t, view.Forward());
}

TEST(CutDepthTest, EveryLevelsCutPathIsInFrontOfTheTurnedRugAsTheCameraSeesIt) {
    Testing::SceneHarness h;
    Game::BootOrThrow(h.Runtime(), {{}, kMainGameScene});
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == kMainGameScene; }, 10));
    h.Step();
    WoodFrame* frame = LevelManager::Instance()->WoodFrame();
    frame->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
    const Engine::Transform& rug = frame->rugSurface->GetTransform();
    // The rug faces the camera once turned.
    Engine::SceneObject* cam = h.Scenes().Find("front_vcam");
    ASSERT_NE(cam, nullptr);
    const Engine::CameraView view = cam->GetComponent<Engine::VirtualCamera>()->View(9.f / 16.f);
    ASSERT_LT(glm::dot(rug.TransformDirection({0.f, 0.f, -1.f}), view.Forward()), -0.99f);

    const auto& levels = GameDirector::Instance()->LevelDetailMasterData()->Entries();
    auto& loader = Engine::AssetLoader::Of(h.Runtime());
    for (const auto& level : levels) {
        SCOPED_TRACE(level.FolderName());
        Engine::SceneObject* cut = nullptr;
        auto load = [&]() -> Engine::Task<> {
            cut = co_await loader.Instantiate(
                GameDirector::Instance()->LevelDetailMasterData()->AssetPath(level.FolderName(), "Cutout_Paths"), nullptr);
        };
        Engine::Task<> task = load();
        ASSERT_TRUE(h.StepUntil([&] { return cut != nullptr; }, 10));
        auto* path = cut->GetComponent<Engine::TweenPath>();
        ASSERT_NE(path, nullptr);
        std::vector<glm::vec3> points{cut->transform.Position()};
        points.insert(points.end(), path->Waypoints().begin(), path->Waypoints().end());
        for (glm::vec3 p : points) {
            const float depth = glm::dot(p - view.position, view.Forward());
            // Clear of the rug by the room the scissors' blades need.
            EXPECT_LT(depth, PlaneDepthBehind(view, p, rug) - 0.2f) << p.x << ", " << p.y << ", " << p.z;
        }
        cut->Destroy();
        h.Step();
    }
}

}  // namespace
