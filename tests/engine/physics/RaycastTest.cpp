/*
 * Casts rays into a fixed scene of boxes and checks which collider comes back first, with its
 * distance, point and normal. One fixture builds the scene for each test; a table of cases drives
 * the parameterised test, and a separate test switches, deactivates and destroys boxes between
 * rays. A last test checks the layer mask's bits by themselves. The lanes stand 10 units apart in
 * x, so a ray along Z meets the boxes of one lane and no others.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// Lanes of boxes along +Z: lane x=0 has a disabled box at z=1, an inactive one at z=1.5,
// "near" (layer 1) at z=3 and "far" (layer 0) at z=5; lane x=10 a box turned 45 degrees
// about Y at z=5; lane x=20 a box scaled 4 along Z at z=5, under a parent turned 90 degrees.
struct RaycastTest : ::testing::Test {
    Testing::SceneHarness h;
    // Kept from SetUp so that a test can switch this box on later.
    BoxCollider* disabled = nullptr;

    // Size and centre stay at the collider's defaults, which make a unit cube: the box at z = 3 is
    // met at 2.5. The expected distances in the table rest on that.
    static BoxCollider* Box(SceneManager& s, const char* name, glm::vec3 at, int layer, SceneObject* parent = nullptr) {
        auto* o = s.CreateObject(name, parent);
        o->transform.SetPosition(at);
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>();
    }
    void SetUp() override {
        h.Build("Boxes", [&](SceneManager& s) {
            disabled = Box(s, "disabled", {0, 0, 1}, 0);
            disabled->SetEnabled(false);
            Box(s, "inactive", {0, 0, 1.5f}, 0)->Object().SetActive(false);
            Box(s, "near", {0, 0, 3}, 1);
            Box(s, "far", {0, 0, 5}, 0)->Object().SetTag("YarnPixel");
            Box(s, "turned", {10, 0, 5}, 0)->Object().transform.SetEulerAngles({0, 45, 0});
            auto* frame = s.CreateObject("frame");
            frame->transform.SetPosition({20, 0, 5});
            frame->transform.SetEulerAngles({0, 90, 0});
            // The frame is placed and turned before the child is made, and the child's position is
            // given in world space, so both stand at (20, 0, 5). Its local X then runs along world
            // Z, which is why the scale of 4 is set on X.
            auto* scaled = Box(s, "scaled", {20, 0, 5}, 0, frame);
            scaled->Object().transform.SetLocalScale({4, 1, 1});  // 4 world units along Z
            scaled->center = {0.1f, 0, 0};                        // 0.4 world units nearer (local X is world -Z)
        });
    }
};

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    LayerMask mask;
    const char* hit;  // nullptr: no hit
    float distance;
    glm::vec3 normal;
};

class Raycasts : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycasts, FirstHit) {
    const RayCase& c = GetParam();
    auto hit = Physics::Of(h.Runtime()).Raycast(c.origin, c.direction, c.maxDistance, c.mask);
    if (!c.hit) {
        // The message reads the hit, which is fine because gtest evaluates it only when the check
        // fails, and then there is a hit.
        EXPECT_FALSE(hit.has_value()) << hit->collider->Object().Name();
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Object().Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // The direction is normalised here because cases may give one of any length: MaskSkipsLayer1
    // uses (0, 0, 2) and still expects 4.5 world units, not 2.25.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(hit->point, c.origin + glm::normalize(c.direction) * c.distance, 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(hit->normal, c.normal, 1e-4f)));
}

// Half the diagonal of a unit square, and also the sine and cosine of 45 degrees, so it serves
// both as the turned box's reach and as the parts of its face normal.
const float kHalfDiagonal = 0.70710678f;

// The turned box's nearest edge is at z = 5 - 0.7071; at x = 10.2 the face lies 0.2 further back,
// giving 5.2 - 0.7071 = 4.4929, while x = 10.75 is beyond its reach of 0.7071. The scaled box has
// its centre at 5 - 0.4 = 4.6 and half depth 2, so it spans 2.6 to 6.6, and the side ray at z =
// 6.5 still meets it. A ray starting inside a box ignores that box and goes on to the next.
INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasts,
    ::testing::Values(
        RayCase{"NearestSkipsDisabledAndInactive", {0, 0, 0}, {0, 0, 1}, 10, LayerMask::All(), "near", 2.5f, {0, 0, -1}},
        RayCase{"MaskSkipsLayer1", {0, 0, 0}, {0, 0, 2}, 10, LayerMask::Of(0), "far", 4.5f, {0, 0, -1}},
        RayCase{"MaskWithNoLayer", {0, 0, 0}, {0, 0, 1}, 10, LayerMask::None(), nullptr, 0, {}},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 2.49f, LayerMask::All(), nullptr, 0, {}},
        RayCase{"ReachesExactly", {0, 0, 0}, {0, 0, 1}, 2.5f, LayerMask::All(), "near", 2.5f, {0, 0, -1}},
        RayCase{"StartInsideIsNoHit", {0, 0, 5}, {0, 0, 1}, 10, LayerMask::Of(0), nullptr, 0, {}},
        RayCase{"FromInsideReachesTheNext", {0, 0, 3}, {0, 0, 1}, 10, LayerMask::All(), "far", 1.5f, {0, 0, -1}},
        RayCase{"Backwards", {0, 0, 9}, {0, 0, -1}, 10, LayerMask::All(), "far", 3.5f, {0, 0, 1}},
        RayCase{"TurnedBoxFace", {10.2f, 0, 0}, {0, 0, 1}, 10, LayerMask::All(), "turned", 5.2f - kHalfDiagonal,
                {kHalfDiagonal, 0, -kHalfDiagonal}},
        RayCase{"TurnedBoxMissedBesideIt", {10.75f, 0, 0}, {0, 0, 1}, 10, LayerMask::All(), nullptr, 0, {}},
        RayCase{"ScaledUnderTurnedParent", {20, 0, 0}, {0, 0, 1}, 10, LayerMask::All(), "scaled", 2.6f, {0, 0, -1}},
        RayCase{"ScaledFromTheSide", {18, 0, 6.5f}, {1, 0, 0}, 10, LayerMask::All(), "scaled", 1.5f, {-1, 0, 0}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 10, LayerMask::All(), nullptr, 0, {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(RaycastTest, EnablingAndDisablingChangesWhatIsHit) {
    Physics& physics = Physics::Of(h.Runtime());
    disabled->SetEnabled(true);
    // Once enabled, the box at z = 1 is the nearest. No mask is given in these calls, and they
    // still find boxes on layers 0 and 1.
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10)->collider, disabled);
    // The collider's own flag stays on here; switching its object off must be enough to hide it
    // from rays.
    disabled->Object().SetActive(false);
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10)->collider->Object().Name(), "near");
    h.Scenes().Find("near")->Destroy();
    // A frame is run after Destroy before the next ray, so the check doesn't depend on the object
    // going at once.
    h.Step();
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Tag(), "YarnPixel");
}

// Layers run from 0 to 31. One outside that range gives an empty mask instead of wrapping round:
// 40 must not turn into 40 - 32 = 8.
TEST(LayerMask, Bits) {
    EXPECT_TRUE(LayerMask::Of(3).Contains(3));
    EXPECT_FALSE(LayerMask::Of(3).Contains(2));
    EXPECT_FALSE(LayerMask::All().Contains(32));
    EXPECT_TRUE((LayerMask::Of(1) | LayerMask::Of(31)).Contains(31));
    EXPECT_EQ(LayerMask::Of(40), LayerMask::None());
}

}  // namespace
