#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float tol = 1e-4f) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Same rotation: both map the axes to the same directions.
::testing::AssertionResult SameRotation(glm::quat a, glm::quat b, float tol = 1e-4f) {
    for (glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
        if (auto r = Near(a * axis, b * axis, tol); !r) return r;
    return ::testing::AssertionSuccess();
}

TEST(TransformTest, EulerAnglesTurnAboutZThenXThenY) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 local;
        glm::vec3 world;
    };
    const Case cases[] = {
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitching down turns forward to down
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw turns forward to the right
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll turns right to up
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X before Y: forward goes down, Y leaves it
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z before Y: right goes up, Y leaves it
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // Z before X: right goes up, then X turns up to forward
        // The burlap: local +Y faces the front camera (world -Z), rows along local z run up the screen.
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(EulerToQuat(c.euler) * c.local, c.world)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
}

TEST(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},   {{-90, 0, 0}, {270, 0, 0}}, {{0, -30, 0}, {0, 330, 0}},
        {{0, 0, -1}, {0, 0, 359}},      {{0, 720, 0}, {0, 0, 0}},   {{0, 180, 0}, {0, 180, 0}},
        {{-45, 190, 370}, {315, 190, 10}}, {{89.9f, 10, 20}, {89.9f, 10, 20}}, {{0, 359.99f, 0}, {0, 359.99f, 0}},
        {{90, 30, 0}, {90, 30, 0}},     {{-90, 45, 0}, {270, 45, 0}},  // at the lock the turn goes to y
    };
    for (const Case& c : cases) {
        glm::vec3 got = QuatToEuler(EulerToQuat(c.set));
        EXPECT_TRUE(Near(got, c.read, 1e-2f)) << c.set.x << "," << c.set.y << "," << c.set.z;
    }
    // Any rotation, gimbal lock included, reads back as angles in range that rebuild it.
    for (float x : {-180.f, -90.f, -89.99f, -45.f, 0.f, 30.f, 89.99f, 90.f, 135.f, 270.f})
        for (float y : {0.f, 45.f, -170.f})
            for (float z : {0.f, 60.f, -120.f}) {
                glm::quat q = EulerToQuat({x, y, z});
                glm::vec3 e = QuatToEuler(q);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.f);
                    EXPECT_LT(e[i], 360.f);
                }
                EXPECT_TRUE(SameRotation(EulerToQuat(e), q)) << x << "," << y << "," << z;
            }
}

class HierarchyTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [&](SceneManager& s) {
            a = s.CreateObject("a");
            b = s.CreateObject("b");
            child = a->CreateChild("child");
        });
        a->transform.SetLocalPosition({1, 2, 3});
        a->transform.SetLocalEulerAngles({0, 90, 0});
        a->transform.SetLocalScale({2, 2, 2});
        b->transform.SetLocalPosition({-5, 0, 0});
        b->transform.SetLocalEulerAngles({90, 0, 0});
        child->transform.SetLocalPosition({1, 0, 0});
        child->transform.SetLocalEulerAngles({0, 0, 45});
    }
    Testing::SceneHarness h;
    SceneObject *a = nullptr, *b = nullptr, *child = nullptr;
};

TEST_F(HierarchyTransformTest, WorldPoseComposesThroughParents) {
    // a turned 90 about Y maps local +X to world -Z, scaled by 2.
    EXPECT_TRUE(Near(child->transform.Position(), {1, 2, 1}));
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), EulerToQuat({0, 90, 45})));
    EXPECT_TRUE(Near(child->transform.LossyScale(), {2, 2, 2}));
    glm::vec3 p{0.3f, -1, 2};
    EXPECT_TRUE(Near(child->transform.InverseTransformPoint(child->transform.TransformPoint(p)), p));
    // Moving the parent moves the child.
    a->transform.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->transform.Position(), {0, 0, -2}));
}

TEST_F(HierarchyTransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld);
        SetUp();
        const glm::vec3 worldPos = child->transform.Position();
        const glm::quat worldRot = child->transform.Rotation();
        const glm::vec3 worldScale = child->transform.LossyScale();
        const glm::vec3 localPos = child->transform.LocalPosition();
        const glm::quat localRot = child->transform.LocalRotation();
        child->SetParent(b, keepWorld);
        EXPECT_EQ(child->Parent(), b);
        if (keepWorld) {
            EXPECT_TRUE(Near(child->transform.Position(), worldPos));
            EXPECT_TRUE(SameRotation(child->transform.Rotation(), worldRot));
            EXPECT_TRUE(Near(child->transform.LossyScale(), worldScale));
        } else {
            EXPECT_TRUE(Near(child->transform.LocalPosition(), localPos));
            EXPECT_TRUE(SameRotation(child->transform.LocalRotation(), localRot));
            EXPECT_TRUE(Near(child->transform.Position(), b->transform.TransformPoint(localPos)));
        }
        // To the root and back under a.
        child->transform.SetParent(nullptr, keepWorld);
        EXPECT_EQ(child->Parent(), nullptr);
        child->transform.SetParent(&a->transform, true);
        if (keepWorld) {
            EXPECT_TRUE(Near(child->transform.Position(), worldPos));
        }
        for (SceneObject* o : {a, b, child}) o->Destroy();
        h.Step();
    }
}

// A parent whose world is exactly the origin (a pool's root) takes a child without undoing
// anything; once it has moved, a child coming in later sees its new place.
TEST_F(HierarchyTransformTest, ReparentingUnderAParentAtTheOriginAndAfterItMoved) {
    SceneObject* home = h.Scenes().CreateObject("home");
    struct Case {
        const char* what;
        std::function<void()> move;
    };
    const std::vector<Case> cases = {
        {"untouched", [] {}},
        {"moved", [&] { home->transform.SetLocalPosition({0, 4, 0}); }},
        {"turned", [&] { home->transform.SetLocalEulerAngles({0, 0, 30}); }},
        {"scaled", [&] { home->transform.SetLocalScale({2, 1, 0.5f}); }},
        {"back at the origin", [&] { home->transform.SetLocalPose({0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        const glm::vec3 pos = child->transform.Position();
        const glm::quat rot = child->transform.Rotation();
        const glm::vec3 scale = child->transform.LossyScale();
        child->SetParent(home, true);
        EXPECT_TRUE(Near(child->transform.Position(), pos));
        EXPECT_TRUE(SameRotation(child->transform.Rotation(), rot));
        EXPECT_TRUE(Near(child->transform.LossyScale(), scale));
        child->SetParent(a, true);
        EXPECT_TRUE(Near(child->transform.Position(), pos));
        EXPECT_TRUE(Near(child->transform.LocalPosition(), {1, 0, 0}));
    }
}

TEST_F(HierarchyTransformTest, LookRotationTurnsForwardToTheDirection) {
    struct Case {
        glm::vec3 direction;
        glm::vec3 up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}}, {{0, 5, 0}, {0, 1, 0}},  // along up: any valid turn
        {{0, 0, 1}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        child->transform.SetLookRotation(c.direction, c.up);
        const glm::vec3 f = glm::normalize(c.direction);
        EXPECT_TRUE(Near(child->transform.Forward(), f)) << c.direction.x << "," << c.direction.y << "," << c.direction.z;
        const glm::vec3 up = child->transform.Up();
        EXPECT_NEAR(glm::dot(up, f), 0.f, 1e-4f);
        if (glm::length(glm::cross(c.up, f)) > 1e-3f) {
            // Up stays in the plane of the asked up and the direction, on its side.
            EXPECT_NEAR(glm::dot(up, glm::normalize(glm::cross(f, glm::cross(c.up, f)))), 1.f, 1e-4f);
        }
    }
    const glm::quat before = child->transform.Rotation();
    child->transform.SetLookRotation({0, 0, 0});
    EXPECT_TRUE(SameRotation(child->transform.Rotation(), before));
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
    child->transform.LookAt({10, 2, 1});
    EXPECT_TRUE(Near(child->transform.Forward(), glm::normalize(glm::vec3(10, 2, 1) - child->transform.Position())));
}

}  // namespace

// A world-space write under a parent uses the parent's cached inverse: whatever moves the
// parent (or what is above it) between two writes, the second write still lands where asked.
TEST_F(HierarchyTransformTest, ParentMovedBetweenTwoWorldWritesOfItsChild) {
    struct Case {
        const char* what;
        std::function<void()> move;
    };
    SceneObject* grand = nullptr;
    const std::vector<Case> cases = {
        {"parent translated", [&] { a->transform.SetLocalPosition({4, -1, 7}); }},
        {"parent turned", [&] { a->transform.SetLocalEulerAngles({-90, 30, 0}); }},
        {"parent scaled", [&] { a->transform.SetLocalScale({0.5f, 3, 1}); }},
        {"parent moved in world space", [&] { a->transform.SetPosition({-2, 5, 1}); }},
        {"grandparent turned", [&] { grand->transform.SetLocalEulerAngles({0, 0, 120}); }},
        {"parent re-parented", [&] { a->SetParent(b, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        grand = h.Scenes().CreateObject("grand");
        grand->transform.SetLocalPosition({0, 1, 0});
        a->SetParent(grand, true);
        child->transform.SetPosition({3, 3, 3});
        EXPECT_TRUE(Near(child->transform.Position(), {3, 3, 3}));
        const glm::mat4 before = child->Parent()->transform.WorldToLocal();
        c.move();
        EXPECT_NE(child->Parent()->transform.WorldToLocal(), before);
        child->transform.SetPosition({-1, 2, 0.5f});
        EXPECT_TRUE(Near(child->transform.Position(), {-1, 2, 0.5f}));
        EXPECT_TRUE(Near(child->transform.InverseTransformPoint(child->transform.TransformPoint({1, 2, 3})), {1, 2, 3}));
        for (SceneObject* o : {grand, b}) o->Destroy();
        h.Step();
    }
}

// The world rotation and scale are kept with the world matrix; every kind of move must
// refresh them. Compared exactly with the product of the local values up the chain, read
// both before and after the matrix is built.
TEST_F(HierarchyTransformTest, CachedWorldRotationAndScaleFollowEveryMove) {
    auto composed = [](const SceneObject* o, glm::quat& rot, glm::vec3& scale) {
        rot = glm::quat(1, 0, 0, 0);
        scale = glm::vec3(1.f);
        std::vector<const SceneObject*> chain;
        for (; o; o = o->Parent()) chain.push_back(o);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            rot = rot * (*it)->transform.LocalRotation();
            scale = scale * (*it)->transform.LocalScale();
        }
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        glm::quat rot;
        glm::vec3 scale;
        composed(child, rot, scale);
        glm::vec3 p, s;
        glm::quat r;
        child->transform.WorldPose(p, r, s);
        EXPECT_EQ(r, rot);
        EXPECT_EQ(s, scale);
        EXPECT_EQ(p, child->transform.Position());   // the pose without the matrix, then with it
        EXPECT_EQ(child->transform.Rotation(), rot);
        EXPECT_EQ(child->transform.LossyScale(), scale);
    };
    SceneObject* grand = h.Scenes().CreateObject("grand");
    grand->transform.SetLocalEulerAngles({10, 20, 30});
    grand->transform.SetLocalScale({1, 3, 0.5f});
    a->SetParent(grand, false);
    check("under a grandparent");
    grand->transform.SetLocalRotation(EulerToQuat({-40, 5, 0}));
    check("grandparent turned");
    grand->transform.SetLocalScale({2, 1, 1});
    check("grandparent scaled");
    a->transform.SetRotation(EulerToQuat({0, 0, 90}));
    check("parent turned in world space");
    child->transform.SetLocalPose({1, 1, 1}, EulerToQuat({30, 0, 0}), {0.5f, 0.5f, 2});
    check("own pose set");
    a->SetParent(b, true);
    check("parent re-parented keeping its world pose");
    child->SetParent(grand, true);
    check("re-parented under the grandparent");
    child->SetParent(nullptr, true);
    check("made a root");
}
