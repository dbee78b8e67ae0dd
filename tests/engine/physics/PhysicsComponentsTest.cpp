/*
 * Parses a small object template from JSON, instantiates it into a built scene through a registry
 * holding the physics components, and casts rays at the result. The template's layer, tag,
 * position, scale and collider fields are checked through what the ray reports. The registry has
 * to be filled before Instantiate, which is handed it along with the scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

TEST(PhysicsComponents, ContentColliderIsHitWithItsLayerAndTag) {
    Testing::SceneHarness h;
    h.Build("S", [](SceneManager&) {});
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    ObjectTemplate t = ObjectTemplate::Parse(nlohmann::json::parse(R"({
      "name": "YarnPixel_COL", "tag": "YarnPixel", "layer": 8, "position": [0, 0, 3], "scale": [1.5, 1, 1.5],
      "components": [{"type": "BoxCollider", "center": [0, 0, 0.5], "size": [0.2, 0.2, 0.2]}],
      "children": [{"name": "Off", "position": [0, 0, -1],
                    "components": [{"type": "BoxCollider", "enabled": false}]}]
    })"), "Pool/YarnPixel_COL.json");
    SceneObject* pixel = t.Instantiate(h.Scenes(), nullptr, registry);
    Physics& physics = Physics::Of(h.Runtime());
    // Box centre at z = 3 + 0.5 * 1.5, half depth 0.1 * 1.5.
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::Of(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), pixel);
    EXPECT_EQ(hit->collider->Object().Tag(), "YarnPixel");
    // The near face is at 3.75 - 0.15 = 3.6. Leaving the scale out of the centre alone would give
    // 3.35.
    EXPECT_NEAR(hit->distance, 3.6f, 1e-5f);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::Of(0)));
    // The child lies on the ray at z = 3 - 1 * 1.5 = 1.5, in front of its parent's box, so this
    // flag has to come through from the JSON.
    EXPECT_FALSE(pixel->Find("Off")->GetComponent<BoxCollider>()->Enabled());
}

}  // namespace
