#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/SceneHarness.h"
#include "engine/core/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

// A caster over a floor at y = -2 under a light going straight down, or slanting.
struct ShadowScene {
    explicit ShadowScene(glm::vec3 lightTravel) {
        h.Build("Shadow", [&](Engine::SceneManager& s) {
            auto build = s.Build();
            Engine::SceneObject* light = s.CreateObject("Light");
            light->transform.SetRotation(Engine::LookRotation(glm::normalize(lightTravel)));
            light->AddComponent<Engine::DirectionalLight>();
            floor = s.CreateObject("Floor");
            floor->transform.SetPosition({0.f, -2.f, 0.f});
            caster = s.CreateObject("Caster");
            Engine::SceneObject* o = s.CreateObject("Shadow");
            renderer = o->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(1.f, 1.f),
                                                             std::make_shared<Engine::Material>("Shadow", "unlit"));
            shadow = o->AddComponent<Engine::GroundShadow>();
            shadow->Cast(caster->transform, floor->transform);
            shadow->size = {2.f, 1.f};
            shadow->darkness = 0.4f;
            shadow->fadeHeight = 4.f;
        });
    }
    Engine::Transform& Shade() { return shadow->GetTransform(); }

    Testing::SceneHarness h;
    Engine::SceneObject *floor = nullptr, *caster = nullptr;
    Engine::MeshRenderer* renderer = nullptr;
    Engine::GroundShadow* shadow = nullptr;
};

// On the ground under the caster (a little along the light), larger and fainter the higher
// the caster is, gone at the fade height; it lies flat, turned with the caster.
TEST(GroundShadowTest, LiesUnderTheCasterGrowingAndFadingWithItsHeight) {
    struct Case {
        const char* name;
        float height;   // above the floor
        float alpha;
        float grow;
    };
    const Case cases[] = {
        {"on the ground", 0.f, 0.4f, 1.f},
        {"half way up", 2.f, 0.2f, 1.7f},
        {"at the fade height", 4.f, 0.f, 2.4f},
        {"above it", 6.f, 0.f, 3.1f},
        {"below the ground counts as on it", -1.f, 0.4f, 1.f},
    };
    ShadowScene scene({0.f, -1.f, 0.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.caster->transform.SetPosition({1.f, -2.f + c.height, 3.f});
        scene.caster->transform.SetEulerAngles({0.f, 90.f, 0.f});
        scene.h.Step();
        const glm::vec3 at = scene.Shade().Position();
        EXPECT_NEAR(at.y, -2.f + scene.shadow->lift, 1e-4f);
        EXPECT_NEAR(at.x, 1.f, 1e-4f);
        EXPECT_NEAR(at.z, 3.f, 1e-4f);
        EXPECT_NEAR(scene.renderer->tint.a, c.alpha, 1e-4f);
        EXPECT_NEAR(scene.Shade().LocalScale().x, 2.f * c.grow, 1e-3f);
        EXPECT_NEAR(scene.Shade().LocalScale().z, 1.f * c.grow, 1e-3f);
        EXPECT_NEAR(glm::dot(scene.Shade().Up(), glm::vec3(0.f, 1.f, 0.f)), 1.f, 1e-4f);
        EXPECT_NEAR(glm::dot(scene.Shade().Forward(), glm::vec3(1.f, 0.f, 0.f)), 1.f, 1e-4f);   // the caster's turn
    }
}

// A slanting light casts it away from the caster, the further the higher it is; once the
// caster is gone the shadow stays where it was.
TEST(GroundShadowTest, ASlantingLightCastsItAwayAndAGoneCasterLeavesItBe) {
    ShadowScene scene({1.f, -1.f, 0.f});
    scene.caster->transform.SetPosition({0.f, -1.f, 0.f});
    scene.h.Step();
    const float low = scene.Shade().Position().x;
    scene.caster->transform.SetPosition({0.f, 1.f, 0.f});
    scene.h.Step();
    const float high = scene.Shade().Position().x;
    EXPECT_NEAR(high - low, 2.f, 1e-3f);   // 45 degrees: as far along as the caster rose
    EXPECT_GT(low, 0.9f);
    scene.caster->Destroy();
    scene.h.Step(2);
    EXPECT_NEAR(scene.Shade().Position().x, high, 1e-4f);
}

}  // namespace
