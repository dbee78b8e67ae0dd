/*
 * Steps a small scene frame by frame and checks which virtual camera a ViewBlender picks and what
 * position and lens its real camera then shows. The fixture builds the blender and two virtual
 * cameras; a test changes priority, activity, follow target or blend time, runs some steps and
 * only then reads the result. The step counts rest on 60 frames a second, so a 0.5 s blend takes
 * 30 steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Cameras.h"
#include "engine/camera/ViewBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// Compares component by component with a strict bound, so a difference of exactly eps already
// fails and an eps of 0 matches nothing.
MATCHER_P2(Near3, v, eps, "") { return glm::all(glm::epsilonEqual(arg, v, eps)); }

struct ViewBlenderTest : ::testing::Test {
    Testing::SceneHarness h;
    ViewBlender* blender = nullptr;
    VirtualCamera* front = nullptr;
    VirtualCamera* focus = nullptr;

    VirtualCamera* MakeVcam(SceneManager& s, const char* name, glm::vec3 at, int priority, float fov) {
        auto* o = s.CreateObject(name);
        o->transform.SetPosition(at);
        auto* v = o->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        v->fieldOfView = fov;
        return v;
    }
    // front wins at the start with priority 10 against 0. It is also activated before focus, which
    // the tie test relies on.
    void SetUp() override {
        h.Build("Cams", [&](SceneManager& s) {
            blender = s.CreateObject("Main Camera")->AddComponent<ViewBlender>();
            front = MakeVcam(s, "front_vcam", {0, 0, -10}, 10, 40);
            focus = MakeVcam(s, "focus_vcam", {4, 2, -3}, 0, 20);
            focus->blendTime = 0.5f;
        });
    }
    // Reads the real camera that the blender moves, not a virtual camera, so mid-blend it gives
    // the mixed position.
    glm::vec3 Shown() { return blender->GetCamera()->GetTransform().Position(); }
};

TEST_F(ViewBlenderTest, FirstPickIsACutThenAPriorityChangeBlendsSmoothly) {
    h.Step();
    EXPECT_EQ(blender->ActiveCamera(), front);
    EXPECT_EQ(Shown(), glm::vec3(0, 0, -10));
    EXPECT_FLOAT_EQ(blender->GetCamera()->fieldOfView, 40.f);

    focus->SetPriority(20);
    h.Step(15);  // half of 0.5 s: smoothstep(0.5) is the midpoint
    EXPECT_EQ(blender->ActiveCamera(), focus);
    EXPECT_TRUE(blender->IsBlending());
    // Halfway between (0, 0, -10) and (4, 2, -3), just as the lens below is halfway from 40 to 20.
    EXPECT_THAT(Shown(), Near3(glm::vec3(2, 1, -6.5f), 1e-4f));
    EXPECT_NEAR(blender->GetCamera()->fieldOfView, 30.f, 1e-3);

    h.Step(3);  // eased: the second half starts fast
    const float progressed = glm::distance(Shown(), glm::vec3(2, 1, -6.5f));
    // The path is about 8.31 long, so three even steps of thirty would cover 0.83. Smoothstep
    // rises from 0.5 at step 15 to 0.648 at step 18, which covers about 1.23.
    EXPECT_GT(progressed, 3 * glm::distance(glm::vec3(0, 0, -10), glm::vec3(4, 2, -3)) / 30.f);

    h.Step(12);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_THAT(Shown(), Near3(glm::vec3(4, 2, -3), 1e-5f));
    EXPECT_FLOAT_EQ(blender->GetCamera()->fieldOfView, 20.f);
}

// On a screen taller than 9:16 the lens is widened once, where the camera's view is taken:
// the blended lens stays as authored.
TEST_F(ViewBlenderTest, ATallScreenWidensTheShownLensOnce) {
    // 900 / 1950 is about 0.46, below 9 / 16 = 0.5625, so this screen counts as tall.
    h.Runtime().GetScreen().Resize(900, 1950);
    h.Step();
    EXPECT_FLOAT_EQ(blender->GetCamera()->fieldOfView, 40.f);
    EXPECT_FLOAT_EQ(blender->GetCamera()->View().fieldOfView, CameraView::FieldOfViewAt(40.f, 900.f / 1950.f));
}

TEST_F(ViewBlenderTest, TiesGoToTheMostRecentlyActivated) {
    focus->SetPriority(10);
    // With no blend time a switch is a cut, so a single step is enough to check the final
    // position.
    focus->blendTime = front->blendTime = 0.f;
    h.Step();
    EXPECT_EQ(blender->ActiveCamera(), focus) << "activated after front in the build";
    front->Object().SetActive(false);
    front->Object().SetActive(true);
    h.Step();
    EXPECT_EQ(blender->ActiveCamera(), front);
    EXPECT_EQ(Shown(), glm::vec3(0, 0, -10));
}

TEST_F(ViewBlenderTest, InactiveHighPriorityCameraIsNotShown) {
    focus->SetPriority(99);
    focus->Object().SetActive(false);
    h.Step();
    EXPECT_EQ(blender->ActiveCamera(), front);
}

TEST_F(ViewBlenderTest, FollowTargetIsAppliedBeforeBlending) {
    SceneObject* model = h.Scenes().CreateObject("Model");
    model->transform.SetPosition({1, 1, 1});
    focus->SetPriority(20);
    focus->blendTime = 0.f;
    // The offset is added to the target's position: (1, 1, 1) + (0, 0, -2) gives (1, 1, -1).
    focus->SetFollow(&model->transform, {0, 0, -2});
    h.Step();
    EXPECT_EQ(Shown(), glm::vec3(1, 1, -1));
    model->transform.SetPosition({3, 0, 0});
    h.Step();
    EXPECT_EQ(focus->GetTransform().Position(), glm::vec3(3, 0, -2));
    EXPECT_EQ(Shown(), glm::vec3(3, 0, -2)) << "the view shows where the target is this frame";

    model->Destroy();
    h.Step();
    // Once its target is gone the camera must drop the pointer and stay where it last stood.
    EXPECT_EQ(focus->Follow(), nullptr);
    EXPECT_EQ(Shown(), glm::vec3(3, 0, -2));
}

TEST_F(ViewBlenderTest, SwitchMidBlendStartsFromTheViewShown) {
    h.Step();
    focus->SetPriority(20);
    h.Step(15);
    const glm::vec3 mid = Shown();
    focus->SetPriority(0);
    front->blendTime = 1.f;
    h.Step();
    EXPECT_EQ(blender->ActiveCamera(), front);
    // The new blend starts at the midpoint and has done 1 of 60 steps, which moves the view by
    // only a few thousandths.
    EXPECT_LT(glm::distance(Shown(), mid), 0.05f) << "no jump back to the start";
    h.Step(59);
    EXPECT_THAT(Shown(), Near3(glm::vec3(0, 0, -10), 1e-5f));
}

TEST_F(ViewBlenderTest, DestroyedActiveCameraHandsOverWithoutDangling) {
    h.Step();
    front->Object().Destroy();
    h.Step();  // gone at the end of this frame
    EXPECT_EQ(blender->ActiveCamera(), nullptr);
    h.Step();
    EXPECT_EQ(blender->ActiveCamera(), focus);
    // With the step that picked focus this makes 30, the whole 0.5 s blend.
    h.Step(29);
    EXPECT_THAT(Shown(), Near3(glm::vec3(4, 2, -3), 1e-5f));
    EXPECT_EQ(Cameras::Of(h.Runtime()).VirtualCameras().size(), 1u);
}

}  // namespace
